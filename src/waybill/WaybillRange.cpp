#include "waybill/WaybillRange.h"

#include "db/TypedRows.h"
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

// Waybill numbers are digits of any length, kept as typed (leading zeros too). They compare as
// numbers: leading zeros dropped, a longer number is the larger one, and numbers of one length
// compare digit by digit. Written so, the comparison needs no cast that could overflow or fail on
// either engine.
const QString kNumberOrder = QStringLiteral("(length(ltrim(ID_Barname, '0')), ltrim(ID_Barname, '0'))");

bool allDigits(const QString &s)
{
    for (const QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return !s.isEmpty();
}

// The values that stand for a typed number in a comparison with kNumberOrder.
QVariantList numberOrderValues(const QString &digits)
{
    QString n = digits;
    while (n.startsWith(u'0'))
        n.remove(0, 1);
    // Never a null text, which would be bound as NULL: "0" stands as the empty text.
    return {qint64(n.size()), n.isEmpty() ? QStringLiteral("") : n};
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
        if (!allDigits(from) || !allDigits(to))
            return Status::failure(QStringLiteral("شماره بارنامه هاي ابتدا و انتهاي محدوده را وارد کنيد."));
        c.where << kNumberOrder + QStringLiteral(" >= (?, ?)") << kNumberOrder + QStringLiteral(" <= (?, ?)");
        c.values << numberOrderValues(from) << numberOrderValues(to);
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
    db::TypedQuery q(db, QStringLiteral("tbl_Barname_Group"), selection.sql, selection.values);
    if (!q.exec())
        return q.status();
    QVariantList out;
    while (q.next())
        out.append(q.row().values());
    return out;
}

} // namespace tavo::waybill
