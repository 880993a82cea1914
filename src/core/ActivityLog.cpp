#include "core/ActivityLog.h"

#include "core/Session.h"
#include "db/Query.h"
#include "util/JalaliDate.h"

namespace tavo::core {

Status logAction(db::Database &db, qint64 userId, const QString &description, const QDateTime &when)
{
    db::Query q(db, QStringLiteral("INSERT INTO tbl_Process (User_ID, Tarikh, Saat, Sharh) VALUES (?, ?, ?, ?)"));
    q.bind(userId).bind(modDate::toJalali(when.date())).bind(when.time().toString(QStringLiteral("hh:mm:ss")))
        .bind(description);
    if (!q.exec())
        return q.status();
    return Status::success();
}

Status logAction(Session &session, const QString &description)
{
    return logAction(session.db(), session.userId, description);
}

QString renameDescription(const QString &prefix, const QString &oldName, const QString &newName)
{
    return prefix + oldName + QStringLiteral("]  به  [") + newName + QStringLiteral("]");
}

} // namespace tavo::core
