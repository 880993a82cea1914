#pragma once
// The login of a seat in network mode. Every user is a login role of the office's server and the
// password typed is that role's: the seat connects as the user, and the server checks the password.
//
// To know which role a typed name stands for before it can connect, the seat keeps in its settings
// database the office's users as it last saw them (ID and login name only, no password of any
// kind), read again at every login. The typed name matches as the login always matched: folded as
// searches fold, the beginning of a login name, the first user by ID. A seat that does not know the
// name yet (a new seat, or a user added since) also takes the role's own name (office_u7), which
// the users screen shows to the administrator.
#include "core/Authentication.h"
#include "db/Database.h"

#include <QList>

namespace tavo::core::networklogin {

struct KnownUser {
    qint64 id = 0;
    QString loginName;
};
// The seat's copy of the users of the office at the address (oldest ID first).
Result<QList<KnownUser>> knownUsers(db::Database &settings, const QString &address);
// Replaces the seat's copy with the users of the year just opened.
Status rememberUsers(db::Database &settings, const QString &address, db::Database &year);

// The user the typed name stands for: a login name it begins, or a role name of the office.
std::optional<qint64> userFor(const QList<KnownUser> &known, const QString &database, const QString &typed);

struct LoggedIn {
    db::DatabasePtr year;
    UserIdentity user;
    QString role;
};
// Connects as the user of the typed name with the password and opens the office's year. On
// success connections to the office go on as that user for the rest of the run; on failure no
// user's password is kept any more (neither this one nor an earlier user's) and the message says what went wrong (a wrong name or password is
// reported as the login always reported it, without telling which).
Result<LoggedIn> logIn(db::Database &settings, const QString &address, const QString &typedName,
                       const QString &password);

// What the forgotten-password link says on a seat of the office's server: nothing of the password;
// an administrator's is set again on the server by its superuser, whose client sends the server
// only a verifier.
QString forgottenPasswordText(bool isAdministrator, const QString &database);

// Added to the wrong-login message on a seat that knows no user of the office yet (the office's
// database names the example role).
QString newSeatHint(const QString &database);

} // namespace tavo::core::networklogin
