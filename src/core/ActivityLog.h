#pragma once
// The activity log: one tbl_Process row per user action.
#include "db/Database.h"

#include <QDateTime>

namespace tavo::core {

class Session;

// Appends a row with the user, the Jalali date, the time "hh:mm:ss" and the description.
Status logAction(db::Database &db, qint64 userId, const QString &description,
                 const QDateTime &when = QDateTime::currentDateTime());
Status logAction(Session &session, const QString &description);

// " prefix[old]  به  [new]" — the form of every logged rename.
QString renameDescription(const QString &prefix, const QString &oldName, const QString &newName);

} // namespace tavo::core
