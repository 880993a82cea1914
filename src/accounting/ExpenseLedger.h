#pragma once
// The ledger of one expense heading (frm_Moein_Hazine): the heading's ledger rows in the period
// chosen on the screen, their debit and credit sums, the balance in digits and words, and the
// printout "Moein-Hazine".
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

struct HeadingLedger {
    Balance sums;        // Bd and Bs of the rows
    QVariantList rows;   // every column of each row, money as Money, in the order stored, with the
                         // running balance "Mande" and its side "Tashkhis" ("بد", "بس" or empty)
};

class ExpenseLedger {
public:
    explicit ExpenseLedger(db::Database &db) : m_db(db) {}

    // The rows of the heading (ID_Hazine) under the filter and their sums, from one query (so the
    // sums are always those of the rows printed).
    Result<HeadingLedger> ledger(qint64 headingId, const BalanceFilter &filter);

private:
    db::Database &m_db;
};

// The printout: the rows, N_THesab = the heading's name, Mablag-Factor = the balance in words,
// Mablag (the balance in digits), Mande-Side (its side) and Period (the period in words).
report::ReportRequest headingLedgerRequest(const QString &headingName, const BalanceFilter &filter,
                                           const HeadingLedger &ledger, const QString &currencyWord);

} // namespace tavo::accounting
