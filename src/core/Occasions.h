#pragma once
// The occasions of the solar year (tbl_Shamsi), shown by the calendar.
#include "db/Database.h"

#include <QSet>

namespace tavo::core::occasions {

// The occasion of a day ("yyyy/mm/dd"): the Des of the first row whose Date begins with "mm/dd";
// an empty text when the day has none.
Result<QString> on(db::Database &db, const QString &date);
// "mm/dd" of every occasion marked as an official holiday ("(تعطيل)" in its text).
Result<QSet<QString>> holidays(db::Database &db);

} // namespace tavo::core::occasions
