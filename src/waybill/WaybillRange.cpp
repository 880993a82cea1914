#include "waybill/WaybillRange.h"

#include "db/Query.h"
#include "util/JalaliDate.h"
#include "util/TextFold.h"

namespace tavo::waybill {

namespace {

QString digitsOf(const QString &typed)
{
    return textfold::toAsciiDigits(typed.trimmed());
}

bool isDate(const QString &d, DateCheck check)
{
    if (check == DateCheck::Exact)
        return modDate::isValidDateText(d);
    return d.size() == 10 && modDate::isValidDateText(d.left(8) + QStringLiteral("01"));
}

const std::vector<db::ColumnDef> &waybillColumns()
{
    return db::findTable(QStringLiteral("tbl_Barname_Group"))->columns;
}

} // namespace

WaybillRangeBoxes rangeBoxes(const PeriodBoxes &b)
{
    return {b.one, b.fromDate, b.toDate, b.fromNumber, b.toNumber};
}

Result<RangeConditions> rangeConditions(WaybillRange range, const WaybillRangeBoxes &boxes, DateCheck dates)
{
    RangeConditions c;
    switch (range) {
    case WaybillRange::All:
        c.title = QStringLiteral("کليه بارنامه ها");
        break;
    case WaybillRange::Number: {
        const QString n = digitsOf(boxes.number);
        if (n.isEmpty())
            return Status::failure(QStringLiteral("شماره بارنامه را وارد کنيد."));
        c.where << QStringLiteral("ID_Barname = ?");
        c.values << n;
        c.title = QStringLiteral("بارنامه شماره ") + n;
        break;
    }
    case WaybillRange::Dates: {
        const QString from = digitsOf(boxes.fromDate);
        const QString to = digitsOf(boxes.toDate);
        if (!isDate(from, dates) || !isDate(to, dates))
            return Status::failure(QStringLiteral("تاريخ وارد شده صحيح نمي باشد."));
        c.where << QStringLiteral("Tarikh BETWEEN ? AND ?");
        c.values << from << to;
        c.title = QStringLiteral("از تاريخ ") + from + QStringLiteral(" تا تاريخ ") + to;
        break;
    }
    case WaybillRange::Numbers: {
        const QString from = digitsOf(boxes.fromNumber);
        const QString to = digitsOf(boxes.toNumber);
        if (from.isEmpty() || to.isEmpty())
            return Status::failure(QStringLiteral("شماره بارنامه هاي ابتدا و انتهاي محدوده را وارد کنيد."));
        c.where << QStringLiteral("ID_Barname >= ?") << QStringLiteral("ID_Barname <= ?");
        c.values << from << to;
        c.title = QStringLiteral("از شماره ") + from + QStringLiteral(" تا شماره ") + to;
        break;
    }
    }
    return c;
}

QString waybillSelectSql(const QStringList &where)
{
    QStringList columns;
    for (const db::ColumnDef &c : waybillColumns())
        columns << db::Dialect::ident(c.name);
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM tbl_Barname_Group WHERE ")
           + where.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY ID");
}

Result<QVariantList> readWaybills(db::Database &db, const WaybillSelection &selection)
{
    db::Query q(db, selection.sql);
    for (const QVariant &v : selection.values)
        q.bind(v);
    if (!q.exec())
        return q.status();
    const auto &columns = waybillColumns();
    QVariantList out;
    while (q.next()) {
        QVariantMap row;
        for (int i = 0; i < int(columns.size()); ++i) {
            const db::ColumnDef &c = columns[std::size_t(i)];
            row.insert(c.name, c.type == db::ColType::Money ? QVariant::fromValue(q.money(c.name)) : q.value(i));
        }
        out.append(row);
    }
    return out;
}

} // namespace tavo::waybill
