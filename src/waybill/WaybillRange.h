#pragma once
// What the waybill register and the waybill reports by party share: the range options with their
// boxes (all, one number, a date range, a number range), the statement that selects waybills, and
// reading the selected waybills as column maps.
#include "db/Database.h"
#include "util/ReportPeriod.h"
#include "util/Result.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace tavo::waybill {

// The range options Opt1 to Opt4.
enum class WaybillRange { All = 0, Number = 1, Dates = 2, Numbers = 3 };

// What the range boxes hold, as typed.
struct WaybillRangeBoxes {
    QString number{};                   // T1
    QString fromDate{}, toDate{};       // T2, T3
    QString fromNumber{}, toNumber{};   // T4, T5
};

// The report screens' period options as a waybill range: T1 holds a waybill number.
inline WaybillRange rangeOf(PeriodOption option)
{
    return WaybillRange(int(option));
}
inline PeriodOption periodOf(WaybillRange range)
{
    return PeriodOption(int(range));
}
WaybillRangeBoxes rangeBoxes(const PeriodBoxes &boxes);

// How the date boxes are checked: as real dates, or with a month's end that may be written as day
// 30 or 31 whatever the month's length (as text it still bounds the month).
enum class DateCheck { Exact, MonthEndAsText };

// The conditions of a range with their bound values, and the range in words for a title line.
struct RangeConditions {
    QStringList where;
    QVariantList values;
    QString title;
};

// The range's conditions on tbl_Barname_Group; bad input (an empty number, a date that is no
// date, a number that is not digits) gives a Persian message instead. Digits may be typed in
// Persian. Dates compare as text (they are zero-padded); waybill numbers compare as numbers, so
// "9" to "10" takes both and "0102" equals "102".
Result<RangeConditions> rangeConditions(WaybillRange range, const WaybillRangeBoxes &boxes, DateCheck dates);

// A statement with its bound values, and the report's title line.
struct WaybillSelection {
    QString sql;
    QVariantList values;
    QString title;
};

// SELECT of every column of the waybill row (named as the schema names it on both engines) where
// all the conditions hold, in the order the waybills were entered.
QString waybillSelectSql(const QStringList &where);

// The selected waybills as column maps; amounts travel as Money, so a report prints them as rials.
Result<QVariantList> readWaybills(db::Database &db, const WaybillSelection &selection);

} // namespace tavo::waybill
