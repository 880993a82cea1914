#pragma once
// Backing up and restoring one fiscal year of an office's server with PostgreSQL's own tools
// (pg_dump and pg_restore, custom format). The tools are run with an argument list, never through
// a shell; they find the password where every PostgreSQL client does (~/.pgpass, a service file,
// the environment).
#include "util/Result.h"

#include <QStringList>

namespace tavo::core::serverbackup {

// The address as the PostgreSQL tools take it: the office's own keys (year=) left out.
QString toolAddress(const QString &address);

// pg_dump of the year the address opens (the current year, or the one it names) into a new file.
// An existing file is never written over.
Status backup(const QString &address, const QString &file);

// Restores a year's backup made by backup(). The year's tables as they are now are kept aside under
// another schema name (reported in the message) before the backup is put in their place; a backup
// that does not restore whole, or is not a year of ours, leaves the server as it was.
// Refused, naming them, while other seats work in the year, unless forced.
Result<QString> restore(const QString &address, const QString &file, bool force = false);

// The arguments of the two tools (for the README and the tests).
// An administrator runs them in the owner's role (role): what they read and make is the owner's.
QStringList dumpArguments(const QString &address, const QString &schema, const QString &file, const QString &role = {});
QStringList restoreArguments(const QString &address, const QString &file, const QString &role = {});

} // namespace tavo::core::serverbackup
