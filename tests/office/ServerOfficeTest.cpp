// The office's server: set up on an empty database only; the years live in it, every seat opens the
// current one, closing a year moves them all to the next and keeps the old one readable; one year is
// backed up and restored with PostgreSQL's own tools; a clerk's login reads and writes rows but
// cannot change the tables, an administrator's login closes years.
#include "accounting/Accounts.h"
#include "accounting/Posting.h"
#include "core/AdminTasks.h"
#include "core/Authentication.h"
#include "core/FiscalYears.h"
#include "core/ServerBackup.h"
#include "core/ServerConnection.h"
#include "core/ServerOffice.h"
#include "core/ServerRoles.h"
#include "core/Startup.h"
#include "db/Query.h"
#include "db/ServerSchemas.h"
#include "fixtures/OfficeLogins.h"
#include "fixtures/TestDatabase.h"
#include "waybill/Waybills.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavo;
namespace office = tavo::core::office;

namespace {

// The fixed day given to every set-up and close, so the year names these tests expect do not
// depend on the clock.
const QDate kToday(2026, 5, 1);   // 1405/02/11

// Fixture giving each test a fresh, empty PostgreSQL database whose address becomes the office;
// every test here starts by setting it up itself.
class ServerOfficeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An empty server setting means no PostgreSQL is available; GTEST_SKIP ends SetUp and the
        // test body is not run, so the test reports as skipped rather than failed.
        if (test::pgServer().isEmpty())
            GTEST_SKIP() << "needs a PostgreSQL server (TAVO_TEST_PG)";
        // Content::Empty is what office::setUp accepts; the default content, used below for
        // oneYear, already holds a fiscal year and is refused.
        empty = test::TempDatabase::create(db::Engine::PostgreSQL, test::TempDatabase::Content::Empty);
        ASSERT_TRUE(empty);
        // Tests pass this address, or a form of it with query keys, to the office functions rather
        // than using the database object.
        address = empty->location().address;
    }
    // Opens the year an address points at as a seat does: office::place resolves the address to
    // the current year, or to the one a year key names, then Startup::openYear opens it. On
    // failure it records a non-fatal failure and returns a null pointer, so callers ASSERT on the
    // result before using it.
    db::DatabasePtr openYear(const QString &at)
    {
        auto place = office::place(at);
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(place) << place.message().toStdString();
        if (!place)
            return {};
        auto db = core::Startup::openYear(place->location);
        EXPECT_TRUE(db) << db.message().toStdString() << db.status().detail().toStdString();
        return db ? db.value() : db::DatabasePtr();
    }
    // Counts rows of tbl_THesab, the table that Accounts::add fills; value() is taken without
    // checking that the query succeeded.
    qint64 accounts(db::Database &db) { return db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM tbl_THesab")).value(); }

    std::unique_ptr<test::TempDatabase> empty;
    QString address;
};

} // namespace

TEST_F(ServerOfficeTest, SetUpMakesAnEmptyDatabaseTheOfficeAndRefusesAnyOther)
{
    // Before set-up, the check reports the database as Empty rather than ok: an empty database is
    // not yet an office.
    EXPECT_EQ(core::serverconnection::check(address).problem, core::serverconnection::Problem::Empty);
    // Takes the first year's name, the administrator's password and the day that fixes the opening
    // state.
    ASSERT_TRUE(office::setUp(address, QStringLiteral("1405"), QStringLiteral("secret"), kToday));
    EXPECT_TRUE(core::serverconnection::check(address).ok());

    auto year = openYear(address);
    ASSERT_TRUE(year);
    // The current year lives in its own schema, named y followed by the year.
    EXPECT_EQ(db::schemaIn(year->location().address), QStringLiteral("y1405"));
    EXPECT_EQ(core::yearstate::yearOf(*year), QStringLiteral("1405"));
    // A freshly set-up year is in the open state for its own year, not closed.
    EXPECT_EQ(core::yearstate::state(*year), core::yearstate::openState(QStringLiteral("1405")));
    EXPECT_TRUE(core::Startup::passwordRequired(*year));
    // The administrator's password is its server role's: no hash of ours is kept on the server.
    EXPECT_FALSE(core::Authentication(*year).hasPassword(1));
    // The office manages its roles on the server, which is what lets the clerk and administrator
    // logins in later tests differ.
    EXPECT_TRUE(core::serverroles::managed(*year));

    // Anything already there is refused and left as it was: the office itself, another program's
    // table, a schema of its own, a fiscal year in the older one-database layout.
    auto other = test::TempDatabase::create(db::Engine::PostgreSQL, test::TempDatabase::Content::Empty);
    // An empty database that is later given a schema of its own, so that schema is the only thing
    // making it non-empty.
    auto schema = test::TempDatabase::create(db::Engine::PostgreSQL, test::TempDatabase::Content::Empty);
    // Default content: a fiscal year in the older one-database layout.
    auto oneYear = test::TempDatabase::create(db::Engine::PostgreSQL);
    ASSERT_TRUE(other && schema && oneYear);
    ASSERT_TRUE(other->db().execute(QStringLiteral("CREATE TABLE invoices (n INTEGER)")));
    ASSERT_TRUE(schema->db().execute(QStringLiteral("CREATE SCHEMA accounts")));
    // The office's own address is in the list too, so a second set-up must be refused exactly like
    // a foreign database, with notEmptyMessage and not just any failure.
    for (const QString &at : {address, other->location().address, schema->location().address, oneYear->location().address}) {
        const Status s = office::setUp(at, QStringLiteral("1405"), QStringLiteral("x"), kToday);
        EXPECT_EQ(s.message(), office::notEmptyMessage()) << at.toStdString();
    }
    // The refusal writes nothing: the foreign table survives and no office years table appears
    // beside it.
    EXPECT_TRUE(other->db().tableExists(QStringLiteral("invoices")));
    EXPECT_FALSE(other->db().tableExists(QStringLiteral("tavo_office_years")));
    // The second set-up attempt, made with another password, left the office's current year as it
    // was.
    EXPECT_EQ(core::yearstate::yearOf(*openYear(address)), QStringLiteral("1405"));
}

TEST_F(ServerOfficeTest, ClosingAYearMovesEverySeatToTheNextAndKeepsTheOldOneReadable)
{
    ASSERT_TRUE(office::setUp(address, QStringLiteral("1405"), QStringLiteral("secret"), kToday));
    {
        auto year = openYear(address);
        // One account in the first year shows later that rows stay in the old year; closeYear
        // itself does not copy them.
        ASSERT_TRUE(accounting::Accounts(*year, 1).add({QStringLiteral("رضا احمدي"), {}, {}, {}, {}, {}}));
    }
    // A carry that fails leaves the office as it was: the same current year, no next one.
    auto failed = office::closeYear(address, kToday, [](db::Database &, db::Database &, const QString &, const QString &) {
        // The carry callback receives both years' databases and their names; returning a failure
        // here must make closeYear leave no trace.
        return Status::failure(QStringLiteral("interrupted"));
    });
    EXPECT_FALSE(failed);
    // An address without a year key still resolves to the same current year.
    EXPECT_EQ(office::place(address)->year, QStringLiteral("1405"));
    EXPECT_FALSE(core::yearstate::isClosed(*openYear(address)));

    // Counts the callback's calls: one close must run the carry exactly once.
    int carried = 0;
    auto next = office::closeYear(address, kToday, [&](db::Database &from, db::Database &to, const QString &fromYear,
                                                       const QString &toYear) {
        ++carried;
        // The callback gets the closing year first and the new year second, both as names and as
        // open databases.
        EXPECT_EQ(fromYear, QStringLiteral("1405"));
        EXPECT_EQ(toYear, QStringLiteral("1406"));
        EXPECT_EQ(core::yearstate::yearOf(from), QStringLiteral("1405"));
        EXPECT_EQ(core::yearstate::yearOf(to), QStringLiteral("1406"));
        return Status::success();
    });
    // On success, next holds the new year's name.
    ASSERT_TRUE(next) << next.message().toStdString() << next.status().detail().toStdString();
    EXPECT_EQ(next.value(), QStringLiteral("1406"));
    EXPECT_EQ(carried, 1);
    // Two seats pointed at the office once: each opens the new year at its next start.
    for (int seat = 0; seat < 2; ++seat) {
        // Each openYear goes through office::place again, so both seats find 1406 without being
        // pointed anywhere new.
        auto year = openYear(address);
        ASSERT_TRUE(year);
        EXPECT_EQ(core::yearstate::yearOf(*year), QStringLiteral("1406"));
        EXPECT_FALSE(core::yearstate::isClosed(*year));
        // The new year starts with no accounts because this carry callback copied nothing.
        EXPECT_EQ(accounts(*year), 0);
    }
    // The old year is kept, closed, with its rows; an address can name it.
    auto old = openYear(test::withQueryKey(address, QStringLiteral("year"), QStringLiteral("1405")));
    ASSERT_TRUE(old);
    EXPECT_TRUE(core::yearstate::isClosed(*old));
    EXPECT_EQ(accounts(*old), 1);
    // The connection check also accepts an address that names a kept year.
    EXPECT_TRUE(core::serverconnection::check(test::withQueryKey(address, QStringLiteral("year"), QStringLiteral("1405"))).ok());
    // A year key naming a year the office never had makes place fail.
    EXPECT_FALSE(office::place(test::withQueryKey(address, QStringLiteral("year"), QStringLiteral("1399"))));
}

TEST_F(ServerOfficeTest, ClosingAServerYearCarriesEveryBalanceIntoTheYearTwoSeatsOpen)
{
    ASSERT_TRUE(office::setUp(address, QStringLiteral("1405"), QStringLiteral("secret"), kToday));
    const QString name = QStringLiteral("رضا احمدي");
    {
        auto year = openYear(address);
        ASSERT_TRUE(accounting::Accounts(*year, 1).add({name, {}, {}, {}, {}, {}}));
        // The new account is the only one, so its ID is the highest.
        const qint64 id = db::scalar(*year, QStringLiteral("SELECT MAX(ID) FROM tbl_THesab")).value();
        // A customer posting of 250000 rials paid in cash; its single ledger entry debits the
        // customer by the full amount, leaving a debtor balance to carry.
        accounting::PostingPlan plan;
        plan.header.party = accounting::PartyKind::Customer;
        plan.header.partyId = id;
        plan.header.partyName = name;
        plan.header.date = QStringLiteral("1405/03/01");
        plan.header.paid = Money::fromRials(250000);
        plan.header.split.cash = plan.header.paid;
        // Posting::post hands the voucher number n to logText and entries, and the entry links
        // back to that number.
        plan.logText = [](qint64 n) { return QStringLiteral("voucher %1").arg(n); };
        plan.entries = [&](qint64 n) {
            accounting::LedgerEntry e;
            e.link = QString::number(n);
            e.party = accounting::PartyKind::Customer;
            e.partyId = id;
            e.date = plan.header.date;
            e.debit = Money::fromRials(250000);
            e.journal = accounting::partyJournalText(accounting::PartyKind::Customer, name, {});
            return std::vector<accounting::LedgerEntry>{e};
        };
        ASSERT_TRUE(accounting::Posting(*year, 1).post(plan));
    }
    // Unlike office::closeYear with a test callback, this closes the year with the program's own
    // carry, so balances move into the new year.
    auto closed = core::closeServerYearIntoNext(address, kToday);
    ASSERT_TRUE(closed) << closed.message().toStdString() << closed.status().detail().toStdString();
    EXPECT_EQ(closed->closed, QStringLiteral("1405"));
    EXPECT_EQ(closed->created, QStringLiteral("1406"));
    // Account IDs in the new year may differ from the old year's, so the ID is looked up again
    // rather than reused.
    for (int seat = 0; seat < 2; ++seat) {
        auto year = openYear(address);
        ASSERT_TRUE(year);
        EXPECT_EQ(core::yearstate::yearOf(*year), QStringLiteral("1406"));
        const qint64 id = db::scalar(*year, QStringLiteral("SELECT MAX(ID) FROM tbl_THesab")).value();
        const auto balance = accounting::balanceOf(*year, accounting::PartyKind::Customer, id);
        ASSERT_TRUE(balance);
        // A debit balance: not creditor, with the 250000 rials carried unchanged.
        EXPECT_FALSE(balance->isCreditor());
        EXPECT_EQ(balance->amount(), Money::fromRials(250000));
    }
    // The address names the already closed year; closing it again must fail.
    EXPECT_FALSE(core::closeServerYearIntoNext(test::withQueryKey(address, QStringLiteral("year"), QStringLiteral("1405")), kToday))
        << "the closed year is not closed again";
}

TEST_F(ServerOfficeTest, OneYearIsBackedUpAndRestoredWithTheServersTools)
{
    ASSERT_TRUE(office::setUp(address, QStringLiteral("1405"), QStringLiteral("secret"), kToday));
    // Each call opens the current year afresh, so each account is written through a new
    // connection.
    auto addAccount = [&](const QString &name) {
        auto year = openYear(address);
        ASSERT_TRUE(accounting::Accounts(*year, 1).add({name, {}, {}, {}, {}, {}}));
    };
    addAccount(QStringLiteral("رضا احمدي"));
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/office-1405.dump");
    // The backup holds the current year only.
    ASSERT_TRUE(core::serverbackup::backup(address, file));
    // A second backup to the same path fails, and the file from the first stays as written.
    EXPECT_FALSE(core::serverbackup::backup(address, file)) << "an existing file is never written over";
    // A second account added after the backup, so the restore can be seen to drop it.
    addAccount(QStringLiteral("علي كريمي"));
    EXPECT_EQ(accounts(*openYear(address)), 2);

    // On success, restore returns the name of the schema the replaced year was moved to.
    auto restored = core::serverbackup::restore(address, file);
    ASSERT_TRUE(restored) << restored.message().toStdString() << " " << restored.status().detail().toStdString();
    // The replaced year keeps its schema name, followed by _before_ and more text.
    EXPECT_TRUE(restored.value().startsWith(QStringLiteral("y1405_before_")));
    EXPECT_EQ(accounts(*openYear(address)), 1);
    // The year as it was before the restore is kept aside.
    auto aside = db::Database::open(db::Location::postgres(db::addressInSchema(address, restored.value())));
    ASSERT_TRUE(aside);
    // The kept schema holds both accounts: the year just as it was before the restore.
    EXPECT_EQ(accounts(*aside.value()), 2);

    // A file that is not a backup of a year changes nothing.
    const QString junk = dir.path() + QStringLiteral("/junk.dump");
    // A file of arbitrary bytes rather than a backup.
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a backup");
    f.close();
    EXPECT_FALSE(core::serverbackup::restore(address, junk));
    // The current year still has the single account from the restore, so the failed restore
    // changed nothing.
    EXPECT_EQ(accounts(*openYear(address)), 1);
}

// The roles an office gives: an administrator's login closes years; a clerk's login reads and
// writes the rows of the open year and cannot change a table, in the first year and in the next.
TEST_F(ServerOfficeTest, AClerksLoginWritesRowsButCannotChangeTheTables)
{
    ASSERT_TRUE(office::setUp(address, QStringLiteral("1405"), QStringLiteral("secret"), kToday));
    // The last argument marks user 1 as administrator and user 2 as clerk; each result is used as
    // an address in place of the office's own, and the test requires it to be non-empty.
    const QString asAdmin = test::officeLogin(address, 1, QStringLiteral("مدير"), true);
    const QString asClerk = test::officeLogin(address, 2, QStringLiteral("منشي"), false);
    ASSERT_FALSE(asAdmin.isEmpty());
    ASSERT_FALSE(asClerk.isEmpty());
    // Runs the same checks against whatever year the clerk's login opens, so they can be repeated
    // after the close.
    auto checkSeat = [&](const QString &year) {
        auto db = openYear(asClerk);
        ASSERT_TRUE(db);
        EXPECT_EQ(core::yearstate::yearOf(*db), year);
        // Row writes by user 2 under the clerk's login succeed: adding an account, starting a
        // waybill and removing unfinished ones.
        auto added = accounting::Accounts(*db, 2).add({QStringLiteral("رضا احمدي"), {}, {}, {}, {}, {}});
        EXPECT_TRUE(added) << added.message().toStdString() << added.status().detail().toStdString();
        waybill::Waybills waybills(*db, 2);
        EXPECT_TRUE(waybills.start(QStringLiteral("1405/02/11")));
        EXPECT_TRUE(waybill::Waybills::removeUnfinished(*db));
        // Each statement changes a table, a schema or the office's list of years, and each must be
        // refused for the clerk.
        for (const QString &sql : {QStringLiteral("CREATE TABLE tbl_Extra (n INTEGER)"),
                                   QStringLiteral("ALTER TABLE tbl_THesab ADD COLUMN Extra TEXT"),
                                   QStringLiteral("DROP TABLE tbl_Moein"), QStringLiteral("CREATE SCHEMA y1499"),
                                   QStringLiteral("UPDATE public.tavo_office_years SET is_current = FALSE")}) {
            EXPECT_FALSE(db->execute(sql)) << year.toStdString() << ": " << sql.toStdString();
        }
    };
    checkSeat(QStringLiteral("1405"));
    // The same call with an empty carry fails under the clerk's login and succeeds under the
    // administrator's.
    EXPECT_FALSE(office::closeYear(asClerk, kToday, {})) << "a clerk closes no year";
    auto closed = office::closeYear(asAdmin, kToday, {});
    ASSERT_TRUE(closed) << closed.message().toStdString() << closed.status().detail().toStdString();
    // The new year gives the clerk the same row rights and the same refusals, so the rules carry
    // into it.
    checkSeat(QStringLiteral("1406"));
}
