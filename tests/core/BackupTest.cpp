// Backups: their names, what a backup may replace, the checked copy with the log row and
// Last_Backup, and a backup taken while another process is posting settlements.
#include "FileState.h"

#include "accounting/LedgerCheck.h"
#include "core/AdminTasks.h"
#include "core/Backup.h"
#include "core/FiscalYears.h"
#include "db/Query.h"
#include "fixtures/TestSession.h"
#include "waybill/Settlement.h"
#include "waybill/Waybills.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

using namespace tavo;
namespace backup = core::backup;

namespace {

QString pragma(db::Database &db, const QString &name)
{
    QSqlQuery q(db.handle());
    return q.exec(QStringLiteral("PRAGMA ") + name) && q.next() ? q.value(0).toString() : QString();
}

} // namespace

TEST(BackupNames, CarryTheYearTheJalaliDateAndTheTime)
{
    // From this time, the names below keep hours and minutes only (1430), while the safety copy
    // also keeps the seconds (143059).
    const QDateTime at(QDate(2020, 3, 24), QTime(14, 30, 59));   // 1399/01/05
    EXPECT_EQ(backup::proposedName(QStringLiteral("1399"), at), QStringLiteral("Transport_Sal1399_13990105_1430"));
    EXPECT_EQ(backup::automaticName(QStringLiteral("1399"), at), QStringLiteral("Auto_Transport_Sal1399_13990105_1430.bak"));

    // A safety copy never takes the place of an earlier one, not even within the same second.
    QTemporaryDir dir;
    const QString first = backup::safetyCopyPath(dir.path(), QStringLiteral("1399"), at);
    EXPECT_TRUE(first.endsWith(QStringLiteral("/Before_Restore_Transport_Sal1399_13990105_143059.bak")));
    // Occupies the first path, so the second call with the same time must find another one.
    test::writeFile(first, "x");
    EXPECT_NE(backup::safetyCopyPath(dir.path(), QStringLiteral("1399"), at), first);
}

// Every test runs once per engine, each with a fresh session and its own empty temporary
// directory.
class BackupTest : public ::testing::TestWithParam<db::Engine> {
protected:
    void SetUp() override
    {
        t = test::TestSession::create(GetParam());
        ASSERT_TRUE(t);
    }
    // Counts log rows that carry the backup's text; -1 marks a failed query, so it is not mistaken
    // for zero rows.
    qint64 logRows()
    {
        auto n = db::scalar(t->db(), QStringLiteral("SELECT COUNT(*) FROM tbl_Process WHERE Sharh = ?"), {backup::logText()});
        return n ? n.value() : -1;
    }
    std::unique_ptr<test::TestSession> t;
    QTemporaryDir dir;
};

INSTANTIATE_TEST_SUITE_P(Engines, BackupTest, ::testing::ValuesIn(test::engines()));

TEST_P(BackupTest, AYearIsBackedUpWithItsLogRowAndDateOrRefusedOnAServer)
{
    const QString target = dir.filePath(QStringLiteral("b.bak"));
    // Backs up year 1 with a fixed date so that the Last_Backup value can be compared exactly.
    const Status made = backup::backUpYear(t->db(), 1, target, QDate(2026, 1, 2));
    // Last_Backup is read whether or not the backup worked, since both branches check it.
    auto lastBackup = db::Query(t->db(), QStringLiteral("SELECT Last_Backup FROM tbl_Setting"));
    ASSERT_TRUE(lastBackup.exec() && lastBackup.next());
    // On a server engine the backup must be refused and leave nothing behind: no file, no log row
    // and no new Last_Backup date.
    if (GetParam() != db::Engine::SQLite) {
        ASSERT_FALSE(made);
        EXPECT_TRUE(made.message().contains(backup::serverRefusal()));
        EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_EQ(logRows(), 0);
        EXPECT_NE(lastBackup.value(0).toString(), QStringLiteral("2026-01-02"));
        return;
    }
    ASSERT_TRUE(made) << made.message().toStdString() << made.detail().toStdString();
    EXPECT_EQ(logRows(), 1);
    EXPECT_EQ(lastBackup.value(0).toString(), QStringLiteral("2026-01-02"));
    // The copy: owner-only, whole by itself, ours, and nothing left beside it.
    EXPECT_EQ(QFileInfo(target).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    // A header without the WAL flag means the copy does not depend on a separate -wal file beside
    // it.
    EXPECT_FALSE(db::SqliteHeader::read(target)->wal);
    EXPECT_TRUE(backup::verify(target));
    // Only the target itself may be in the directory, so no temporary or journal file survives the
    // copy.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("b.bak")});
}

TEST_P(BackupTest, ABackupReplacesOnlyABackupOfOurs)
{
    if (GetParam() != db::Engine::SQLite)
        GTEST_SKIP() << "backups are of SQLite years";
    const QString source = t->session().databasePath;
    QTemporaryDir other;
    const QString foreign = other.filePath(QStringLiteral("foreign.db"));
    {
        // A plain SQLite database with one unrelated table stands for another program's file.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
        db.setDatabaseName(foreign);
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec(QStringLiteral("CREATE TABLE notes (text TEXT)"));
        // The connection is closed and its QSqlDatabase goes out of scope before removeDatabase,
        // which Qt needs so that no object still refers to the connection.
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
    const QString earlier = other.filePath(QStringLiteral("earlier.bak"));
    // A real backup of ours, whose bytes become the earlier-backup case.
    ASSERT_TRUE(backup::snapshot(source, earlier));

    struct Case {
        const char *what;
        QByteArray before;   // the file at the target; empty for none
        bool replaced;
    };
    QFile f(foreign);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QFile e(earlier);
    ASSERT_TRUE(e.open(QIODevice::ReadOnly));
    const Case cases[] = {
        {"no file there", {}, true},
        {"an earlier backup (twice in a minute)", e.readAll(), true},
        {"a text file", "my notes\n", false},
        {"another program's database", f.readAll(), false},
    };
    // A year's own database, this one or another, is never replaced.
    for (const QString &target : {source, *t->session().folder().yearDatabase(QStringLiteral("1404"))}) {
        if (!QFileInfo::exists(target)) {
            ASSERT_TRUE(core::createYearNonInteractive(t->session().folder(), QStringLiteral("1404"), QDate::currentDate()));
        }
        // The refused snapshot must leave the year's file exactly in this state.
        const test::FileState before = test::FileState::of(target);
        const Status made = backup::snapshot(source, target);
        EXPECT_FALSE(made);
        EXPECT_TRUE(made.message().contains(QStringLiteral("بانک اطلاعاتي يک سال مالي است"))) << made.message().toStdString();
        EXPECT_EQ(test::FileState::of(target), before);
    }
    for (const Case &c : cases) {
        // Each case writes to its own target, named after its label, inside the fixture's
        // directory.
        const QString target = dir.filePath(QString::fromLatin1(c.what) + QStringLiteral(".bak"));
        // The no-file case has empty content, so nothing is written and the target does not exist
        // beforehand.
        if (!c.before.isEmpty())
            test::writeFile(target, c.before);
        const test::FileState before = test::FileState::of(target);
        const Status made = backup::snapshot(source, target);
        EXPECT_EQ(bool(made), c.replaced) << c.what << made.message().toStdString();
        // A replaced target must hold a backup that passes verification, while a refused one keeps
        // its old bytes and the refusal text.
        if (c.replaced) {
            EXPECT_TRUE(backup::verify(target)) << c.what;
        } else {
            EXPECT_TRUE(made.message().contains(QStringLiteral("پشتيبان اين نرم افزار نيست"))) << c.what;
            EXPECT_EQ(test::FileState::of(target), before) << c.what;
        }
    }
    // Nothing half-made is left in the folder.
    for (const QString &name : QDir(dir.path()).entryList(QDir::Files))
        EXPECT_TRUE(name.endsWith(QStringLiteral(".bak"))) << name.toStdString();
}

// The writer run as a second process by the test below: it posts settled waybills into the year
// named by TAVO_BACKUP_WRITER until a file "<year>.stop" appears, and prints "posted <id>" after
// each one has committed.
TEST(BackupWriter, PostsSettlementsUntilStopped)
{
    // Without this variable the test does nothing, so it only works when BackupWhilePosting starts
    // it as a child process.
    const QString path = qEnvironmentVariable("TAVO_BACKUP_WRITER");
    if (path.isEmpty())
        GTEST_SKIP() << "run by BackupWhilePosting";
    // The seven ids come in the order the parent inserted them: sender, receiver, origin,
    // destination, account, driver and goods.
    const QStringList ids = qEnvironmentVariable("TAVO_BACKUP_WRITER_IDS").split(QLatin1Char(','));
    ASSERT_EQ(ids.size(), 7);
    auto id = [&](int i) { return ids[i].toLongLong(); };
    auto opened = db::Database::open(db::Location::sqlite(path));
    ASSERT_TRUE(opened);
    db::Database &db = *opened.value();
    waybill::Waybills store(db, 1);
    // id(6) is the goods row the parent inserted with the same name and unit.
    const waybill::GoodsChoice rice{id(6), QStringLiteral("برنج"), QStringLiteral("کيسه")};
    QTextStream out(stdout);
    // Stops when the stop file appears, or after 20000 postings at most.
    for (int n = 1; n <= 20000 && !QFileInfo::exists(path + QStringLiteral(".stop")); ++n) {
        auto waybillId = store.start(QStringLiteral("1405/02/10"));
        ASSERT_TRUE(waybillId);
        auto line = store.addLine(*waybillId, rice);
        ASSERT_TRUE(line);
        ASSERT_TRUE(store.setLineAmounts(line->lineId, 10, 2.5));
        // The loop counter serves as the waybill's number, and the six ids are the parties,
        // places, account and driver.
        ASSERT_TRUE(store.confirm(*waybillId, {QString::number(n), QStringLiteral("1405/02/10"), {}, id(0), id(1), id(2), id(3), id(4), id(5)}));
        auto rates = waybill::SettlementRates::load(db, id(5));
        ASSERT_TRUE(rates);
        waybill::Charges charges;
        // Adding n makes each settlement's freight differ, for example 1000001 rials for the first
        // posting.
        charges.freight = Money::fromRials(1'000'000 + n);
        waybill::SettlementInput in;
        in.waybillId = *waybillId;
        in.voucherDate = QStringLiteral("1405/02/11");
        in.figures = waybill::SettlementCalc::figures(charges, {}, rates.value());
        // The whole total is paid in cash, so there is no other split to set.
        in.figures.split.cash = in.figures.total;
        // The seen value is read from the stored settlement of this waybill just before it is
        // settled.
        in.seen = waybill::Settlement(db, 1).stored(*waybillId)->seen;
        auto voucher = waybill::Settlement(db, 1).settle(in);
        ASSERT_TRUE(voucher) << voucher.message().toStdString() << voucher.status().detail().toStdString();
        // Qt::endl flushes the stream, so the parent reads each line as soon as settle has
        // returned.
        out << "posted " << *waybillId << Qt::endl;
    }
}

TEST(BackupWhilePosting, HoldsEveryPostingCommittedBeforeItStarted)
{
    auto t = test::TestSession::create();
    ASSERT_TRUE(t);
    // Returns the new id as text, or an empty string after a failed expectation, so the id list
    // keeps its seven places.
    auto insert = [&](const QString &table, const QVariantMap &values) {
        auto id = db::insertRow(t->db(), table, values);
        EXPECT_TRUE(id);
        return id ? QString::number(id.value()) : QString();
    };
    // The writer reads these ids by position, so the insert order must match its id(0) to id(6).
    const QStringList ids{
        insert(QStringLiteral("tbl_Frestande"), {{QStringLiteral("Frestande"), QStringLiteral("شرکت آلفا")}}),
        insert(QStringLiteral("tbl_Girande"), {{QStringLiteral("Girande"), QStringLiteral("فروشگاه بتا")}}),
        insert(QStringLiteral("tbl_Mabda"), {{QStringLiteral("Mabda"), QStringLiteral("تهران")}}),
        insert(QStringLiteral("tbl_Magsad"), {{QStringLiteral("Magsad"), QStringLiteral("مشهد")}}),
        insert(QStringLiteral("tbl_THesab"), {{QStringLiteral("Full_Name"), QStringLiteral("رضا احمدي")}}),
        insert(QStringLiteral("tbl_Driver"), {{QStringLiteral("Full_Name"), QStringLiteral("علي كريمي")},
                                              {QStringLiteral("Driver_Darsad"), 10.0}}),
        insert(QStringLiteral("tbl_Kala"), {{QStringLiteral("Kala_Name"), QStringLiteral("برنج")},
                                            {QStringLiteral("Unit"), QStringLiteral("کيسه")}}),
    };
    // Enough pages that the copy takes several steps while the writer commits.
    ASSERT_TRUE(t->db().execute(QStringLiteral(
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 60000) "
        "INSERT INTO tbl_Process (User_ID, Tarikh, Saat, Sharh) SELECT 1, '1405/01/01', '08:00:00', "
        "'activity of an earlier day, row ' || x FROM n")));
    const QString year = t->session().databasePath;

    // Starts this same test binary as a second process, filtered to the writer test, with the year
    // path and ids passed in its environment.
    QProcess writer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TAVO_BACKUP_WRITER"), year);
    env.insert(QStringLiteral("TAVO_BACKUP_WRITER_IDS"), ids.join(QLatin1Char(',')));
    writer.setProcessEnvironment(env);
    writer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=BackupWriter.*")});
    ASSERT_TRUE(writer.waitForStarted());
    QList<qint64> posted;
    // Takes each complete "posted <id>" line; mid(7) skips the seven characters of "posted ".
    auto readPosted = [&] {
        while (writer.canReadLine()) {
            const QString line = QString::fromUtf8(writer.readLine()).trimmed();
            if (line.startsWith(QLatin1String("posted ")))
                posted << line.mid(7).toLongLong();
        }
    };
    // Waits in steps of up to one second until 25 postings are reported, or stops early if the
    // writer exits.
    while (posted.size() < 25 && writer.state() == QProcess::Running) {
        writer.waitForReadyRead(1000);
        readPosted();
    }
    ASSERT_GE(posted.size(), 25) << writer.readAllStandardOutput().toStdString();
    // Copied before the snapshot starts, so these postings are known to have been committed before
    // it.
    const QList<qint64> before = posted;   // committed before the backup started

    // The backup goes into the parent of the year's folder, not next to the year file.
    const QString target = QFileInfo(year).dir().filePath(QStringLiteral("../during-posting.bak"));
    // The snapshot runs while the writer is still committing postings.
    const Status made = backup::snapshot(year, target);

    // The writer is stopped before the result is asserted, so a failed backup does not leave it
    // running; it is then given up to 60 seconds to finish.
    test::writeFile(year + QStringLiteral(".stop"), "stop");
    ASSERT_TRUE(writer.waitForFinished(60000));
    // Collects the lines printed after the snapshot, so that posted holds every posting the writer
    // reported.
    readPosted();
    EXPECT_EQ(writer.exitCode(), 0) << writer.readAllStandardOutput().toStdString();
    ASSERT_TRUE(made) << made.message().toStdString() << made.detail().toStdString();

    auto copy = db::Database::open(db::Location::sqlite(target));
    ASSERT_TRUE(copy);
    // SQLite's integrity_check returns the single row "ok" when the copy has no damage.
    EXPECT_EQ(pragma(*copy.value(), QStringLiteral("integrity_check")), QStringLiteral("ok"));
    auto problems = accounting::ledgerProblems(*copy.value());
    ASSERT_TRUE(problems);
    EXPECT_EQ(problems.value(), QStringList());
    // Every waybill settled before the copy began must carry its voucher id in the copy.
    for (const qint64 id : before) {
        auto settled = db::scalar(*copy.value(), QStringLiteral("SELECT COUNT(*) FROM tbl_Barname_Group WHERE ID = ? AND Sanad_ID IS NOT NULL"), {id});
        ASSERT_TRUE(settled);
        EXPECT_EQ(settled.value(), 1) << "waybill " << id;
    }
    auto inCopy = db::scalar(*copy.value(), QStringLiteral("SELECT COUNT(*) FROM tbl_Sanad"));
    ASSERT_TRUE(inCopy);
    // The copy may hold postings that committed while it ran, but it can hold no fewer than those
    // committed before it began.
    EXPECT_GE(inCopy.value(), before.size());
    // It can hold no more vouchers than the total number of postings the writer reported.
    EXPECT_LE(inCopy.value(), posted.size());
}
