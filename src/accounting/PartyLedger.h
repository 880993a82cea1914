#pragma once
// The ledger of one party: an account (frm_Moein), a driver (frm_Moein_Driver) or an expense
// heading (frm_Moein_Hazine). The party's ledger rows in the period chosen on the screen, by date,
// then voucher number, then row, each with the running balance after it; when the period does not
// start at the beginning and earlier rows exist, a first line brings their balance forward, so the
// last line's balance is the closing balance. The period's own sums, the balance brought forward
// and the closing balance in digits and words, and the printouts: the four "Moein" layouts for
// accounts and drivers, "Moein-Hazine" for a heading.
#include "accounting/Posting.h"
#include "report/Report.h"
#include "util/ReportPeriod.h"

#include <QVariantList>

namespace tavo::accounting {

// The period of a ledger screen as a filter of ledger rows: every row, one day (T1), a date range
// (T2 to T3) or a voucher range (T4 to T5). A date that does not exist or an empty voucher number
// gives a Persian message instead. Digits may be typed in Persian.
Result<BalanceFilter> ledgerFilter(PeriodOption option, const PeriodBoxes &boxes);

// The period in words for the printout's heading: "کل دفتر", "تاريخ 1404/02/01", ...
QString ledgerPeriodTitle(const BalanceFilter &filter);

// The balance in words followed by the currency word (the out-of-range text alone).
QString balanceInWords(const Balance &balance, const QString &currencyWord);

// Whose ledger: an account or a driver (No_THesab and ID_THesab), or an expense heading (ID_Hazine).
struct LedgerParty {
    enum class Kind { Customer, Driver, Expense } kind = Kind::Customer;
    qint64 id = 0;
    static LedgerParty account(qint64 id) { return {Kind::Customer, id}; }
    static LedgerParty driver(qint64 id) { return {Kind::Driver, id}; }
    static LedgerParty heading(qint64 id) { return {Kind::Expense, id}; }
};

struct PartyLedgerRows {
    // Bd and Bs of the period's own rows (lblBed, lblBes); the brought-forward line is not in them.
    Balance sums;
    // The sums of the rows before the period, when the period leaves some out.
    std::optional<Balance> broughtForward;
    // What was brought forward and the period's rows together: the balance at the period's end,
    // which is the last line's running balance.
    Balance closing;
    // Every column of each row, money as Money, texts with plain line breaks, in ledger order, with
    // the running balance "Mande" and its side "Tashkhis" ("بد", "بس" or empty), and
    // "Mabda_Magsad" (the waybill's origin and destination on two lines). The brought-forward line
    // comes first with the earlier balance in "Mande" and no debit or credit of its own, so a sum
    // of the columns is the period's.
    QVariantList rows;
};

class PartyLedger {
public:
    // One query for the rows of the period and, when the period leaves earlier rows out, one for
    // their sums; both are answered through an index on the party and read in one transaction (one
    // snapshot) so they agree.
    static Result<PartyLedgerRows> read(db::Database &db, const LedgerParty &party, const BalanceFilter &filter);
};

// The description of the brought-forward line.
QString broughtForwardText();

// The layout chosen by the screen's check boxes: Chk1 (the descriptions with the voucher's notes)
// and Chk2 (with goods and vouchers): "Moein", "Moein-Des", "Moein-Ware" or "Moein-Total".
QString ledgerLayout(bool withNotes, bool withGoods);

// The printout: the rows, N_THesab = the party's name, Mablag-Factor = the closing balance in
// words, Mablag (the closing balance in digits), Mande-Side (its side), Mande-Ghabl and
// Mande-Ghabl-Side (the balance brought forward, "0" when nothing comes forward), Jam-Bed and
// Jam-Bes (the period's sums), Period (the period in words) and Party-Title (what kind of ledger). `layout` is one of ledgerLayout()'s names; a heading's ledger
// always prints "Moein-Hazine".
report::ReportRequest partyLedgerRequest(LedgerParty::Kind kind, const QString &layout, const QString &name,
                                         const BalanceFilter &filter, const PartyLedgerRows &ledger,
                                         const QString &currencyWord);

// Reading ledger rows for a report (the journal too): every column of tbl_Moein where the
// condition holds, by date, then voucher number (as a number), then row, as PartyLedgerRows::rows
// describes them (without the running balance). A description line that ends in "سند شماره" or
// "بارنامه شماره" (the stored texts leave the number to the row) gets the number; the freight of a
// row that comes from no waybill is left empty rather than 0.
Result<QVariantList> readLedgerRows(db::Database &db, const QString &where, const QVariantList &values);

} // namespace tavo::accounting
