#include "core/Occasions.h"

#include "db/Query.h"

namespace tavo::core::occasions {

namespace {
QString dateColumn()
{
    return db::Dialect::ident(QStringLiteral("Date"));
}
} // namespace

Result<QString> on(db::Database &db, const QString &date)
{
    // The text after the year and its separator: "mm/dd".
    const QString monthDay = date.mid(5);
    if (monthDay.isEmpty())
        return QString();
    db::Query q(db, QStringLiteral("SELECT Des FROM tbl_Shamsi WHERE substr(%1, 1, ?) = ? ORDER BY ID").arg(dateColumn()));
    q.bind(int(monthDay.size())).bind(monthDay);
    if (!q.exec())
        return q.status();
    return q.next() ? q.text(QStringLiteral("Des")) : QString();
}

Result<QSet<QString>> holidays(db::Database &db)
{
    db::Query q(db, QStringLiteral("SELECT %1, Des FROM tbl_Shamsi").arg(dateColumn()));
    if (!q.exec())
        return q.status();
    QSet<QString> days;
    while (q.next())
        if (q.text(QStringLiteral("Des")).contains(QStringLiteral("(تعطيل)")))
            days.insert(q.value(0).toString().left(5));
    return days;
}

} // namespace tavo::core::occasions
