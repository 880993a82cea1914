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

} // namespace tavo::db
