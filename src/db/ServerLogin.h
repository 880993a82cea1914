#pragma once
// Who the program is on the office's server. In network mode every user logs in as a PostgreSQL
// role of their own; the password typed at the login is kept in this process's memory only and
// handed to the driver of each connection to that office's database. It is never written to a
// file, put in an address or logged.
#include "db/Database.h"

#include <optional>

namespace tavo::db::serverlogin {

// From now on, connections to the database `database` are made as `role` with `password`.
void set(const QString &database, const QString &role, const QString &password);
// Forgets the role and its password; connections use the client's own credentials again.
void clear();
// The role connections to `database` are made as, if one was set for it.
std::optional<QString> roleFor(const QString &database);
// The user name and password for a connection to `database`, when a role was set for it.
struct Credentials {
    QString role;
    QString password;
};
std::optional<Credentials> credentialsFor(const QString &database);

// Whether a server answers at the address and accepts connections, asked without logging in.
enum class Reach { Accepting, Rejecting, NoAnswer, BadAddress };
Reach ping(const QString &address);

// The SCRAM-SHA-256 verifier of a password, computed on this computer by the server's client
// library over the open connection, so the clear text never travels to the server nor reaches
// its statement log.
Result<QString> scramVerifier(Database &db, const QString &role, const QString &password);

} // namespace tavo::db::serverlogin
