#include "waybill/WaybillReports.h"

#include "db/Query.h"
#include "util/JalaliDate.h"
#include "util/TextFold.h"


namespace tavo::waybill {

namespace {

// Between the two halves of the title line.
const QString kTitleGap = QString(16, QLatin1Char(' '));
const QString kNone = QStringLiteral("---");

QString cleanNumber(const QString &s)
{
    return textfold::toAsciiDigits(s.trimmed());
}

} // namespace

const PairNames &WaybillReports::names(PartyPair pair)
{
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
    const modDate::JalaliYmd t = modDate::toJalaliYmd(today);
    return {modDate::formatYmd({t.year, t.month, 1}), modDate::lastDayOfMonth(t.year, t.month)};
}

Result<WaybillSelection> WaybillReports::select(const WaybillReportFilter &f)
{
    const PairNames &n = names(f.pair);
    WaybillSelection s;
    QStringList where;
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
        s.title = n.firstTitle + kNone + kTitleGap + n.secondTitle + kNone;
    }

    switch (f.range) {
    case WaybillRange::All:
        break;
    case WaybillRange::Number: {
        const QString number = cleanNumber(f.number);
        if (number.isEmpty())
            return Status::failure(QStringLiteral("شماره بارنامه را وارد کنيد."));
        where << QStringLiteral("ID_Barname = ?");
        s.values << number;
        break;
    }
    case WaybillRange::Dates: {
        const QString from = textfold::toAsciiDigits(f.fromDate.trimmed());
        const QString to = textfold::toAsciiDigits(f.toDate.trimmed());
        if (!modDate::isValidDateText(from) || !modDate::isValidDateText(to))
            return Status::failure(QStringLiteral("تاريخ وارد شده صحيح نمي باشد."));
        where << QStringLiteral("Tarikh BETWEEN ? AND ?");
        s.values << from << to;
        break;
    }
    case WaybillRange::Numbers: {
        const QString from = cleanNumber(f.fromNumber);
        const QString to = cleanNumber(f.toNumber);
        if (from.isEmpty() || to.isEmpty())
            return Status::failure(QStringLiteral("شماره بارنامه هاي ابتدا و انتهاي محدوده را وارد کنيد."));
        // Waybill numbers are text of equal width, so they compare as text.
        where << QStringLiteral("ID_Barname >= ?") << QStringLiteral("ID_Barname <= ?");
        s.values << from << to;
        break;
    }
    }
    // Every column of the waybill row, named as the schema names it on both engines.
    QStringList columns;
    for (const db::ColumnDef &c : db::findTable(QStringLiteral("tbl_Barname_Group"))->columns)
        columns << db::Dialect::ident(c.name);
    s.sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM tbl_Barname_Group WHERE ")
          + where.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY ID");
    return s;
}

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

Result<QVariantList> WaybillReports::rows(const WaybillReportFilter &filter)
{
    auto selection = select(filter);
    if (!selection)
        return selection.status();
    db::Query q(m_db, selection->sql);
    for (const QVariant &v : selection->values)
        q.bind(v);
    if (!q.exec())
        return q.status();
    const auto &columns = db::findTable(QStringLiteral("tbl_Barname_Group"))->columns;
    QVariantList out;
    while (q.next()) {
        QVariantMap row;
        for (int i = 0; i < int(columns.size()); ++i) {
            const db::ColumnDef &c = columns[std::size_t(i)];
            // Amounts travel as Money, so a report prints them as rials.
            row.insert(c.name, c.type == db::ColType::Money ? QVariant::fromValue(q.money(c.name)) : q.value(i));
        }
        out.append(row);
    }
    return out;
}

} // namespace tavo::waybill
