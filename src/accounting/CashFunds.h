#pragma once
// The cash-flow report (frm_Vojoh_Nagd): one of nine money columns of the waybills, totalled over
// every waybill, one day, a date range or a waybill-number range, and the waybills in which that
// column is positive. It reads waybills only.
#include "db/Database.h"
#include "report/Report.h"
#include "util/ReportPeriod.h"

#include <QVariantList>
#include <array>

namespace tavo::accounting {

// One choice of the column list: the waybill column, its caption in the list, and the layout and
// title it prints with.
struct CashColumn {
    QString column;    // "Bime"
    QString caption;   // "بيمه"
    QString layout;    // "JVN-Bime"
    QString title;     // "گزارش جريان وجوه نقد - بيمه"
    QString heading;   // the amount column's heading on paper: "بيمه", "سهم راننده"
};

// The nine columns in the order of the list (index 0 to 8). Column names come from here only.
const std::array<CashColumn, 9> &cashColumns();

struct CashFundsReport {
    QVariantList rows;   // the waybills with a positive amount, every column (money as Money) and
                         // the chosen column's amount again as "Mablag", in the order entered
    Money total;         // the column's total over every waybill of the period
    QString period;      // the period in words
};

class CashFunds {
public:
    explicit CashFunds(db::Database &db) : m_db(db) {}

    // The report for the column at index (0 to 8) and the period: every waybill (Opt1), the day T1
    // (Opt2), the dates T2 to T3 (Opt3) or the waybill numbers T4 to T5 (Opt4), numbers compared as
    // numbers. A date that does not exist or a number that is not one gives a Persian message.
    Result<CashFundsReport> run(int index, PeriodOption option, const PeriodBoxes &boxes);

private:
    db::Database &m_db;
};

// The printout: the column's layout with Name-Hesab (its title), Sotoon (the amount column's
// heading), Period, Jam (the total in digits) and Mablag-Factor (the total in words with the
// currency word).
report::ReportRequest cashFundsRequest(int index, const CashFundsReport &report, const QString &currencyWord);

} // namespace tavo::accounting
