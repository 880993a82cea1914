#include "core/Users.h"

#include "core/ActivityLog.h"
#include "core/Authentication.h"
#include "core/ServerPrivileges.h"
#include "core/ServerRoles.h"
#include "core/Session.h"
#include "db/Permissions.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "util/PasswordHash.h"

namespace tavo::core {

namespace {

const QString Table = QStringLiteral("tbl_Users");

UserSummary rowFrom(const db::Query &q)
{
    UserSummary u;
    u.id = q.integer(QStringLiteral("ID"));
    u.loginName = q.text(QStringLiteral("U_Name"));
    u.displayName = q.text(QStringLiteral("User_Name"));
    u.role = q.text(QStringLiteral("User_Permission"));
    return u;
}

QString permissionSelectList()
{
    QStringList columns;
    for (const QString &c : db::permissionColumns())
        columns << db::Dialect::ident(c);
    return columns.join(QLatin1String(", "));
}

// Two administrators adding or renaming users at the same moment: the second waits until the
// first has committed, then compares its name with the first one's. SQLite's writing transaction
// holds the whole file already.
Status lockUserNames(db::Database &db)
{
    if (!db.dialect().isPostgres())
        return Status::success();
    return db.execute(QStringLiteral("LOCK TABLE tbl_Users IN SHARE ROW EXCLUSIVE MODE"));
}

} // namespace

Users::Users(Session &session) : m_session(session), m_db(session.db())
{
}

QString Users::deleteQuestion(const QString &name)
{
    return QStringLiteral("آيا کاربر «%1» با سوابق عملکرد و پيام هايش حذف شود؟").arg(name.trimmed());
}

QString Users::nameTaken(const QString &name)
{
    return QStringLiteral("نام کاربري «%1» قبلا ثبت شده است. نام ديگري انتخاب کنيد.").arg(name);
}

QString Users::nameShadowed(const QString &name, const QString &other)
{
    return QStringLiteral("نام کاربري «%1» و نام کاربر «%2» با هم شروع مي شوند و هنگام ورود از هم جدا نمي شوند. "
                          "نام ديگري انتخاب کنيد.")
        .arg(name, other);
}

Result<QList<UserSummary>> Users::list()
{
    db::Query q(m_db, QStringLiteral("SELECT ID, U_Name, User_Name, User_Permission FROM tbl_Users ORDER BY ID"));
    if (!q.exec())
        return q.status();
    QList<UserSummary> rows;
    while (q.next())
        rows << rowFrom(q);
    return rows;
}

std::optional<UserSummary> Users::find(qint64 id)
{
    db::Query q(m_db, QStringLiteral("SELECT ID, U_Name, User_Name, User_Permission FROM tbl_Users WHERE ID = ?"));
    q.bind(id);
    if (!q.exec() || !q.next())
        return std::nullopt;
    return rowFrom(q);
}

Result<QString> Users::nameConflict(const QString &name, qint64 id)
{
    db::Query q(m_db, QStringLiteral("SELECT ID, U_Name FROM tbl_Users WHERE ID <> ? ORDER BY ID"));
    q.bind(id);
    if (!q.exec())
        return q.status();
    // Compared as the login compares them: "مدیر" typed on a Persian keyboard is "مدير".
    const QString folded = Authentication::nameKey(name);
    while (q.next()) {
        const QString other = q.text(QStringLiteral("U_Name")).trimmed();
        const QString otherFolded = Authentication::nameKey(other);
        if (otherFolded == folded)
            return nameTaken(name);
        if (!otherFolded.isEmpty() && (otherFolded.startsWith(folded) || folded.startsWith(otherFolded)))
            return nameShadowed(name, other);
    }
    return QString();
}

Result<qint64> Users::create(const QString &name, const QString &password)
{
    const QString trimmed = name.trimmed();
    if (Authentication::nameKey(trimmed).isEmpty() || password.trimmed().isEmpty())
        return Status::failure(nameAndPasswordRequired());
    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    if (Status s = lockUserNames(m_db); !s)
        return s;
    // On an office's server the password is the user's server role's, not a hash of ours.
    const bool roles = serverroles::managed(m_db);
    auto conflict = nameConflict(trimmed, 0);
    if (!conflict)
        return conflict.status();
    if (!conflict->isEmpty())
        return Status::failure(conflict.value());

    QVariantMap values{
        {QStringLiteral("U_Name"), trimmed},
        {QStringLiteral("User_Name"), QString(u' ' + trimmed)},
        {QStringLiteral("User_Password"), roles ? QVariant(QMetaType::fromType<QString>()) : QVariant(passwordhash::hash(password))},
        {QStringLiteral("User_Permission"), administratorRole()},
    };
    for (const QString &column : db::permissionColumns())
        values.insert(column, true);
    auto id = db::insertRow(m_db, Table, values);
    if (!id)
        return id.status();
    if (roles)
        if (Status s = serverroles::createUserRole(m_db, id.value(), password, true); !s)
            return s;
    if (Status s = logAction(m_session, newUserLog(trimmed)); !s)
        return s;
    if (Status s = tx.commit(); !s)
        return s;
    return id.value();
}

Status Users::edit(qint64 id, const QString &name, const QString &newPassword)
{
    const QString trimmed = name.trimmed();
    if (Authentication::nameKey(trimmed).isEmpty())
        return Status::failure(nameRequired());
    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    if (Status s = lockUserNames(m_db); !s)
        return s;
    const bool roles = serverroles::managed(m_db);
    auto conflict = nameConflict(trimmed, id);
    if (!conflict)
        return conflict.status();
    if (!conflict->isEmpty())
        return Status::failure(conflict.value());

    QVariantMap values{{QStringLiteral("U_Name"), trimmed}, {QStringLiteral("User_Name"), QString(u' ' + trimmed)}};
    if (!newPassword.isEmpty() && !roles)
        values.insert(QStringLiteral("User_Password"), passwordhash::hash(newPassword));
    if (Status s = db::updateRow(m_db, Table, id, values); !s)
        return s;
    // The role keeps its name (made from the ID); a new password is the role's.
    if (roles && !newPassword.isEmpty())
        if (Status s = serverroles::setUserRolePassword(m_db, id, newPassword); !s)
            return s;
    if (Status s = logAction(m_session, editedUserLog(trimmed)); !s)
        return s;
    if (Status s = tx.commit(); !s)
        return s;
    if (id == m_session.userId)
        m_session.userName = u' ' + trimmed;
    return Status::success();
}

QString Users::deleteRefusal(qint64 id)
{
    if (id == AdministratorId)
        return administratorUndeletable();
    auto count = db::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM tbl_Users"));
    if (count && count.value() <= 1)
        return lastUserUndeletable();
    if (id == m_session.userId)
        return currentUserUndeletable();
    return {};
}

Status Users::remove(qint64 id)
{
    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    if (const QString refusal = deleteRefusal(id); !refusal.isEmpty())
        return Status::failure(refusal);
    const auto user = find(id);
    if (!user)
        return Status::failure(QStringLiteral("اين کاربر ديگر وجود ندارد."));

    // The deletion is logged first, by the current user, so its row outlives the user's own rows.
    if (Status s = logAction(m_session, deletedUserLog(user->displayName.trimmed())); !s)
        return s;
    // Where the server keeps the activity log append-only (an office's server) the user's rows stay.
    QStringList cleanup = {QStringLiteral("DELETE FROM tbl_Message_Receive WHERE ID1 = ?"),
                           QStringLiteral("DELETE FROM tbl_Message_Sent WHERE ID1 = ?"),
                           QStringLiteral("DELETE FROM tbl_Users WHERE ID = ?")};
    auto appendOnly = serverprivileges::appendOnlyLog(m_db);
    if (!appendOnly)
        return appendOnly.status();
    if (!appendOnly.value())
        cleanup.prepend(QStringLiteral("DELETE FROM tbl_Process WHERE User_ID = ?"));
    for (const QString &sql : cleanup) {
        db::Query q(m_db, sql);
        q.bind(id);
        if (!q.exec())
            return q.status();
    }
    if (serverroles::managed(m_db))
        if (Status s = serverroles::dropUserRole(m_db, id); !s)
            return s;
    return tx.commit();
}

Result<PermissionSet> Users::permissions(qint64 id)
{
    db::Query q(m_db, QStringLiteral("SELECT %1 FROM tbl_Users WHERE ID = ?").arg(permissionSelectList()));
    q.bind(id);
    if (!q.exec())
        return q.status();
    if (!q.next())
        return Status::failure(QStringLiteral("اين کاربر ديگر وجود ندارد."));
    PermissionSet set;
    for (const QString &column : db::permissionColumns())
        set << q.boolean(column);
    return set;
}

QString Users::roleFor(const PermissionSet &granted)
{
    const bool all = granted.size() == db::permissionColumns().size()
                     && std::all_of(granted.begin(), granted.end(), [](bool b) { return b; });
    return all ? administratorRole() : restrictedRole();
}

Result<QString> Users::savePermissions(qint64 id, const PermissionSet &granted)
{
    const QStringList &columns = db::permissionColumns();
    if (granted.size() != columns.size())
        return Status::failure(QStringLiteral("فهرست دسترسي ها کامل نيست."));
    const QString role = roleFor(granted);
    QVariantMap values{{QStringLiteral("User_Permission"), role}};
    for (int i = 0; i < columns.size(); ++i)
        values.insert(columns.at(i), granted.at(i));
    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    if (Status s = db::updateRow(m_db, Table, id, values); !s)
        return s;
    if (serverroles::managed(m_db))
        if (Status s = serverroles::setUserRoleAdministrator(m_db, id, id == AdministratorId || serverroles::isAdministrator(granted)); !s)
            return s;
    if (Status s = tx.commit(); !s)
        return s;
    return role;
}

} // namespace tavo::core
