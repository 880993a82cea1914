#include "core/PrayerCity.h"

#include "db/Query.h"

#include <QHash>

namespace tavo::core {

Result<std::optional<PrayerCity>> findPrayerCity(db::Database &db, const QString &name)
{
    db::Query q(db, QStringLiteral("SELECT City, Tol, Arz FROM tbl_City_Oghat WHERE City = ? ORDER BY ID"));
    q.bind(name.trimmed());
    if (!q.exec())
        return q.status();
    if (!q.next())
        return std::optional<PrayerCity>();
    return std::optional<PrayerCity>(
        PrayerCity{q.text(QStringLiteral("City")).trimmed(), q.value(QStringLiteral("Tol")).toDouble(),
                   q.value(QStringLiteral("Arz")).toDouble()});
}

QString prayerNotice(const QString &keyWord, const QString &city)
{
    static const QHash<QString, QString> texts = {
        {QStringLiteral("sobh"), QStringLiteral("اذان صبح به افق ")},
        {QStringLiteral("tkhorshid"), QStringLiteral("طلوع خورشيد به افق ")},
        {QStringLiteral("zohr"), QStringLiteral("اذان ظهر به افق ")},
        {QStringLiteral("gkhorshid"), QStringLiteral("غروب خورشيد به افق ")},
        {QStringLiteral("magreb"), QStringLiteral("اذان مغرب به افق ")},
    };
    return texts.value(keyWord) + city;
}

} // namespace tavo::core
