/*
 * Turns a report filter into the waybill selection for the reports by sender and receiver or by
 * origin and destination, and reads the parties' choice lists. names maps a PartyPair to its
 * tables, reference columns and title labels; select and the choice readers both use it, and rows
 * runs select's statement through readWaybills.
 */
#include "waybill/WaybillReports.h"

#include "db/Query.h"
#include "util/JalaliDate.h"

namespace tavo::waybill {

namespace {

// Between the two halves of the title line.
const QString kTitleGap = QString(16, QLatin1Char(' '));
// Printed in the title in place of a party's name when neither party is chosen.
const QString kNone = QStringLiteral("---");

} // namespace

// Both sets are built once, on the first call, and returned by reference. Callers may keep the
// reference, since the statics live for the whole program.
const PairNames &WaybillReports::names(PartyPair pair)
{
    // Argument order follows PairNames' fields: the report, then the first table, column and
    // reference, then the second, then the two title labels.
    static const PairNames senders{QStringLiteral("Frestande_Girande"),
                                   QStringLiteral("tbl_Frestande"), QStringLiteral("Frestande"), QStringLiteral("ID_Frestande"),
                                   QStringLiteral("tbl_Girande"),   QStringLiteral("Girande"),   QStringLiteral("ID_Girande"),
                                   QStringLiteral("فرستنده : "),    QStringLiteral("گيرنده : ")};
    static const PairNames places{QStringLiteral("Mabda_Magsad"),
                                  QStringLiteral("tbl_Mabda"),  QStringLiteral("Mabda"),  QStringLiteral("ID_Mabda"),
                                  QStringLiteral("tbl_Magsad"), QStringLiteral("Magsad"), QStringLiteral("ID_Magsad"),
                                  QStringLiteral("مبدا : "),    QStringLiteral("مقصد : ")};
    return pair == PartyPair::SenderReceiver ? senders : places;
}

DateRange WaybillReports::defaultDates(const QDate &today)
{
    // The start date is today in Jalali form; the end is the last day of that same Jalali month.
    const modDate::JalaliYmd t = modDate::toJalaliYmd(today);
    return {modDate::formatYmd(t), modDate::lastDayOfMonth(t.year, t.month)};
}

Result<WaybillSelection> WaybillReports::select(const WaybillReportFilter &f)
{
    const PairNames &n = names(f.pair);
    WaybillSelection s;
    QStringList where;
    // Each ticked party adds one condition and one bound value, in the same order, so placeholders
    // and values stay aligned. Ticking only the second party gives a title with the second label
    // alone.
    if (f.first) {
        where << n.firstRef + QStringLiteral(" = ?");
        s.values << f.first->id;
        s.title = n.firstTitle + f.first->name.trimmed();
        if (f.second) {
            where << n.secondRef + QStringLiteral(" = ?");
            s.values << f.second->id;
            s.title += kTitleGap + n.secondTitle + f.second->name.trimmed();
        }
    } else if (f.second) {
        where << n.secondRef + QStringLiteral(" = ?");
        s.values << f.second->id;
        s.title = n.secondTitle + f.second->name.trimmed();
    } else {
        // Neither ticked: no party has the code 0, so the report comes out empty with its headings.
        where << n.firstRef + QStringLiteral(" = 0") << n.secondRef + QStringLiteral(" = 0");
        // Example title with nothing ticked: "فرستنده : ---", sixteen spaces, then "گيرنده : ---".
        s.title = n.firstTitle + kNone + kTitleGap + n.secondTitle + kNone;
    }

    // The dates must be real ones; the title names the parties only.
    auto range = rangeConditions(f.range, f, DateCheck::Exact);
    // A range error returns before any party condition is used, so the caller gets only the
    // message.
    if (!range)
        return range.status();
    where << range->where;
    s.values << range->values;
    s.sql = waybillSelectSql(where);
    return s;
}

// column and table are put into the text unquoted and not bound, which is why only names from
// names() are passed in.
Result<QList<NamedCode>> WaybillReports::choices(const QString &table, const QString &column)
{
    // Table and column come from the fixed names above.
    db::Query q(m_db, QStringLiteral("SELECT ID, %1 FROM %2 ORDER BY ID").arg(column, table));
    if (!q.exec())
        return q.status();
    QList<NamedCode> out;
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toString()});
    return out;
}

Result<QList<NamedCode>> WaybillReports::firstChoices(PartyPair pair)
{
    return choices(names(pair).firstTable, names(pair).firstColumn);
}

Result<QList<NamedCode>> WaybillReports::secondChoices(PartyPair pair)
{
    return choices(names(pair).secondTable, names(pair).secondColumn);
}

// select's errors, such as a bad date, pass through unchanged, and nothing is read.
Result<QVariantList> WaybillReports::rows(const WaybillReportFilter &filter)
{
    auto selection = select(filter);
    if (!selection)
        return selection.status();
    return readWaybills(m_db, *selection);
}

} // namespace tavo::waybill
