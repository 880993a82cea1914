// Start-up: the first year on a fresh installation, the default year, login and the
// administrator's command-line tasks.
#include "core/AdminTasks.h"
#include "core/Authentication.h"
#include "core/FiscalYearList.h"
#include "core/Startup.h"
#include "db/Query.h"
#include "db/Schema.h"
#include "fixtures/TestSession.h"
#include "util/JalaliDate.h"
#include "util/PasswordHash.h"
#include "util/Scramble.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace tavo;
using namespace tavo::core;

namespace {

class StartupFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;
    DataFolder folder{dir.path() + QStringLiteral("/data")};
    // Serves as "today" in the first tests, so the plan offers year 1399 and the year created from
    // it starts on this day.
    const QDate day1399 = QDate(2020, 6, 1); // 1399/03/12
};

// Reads the raw User_Password column so tests can inspect what is actually stored. It returns an
// empty QString when the query fails or the ID has no row.
QString userPassword(db::Database &db, qint64 id)
{
    db::Query q(db, QStringLiteral("SELECT User_Password FROM tbl_Users WHERE ID = ?"));
    q.bind(id);
    return q.exec() && q.next() ? q.text(QStringLiteral("User_Password")) : QString();
}

} // namespace

// A fresh data folder holds no years, so the plan offers the year of the given day. Once that year
// exists, the plan opens it instead.
TEST_F(StartupFixture, FirstRunOffersTheYearOfTodayAndCreatesItFromTheTemplate)
{
    Startup startup(folder);
    // The settings database must be open before plan() or createYear() are called.
    ASSERT_TRUE(startup.openSettings());
    auto plan = startup.plan(day1399);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->kind, Startup::Plan::OfferFirstYear);
    EXPECT_EQ(plan->year, QStringLiteral("1399"));

    // The third argument marks the new year as the default. With false, the next test shows that
    // the plan stops with NoDefaultYear.
    auto entry = startup.createYear(QStringLiteral("1399"), day1399, true);
    // On failure, both the user-facing message and the status detail are printed, since either may
    // explain it.
    ASSERT_TRUE(entry) << entry.message().toStdString() << entry.status().detail().toStdString();
    // The year folder is built from the data folder root plus Database/Data and the year, with no
    // trailing slash.
    EXPECT_EQ(entry->folder, folder.root() + QStringLiteral("/Database/Data1399"));
    EXPECT_FALSE(entry->folder.endsWith(QLatin1Char('/')));
    EXPECT_TRUE(entry->databasePath.endsWith(QStringLiteral("/Data1399/tavo-transport.db")));
    // Display columns are padded with leading blanks, and the exact padding is part of the
    // expected text.
    EXPECT_EQ(entry->yearView, QStringLiteral("     1399"));
    EXPECT_EQ(entry->defaultView, QStringLiteral("   پيش فرض"));
    // Creating the first year also leaves the template database in the data folder.
    EXPECT_TRUE(QFileInfo::exists(folder.templateDatabase()));
    // The new database file must grant no read permission to group or others.
    EXPECT_EQ(QFileInfo(entry->databasePath).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);

    // With the year now registered as default, the same day yields OpenYear, and its location is
    // used to open the file.
    plan = startup.plan(day1399);
    ASSERT_TRUE(plan);
    ASSERT_EQ(plan->kind, Startup::Plan::OpenYear);
    auto db = Startup::openYear(plan->location);
    ASSERT_TRUE(db) << db.status().detail().toStdString();
    db::Query q(*db.value(), QStringLiteral("SELECT Sal, Tarikh_Shoro, Tarikh_Payan, State FROM tbl_Sal_Mali"));
    ASSERT_TRUE(q.exec() && q.next());
    EXPECT_EQ(q.text(QStringLiteral("Sal")), QStringLiteral("1399"));
    EXPECT_EQ(q.text(QStringLiteral("Tarikh_Shoro")), QStringLiteral("1399/03/12"));
    // A newly created year has no end date yet.
    EXPECT_EQ(q.text(QStringLiteral("Tarikh_Payan")), QString());
    // State is stored scrambled, and unscrambling it gives "Sal-" followed by the year.
    EXPECT_EQ(modSecurity::unscramble(q.text(QStringLiteral("State"))), QStringLiteral("Sal-1399"));
    EXPECT_FALSE(yearstate::isClosed(*db.value()));
    db::Query s(*db.value(), QStringLiteral("SELECT Last_Backup FROM tbl_Setting"));
    ASSERT_TRUE(s.exec() && s.next());
    // The last-backup date in tbl_Setting is seeded with the creation day.
    EXPECT_EQ(parseBackupDate(s.text(QStringLiteral("Last_Backup"))), day1399);
    // A fresh year needs no login, and its administrator has no usable password yet.
    EXPECT_FALSE(Startup::passwordRequired(*db.value()));
    EXPECT_FALSE(Authentication(*db.value()).hasPassword(1));
}

// A year created with the default flag false leaves no default, so the plan refuses to pick one on
// its own.
TEST_F(StartupFixture, YearsWithoutADefaultStopTheStart)
{
    Startup startup(folder);
    ASSERT_TRUE(startup.openSettings());
    ASSERT_TRUE(startup.createYear(QStringLiteral("1399"), day1399, false));
    auto plan = startup.plan(day1399);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->kind, Startup::Plan::NoDefaultYear);
}

// Saving an enabled network setting makes the plan point at the server. The engine the test
// expects is PostgreSQL, and the address is passed through unchanged.
TEST_F(StartupFixture, NetworkModeOpensTheServerAddress)
{
    Startup startup(folder);
    ASSERT_TRUE(startup.openSettings());
    FiscalYearRegistry registry(startup.settings(), folder);
    ASSERT_TRUE(registry.saveNetwork({true, QStringLiteral("postgresql://server/office1405")}));
    auto plan = startup.plan(day1399);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->kind, Startup::Plan::Network);
    EXPECT_EQ(plan->location.engine, db::Engine::PostgreSQL);
    EXPECT_EQ(plan->location.address, QStringLiteral("postgresql://server/office1405"));
}

// openYear must fail both for a file with arbitrary bytes and for a path where nothing exists.
TEST_F(StartupFixture, AFileThatIsNotOurDatabaseIsRefused)
{
    QDir().mkpath(dir.path());
    const QString stray = dir.path() + QStringLiteral("/stray.db");
    QFile f(stray);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is not a database");
    f.close();
    // The missing path must fail as well, rather than yield a usable database.
    EXPECT_FALSE(Startup::openYear(db::Location::sqlite(stray)));
    EXPECT_FALSE(Startup::openYear(db::Location::sqlite(dir.path() + QStringLiteral("/missing.db"))));
}

TEST_F(StartupFixture, LoginByNamePrefixAndPassword)
{
    // This uses the administrator's non-interactive route to create the year dated today.
    ASSERT_TRUE(createYearNonInteractive(folder, QStringLiteral("1405"), QDate::currentDate()));
    auto db = Startup::openYear(db::Location::sqlite(*folder.yearDatabase(QStringLiteral("1405"))));
    ASSERT_TRUE(db);
    Authentication auth(*db.value());
    // User 1 is the administrator, and the test uses that ID throughout.
    ASSERT_TRUE(auth.setPassword(1, QStringLiteral("Rah-123")));
    // The clerk row is written directly with a scrambled password, so that login has to accept the
    // older stored form. The leading blank in User_Name mirrors how display names are stored.
    auto clerk = db::insertRow(*db.value(), QStringLiteral("tbl_Users"),
                               {{QStringLiteral("U_Name"), QStringLiteral("مريم")},
                                {QStringLiteral("User_Name"), QStringLiteral(" مريم")},
                                {QStringLiteral("User_Password"), modSecurity::scramble(QStringLiteral("abc"))}});
    ASSERT_TRUE(clerk);

    struct Case {
        QString name, password;
        qint64 expectedId; // 0: refused
    };
    const Case cases[] = {
        {QStringLiteral("مدير"), QStringLiteral("Rah-123"), 1},
        {QStringLiteral("مد"), QStringLiteral("Rah-123"), 1},          // a prefix of the name is enough
        {QStringLiteral("  مدير "), QStringLiteral("Rah-123"), 1},     // surrounding blanks do not count
        {QStringLiteral("مدير"), QStringLiteral("rah-123"), 0},        // case matters
        {QStringLiteral("مدير"), QString(), 0},
        {QString(), QStringLiteral("Rah-123"), 0},                      // no name, nobody
        {QStringLiteral("مريم"), QStringLiteral("abc"), clerk.value()}, // older scrambled password
        {QStringLiteral("x"), QStringLiteral("abc"), 0},
    };
    // Each case logs in fresh. A refused login counts as ID 0, and the name and password are
    // printed on mismatch.
    for (const Case &c : cases) {
        auto user = auth.login(c.name, c.password);
        EXPECT_EQ(user ? user->id : 0, c.expectedId) << c.name.toStdString() << " / " << c.password.toStdString();
        if (!user) {
            // Every refusal returns the same text, so a wrong name cannot be told apart from a
            // wrong password.
            EXPECT_EQ(user.message(), QStringLiteral(".نام کاربري يا رمز عبور اشتباه مي باشد"));
        }
    }
    // The scrambled password was replaced by a hash at the first login and still works.
    EXPECT_TRUE(passwordhash::isHash(userPassword(*db.value(), clerk.value())));
    // Logging in again after the conversion checks that the new hash verifies the same password.
    EXPECT_TRUE(auth.login(QStringLiteral("مريم"), QStringLiteral("abc")));
}

// findExact accepts only the whole name, unlike login, which accepts a prefix. The
// forgotten-password text must contain neither the plain password nor its stored form.
TEST_F(StartupFixture, ForgottenPasswordNeedsTheExactNameAndRevealsNothing)
{
    ASSERT_TRUE(createYearNonInteractive(folder, QStringLiteral("1405"), QDate::currentDate()));
    auto db = Startup::openYear(db::Location::sqlite(*folder.yearDatabase(QStringLiteral("1405"))));
    ASSERT_TRUE(db);
    Authentication auth(*db.value());
    ASSERT_TRUE(auth.setPassword(1, QStringLiteral("secret")));
    EXPECT_TRUE(auth.findExact(QStringLiteral("مدير")));
    EXPECT_FALSE(auth.findExact(QStringLiteral("مد")));
    // The stored form is read too, so the test also rules out leaking the hash, not just the plain
    // text.
    const QString stored = userPassword(*db.value(), 1);
    // The text is checked for both the administrator and the ordinary-user variant.
    for (bool admin : {true, false}) {
        const QString text = Authentication::forgottenPasswordText(admin);
        EXPECT_FALSE(text.contains(QStringLiteral("secret")));
        EXPECT_FALSE(text.contains(stored));
    }
}

TEST_F(StartupFixture, AdministratorTasksFromTheCommandLine)
{
    // A year name with a non-digit is refused.
    EXPECT_FALSE(createYearNonInteractive(folder, QStringLiteral("14x5"), QDate::currentDate()));
    ASSERT_TRUE(createYearNonInteractive(folder, QStringLiteral("1404"), QDate::currentDate()));
    // A year that already exists is refused.
    EXPECT_FALSE(createYearNonInteractive(folder, QStringLiteral("1404"), QDate::currentDate())); // exists
    ASSERT_TRUE(createYearNonInteractive(folder, QStringLiteral("1405"), QDate::currentDate()));
    {
        Startup startup(folder);
        ASSERT_TRUE(startup.openSettings());
        auto plan = startup.plan(QDate::currentDate());
        ASSERT_TRUE(plan);
        // Only the first year created this way becomes the default. Creating 1405 later leaves
        // 1404 as the default.
        EXPECT_EQ(plan->year, QStringLiteral("1404")); // the first year stays the default
    }
    // An empty new password is refused.
    EXPECT_FALSE(resetAdministratorPassword(folder, QString()));
    // The reset is then checked by logging in to year 1404 as user 1 with the new password.
    ASSERT_TRUE(resetAdministratorPassword(folder, QStringLiteral("new-pass")));
    auto db = Startup::openYear(db::Location::sqlite(*folder.yearDatabase(QStringLiteral("1404"))));
    ASSERT_TRUE(db);
    auto admin = Authentication(*db.value()).login(QStringLiteral("مدير"), QStringLiteral("new-pass"));
    ASSERT_TRUE(admin);
    EXPECT_EQ(admin->id, 1);
}

// Creates three years, with only 1404 as default, before building the list so that it sees all
// three.
class FiscalYearListFixture : public StartupFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startup.openSettings());
        for (const char *y : {"1403", "1404", "1405"})
            ASSERT_TRUE(startup.createYear(QString::fromLatin1(y), QDate::currentDate(), QLatin1String(y) == "1404"));
        list = std::make_unique<FiscalYearList>(startup.settings(), folder);
    }
    // Looks an entry up by year from a fresh years() read. It returns a default-constructed entry
    // when no row matches, and calling value() assumes the read succeeded.
    FiscalYearEntry entry(const QString &year)
    {
        for (const auto &e : list->years().value())
            if (e.year == year)
                return e;
        return {};
    }
    // The base class's folder is initialized before this derived member, so startup gets a
    // constructed DataFolder.
    Startup startup{folder};
    // The list is created in SetUp, after the years exist.
    std::unique_ptr<FiscalYearList> list;
};

TEST_F(FiscalYearListFixture, RefusesToDeleteTheDefaultOrTheCurrentYear)
{
    // The second argument is the year in use. When that is the default year the refusal has two
    // lines, one about being in use and one about being default; a non-default year in use gets
    // its own text.
    EXPECT_EQ(FiscalYearList::deleteRefusal(entry(QStringLiteral("1404")), QStringLiteral("1404")),
              QStringLiteral(".اين سال مالي به عنوان پيش فرض و در حال استفاده مي باشد\n"
                             ".امکان حذف سال مالي پيش فرض وجود ندارد"));
    EXPECT_EQ(FiscalYearList::deleteRefusal(entry(QStringLiteral("1405")), QStringLiteral("1405")),
              QStringLiteral(".اين سال مالي در حال استفاده مي باشد\n.امکان حذف سال مالي جاري وجود ندارد"));
    // A year that is neither default nor in use gets an empty refusal, which means deletion is
    // allowed.
    EXPECT_TRUE(FiscalYearList::deleteRefusal(entry(QStringLiteral("1403")), QStringLiteral("1404")).isEmpty());
}

TEST_F(FiscalYearListFixture, DeletingAYearRemovesItsFolderAndRow)
{
    const FiscalYearEntry e = entry(QStringLiteral("1403"));
    ASSERT_TRUE(QFileInfo::exists(e.folder));
    // Removal deletes both the year's folder on disk and its row, leaving two years.
    ASSERT_TRUE(list->remove(e));
    EXPECT_FALSE(QFileInfo::exists(e.folder));
    EXPECT_EQ(list->years()->size(), 2);
}

TEST_F(FiscalYearListFixture, NeverDeletesThroughALinkOrOutsideTheDataFolder)
{
    QTemporaryDir outside;
    const QString precious = outside.path() + QStringLiteral("/precious.txt");
    QFile f(precious);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep");
    f.close();

    // The year's folder replaced by a link to somewhere else.
    FiscalYearEntry e = entry(QStringLiteral("1403"));
    // The real folder is removed first so a symbolic link can take its path.
    ASSERT_TRUE(QDir(e.folder).removeRecursively());
    ASSERT_TRUE(QFile::link(outside.path(), e.folder));
    // Removal through the link must fail with the fixed cannot-delete message and leave the link's
    // target untouched.
    EXPECT_EQ(list->remove(e).message(), FiscalYearList::cannotDeleteMessage());
    EXPECT_TRUE(QFileInfo::exists(precious));

    // A row whose folder points outside the data folder.
    FiscalYearEntry forged = entry(QStringLiteral("1405"));
    // Only the folder field is altered, so the row still names an existing year.
    forged.folder = outside.path();
    EXPECT_FALSE(list->remove(forged));
    EXPECT_TRUE(QFileInfo::exists(precious));
    // All three rows are still counted, including 1403, whose folder is now a link.
    EXPECT_EQ(list->years()->size(), 3); // rows kept
}

TEST_F(FiscalYearListFixture, MakingADefaultLeavesExactlyOne)
{
    ASSERT_TRUE(list->makeDefault(entry(QStringLiteral("1405"))));
    int defaults = 0;
    for (const auto &e : list->years().value()) {
        // The bool from isDefault adds 0 or 1, and the default column text must match each entry's
        // state.
        defaults += e.isDefault();
        EXPECT_EQ(e.defaultView, e.isDefault() ? QStringLiteral("   پيش فرض") : QStringLiteral("         ---"));
    }
    EXPECT_EQ(defaults, 1);
    EXPECT_TRUE(entry(QStringLiteral("1405")).isDefault());

    // A year whose file cannot be opened does not become the default.
    FiscalYearEntry broken = entry(QStringLiteral("1403"));
    // Deleting the database file of 1403 makes it impossible to open.
    QFile::remove(broken.databasePath);
    EXPECT_FALSE(list->makeDefault(broken));
    // The failed makeDefault leaves the previous default in place.
    EXPECT_TRUE(entry(QStringLiteral("1405")).isDefault());
}

namespace {

// The login check of a year whose tbl_Setting was damaged in one way or another.
class PasswordSettingTest : public ::testing::TestWithParam<db::Engine> {
protected:
    // Every test starts from a year that asks for login.
    void SetUp() override { freshYear(); }
    // A year that asks for the login, with the administrator's password set.
    void freshYear()
    {
        // When the engine has no session available, the test is skipped instead of failed.
        t = test::TestSession::create(GetParam());
        if (!t)
            GTEST_SKIP() << "no session on " << test::engineName(GetParam()).toStdString();
        ASSERT_TRUE(Authentication(db()).setPassword(1, QStringLiteral("pw")));
        // Password_Check is true, so login is required before any damage is applied.
        setCheck(true);
    }
    db::Database &db() { return t->db(); }
    bool pg() const { return GetParam() == db::Engine::PostgreSQL; }
    // The ASSERT only leaves this helper, so callers that must stop check HasFatalFailure
    // themselves.
    void run(const QString &sql) { ASSERT_TRUE(db().execute(sql)) << sql.toStdString(); }
    // Binding a QVariant lets tests write booleans, NULL, text or numbers into the same column.
    void setCheck(const QVariant &value)
    {
        db::Query q(db(), QStringLiteral("UPDATE tbl_Setting SET Password_Check = ?"));
        q.bind(value);
        ASSERT_TRUE(q.exec()) << q.status().detail().toStdString();
    }

    std::unique_ptr<test::TestSession> t;
};

} // namespace

// Only a stored value read as false turns the login off.
TEST_P(PasswordSettingTest, OnlyAReadableNoSkipsTheLogin)
{
    EXPECT_TRUE(Startup::passwordRequired(db()));
    setCheck(false);
    EXPECT_FALSE(Startup::passwordRequired(db()));
}

// Every damage is applied to a year created fresh for that case, and each must still leave the
// login required.
TEST_P(PasswordSettingTest, ASettingThatCannotBeReadAsksForTheLogin)
{
    struct Case {
        const char *what;
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"column dropped", [&] { run(QStringLiteral("ALTER TABLE tbl_Setting DROP COLUMN Password_Check")); }},
        {"table emptied", [&] { run(QStringLiteral("DELETE FROM tbl_Setting")); }},
        {"table renamed", [&] { run(QStringLiteral("ALTER TABLE tbl_Setting RENAME TO tbl_Setting_Old")); }},
        {"NULL", [&] { setCheck(QVariant()); }},
        {"unexpected value",
         [&] {
             // On PostgreSQL the column is first converted to text, so that a non-boolean word can
             // be stored.
             if (pg())
                 run(QStringLiteral("ALTER TABLE tbl_Setting ALTER COLUMN Password_Check TYPE text"));
             setCheck(QStringLiteral("maybe"));
         }},
        {"unexpected number",
         [&] {
             // The default is dropped before the type change, and the CASE maps true to 1 and
             // false to 0. The value 2 is then neither of those.
             if (pg())
                 run(QStringLiteral("ALTER TABLE tbl_Setting ALTER COLUMN Password_Check DROP DEFAULT, "
                                    "ALTER COLUMN Password_Check TYPE integer "
                                    "USING CASE WHEN Password_Check THEN 1 ELSE 0 END"));
             setCheck(2);
         }},
    };
    for (const Case &c : cases) {
        // Recreating the session discards the previous case's damage.
        freshYear();
        // This stops the loop if setting up the fresh year hit a fatal assertion.
        if (HasFatalFailure())
            return;
        c.damage();
        EXPECT_TRUE(Startup::passwordRequired(db())) << c.what;
    }
}

// A PostgreSQL role without SELECT on tbl_Setting must still be asked to log in. This holds even
// though the stored setting says no login.
TEST_P(PasswordSettingTest, ARoleThatMayNotReadTheSettingsGetsTheLogin)
{
    if (!pg())
        GTEST_SKIP() << "roles are a server's";
    // The process ID in the role name keeps concurrent runs from sharing a role.
    const QString role = QStringLiteral("tavo_no_setting_%1").arg(QCoreApplication::applicationPid());
    // This drops a role possibly left behind by an earlier interrupted run.
    run(QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
    run(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(role));
    run(QStringLiteral("GRANT USAGE ON SCHEMA public TO %1").arg(role));
    run(QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA public TO %1").arg(role));
    run(QStringLiteral("REVOKE SELECT ON tbl_Setting FROM %1").arg(role));
    // The setting is written while still in the full-rights role, because the restricted role gets
    // no UPDATE.
    setCheck(false);
    run(QStringLiteral("SET ROLE %1").arg(role));
    const bool required = Startup::passwordRequired(db());
    // The role is reset before the expectations, so the follow-up read and the cleanup run with
    // full rights.
    run(QStringLiteral("RESET ROLE"));
    EXPECT_TRUE(required);
    // Reading the same setting with read rights gives false, so the earlier true came from the
    // denied read.
    EXPECT_FALSE(Startup::passwordRequired(db()));   // the same setting, read by a role that may
    // The role's privileges are revoked first, because PostgreSQL refuses to drop a role that
    // still holds grants.
    run(QStringLiteral("REVOKE ALL ON ALL TABLES IN SCHEMA public FROM %1").arg(role));
    run(QStringLiteral("REVOKE ALL ON SCHEMA public FROM %1").arg(role));
    run(QStringLiteral("DROP ROLE %1").arg(role));
}

// Runs each test once per available engine, naming each instance after its engine.
INSTANTIATE_TEST_SUITE_P(Engines, PasswordSettingTest, ::testing::ValuesIn(test::engines()),
                         [](const auto &info) { return test::engineName(info.param).toStdString(); });

// A seat's settings made by the version before the office's users were kept there gain the list
// at their next open, and keep their rows.
TEST(Startup, OlderSettingsGainTheListOfTheOfficesUsers)
{
    QTemporaryDir dir;
    // The folder's temporary directory lives for the whole test, across both Startup objects.
    const DataFolder folder(dir.path() + QStringLiteral("/data"));
    {
        // The inner scope closes this Startup before the reopen below.
        Startup startup(folder);
        ASSERT_TRUE(startup.openSettings());
        ASSERT_TRUE(FiscalYearRegistry(startup.settings(), folder).saveNetwork({true, QStringLiteral("postgresql://server/tavo")}));
        // Dropping the office-users table and stamping version 1 makes the settings look like an
        // older schema.
        ASSERT_TRUE(startup.settings().execute(QStringLiteral("DROP TABLE tbl_Office_Users")));
        ASSERT_TRUE(startup.settings().setIdentity(db::kSettingsApplicationId, 1));
    }
    Startup startup(folder);
    ASSERT_TRUE(startup.openSettings());
    // After the reopen, the schema is expected to be at the current settings version again.
    EXPECT_EQ(startup.settings().schemaVersion(), db::Schema::currentVersion(db::DatabaseKind::Settings));
    EXPECT_TRUE(startup.settings().tableExists(QStringLiteral("tbl_Office_Users")));
    // The network row saved before the upgrade must survive it.
    EXPECT_EQ(FiscalYearRegistry(startup.settings(), folder).network()->serverPath, QStringLiteral("postgresql://server/tavo"));
}
