#include "db/SchemaMigrations.h"

#include "db/Query.h"
#include "db/Schema.h"
#include "db/SchemaParts.h"

#include <optional>

namespace tavo::db {

namespace {

// The stored value of the column converted to the new type, as an SQL expression.
QString converted(const Dialect &dialect, const QString &column, ColType type)
{
    const QString c = Dialect::ident(column);
    switch (type) {
    case ColType::Key:
    case ColType::Int:
    case ColType::Money:
        // Whatever the column held, its text without blanks; an empty text has no number.
        return dialect.isPostgres() ? QStringLiteral("CAST(NULLIF(TRIM(CAST(%1 AS TEXT)), '') AS BIGINT)").arg(c)
                                    : QStringLiteral("CAST(NULLIF(TRIM(%1), '') AS INTEGER)").arg(c);
    case ColType::Text:
        return QStringLiteral("CAST(%1 AS TEXT)").arg(c);
    case ColType::Real:
        return QStringLiteral("CAST(%1 AS %2)").arg(c, dialect.columnType(type));
    case ColType::Bool:
    case ColType::Blob:
        break;
    }
    return c;
}

struct StoredColumn {
    QString name;
    QString type;
    bool notNull = false;
    QVariant defaultSql;
    bool key = false;
};

// SQLite: a new table of the same shape with the one column retyped, the rows copied over, the
// old table dropped and the new one renamed in its place, then the indexes made again from their
// stored statements. An AUTOINCREMENT key keeps its counter, so deleted keys are not given again.
Status rebuildSqliteTable(Database &db, const QString &table, const QString &column, ColType type)
{
    const QString ident = Dialect::ident(table);
    std::vector<StoredColumn> columns;
    {
        Query q(db, QStringLiteral("PRAGMA table_info(%1)").arg(ident));
        if (!q.exec())
            return q.status();
        while (q.next())
            columns.push_back({q.text(QStringLiteral("name")), q.text(QStringLiteral("type")),
                               q.integer(QStringLiteral("notnull")) != 0, q.value(QStringLiteral("dflt_value")),
                               q.integer(QStringLiteral("pk")) != 0});
    }
    bool found = false;
    for (const StoredColumn &c : columns)
        found = found || c.name == column;
    if (!found)
        return Status::failure(QStringLiteral("خطا در به روز رساني بانک اطلاعاتي."),
                               QStringLiteral("no column %1 in %2").arg(column, table));

    QString tableSql;
    QStringList indexSql;
    {
        Query q(db, QStringLiteral("SELECT type, sql FROM sqlite_master WHERE tbl_name = ? AND sql IS NOT NULL"));
        q.bind(table);
        if (!q.exec())
            return q.status();
        while (q.next()) {
            if (q.text(QStringLiteral("type")) == QLatin1String("table"))
                tableSql = q.text(QStringLiteral("sql"));
            else if (q.text(QStringLiteral("type")) == QLatin1String("index"))
                indexSql << q.text(QStringLiteral("sql"));
        }
    }
    const bool autoIncrement = tableSql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
    std::optional<qint64> counter;
    if (autoIncrement) {
        Query q(db, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"));
        q.bind(table);
        if (!q.exec())
            return q.status();
        if (q.next())
            counter = q.integer(QStringLiteral("seq"));
    }

    QStringList defs, names, values;
    for (const StoredColumn &c : columns) {
        const bool retyped = c.name == column;
        QString def = Dialect::ident(c.name) + QLatin1Char(' ') + (retyped ? db.dialect().columnType(type) : c.type);
        if (c.key)
            def += autoIncrement ? QStringLiteral(" PRIMARY KEY AUTOINCREMENT") : QStringLiteral(" PRIMARY KEY");
        if (c.notNull)
            def += QStringLiteral(" NOT NULL");
        if (!c.defaultSql.isNull())
            def += QStringLiteral(" DEFAULT ") + c.defaultSql.toString();
        defs << def;
        names << Dialect::ident(c.name);
        values << (retyped ? converted(db.dialect(), c.name, type) : Dialect::ident(c.name));
    }
    const QString rebuilt = Dialect::ident(table + QStringLiteral("_rebuilt"));
    const QStringList statements = {
        QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(rebuilt, defs.join(QLatin1String(",\n  "))),
        QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
            .arg(rebuilt, names.join(QLatin1String(", ")), values.join(QLatin1String(", ")), ident),
        QStringLiteral("DROP TABLE %1").arg(ident),
        QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(rebuilt, ident),
    };
    for (const QString &sql : statements + indexSql)
        if (Status s = db.execute(sql); !s)
            return s;
    if (counter) {
        Query forget(db, QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ?"));
        forget.bind(table);
        Query keep(db, QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"));
        keep.bind(table).bind(*counter);
        if (!forget.exec())
            return forget.status();
        if (!keep.exec())
            return keep.status();
    }
    return Status::success();
}

} // namespace

bool columnExists(Database &db, const QString &table, const QString &column)
{
    if (db.dialect().isPostgres()) {
        Query q(db, QStringLiteral("SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema() "
                                   "AND table_name = ? AND column_name = ?"));
        q.bind(Dialect::needsQuotes(table) ? table : table.toLower())
            .bind(Dialect::needsQuotes(column) ? column : column.toLower());
        return q.exec() && q.next();
    }
    Query q(db, QStringLiteral("PRAGMA table_info(%1)").arg(Dialect::ident(table)));
    if (!q.exec())
        return false;
    while (q.next())
        if (q.text(QStringLiteral("name")) == column)
            return true;
    return false;
}

Status changeColumnType(Database &db, const QString &table, const QString &column, ColType type)
{
    if (!db.dialect().isPostgres())
        return rebuildSqliteTable(db, table, column, type);
    // Table, column and type come from the code; the indexes on the column are rebuilt by the server.
    return db.execute(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3 USING %4")
                          .arg(Dialect::ident(table), Dialect::ident(column), db.dialect().columnType(type),
                               converted(db.dialect(), column, type)));
}

namespace migration {

Status voucherNumbersAsNumbers(Database &db)
{
    // Every ledger row was written with its voucher's key as text; anything else is refused here
    // rather than turned into a wrong number, and the year stays as it was.
    {
        Query q(db, QStringLiteral("SELECT ID, ID_Sanad FROM tbl_Moein WHERE ID_Sanad IS NOT NULL"));
        if (!q.exec())
            return q.status();
        while (q.next()) {
            const QString number = q.text(QStringLiteral("ID_Sanad")).trimmed();
            bool digits = number.size() <= 18;
            for (const QChar c : number)
                digits = digits && c >= u'0' && c <= u'9';
            if (!digits)
                return Status::failure(QStringLiteral("شماره سند رديف %1 دفتر معين عدد نيست و سال مالي به نسخه جديد "
                                                      "برنامه منتقل نشد.")
                                           .arg(q.integer(QStringLiteral("ID"))),
                                       QStringLiteral("tbl_Moein.ID_Sanad '%1'").arg(number));
        }
    }
    return changeColumnType(db, QStringLiteral("tbl_Moein"), QStringLiteral("ID_Sanad"), ColType::Int);
}

Status waybillSeats(Database &db)
{
    // A year that already has the column (made by this version and marked older) keeps it.
    Query q(db, db.dialect().isPostgres()
                    ? QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema() "
                                     "AND table_name = 'tbl_barname_group' AND column_name = 'seat'")
                    : QStringLiteral("SELECT name FROM pragma_table_info('tbl_Barname_Group') WHERE name = 'Seat'"));
    if (!q.exec())
        return q.status();
    if (q.next())
        return Status::success();
    return db.execute(QStringLiteral("ALTER TABLE tbl_Barname_Group ADD COLUMN Seat %1").arg(db.dialect().columnType(ColType::Text)));
}

Status messageRecipientIds(Database &db)
{
    const QString table = QStringLiteral("tbl_Message_Sent");
    const QString column = QStringLiteral("ID_Girande");
    if (!columnExists(db, table, column)) {
        if (Status s = db.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                      .arg(Dialect::ident(table), Dialect::ident(column),
                                           db.dialect().columnType(ColType::Int)));
            !s)
            return s;
    }
    return db.execute(QStringLiteral("UPDATE tbl_Message_Sent SET ID_Girande = (SELECT MIN(u.ID) FROM tbl_Users u "
                                     "WHERE TRIM(u.User_Name) = TRIM(tbl_Message_Sent.Girande)) "
                                     "WHERE ID_Girande IS NULL"));
}

Status officeUserList(Database &db)
{
    for (const QString &sql : Schema::createStatements(db.dialect(), {schema::officeUsersTable()}))
        if (Status s = db.execute(sql); !s)
            return s;
    return Status::success();
}

Status callKeys(Database &db)
{
    const QString table = QStringLiteral("tbl_Call_Receive");
    const QString column = QStringLiteral("Call_Key");
    if (!columnExists(db, table, column)) {
        if (Status s = db.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                      .arg(Dialect::ident(table), Dialect::ident(column),
                                           db.dialect().columnType(ColType::Text)));
            !s)
            return s;
    }
    return db.execute(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS ix_tbl_Call_Receive_Call_Key ON tbl_Call_Receive "
                                     "(Call_Key) WHERE Call_Key IS NOT NULL AND Call_Key <> ''"));
}

Status saveTokens(Database &db)
{
    const QString table = QStringLiteral("tbl_Save_Token");
    if (db.tableExists(table))
        return Status::success();
    for (const QString &sql : Schema::createStatements(db.dialect(), {*findTable(table)}))
        if (Status s = db.execute(sql); !s)
            return s;
    return Status::success();
}

} // namespace migration

} // namespace tavo::db
