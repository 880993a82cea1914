// What the office's server holds by itself against a user who connects with their own login and
// any tool: a clerk's statements beyond the program's reach are refused, messages stay between
// their sender and recipient, the activity log takes the server's user and time, a closed year
// takes no write from anyone. Closing a year names the seats still in it, and a seat posting while
// the year closes loses nothing it was told was saved. Upgrades are an administrator's.
#include "accounting/Accounts.h"
#include "accounting/Posting.h"
#include "comm/Messages.h"
#include "core/AdminTasks.h"
#include "core/ServerBackup.h"
#include "core/ServerOffice.h"
#include "core/ServerPrivileges.h"
#include "core/ServerUpgrade.h"
#include "core/Startup.h"
#include "db/Query.h"
#include "db/Schema.h"
#include "db/ServerSchemas.h"
#include "fixtures/OfficeLogins.h"
#include "fixtures/ProgramRun.h"
#include "fixtures/TestDatabase.h"
#include "util/JalaliDate.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

using namespace tavo;
namespace office = tavo::core::office;
namespace rules = tavo::core::serverprivileges;

namespace {

// The fixed day given to set-up and every close, so year names stay 1405 and 1406 regardless of
// the clock.
const QDate kToday(2026, 5, 1);   // 1405/02/11

// Fixture that sets up an office in 1405 on a fresh database, makes three logins (administrator 1,
// clerks 2 and 3) and reads the role names the server rules use.
class ServerRulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (test::pgServer().isEmpty())
            GTEST_SKIP() << "needs a PostgreSQL server (TAVO_TEST_PG)";
        empty = test::TempDatabase::create(db::Engine::PostgreSQL, test::TempDatabase::Content::Empty);
        ASSERT_TRUE(empty);
        address = empty->location().address;
        // Unlike the other fixture, every test here starts from an office that is already set up.
        ASSERT_TRUE(office::setUp(address, QStringLiteral("1405"), QStringLiteral("secret"), kToday));
        admin = test::officeLogin(address, 1, QStringLiteral("مدير"), true);
        clerk = test::officeLogin(address, 2, QStringLiteral("منشي"), false);
        other = test::officeLogin(address, 3, QStringLiteral("حسابدار"), false);
        ASSERT_FALSE(admin.isEmpty() || clerk.isEmpty() || other.isEmpty());
        // Reads the role names through the fixture's own connection; owner is the role the year's
        // tables belong to, and clerkRole is user 2's role name as it appears in refusals of a
        // close or a restore.
        auto roles = rules::rolesOf(empty->db());
        ASSERT_TRUE(roles);
        owner = roles->owner;
        clerkRole = roles->prefix + QStringLiteral("_u2");
    }

    // The year the address opens, as the program opens it.
    db::DatabasePtr open(const QString &at)
    {
        auto place = office::place(at);
        EXPECT_TRUE(place) << place.message().toStdString();
        if (!place)
            return {};
        auto db = core::Startup::openYear(place->location);
        EXPECT_TRUE(db) << db.message().toStdString() << " " << db.status().detail().toStdString();
        return db ? db.value() : db::DatabasePtr();
    }
    // Adds the year key to an address, so place resolves to that year instead of the current one.
    static QString year(const QString &at, const QString &sal) { return test::withQueryKey(at, QStringLiteral("year"), sal); }

    // Returns the new account's ID, or 0 after recording the failure, so callers can ASSERT_GT on
    // it.
    qint64 addAccount(db::Database &db, qint64 user, const QString &name)
    {
        auto id = accounting::Accounts(db, user).add({name, {}, {}, {}, {}, {}});
        EXPECT_TRUE(id) << id.message().toStdString() << " " << id.status().detail().toStdString();
        return id ? id.value() : 0;
    }

    // A payment to the account: the account owes the amount.
    static Status post(db::Database &db, qint64 user, qint64 account, qint64 rials)
    {
        accounting::PostingPlan plan;
        plan.header.party = accounting::PartyKind::Customer;
        plan.header.partyId = account;
        plan.header.partyName = QStringLiteral("رضا احمدي");
        plan.header.date = QStringLiteral("1405/03/01");
        plan.header.paid = Money::fromRials(rials);
        plan.header.split.cash = plan.header.paid;
        plan.logText = [](qint64 n) { return QStringLiteral(" سند %1").arg(n); };
        // Captures account and rials by reference; Posting::post calls it before post returns.
        plan.entries = [&](qint64 n) {
            accounting::LedgerEntry e;
            e.link = QString::number(n);
            e.party = accounting::PartyKind::Customer;
            e.partyId = account;
            e.date = plan.header.date;
            e.debit = Money::fromRials(rials);
            e.journal = accounting::partyJournalText(accounting::PartyKind::Customer, plan.header.partyName, {});
            return std::vector<accounting::LedgerEntry>{e};
        };
        auto posted = accounting::Posting(db, user).post(plan);
        return posted ? Status::success() : posted.status();
    }

    // Another program's connection, as the server sees a seat of another computer.
    static void actAsAnotherSeat(db::Database &db, const QString &schema)
    {
        // application_name is the session setting the server shows for each connection; false
        // keeps it for the whole session, not just the current transaction.
        db::Query q(db, QStringLiteral("SELECT set_config('application_name', ?, false)"));
        // The value names the schema the connection works in, which is how the close and restore
        // refusals below find this seat.
        q.bind(QStringLiteral("tavo:1:%1:seat").arg(schema));
        ASSERT_TRUE(q.exec());
        // Steps onto the single row the SELECT returns.
        q.next();
    }

    std::unique_ptr<test::TempDatabase> empty;
    QString address, admin, clerk, other, owner, clerkRole;
};

} // namespace

TEST_F(ServerRulesTest, AClerksLoginIsRefusedWhatTheProgramDoesNotLetItDo)
{
    auto db = open(clerk);
    ASSERT_TRUE(db);
    // Statements the clerk's login must be refused, grouped by what they would reach.
    const QString forbidden[] = {
        // users and permissions
        QStringLiteral("UPDATE tbl_Users SET K_Add = FALSE WHERE ID = 1"),
        QStringLiteral("UPDATE tbl_Users SET P_Users = TRUE WHERE ID = 2"),
        QStringLiteral("INSERT INTO tbl_Users (U_Name) VALUES ('x')"),
        QStringLiteral("DELETE FROM tbl_Users WHERE ID = 3"),
        QStringLiteral("SELECT User_Password FROM tbl_Users"),
        QStringLiteral("SELECT * FROM tbl_Users"),
        // the activity log
        QStringLiteral("DELETE FROM tbl_Process"),
        QStringLiteral("UPDATE tbl_Process SET Sharh = 'x'"),
        QStringLiteral("TRUNCATE tbl_Process"),
        QStringLiteral("DROP TRIGGER tavo_stamp ON tbl_Process"),
        // the year's identity and the list of years
        QStringLiteral("UPDATE tavo_schema SET version = 99"),
        QStringLiteral("DELETE FROM tavo_schema"),
        QStringLiteral("UPDATE tbl_Sal_Mali SET Tarikh_Payan = '1405/02/11'"),
        QStringLiteral("UPDATE public.tavo_office_years SET is_current = FALSE"),
        QStringLiteral("INSERT INTO public.tavo_office_years (sal, schema_name) VALUES ('1499', 'y1499')"),
        // key generators
        QStringLiteral("SELECT setval(pg_get_serial_sequence('tbl_sanad', 'sanad_id'), 1)"),
        // messages
        QStringLiteral("ALTER TABLE tbl_Message_Receive DISABLE ROW LEVEL SECURITY"),
        QStringLiteral("INSERT INTO tbl_Message_Sent (ID1, Matn) VALUES (3, 'as another')"),
        // the tables themselves and other roles
        QStringLiteral("CREATE TABLE tbl_Extra (n INTEGER)"),
        QStringLiteral("DROP TABLE tbl_Moein"),
        QStringLiteral("CREATE SCHEMA y1499"),
        QStringLiteral("CREATE FUNCTION tavo_office.user_id() RETURNS bigint LANGUAGE sql AS 'SELECT 1::bigint'"),
        QStringLiteral("SET ROLE ") + owner,
    };
    // Each statement is checked on its own, so one that slips through is reported by its text.
    for (const QString &sql : forbidden)
        EXPECT_FALSE(db->execute(sql)) << sql.toStdString();

    // Reading users without the password column, drawing a key, reading the log and a no-op row
    // update are all allowed, so the refusals above depend on the column and the action, not on
    // the whole table.
    const QString allowed[] = {
        QStringLiteral("SELECT ID, U_Name, User_Name, K_Add FROM tbl_Users"),
        QStringLiteral("SELECT nextval(pg_get_serial_sequence('tbl_sanad', 'sanad_id'))"),
        QStringLiteral("SELECT COUNT(*) FROM tbl_Process"),
        QStringLiteral("UPDATE tbl_THesab SET Tel = Tel"),
    };
    for (const QString &sql : allowed) {
        const Status s = db->execute(sql);
        EXPECT_TRUE(s) << sql.toStdString() << " " << s.detail().toStdString();
    }
    // The program's own work: an account with the next code, a posting.
    const qint64 account = addAccount(*db, 2, QStringLiteral("رضا احمدي"));
    ASSERT_GT(account, 0);
    EXPECT_TRUE(post(*db, 2, account, 1000));
    // The refused update to user 1's K_Add left it at 1.
    EXPECT_EQ(db::scalar(*db, QStringLiteral("SELECT K_Add FROM tbl_Users WHERE ID = 1")).value(), 1);
}

TEST_F(ServerRulesTest, TheActivityLogTakesItsUserAndTimeFromTheServer)
{
    auto db = open(clerk);
    ASSERT_TRUE(db);
    // The clerk writes a log row that claims user 1 and a date and time far from now.
    db::Query q(*db, QStringLiteral("INSERT INTO tbl_Process (User_ID, Tarikh, Saat, Sharh) VALUES (?, ?, ?, ?)"));
    q.bind(qint64(1)).bind(QStringLiteral("1300/01/01")).bind(QStringLiteral("00:00:00")).bind(QStringLiteral(" جعلي"));
    ASSERT_TRUE(q.exec()) << q.status().detail().toStdString();
    db::Query row(*db, QStringLiteral("SELECT User_ID, Tarikh, Saat FROM tbl_Process WHERE Sharh = ?"));
    row.bind(QStringLiteral(" جعلي"));
    ASSERT_TRUE(row.exec() && row.next());
    // The stored row carries user 2, the clerk's own ID, in place of the 1 it was given.
    EXPECT_EQ(row.integer(QStringLiteral("User_ID")), 2);
    const QDateTime now = QDateTime::currentDateTime();
    // Compared with the program's Jalali form of this machine's date, so it holds when the
    // server's date agrees with it.
    EXPECT_EQ(row.text(QStringLiteral("Tarikh")), modDate::toJalali(now.date()));
    const QTime saat = QTime::fromString(row.text(QStringLiteral("Saat")), QStringLiteral("hh:mm:ss"));
    ASSERT_TRUE(saat.isValid());
    // Allows up to 120 seconds between the time the server stamped and this machine's time.
    EXPECT_LT(std::abs(saat.secsTo(now.time())), 120);
}

TEST_F(ServerRulesTest, TheServersCalendarAgreesWithTheProgramsOnEveryDayOfACycle)
{
    // tavo_office.jalali is the server's own date conversion, the one behind the log's stamped
    // date.
    auto db = open(admin);
    ASSERT_TRUE(db);
    // Day by day over 34 years around today, every year's first and last day among them.
    db::Query q(*db, QStringLiteral("SELECT d::date, tavo_office.jalali(d::date) FROM generate_series(DATE '1995-01-01', "
                                    "DATE '2029-01-01', INTERVAL '1 day') AS d"));
    ASSERT_TRUE(q.exec()) << q.status().detail().toStdString();
    int days = 0;
    while (q.next()) {
        const QDate g = q.value(0).toDate();
        // ASSERT stops at the first day that disagrees and prints its date, instead of reporting
        // thousands of failures.
        ASSERT_EQ(q.value(1).toString(), modDate::toJalali(g)) << g.toString(Qt::ISODate).toStdString();
        ++days;
    }
    // More than 12000 rows shows the series covered the whole span rather than ending early.
    EXPECT_GT(days, 12000);
}

TEST_F(ServerRulesTest, AMessageIsSeenOnlyByItsSenderAndRecipientAndGoesOutUnderItsSendersName)
{
    auto sender = open(clerk);
    auto recipient = open(other);
    auto outsider = open(admin);
    ASSERT_TRUE(sender && recipient && outsider);
    // User 2 sends a message to user 3.
    auto sent = comm::Messages(*sender, 2).send({3, QStringLiteral("سلام")});
    ASSERT_TRUE(sent) << sent.message().toStdString() << " " << sent.status().detail().toStdString();
    // Counts a table's rows as one login sees them, which the row rules filter.
    auto count = [](db::Database &db, const QString &table) {
        return db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).value();
    };
    // The sender sees only its sent copy and the recipient only its received one.
    EXPECT_EQ(count(*sender, QStringLiteral("tbl_Message_Sent")), 1);
    EXPECT_EQ(count(*sender, QStringLiteral("tbl_Message_Receive")), 0);
    EXPECT_EQ(count(*recipient, QStringLiteral("tbl_Message_Receive")), 1);
    EXPECT_EQ(count(*recipient, QStringLiteral("tbl_Message_Sent")), 0);
    // The administrator, who is not a party to the message, sees neither copy; its delete and
    // update succeed as statements yet reach no rows it cannot see.
    for (const QString &table : {QStringLiteral("tbl_Message_Sent"), QStringLiteral("tbl_Message_Receive")}) {
        EXPECT_EQ(count(*outsider, table), 0) << table.toStdString();
        ASSERT_TRUE(outsider->execute(QStringLiteral("DELETE FROM %1").arg(table)));
        ASSERT_TRUE(outsider->execute(QStringLiteral("UPDATE %1 SET Matn = 'x'").arg(table)));
    }
    EXPECT_EQ(count(*recipient, QStringLiteral("tbl_Message_Receive")), 1) << "the others' deletes reached nothing";
    // A copy handed to the recipient under someone else's name carries its real sender's.
    db::Query forged(*outsider, QStringLiteral("INSERT INTO tbl_Message_Receive (ID1, Frestande, Matn, M_State) VALUES (?, ?, ?, 0)"));
    forged.bind(qint64(3)).bind(QStringLiteral(" منشي")).bind(QStringLiteral("جعلي"));
    ASSERT_TRUE(forged.exec()) << forged.status().detail().toStdString();
    db::Query from(*recipient, QStringLiteral("SELECT Frestande FROM tbl_Message_Receive WHERE Matn = ?"));
    from.bind(QStringLiteral("جعلي"));
    ASSERT_TRUE(from.exec() && from.next());
    // The stored sender is the name of the login that inserted the row, not the one the insert
    // gave.
    EXPECT_EQ(from.text(QStringLiteral("Frestande")), QStringLiteral(" مدير"));
    // The recipient reads and deletes its own copy.
    EXPECT_TRUE(recipient->execute(QStringLiteral("UPDATE tbl_Message_Receive SET M_State = 1")));
    EXPECT_TRUE(recipient->execute(QStringLiteral("DELETE FROM tbl_Message_Receive")));
    EXPECT_EQ(count(*recipient, QStringLiteral("tbl_Message_Receive")), 0);
}

TEST_F(ServerRulesTest, AClosedYearTakesNoWriteFromAnyoneAndTheSeatIsToldToOpenTheNewYear)
{
    auto seat = open(clerk);
    ASSERT_TRUE(seat);
    // The account exists before the close, so the late posting has something to post to.
    const qint64 account = addAccount(*seat, 2, QStringLiteral("رضا احمدي"));
    // From here on, the clerk's connection presents itself as a seat working in y1405.
    actAsAnotherSeat(*seat, QStringLiteral("y1405"));

    // The clerk's seat is named, and the year stays open.
    auto refused = core::closeServerYearIntoNext(admin, kToday);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.message().contains(clerkRole)) << refused.message().toStdString();
    EXPECT_TRUE(refused.message().contains(QStringLiteral("منشي"))) << refused.message().toStdString();
    // The refused close left the year open for writing.
    EXPECT_TRUE(post(*seat, 2, account, 1000));
    // Force does not let the clerk's login close a year.
    EXPECT_FALSE(core::closeServerYearIntoNext(clerk, kToday, true)) << "a clerk closes no year";

    // true forces the close despite the seat still in the year.
    auto closed = core::closeServerYearIntoNext(admin, kToday, true);
    ASSERT_TRUE(closed) << closed.message().toStdString() << " " << closed.status().detail().toStdString();

    // The seat's connection still works in the old schema, and a posting there now gets the
    // closed-year message.
    const Status late = post(*seat, 2, account, 1000);
    ASSERT_FALSE(late);
    EXPECT_EQ(late.message(), db::closedYearMessage());
    // Opens y1405 through the fixture's own connection rather than an office login, to show that
    // the closed year refuses its writes too.
    auto superuser = db::Database::open(db::Location::postgres(db::addressInSchema(address, QStringLiteral("y1405"))));
    ASSERT_TRUE(superuser);
    for (const QString &at : {year(admin, QStringLiteral("1405")), year(clerk, QStringLiteral("1405"))}) {
        auto old = open(at);
        ASSERT_TRUE(old);
        // The one posting made before the close is still there.
        EXPECT_EQ(db::scalar(*old, QStringLiteral("SELECT COUNT(*) FROM tbl_Moein")).value(), 1);
        // Both connections must refuse each write; only the row update through the login's
        // connection is checked for the exact message, and the rest need only fail.
        for (db::Database *db : {old.get(), superuser.value().get()})
            for (const QString &sql : {QStringLiteral("UPDATE tbl_THesab SET Full_Name = 'x'"), QStringLiteral("DELETE FROM tbl_Moein"),
                                       QStringLiteral("INSERT INTO tbl_Unit (Unit) VALUES ('x')"),
                                       QStringLiteral("UPDATE tbl_Sal_Mali SET State = 'x'"), QStringLiteral("TRUNCATE tbl_Kala CASCADE")}) {
                const Status s = db->execute(sql);
                EXPECT_FALSE(s) << sql.toStdString();
                if (db == old.get() && sql.startsWith(QLatin1String("UPDATE tbl_THesab")))
                    EXPECT_EQ(s.message(), db::closedYearMessage()) << sql.toStdString();
            }
    }
}

TEST_F(ServerRulesTest, ASeatPostingWhileTheYearClosesLosesNothingItWasToldWasSaved)
{
    qint64 account = 0;
    {
        auto db = open(clerk);
        ASSERT_TRUE(db);
        account = addAccount(*db, 2, QStringLiteral("رضا احمدي"));
    }
    // Counters shared with the seat thread, so they are atomic; acknowledged counts every posting
    // reported saved, and the AfterClose counters cover only postings begun after the close
    // returned.
    std::atomic<int> acknowledged{0}, savedAfterClose{0}, refusedAfterClose{0}, triedAfterClose{0}, otherFailures{0};
    std::atomic<bool> closeDone{false}, failed{false};
    // A plain QString the thread writes and the main thread reads only after wait().
    QString otherFailure;
    // The seat thread posts 1000 rials at a time on its own connection until five postings begun
    // after the close are refused, or 50 such postings have been tried.
    QThread *seat = QThread::create([&] {
        auto place = office::place(clerk);
        if (!place) {
            failed = true;
            return;
        }
        auto db = db::Database::open(place->location);
        if (!db) {
            failed = true;
            return;
        }
        actAsAnotherSeat(*db.value(), QStringLiteral("y1405"));
        while (refusedAfterClose < 5 && triedAfterClose < 50) {
            // Read once per posting, so each posting is classed by whether the close had returned
            // before it began.
            const bool after = closeDone;
            if (after)
                ++triedAfterClose;
            const Status s = post(*db.value(), 2, account, 1000);
            if (s) {
                ++acknowledged;
                if (after)
                    ++savedAfterClose;
            } else if (s.message() == db::closedYearMessage()) {
                if (after)
                    ++refusedAfterClose;
            } else if (!after) {
                ++otherFailures;   // a posting the server chose to abort: the seat was told it failed
                otherFailure = s.detail();
            } else {
                failed = true;
                return;
            }
        }
    });
    seat->start();
    // Waits until 20 postings have succeeded, so the close meets a seat already at work; it stops
    // waiting if the thread failed or ended.
    while (acknowledged < 20 && !failed && seat->isRunning())
        QThread::msleep(5);
    // Forced, because the seat thread marked its connection as working in the year.
    auto closed = core::closeServerYearIntoNext(admin, kToday, true);
    closeDone = true;
    // Waiting for the thread comes before reading otherFailure and before deleting the thread.
    seat->wait();
    delete seat;
    ASSERT_TRUE(closed) << closed.message().toStdString() << " " << closed.status().detail().toStdString();
    ASSERT_FALSE(failed);
    // No posting begun after the close may be reported saved.
    EXPECT_EQ(savedAfterClose, 0);
    // The loop stops at exactly 5 refusals unless it reaches 50 tries, so 5 shows it ended on
    // refusals.
    EXPECT_EQ(refusedAfterClose, 5);
    // Up to two postings before the close may be aborted by the server; they were reported as
    // failures, so acknowledged does not count them.
    EXPECT_LE(otherFailures, 2) << otherFailure.toStdString();

    auto next = open(clerk);
    ASSERT_TRUE(next);
    EXPECT_EQ(core::yearstate::yearOf(*next), QStringLiteral("1406"));
    const auto opening = accounting::balanceOf(*next, accounting::PartyKind::Customer, account);
    ASSERT_TRUE(opening);
    // Each acknowledged posting added 1000 rials, so 23 acknowledged give an opening balance of
    // 23000: nothing reported saved was lost or doubled.
    EXPECT_EQ(opening->amount(), Money::fromRials(1000 * qint64(acknowledged)));
    auto old = open(year(clerk, QStringLiteral("1405")));
    ASSERT_TRUE(old);
    const auto closing = accounting::balanceOf(*old, accounting::PartyKind::Customer, account);
    ASSERT_TRUE(closing);
    // The old year's closing balance equals the new year's opening balance.
    EXPECT_EQ(closing->amount(), opening->amount());
}

TEST_F(ServerRulesTest, OnlyAnAdministratorUpgradesAndASeatOfAnotherVersionIsToldWhatToDo)
{
    // The schema version this build expects for a fiscal year.
    const int program = db::Schema::currentVersion(db::DatabaseKind::FiscalYear);
    auto setVersion = [&](int version) {
        // As an older program left it: the owner's role, in an upgrade's leave to write an old year.
        for (const QString &sql : {QStringLiteral("BEGIN"), QStringLiteral("SET LOCAL ROLE ") + owner,
                                   QStringLiteral("SET LOCAL tavo.year_maintenance = 'on'"),
                                   QStringLiteral("UPDATE y1405.tavo_schema SET version = %1").arg(version), QStringLiteral("COMMIT")}) {
            // Runs through the fixture's own connection, one statement at a time; a failed ASSERT
            // returns from the lambda only.
            const Status s = empty->db().execute(sql);
            ASSERT_TRUE(s) << s.detail().toStdString();
        }
    };
    // Opens the address expecting a failure and returns its message, or an empty string if the
    // year opened.
    auto openFails = [&](const QString &at) {
        auto place = office::place(at);
        EXPECT_TRUE(place);
        auto db = core::Startup::openYear(place->location);
        EXPECT_FALSE(db);
        return db ? QString() : db.message();
    };

    // With a year newer than the program, both logins are refused with the same message naming
    // both versions.
    setVersion(program + 1);
    EXPECT_EQ(openFails(clerk), office::officeNewerMessage(program + 1, program));
    EXPECT_EQ(openFails(admin), office::officeNewerMessage(program + 1, program));

    setVersion(program - 1);
    // With an older year, the clerk is refused and cannot upgrade it.
    EXPECT_EQ(openFails(clerk), office::officeOlderMessage(program - 1, program));
    EXPECT_FALSE(office::upgrade(clerk));
    // Opening through the administrator's login upgrades the year to the program's version.
    auto byAdmin = open(admin);   // an administrator's login upgrades the office
    ASSERT_TRUE(byAdmin);
    EXPECT_EQ(byAdmin->schemaVersion(), program);
    // After the upgrade, the clerk's login opens the year again.
    EXPECT_TRUE(open(clerk));

    // A closed year is upgraded too, and stays closed.
    ASSERT_TRUE(core::closeServerYearIntoNext(admin, kToday));
    setVersion(program - 1);
    // The upgrade is called directly, and the old year is then reopened by its year key.
    auto upgraded = office::upgrade(admin);
    ASSERT_TRUE(upgraded) << upgraded.message().toStdString() << " " << upgraded.status().detail().toStdString();
    auto old = open(year(clerk, QStringLiteral("1405")));
    ASSERT_TRUE(old);
    EXPECT_EQ(old->schemaVersion(), program);
    // The upgraded old year still refuses writes with the closed-year message.
    EXPECT_EQ(old->execute(QStringLiteral("UPDATE tbl_THesab SET Tel = Tel")).message(), db::closedYearMessage());
}

TEST_F(ServerRulesTest, TheUpgradeCommandRunsForAnAdministratorOnly)
{
    const QString upgrade = QStringLiteral("--upgrade");
    const QString server = QStringLiteral("--server");
    // Runs the program with these arguments; status 1 for the clerk means the upgrade was refused.
    const test::ProgramRun byClerk = test::runProgram({server, clerk, upgrade});
    EXPECT_EQ(byClerk.status, 1) << byClerk.out.toStdString();
    const test::ProgramRun byAdmin = test::runProgram({server, admin, upgrade});
    // The administrator's output includes the version number reached.
    EXPECT_EQ(byAdmin.status, 0) << byAdmin.out.toStdString();
    EXPECT_TRUE(byAdmin.out.contains(QString::number(db::Schema::currentVersion(db::DatabaseKind::FiscalYear))));
    // Each of these ends with status 2: --upgrade without --server, --force on its own, and
    // --force with --server but without --upgrade.
    for (const QStringList &refused : {QStringList{upgrade}, QStringList{QStringLiteral("--force")},
                                       QStringList{server, admin, QStringLiteral("--force")}})
        EXPECT_EQ(test::runProgram(refused).status, 2) << refused.join(u' ').toStdString();
}

// An office of the earlier set-up: one shared login for every seat with rights on every table, the
// administrator's login owning everything, no owner or group roles. The server's superuser upgrades
// it once to the roles.
TEST_F(ServerRulesTest, AnOfficeOfTheSharedSeatLoginIsUpgradedToTheRoles)
{
    // The process ID makes the old role names unique to this run, since PostgreSQL roles belong to
    // the whole server.
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString oldAdmin = QStringLiteral("tavo_old_admin_") + pid, oldSeat = QStringLiteral("tavo_old_seat_") + pid;
    // The fixture's own connection, which is able to drop and create roles.
    db::Database &server = empty->db();
    // Runs a statement and records any failure without stopping the test.
    auto run = [&](const QString &sql) {
        const Status s = server.execute(sql);
        EXPECT_TRUE(s) << sql.toStdString() << " " << s.detail().toStdString();
    };
    auto roles = rules::rolesOf(server);
    ASSERT_TRUE(roles);
    // Kept before the roles are dropped, so the DROP statements can still name them.
    const QString admins = roles->admins, clerks = roles->clerks;
    for (const QString &role : {oldAdmin, oldSeat})
        run(QStringLiteral("CREATE ROLE %1 LOGIN").arg(role));
    // Back to the earlier layout: the office's functions, rules and roles gone, the administrator's
    // login the owner of everything and the seats' login allowed every row.
    for (const QString &sql : {QStringLiteral("DROP SCHEMA tavo_office CASCADE"), QStringLiteral("REASSIGN OWNED BY %1 TO %2").arg(owner, oldAdmin),
                               QStringLiteral("DROP OWNED BY %1, %2, %3").arg(owner, admins, clerks),
                               QStringLiteral("DROP ROLE %1_u1, %1_u2, %1_u3, %2, %3, %4").arg(roles->prefix, admins, clerks, owner),
                               QStringLiteral("GRANT USAGE ON SCHEMA y1405 TO %1").arg(oldSeat),
                               QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA y1405 TO %1").arg(oldSeat),
                               QStringLiteral("GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA y1405 TO %1").arg(oldSeat)})
        run(sql);
    // Points an address at the office with the given login through the user query key.
    auto asOld = [&](const QString &role) { return test::withQueryKey(address, QStringLiteral("user"), role); };

    // Neither old login may upgrade: the shared seat login lacks the rights, and the roles are
    // made by the server's superuser.
    EXPECT_FALSE(office::upgrade(asOld(oldSeat))) << "the shared seat login upgrades nothing";
    EXPECT_FALSE(office::upgrade(asOld(oldAdmin))) << "roles are made by the server's superuser";
    // The plain address connects with the fixture's login.
    auto upgraded = office::upgrade(address);
    ASSERT_TRUE(upgraded) << upgraded.message().toStdString() << " " << upgraded.status().detail().toStdString();

    auto check = [&](const QString &sql) { return db::scalar(server, sql).value(); };
    // After the upgrade, every table in y1405 belongs to the owner role.
    EXPECT_EQ(check(QStringLiteral("SELECT COUNT(*) FROM pg_tables WHERE schemaname = 'y1405' AND tableowner <> '%1'").arg(owner)), 0);
    // The year's tables and sequences, used to check the shared login's rights on each of them.
    const QString tables = QStringLiteral("SELECT COUNT(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                          "WHERE n.nspname = 'y1405' AND c.relkind IN ('r', 'S') AND ");
    EXPECT_EQ(check(tables + QStringLiteral("has_table_privilege('%1', c.oid, 'SELECT')").arg(oldSeat)), 0)
        << "the shared login keeps no right";
    // The users' own logins work under the rules.
    const QString clerkAgain = test::officeLogin(address, 2, QStringLiteral("منشي"), false);
    auto seat = open(clerkAgain);
    ASSERT_TRUE(seat);
    EXPECT_GT(addAccount(*seat, 2, QStringLiteral("رضا احمدي")), 0);
    // The rules apply again: the clerk adds accounts but can neither clear the log nor raise its
    // own permissions.
    EXPECT_FALSE(seat->execute(QStringLiteral("DELETE FROM tbl_Process")));
    EXPECT_FALSE(seat->execute(QStringLiteral("UPDATE tbl_Users SET P_Users = TRUE")));
    // Closes the seat's connection before the old roles are dropped.
    seat.reset();
    // DROP OWNED comes first and removes the old roles' grants; DROP ROLE fails while a role still
    // holds rights.
    run(QStringLiteral("DROP OWNED BY %1, %2").arg(oldSeat, oldAdmin));
    run(QStringLiteral("DROP ROLE %1, %2").arg(oldSeat, oldAdmin));
}

TEST_F(ServerRulesTest, ARestoreIsRefusedWhileASeatWorksInTheYearUnlessForced)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("y1405.dump"));
    // The backup is made with the administrator's login.
    const Status saved = core::serverbackup::backup(admin, file);
    ASSERT_TRUE(saved) << saved.message().toStdString() << " " << saved.detail().toStdString();
    auto seat = open(clerk);
    ASSERT_TRUE(seat);
    // The clerk's connection presents itself as a seat working in y1405.
    actAsAnotherSeat(*seat, QStringLiteral("y1405"));

    auto refused = core::serverbackup::restore(admin, file);
    // Without force, the restore is refused and its message names the seat's role.
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.message().contains(clerkRole)) << refused.message().toStdString();
    // No _before_ schema exists, so the refused restore left the year untouched; the backslashes
    // make the underscores literal in LIKE.
    EXPECT_EQ(db::scalar(empty->db(), QStringLiteral("SELECT COUNT(*) FROM pg_namespace WHERE nspname LIKE 'y1405\\_before\\_%'")).value(), 0);

    // Forced, the restore replaces the year while the seat is still connected.
    auto restored = core::serverbackup::restore(admin, file, true);
    ASSERT_TRUE(restored) << restored.message().toStdString() << " " << restored.status().detail().toStdString();
    // The restored year is under the office's rules again.
    EXPECT_FALSE(seat->execute(QStringLiteral("DELETE FROM tbl_Process")));
    // A new open through the clerk's login works.
    EXPECT_TRUE(open(clerk));
}
