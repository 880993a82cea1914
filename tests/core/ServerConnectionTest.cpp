// The server database of network mode: the test tells apart an address that is refused (a password
// in it, or a shared file), a server that does not answer, a database that answers but is empty or
// another program's, one made by a newer version and one whose tables cannot be read; and the way
// back to local work.
#include "core/FiscalYears.h"
#include "core/ServerConnection.h"
#include "core/Startup.h"
#include "db/Schema.h"
#include "fixtures/TestDatabase.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <functional>
#include <gtest/gtest.h>

using namespace tavo;
namespace server = tavo::core::serverconnection;
using server::Problem;

namespace {

class ServerCheckTest : public ::testing::TestWithParam<db::Engine> {
protected:
    bool pg() const { return GetParam() == db::Engine::PostgreSQL; }

    // A database on this engine that is kept until the end of the test; its address.
    QString keep(std::unique_ptr<test::TempDatabase> db)
    {
        EXPECT_TRUE(db);
        if (!db)
            return {};
        const QString address = db->location().display();
        kept.push_back(std::move(db));
        return address;
    }
    QString fiscalYear(const std::function<void(db::Database &)> &change = {})
    {
        auto db = test::TempDatabase::create(GetParam());
        if (db && change)
            change(db->db());
        return keep(std::move(db));
    }
    QString nowhere()
    {
        return pg() ? db::PgAddress::withDatabase(test::pgServer(), QStringLiteral("tavo_no_such_database"))
                    : dir.path() + QStringLiteral("/nothing-here.db");
    }

    QTemporaryDir dir;
    std::vector<std::unique_ptr<test::TempDatabase>> kept;
};

} // namespace

TEST_P(ServerCheckTest, TellsWhyTheServerCannotBeUsed)
{
    if (!pg())
        GTEST_SKIP() << "a server's";
    const QString connected = QStringLiteral("ارتباط با سرور برقرار شد، ولي ");
    const struct {
        const char *what;
        QString address;
        Problem problem;
        QString messageStart;
    } cases[] = {
        {"a fiscal year of ours", fiscalYear(), Problem::None, {}},
        {"a password in the address", QStringLiteral("postgresql://office:secret@server/tavo"),
         Problem::AddressRefused, QStringLiteral("رمز عبور را در آدرس سرور ننويسيد")},
        {"nothing there", nowhere(), Problem::Unreachable, server::failedText() + u'\n'},
        // An empty database answers: it is not "cannot connect", it is waiting to be set up.
        {"an empty database", keep(test::TempDatabase::create(GetParam(), test::TempDatabase::Content::Empty)),
         Problem::Empty, connected + QStringLiteral("جدول هاي برنامه")},
        {"another program's tables",
         keep([] {
             auto db = test::TempDatabase::create(db::Engine::PostgreSQL, test::TempDatabase::Content::Empty);
             if (db) {
                 EXPECT_TRUE(db->db().execute(QStringLiteral("CREATE TABLE invoices (n INTEGER)")));
             }
             return db;
         }()),
         Problem::NotOurs, connected + QStringLiteral("جدول هاي برنامه")},
        {"made by a newer version",
         fiscalYear([](db::Database &db) {
             ASSERT_TRUE(db.setIdentity(db::Schema::applicationId(db::DatabaseKind::FiscalYear),
                                        db::Schema::currentVersion(db::DatabaseKind::FiscalYear) + 1));
         }),
         Problem::Newer, connected + QStringLiteral("اين بانک اطلاعاتي با نسخه جديدتري")},
        {"a table that does not read",
         fiscalYear([](db::Database &db) { ASSERT_TRUE(db.execute(QStringLiteral("DROP TABLE tbl_Shamsi"))); }),
         Problem::Unreadable, connected + QStringLiteral("جدول هاي برنامه خوانده نمي شوند")},
    };
    for (const auto &c : cases) {
        const server::Outcome outcome = server::check(c.address);
        EXPECT_EQ(outcome.problem, c.problem) << c.what << ": " << outcome.status.message().toStdString();
        EXPECT_EQ(outcome.ok(), bool(outcome.status)) << c.what;
        EXPECT_TRUE(outcome.status.message().startsWith(c.messageStart))
            << c.what << ": " << outcome.status.message().toStdString();
        if (c.problem != Problem::Unreachable && c.problem != Problem::AddressRefused) {
            EXPECT_FALSE(outcome.status.message().contains(server::failedText())) << c.what;
        }
    }
    // Looking changes nothing: the empty database is still empty, the newer one still newer.
    EXPECT_EQ(server::check(cases[3].address).problem, Problem::Empty);
    EXPECT_EQ(server::check(cases[5].address).problem, Problem::Newer);
}

TEST_P(ServerCheckTest, ARoleThatMayNotReadTheTablesIsToldSo)
{
    if (!pg())
        GTEST_SKIP() << "roles are a server's";
    auto year = test::TempDatabase::create(GetParam());
    ASSERT_TRUE(year);
    const QString role = QStringLiteral("tavo_no_read_%1").arg(QCoreApplication::applicationPid());
    auto run = [&](const QString &sql) { EXPECT_TRUE(year->db().execute(sql)) << sql.toStdString(); };
    run(QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
    run(QStringLiteral("CREATE ROLE %1 LOGIN").arg(role));
    run(QStringLiteral("GRANT USAGE ON SCHEMA public TO %1").arg(role));
    run(QStringLiteral("GRANT SELECT ON tavo_schema TO %1").arg(role));
    QUrl address(year->location().display());
    address.setUserName(role);
    QUrlQuery query(address);
    query.removeAllQueryItems(QStringLiteral("user"));
    address.setQuery(query);

    EXPECT_EQ(server::check(address.toString()).problem, Problem::Unreadable);
    run(QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA public TO %1").arg(role));
    EXPECT_EQ(server::check(address.toString()).problem, Problem::None);

    run(QStringLiteral("REVOKE ALL ON ALL TABLES IN SCHEMA public FROM %1").arg(role));
    run(QStringLiteral("REVOKE ALL ON SCHEMA public FROM %1").arg(role));
    year.reset();   // its connections end before the role goes
    auto admin = test::TempDatabase::create(GetParam(), test::TempDatabase::Content::Empty);
    ASSERT_TRUE(admin);
    EXPECT_TRUE(admin->db().execute(QStringLiteral("DROP ROLE %1").arg(role)));
}

INSTANTIATE_TEST_SUITE_P(Engines, ServerCheckTest, ::testing::ValuesIn(test::engines()),
                         [](const auto &info) { return test::engineName(info.param).toStdString(); });

// Seats share a server, not a file: SQLite's locking is not safe on a network folder.
TEST(ServerConnection, ASharedFileIsRefusedAsAServer)
{
    auto year = test::TempDatabase::create(db::Engine::SQLite);
    ASSERT_TRUE(year);
    for (const QString &path : {year->location().path, QStringLiteral("/mnt/office/tavo-transport.db")}) {
        EXPECT_EQ(server::addressRefusal(path), server::sharedFileRefusal());
        EXPECT_EQ(server::check(path).problem, Problem::AddressRefused);
    }
}

TEST(ServerConnection, LocalModeKeepsTheAddressForLater)
{
    test::TempDataFolder data;
    const core::DataFolder folder(data.root());
    core::Startup startup(folder);
    ASSERT_TRUE(startup.openSettings());
    core::FiscalYearRegistry registry(startup.settings(), folder);
    ASSERT_TRUE(registry.saveNetwork({true, QStringLiteral("postgresql://server/tavo")}));

    ASSERT_TRUE(server::useLocalMode(startup.settings(), folder));
    EXPECT_FALSE(registry.network()->enabled);
    EXPECT_EQ(registry.network()->serverPath, QStringLiteral("postgresql://server/tavo"));
    EXPECT_EQ(startup.plan(QDate(2026, 4, 1))->kind, core::Startup::Plan::OfferFirstYear);
}

TEST(ServerConnection, TheStartUpMessageSaysWhichServerAndWhy)
{
    const Status why = Status::failure(QStringLiteral("سبب."));
    const QString text = server::startupFailureText(QStringLiteral("postgresql://server/tavo"), why);
    EXPECT_TRUE(text.startsWith(core::Startup::cannotOpenYearMessage(QStringLiteral("postgresql://server/tavo"))
                                + QStringLiteral("\nسبب.\n\n")));
    EXPECT_EQ(server::startupChoices(),
              (QStringList{QStringLiteral("تلاش دوباره"), QStringLiteral("تنظيمات شبکه"), QStringLiteral("خروج")}));
}
