#pragma once
// The office's users: creation, editing, deletion with what belongs to the user, and permissions.
// Passwords are stored as hashes and never read back; every change is logged by the current user.
#include "db/Database.h"

#include <QList>
#include <QString>

namespace tavo::core {

class Session;

struct UserSummary {
    qint64 id = 0;
    QString loginName;    // U_Name, trimmed
    QString displayName;  // User_Name: one blank + name
    QString role;         // User_Permission
};

// The permission columns of one user, in the order of the permission screen (Chk1 first).
using PermissionSet = QList<bool>;

class Users {
public:
    explicit Users(Session &session);

    static constexpr qint64 AdministratorId = 1;

    Result<QList<UserSummary>> list();
    std::optional<UserSummary> find(qint64 id);

    // A new user with every permission, logged as a new user. Returns its ID.
    Result<qint64> create(const QString &name, const QString &password);
    // New name; a non-empty password replaces the stored one, an empty one keeps it.
    Status edit(qint64 id, const QString &name, const QString &newPassword);
    // The refusal text when the user may not be deleted, empty when it may.
    QString deleteRefusal(qint64 id);
    // Deletes the user with its activity rows and messages; the row logging the deletion
    // (written by the current user) stays. Refused as deleteRefusal() says.
    Status remove(qint64 id);

    Result<PermissionSet> permissions(qint64 id);
    // Writes the permissions and the role text that follows from them; returns the role text.
    Result<QString> savePermissions(qint64 id, const PermissionSet &granted);

    static QString roleFor(const PermissionSet &granted);
    static QString administratorRole() { return QStringLiteral(" مدير سيستم"); }
    static QString restrictedRole() { return QStringLiteral(" کاربر محدود"); }

    static QString newUserLog(const QString &name) { return QStringLiteral(" ايجاد کاربر جديد - نام کاربري [") + name + u']'; }
    static QString editedUserLog(const QString &name) { return QStringLiteral(" اصلاح مشخصات کاربر [") + name + u']'; }
    static QString deletedUserLog(const QString &name) { return QStringLiteral(" حذف کاربر [") + name + u']'; }

    static QString deleteTitle() { return QStringLiteral("حذف كاربر"); }
    static QString deleteQuestion(const QString &name);
    static QString nameAndPasswordRequired() { return QStringLiteral(".نوشتن نام کاربري و کلمه عبور اجباري مي باشد"); }
    static QString nameRequired() { return QStringLiteral("نام کاربري را بنويسيد."); }
    static QString administratorUndeletable() { return QStringLiteral(".امکان حذف کاربر   'مدير'   وجود ندارد"); }
    static QString lastUserUndeletable() { return QStringLiteral(".كـاربـر گرامي؛  شما بايد حداقل يـك كاربر داشته بـاشيد"); }
    static QString currentUserUndeletable() { return QStringLiteral(".امکان حذف کاربر جاري وجود ندارد"); }
    static QString nameTaken(const QString &name);
    static QString nameShadowed(const QString &name, const QString &other);

    // Refusal text when `name` cannot be given to user `id` (0 for a new user), empty otherwise.
    // Login accepts the beginning of a name, so no name may be the beginning of another.
    Result<QString> nameConflict(const QString &name, qint64 id);

private:

    Session &m_session;
    db::Database &m_db;
};

} // namespace tavo::core
