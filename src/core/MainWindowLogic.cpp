#include "core/MainWindowLogic.h"

#include "core/FiscalYears.h"
#include "db/Permissions.h"
#include "db/Query.h"

namespace tavo::core {

namespace {
// A Yes/No column as the engine returns it: a number, a boolean, or (PostgreSQL text) "t".
bool isYes(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().toLower();
        return s == QLatin1String("1") || s == QLatin1String("t") || s == QLatin1String("true");
    }
    return v.toBool();
}
} // namespace

Result<UserRow> readUserRow(db::Database &db, qint64 userId)
{
    const QStringList &keys = db::permissionColumns();
    QStringList columns = {QStringLiteral("User_Name"), QStringLiteral("User_Permission")};
    for (const QString &key : keys)
        columns << db::Dialect::ident(key);
    db::Query q(db, QStringLiteral("SELECT %1 FROM tbl_Users WHERE ID = ?").arg(columns.join(QLatin1String(", "))));
    q.bind(userId);
    if (!q.exec())
        return q.status();
    UserRow row;
    const bool found = q.next();
    if (found) {
        row.name = q.value(0).toString();
        row.role = q.value(1).toString();
    }
    for (int i = 0; i < keys.size(); ++i) {
        // Read by position: the engines spell quoted names such as "P_D&P" differently.
        row.permissions.insert(keys.at(i), found && isYes(q.value(i + 2)));
    }
    return row;
}

Result<QString> readCurrencyWord(db::Database &db)
{
    db::Query q(db, QStringLiteral("SELECT Vahed_Mali FROM tbl_Print_Setting ORDER BY ID"));
    if (!q.exec())
        return q.status();
    if (!q.next())
        return Status::failure(QStringLiteral("تنظيمات چاپ پيدا نشد."));
    return q.text(QStringLiteral("Vahed_Mali")).trimmed();
}

QString MainWindowSettings::backgroundPicture() const
{
    return pictureChange && !picturePath.trimmed().isEmpty() ? picturePath.trimmed() : QString();
}

Result<MainWindowSettings> readMainWindowSettings(db::Database &db)
{
    db::Query q(db, QStringLiteral("SELECT Pic_Change, Pic_Path, Lan_Change, Ogat_Shari, Ogat_City "
                                   "FROM tbl_Setting ORDER BY ID"));
    if (!q.exec())
        return q.status();
    if (!q.next())
        return Status::failure(QStringLiteral("تنظيمات برنامه پيدا نشد."));
    MainWindowSettings s;
    s.pictureChange = q.boolean(QStringLiteral("Pic_Change"));
    s.picturePath = q.text(QStringLiteral("Pic_Path"));
    s.persianKeyboard = q.boolean(QStringLiteral("Lan_Change"));
    s.prayerTimes = q.boolean(QStringLiteral("Ogat_Shari"));
    s.prayerCity = q.text(QStringLiteral("Ogat_City"));
    return s;
}

Result<UserRow> loadUserIntoSession(Session &session)
{
    session.closedYear = yearstate::isClosed(session.db());
    auto row = readUserRow(session.db(), session.userId);
    if (!row) {
        // Nothing is enabled that needs a permission while the row cannot be read.
        session.permissions = effectivePermissions({}, session.networkMode, session.closedYear);
        return row.status();
    }
    session.permissions = effectivePermissions(row->permissions, session.networkMode, session.closedYear);
    session.userName = row->name;
    session.userRole = row->role;
    return row;
}

Result<QList<qint64>> unreadMessages(db::Database &db, qint64 userId)
{
    db::Query q(db, QStringLiteral("SELECT ID FROM tbl_Message_Receive WHERE M_State = ? AND ID1 = ? ORDER BY ID"));
    q.bind(0).bind(userId);
    if (!q.exec())
        return q.status();
    QList<qint64> ids;
    while (q.next())
        ids << q.value(0).toLongLong();
    return ids;
}

QString monthDayOf(const QString &jalaliDate)
{
    return jalaliDate.mid(5);
}

} // namespace tavo::core
