#pragma once
// Vouchers an office writes by hand: receipts from and payments to an account or a driver (one
// ledger row each), and expense vouchers under an expense heading (the expense row and its equal
// payment row). Each is posted, rewritten in place (same number, fresh ledger rows) or deleted
// with its rows as one save through Posting. An editor keeps what it loaded (VoucherSeen) and its
// save or delete is compared with that inside the same transaction (the voucher's row locked): a
// voucher that another seat changed meanwhile is refused with a message, one that another seat
// deleted gets the not-found message, and nothing is written. The party or heading and its name
// are read in the same transaction too.
#include "accounting/Posting.h"
#include "report/Report.h"

namespace tavo::accounting {

// Opt1 to Opt4 of the receipt and payment screens.
enum class HandOption { AccountReceipt = 1, AccountPayment, DriverReceipt, DriverPayment };
PartyKind partyKindOf(HandOption option);
bool isReceipt(HandOption option);
HandOption handOption(PartyKind kind, bool receipt);

// A receipt or payment as its screen enters it.
struct HandVoucher {
    HandOption option = HandOption::AccountReceipt;
    qint64 partyId = 0;
    Money amount;           // T1
    PaymentSplit split;     // T2 cash, T3 cheque, T4 discount (no credit on hand vouchers)
    QString description;    // T5
    QString date;           // T6
};

// An expense voucher as its screen enters it. The amount paid may be less than the expense (none
// of it, or a part): the heading's ledger then shows what is still owed.
struct ExpenseVoucher {
    qint64 headingId = 0;   // tbl_Hazineha.ID
    Money expenseAmount;    // Mablag_Hazine
    Money amount;           // T1, the amount paid
    PaymentSplit split;     // T2 cash, T3 cheque, T4 discount
    QString description;    // Des, and the expense row's text
    QString date;
};

// Which editor a voucher number opens.
enum class VoucherSort { Hand, Expense, Waybill };
struct FoundVoucher {
    qint64 number = 0;
    VoucherSort sort = VoucherSort::Hand;
    qint64 waybillId = 0;   // the waybill of a waybill's voucher
};

struct StoredHandVoucher {
    HandVoucher voucher;
    QString partyName;      // N_THesab
    VoucherSeen seen;       // what a save or delete of the editor is compared with
};

struct StoredExpenseVoucher {
    ExpenseVoucher voucher;
    QString headingName;    // Markaz_Hazine
    VoucherSeen seen;
};

// The texts of the activity log for a hand voucher (label "طرف حساب : ") or an expense voucher
// ("مرکز هزينه : "): new, corrected or deleted.
enum class VoucherLog { New, Corrected, Deleted };
QString voucherLogText(VoucherLog action, VoucherSort sort, qint64 voucherNo, const QString &date, Money amount,
                       const QString &name);

// The ledger rows of a receipt or payment (one) and of an expense voucher (expense row, payment row).
LedgerEntry handVoucherEntry(const HandVoucher &v, const QString &partyName, qint64 voucherNo);
std::vector<LedgerEntry> expenseVoucherEntries(const ExpenseVoucher &v, const QString &headingName, qint64 voucherNo);

class Vouchers {
public:
    Vouchers(db::Database &db, qint64 userId) : m_db(db), m_userId(userId) {}

    static QString notFoundMessage() { return QStringLiteral(".سندي با اين شماره يافت نشد"); }
    static QString deleteQuestion() { return QStringLiteral("آيا از حذف اين سند مطمئن هستيد؟"); }
    static QString emptyExpenseMessage() { return QStringLiteral("مبلغ هزينه بايد بيشتر از صفر باشد."); }
    static QString overpaidExpenseMessage()
    {
        return QStringLiteral("مبلغ پرداختي نمي تواند بيشتر از مبلغ هزينه باشد و بايد برابر با جمع نقد، چک و تخفيف باشد.");
    }
    static QString outsideYearMessage(const QString &year, const QString &first, const QString &last)
    {
        return QStringLiteral("تاريخ سند بايد در سال مالي %1 باشد، از %2 تا %3.").arg(year, first, last);
    }
    static QString expenseOutOfRangeMessage() { return QStringLiteral("عدد خارج از محدوده مي باشد "); }

    // The voucher of a typed number and the editor it belongs to; a waybill's voucher whose
    // waybill is gone is not found.
    Result<FoundVoucher> find(const QString &typed);

    Result<StoredHandVoucher> loadHand(qint64 voucherNo);
    // Returns the new voucher's number.
    Result<qint64> post(const HandVoucher &v);
    // `loaded`: the voucher as the editor loaded it (StoredHandVoucher::seen).
    Status save(const VoucherSeen &loaded, const HandVoucher &v);
    Status removeHand(const VoucherSeen &loaded);

    Result<StoredExpenseVoucher> loadExpense(qint64 voucherNo);
    Result<qint64> post(const ExpenseVoucher &v);
    Status save(const VoucherSeen &loaded, const ExpenseVoucher &v);
    Status removeExpense(const VoucherSeen &loaded);

    // Called after each write of a save (the steps of Posting, and "checked" once the voucher,
    // party or heading have been read); a failure it returns stops the save.
    void setStepHook(Posting::StepHook hook) { m_hook = std::move(hook); }

private:
    struct Locked;
    Result<Locked> lockVoucher(qint64 voucherNo, VoucherSort expected);
    Result<QString> partyName(PartyKind kind, qint64 id);
    Result<QString> headingName(qint64 id);
    // A voucher's date lies within the fiscal year this database holds.
    Status checkWithinYear(const QString &date);
    Result<PostingPlan> handPlan(const HandVoucher &v, VoucherLog action);
    Result<PostingPlan> expensePlan(const ExpenseVoucher &v, VoucherLog action);
    Result<qint64> postPlan(const std::function<Result<PostingPlan>()> &plan);
    Status savePlan(const VoucherSeen &loaded, VoucherSort sort, const std::function<Result<PostingPlan>()> &plan);
    Status remove(const VoucherSeen &loaded, VoucherSort sort);
    Result<VoucherSeen> seenNow(qint64 voucherNo);
    Status step(const QString &name);

    db::Database &m_db;
    qint64 m_userId;
    Posting::StepHook m_hook;
};

// The printout "Sanad" of one voucher: its row (the columns of tbl_Sanad), the amount in words
// with the currency word as Mablag-Factor, and a title naming the voucher.
Result<report::ReportRequest> voucherPrintRequest(db::Database &db, qint64 voucherNo, const QString &currencyWord);

} // namespace tavo::accounting
