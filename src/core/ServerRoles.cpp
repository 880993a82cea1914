/*
 * Builds and drives the server roles of an office's users on PostgreSQL. createOfficeRoles() makes
 * the owner, keeper and two group roles and installs four SECURITY DEFINER functions that
 * functionStatements() writes out. The per-user calls go through those functions, so an
 * administrator's session never needs CREATEROLE itself. Every role name comes from the
 * connection's current_database() through the db/OfficeRoles.h helpers. Names pasted into SQL text
 * are first checked by plainName(). giveRolesToExistingUsers() gives the rows already in tbl_Users
 * their roles once the functions exist, and handToOwner() passes the office's objects to the owner
 * role.
 */
#include "core/ServerRoles.h"

#include "db/OfficeRoles.h"
#include "db/Permissions.h"
#include "db/Query.h"
#include "db/ServerLogin.h"

#include <QRegularExpression>

namespace tavo::core::serverroles {

namespace roles = db::officeroles;

namespace {

// Also the name managed() looks up to tell whether an office has the functions at all.
const QString kCreate = QStringLiteral("public.tavo_user_role_create");

// Accepts a lowercase letter followed by up to 62 lowercase letters, digits or underscores, which
// is at most 63 characters, PostgreSQL's identifier length. Such a name needs no quoting, so it
// can be pasted straight into statements. For example "tavo_owner" passes, while "Tavo" or "a-b"
// is refused.
bool plainName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[a-z][a-z0-9_]{0,62}$"));
    return plain.match(name).hasMatch();
}

// Every role name of the office is derived from this value, so the roles follow whichever database
// the connection is in.
Result<QString> officeDatabase(db::Database &db)
{
    db::Query q(db, QStringLiteral("SELECT current_database()"));
    if (!q.exec() || !q.next())
        return q.status();
    return q.value(0).toString();
}

Status refusedName(const QString &name)
{
    return Status::failure(QStringLiteral("نام نقش سرور معتبر نيست."), name);
}

// The four functions, written for one office; every name in them was checked by the caller and
// every role name they build is quoted by format().
QStringList functionStatements(const QString &database)
{
    const QString user = roles::officePrefix(database) + QStringLiteral("_u");
    const QString clerks = roles::clerksRole(database);
    const QString admins = roles::adminsRole(database);
    const QString keeper = roles::keeperRole(database);
    // The role of a user id, refused unless it is a login role of this office.
    const QString ours = QStringLiteral(
        "IF user_id IS NULL OR user_id < 1 THEN RAISE EXCEPTION 'no such user'; END IF; "
        "r := '%1' || user_id; ").arg(user);
    // The password, admin and drop functions require the role to be in this office's clerks group.
    // A role of another office, or one created outside these functions, is refused.
    const QString member = QStringLiteral(
        "IF NOT EXISTS (SELECT 1 FROM pg_auth_members m JOIN pg_roles a ON a.oid = m.member "
        "JOIN pg_roles g ON g.oid = m.roleid WHERE a.rolname = r AND g.rolname = '%1') "
        "THEN RAISE EXCEPTION 'role % is not a user of this office', r; END IF; ").arg(clerks);
    // NULL passes and means "no password". Any other value must start with "SCRAM-SHA-256$", so a
    // clear-text password cannot be stored through these functions.
    const QString verifierOnly = QStringLiteral(
        "IF verifier IS NOT NULL AND verifier !~ '^SCRAM-SHA-256\\$' THEN "
        "RAISE EXCEPTION 'a password is accepted only as a SCRAM verifier'; END IF; ");
    const QString header = QStringLiteral(
        "CREATE OR REPLACE FUNCTION %1 RETURNS %2 LANGUAGE plpgsql SECURITY DEFINER "
        "SET search_path = pg_catalog AS $f$ DECLARE r text; BEGIN ");
    QStringList sql;
    // Raises duplicate_object when the role already exists rather than adopting it. format() with
    // %L turns a NULL verifier into PASSWORD NULL. Only the last literal takes the .arg(clerks,
    // admins), because .arg binds tighter than +.
    sql << header.arg(kCreate + QStringLiteral("(user_id bigint, verifier text, administrator boolean)"),
                      QStringLiteral("text"))
               + ours + verifierOnly
               + QStringLiteral("IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = r) THEN "
                                "RAISE EXCEPTION 'role % exists already', r USING ERRCODE = 'duplicate_object'; END IF; "
                                "EXECUTE format('CREATE ROLE %I LOGIN PASSWORD %L IN ROLE %I', r, verifier, '%1'); "
                                "IF administrator THEN EXECUTE format('GRANT %I TO %I', '%2', r); END IF; "
                                "RETURN r; END $f$")
                     .arg(clerks, admins);
    sql << header.arg(QStringLiteral("public.tavo_user_role_password(user_id bigint, verifier text)"), QStringLiteral("void"))
               + ours + member + verifierOnly
               + QStringLiteral("EXECUTE format('ALTER ROLE %I PASSWORD %L', r, verifier); END $f$");
    // Revokes only when the role really is in the administrators' group, so taking a
    // non-administrator out is a no-op instead of an error.
    sql << header.arg(QStringLiteral("public.tavo_user_role_admin(user_id bigint, administrator boolean)"), QStringLiteral("void"))
               + ours + member
               + QStringLiteral("IF administrator THEN EXECUTE format('GRANT %I TO %I', '%1', r); "
                                "ELSIF EXISTS (SELECT 1 FROM pg_auth_members m JOIN pg_roles a ON a.oid = m.member "
                                "JOIN pg_roles g ON g.oid = m.roleid WHERE a.rolname = r AND g.rolname = '%1') THEN "
                                "EXECUTE format('REVOKE %I FROM %I', '%1', r); END IF; END $f$")
                     .arg(admins);
    sql << header.arg(QStringLiteral("public.tavo_user_role_drop(user_id bigint)"), QStringLiteral("void"))
               + ours + member + QStringLiteral("EXECUTE format('DROP ROLE %I', r); END $f$");
    // Each function goes to the keeper and loses the default EXECUTE for PUBLIC. Only the
    // administrators' group may call it.
    for (const QString &signature : {kCreate + QStringLiteral("(bigint, text, boolean)"),
                                     QStringLiteral("public.tavo_user_role_password(bigint, text)"),
                                     QStringLiteral("public.tavo_user_role_admin(bigint, boolean)"),
                                     QStringLiteral("public.tavo_user_role_drop(bigint)")}) {
        sql << QStringLiteral("ALTER FUNCTION %1 OWNER TO %2").arg(signature, keeper)
            << QStringLiteral("REVOKE ALL ON FUNCTION %1 FROM PUBLIC").arg(signature)
            << QStringLiteral("GRANT EXECUTE ON FUNCTION %1 TO %2").arg(signature, admins);
    }
    return sql;
}

// Used for the two calls that carry a password. The verifier is computed on this side from the
// role name and the password, so the clear text never reaches the SQL statement. An empty password
// leaves a typed null QString, sent as SQL NULL.
Status callWithVerifier(db::Database &db, const QString &sql, qint64 id, const QString &password,
                        const QVariantList &after = {})
{
    auto role = roleOf(db, id);
    if (!role)
        return role.status();
    QVariant verifier{QMetaType::fromType<QString>()};
    if (!password.isEmpty()) {
        auto made = db::serverlogin::scramVerifier(db, role.value(), password);
        if (!made)
            return made.status();
        verifier = made.value();
    }
    db::Query q(db, sql);
    // The bind order must match the placeholders: id, verifier, then the values of `after` in
    // order.
    q.bind(id).bind(verifier);
    for (const QVariant &v : after)
        q.bind(v);
    if (!q.exec())
        return q.status();
    return Status::success();
}

} // namespace

// False on other dialects and also when the lookup query fails. The check needs the exact (bigint,
// text, boolean) signature of the create function.
bool managed(db::Database &db)
{
    if (!db.dialect().isPostgres())
        return false;
    db::Query q(db, QStringLiteral("SELECT CASE WHEN to_regprocedure(?) IS NULL THEN 0 ELSE 1 END"));
    q.bind(kCreate + QStringLiteral("(bigint, text, boolean)"));
    return q.exec() && q.next() && q.value(0).toInt() == 1;
}

const QStringList &administratorKeys()
{
    static const QStringList keys = {QStringLiteral("P_Users"), QStringLiteral("P_Setting"), QStringLiteral("Add_Mali")};
    return keys;
}

// Matches by column name, not position. A key missing from permissionColumns() (index -1) or
// beyond the end of a short set is skipped. Any one granted key makes the user an administrator.
bool isAdministrator(const PermissionSet &granted)
{
    const QStringList &columns = db::permissionColumns();
    for (const QString &key : administratorKeys()) {
        const qsizetype at = columns.indexOf(key);
        if (at >= 0 && at < granted.size() && granted.at(at))
            return true;
    }
    return false;
}

// Builds one flag per permission column in permissionColumns() order. All flags are true except
// the three administrator keys, P_Backup and P_Restore.
PermissionSet clerkDefaults()
{
    QStringList withheld = administratorKeys();
    withheld << QStringLiteral("P_Backup") << QStringLiteral("P_Restore");
    PermissionSet set;
    for (const QString &column : db::permissionColumns())
        set << !withheld.contains(column);
    return set;
}

Result<QString> roleOf(db::Database &db, qint64 id)
{
    auto database = officeDatabase(db);
    if (!database)
        return database.status();
    return roles::userRole(database.value(), id);
}

Status createOfficeRoles(db::Database &db, bool checkStale)
{
    auto database = officeDatabase(db);
    if (!database)
        return database.status();
    const QString owner = roles::ownerRole(database.value());
    const QString admins = roles::adminsRole(database.value());
    const QString clerks = roles::clerksRole(database.value());
    const QString keeper = roles::keeperRole(database.value());
    // The four names are pasted unquoted into the statements below, so each must pass plainName().
    for (const QString &name : {owner, admins, clerks, keeper})
        if (!plainName(name))
            return refusedName(name);
    if (checkStale) {
        // Login roles left by an earlier office of the same name would let their old passwords in.
        db::Query stale(db, QStringLiteral("SELECT rolname FROM pg_roles WHERE rolname ~ ? ORDER BY rolname"));
        // Matches only names of the form prefix + "_u" + digits. The first one found, in name
        // order, is quoted in the message.
        stale.bind(QStringLiteral("^") + roles::officePrefix(database.value()) + QStringLiteral("_u[0-9]+$"));
        if (!stale.exec())
            return stale.status();
        if (stale.next())
            return Status::failure(QStringLiteral("نقش هاي کاربران دفتر ديگري به همين نام روي سرور مانده است (مانند %1)؛ "
                                                  "آن ها را با DROP ROLE حذف کنيد و دوباره آماده سازي کنيد.")
                                       .arg(stale.text(QStringLiteral("rolname"))));
    }
    // Creates a role only when it is missing, so a second run leaves existing roles alone. The
    // ALTER ROLE lines that follow then force the needed attributes on roles that already existed.
    const QString makeRole = QStringLiteral(
        "DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '%1') THEN CREATE ROLE %1 NOLOGIN%2; END IF; END $$");
    QStringList sql{makeRole.arg(owner, QString()), makeRole.arg(admins, QStringLiteral(" NOINHERIT")),
                    makeRole.arg(clerks, QString()), makeRole.arg(keeper, QStringLiteral(" CREATEROLE")),
                    // The owner, whose role administrators take for the office's tasks, makes no role.
                    QStringLiteral("ALTER ROLE %1 NOLOGIN NOCREATEROLE").arg(owner),
                    QStringLiteral("ALTER ROLE %1 NOLOGIN CREATEROLE").arg(keeper),
                    // Newer servers let a role that creates roles grant only groups it administers.
                    QStringLiteral("GRANT %1, %2 TO %3 WITH ADMIN OPTION").arg(admins, clerks, keeper),
                    // A set-up role that is not the server's superuser (but may create roles) hands
                    // its objects to the owner and the keeper only as a member of them.
                    QStringLiteral("DO $$ BEGIN IF NOT (SELECT rolsuper FROM pg_roles WHERE rolname = current_user) THEN "
                                   "EXECUTE format('GRANT %I, %I TO %I', '%1', '%2', current_user); END IF; END $$")
                        .arg(owner, keeper),
                    // The owner keeps the list of years in the public schema.
                    QStringLiteral("GRANT USAGE, CREATE ON SCHEMA public TO %1").arg(owner)};
    sql << functionStatements(database.value());
    // Statements run one by one and the first failure is returned, so the ones before it have
    // already been executed.
    for (const QString &statement : sql)
        if (Status s = db.execute(statement); !s)
            return s;
    return Status::success();
}

Status handToOwner(db::Database &db, const QStringList &schemas)
{
    auto database = officeDatabase(db);
    if (!database)
        return database.status();
    const QString owner = roles::ownerRole(database.value());
    if (!plainName(owner))
        return refusedName(owner);
    for (const QString &schema : schemas)
        if (!plainName(schema))
            return refusedName(schema);
    // Builds the IN list of quoted names. For schemas a and b this is 'a','b'.
    QStringList quoted;
    for (const QString &schema : schemas)
        quoted << u'\'' + schema + u'\'';
    const QString list = quoted.join(QLatin1Char(','));
    QStringList sql;
    for (const QString &schema : schemas)
        sql << QStringLiteral("ALTER SCHEMA %1 OWNER TO %2").arg(schema, owner);
    // Tables, views and the sequences no column owns (those follow their table).
    sql << QStringLiteral(
               "DO $$ DECLARE r record; BEGIN FOR r IN SELECT c.oid::regclass AS rel FROM pg_class c "
               "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname IN (%1) AND c.relkind IN ('r','p','v','m','S','f') "
               "AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_class'::regclass AND d.objid = c.oid "
               "AND d.deptype IN ('a','i')) LOOP EXECUTE format('ALTER TABLE %s OWNER TO %I', r.rel, '%2'); END LOOP; "
               "FOR r IN SELECT p.oid::regprocedure AS fn FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
               "WHERE n.nspname IN (%1) LOOP EXECUTE format('ALTER ROUTINE %s OWNER TO %I', r.fn, '%2'); END LOOP; END $$")
               .arg(list, owner)
        << QStringLiteral("DO $$ BEGIN IF to_regclass('public.tavo_office_years') IS NOT NULL THEN "
                          "ALTER TABLE public.tavo_office_years OWNER TO %1; END IF; END $$").arg(owner);
    for (const QString &statement : sql)
        if (Status s = db.execute(statement); !s)
            return s;
    return Status::success();
}

Status createUserRole(db::Database &db, qint64 id, const QString &password, bool administrator)
{
    // The administrator flag binds to the create function's third parameter, after id and
    // verifier.
    return callWithVerifier(db, QStringLiteral("SELECT %1(?, ?, ?)").arg(kCreate), id, password, {administrator});
}

Status setUserRolePassword(db::Database &db, qint64 id, const QString &password)
{
    // An empty password sends NULL, which leaves the role with no usable password.
    return callWithVerifier(db, QStringLiteral("SELECT public.tavo_user_role_password(?, ?)"), id, password);
}

Status setUserRoleAdministrator(db::Database &db, qint64 id, bool administrator)
{
    // Raises on the server when the role is not a user of this office.
    db::Query q(db, QStringLiteral("SELECT public.tavo_user_role_admin(?, ?)"));
    q.bind(id).bind(administrator);
    if (!q.exec())
        return q.status();
    return Status::success();
}

Status dropUserRole(db::Database &db, qint64 id)
{
    db::Query q(db, QStringLiteral("SELECT public.tavo_user_role_drop(?)"));
    q.bind(id);
    if (!q.exec())
        return q.status();
    return Status::success();
}

Result<QStringList> giveRolesToExistingUsers(db::Database &db)
{
    // Collects every user first, so the role lookups and creations below run only after the read
    // of tbl_Users is finished.
    auto database = officeDatabase(db);
    if (!database)
        return database.status();
    QStringList columns;
    for (const QString &key : administratorKeys())
        columns << db::Dialect::ident(key);
    db::Query users(db, QStringLiteral("SELECT ID, %1 FROM tbl_Users ORDER BY ID").arg(columns.join(QStringLiteral(", "))));
    if (!users.exec())
        return users.status();
    QList<std::pair<qint64, bool>> found;
    while (users.next()) {
        bool admin = false;
        // Column 0 is ID, so the administrator keys start at column 1. Any true key makes the user
        // an administrator.
        for (int i = 0; i < administratorKeys().size(); ++i)
            admin = admin || users.value(i + 1).toBool();
        found << std::pair{users.integer(QStringLiteral("ID")), admin};
    }
    QStringList made;
    for (const auto &[id, admin] : found) {
        const QString role = roles::userRole(database.value(), id);
        auto exists = db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM pg_roles WHERE rolname = ?"), {role});
        if (!exists)
            return exists.status();
        // Roles that already exist are left as they are and not reported, so a second run makes
        // only what is missing.
        if (exists.value() > 0)
            continue;
        // Made with an empty password, so the role has no usable password. The user with
        // Users::AdministratorId is always put in the administrators' group.
        if (Status s = createUserRole(db, id, {}, admin || id == Users::AdministratorId); !s)
            return s;
        made << role;
    }
    // The users' own password hashes are no longer the way in.
    if (Status s = db.execute(QStringLiteral("UPDATE tbl_Users SET User_Password = NULL")); !s)
        return s;
    return made;
}

} // namespace tavo::core::serverroles
