#pragma once
// Reading rows the schema's way. A money column holds the raw fixed-point integer (1/10,000 rial):
// read by a plain query, or summed, it would print 10,000 times too large. Every reader of
// vouchers, ledger rows, waybills and balances goes through here instead and gets each value typed
// by its table's definition: a money column, and a sum over one, as Money, never as the integer;
// whole numbers as qint64, Yes/No as bool, text as text.
#include "db/Query.h"
#include "db/SchemaModel.h"

#include <QHash>
#include <optional>
#include <vector>

namespace tavo::db {

// One row read through the schema: values under the schema's column names, money as Money.
class TypedRow {
public:
    TypedRow() = default;
    explicit TypedRow(QVariantMap values) : m_values(std::move(values)) {}

    QVariant value(const QString &column) const { return m_values.value(column); }
    bool isNull(const QString &column) const { return m_values.value(column).isNull(); }
    // The amount of a money column (0 when NULL). Any other column has no amount: 0.
    Money money(const QString &column) const { return m_values.value(column).value<Money>(); }
    qint64 integer(const QString &column) const { return m_values.value(column).toLongLong(); }
    QString text(const QString &column) const { return m_values.value(column).toString(); }
    // The whole row, as a report takes it: its amounts print as rials.
    const QVariantMap &values() const { return m_values; }

private:
    QVariantMap m_values;
};

// A SELECT over columns of one table (every column in the schema's order when none are named),
// with a condition and an order written in the code and values bound at the condition's ? marks.
struct Select {
    QString table;
    QStringList columns = {};
    QString where = {};
    QVariantList values = {};
    QString orderBy = {};
};

// Steps through the rows of a statement over one table. Each result column named like a column of
// the table (in whatever case the engine gives the name) is typed by the table's definition.
class TypedQuery {
public:
    TypedQuery(Database &db, const Select &select);
    // A statement written elsewhere whose result columns are columns of the table, or sums named
    // after the money column they add up ("SUM(Bed) AS Bed").
    TypedQuery(Database &db, const QString &table, const QString &sql, const QVariantList &values = {});

    // Runs the statement; on failure status() says why.
    bool exec();
    bool next() { return m_query.next(); }
    const Status &status() const { return m_status.ok() ? m_query.status() : m_status; }

    QVariant value(const QString &column) const;
    Money money(const QString &column) const { return value(column).value<Money>(); }
    qint64 integer(const QString &column) const { return value(column).toLongLong(); }
    QString text(const QString &column) const { return value(column).toString(); }
    bool isNull(const QString &column) const { return value(column).isNull(); }
    // The current row under the schema's column names.
    TypedRow row() const;

private:
    struct ResultColumn {
        QString name;                 // as the schema spells it (as the engine gave it if unknown)
        std::optional<ColType> type;  // none for a column the table does not have (a count, ...)
    };
    QVariant typed(int index) const;

    Query m_query;
    const TableDef *m_table = nullptr;
    Status m_status;
    std::vector<ResultColumn> m_columns;
    QHash<QString, int> m_byName;     // lower-case name -> result index
};

// Every row of a select, or only its first row.
Result<std::vector<TypedRow>> readRows(Database &db, const Select &select);
Result<std::optional<TypedRow>> readFirst(Database &db, const Select &select);

// Sums of money columns of one table over the rows where the condition holds: one row, or one row
// for each group of the groupBy columns (typed like any column, in their order). Each sum is Money
// under its column's name, 0 when no row was added up. Only money columns of the table can be
// summed; naming any other column is refused.
struct Sums {
    QString table;
    QStringList money;
    QStringList groupBy = {};
    QString where = {};
    QVariantList values = {};
};
Result<std::vector<TypedRow>> readSums(Database &db, const Sums &sums);

} // namespace tavo::db
