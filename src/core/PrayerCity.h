#pragma once
// The place of the prayer-time city chosen in the settings (tbl_City_Oghat), found by its exact name.
#include "db/Database.h"
#include "util/Result.h"

#include <QString>
#include <optional>

namespace tavo::core {

struct PrayerCity {
    QString name;
    double longitude = 0;   // Tol
    double latitude = 0;    // Arz
};

// The city of that name (trimmed); nothing when no city has it.
Result<std::optional<PrayerCity>> findPrayerCity(db::Database &db, const QString &name);

// The notice of an event ("sobh", "tkhorshid", "zohr", "gkhorshid", "magreb") with the city's name.
QString prayerNotice(const QString &keyWord, const QString &city);

} // namespace tavo::core
