#pragma once
// The server database of network mode: checking the address the office types, trying it, and the
// way back to local work when the server cannot be used at start-up.
#include "core/DataFolder.h"
#include "db/Database.h"
#include "util/Result.h"

#include <QString>
#include <QStringList>

namespace tavo::core::serverconnection {

inline QString succeededText() { return QStringLiteral("ارتباط با بانک اطلاعاتي سرور با موفقيت برقرار شد"); }
inline QString failedText() { return QStringLiteral("امکان برقراري ارتباط با بانک اطلاعاتي سرور وجود ندارد"); }
// Why an address was refused without trying it; empty when it may be tried and stored.
// A password in the address would be kept in clear text: users type theirs at the login. A file is not a
// server: SQLite's locking is not safe on a network folder, so seats share a PostgreSQL server.
QString addressRefusal(const QString &path);
QString sharedFileRefusal();

// What stands in the way of using a server database.
enum class Problem {
    None,
    AddressRefused,  // not tried: the address is not valid or carries a password
    Unreachable,     // no connection: no server, refused, unknown user or database
    Empty,           // connected to an empty database: the office's server is not set up yet
    NotOurs,         // connected, but the database holds another program's tables
    Newer,           // connected, but made by a newer version of the program
    Unreadable,      // connected, but the program's tables cannot be read (the role's rights)
};

struct Outcome {
    Problem problem = Problem::None;
    Status status;   // the message names the problem; the detail is the driver's own text
    bool ok() const { return problem == Problem::None; }
};

// Opens the server database at the stored address and checks, without changing anything, that it
// is an office of this program whose current year (or the year the address names) reads.
Outcome check(const QString &path);
// Whether the server at the address answers and accepts connections, asked before the login without
// any user or password (a seat in network mode has none until its user logs in).
Outcome reach(const QString &path);
// What the network settings' test says: whether the server answers at the address, and where this
// computer can log in to it (a user logged in, or an administrator's own credentials), check().
Status test(const QString &path);

// The start-up message when the server cannot be used, and the choices it offers: trying again,
// the network settings, or leaving the program. Going back to local work is no choice here: the
// network settings turn network mode off, deliberately, after a warning.
QString startupFailureText(const QString &address, const Status &why);
inline QString retryChoice() { return QStringLiteral("تلاش دوباره"); }
inline QString networkSettingsChoice() { return QStringLiteral("تنظيمات شبکه"); }
inline QString exitChoice() { return QStringLiteral("خروج"); }
inline QStringList startupChoices() { return {retryChoice(), networkSettingsChoice(), exitChoice()}; }

// The warning before network mode is turned off: what is done on this computer from then on never
// reaches the office.
QString leavingNetworkWarning();
// Turns network mode off in the settings database; the server's address is kept for later.
Status useLocalMode(db::Database &settings, const DataFolder &folder);

} // namespace tavo::core::serverconnection
