#include "core/ServerUpgrade.h"

#include "core/ServerOffice.h"
#include "core/ServerPrivileges.h"
#include "core/ServerRoles.h"
#include "db/Query.h"
#include "db/Schema.h"
#include "db/ServerSchemas.h"
#include "db/Transaction.h"

namespace tavo::core::office {

namespace {

Result<bool> superuser(db::Database &db)
{
    auto n = db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM pg_roles WHERE rolname = session_user AND rolsuper"));
    if (!n)
        return n.status();
    return n.value() > 0;
}

// An administrator (a member of the owner's role), or the server's superuser.
Result<bool> mayUpgrade(db::Database &db)
{
    auto owner = serverprivileges::mayActAsOwner(db);
    if (!owner)
        return owner.status();
    if (owner.value())
        return true;
    return superuser(db);
}

QString onlyAdministrator()
{
    return QStringLiteral("دفتر را فقط مدير سيستم به روز مي کند: اين کار را با کاربر مدير سيستم انجام دهيد. دفتري که هنوز "
                          "يک کاربر مشترک براي همه سيستم ها دارد، يک بار با کاربر اصلي سرور (postgres) به روز مي شود.");
}

// The numbered upgrades of one year, as the owner, inside one transaction; an old year that is
// closed lets the owner in for them alone.
Status upgradeYear(const QString &address, const QString &schema)
{
    auto year = db::Database::open(db::Location::postgres(db::addressInSchema(address, schema)));
    if (!year)
        return year.status();
    db::Database &db = *year.value();
    if (Status s = serverprivileges::actAsOwner(db); !s)
        return s;
    db::Transaction tx(db);
    if (!tx.active())
        return tx.status();
    if (Status s = serverprivileges::allowMaintenance(db); !s)
        return s;
    if (Status s = db::Schema::openCheck(db, db::DatabaseKind::FiscalYear); !s)
        return s;
    return tx.commit();
}

// Users of the current year without a login role of their own get one (an office of the older
// set-up, where every seat shared one login).
Status rolesForExistingUsers(const QString &address)
{
    auto where = place(address);
    if (!where)
        return where.status();
    auto year = db::Database::open(where->location);
    if (!year)
        return year.status();
    auto made = serverroles::giveRolesToExistingUsers(*year.value());
    return made ? Status::success() : made.status();
}

} // namespace

Result<int> upgrade(const QString &address)
{
    auto opened = db::Database::open(db::Location::postgres(db::addressInSchema(address, {})));
    if (!opened)
        return opened.status();
    db::Database &office = *opened.value();
    auto content = examine(office);
    if (!content)
        return content.status();
    if (content.value() != Content::Office)
        return Status::failure(QStringLiteral("اين بانک اطلاعاتي سرور دفتر نيست و سال هاي مالي در آن نگهداري نمي شود."));
    auto may = mayUpgrade(office);
    if (!may)
        return may.status();
    if (!may.value())
        return Status::failure(onlyAdministrator());
    // An office of the older set-up gets its roles, and its users their own logins, first. The
    // server's superuser also renews the functions that keep the users' roles.
    auto su = superuser(office);
    if (!su)
        return su.status();
    if (su.value())
        if (Status s = serverroles::createOfficeRoles(office, false); !s)
            return s;
    if (Status s = serverprivileges::ensureRoles(office); !s)
        return s;
    if (Status s = rolesForExistingUsers(address); !s)
        return s;
    // The office's objects go to the owner before the owner upgrades them; the rules are applied
    // again once the tables are the new ones.
    if (Status s = serverprivileges::apply(office); !s)
        return s;
    auto list = years(office);
    if (!list)
        return list.status();
    for (const Year &y : list.value())
        if (Status s = upgradeYear(address, y.schema); !s)
            return Status::failure(QStringLiteral("سال مالي %1 به روز نشد: %2").arg(y.year, s.message()), s.detail());
    if (Status s = serverprivileges::apply(office); !s)
        return s;
    return db::Schema::currentVersion(db::DatabaseKind::FiscalYear);
}

QString officeOlderMessage(int officeVersion, int programVersion)
{
    return QStringLiteral("سرور دفتر هنوز با نسخه قبلي برنامه کار مي کند (نسخه جدول ها %1) و اين برنامه نسخه %2 را "
                          "مي خواهد. مدير سيستم دفتر را به روز مي کند: با ورود مدير سيستم در همين نسخه برنامه، يا با "
                          "دستور tavo-transport --server <آدرس سرور> --upgrade. تا آن وقت اين سيستم با سرور کار نمي کند و "
                          "چيزي در سرور تغيير نکرد؛ سيستم هاي ديگر دفتر هم بايد به همين نسخه برنامه برسند.")
        .arg(officeVersion)
        .arg(programVersion);
}

QString officeNewerMessage(int officeVersion, int programVersion)
{
    return QStringLiteral("سرور دفتر با نسخه جديدتري از برنامه کار مي کند (نسخه جدول ها %1؛ اين برنامه تا نسخه %2 را "
                          "مي شناسد). برنامه اين سيستم را به همان نسخه اي برسانيد که دفتر با آن کار مي کند؛ تا آن وقت "
                          "اين سيستم با سرور کار نمي کند و چيزي در سرور تغيير نکرد.")
        .arg(officeVersion)
        .arg(programVersion);
}

Status checkVersion(db::Database &year)
{
    if (!year.dialect().isPostgres() || db::schemaIn(year.location().address).isEmpty())
        return Status::success();   // a file, or a server year of the older one-database layout
    if (year.applicationId() != db::Schema::applicationId(db::DatabaseKind::FiscalYear))
        return Status::success();   // not ours: the usual check names it
    const int office = year.schemaVersion();
    const int program = db::Schema::currentVersion(db::DatabaseKind::FiscalYear);
    if (office == program)
        return Status::success();
    if (office > program)
        return Status::failure(officeNewerMessage(office, program), QStringLiteral("schema version %1").arg(office));
    auto may = mayUpgrade(year);
    if (!may)
        return may.status();
    if (!may.value())
        return Status::failure(officeOlderMessage(office, program), QStringLiteral("schema version %1").arg(office));
    auto done = upgrade(year.location().address);
    return done ? Status::success() : done.status();
}

} // namespace tavo::core::office
