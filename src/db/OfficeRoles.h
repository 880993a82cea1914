#pragma once
// The PostgreSQL roles of an office's server. Every user of the program is a login role of its
// own, named from the office's database and the user's ID; the user's Persian name stays in
// tbl_Users. What a user may do on the server follows from the group roles it is a member of:
//
//   <office>_owner    no login; owns the office's schemas, tables and functions
//   <office>_admins   no login; users with the administrator's rights (users, set-up, closing a
//                     year, upgrades)
//   <office>_clerks   no login; every user: the rows of the open year's working tables
//   <office>_u<ID>    login; one per user of the program, member of _clerks (and of _admins for
//                     an administrator)
//   <office>_keeper   no login, no member; may create roles and hand out the two groups: owns
//                     the functions through which administrators make, change and drop the
//                     users' login roles. Administrators may take the owner's role, which
//                     therefore may not hand out _admins itself (roles cannot be members of
//                     each other) and creates no role.
//
// <office> is the database's name folded to lower-case letters, digits and underscores, so that
// two offices on one server never share a role.
#include <QString>

namespace tavo::db::officeroles {

inline QString officePrefix(const QString &databaseName)
{
    QString prefix;
    for (const QChar c : databaseName.toLower()) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_';
        prefix += plain ? c : QChar(u'_');
    }
    if (prefix.isEmpty() || !(prefix.front() >= u'a' && prefix.front() <= u'z'))
        prefix.prepend(u'o');
    return prefix.left(40);
}

inline QString ownerRole(const QString &databaseName) { return officePrefix(databaseName) + QStringLiteral("_owner"); }
inline QString adminsRole(const QString &databaseName) { return officePrefix(databaseName) + QStringLiteral("_admins"); }
inline QString clerksRole(const QString &databaseName) { return officePrefix(databaseName) + QStringLiteral("_clerks"); }
inline QString keeperRole(const QString &databaseName) { return officePrefix(databaseName) + QStringLiteral("_keeper"); }
inline QString userRole(const QString &databaseName, qint64 userId)
{
    return officePrefix(databaseName) + QStringLiteral("_u") + QString::number(userId);
}

} // namespace tavo::db::officeroles
