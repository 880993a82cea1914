#pragma once
// Upgrading an office's server to this version of the program. The tables of every year are
// brought up to date by the numbered upgrades, and the server's own rules (roles, grants, policies,
// triggers) are applied again, all by an administrator: a clerk's role can change no table, so a
// seat that finds the office at another version says which one and what to do instead.
#include "db/Database.h"

namespace tavo::core::office {

// Upgrades the office at the address: every registered year, then the server's rules. Only a
// session that may take the owner's role (an administrator, or the server's superuser for an
// office of the older set-up with one shared seat role) may. An office of the older set-up gives
// each user of the program a login role of its own first. Returns the version of the tables.
Result<int> upgrade(const QString &address);

// A year of the office opened by a seat: refused with what to do when the office's tables are of
// another version than this program's; upgraded first when the seat's user is an administrator.
Status checkVersion(db::Database &year);

// The messages a seat shows.
QString officeOlderMessage(int officeVersion, int programVersion);
QString officeNewerMessage(int officeVersion, int programVersion);

} // namespace tavo::core::office
