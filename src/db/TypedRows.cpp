/*
 * Builds SELECT and SUM statements over a table known to the schema model, checking each named
 * column against the table's definition before any SQL runs. TypedQuery runs the statement and,
 * after exec, maps each result column back to the schema's name and ColType; typed then converts
 * values as they are read. readRows, readFirst and readSums are one-shot wrappers around it.
 * Errors found while building are kept in m_status, which exec checks before running anything.
 */
#include "db/TypedRows.h"

namespace tavo::db {

namespace {

// Names match regardless of case, since an engine may return them lower-cased. A null table finds
// nothing.
const ColumnDef *columnOf(const TableDef *table, const QString &name)
{
    if (!table)
        return nullptr;
    for (const ColumnDef &c : table->columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

Status unknown(const QString &what)
{
    return Status::failure(QStringLiteral("خطا در خواندن اطلاعات."), what);
}

// The columns named, checked against the table; every column of the table when none are named.
Result<QStringList> checkedColumns(const TableDef *table, const QString &tableName, const QStringList &named)
{
    if (!table)
        return unknown(QStringLiteral("no table ") + tableName);
    QStringList out;
    if (named.isEmpty()) {
        for (const ColumnDef &c : table->columns)
            out << c.name;
        return out;
    }
    // Named columns keep the caller's spelling; only their existence is checked here.
    for (const QString &n : named) {
        if (!columnOf(table, n))
            return unknown(QStringLiteral("no column %1 in %2").arg(n, tableName));
        out << n;
    }
    return out;
}

QString identList(const QStringList &names)
{
    QStringList quoted;
    for (const QString &n : names)
        quoted << Dialect::ident(n);
    return quoted.join(QLatin1String(", "));
}

QString tail(const QString &where, const QString &groupBy, const QString &orderBy)
{
    QString sql;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    if (!groupBy.isEmpty())
        sql += QStringLiteral(" GROUP BY ") + groupBy;
    if (!orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy;
    return sql;
}

QString selectSql(const Select &s, const Result<QStringList> &columns)
{
    // A failed check still needs some SQL for the delegated constructor's Query. The constructor
    // body records the real error, so exec never runs this statement.
    if (!columns)
        return QStringLiteral("SELECT NULL");
    return QStringLiteral("SELECT ") + identList(columns.value()) + QStringLiteral(" FROM ") + Dialect::ident(s.table)
           + tail(s.where, {}, s.orderBy);
}

bool storedTrue(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().toLower();
        // Strings are compared after lower-casing, so "T" and "TRUE" are true while "yes" and "0"
        // are false. Non-string values use QVariant's own bool conversion.
        return s == QLatin1String("1") || s == QLatin1String("t") || s == QLatin1String("true");
    }
    return v.toBool();
}

} // namespace

TypedQuery::TypedQuery(Database &db, const Select &select)
    : TypedQuery(db, select.table,
                 selectSql(select, checkedColumns(findTable(select.table), select.table, select.columns)),
                 select.values)
{
    // Checked a second time because the delegation cannot carry the first result out. This
    // replaces any "no table" status with the same kind of failure.
    if (auto columns = checkedColumns(m_table, select.table, select.columns); !columns)
        m_status = columns.status();
}

TypedQuery::TypedQuery(Database &db, const QString &table, const QString &sql, const QVariantList &values)
    : m_query(db, sql), m_table(findTable(table))
{
    if (!m_table)
        m_status = unknown(QStringLiteral("no table ") + table);
    // Values are bound in order, one per ? mark.
    for (const QVariant &v : values)
        m_query.bind(v);
}

bool TypedQuery::exec()
{
    // A build error stops here, before the statement reaches the engine.
    if (!m_status.ok() || !m_query.exec())
        return false;
    m_columns.clear();
    m_byName.clear();
    const QSqlRecord record = m_query.record();
    for (int i = 0; i < record.count(); ++i) {
        const QString engineName = record.fieldName(i);
        const ColumnDef *c = columnOf(m_table, engineName);
        // A column the table lacks, such as a COUNT(*), keeps the engine's name and no type, so
        // typed returns its value unchanged.
        m_columns.push_back(c ? ResultColumn{c->name, c->type} : ResultColumn{engineName, std::nullopt});
        // Keyed in lower case, so value("AMOUNT") finds "amount". If two result columns share a
        // name, the later index wins.
        m_byName.insert(engineName.toLower(), i);
    }
    return true;
}

QVariant TypedQuery::typed(int index) const
{
    const QVariant stored = m_query.value(index);
    const auto &type = m_columns[std::size_t(index)].type;
    if (!type)
        return stored;
    switch (*type) {
    case ColType::Money:
        return QVariant::fromValue(moneyFromStored(stored));
    case ColType::Key:
    case ColType::Int:
        // NULL stays NULL for every type but Money, which goes through moneyFromStored whatever it
        // holds.
        return stored.isNull() ? QVariant() : QVariant(stored.toLongLong());
    case ColType::Bool:
        return stored.isNull() ? QVariant() : QVariant(storedTrue(stored));
    case ColType::Real:
        return stored.isNull() ? QVariant() : QVariant(stored.toDouble());
    case ColType::Text:
        return stored.isNull() ? QVariant() : QVariant(stored.toString());
    case ColType::Blob:
        // Blobs are returned exactly as stored.
        break;
    }
    return stored;
}

QVariant TypedQuery::value(const QString &column) const
{
    const int index = m_byName.value(column.toLower(), -1);
    // An unknown column reads as an invalid QVariant rather than failing.
    return index < 0 ? QVariant() : typed(index);
}

TypedRow TypedQuery::row() const
{
    QVariantMap values;
    // Keys are the schema's spellings, so a row from a lower-casing engine still answers to the
    // schema's names.
    for (int i = 0; i < int(m_columns.size()); ++i)
        values.insert(m_columns[std::size_t(i)].name, typed(i));
    return TypedRow(std::move(values));
}

Result<std::vector<TypedRow>> readRows(Database &db, const Select &select)
{
    TypedQuery q(db, select);
    if (!q.exec())
        return q.status();
    std::vector<TypedRow> rows;
    while (q.next())
        rows.push_back(q.row());
    return rows;
}

Result<std::optional<TypedRow>> readFirst(Database &db, const Select &select)
{
    TypedQuery q(db, select);
    if (!q.exec())
        return q.status();
    // No row is a success with an empty optional, which callers can tell apart from a failed
    // query.
    if (!q.next())
        return std::optional<TypedRow>();
    return std::optional<TypedRow>(q.row());
}

Result<std::vector<TypedRow>> readSums(Database &db, const Sums &sums)
{
    const TableDef *table = findTable(sums.table);
    // Grouping columns are checked only when some are given; the money columns are checked one by
    // one below.
    if (!sums.groupBy.isEmpty()) {
        if (auto groups = checkedColumns(table, sums.table, sums.groupBy); !groups)
            return groups.status();
    }
    QStringList parts;
    for (const QString &g : sums.groupBy)
        parts << Dialect::ident(g);
    for (const QString &m : sums.money) {
        const ColumnDef *c = columnOf(table, m);
        // Also refuses each money name when the table is unknown, since columnOf then returns
        // null.
        if (!c || c->type != ColType::Money)
            return unknown(QStringLiteral("%1 is no money column of %2").arg(m, sums.table));
        // Named after its column, so the sum is typed as that column's money.
        parts << QStringLiteral("SUM(%1) AS %1").arg(Dialect::ident(m));
    }
    const QString groupList = identList(sums.groupBy);
    // The group list serves as both GROUP BY and ORDER BY, so groups come back sorted. For money
    // {Amount} and groupBy {Account} this gives SELECT Account, SUM(Amount) AS Amount FROM table
    // WHERE … GROUP BY Account ORDER BY Account, with each name passed through Dialect::ident.
    const QString sql = QStringLiteral("SELECT ") + parts.join(QLatin1String(", ")) + QStringLiteral(" FROM ")
                        + Dialect::ident(sums.table) + tail(sums.where, groupList, groupList);
    TypedQuery q(db, sums.table, sql, sums.values);
    if (!q.exec())
        return q.status();
    std::vector<TypedRow> rows;
    while (q.next())
        rows.push_back(q.row());
    return rows;
}

} // namespace tavo::db
