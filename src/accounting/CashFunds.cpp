/*
 * Builds the cash-flow report for one of the nine waybill money columns over a chosen period,
 * reading tbl_Barname_Group only. run() checks the index, turns the period choice into SQL
 * conditions through periodConditions(), sums the column over every waybill of the period, then
 * reads only the waybills where that column is positive and copies its amount into "Mablag" on
 * each row. cashFundsRequest() maps the same index back to the column's layout, title and heading
 * and fills the printout fields from the report. Column names reach SQL only from the fixed
 * cashColumns() table.
 */
#include "accounting/CashFunds.h"

#include "accounting/Balances.h"
#include "db/TypedRows.h"
#include "util/JalaliDate.h"
#include "util/TextFold.h"
#include "waybill/WaybillRange.h"

namespace tavo::accounting {

namespace {

// The prefix shared by every column's title; cashColumn() appends the caption to it.
const QString kTitle = QStringLiteral("گزارش جريان وجوه نقد - ");

// A share (of the garage, the terminal, the driver) is headed as one on paper, so the driver's share
// does not stand under the same heading as the driver's name.
CashColumn cashColumn(const char *column, const QString &caption, const char *layout, bool share = false)
{
    // For "Bime" this gives layout "JVN-Bime" and title kTitle + "بيمه"; only when share is true
    // does the heading get the "سهم " prefix, so "D_Ranande" prints "سهم راننده" while "Bime"
    // keeps its caption.
    return {QString::fromLatin1(column), caption, QStringLiteral("JVN-") + QString::fromLatin1(layout), kTitle + caption,
            share ? QStringLiteral("سهم ") + caption : caption};
}

// The period as conditions on tbl_Barname_Group: the day of Opt2 here, the others as the waybill
// reports take them.
Result<waybill::RangeConditions> periodConditions(PeriodOption option, const PeriodBoxes &boxes)
{
    // Every option except One reuses the waybill reports' range conditions with exact date
    // checking, so their parsing and messages come from there.
    if (option != PeriodOption::One)
        return waybill::rangeConditions(waybill::rangeOf(option), waybill::rangeBoxes(boxes), waybill::DateCheck::Exact);
    // Blanks are trimmed and Persian digits folded to ASCII before validation, so the day is
    // checked and bound in ASCII form.
    const QString day = textfold::toAsciiDigits(boxes.one.trimmed());
    if (!modDate::isValidDateText(day))
        return Status::failure(QStringLiteral("تاريخ وارد شده صحيح نمي باشد."));
    // One placeholder, one bound value, and a title of the date word followed by the day; run()
    // reads these as where, values and title.
    return waybill::RangeConditions{{QStringLiteral("Tarikh = ?")}, {day}, QStringLiteral("تاريخ ") + day};
}

} // namespace

// Built once on first call as a function-local static; its order fixes the index that run() and
// cashFundsRequest() accept, and only the last three are marked as shares.
const std::array<CashColumn, 9> &cashColumns()
{
    static const std::array<CashColumn, 9> columns = {
        cashColumn("Bime", QStringLiteral("بيمه"), "Bime"),
        cashColumn("Darai", QStringLiteral("دارايي"), "Darai"),
        cashColumn("H_Peyk", QStringLiteral("پيک"), "Peyk"),
        cashColumn("M_Bargiri", QStringLiteral("بارگيري"), "Bargiri"),
        cashColumn("H_Janebi", QStringLiteral("هزينه هاي جانبي"), "HJanebi"),
        cashColumn("K_Daryafti", QStringLiteral("کميسيون"), "Komision"),
        cashColumn("D_Karag", QStringLiteral("گاراژ"), "Garagh", true),
        cashColumn("D_Payane", QStringLiteral("پايانه"), "Payane", true),
        cashColumn("D_Ranande", QStringLiteral("راننده"), "Driver", true),
    };
    return columns;
}

Result<CashFundsReport> CashFunds::run(int index, PeriodOption option, const PeriodBoxes &boxes)
{
    // The index is checked before anything is read; the failure carries an empty first text and
    // the bad index in the second.
    if (index < 0 || index >= int(cashColumns().size()))
        return Status::failure(QString(), QStringLiteral("no cash column %1").arg(index));
    const QString column = cashColumns()[std::size_t(index)].column;
    auto period = periodConditions(option, boxes);
    if (!period)
        return period.status();

    CashFundsReport out;
    out.period = period->title;
    // The total covers every waybill of the period, not only the listed ones: amounts 100, 0 and
    // -20 give a total of 80 while one waybill is listed.
    auto total = db::readSums(m_db, {QStringLiteral("tbl_Barname_Group"), {column}, {},
                                     period->where.join(QStringLiteral(" AND ")), period->values});
    if (!total)
        return total.status();
    // An empty sum result leaves out.total as default-constructed.
    if (!total->empty())
        out.total = total->front().money(column);

    // A copy of the period conditions plus a positive-amount test on the quoted column; it adds no
    // placeholder, so the period's values bind unchanged.
    const QStringList listed = QStringList(period->where) << db::Dialect::ident(column) + QStringLiteral(" > 0");
    auto rows = waybill::readWaybills(m_db, {waybill::waybillSelectSql(listed), period->values, period->title});
    if (!rows)
        return rows.status();
    for (QVariant &row : rows.value()) {
        QVariantMap values = row.toMap();
        // The same amount under a fixed name, so one layout field reads it whatever column was
        // chosen.
        values.insert(QStringLiteral("Mablag"), values.value(column));
        out.rows.append(values);
    }
    return out;
}

report::ReportRequest cashFundsRequest(int index, const CashFundsReport &report, const QString &currencyWord)
{
    // Reads the same entry that run() used, so the layout, title and heading match the report's
    // column.
    const CashColumn &c = cashColumns()[std::size_t(index)];
    report::ReportRequest r;
    r.name = c.layout;
    r.title = c.title;
    r.rows = report.rows;
    r.fields.insert(QStringLiteral("Name-Hesab"), c.title);
    r.fields.insert(QStringLiteral("Sotoon"), c.heading);
    r.fields.insert(QStringLiteral("Period"), report.period);
    r.fields.insert(QStringLiteral("Jam"), report.total.format());
    r.fields.insert(QStringLiteral("Mablag-Factor"), totalInWords(report.total, currencyWord));
    return r;
}

} // namespace tavo::accounting
