#pragma once
// Postings: every money movement is one voucher header in tbl_Sanad (its number is the key the
// database assigns) and its ledger rows in tbl_Moein, each charging one party with a debit (Bed)
// or a credit (Bes). Every writer goes through Posting: the voucher, the activity-log row, the
// ledger rows and whatever else belongs to the same save are written in one transaction, so a
// failure leaves none of them behind.
//
// Balances and the payment-kind text live here too.
#include "db/Database.h"
#include "util/Money.h"

#include <QHash>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace tavo::accounting {

// The kind of party a voucher or ledger row belongs to (No_THesab).
enum class PartyKind { Customer, Driver };
QString partyKindText(PartyKind kind);   // "Customer", "Driver"

// How an amount was settled.
struct PaymentSplit {
    Money cash;       // Nagd
    Money cheque;     // Cheq
    Money credit;     // Nesiye (waybill settlement only)
    Money discount;   // Takhfif
    Money sum() const { return cash + cheque + credit + discount; }
};

// "نقد", "چک", "نسيه", "تخفيف" for the parts that are not 0, in this order, joined by " + ".
QString paymentKindText(const PaymentSplit &split);

// The journal line (Rozname_Des) of a party's row: "طرف حساب : " or "نام راننده : " and the name,
// then " - " and the note when one was typed.
QString partyJournalText(PartyKind kind, const QString &name, const QString &note);

// The copies of a waybill's sender, receiver, origin and destination that its ledger rows carry.
struct WaybillCopies {
    qint64 senderId = 0;
    QString sender;
    qint64 receiverId = 0;
    QString receiver;
    qint64 originId = 0;
    QString origin;
    qint64 destinationId = 0;
    QString destination;
};

// One tbl_Sanad row.
struct VoucherHeader {
    std::optional<PartyKind> party;   // none on expense vouchers
    qint64 partyId = 0;               // ID_THesab
    QString partyName;                // N_THesab (the expense name on expense vouchers)
    qint64 waybillId = 0;             // Barname_ID
    std::optional<qint64> expenseId;  // ID_Hazine
    QString date;                     // Tarikh
    Money received;                   // Mablag_Daryaft
    Money paid;                       // Mablag_Pardakht
    PaymentSplit split;               // Nagd, Cheq, Nesiye, Takhfif
    QString description;              // Des
    QString expenseName;              // Name_Hazine
    QString expenseCentre;            // Markaz_Hazine
    Money expenseAmount;              // Mablag_Hazine
};

// One tbl_Moein row. ID_Sanad is the voucher's number and is filled in by Posting.
struct LedgerEntry {
    QString link;                     // ID_Sanad_Barname
    qint64 waybillId = 0;             // Barname_ID
    std::optional<PartyKind> party;   // No_THesab
    std::optional<qint64> partyId;    // ID_THesab
    std::optional<qint64> expenseId;  // ID_Hazine
    QString expenseCentre;            // Markaz_Hazine
    QString date;                     // Tarikh
    Money debit;                      // Bed
    Money credit;                     // Bes
    Money freight;                    // Keraye_Haml
    QString journal;                  // Rozname_Des
    QString sharh;                    // Sharh
    QString sharhMoein;               // Sharh_Moein
    QString moeinDes;                 // Moein_Des
    QString moeinTotal;               // Moein_Total
    QString sharhHazine;              // Sharh_Hazine
    std::optional<WaybillCopies> copies;
};

// What one save posts. The texts that name the voucher number are made once it is known.
struct PostingPlan {
    VoucherHeader header;
    std::function<QString(qint64 voucherNo)> logText;
    std::function<std::vector<LedgerEntry>(qint64 voucherNo)> entries;
    // The rest of the same save (a waybill's money columns), written in the same transaction.
    std::function<Status(qint64 voucherNo)> finish;
};

// Which ledger rows an existing voucher owns: a waybill's rows are found by the waybill, every
// other voucher's by its number.
struct EntryScope {
    enum class By { Waybill, Voucher } by = By::Voucher;
    qint64 key = 0;
    static EntryScope ofWaybill(qint64 waybillId) { return {By::Waybill, waybillId}; }
    static EntryScope ofVoucher(qint64 voucherNo) { return {By::Voucher, voucherNo}; }
};

// What a screen saw of a voucher when it opened it: its number and the newest of its ledger rows.
// Every re-posting writes the rows anew and keys are never used twice, so a voucher re-posted since
// has a newer row. A save made on what the screen saw is refused when the voucher has been deleted
// or re-posted meanwhile (by another seat), and nothing is written.
struct VoucherSeen {
    qint64 number = 0;
    qint64 newestEntry = 0;   // the highest tbl_Moein.ID of the voucher; 0 without rows
    friend bool operator==(const VoucherSeen &, const VoucherSeen &) = default;
};

class Posting {
public:
    Posting(db::Database &db, qint64 userId) : m_db(db), m_userId(userId) {}

    // A new voucher with its log row, ledger rows and finishing step. Returns the voucher number.
    Result<qint64> post(const PostingPlan &plan);
    // Rewrites an existing voucher in place (same number): its header is updated, the ledger rows
    // of the scope are replaced by the plan's rows. Refused, with nothing written, when the voucher
    // is no longer as the screen saw it.
    Status repost(const VoucherSeen &seen, const EntryScope &oldRows, const PostingPlan &plan);
    // Deletes the ledger rows of the scope and the voucher, and logs the deletion; refused in the
    // same way.
    Status remove(const VoucherSeen &seen, const EntryScope &rows, const QString &logText);

    // The voucher as it stands now, or none when it is not there. Inside a transaction its row
    // stays locked against other seats until the transaction ends.
    Result<std::optional<VoucherSeen>> look(qint64 voucherNo);

    // Deletes only the ledger rows of a scope (inside a caller's transaction).
    Status deleteEntries(const EntryScope &rows);

    // Called after each write of a save ("voucher", "log", "entry", "finish", "delete"); a failure
    // it returns stops the save exactly like a failed statement. Tests use it to interrupt a save.
    using StepHook = std::function<Status(const QString &step)>;
    void setStepHook(StepHook hook) { m_hook = std::move(hook); }

    // ".عمليات طي سند شماره   ' N '   ثبت شد", under the title "!ثبت شد".
    static QString savedMessage(qint64 voucherNo);
    // Why a save on a voucher that another seat deleted or re-posted meanwhile was refused.
    static QString deletedMeanwhileMessage(qint64 voucherNo);
    static QString changedMeanwhileMessage(qint64 voucherNo);

private:
    Status step(const QString &name);
    // Inside the save's transaction: the voucher locked and compared with what the screen saw.
    Status refuseIfChanged(const VoucherSeen &seen);
    Result<qint64> insertHeader(const VoucherHeader &header);
    Status updateHeader(qint64 voucherNo, const VoucherHeader &header);
    Status writeRest(qint64 voucherNo, const PostingPlan &plan);
    Status insertEntry(qint64 voucherNo, const LedgerEntry &entry);

    db::Database &m_db;
    qint64 m_userId;
    StepHook m_hook;
};

// ---- Balances -----------------------------------------------------------------------------

// The four ways of limiting a balance: none, one day, a date range, a voucher range. Voucher
// numbers compare as numbers (5 to 20 takes 5, 6, ... 20).
struct BalanceFilter {
    enum class Kind { None, Day, Dates, Vouchers } kind = Kind::None;
    QString from;              // dates
    QString to;
    qint64 fromVoucher = 0;    // voucher numbers
    qint64 toVoucher = 0;
    static BalanceFilter none() { return {}; }
    static BalanceFilter day(const QString &date) { return {Kind::Day, date, {}}; }
    static BalanceFilter dates(const QString &from, const QString &to) { return {Kind::Dates, from, to}; }
    static BalanceFilter vouchers(qint64 from, qint64 to) { return {Kind::Vouchers, {}, {}, from, to}; }
};

// The filter's condition on tbl_Moein (" AND ...", empty for none); its values are appended to
// `values` in the order of their marks.
QString balanceFilterSql(const BalanceFilter &filter, QVariantList &values);

struct Balance {
    Money debit;    // sum of Bed
    Money credit;   // sum of Bes
    Money net() const { return debit - credit; }          // positive: the party owes the office
    bool isDebtor() const { return debit > credit; }
    bool isCreditor() const { return credit > debit; }
    Money amount() const { return isCreditor() ? credit - debit : debit - credit; }
    // "بدهکار", "بستانکار", or empty when the sums are equal.
    QString sideWord() const;
    // The stored snapshot: Mande_Bed and Mande_Bes.
    Money storedDebit() const { return isDebtor() ? debit - credit : Money(); }
    Money storedCredit() const { return isCreditor() ? credit - debit : Money(); }
};

// One party's balance: both sums from one query.
Result<Balance> balanceOf(db::Database &db, PartyKind kind, qint64 partyId,
                          const BalanceFilter &filter = BalanceFilter::none());
// Every party of a kind that has ledger rows, from one grouped query (the covering index answers it).
Result<QHash<qint64, Balance>> balancesOf(db::Database &db, PartyKind kind,
                                          const BalanceFilter &filter = BalanceFilter::none());

} // namespace tavo::accounting
