#include "core/ServerOffice.h"

#include "core/ServerRoles.h"
#include "core/DataFolder.h"
#include "core/FiscalYears.h"
#include "core/Startup.h"
#include "db/Query.h"
#include "db/Schema.h"
#include "db/ServerSchemas.h"
#include "db/Transaction.h"
#include "util/Scramble.h"
#include "util/JalaliDate.h"

namespace tavo::core::office {

namespace {

const QString kYears = QStringLiteral("public.tavo_office_years");

Status refusedYear(const QString &year)
{
    return Status::failure(DataFolder::yearRefusal(year));
}

Result<db::DatabasePtr> openOffice(const QString &address)
{
    const db::Location where = db::Location::postgres(db::addressInSchema(address, {}));
    if (!db::PgAddress::parse(where.address))
        return Status::failure(QStringLiteral("آدرس بانک اطلاعاتي سرور معتبر نيست."), where.address);
    return db::Database::open(where);
}

bool hasYearList(db::Database &db)
{
    db::Query q(db, QStringLiteral("SELECT CASE WHEN to_regclass(?) IS NULL THEN 0 ELSE 1 END"));
    q.bind(kYears);
    return q.exec() && q.next() && q.value(0).toInt() == 1;
}

// The statements that make the list of years; names from the code.
QStringList yearListStatements()
{
    return {
        QStringLiteral("CREATE TABLE %1 (sal TEXT PRIMARY KEY, schema_name TEXT NOT NULL UNIQUE, "
                       "is_current BOOLEAN NOT NULL DEFAULT FALSE)")
            .arg(kYears),
        // At most one current year, whatever two administrators do at the same moment.
        QStringLiteral("CREATE UNIQUE INDEX tavo_office_one_current ON %1 (is_current) WHERE is_current").arg(kYears),
        // Seats read the list; only its owner (the administrator's role) changes it, whatever
        // default privileges the office gives the seats' role on tables.
        QStringLiteral("DO $$ DECLARE r record; BEGIN "
                       "FOR r IN SELECT DISTINCT grantee FROM information_schema.role_table_grants "
                       "WHERE table_schema = 'public' AND table_name = 'tavo_office_years' AND grantee <> current_user "
                       "LOOP EXECUTE format('REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON public.tavo_office_years FROM %s', "
                       "CASE WHEN r.grantee = 'PUBLIC' THEN 'PUBLIC' ELSE quote_ident(r.grantee) END); END LOOP; END $$"),
    };
}

// A year's tables in its own schema, with the template's rows, stamped as the year.
Status buildYear(db::Database &db, const QString &year, const QDate &today)
{
    const QString schema = schemaOf(year);
    // The schema name is made here from four checked digits.
    if (Status s = db.execute(QStringLiteral("CREATE SCHEMA %1").arg(schema)); !s)
        return s;
    if (Status s = db::useSchema(db, schema); !s)
        return s;
    if (Status s = buildYearDatabase(db); !s)
        return s;
    return yearstate::stamp(db, year, today);
}

// The office's roles, the administrator's login role with the password typed at the set-up, and
// the office's objects handed to the owner role. No password hash of ours stays on the server.
Status setUpUserRoles(db::Database &db, const QString &year, const QString &adminPassword)
{
    if (Status s = serverroles::createOfficeRoles(db); !s)
        return s;
    if (Status s = db.execute(QStringLiteral("UPDATE tbl_Users SET User_Password = NULL")); !s)
        return s;
    if (Status s = serverroles::createUserRole(db, 1, adminPassword, true); !s)
        return s;
    return serverroles::handToOwner(db, {schemaOf(year)});
}

} // namespace

QString schemaOf(const QString &year)
{
    return QStringLiteral("y") + year;
}

QString notEmptyMessage()
{
    return QStringLiteral("اين بانک اطلاعاتي خالي نيست و اطلاعات ديگري در آن هست؛ سرور دفتر فقط روي بانک اطلاعاتي "
                          "خالي آماده مي شود و اين بانک اطلاعاتي تغيير داده نشد.");
}

QString emptyMessage()
{
    return QStringLiteral("ارتباط با سرور برقرار شد، ولي جدول هاي برنامه در اين بانک اطلاعاتي نيست: بانک اطلاعاتي "
                          "خالي است. مدير سيستم آن را از صفحه تنظيمات شبکه (آماده سازي سرور) آماده مي کند.");
}

Result<Content> examine(db::Database &db)
{
    if (hasYearList(db))
        return Content::Office;
    if (db.applicationId() == db::Schema::applicationId(db::DatabaseKind::FiscalYear))
        return Content::OneYear;
    // Anything of anyone: a table, view or sequence in any schema, or a schema of its own.
    db::Query q(db, QStringLiteral(
                        "SELECT (SELECT COUNT(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                        "        WHERE n.nspname NOT IN ('pg_catalog', 'information_schema') "
                        "          AND n.nspname NOT LIKE 'pg\\_toast%' AND n.nspname NOT LIKE 'pg\\_temp%') "
                        "     + (SELECT COUNT(*) FROM pg_namespace WHERE nspname NOT IN ('pg_catalog', "
                        "        'information_schema', 'public') AND nspname NOT LIKE 'pg\\_%')"));
    if (!q.exec() || !q.next())
        return q.status();
    return q.value(0).toLongLong() == 0 ? Content::Empty : Content::Other;
}

Result<QList<Year>> years(db::Database &office)
{
    db::Query q(office, QStringLiteral("SELECT sal, schema_name, CASE WHEN is_current THEN 1 ELSE 0 END AS cur "
                                       "FROM %1 ORDER BY sal").arg(kYears));
    if (!q.exec())
        return q.status();
    QList<Year> out;
    while (q.next()) {
        Year y{q.text(QStringLiteral("sal")), q.text(QStringLiteral("schema_name")), q.value(2).toInt() == 1};
        // Only a row that is a year of ours names a schema we open.
        if (DataFolder::isYear(y.year) && y.schema == schemaOf(y.year))
            out << y;
    }
    return out;
}

Result<Place> place(const QString &address)
{
    auto office = openOffice(address);
    if (!office)
        return office.status();
    auto content = examine(*office.value());
    if (!content)
        return content.status();
    switch (content.value()) {
    case Content::Empty:
        return Status::failure(emptyMessage());
    case Content::Other:
        return Status::failure(QStringLiteral("ارتباط با سرور برقرار شد، ولي جدول هاي برنامه در اين بانک اطلاعاتي نيست: "
                                              "بانک اطلاعاتي به برنامه ديگري تعلق دارد."));
    case Content::OneYear:
        return Place{{}, db::Location::postgres(db::addressInSchema(address, {}))};
    case Content::Office:
        break;
    }
    auto list = years(*office.value());
    if (!list)
        return list.status();
    const QString wanted = db::ownKey(address, QStringLiteral("year"));
    for (const Year &y : list.value()) {
        if (wanted.isEmpty() ? y.current : y.year == wanted)
            return Place{y.year, db::Location::postgres(db::addressInSchema(address, y.schema))};
    }
    if (!wanted.isEmpty())
        return Status::failure(QStringLiteral("سال مالي %1 در سرور دفتر نيست.").arg(db::shownPath(wanted)));
    return Status::failure(Startup::noDefaultYearMessage());
}

Status setUp(const QString &address, const QString &year, const QString &adminPassword, const QDate &today)
{
    if (!DataFolder::isYear(year))
        return refusedYear(year);
    if (adminPassword.isEmpty())
        return Status::failure(QStringLiteral("رمز عبور نمي تواند خالي باشد."));
    auto office = openOffice(address);
    if (!office)
        return office.status();
    db::Database &db = *office.value();
    db::Transaction tx(db);
    if (!tx.active())
        return tx.status();
    // Decided inside the transaction: a second set-up at the same moment fails on the list's name.
    auto content = examine(db);
    if (!content)
        return content.status();
    if (content.value() != Content::Empty)
        return Status::failure(notEmptyMessage());
    for (const QString &sql : yearListStatements())
        if (Status s = db.execute(sql); !s)
            return s;
    if (Status s = buildYear(db, year, today); !s)
        return s;
    // Several seats tell their users apart: the login is asked from the start.
    if (Status s = db.execute(QStringLiteral("UPDATE tbl_Setting SET Password_Check = TRUE")); !s)
        return s;
    db::Query add(db, QStringLiteral("INSERT INTO %1 (sal, schema_name, is_current) VALUES (?, ?, TRUE)").arg(kYears));
    add.bind(year).bind(schemaOf(year));
    if (!add.exec())
        return add.status();
    if (Status s = setUpUserRoles(db, year, adminPassword); !s)
        return s;
    return tx.commit();
}

Result<QString> closeYear(const QString &address, const QDate &today, const YearCarry &carry)
{
    auto current = place(address);
    if (!current)
        return current.status();
    if (current->year.isEmpty())
        return Status::failure(QStringLiteral("اين بانک اطلاعاتي سرور دفتر نيست و سال هاي مالي در آن نگهداري نمي شود."));
    const QString next = QString::number(current->year.toInt() + 1);
    if (!DataFolder::isYear(next))
        return refusedYear(next);

    auto office = openOffice(address);
    if (!office)
        return office.status();
    auto list = years(*office.value());
    if (!list)
        return list.status();
    for (const Year &y : list.value())
        if (y.year == next)
            return Status::failure(QStringLiteral(".سال مالي   '") + next + QStringLiteral("'   قبلا ايجاد شده است"));

    auto from = db::Database::open(current->location);
    if (!from)
        return from.status();
    auto to = openOffice(address);
    if (!to)
        return to.status();
    // The old year is read as one snapshot, whatever a seat still writes meanwhile.
    db::Transaction snapshot(*from.value());
    if (!snapshot.active())
        return snapshot.status();
    if (Status s = from.value()->execute(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ")); !s)
        return s;
    // Postings wait until the year is closed, so the balances carried are the year's last.
    if (Status s = from.value()->execute(QStringLiteral("LOCK TABLE tbl_Sanad, tbl_Moein IN SHARE MODE")); !s)
        return s;
    {
        // The next year whole or not at all; the schema of an earlier try that never got
        // registered is made anew.
        db::Transaction build(*to.value());
        if (!build.active())
            return build.status();
        if (Status s = to.value()->execute(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schemaOf(next))); !s)
            return s;
        if (Status s = buildYear(*to.value(), next, today); !s)
            return s;
        if (carry)
            if (Status s = carry(*from.value(), *to.value(), current->year, next); !s)
                return s;
        if (Status s = build.commit(); !s)
            return s;
    }

    db::Database &db = *office.value();
    db::Transaction tx(db);
    if (!tx.active())
        return tx.status();
    db::Query lock(db, QStringLiteral("SELECT sal FROM %1 WHERE is_current FOR UPDATE").arg(kYears));
    if (!lock.exec())
        return lock.status();
    if (!lock.next() || lock.text(QStringLiteral("sal")) != current->year)
        return Status::failure(QStringLiteral("سال مالي جاري سرور در همين حال تغيير کرد؛ دوباره سعي کنيد."));
    // The old year's state row, named through its schema (made here from four checked digits).
    db::Query closing(db, QStringLiteral("UPDATE %1.tbl_Sal_Mali SET Tarikh_Payan = ?, State = ?").arg(schemaOf(current->year)));
    closing.bind(modDate::toJalali(today)).bind(modSecurity::scramble(yearstate::closedState()));
    if (!closing.exec())
        return closing.status();
    db::Query off(db, QStringLiteral("UPDATE %1 SET is_current = FALSE WHERE is_current").arg(kYears));
    if (!off.exec())
        return off.status();
    db::Query add(db, QStringLiteral("INSERT INTO %1 (sal, schema_name, is_current) VALUES (?, ?, TRUE)").arg(kYears));
    add.bind(next).bind(schemaOf(next));
    if (!add.exec())
        return add.status();
    if (Status s = tx.commit(); !s)
        return s;
    snapshot.rollback();   // it only read
    return next;
}

} // namespace tavo::core::office
