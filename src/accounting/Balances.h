#pragma once
// The balance lists: debtors (frm_Bedehkaran), creditors (frm_Bestankaran) and parties without
// balance (frm_Bedone_Mande), of detailed accounts or of drivers, over the whole ledger, a date range
// or a voucher range.
//
// A run rewrites the balance snapshot Mande_Bed / Mande_Bes of every party of the kind from the
// ledger rows under the filter, then lists the parties by the sign of their snapshot. The debits and
// credits of every party come from one grouped query over the ledger, and the snapshot is written
// by one set-based UPDATE that also gives the parties without rows 0 and 0: each party gets exactly
// what its own two sums give (Mande_Bed = Bed - Bes when the debits are larger, else Mande_Bes =
// Bes - Bed). Writing and listing are one transaction that holds the party table against other
// balance runs, so two seats running different filters at the same moment each list their own
// figures.
#include "accounting/Posting.h"
#include "report/Report.h"

#include <QVariantList>
#include <functional>

namespace tavo::accounting {

// Which parties a run lists.
enum class BalanceList {
    Debtors,          // Mande_Bed > 0
    Creditors,        // Mande_Bes > 0
    WithoutBalance,   // Mande_Bed = 0 and Mande_Bes = 0
};

struct BalanceReport {
    QVariantList rows;   // every column of each listed party, money as Money, in code order
    Money total;         // the listed balances added up; 0 on the list without balance
};

class Balances {
public:
    explicit Balances(db::Database &db) : m_db(db) {}

    // Rewrites the snapshot of every party of the kind and lists those of the list, in one
    // transaction.
    Result<BalanceReport> run(PartyKind kind, BalanceList list, const BalanceFilter &filter);

    // Called after the snapshot is written and before the list is read ("stored"); a failure it
    // returns stops the run, and nothing stays written. Tests use it to let another seat in.
    using StepHook = std::function<Status(const QString &step)>;
    void setStepHook(StepHook hook) { m_hook = std::move(hook); }

    // The party table of a kind: tbl_THesab or tbl_Driver.
    static QString partyTable(PartyKind kind);

private:
    Status store(PartyKind kind, const BalanceFilter &filter);
    Result<BalanceReport> list(PartyKind kind, BalanceList list);

    db::Database &m_db;
    StepHook m_hook;
};

// The total in words followed by the currency word, as the ledgers write it; the out-of-range text
// alone beyond the words' range.
QString totalInWords(const Money &total, const QString &currencyWord);

// The period of a balance list in words. Over a date or voucher range each party's figure is the
// movement of that range, not its closing balance, and the words say so.
QString balancePeriodTitle(const BalanceFilter &filter);

// The printout: Bedehkar-, Bestankar- or BMande- with -THesab or -Driver, over the listed rows, with
// Mablag-Factor (the total in words with the currency word), Jam (the total in digits) and Period
// (balancePeriodTitle()).
report::ReportRequest balanceListRequest(PartyKind kind, BalanceList list, const BalanceFilter &filter,
                                         const BalanceReport &report, const QString &currencyWord);

} // namespace tavo::accounting
