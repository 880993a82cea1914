#pragma once
// The few places where SQLite and PostgreSQL speak differently. Everything else is written once.
#include "db/SchemaModel.h"
#include <QString>
#include <QVariant>

namespace tavo::db {

enum class Engine { SQLite, PostgreSQL };

class Dialect {
public:
    explicit Dialect(Engine engine) : m_engine(engine) {}

    Engine engine() const { return m_engine; }
    bool isPostgres() const { return m_engine == Engine::PostgreSQL; }

    // A table or column name as it must stand in SQL. Plain names stay unquoted on both engines
    // (PostgreSQL folds them to lower case consistently); names with other characters, such as
    // "K_200/000/000" or "P_D&P", and reserved words are quoted with their exact case.
    static QString ident(const QString &name);
    static bool needsQuotes(const QString &name);

    QString columnType(ColType type) const;
    // A literal default for a column, written the engine's way.
    QString literal(const QVariant &value, ColType type) const;
    // A Yes/No value bound or compared the engine's way.
    QVariant boolValue(bool b) const;
    // Case-insensitive LIKE.
    QString likeOperator() const { return isPostgres() ? QStringLiteral("ILIKE") : QStringLiteral("LIKE"); }
    // Appended to a SELECT inside a transaction: the rows it reads stay locked against other seats
    // until the transaction ends, and it reads them as they were last committed. PostgreSQL needs
    // FOR UPDATE; SQLite's writing transaction (BEGIN IMMEDIATE) already holds the whole file.
    QString lockRows() const { return isPostgres() ? QStringLiteral(" FOR UPDATE") : QString(); }

private:
    Engine m_engine;
};

} // namespace tavo::db
