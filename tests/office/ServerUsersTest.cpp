// Users of an office's server are login roles of their own: the role is made, given a password,
// moved in and out of the administrators and dropped with the user, in the same transaction; the
// server checks the password (SCRAM over TCP); a seat logs in as the user of the name typed; two
// administrators adding one name at once make one user; --add-user adds one from a script; the
// login cannot be turned off on the server.
#include "core/AdminTasks.h"
#include "core/FiscalYears.h"
#include "core/Authentication.h"
#include "core/NetworkLogin.h"
#include "core/OfficeSettings.h"
#include "core/ServerOffice.h"
#include "core/ServerRoles.h"
#include "core/Session.h"
#include "core/Startup.h"
#include "core/Users.h"
#include "db/OfficeRoles.h"
#include "db/Permissions.h"
#include "db/Query.h"
#include "db/ServerLogin.h"
#include "db/Transaction.h"
#include "fixtures/ProgramRun.h"
#include "fixtures/TestDatabase.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace tavo;
namespace office = tavo::core::office;
namespace roles = tavo::db::officeroles;

namespace {

const QDate kToday(2026, 5, 1);   // 1405/02/11

// The server's password logins (TCP, SCRAM), when the test server offers them.
QString tcpServer()
{
    return qEnvironmentVariable("TAVO_TEST_PG_TCP");
}

class ServerUsersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (test::pgServer().isEmpty())
            GTEST_SKIP() << "needs a PostgreSQL server (TAVO_TEST_PG)";
        empty = test::TempDatabase::create(db::Engine::PostgreSQL, test::TempDatabase::Content::Empty);
        ASSERT_TRUE(empty);
        address = empty->location().address;
        database = db::PgAddress::parse(address)->database;
        ASSERT_TRUE(office::setUp(address, QStringLiteral("1405"), QStringLiteral("admin-pw"), kToday));
        year = openYear();
        ASSERT_TRUE(year);
    }
    void TearDown() override { db::serverlogin::clear(); }

    db::DatabasePtr openYear()
    {
        auto place = office::place(address);
        if (!place)
            return {};
        auto db = core::Startup::openYear(place->location);
        return db ? db.value() : db::DatabasePtr();
    }
    std::unique_ptr<core::Session> sessionOn(db::DatabasePtr db)
    {
        auto s = std::make_unique<core::Session>(core::DataFolder(QString()));
        s->setDatabase(std::move(db));
        s->networkMode = true;
        return s;
    }
    bool roleExists(const QString &role)
    {
        return db::scalar(empty->db(), QStringLiteral("SELECT COUNT(*) FROM pg_roles WHERE rolname = ?"), {role}).value() == 1;
    }
    bool memberOf(const QString &role, const QString &group)
    {
        return db::scalar(empty->db(),
                          QStringLiteral("SELECT COUNT(*) FROM pg_auth_members m JOIN pg_roles a ON a.oid = m.member "
                                         "JOIN pg_roles g ON g.oid = m.roleid WHERE a.rolname = ? AND g.rolname = ?"),
                          {role, group})
                   .value()
               == 1;
    }
    // Whether the server lets the role in with the password (over TCP, where it checks it).
    bool passwordWorks(const QString &role, const QString &password)
    {
        const QString at = db::PgAddress::withDatabase(tcpServer(), database);
        db::serverlogin::set(database, role, password);
        auto db = db::Database::open(db::Location::postgres(at));
        db::serverlogin::clear();
        return db.ok();
    }
    qint64 usersNamed(db::Database &db, const QString &folded)
    {
        qint64 n = 0;
        db::Query q(db, QStringLiteral("SELECT U_Name FROM tbl_Users"));
        EXPECT_TRUE(q.exec());
        while (q.next())
            n += core::Authentication::nameKey(q.text(QStringLiteral("U_Name"))) == folded ? 1 : 0;
        return n;
    }

    std::unique_ptr<test::TempDatabase> empty;
    QString address;
    QString database;
    db::DatabasePtr year;
};

} // namespace

TEST_F(ServerUsersTest, TheRoleIsMadeRenamedGivenAPasswordAndDroppedWithTheUser)
{
    auto session = sessionOn(year);
    core::Users users(*session);
    auto id = users.create(QStringLiteral("رضا"), QStringLiteral("first-pw"));
    ASSERT_TRUE(id) << id.status().detail().toStdString();
    const QString role = roles::userRole(database, id.value());
    EXPECT_TRUE(roleExists(role));
    EXPECT_TRUE(memberOf(role, roles::clerksRole(database)));
    EXPECT_TRUE(memberOf(role, roles::adminsRole(database)));   // a new user has every permission
    EXPECT_FALSE(core::Authentication(*year).hasPassword(id.value())) << "no hash of ours on the server";
    // The server keeps a verifier, never the clear text.
    const auto stored = db::scalar(empty->db(), QStringLiteral("SELECT COUNT(*) FROM pg_authid WHERE rolname = ? "
                                                               "AND rolpassword LIKE 'SCRAM-SHA-256$%'"), {role});
    EXPECT_EQ(stored.value(), 1);

    // Permissions decide the administrators' group.
    ASSERT_TRUE(users.savePermissions(id.value(), core::serverroles::clerkDefaults()));
    EXPECT_FALSE(memberOf(role, roles::adminsRole(database)));
    EXPECT_TRUE(memberOf(role, roles::clerksRole(database)));
    core::PermissionSet setUpOnly(db::permissionColumns().size(), false);
    setUpOnly[db::permissionColumns().indexOf(QStringLiteral("P_Setting"))] = true;
    ASSERT_TRUE(users.savePermissions(id.value(), setUpOnly));
    EXPECT_TRUE(memberOf(role, roles::adminsRole(database)));

    // Renamed: the role keeps its name (made from the ID); a new password is the role's.
    ASSERT_TRUE(users.edit(id.value(), QStringLiteral("رضا احمدي"), QStringLiteral("second-pw")));
    EXPECT_TRUE(roleExists(role));
    if (!tcpServer().isEmpty()) {
        EXPECT_FALSE(passwordWorks(role, QStringLiteral("first-pw")));
        EXPECT_TRUE(passwordWorks(role, QStringLiteral("second-pw")));
        EXPECT_TRUE(passwordWorks(roles::userRole(database, 1), QStringLiteral("admin-pw")));
        EXPECT_FALSE(passwordWorks(roles::userRole(database, 1), QStringLiteral("second-pw")));
        // A Persian password, with a zero-width non-joiner and Persian digits, as typed.
        const QString persian = QStringLiteral("رمز\u200cتازه ۱۲۳");
        ASSERT_TRUE(users.edit(id.value(), QStringLiteral("رضا احمدي"), persian));
        EXPECT_TRUE(passwordWorks(role, persian));
        EXPECT_FALSE(passwordWorks(role, QStringLiteral("رمزتازه ۱۲۳")));
    }
    ASSERT_TRUE(users.remove(id.value()));
    EXPECT_FALSE(roleExists(role));
    EXPECT_FALSE(users.find(id.value()));
}

TEST_F(ServerUsersTest, AFailedSaveLeavesTheUserAndTheRoleAsTheyWere)
{
    auto session = sessionOn(year);
    core::Users users(*session);
    // The role of the next user is in the way: the user's row goes with the refused role.
    const qint64 next = db::scalar(*year, QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM tbl_Users")).value();
    const QString stray = roles::userRole(database, next);
    ASSERT_TRUE(empty->db().execute(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(stray)));
    EXPECT_FALSE(users.create(QStringLiteral("سارا"), QStringLiteral("pw")));
    EXPECT_EQ(usersNamed(*year, core::Authentication::nameKey(QStringLiteral("سارا"))), 0);
    ASSERT_TRUE(empty->db().execute(QStringLiteral("DROP ROLE %1").arg(stray)));

    // A role the server will not drop (something depends on it): the user stays with it.
    auto id = users.create(QStringLiteral("سارا"), QStringLiteral("pw"));
    ASSERT_TRUE(id);
    const QString role = roles::userRole(database, id.value());
    ASSERT_TRUE(empty->db().execute(QStringLiteral("GRANT SELECT ON y1405.tbl_THesab TO %1").arg(role)));
    EXPECT_FALSE(users.remove(id.value()));
    EXPECT_TRUE(users.find(id.value()));
    EXPECT_TRUE(roleExists(role));
    ASSERT_TRUE(empty->db().execute(QStringLiteral("REVOKE SELECT ON y1405.tbl_THesab FROM %1").arg(role)));
    EXPECT_TRUE(users.remove(id.value()));

    // Only a verifier is taken for a password, and only this office's users are touched.
    for (const QString &sql : {QStringLiteral("SELECT public.tavo_user_role_password(1, 'plain text')"),
                               QStringLiteral("SELECT public.tavo_user_role_drop(999)")})
        EXPECT_FALSE(year->execute(sql)) << sql.toStdString();
}

// Two administrators add the same name (as two keyboards type it) at the same moment: one user.
TEST_F(ServerUsersTest, TwoAdministratorsAddingOneNameAtOnceMakeOneUser)
{
    auto session = sessionOn(year);
    core::Users first(*session);
    const QString persian = QStringLiteral("علی"), arabic = QStringLiteral("علي");
    std::atomic<bool> otherDone{false};
    Status otherResult;
    std::unique_ptr<db::Transaction> held = std::make_unique<db::Transaction>(*year);
    ASSERT_TRUE(held->active());
    ASSERT_TRUE(first.create(persian, QStringLiteral("pw1")));   // inside the held transaction
    std::thread other([&] {
        auto place = office::place(address);
        auto db = place ? core::Startup::openYear(place->location) : Result<db::DatabasePtr>(place.status());
        if (db) {
            auto s = sessionOn(db.value());
            auto made = core::Users(*s).create(arabic, QStringLiteral("pw2"));
            otherResult = made ? Status::success() : made.status();
            db.value()->close();
        } else {
            otherResult = db.status();
        }
        otherDone = true;
    });
    // The second waits for the first's lock (or, were there none, would already be done).
    QElapsedTimer waited;
    waited.start();
    while (!otherDone && waited.elapsed() < 20000) {
        auto waiting = db::scalar(empty->db(), QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = ? "
                                                              "AND wait_event_type = 'Lock'"), {database});
        if (waiting && waiting.value() > 0)
            break;
        QThread::msleep(20);
    }
    ASSERT_TRUE(held->commit());
    held.reset();
    other.join();
    EXPECT_FALSE(otherResult) << "the second add was let through";
    EXPECT_EQ(otherResult.message(), core::Users::nameTaken(arabic));
    EXPECT_EQ(usersNamed(*year, core::Authentication::nameKey(persian)), 1);
}

TEST_F(ServerUsersTest, ASeatLogsInAsTheUserOfTheNameTyped)
{
    if (tcpServer().isEmpty())
        GTEST_SKIP() << "needs password logins on the test server (TAVO_TEST_PG_TCP)";
    auto session = sessionOn(year);
    auto id = core::Users(*session).create(QStringLiteral("مريم کريمي"), QStringLiteral("maryam-pw"));
    ASSERT_TRUE(id);
    test::TempDataFolder data;
    core::Startup startup{core::DataFolder(data.root())};
    ASSERT_TRUE(startup.openSettings());
    const QString seatAddress = db::PgAddress::withDatabase(tcpServer(), database);
    const QString wrong = core::Authentication::wrongLoginMessage();
    const QString maryam = roles::userRole(database, id.value());

    const struct {
        const char *what;
        QString name;
        QString password;
        qint64 user;   // 0: refused
        bool hint;     // the refusal tells a new seat to type the role's name
    } cases[] = {
        {"a new seat does not know the name yet", QStringLiteral("مریم"), QStringLiteral("maryam-pw"), 0, true},
        {"a new seat takes the role's own name", maryam.toUpper(), QStringLiteral("maryam-pw"), id.value(), false},
        {"then the beginning of the login name, folded", QStringLiteral("مریم"), QStringLiteral("maryam-pw"), id.value(), false},
        {"a wrong password", QStringLiteral("مريم"), QStringLiteral("admin-pw"), 0, false},
        {"another user's password for the name", QStringLiteral("مدير"), QStringLiteral("maryam-pw"), 0, false},
        {"the administrator", QStringLiteral("مدیر"), QStringLiteral("admin-pw"), 1, false},
        {"no password", QStringLiteral("مدير"), QString(), 0, false},
        {"a role of another office", QStringLiteral("other_u1"), QStringLiteral("admin-pw"), 0, false},
    };
    for (const auto &c : cases) {
        auto in = core::networklogin::logIn(startup.settings(), seatAddress, c.name, c.password);
        if (c.user == 0) {
            ASSERT_FALSE(in) << c.what;
            EXPECT_EQ(in.message(), c.hint ? wrong + u'\n' + core::networklogin::newSeatHint(database) : wrong) << c.what;
            EXPECT_FALSE(db::serverlogin::roleFor(database)) << c.what << ": the password is forgotten";
            continue;
        }
        ASSERT_TRUE(in) << c.what << ": " << in.message().toStdString() << in.status().detail().toStdString();
        EXPECT_EQ(in->user.id, c.user) << c.what;
        EXPECT_EQ(in->role, roles::userRole(database, c.user)) << c.what;
        // The connection is the user's own, and so are the ones made after it.
        EXPECT_EQ(db::scalar(*in->year, QStringLiteral("SELECT CASE WHEN session_user = ? THEN 1 ELSE 0 END"), {in->role}).value(), 1)
            << c.what;
        EXPECT_EQ(db::serverlogin::roleFor(database), in->role) << c.what;
        EXPECT_EQ(core::yearstate::yearOf(*in->year), QStringLiteral("1405")) << c.what;
        in->year->close();
    }
    // The seat keeps the office's names and IDs, nothing of any password.
    auto known = core::networklogin::knownUsers(startup.settings(), seatAddress);
    ASSERT_TRUE(known);
    ASSERT_EQ(known->size(), 2);
    EXPECT_EQ(known->at(1).loginName, QStringLiteral("مريم کريمي"));
}

TEST_F(ServerUsersTest, TheLoginCannotBeTurnedOffOnTheServer)
{
    auto settings = core::OfficeSettings::load(*year);
    ASSERT_TRUE(settings);
    core::OfficeSettings off = settings.value();
    off.passwordCheck = false;
    const Status s = core::saveGeneralSettings(*year, off, 1);
    EXPECT_EQ(s.message(), core::OfficeSettings::loginAlwaysOnInNetwork());
    EXPECT_TRUE(core::Startup::passwordRequired(*year));
    off.passwordCheck = true;
    EXPECT_TRUE(core::saveGeneralSettings(*year, off, 1));
}

TEST_F(ServerUsersTest, AddUserFromTheCommandLine)
{
    auto run = [&](const QStringList &arguments, const QByteArray &input) {
        QProcess p;
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.start(test::program(), QStringList{QStringLiteral("--server"), address} + arguments);
        p.write(input);
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(60000));
        // The role's name is standard output's last line; the messages go to standard error.
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        return std::pair{p.exitCode(), out + QString::fromUtf8(p.readAllStandardError()).prepend(u'\n').prepend(u'|')};
    };
    auto session = sessionOn(year);
    core::Users users(*session);
    core::PermissionSet limited = core::serverroles::clerkDefaults();
    limited[0] = false;
    auto model = users.create(QStringLiteral("نمونه"), QStringLiteral("pw"));
    ASSERT_TRUE(model);
    ASSERT_TRUE(users.savePermissions(model.value(), limited));

    const struct {
        const char *what;
        QStringList arguments;
        QByteArray input;
        int status;
        core::PermissionSet permissions;   // of the user added
    } cases[] = {
        {"a clerk's defaults", {QStringLiteral("--add-user"), QStringLiteral("حسن")}, "pw-a\npw-a\n", 0,
         core::serverroles::clerkDefaults()},
        {"copied from a user", {QStringLiteral("--add-user"), QStringLiteral("زهرا"), QStringLiteral("--like"), QStringLiteral("نمونه")},
         "pw-b\npw-b\n", 0, limited},
        {"the two passwords differ", {QStringLiteral("--add-user"), QStringLiteral("نادر")}, "pw-c\npw-d\n", 2, {}},
        {"no password", {QStringLiteral("--add-user"), QStringLiteral("نادر")}, "\n\n", 2, {}},
        {"the name is taken (folded)", {QStringLiteral("--add-user"), QStringLiteral("حسن")}, "pw\npw\n", 2, {}},
        {"no such user to copy", {QStringLiteral("--add-user"), QStringLiteral("نادر"), QStringLiteral("--like"), QStringLiteral("كسي")},
         "pw\npw\n", 2, {}},
        {"--like alone", {QStringLiteral("--like"), QStringLiteral("نمونه")}, "", 2, {}},
    };
    for (const auto &c : cases) {
        const auto [status, out] = run(c.arguments, c.input);
        EXPECT_EQ(status, c.status) << c.what << ": " << out.toStdString();
        if (c.status != 0)
            continue;
        const QString role = out.section(u'|', 0, 0).trimmed().split(u'\n').last();
        EXPECT_TRUE(role.startsWith(roles::officePrefix(database) + QStringLiteral("_u"))) << c.what << ": " << out.toStdString();
        EXPECT_TRUE(roleExists(role)) << c.what;
        auto added = core::Authentication(*year).findExact(c.arguments.at(1));
        ASSERT_TRUE(added) << c.what;
        EXPECT_EQ(role, roles::userRole(database, added->id)) << c.what;
        EXPECT_EQ(users.permissions(added->id).value(), c.permissions) << c.what;
        EXPECT_FALSE(memberOf(role, roles::adminsRole(database))) << c.what;
    }
    EXPECT_FALSE(core::Authentication(*year).findExact(QStringLiteral("نادر")));
}

TEST_F(ServerUsersTest, UsersOfAnOfficeWithOneSharedRoleGetRolesOfTheirOwn)
{
    // An office of the older scheme: users with hashes of ours and no roles.
    ASSERT_TRUE(year->execute(QStringLiteral("INSERT INTO tbl_Users (ID, U_Name, User_Name, User_Password, P_Users) "
                                             "VALUES (7, 'old', ' old', 'hash', FALSE)")));
    auto made = core::serverroles::giveRolesToExistingUsers(*year);
    ASSERT_TRUE(made) << made.status().detail().toStdString();
    EXPECT_TRUE(made->contains(roles::userRole(database, 7)));
    EXPECT_TRUE(roleExists(roles::userRole(database, 7)));
    EXPECT_FALSE(memberOf(roles::userRole(database, 7), roles::adminsRole(database)));
    EXPECT_FALSE(core::Authentication(*year).hasPassword(7));
    // No usable password until an administrator sets one.
    EXPECT_EQ(db::scalar(empty->db(), QStringLiteral("SELECT COUNT(*) FROM pg_authid WHERE rolname = ? AND rolpassword IS NULL"),
                         {roles::userRole(database, 7)}).value(), 1);
    // Once more: nothing to make.
    EXPECT_TRUE(core::serverroles::giveRolesToExistingUsers(*year)->isEmpty());
}

// A seat is pointed at the office without anyone logging in (its users log in at its login), and
// no local year is made for it.
TEST_F(ServerUsersTest, PointingASeatNeedsNoLoginAndMakesNoLocalYear)
{
    const QString seatAddress = db::PgAddress::withDatabase(tcpServer().isEmpty() ? address : tcpServer(), database);
    const struct {
        const char *what;
        QString address;
        int status;
    } cases[] = {
        {"the office's server", seatAddress, 0},
        {"no server there", QStringLiteral("postgresql://127.0.0.1:1/tavo"), 1},
    };
    for (const auto &c : cases) {
        test::TempDataFolder data;
        const auto run = test::runProgram({QStringLiteral("--data-dir"), data.root(), QStringLiteral("--server"), c.address});
        EXPECT_EQ(run.status, c.status) << c.what << ": " << run.out.toStdString();
        core::Startup startup{core::DataFolder(data.root())};
        ASSERT_TRUE(startup.openSettings());
        core::FiscalYearRegistry registry(startup.settings(), core::DataFolder(data.root()));
        EXPECT_EQ(registry.network()->enabled, c.status == 0) << c.what;
        EXPECT_TRUE(registry.list()->isEmpty()) << c.what;
        auto plan = startup.plan(kToday);
        ASSERT_TRUE(plan);
        EXPECT_EQ(plan->kind, c.status == 0 ? core::Startup::Plan::Network : core::Startup::Plan::OfferFirstYear) << c.what;
    }
}
