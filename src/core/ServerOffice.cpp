#include "core/ServerOffice.h"

#include "core/DataFolder.h"
#include "core/FiscalYears.h"
#include "core/ServerPrivileges.h"
#include "core/ServerRoles.h"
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
        return Status::failure(QStringLiteral("آدرس بانک اطلاعاتي سرور معتبر نيست."), db::withoutPassword(where.address));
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

// The server's rules on an office just set up: its roles where they are missing, then every
// grant, policy and trigger.
Status officePrivileges(db::Database &db)
{
    if (Status s = serverprivileges::ensureRoles(db); !s)
        return s;
    return serverprivileges::apply(db);
}

// A year just built: its users' rights, on a connection that acts as the owner where the office
// has one (an office of the older set-up gets them at its upgrade).
Status yearPrivileges(db::Database &db, const QString &schema)
{
    auto may = serverprivileges::mayActAsOwner(db);
    if (!may)
        return may.status();
    if (!may.value())
        return Status::success();
    return serverprivileges::applyYear(db, schema, true);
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
    if (Status s = officePrivileges(db); !s)
        return s;
    return tx.commit();
}

Status refuseWhileSeatsOpen(db::Database &office, const QString &year, bool force)
{
    if (force)
        return Status::success();
    auto seats = serverprivileges::otherSeats(office, schemaOf(year));
    if (!seats)
        return seats.status();
    if (seats->isEmpty())
        return Status::success();
    return Status::failure(QStringLiteral("اين کاربران هنوز به سال مالي %1 سرور وصل هستند: %2\n"
                                          "از آنها بخواهيد از نرم افزار خارج شوند و دوباره سعي کنيد؛ يا اگر مي دانيد که "
                                          "کاري در دست ندارند، با --force ادامه دهيد (نوشتن آنها در سال مالي قديم از آن "
                                          "پس پذيرفته نمي شود).")
                               .arg(year, serverprivileges::describeSeats(seats.value())));
}

Result<QString> closeYear(const QString &address, const QDate &today, const YearCarry &carry, bool force)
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
    auto mayClose = serverprivileges::mayActAsOwner(*office.value());
    if (!mayClose)
        return mayClose.status();
    if (!mayClose.value())
        return Status::failure(QStringLiteral("سال مالي سرور را فقط مدير سيستم مي بندد. دفتري که هنوز يک کاربر مشترک براي "
                                              "همه سيستم ها دارد، پيش از آن با --upgrade به روز مي شود."));
    if (Status s = refuseWhileSeatsOpen(*office.value(), current->year, force); !s)
        return s;

    auto from = db::Database::open(current->location);
    if (!from)
        return from.status();
    auto to = openOffice(address);
    if (!to)
        return to.status();
    for (db::Database *db : {from.value().get(), to.value().get()})
        if (Status s = serverprivileges::actAsOwner(*db); !s)
            return s;
    // The old year is closed for writes first, in the transaction that then reads it: a posting
    // still at work finishes before, every later one is refused, so the balances carried are the
    // year's last and nothing a seat was told was saved is left behind.
    db::Transaction hold(*from.value());
    if (!hold.active())
        return hold.status();
    if (Status s = serverprivileges::allowMaintenance(*from.value()); !s)
        return s;
    db::Query closing(*from.value(), QStringLiteral("UPDATE tbl_Sal_Mali SET Tarikh_Payan = ?, State = ?"));
    closing.bind(modDate::toJalali(today)).bind(modSecurity::scramble(yearstate::closedState()));
    if (!closing.exec())
        return closing.status();
    if (Status s = serverprivileges::closeForWrites(*from.value(), schemaOf(current->year)); !s)
        return s;

    // The next year whole or not at all, registered as current in the same transaction; the
    // schema of an earlier try that never got registered is made anew.
    db::Database &db = *to.value();
    db::Transaction build(db);
    if (!build.active())
        return build.status();
    if (Status s = db.execute(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schemaOf(next))); !s)
        return s;
    if (Status s = buildYear(db, next, today); !s)
        return s;
    if (carry)
        if (Status s = carry(*from.value(), db, current->year, next); !s)
            return s;
    if (Status s = db::useSchema(db, {}); !s)
        return s;
    db::Query lock(db, QStringLiteral("SELECT sal FROM %1 WHERE is_current FOR UPDATE").arg(kYears));
    if (!lock.exec())
        return lock.status();
    if (!lock.next() || lock.text(QStringLiteral("sal")) != current->year)
        return Status::failure(QStringLiteral("سال مالي جاري سرور در همين حال تغيير کرد؛ دوباره سعي کنيد."));
    db::Query off(db, QStringLiteral("UPDATE %1 SET is_current = FALSE WHERE is_current").arg(kYears));
    if (!off.exec())
        return off.status();
    db::Query add(db, QStringLiteral("INSERT INTO %1 (sal, schema_name, is_current) VALUES (?, ?, TRUE)").arg(kYears));
    add.bind(next).bind(schemaOf(next));
    if (!add.exec())
        return add.status();
    if (Status s = yearPrivileges(db, schemaOf(next)); !s)
        return s;
    // The old year closed first: should the new one then fail to commit, the old year stays
    // closed and current, nothing is lost, and closing again finishes the work.
    if (Status s = hold.commit(); !s)
        return s;
    if (Status s = build.commit(); !s)
        return Status::failure(QStringLiteral("سال مالي %1 بسته شد ولي سال مالي %2 ثبت نشد؛ بستن سال مالي را دوباره "
                                              "اجرا کنيد.").arg(current->year, next),
                               s.detail());
    return next;
}

} // namespace tavo::core::office
