/*
 * Manages the rights, functions, triggers and policies of an office's PostgreSQL server. All role
 * names are derived from the current database's name (rolesOf) and checked before they are put
 * into statements. ensureRoles creates the owner, clerks and admins roles and links them, and must
 * run before apply, which refuses an office without them. apply runs in one transaction: it moves
 * the office's objects to the owner, switches to the owner's role, installs the shared functions,
 * and resets every registered year with the current year open and the rest closed. closeForWrites
 * locks one year's tables inside the caller's transaction and installs its closed-year triggers.
 * otherSeats and describeSeats name the connections that a close or restore must wait for.
 */
#include "core/ServerPrivileges.h"

#include "db/OfficeRoles.h"
#include "db/Query.h"
#include "db/ServerSchemas.h"
#include "db/Transaction.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace tavo::core::serverprivileges {

namespace {

// The office's list of years. apply and giveToOwner reset its owner and its grants.
const QString kYears = QStringLiteral("public.tavo_office_years");

// Every refusal in this file carries the same user-facing message; the detail says which name or
// schema was refused.
Status refused(const QString &detail)
{
    return Status::failure(QStringLiteral("دسترسي هاي سرور دفتر تنظيم نشد."), detail);
}

// A name from the server's catalog or from OfficeRoles, quoted as an identifier.
QString quoted(const QString &name)
{
    // Each double quote is doubled so the name stays one identifier, e.g. a"b becomes "a""b".
    QString escaped = name;
    escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// Role names are written into GRANT, SET ROLE and CREATE ROLE statements without quotes, so only
// names that need no quoting are accepted.
bool plainRole(const QString &name)
{
    // A lowercase letter and then up to 62 lowercase letters, digits or underscores, so 1 to 63
    // characters in all.
    static const QRegularExpression plain(QStringLiteral("^[a-z][a-z0-9_]{0,62}$"));
    return plain.match(name).hasMatch();
}

// Returns the first column of the first row, or an empty string when there is no row. giveToOwner
// and ensureFunctionsSchema read that empty string as "no such object".
Result<QString> text(db::Database &db, const QString &sql, const QVariantList &values = {})
{
    db::Query q(db, sql);
    for (const QVariant &v : values)
        q.bind(v);
    if (!q.exec())
        return q.status();
    return q.next() ? q.value(0).toString() : QString();
}

// Returns the first column of every row, in the order the server returns them.
Result<QStringList> column(db::Database &db, const QString &sql, const QVariantList &values = {})
{
    db::Query q(db, sql);
    for (const QVariant &v : values)
        q.bind(v);
    if (!q.exec())
        return q.status();
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// Stops at the first failing statement and returns its status. Statements that ran before it are
// not undone here; only the caller's transaction can undo them.
Status run(db::Database &db, const QStringList &statements)
{
    for (const QString &sql : statements)
        if (Status s = db.execute(sql); !s)
            return s;
    return Status::success();
}

bool roleExists(db::Database &db, const QString &role)
{
    // A failed count is treated the same as a missing role.
    auto n = db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM pg_roles WHERE rolname = ?"), {role});
    return n && n.value() > 0;
}

// The functions every policy and trigger calls; the role prefix was checked to be plain.
QStringList functionStatements(const Roles &r)
{
    const QString f = functionsSchema();
    // A user's login is the prefix, then "_u", then 1 to 18 digits of the user's ID.
    const QString userPattern = QStringLiteral("^%1_u[0-9]{1,18}$").arg(r.prefix);
    // substr counts from 1, so the ID starts just after the prefix and "_u". For example, prefix
    // "ab" gives login "ab_u42", and idFrom 5 yields "42".
    const int idFrom = r.prefix.size() + 3;
    // Days from 1332/01/01 to the first day of Jalali year y, as the program's calendar counts them.
    const QString daysBefore = QStringLiteral("(365 * (%1 - 1332) + floor((8 * (%1 - 1) + 29) / 33.0) - floor((8 * 1331 + 29) / 33.0))");
    // Each function pins search_path to pg_catalog, so names inside it resolve only there or
    // through the explicit functions schema. user_id() is NULL for any session that is not a
    // user's login. jalali() first estimates the year, then steps it forward or back until the day
    // count falls inside it, then splits the day of the year. Days up to 185 are counted in 31-day
    // months: day 40 gives 02/10. Later days are counted in 30-day months from month 7: day 200
    // gives 200−186=14, so 07/15. refuse_closed_year raises the closedYearState() code, which
    // seats can recognise.
    return {
        QStringLiteral("CREATE OR REPLACE FUNCTION %1.user_id() RETURNS bigint LANGUAGE sql STABLE "
                       "SET search_path = pg_catalog AS $f$ SELECT CASE WHEN session_user::text ~ '%2' "
                       "THEN substr(session_user::text, %3)::bigint END $f$")
            .arg(f, userPattern)
            .arg(idFrom),
        QStringLiteral("CREATE OR REPLACE FUNCTION %1.jalali(g date) RETURNS text LANGUAGE plpgsql IMMUTABLE "
                       "SET search_path = pg_catalog AS $f$ DECLARE days bigint := g - DATE '1953-03-21'; "
                       "y bigint; doy bigint; m int; d int; BEGIN "
                       "y := 1332 + floor(days * 33 / 12053.0)::bigint; "
                       "WHILE %2 <= days LOOP y := y + 1; END LOOP; "
                       "WHILE %3 > days LOOP y := y - 1; END LOOP; "
                       "doy := days - %3; "
                       "IF doy <= 185 THEN m := doy / 31 + 1; d := doy % 31 + 1; "
                       "ELSE doy := doy - 186; m := doy / 30 + 7; d := doy % 30 + 1; END IF; "
                       "RETURN lpad(y::text, 4, '0') || '/' || lpad(m::text, 2, '0') || '/' || lpad(d::text, 2, '0'); "
                       "END $f$")
            .arg(f, QString(daysBefore).arg(QStringLiteral("(y + 1)")), QString(daysBefore).arg(QStringLiteral("y"))),
        // The activity log's user and time are the server's, whatever the client sent. A session
        // that is no user of the program (the server's superuser, a script acting as the owner)
        // keeps the user it names.
        QStringLiteral("CREATE OR REPLACE FUNCTION %1.stamp_log() RETURNS trigger LANGUAGE plpgsql "
                       "SET search_path = pg_catalog AS $f$ DECLARE me bigint := %1.user_id(); BEGIN "
                       "IF me IS NOT NULL THEN NEW.user_id := me; "
                       "ELSIF NOT pg_has_role(session_user, '%2', 'MEMBER') THEN "
                       "RAISE EXCEPTION 'activity log rows are written by the office''s users' USING ERRCODE = '42501'; END IF; "
                       "NEW.tarikh := %1.jalali(current_date); NEW.saat := to_char(localtime, 'HH24:MI:SS'); "
                       "RETURN NEW; END $f$")
            .arg(f, r.owner),
        QStringLiteral("CREATE OR REPLACE FUNCTION %1.refuse_log_change() RETURNS trigger LANGUAGE plpgsql "
                       "SET search_path = pg_catalog AS $f$ BEGIN "
                       "RAISE EXCEPTION 'the activity log is append-only' USING ERRCODE = '42501'; END $f$")
            .arg(f),
        // A message goes out under its sender's own name; the policies hold its sender's ID.
        QStringLiteral("CREATE OR REPLACE FUNCTION %1.message_sender() RETURNS trigger LANGUAGE plpgsql "
                       "SET search_path = pg_catalog AS $f$ DECLARE me bigint := %1.user_id(); who text; BEGIN "
                       "IF me IS NULL THEN RETURN NEW; END IF; "
                       "EXECUTE format('SELECT user_name FROM %I.tbl_users WHERE id = $1', TG_TABLE_SCHEMA) INTO who USING me; "
                       "IF who IS NULL THEN RAISE EXCEPTION 'no user %', me USING ERRCODE = '42501'; END IF; "
                       "NEW.frestande := ' ' || btrim(who); RETURN NEW; END $f$")
            .arg(f),
        // A closed year takes no write. Only the owner's role, inside an upgrade that asked for it,
        // may change an old year's tables.
        QStringLiteral("CREATE OR REPLACE FUNCTION %1.refuse_closed_year() RETURNS trigger LANGUAGE plpgsql "
                       "SET search_path = pg_catalog AS $f$ BEGIN "
                       "IF current_user = '%2' AND current_setting('tavo.year_maintenance', true) = 'on' THEN "
                       "RETURN NULL; END IF; "
                       "RAISE EXCEPTION 'closed fiscal year %', TG_TABLE_SCHEMA USING ERRCODE = '%3'; END $f$")
            .arg(f, r.owner, closedYearState()),
        QStringLiteral("REVOKE ALL ON SCHEMA %1 FROM PUBLIC").arg(f),
        QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2, %3").arg(f, r.clerks, r.admins),
    };
}

// Whatever anyone was given on the year's tables, columns, sequences and schema goes first; the
// owner keeps its own rights.
Status revokeEveryone(db::Database &db, const QString &schema, const Roles &r)
{
    // Collects every grantee on the schema's tables, on their columns and on the schema itself,
    // leaving out each object's owner. A grantee of 0 in aclexplode stands for PUBLIC.
    auto grantees = column(db, QStringLiteral(
        "SELECT DISTINCT CASE WHEN a.grantee = 0 THEN 'PUBLIC' ELSE pg_get_userbyid(a.grantee)::text END "
        "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace, aclexplode(c.relacl) a "
        "WHERE n.nspname = ? AND a.grantee <> c.relowner "
        "UNION SELECT DISTINCT CASE WHEN a.grantee = 0 THEN 'PUBLIC' ELSE pg_get_userbyid(a.grantee)::text END "
        "FROM pg_attribute t JOIN pg_class c ON c.oid = t.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace, "
        "aclexplode(t.attacl) a WHERE n.nspname = ? AND a.grantee <> c.relowner "
        "UNION SELECT DISTINCT CASE WHEN a.grantee = 0 THEN 'PUBLIC' ELSE pg_get_userbyid(a.grantee)::text END "
        "FROM pg_namespace n, aclexplode(n.nspacl) a WHERE n.nspname = ? AND a.grantee <> n.nspowner"),
        {schema, schema, schema});
    if (!grantees)
        return grantees.status();
    QStringList everyone = grantees.value();
    // Both user roles are always revoked, even when the catalog listed neither of them.
    for (const QString &role : {r.clerks, r.admins})
        if (!everyone.contains(role))
            everyone << role;
    QStringList statements;
    for (const QString &g : everyone) {
        // PUBLIC is a keyword, not a role name, so it must stay unquoted.
        const QString who = g == QLatin1String("PUBLIC") ? g : quoted(g);
        statements << QStringLiteral("REVOKE ALL ON ALL TABLES IN SCHEMA %1 FROM %2").arg(schema, who)
                   << QStringLiteral("REVOKE ALL ON ALL SEQUENCES IN SCHEMA %1 FROM %2").arg(schema, who)
                   << QStringLiteral("REVOKE ALL ON SCHEMA %1 FROM %2").arg(schema, who);
    }
    // Column grants survive a table-wide REVOKE only where they were given by column.
    auto usersColumns = column(db, QStringLiteral("SELECT column_name::text FROM information_schema.columns "
                                                  "WHERE table_schema = ? AND table_name = 'tbl_users'"),
                               {schema});
    if (!usersColumns)
        return usersColumns.status();
    // When the year has no tbl_users table, no column revokes are added.
    if (!usersColumns.value().isEmpty()) {
        QStringList cols;
        for (const QString &c : usersColumns.value())
            cols << quoted(c);
        for (const QString &g : everyone)
            statements << QStringLiteral("REVOKE ALL (%1) ON %2.tbl_users FROM %3")
                              .arg(cols.join(QStringLiteral(", ")), schema, g == QLatin1String("PUBLIC") ? g : quoted(g));
    }
    // All revokes run only after both catalog reads have succeeded.
    return run(db, statements);
}

// Returns ordinary and partitioned tables only, sorted by name. The lock and the closed-year
// triggers are built from this list.
Result<QStringList> tablesOf(db::Database &db, const QString &schema)
{
    return column(db, QStringLiteral("SELECT c.relname::text FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                     "WHERE n.nspname = ? AND c.relkind IN ('r', 'p') ORDER BY 1"),
                  {schema});
}

// What the users may do in one year: read and write its working tables, with the exceptions below.
// A closed year keeps the same table rights on purpose: its trigger refuses every write by anyone,
// and a seat that still had the year open gets that refusal, which it tells apart (closedYearState)
// and explains, rather than a bare "permission denied". Its key generators are read-only.
Status grantYear(db::Database &db, const QString &schema, const Roles &r, bool open)
{
    // Rights are cleared first, so running this again leaves exactly the grants below and nothing
    // from earlier runs.
    if (Status s = revokeEveryone(db, schema, r); !s)
        return s;
    // A comma-separated pair, used as one grantee list in each statement.
    const QString users = r.clerks + QStringLiteral(", ") + r.admins;
    // In an open year the users may draw new keys from sequences (USAGE). In a closed year they
    // may only read them (SELECT).
    QStringList statements = {
        QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(schema, users),
        QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %1 TO %2").arg(schema, users),
        QStringLiteral("GRANT %1 ON ALL SEQUENCES IN SCHEMA %2 TO %3")
            .arg(open ? QStringLiteral("USAGE, SELECT") : QStringLiteral("SELECT"), schema, users),
    };
    // The year's identity and state, and the log's rows once written, change only by the owner.
    for (const char *table : {"tavo_schema", "tbl_sal_mali"})
        statements << QStringLiteral("REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON %1.%2 FROM %3").arg(schema, QLatin1String(table), users);
    // On the activity log, users keep SELECT and INSERT only, so they can append rows and read
    // them.
    statements << QStringLiteral("REVOKE UPDATE, DELETE, TRUNCATE ON %1.tbl_process FROM %2").arg(schema, users);

    // The users' table: read by everyone without the password, written by administrators.
    auto usersColumns = column(db, QStringLiteral("SELECT column_name::text FROM information_schema.columns "
                                                  "WHERE table_schema = ? AND table_name = 'tbl_users' "
                                                  "AND column_name <> 'user_password' ORDER BY ordinal_position"),
                               {schema});
    if (!usersColumns)
        return usersColumns.status();
    QStringList cols;
    for (const QString &c : usersColumns.value())
        cols << quoted(c);
    // The table-wide rights go first. Clerks then get SELECT on each column except user_password.
    // Admins get every right on the whole table, the password column included.
    statements << QStringLiteral("REVOKE ALL ON %1.tbl_users FROM %2").arg(schema, users);
    if (!cols.isEmpty())
        statements << QStringLiteral("GRANT SELECT (%1) ON %2.tbl_users TO %3").arg(cols.join(QStringLiteral(", ")), schema, r.clerks);
    statements << QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON %1.tbl_users TO %2").arg(schema, r.admins);
    return run(db, statements);
}

// The triggers and policies a year carries, open or closed.
QStringList yearRules(const QString &schema)
{
    // Every trigger and policy is dropped before it is created, so this list can be run on a year
    // that already has them.
    const QString f = functionsSchema();
    const QString s = schema;
    QStringList out = {
        QStringLiteral("DROP TRIGGER IF EXISTS tavo_stamp ON %1.tbl_process").arg(s),
        QStringLiteral("CREATE TRIGGER tavo_stamp BEFORE INSERT ON %1.tbl_process FOR EACH ROW EXECUTE FUNCTION %2.stamp_log()").arg(s, f),
        QStringLiteral("DROP TRIGGER IF EXISTS tavo_append_only ON %1.tbl_process").arg(s),
        QStringLiteral("CREATE TRIGGER tavo_append_only BEFORE UPDATE OR DELETE OR TRUNCATE ON %1.tbl_process "
                       "FOR EACH STATEMENT EXECUTE FUNCTION %2.refuse_log_change()")
            .arg(s, f),
        QStringLiteral("DROP TRIGGER IF EXISTS tavo_sender ON %1.tbl_message_sent").arg(s),
        QStringLiteral("CREATE TRIGGER tavo_sender BEFORE INSERT OR UPDATE ON %1.tbl_message_sent FOR EACH ROW "
                       "EXECUTE FUNCTION %2.message_sender()")
            .arg(s, f),
        QStringLiteral("DROP TRIGGER IF EXISTS tavo_sender ON %1.tbl_message_receive").arg(s),
        QStringLiteral("CREATE TRIGGER tavo_sender BEFORE INSERT ON %1.tbl_message_receive FOR EACH ROW "
                       "EXECUTE FUNCTION %2.message_sender()")
            .arg(s, f),
    };
    // Row-level security: the sender's copy is its sender's, the recipient's copy its recipient's;
    // anyone may hand a recipient a copy. The owner's role is no user's: it reads no message.
    for (const char *table : {"tbl_message_sent", "tbl_message_receive"}) {
        // Row-level security is switched on for both message tables. All five policy names are
        // dropped on both tables, then the policies below are created again.
        const QString t = s + QLatin1Char('.') + QLatin1String(table);
        out << QStringLiteral("ALTER TABLE %1 ENABLE ROW LEVEL SECURITY").arg(t);
        for (const char *policy : {"tavo_own", "tavo_read", "tavo_mark", "tavo_delete", "tavo_send"})
            out << QStringLiteral("DROP POLICY IF EXISTS %1 ON %2").arg(QLatin1String(policy), t);
    }
    // The policies compare id1 with the session's user ID. For a session that is no user, that ID
    // is NULL, so the comparison matches no row.
    const QString me = f + QStringLiteral(".user_id()");
    out << QStringLiteral("CREATE POLICY tavo_own ON %1.tbl_message_sent USING (id1 = %2) WITH CHECK (id1 = %2)").arg(s, me)
        << QStringLiteral("CREATE POLICY tavo_read ON %1.tbl_message_receive FOR SELECT USING (id1 = %2)").arg(s, me)
        << QStringLiteral("CREATE POLICY tavo_mark ON %1.tbl_message_receive FOR UPDATE USING (id1 = %2) WITH CHECK (id1 = %2)").arg(s, me)
        << QStringLiteral("CREATE POLICY tavo_delete ON %1.tbl_message_receive FOR DELETE USING (id1 = %2)").arg(s, me)
        << QStringLiteral("CREATE POLICY tavo_send ON %1.tbl_message_receive FOR INSERT WITH CHECK (true)").arg(s);
    return out;
}

// The trigger fires once per statement, which also covers TRUNCATE, and is replaced on every table
// of the schema.
Status closedYearTriggers(db::Database &db, const QString &schema)
{
    auto tables = tablesOf(db, schema);
    if (!tables)
        return tables.status();
    QStringList statements;
    for (const QString &t : tables.value()) {
        const QString table = schema + QLatin1Char('.') + quoted(t);
        statements << QStringLiteral("DROP TRIGGER IF EXISTS tavo_closed_year ON %1").arg(table)
                   << QStringLiteral("CREATE TRIGGER tavo_closed_year BEFORE INSERT OR UPDATE OR DELETE OR TRUNCATE ON %1 "
                                     "FOR EACH STATEMENT EXECUTE FUNCTION %2.refuse_closed_year()")
                          .arg(table, functionsSchema());
    }
    return run(db, statements);
}

// The office's objects belong to the owner role: an office set up before the roles existed had
// them owned by the administrator's login.
Status giveToOwner(db::Database &db, const QStringList &schemas, const Roles &r)
{
    QStringList statements;
    // A missing list of years gives an empty owner (to_regclass returns NULL), and then the list
    // is left as it is.
    auto yearsOwner = text(db, QStringLiteral("SELECT pg_get_userbyid(relowner) FROM pg_class WHERE oid = to_regclass(?)"), {kYears});
    if (!yearsOwner)
        return yearsOwner.status();
    if (!yearsOwner.value().isEmpty() && yearsOwner.value() != r.owner)
        statements << QStringLiteral("ALTER TABLE %1 OWNER TO %2").arg(kYears, r.owner);
    // The schemas come from registeredYears, which keeps only schemas that exist, so each schema
    // owner read here names a role.
    for (const QString &schema : schemas) {
        auto schemaOwner = text(db, QStringLiteral("SELECT pg_get_userbyid(nspowner) FROM pg_namespace WHERE nspname = ?"), {schema});
        if (!schemaOwner)
            return schemaOwner.status();
        if (schemaOwner.value() != r.owner)
            statements << QStringLiteral("ALTER SCHEMA %1 OWNER TO %2").arg(schema, r.owner);
        // Tables, partitioned tables and views not owned by the owner role are moved to it. Other
        // kinds of objects are not touched.
        auto others = column(db, QStringLiteral("SELECT c.relname::text FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                                "WHERE n.nspname = ? AND c.relkind IN ('r', 'p', 'v') "
                                                "AND pg_get_userbyid(c.relowner) <> ?"),
                             {schema, r.owner});
        if (!others)
            return others.status();
        for (const QString &t : others.value())
            statements << QStringLiteral("ALTER TABLE %1.%2 OWNER TO %3").arg(schema, quoted(t), r.owner);
    }
    // All ownership changes run together, as the session's own role, because apply calls this
    // before SET LOCAL ROLE.
    return run(db, statements);
}

// An empty owner means the functions schema does not exist. It is then created owned by the owner
// role; otherwise only its owner is corrected.
Status ensureFunctionsSchema(db::Database &db, const Roles &r)
{
    auto owner = text(db, QStringLiteral("SELECT pg_get_userbyid(nspowner) FROM pg_namespace WHERE nspname = ?"), {functionsSchema()});
    if (!owner)
        return owner.status();
    if (owner.value().isEmpty())
        return db.execute(QStringLiteral("CREATE SCHEMA %1 AUTHORIZATION %2").arg(functionsSchema(), r.owner));
    if (owner.value() != r.owner)
        return db.execute(QStringLiteral("ALTER SCHEMA %1 OWNER TO %2").arg(functionsSchema(), r.owner));
    return Status::success();
}

// A year as the list of years records it: its schema and whether it is the current year.
struct RegisteredYear {
    QString schema;
    bool current = false;
};

Result<QList<RegisteredYear>> registeredYears(db::Database &db)
{
    // Rows come ordered by the sal column. is_current is read as 1 or 0.
    db::Query q(db, QStringLiteral("SELECT schema_name, CASE WHEN is_current THEN 1 ELSE 0 END FROM %1 ORDER BY sal").arg(kYears));
    if (!q.exec())
        return q.status();
    // A schema name that is not "y" followed by four digits is skipped, because these names are
    // later written into statements unquoted.
    static const QRegularExpression yearSchema(QStringLiteral("^y[0-9]{4}$"));
    QList<RegisteredYear> listed;
    while (q.next())
        if (const QString schema = q.value(0).toString(); yearSchema.match(schema).hasMatch())
            listed.push_back({schema, q.value(1).toInt() == 1});
    // The rows are all read before the next statement on the connection.
    QList<RegisteredYear> out;
    // A listed year whose schema no longer exists is left out.
    for (const RegisteredYear &y : listed) {
        auto present = db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM pg_namespace WHERE nspname = ?"), {y.schema});
        if (!present)
            return present.status();
        if (present.value() > 0)
            out.push_back(y);
    }
    return out;
}

} // namespace

// All four names are built by OfficeRoles from the current database's name. If any of them is not
// plain, the whole set is refused.
Result<Roles> rolesOf(db::Database &db)
{
    auto name = text(db, QStringLiteral("SELECT current_database()"));
    if (!name)
        return name.status();
    Roles r{db::officeroles::ownerRole(name.value()), db::officeroles::adminsRole(name.value()),
            db::officeroles::clerksRole(name.value()), db::officeroles::officePrefix(name.value())};
    for (const QString &role : {r.owner, r.admins, r.clerks, r.prefix})
        if (!plainRole(role))
            return refused(QStringLiteral("role name %1").arg(role));
    return r;
}

// Returns false, not an error, while the owner role does not exist yet. Membership is checked for
// session_user, so an earlier SET ROLE does not change the answer.
Result<bool> mayActAsOwner(db::Database &db)
{
    auto roles = rolesOf(db);
    if (!roles)
        return roles.status();
    if (!roleExists(db, roles->owner))
        return false;
    auto member = db::scalar(db, QStringLiteral("SELECT CASE WHEN pg_has_role(session_user, ?, 'MEMBER') THEN 1 ELSE 0 END"),
                             {roles->owner});
    if (!member)
        return member.status();
    return member.value() == 1;
}

// A session that may not take the owner's role stays as it is and still gets success. Its later
// statements then run with its own rights.
Status actAsOwner(db::Database &db)
{
    auto roles = rolesOf(db);
    if (!roles)
        return roles.status();
    auto may = mayActAsOwner(db);
    if (!may)
        return may.status();
    if (!may.value())
        return Status::success();
    // SET ROLE without LOCAL lasts for the rest of the session, not only the transaction.
    return db.execute(QStringLiteral("SET ROLE %1").arg(roles->owner));
}

// Works in two batches with two different messages. The first creates any missing roles and needs
// CREATEROLE. The second adjusts inheritance, membership, the stats role and database rights, and
// adds only the statements whose check shows something missing.
Status ensureRoles(db::Database &db)
{
    auto roles = rolesOf(db);
    if (!roles)
        return roles.status();
    const Roles &r = roles.value();
    QStringList statements;
    if (!roleExists(db, r.owner))
        statements << QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(r.owner);
    if (!roleExists(db, r.clerks))
        statements << QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(r.clerks);
    if (!roleExists(db, r.admins))
        statements << QStringLiteral("CREATE ROLE %1 NOLOGIN NOINHERIT").arg(r.admins);
    if (Status s = run(db, statements); !s)
        return Status::failure(QStringLiteral("نقش هاي دفتر روي سرور ساخته نشد: اين کار حق ساختن نقش (CREATEROLE) مي خواهد."),
                               s.detail());
    statements.clear();
    // An administrator takes the owner's role for a task, and never holds its rights otherwise.
    auto inherits = db::scalar(db, QStringLiteral("SELECT CASE WHEN rolinherit THEN 1 ELSE 0 END FROM pg_roles WHERE rolname = ?"),
                               {r.admins});
    if (!inherits)
        return inherits.status();
    if (inherits.value() == 1)
        statements << QStringLiteral("ALTER ROLE %1 NOINHERIT").arg(r.admins);
    auto member = db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid "
                                                "JOIN pg_roles u ON u.oid = m.member WHERE g.rolname = ? AND u.rolname = ?"),
                             {r.owner, r.admins});
    if (!member)
        return member.status();
    if (member.value() == 0)
        statements << QStringLiteral("GRANT %1 TO %2").arg(r.owner, r.admins);
    // Administrators see where the seats connect from when they close or restore a year.
    auto stats = db::scalar(db, QStringLiteral("SELECT CASE WHEN pg_has_role(?, 'pg_read_all_stats', 'MEMBER') THEN 1 "
                                               "WHEN (SELECT rolsuper FROM pg_roles WHERE rolname = session_user) THEN 0 ELSE 1 END"),
                            {r.admins});
    if (!stats)
        return stats.status();
    if (stats.value() == 0)
        statements << QStringLiteral("GRANT pg_read_all_stats TO %1").arg(r.admins);
    auto dbName = text(db, QStringLiteral("SELECT current_database()"));
    if (!dbName)
        return dbName.status();
    const QString database = quoted(dbName.value());
    // The answer is a bit sum: 1 when the owner may CREATE in the database, 2 when the clerks may
    // CONNECT. For example, a value of 2 adds only the CREATE grant, and a value of 0 adds both
    // grants.
    auto can = db::scalar(db, QStringLiteral("SELECT (CASE WHEN has_database_privilege(?, current_database(), 'CREATE') THEN 1 ELSE 0 END) "
                                             "+ (CASE WHEN has_database_privilege(?, current_database(), 'CONNECT') THEN 2 ELSE 0 END)"),
                          {r.owner, r.clerks});
    if (!can)
        return can.status();
    if ((can.value() & 1) == 0)
        statements << QStringLiteral("GRANT CREATE ON DATABASE %1 TO %2").arg(database, r.owner);
    if ((can.value() & 2) == 0)
        statements << QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2").arg(database, r.clerks);
    if (Status s = run(db, statements); !s)
        return Status::failure(QStringLiteral("نقش هاي دفتر روي سرور تنظيم نشد: اين کار حق مديريت نقش ها و بانک اطلاعاتي "
                                              "مي خواهد."),
                               s.detail());
    return Status::success();
}

// Every early return comes before the commit. Ownership fixes and the functions schema need the
// session's own rights, so they run before the owner's role is taken; everything created after
// that belongs to the owner.
Status apply(db::Database &db)
{
    db::Transaction tx(db);
    if (!tx.active())
        return tx.status();
    auto roles = rolesOf(db);
    if (!roles)
        return roles.status();
    const Roles &r = roles.value();
    // Missing roles are refused here. ensureRoles creates them, and must run first.
    for (const QString &role : {r.owner, r.admins, r.clerks})
        if (!roleExists(db, role))
            return refused(QStringLiteral("no role %1").arg(role));
    auto years = registeredYears(db);
    if (!years)
        return years.status();
    QStringList schemas;
    for (const RegisteredYear &y : years.value())
        schemas << y.schema;
    if (Status s = giveToOwner(db, schemas, r); !s)
        return s;
    if (Status s = ensureFunctionsSchema(db, r); !s)
        return s;
    // From here on what is made is the owner's; the role goes back at the end of the transaction.
    if (Status s = db.execute(QStringLiteral("SET LOCAL ROLE %1").arg(r.owner)); !s)
        return s;
    if (Status s = run(db, functionStatements(r)); !s)
        return s;
    // Every role other than the owner loses its rights on the list of years. Clerks and admins are
    // then given back read access only.
    auto listGrantees = column(db, QStringLiteral("SELECT DISTINCT grantee::text FROM information_schema.role_table_grants "
                                                  "WHERE table_schema = 'public' AND table_name = 'tavo_office_years' AND grantee <> ?"),
                               {r.owner});
    if (!listGrantees)
        return listGrantees.status();
    QStringList statements;
    for (const QString &g : listGrantees.value())
        statements << QStringLiteral("REVOKE ALL ON %1 FROM %2").arg(kYears, g == QLatin1String("PUBLIC") ? g : quoted(g));
    statements << QStringLiteral("GRANT SELECT ON %1 TO %2, %3").arg(kYears, r.clerks, r.admins);
    if (Status s = run(db, statements); !s)
        return s;
    // Only the year marked current is applied open; every other registered year gets the
    // closed-year triggers.
    for (const RegisteredYear &y : years.value())
        if (Status s = applyYear(db, y.schema, y.current); !s)
            return s;
    return tx.commit();
}

// The schema name is checked before anything else, because it is written into every statement
// unquoted.
Status applyYear(db::Database &db, const QString &schema, bool open)
{
    static const QRegularExpression yearSchema(QStringLiteral("^y[0-9]{4}$"));
    if (!yearSchema.match(schema).hasMatch())
        return refused(QStringLiteral("schema %1").arg(schema));
    auto roles = rolesOf(db);
    if (!roles)
        return roles.status();
    if (Status s = grantYear(db, schema, roles.value(), open); !s)
        return s;
    if (Status s = run(db, yearRules(schema)); !s)
        return s;
    // An open year gets no closed-year trigger.
    return open ? Status::success() : closedYearTriggers(db, schema);
}

namespace {

// A seat half-way through a posting holds some of the tables and may wait for one already locked
// here; the server then breaks the deadlock by failing one side. When that is this side, the locks
// taken so far go back (to the savepoint) and the lock is asked again; the seat's side, when it
// fails, was never reported saved.
Status lockAgainstWriters(db::Database &db, const QStringList &tables)
{
    // SHARE ROW EXCLUSIVE conflicts with the lock that INSERT, UPDATE and DELETE take, and with
    // itself, but still lets other sessions read. One statement locks all the listed tables.
    const QString lock = QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(tables.join(QStringLiteral(", ")));
    // After 20 deadlocks in a row, this holds the last failure, and that failure is returned.
    Status last;
    for (int attempt = 0; attempt < 20; ++attempt) {
        // A failed statement aborts the whole transaction. Rolling back to this savepoint makes
        // the transaction usable again, so the lock can be asked for once more.
        if (Status s = db.execute(QStringLiteral("SAVEPOINT tavo_close_lock")); !s)
            return s;
        last = db.execute(lock);
        if (last)
            return db.execute(QStringLiteral("RELEASE SAVEPOINT tavo_close_lock"));
        // Only the server's deadlock code (40P01) leads to another try; any other error is
        // returned at once.
        if (!last.detail().contains(QLatin1String("(40P01)")))
            return last;
        if (Status s = db.execute(QStringLiteral("ROLLBACK TO SAVEPOINT tavo_close_lock")); !s)
            return s;
    }
    return last;
}

} // namespace

// Must run inside the caller's open transaction: LOCK TABLE and SAVEPOINT need one, and the locks
// are held until that transaction ends.
Status closeForWrites(db::Database &db, const QString &schema)
{
    static const QRegularExpression yearSchema(QStringLiteral("^y[0-9]{4}$"));
    if (!yearSchema.match(schema).hasMatch())
        return refused(QStringLiteral("schema %1").arg(schema));
    auto roles = rolesOf(db);
    if (!roles)
        return roles.status();
    auto tables = tablesOf(db, schema);
    if (!tables)
        return tables.status();
    QStringList names;
    for (const QString &t : tables.value())
        names << schema + QLatin1Char('.') + quoted(t);
    // Every table locked against writers: those still at work finish first, new ones wait, and the
    // triggers below are in place before any of them goes on.
    if (!names.isEmpty())
        if (Status s = lockAgainstWriters(db, names); !s)
            return s;
    // The rights are reset only when both user roles exist, because grantYear names them. Without
    // them, only the triggers are installed.
    if (roleExists(db, roles->clerks) && roleExists(db, roles->admins))
        if (Status s = grantYear(db, schema, roles.value(), false); !s)
            return s;
    return closedYearTriggers(db, schema);
}

// The setting lasts only until the end of the transaction. refuse_closed_year also requires the
// current user to be the owner role, so the caller must have switched to that role as well.
Status allowMaintenance(db::Database &db)
{
    return db.execute(QStringLiteral("SET LOCAL tavo.year_maintenance = 'on'"));
}

Result<bool> appendOnlyLog(db::Database &db)
{
    // On any other database there are no triggers to look for, so the answer is false.
    if (!db.dialect().isPostgres())
        return false;
    // to_regclass resolves tbl_process through the connection's search_path, so this checks
    // whichever year the connection has open.
    auto n = db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM pg_trigger WHERE tgname = 'tavo_append_only' "
                                           "AND tgrelid = to_regclass('tbl_process')"));
    if (!n)
        return n.status();
    return n.value() > 0;
}

// Lists other client connections to the same database. This process's own connections are left out
// by their application-name prefix. When a schema is given, seats whose application name names
// another year are also left out. Seats whose name names no year are kept.
Result<QList<Seat>> otherSeats(db::Database &db, const QString &schema)
{
    db::Query q(db, QStringLiteral("SELECT usename::text, COALESCE(application_name, ''), "
                                   "COALESCE(host(client_addr), '') FROM pg_stat_activity "
                                   "WHERE datid = (SELECT oid FROM pg_database WHERE datname = current_database()) "
                                   "AND pid <> pg_backend_pid() AND COALESCE(backend_type, 'client backend') = 'client backend' "
                                   "ORDER BY usename, client_addr"));
    if (!q.exec())
        return q.status();
    const QString mine = db::seatApplicationPrefix();
    QList<Seat> out;
    while (q.next()) {
        const QString app = q.value(1).toString();
        if (app.startsWith(mine))
            continue;   // this process's own connections
        const QString seatSchema = db::seatSchemaOf(app);
        if (!schema.isEmpty() && !seatSchema.isEmpty() && seatSchema != schema)
            continue;   // a seat that works in another year
        const QString client = q.value(2).toString();
        // A connection without a client address is shown as "local".
        out.push_back({q.value(0).toString(), seatSchema, client.isEmpty() ? QStringLiteral("local") : client, {}});
    }
    // A user's login is named by the user's name in the year.
    static const QRegularExpression yearSchema(QStringLiteral("^y[0-9]{4}$"));
    auto roles = rolesOf(db);
    // When the roles cannot be read, or the schema is not a year's, the list is returned without
    // names.
    if (!roles || !yearSchema.match(schema).hasMatch())
        return out;
    // The prefix passed rolesOf's plain-name check, so it can be put into the pattern without
    // escaping.
    const QRegularExpression login(QStringLiteral("^%1_u([0-9]{1,18})$").arg(roles->prefix));
    for (Seat &seat : out) {
        const auto m = login.match(seat.role);
        if (!m.hasMatch())
            continue;
        // Unquoted names fold to lower case in PostgreSQL, so this reads the same tbl_users table
        // used above. When the query fails or finds no row, the seat's name stays empty.
        db::Query name(db, QStringLiteral("SELECT User_Name FROM %1.tbl_Users WHERE ID = ?").arg(schema));
        name.bind(m.captured(1).toLongLong());
        if (name.exec() && name.next())
            seat.name = name.value(0).toString().trimmed();
    }
    return out;
}

// Builds one text from every seat. A seat with a name reads like "N [x_u7] (local)", and one
// without a name like "x_u7 (local)". The entries are joined with the separator shown.
QString describeSeats(const QList<Seat> &seats)
{
    QStringList names;
    for (const Seat &s : seats)
        names << (s.name.isEmpty() ? QStringLiteral("%1 (%2)").arg(s.role, s.client)
                                   : QStringLiteral("%1 [%2] (%3)").arg(s.name, s.role, s.client));
    return names.join(QStringLiteral("، "));
}

} // namespace tavo::core::serverprivileges
