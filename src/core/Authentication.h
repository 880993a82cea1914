#pragma once
// Login checks and stored passwords. Passwords are kept as Argon2id hashes; a password stored by
// an older installation in its scrambled form is still accepted once and then replaced by a hash.
#include "db/Database.h"

namespace tavo::core {

struct UserIdentity {
    qint64 id = 0;
    QString loginName;    // U_Name
    QString displayName;  // User_Name
    QString role;         // User_Permission
};

class Authentication {
public:
    explicit Authentication(db::Database &db) : m_db(db) {}

    // The first user (by key) whose login name begins with the typed name, if the password is
    // that user's. Names compare folded as searches do (ي/ی, ك/ک, digits); the password exactly.
    // An empty name matches nobody.
    Result<UserIdentity> login(const QString &typedName, const QString &password);
    // The user with exactly this login name (folded as above).
    std::optional<UserIdentity> findExact(const QString &name);
    std::optional<UserIdentity> findById(qint64 id);

    // Stores a new password (as a hash). An empty password leaves the user without a usable one.
    Status setPassword(qint64 userId, const QString &password);
    // True when the user has a password that can be typed at the login.
    bool hasPassword(qint64 userId);

    // The text the forgotten-password link shows: it never reveals anything about the password.
    static QString forgottenPasswordText(bool isAdministrator);

    // A login name as names are compared: folded as every search folds (so a name typed on a Persian
    // or an Arabic keyboard is the same name), without surrounding blanks.
    static QString nameKey(const QString &name);

    static QString wrongLoginMessage() { return QStringLiteral(".نام کاربري يا رمز عبور اشتباه مي باشد"); }

    // Whether the typed password matches the stored value (hash, or the older scrambled form).
    static bool matches(const QString &stored, const QString &typed);

private:
    db::Database &m_db;
};

} // namespace tavo::core

Q_DECLARE_METATYPE(tavo::core::UserIdentity)
