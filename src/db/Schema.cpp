/*
 * Builds the CREATE statements for a kind of database from its table definitions, creates a new
 * database in one transaction stamped with the newest version, and recognises and upgrades an
 * existing one. openCheck first compares the stored application id, then refuses a version newer
 * than the migration list knows, then runs each pending migration in list order, each in its own
 * transaction together with its version stamp. After the template rows are written with explicit
 * keys, resyncKeys moves PostgreSQL's key sequences past them.
 */
#include "db/Schema.h"

#include "db/Query.h"
#include "db/SchemaMigrations.h"
#include "db/Transaction.h"

#include <functional>
#include <map>

namespace tavo::db {

namespace {

// The version a database stands at once apply has succeeded.
struct Migration {
    int version;
    std::function<Status(Database &)> apply;
};

// Upgrades of databases made by earlier versions, oldest first. Version 1 is the first layout.
const std::vector<Migration> &migrations(DatabaseKind kind)
{
    // Versions must rise down each list: currentVersion takes the last entry, and openCheck
    // applies entries in list order.
    static const std::vector<Migration> year = {
        {2, migration::voucherNumbersAsNumbers},
        {3, migration::waybillSeats},
        {4, migration::messageRecipientIds},
        {5, migration::callKeys},
        {6, migration::saveTokens},
    };
    static const std::vector<Migration> settings = {
        {2, migration::officeUserList},
    };
    return kind == DatabaseKind::FiscalYear ? year : settings;
}

// The where text is appended as it stands, so a unique index with one gives a partial index such
// as the Call_Key index of tbl_Call_Receive.
QString indexStatement(const TableDef &table, const IndexDef &index)
{
    QStringList cols;
    for (const QString &c : index.columns)
        cols << Dialect::ident(c);
    QString sql = QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                      .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), Dialect::ident(index.name),
                           Dialect::ident(table.name), cols.join(QLatin1String(", ")));
    if (!index.where.isEmpty())
        sql += QStringLiteral(" WHERE ") + index.where;
    return sql;
}

} // namespace

int Schema::currentVersion(DatabaseKind kind)
{
    const auto &m = migrations(kind);
    // The fiscal year list ends at 6, so a fiscal year database made now is stamped 6; a kind with
    // no migrations stays at 1.
    return m.empty() ? 1 : m.back().version;
}

qint64 Schema::applicationId(DatabaseKind kind)
{
    return kind == DatabaseKind::FiscalYear ? kFiscalYearApplicationId : kSettingsApplicationId;
}

const std::vector<TableDef> &Schema::tables(DatabaseKind kind)
{
    return kind == DatabaseKind::FiscalYear ? fiscalYearTables() : settingsTables();
}

QStringList Schema::createStatements(const Dialect &dialect, const std::vector<TableDef> &tables)
{
    QStringList out;
    for (const TableDef &table : tables) {
        QStringList cols;
        for (const ColumnDef &c : table.columns) {
            QString def = Dialect::ident(c.name) + QLatin1Char(' ') + dialect.columnType(c.type);
            // A key column never gets a DEFAULT clause, whatever its definition holds; a null
            // default means no clause at all.
            if (!c.defaultValue.isNull() && c.type != ColType::Key)
                def += QStringLiteral(" DEFAULT ") + dialect.literal(c.defaultValue, c.type);
            cols << def;
        }
        // Each table's indexes come right after its CREATE TABLE, so the table exists before they
        // are made.
        out << QStringLiteral("CREATE TABLE %1 (\n  %2\n)")
                   .arg(Dialect::ident(table.name), cols.join(QLatin1String(",\n  ")));
        for (const IndexDef &index : table.indexes)
            out << indexStatement(table, index);
    }
    return out;
}

Status Schema::create(Database &db, DatabaseKind kind)
{
    Transaction tx(db);
    if (!tx.active())
        return tx.status();
    for (const QString &sql : createStatements(db.dialect(), tables(kind)))
        if (Status s = db.execute(sql); !s)
            return s;
    // The tables come from the current definitions, so the current version is stamped and
    // openCheck will find no migration to run.
    if (Status s = db.setIdentity(applicationId(kind), currentVersion(kind)); !s)
        return s;
    return tx.commit();
}

Status Schema::seedTemplate(Database &db)
{
    Transaction tx(db);
    if (!tx.active())
        return tx.status();
    QStringList tablesWithKeys;
    for (const SeedRow &row : templateSeedRows()) {
        if (auto r = insertRow(db, row.table, row.values); !r)
            return r.status();
        // Only tables whose seed rows carry their own key need their sequence moved, and each is
        // listed once.
        if (row.values.contains(keyColumnOf(row.table)) && !tablesWithKeys.contains(row.table))
            tablesWithKeys << row.table;
    }
    if (Status s = resyncKeys(db, tablesWithKeys); !s)
        return s;
    return tx.commit();
}

Status Schema::resyncKeys(Database &db, const QStringList &tables)
{
    if (!db.dialect().isPostgres())
        return Status::success();   // SQLite's AUTOINCREMENT follows the largest key by itself
    for (const QString &table : tables) {
        // Names from the schema, never typed text.
        const QString key = keyColumnOf(table);
        const QString ident = Dialect::ident(table);
        // pg_get_serial_sequence reads its arguments as SQL names, folding unquoted ones to lower
        // case, so a name that needs quotes is passed quoted and any other is lowered.
        const QString seqName = Dialect::needsQuotes(table) ? ident : table.toLower();
        const QString keyName = Dialect::needsQuotes(key) ? Dialect::ident(key) : key.toLower();
        // A role that may set the generator moves it at once; a user's role, which may only draw
        // from it, draws until it stands at the largest key.
        const QString seq = QStringLiteral("pg_get_serial_sequence('%1', '%2')::regclass").arg(seqName, keyName);
        const QString top = QStringLiteral("COALESCE((SELECT MAX(%1) FROM %2), 0)").arg(Dialect::ident(key), ident);
        // With the UPDATE privilege and a largest key of 12, setval(seq, 12, true) makes the next
        // draw 13; an empty table gets setval(seq, 1, false), so the next is 1. Without it, a last
        // value of 5 draws 7 times to reach 12; a sequence already at or past the top draws
        // nothing.
        const QString sql =
            QStringLiteral("SELECT CASE WHEN has_sequence_privilege(%1, 'UPDATE') "
                           "THEN CASE WHEN %2 > 0 THEN setval(%1, %2, true) ELSE setval(%1, 1, false) END "
                           "ELSE (SELECT COALESCE(MAX(nextval(%1)), 0) FROM generate_series(1, "
                           "%2 - COALESCE(pg_sequence_last_value(%1), 0))) END")
                .arg(seq, top);
        if (Status s = db.execute(sql); !s)
            return s;
    }
    return Status::success();
}

Status Schema::openCheck(Database &db, DatabaseKind kind)
{
    const QString where = shownPath(db.location().display());
    const qint64 id = db.applicationId();
    if (id != applicationId(kind))
        return Status::failure(kind == DatabaseKind::FiscalYear
                                   ? QStringLiteral("%1 بانک اطلاعاتي سال مالي اين نرم افزار نيست.").arg(where)
                                   : QStringLiteral("%1 بانک اطلاعاتي تنظيمات اين نرم افزار نيست.").arg(where),
                               QStringLiteral("application id %1").arg(id));
    const int version = db.schemaVersion();
    // A newer database is refused before any migration runs.
    if (version > currentVersion(kind))
        return Status::failure(
            QStringLiteral("%1 با نسخه جديدتري از نرم افزار ساخته شده است.").arg(where),
            QStringLiteral("schema version %1").arg(version));
    // A database stamped 3 runs migrations 4, 5 and 6. Each commits with its own version, so a
    // failure leaves the database at the last finished step.
    for (const Migration &m : migrations(kind)) {
        if (m.version <= version)
            continue;
        Transaction tx(db);
        if (!tx.active())
            return tx.status();
        if (Status s = m.apply(db); !s)
            return s;
        if (Status s = db.setIdentity(applicationId(kind), m.version); !s)
            return s;
        if (Status s = tx.commit(); !s)
            return s;
    }
    return Status::success();
}

} // namespace tavo::db
