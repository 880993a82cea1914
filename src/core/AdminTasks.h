#pragma once
// Tasks an administrator runs from the command line of the machine that holds the data.
#include "core/DataFolder.h"
#include "core/Session.h"
#include "util/Result.h"

#include <QDate>
#include <QStringList>
#include <functional>
#include <memory>

namespace tavo::core {

// Creates the settings database, the template and the given fiscal year (the default when it is
// the first), as the first start does after the user agrees.
Status createYearNonInteractive(const DataFolder &folder, const QString &year, const QDate &today);

// Sets the administrator's password in the default fiscal year's database.
Status resetAdministratorPassword(const DataFolder &folder, const QString &password);

// The default fiscal year (or, in network mode, the server's year) opened as a task without a
// window opens it: its database, its Sal and its currency word, the administrator as the user.
Result<std::unique_ptr<Session>> openDefaultYearSession(const DataFolder &folder);

// Points this seat at the office's server: network mode on, with the address, once the server
// answers (asked without logging in: the seat's users log in at its login). No local year is made.
// Takes effect at the next start.
Status pointAtServer(const DataFolder &folder, const QString &address);

// Adds a user to the office's server at the address, connected with the client's own credentials
// (an administrator's role, or the server's superuser): the user's row in the current year and its
// login role with the password, the permissions copied from the user named `like` (exact login
// name) or a clerk's defaults. The result is the new role's name; `refused` marks bad input (a
// name that is missing or taken, an empty password, an unknown user to copy), where nothing was
// tried.
struct UserAdded {
    Status status;
    bool refused = false;
    QString role;
};
UserAdded addServerUser(const QString &address, const QString &name, const QString &password, const QString &like);

// Closes the default fiscal year into the next one, which becomes the default; refused while the
// program is open on the data folder. Returns the closed year and the new one.
struct YearClosed {
    QString closed;
    QString created;
    QStringList notes;   // what was done beside it (a year found in the new year's place moved aside)
};
Result<YearClosed> closeDefaultYearIntoNext(const DataFolder &folder, const QDate &today);
// The same on the office's server at the address: the current year is closed into the next, which
// every seat opens at its next start. A seat in network mode closes its server's year this way.
// Refused, naming them, while other seats work in the year, unless forced.
Result<YearClosed> closeServerYearIntoNext(const QString &address, const QDate &today, bool force = false);

// Writes a believable office ("demo" or "large", see OfficeGenerator) into the default fiscal year,
// creating the settings and the first year as the first start does when there are none. Refused
// while another copy of the program works on the data folder, and for a year that already holds
// waybills. progress gets a line now and then; the result is the one line that says what was made.
Result<QString> generateOffice(const DataFolder &folder, const QString &size, const QDate &today,
                               const std::function<void(const QString &)> &progress = {});

} // namespace tavo::core
