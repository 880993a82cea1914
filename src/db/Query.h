#pragma once
// A prepared statement with bound values only. Numbers are read at full precision and money is
// read and bound as fixed point, so an amount never turns into 2e+08 on the way.
#include "db/Database.h"
#include "util/Money.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <QVariantMap>

namespace tavo::db {

class Query {
public:
    // The statement is prepared once per connection and text and then lent to every Query of the
    // same text (see Database::borrowStatement); a Query gives it back, finished, when it goes.
    Query(Database &db, const QString &sql);
    ~Query();
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    Query &bind(const QVariant &value);
    Query &bind(const QString &value) { return bind(QVariant(value)); }
    Query &bind(const char *value) { return bind(QVariant(QString::fromUtf8(value))); }
    Query &bind(qint64 value) { return bind(QVariant(value)); }
    Query &bind(int value) { return bind(QVariant(value)); }
    Query &bind(bool value);
    Query &bind(const Money &value) { return bind(QVariant(value.raw())); }
    Query &bindNull() { return bind(QVariant()); }

    // Runs the statement; on failure status() says why.
    bool exec();
    bool next() { return m_query->next(); }

    QVariant value(const QString &column) const { return m_query->value(column); }
    QVariant value(int index) const { return m_query->value(index); }
    QString text(const QString &column) const { return m_query->value(column).toString(); }
    qint64 integer(const QString &column) const { return m_query->value(column).toLongLong(); }
    bool boolean(const QString &column) const;
    Money money(const QString &column) const;
    QSqlRecord record() const { return m_query->record(); }
    int rowsAffected() const { return m_query->numRowsAffected(); }

    const Status &status() const { return m_status; }
    QSqlQuery &raw() { return *m_query; }

private:
    std::shared_ptr<Database::CachedStatement> m_cached;
    QSqlQuery m_own;            // used when no cached statement could be lent
    QSqlQuery *m_query;
    int m_unrun = 0;            // values bound since the last run
    Database &m_db;
    QString m_sql;
    Status m_status;
};

// A stored money value as Money: the raw fixed-point integer of a money column, or the decimal
// text PostgreSQL gives for a SUM over one. NULL (a sum over no rows) is 0.
Money moneyFromStored(const QVariant &stored);

// Small statement builders over column maps. Table and column names come from the code,
// never from typed text; they are quoted by the dialect where needed.
// Rows are addressed by the table's key column (ID, or Sanad_ID, Line_ID where the table says so).
Result<qint64> insertRow(Database &db, const QString &table, const QVariantMap &values);
Status updateRow(Database &db, const QString &table, qint64 id, const QVariantMap &values);
Status deleteRow(Database &db, const QString &table, qint64 id);
// The first row of a query as a column map (keys as the schema spells them where known).
std::optional<QVariantMap> fetchOne(Query &q);
// One number from a query such as SELECT COUNT(*) or SELECT MAX(ID).
Result<qint64> scalar(Database &db, const QString &sql, const QVariantList &values = {});

} // namespace tavo::db
