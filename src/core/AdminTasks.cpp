#include "core/AdminTasks.h"

#include "core/Authentication.h"
#include "core/FolderRepair.h"
#include "core/MainWindowLogic.h"
#include "core/ServerConnection.h"
#include "core/NewFiscalYear.h"
#include "core/ServerOffice.h"
#include "core/YearCarryForward.h"
#include "core/OfficeGenerator.h"
#include "core/NetworkLogin.h"
#include "core/ServerRoles.h"
#include "core/Startup.h"
#include "core/Users.h"
#include "db/OfficeRoles.h"
#include "db/Query.h"
#include "db/Transaction.h"

namespace tavo::core {

Status createYearNonInteractive(const DataFolder &folder, const QString &year, const QDate &today)
{
    if (!DataFolder::isYear(year))
        return Status::failure(DataFolder::yearRefusal(year));
    Startup startup(folder);
    if (Status s = startup.openSettings(); !s)
        return s;
    FiscalYearRegistry registry(startup.settings(), folder);
    auto years = registry.list();
    if (!years)
        return years.status();
    auto created = startup.createYear(year, today, years->isEmpty());
    return created ? Status::success() : created.status();
}

namespace {

// The year a start would open: the default year of the data folder, or the server's year.
Result<db::DatabasePtr> openDefaultYear(const DataFolder &folder)
{
    Startup startup(folder);
    if (Status s = startup.openSettings(); !s)
        return s;
    auto plan = startup.plan(QDate::currentDate());
    if (!plan)
        return plan.status();
    if (plan->kind != Startup::Plan::OpenYear && plan->kind != Startup::Plan::Network)
        return Status::failure(Startup::noDefaultYearMessage());
    auto where = plan->kind == Startup::Plan::Network ? Startup::networkYear(plan->location) : plan->location;
    if (!where)
        return where.status();
    auto db = Startup::openYear(where.value());
    if (!db)
        return Status::failure(Startup::cannotOpenYearMessage(plan->year, db.message()), db.status().detail());
    return db;
}

} // namespace

Status resetAdministratorPassword(const DataFolder &folder, const QString &password)
{
    if (password.isEmpty())
        return Status::failure(QStringLiteral("رمز عبور نمي تواند خالي باشد."));
    auto db = openDefaultYear(folder);
    if (!db)
        return db.status();
    // On the office's server the password is the administrator's role's, set on the server.
    if (serverroles::managed(*db.value())) {
        const auto server = db::PgAddress::parse(db.value()->location().address);
        return Status::failure(networklogin::forgottenPasswordText(true, server ? server->database : QString()));
    }
    return Authentication(*db.value()).setPassword(1, password);
}

Result<std::unique_ptr<Session>> openDefaultYearSession(const DataFolder &folder)
{
    auto db = openDefaultYear(folder);
    if (!db)
        return db.status();
    auto session = std::make_unique<Session>(folder);
    session->fiscalYear = yearstate::yearOf(*db.value());
    session->setDatabase(std::move(db.value()));
    if (const auto word = readCurrencyWord(session->db()); word && !word->isEmpty())
        session->currencyWord = word.value();
    return session;
}

Status pointAtServer(const DataFolder &folder, const QString &address)
{
    // Nobody logs in here: the seat only needs the server to answer. Its users log in at its login.
    if (const auto found = serverconnection::reach(address); !found.ok())
        return found.status;
    Startup startup(folder);
    if (Status s = startup.openSettings(); !s)
        return s;
    return FiscalYearRegistry(startup.settings(), folder).saveNetwork({true, address.trimmed()});
}

UserAdded addServerUser(const QString &address, const QString &name, const QString &password, const QString &like)
{
    auto refused = [](const QString &why) { return UserAdded{Status::failure(why), true, {}}; };
    auto failed = [](const Status &why) { return UserAdded{why, false, {}}; };
    if (Authentication::nameKey(name).isEmpty() || password.isEmpty())
        return refused(Users::nameAndPasswordRequired());
    if (const QString refusal = serverconnection::addressRefusal(address); !refusal.isEmpty())
        return refused(refusal);
    auto place = office::place(address);
    if (!place)
        return failed(place.status());
    auto db = Startup::openYear(place->location);
    if (!db)
        return failed(db.status());
    if (!serverroles::managed(*db.value()))
        return failed(Status::failure(QStringLiteral("کاربران اين دفتر هنوز نقش سرور ندارند؛ سرور دفتر را با نسخه جديد "
                                                     "برنامه به روز کنيد.")));
    // The user who adds is the one logged in: a user's own role, or the server's administrator
    // acting for the program's administrator.
    Session session{DataFolder(QString())};
    session.setDatabase(db.value());
    session.networkMode = true;
    session.fiscalYear = place->year;
    {
        db::Query who(*db.value(), QStringLiteral("SELECT session_user, current_database()"));
        if (!who.exec() || !who.next())
            return failed(who.status());
        const QString prefix = db::officeroles::officePrefix(who.value(1).toString()) + QStringLiteral("_u");
        const QString role = who.value(0).toString();
        if (role.startsWith(prefix))
            session.userId = role.mid(prefix.size()).toLongLong();
    }
    Users users(session);
    PermissionSet granted = serverroles::clerkDefaults();
    if (!like.trimmed().isEmpty()) {
        const auto model = Authentication(*db.value()).findExact(like);
        if (!model)
            return refused(QStringLiteral("کاربر «%1» در سال مالي %2 نيست.").arg(like.trimmed(), place->year));
        auto copied = users.permissions(model->id);
        if (!copied)
            return failed(copied.status());
        granted = copied.value();
    }
    auto conflict = users.nameConflict(name.trimmed(), 0);
    if (!conflict)
        return failed(conflict.status());
    if (!conflict->isEmpty())
        return refused(conflict.value());
    db::Transaction tx(*db.value());
    if (!tx.active())
        return failed(tx.status());
    auto id = users.create(name, password);
    if (!id)
        return failed(id.status());
    if (auto saved = users.savePermissions(id.value(), granted); !saved)
        return failed(saved.status());
    auto role = serverroles::roleOf(*db.value(), id.value());
    if (!role)
        return failed(role.status());
    if (Status s = tx.commit(); !s)
        return failed(s);
    return UserAdded{Status::success(), false, role.value()};
}

Result<YearClosed> closeDefaultYearIntoNext(const DataFolder &folder, const QDate &today)
{
    // The year is not closed under a running program.
    auto lock = repair::holdFolderForCommand(folder);
    if (!lock)
        return lock.status();
    Startup startup(folder);
    if (Status s = startup.openSettings(); !s)
        return s;
    auto plan = startup.plan(today);
    if (!plan)
        return plan.status();
    if (plan->kind == Startup::Plan::Network) {
        auto network = FiscalYearRegistry(startup.settings(), folder).network();
        if (!network)
            return network.status();
        return closeServerYearIntoNext(network->serverPath, today);
    }
    if (plan->kind != Startup::Plan::OpenYear)
        return Status::failure(Startup::noDefaultYearMessage());
    // A damaged year is never carried into the next.
    auto current = Startup::openYear(plan->location, Startup::PageCheck::Always);
    if (!current)
        return Status::failure(Startup::cannotOpenYearMessage(plan->year, current.message()), current.status().detail());
    const QString next = NewFiscalYear::proposedYear(plan->year);
    NewFiscalYear newYear(startup.settings(), folder);
    auto created = newYear.create(*current.value(), next, today);
    if (!created)
        return created.status();
    return YearClosed{plan->year, next, newYear.notes()};
}

Result<YearClosed> closeServerYearIntoNext(const QString &address, const QDate &today, bool force)
{
    QString closed;
    auto created = office::closeYear(
        address, today,
        [&](db::Database &from, db::Database &to, const QString &fromYear, const QString &toYear) {
            closed = fromYear;
            return carry::copyYear(from, to, {fromYear, toYear, today});
        },
        force);
    if (!created)
        return created.status();
    return YearClosed{closed, created.value()};
}

Result<QString> generateOffice(const DataFolder &folder, const QString &sizeName, const QDate &today,
                               const std::function<void(const QString &)> &progress)
{
    const auto size = OfficeSize::named(sizeName);
    if (!size)
        return Status::failure(QStringLiteral("اندازه دفتر نمونه بايد demo يا large باشد."));
    Startup startup(folder);
    if (Status s = startup.openSettings(); !s)
        return s;
    auto lock = repair::holdFolderForCommand(folder);
    if (!lock)
        return lock.status();
    auto plan = startup.plan(today);
    if (!plan)
        return plan.status();
    if (plan->kind == Startup::Plan::OfferFirstYear) {
        if (auto created = startup.createYear(plan->year, today, true); !created)
            return created.status();
        plan = startup.plan(today);
        if (!plan)
            return plan.status();
    }
    if (plan->kind != Startup::Plan::OpenYear && plan->kind != Startup::Plan::Network)
        return Status::failure(Startup::noDefaultYearMessage());
    auto db = Startup::openYear(plan->location);
    if (!db)
        return Status::failure(Startup::cannotOpenYearMessage(plan->year, db.message()), db.status().detail());
    OfficeGenerator generator(*db.value(), size.value());
    generator.setProgress(progress);
    auto made = generator.generate();
    if (!made)
        return made.status();
    const OfficeCounts &c = made.value();
    return QStringLiteral("دفتر نمونه %1 در سال مالي %2 در %3 نوشته شد: %4 طرف حساب، %5 راننده، %6 بارنامه، "
                          "%7 سند و %8 رديف دفتر.")
        .arg(sizeName, yearstate::yearOf(*db.value()), plan->location.display())
        .arg(c.accounts).arg(c.drivers).arg(c.waybills).arg(c.vouchers).arg(c.ledgerRows);
}

} // namespace tavo::core
