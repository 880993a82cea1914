#pragma once
// The schemas of a PostgreSQL database. An address may name the schema that holds the tables with
// the key schema=<name> (the office's fiscal years each live in one); it is the program's own key,
// never handed to the server's client library.
#include "db/Database.h"

namespace tavo::db {

// The address with schema=<name> (replacing any); an empty name removes the key.
QString addressInSchema(const QString &address, const QString &schema);
// The schema an address names; empty for the server's default.
QString schemaIn(const QString &address);
// The value of one of the program's own keys of an address (schema, year); empty when absent.
QString ownKey(const QString &address, const QString &key);

// Works in the given schema from now on (a name of lower-case letters, digits and underscores
// only; empty is the server's default). PostgreSQL only.
Status useSchema(Database &db, const QString &schema);

// Seats name themselves to the server so that an administrator closing or restoring a year sees who
// still works in it: "tavo:<process id>:<schema>:<user>" (pg_stat_activity.application_name).
QString seatApplicationName(const QString &address, const QString &user);
// The start every connection of this process gives its name.
QString seatApplicationPrefix();
// The schema a seat's name says it works in; empty for a connection that is not a seat of ours.
QString seatSchemaOf(const QString &applicationName);
// Gives the open connection its seat name (a bound value, never spliced into the statement).
Status identifySeat(Database &db, const QString &address, const QString &user);

// The server's own refusals, in the user's words: a write into a closed year, or a statement the
// user's role may not run. Empty for any other error.
QString serverRefusal(const QString &sqlState);
// The message for a write the server refused because the year was closed.
QString closedYearMessage();

} // namespace tavo::db
