#pragma once
// The schema as data: one definition for SQLite and PostgreSQL. The Dialect turns each column type
// into the engine's own type; SchemaBuilder creates tables and indexes from these definitions.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

namespace tavo::db {

enum class ColType {
    Key,     // autonumber primary key (SQLite INTEGER PRIMARY KEY, PostgreSQL BIGINT IDENTITY)
    Int,     // 64-bit whole number (references, counts, codes)
    Text,    // text of any length
    Bool,    // Yes/No (SQLite INTEGER 0/1, PostgreSQL BOOLEAN)
    Money,   // fixed point: 64-bit whole number of 1/10,000 rial (see util/Money.h)
    Real,    // floating point (coordinates, percentages)
    Blob,    // binary (pictures)
};

struct ColumnDef {
    QString name;
    ColType type = ColType::Text;
    QVariant defaultValue = {};   // null: no default. Bool defaults are given as bool.
};

struct IndexDef {
    QString name;
    QStringList columns;
    bool unique = false;
    QString where = {};           // partial index condition, the same text on both engines
};

struct TableDef {
    QString name;
    std::vector<ColumnDef> columns;
    std::vector<IndexDef> indexes = {};

    const ColumnDef *column(const QString &name) const;
    // The name of the autonumber key column ("ID" for most tables).
    QString keyColumn() const;
};

// The definition of a table of either database by name, or nullptr.
const TableDef *findTable(const QString &name);
// The key column of a table ("ID" when the table is unknown).
QString keyColumnOf(const QString &table);

// Every table of a fiscal-year database (and of the template it is copied from).
const std::vector<TableDef> &fiscalYearTables();
// Every table of the settings database.
const std::vector<TableDef> &settingsTables();

// One seed row of the template database: the table and its values by column name.
struct SeedRow {
    QString table;
    QVariantMap values;
};
// The rows every new fiscal-year database starts with (settings, the administrator, occasions, cities...).
std::vector<SeedRow> templateSeedRows();

} // namespace tavo::db
