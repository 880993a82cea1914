#pragma once
// Creating, recognising and upgrading the two kinds of database.
//
// A new database is built from the current table definitions and stamped with the newest
// version. An older database is brought up to date by the numbered migrations, each in its own
// transaction. Whoever changes a table definition adds the migration that makes the same change.
#include "db/Database.h"
#include "db/SchemaModel.h"

namespace tavo::db {

enum class DatabaseKind { FiscalYear, Settings };

class Schema {
public:
    static int currentVersion(DatabaseKind kind);
    static qint64 applicationId(DatabaseKind kind);
    static const std::vector<TableDef> &tables(DatabaseKind kind);

    // The CREATE TABLE and CREATE INDEX statements of the given tables, in the engine's words.
    static QStringList createStatements(const Dialect &dialect, const std::vector<TableDef> &tables);

    // Builds every table and index in an empty database and stamps it.
    static Status create(Database &db, DatabaseKind kind);
    // Writes the rows a new fiscal year starts with.
    static Status seedTemplate(Database &db);
    // Checks that the database is ours, of this kind, and upgrades an older one.
    // A newer version than this program knows is refused.
    static Status openCheck(Database &db, DatabaseKind kind);
    // After rows were written with explicit keys, PostgreSQL's key generators must move past them.
    static Status resyncKeys(Database &db, const QStringList &tables);
};

} // namespace tavo::db
