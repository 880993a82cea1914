#include "core/Authentication.h"

#include "db/Query.h"
#include "util/PasswordHash.h"
#include "util/Scramble.h"
#include "util/TextFold.h"

namespace tavo::core {

namespace {
UserIdentity identityFrom(const db::Query &q)
{
    UserIdentity u;
    u.id = q.integer(QStringLiteral("ID"));
    u.loginName = q.text(QStringLiteral("U_Name"));
    u.displayName = q.text(QStringLiteral("User_Name"));
    u.role = q.text(QStringLiteral("User_Permission"));
    return u;
}
} // namespace

QString Authentication::nameKey(const QString &name)
{
    return textfold::foldForSearch(name).trimmed();
}

bool Authentication::matches(const QString &stored, const QString &typed)
{
    if (stored.isEmpty())
        return false;
    if (passwordhash::isHash(stored))
        return passwordhash::verify(stored, typed);
    const auto plain = modSecurity::tryUnscramble(stored);
    return plain.has_value() && !plain->isEmpty() && *plain == typed;
}

Result<UserIdentity> Authentication::login(const QString &typedName, const QString &password)
{
    const QString name = nameKey(typedName);
    if (name.isEmpty())
        return Status::failure(wrongLoginMessage());
    db::Query q(m_db, QStringLiteral("SELECT ID, U_Name, User_Name, User_Permission, User_Password FROM tbl_Users "
                                     "ORDER BY ID"));
    if (!q.exec())
        return q.status();
    bool found = false;
    while (!found && q.next())
        found = nameKey(q.text(QStringLiteral("U_Name"))).startsWith(name);
    if (!found)
        return Status::failure(wrongLoginMessage());
    const UserIdentity user = identityFrom(q);
    const QString stored = q.text(QStringLiteral("User_Password"));
    if (!matches(stored, password))
        return Status::failure(wrongLoginMessage());
    if (!passwordhash::isHash(stored)) {
        // An older scrambled password: replace it by a hash now that we know it.
        if (Status s = setPassword(user.id, password); !s)
            return s;
    }
    return user;
}

std::optional<UserIdentity> Authentication::findExact(const QString &name)
{
    const QString wanted = nameKey(name);
    if (wanted.isEmpty())
        return std::nullopt;
    db::Query q(m_db, QStringLiteral("SELECT ID, U_Name, User_Name, User_Permission FROM tbl_Users ORDER BY ID"));
    if (!q.exec())
        return std::nullopt;
    while (q.next()) {
        if (nameKey(q.text(QStringLiteral("U_Name"))) == wanted)
            return identityFrom(q);
    }
    return std::nullopt;
}

std::optional<UserIdentity> Authentication::findById(qint64 id)
{
    db::Query q(m_db, QStringLiteral("SELECT ID, U_Name, User_Name, User_Permission FROM tbl_Users WHERE ID = ?"));
    q.bind(id);
    if (!q.exec() || !q.next())
        return std::nullopt;
    return identityFrom(q);
}

Status Authentication::setPassword(qint64 userId, const QString &password)
{
    db::Query q(m_db, QStringLiteral("UPDATE tbl_Users SET User_Password = ? WHERE ID = ?"));
    q.bind(password.isEmpty() ? QString() : passwordhash::hash(password)).bind(userId);
    if (!q.exec())
        return q.status();
    return Status::success();
}

bool Authentication::hasPassword(qint64 userId)
{
    db::Query q(m_db, QStringLiteral("SELECT User_Password FROM tbl_Users WHERE ID = ?"));
    q.bind(userId);
    return q.exec() && q.next() && !q.text(QStringLiteral("User_Password")).isEmpty();
}

QString Authentication::forgottenPasswordText(bool isAdministrator)
{
    if (isAdministrator)
        return QStringLiteral("رمز عبور مدير سيستم را مي توان روي رايانه اي که اطلاعات برنامه در آن است با دستور\n"
                              "tavo-transport --reset-admin-password\nدوباره تعيين کرد.");
    return QStringLiteral("براي تعيين رمز عبور جديد به مدير سيستم مراجعه نماييد.");
}

} // namespace tavo::core
