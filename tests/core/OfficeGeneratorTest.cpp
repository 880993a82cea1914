// The generated sample office: a demo office is whole and balanced, holds every kind of record,
// voucher and balance the screens show, is the same every time, and is never written into a year
// that already holds waybills; the program's command-line option does the same from a shell.
#include "accounting/LedgerCheck.h"
#include "accounting/Posting.h"
#include "core/OfficeGenerator.h"
#include "core/Startup.h"
#include "db/Query.h"
#include "fixtures/TestDatabase.h"
#include "fixtures/TestSession.h"
#include "waybill/Waybills.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace tavo;
using core::OfficeGenerator;
using core::OfficeSize;

namespace {

qint64 count(db::Database &db, const QString &sql)
{
    auto n = db::scalar(db, sql);
    EXPECT_TRUE(n) << n.status().detail().toStdString();
    return n ? n.value() : -1;
}

QString text(db::Database &db, const QString &sql)
{
    db::Query q(db, sql);
    EXPECT_TRUE(q.exec()) << q.status().detail().toStdString();
    return q.next() ? q.value(0).toString() : QString();
}

// The ledger as rows of text, in the order they were written.
QStringList ledger(db::Database &db)
{
    db::Query q(db, QStringLiteral("SELECT ID_Sanad, Tarikh, No_THesab, ID_THesab, ID_Hazine, Bed, Bes, Sharh, Rozname_Des "
                                   "FROM tbl_Moein ORDER BY ID"));
    EXPECT_TRUE(q.exec());
    QStringList rows;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < 9; ++i)
            cells << q.value(i).toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

class OfficeGeneratorTest : public ::testing::TestWithParam<db::Engine> {
protected:
    void SetUp() override
    {
        session = test::TestSession::create(GetParam());
        if (!session)
            GTEST_SKIP() << "engine not available";
    }
    db::Database &db() { return session->db(); }
    std::unique_ptr<test::TestSession> session;
};

TEST_P(OfficeGeneratorTest, ADemoOfficeIsWholeBalancedAndHasEveryKindOfRow)
{
    const OfficeSize size = OfficeSize::demo();
    OfficeGenerator generator(db(), size);
    generator.setBatchSize(64);
    QStringList progress;
    generator.setProgress([&progress](const QString &line) { progress << line; });
    auto made = generator.generate();
    ASSERT_TRUE(made) << made.status().message().toStdString() << " " << made.status().detail().toStdString();

    const qint64 vouchers = size.waybills + size.receipts + size.payments + size.expenses;
    EXPECT_EQ(made->accounts, size.accounts);
    EXPECT_EQ(made->drivers, size.drivers);
    EXPECT_EQ(made->waybills, size.waybills);
    EXPECT_EQ(made->vouchers, vouchers);
    EXPECT_EQ(made->ledgerRows, count(db(), QStringLiteral("SELECT COUNT(*) FROM tbl_Moein")));
    EXPECT_GT(made->ledgerRows, 2 * size.waybills + size.receipts + size.payments + 2 * size.expenses);
    EXPECT_FALSE(progress.isEmpty());

    auto problems = accounting::ledgerProblems(db());
    ASSERT_TRUE(problems);
    EXPECT_TRUE(problems->isEmpty()) << problems->join(QLatin1Char('\n')).toStdString();

    // Every waybill was confirmed and settled; the base records the screens list are there.
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM tbl_Barname_Group WHERE Sanad_ID IS NULL OR ID_Barname IS NULL")), 0);
    for (const char *table : {"tbl_Frestande", "tbl_Girande", "tbl_Mabda", "tbl_Magsad", "tbl_Kala", "tbl_Unit", "tbl_Car",
                              "tbl_Hazineha", "tbl_TelBook", "tbl_Barname"})
        EXPECT_GT(count(db(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))), 0) << table;

    // Receipts and payments of accounts and drivers, expense vouchers, and every payment kind.
    const QString hand = QStringLiteral("SELECT COUNT(*) FROM tbl_Sanad WHERE Barname_ID = 0 AND ID_Hazine IS NULL AND ");
    for (const char *condition : {"No_THesab = 'Customer' AND Mablag_Daryaft > 0", "No_THesab = 'Customer' AND Mablag_Pardakht > 0",
                                  "No_THesab = 'Driver' AND Mablag_Daryaft > 0", "No_THesab = 'Driver' AND Mablag_Pardakht > 0"})
        EXPECT_GT(count(db(), hand + QString::fromLatin1(condition)), 0) << condition;
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM tbl_Sanad WHERE ID_Hazine IS NOT NULL")), size.expenses);
    for (const char *part : {"Nagd", "Cheq", "Nesiye", "Takhfif"})
        EXPECT_GT(count(db(), QStringLiteral("SELECT COUNT(*) FROM tbl_Sanad WHERE %1 > 0").arg(QString::fromLatin1(part))), 0) << part;

    // Dates of the fiscal year, from its first month to its last.
    EXPECT_EQ(text(db(), QStringLiteral("SELECT MIN(Tarikh) FROM tbl_Moein")), QStringLiteral("1405/01/01"));
    EXPECT_TRUE(text(db(), QStringLiteral("SELECT MAX(Tarikh) FROM tbl_Moein")).startsWith(QStringLiteral("1405/12/")));

    // The balance lists have debtors and creditors among both kinds of party.
    for (auto kind : {accounting::PartyKind::Customer, accounting::PartyKind::Driver}) {
        auto balances = accounting::balancesOf(db(), kind);
        ASSERT_TRUE(balances);
        int debtors = 0, creditors = 0;
        for (const accounting::Balance &b : balances.value()) {
            debtors += b.isDebtor();
            creditors += b.isCreditor();
        }
        EXPECT_GT(debtors, 0);
        EXPECT_GT(creditors, 0);
    }
}

TEST_P(OfficeGeneratorTest, RefusesAYearThatHoldsWaybillsAndWritesNothing)
{
    ASSERT_TRUE(waybill::Waybills(db(), 1).start(QStringLiteral("1405/02/01")));
    const qint64 logRows = count(db(), QStringLiteral("SELECT COUNT(*) FROM tbl_Process"));

    auto made = OfficeGenerator(db(), OfficeSize::demo()).generate();
    ASSERT_FALSE(made);
    EXPECT_EQ(made.status().message(), OfficeGenerator::yearHoldsWaybillsMessage(QStringLiteral("1405")));
    for (const char *table : {"tbl_THesab", "tbl_Driver", "tbl_Sanad", "tbl_Moein", "tbl_Frestande", "tbl_Car"})
        EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))), 0) << table;
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM tbl_Process")), logRows);
    EXPECT_EQ(text(db(), QStringLiteral("SELECT D_Karag FROM tbl_Setting")).toDouble(), 0.0);
}

TEST_P(OfficeGeneratorTest, ARunStoppedAfterAnyCommitIsNeverWrittenTwice)
{
    // Every commit of a run, in order, as a run that is not stopped makes them.
    QStringList commits;
    {
        auto probe = test::TestSession::create(GetParam());
        ASSERT_TRUE(probe);
        OfficeGenerator generator(probe->db(), OfficeSize::demo());
        generator.setBatchSize(100);
        generator.setCommitHook([&](const QString &what) {
            if (commits.isEmpty() || commits.last() != what)
                commits << what;
            return Status::success();
        });
        ASSERT_TRUE(generator.generate());
    }
    ASSERT_GE(commits.size(), 4);
    for (const QString &stopAt : commits) {
        SCOPED_TRACE(stopAt.toStdString());
        auto year = test::TestSession::create(GetParam());
        ASSERT_TRUE(year);
        OfficeGenerator stopped(year->db(), OfficeSize::demo());
        stopped.setBatchSize(100);
        stopped.setCommitHook([&](const QString &what) {
            return what == stopAt ? Status::failure(QStringLiteral("stopped")) : Status::success();
        });
        ASSERT_FALSE(stopped.generate());
        // Run again: stopped after its rates, nothing of the base records was there and the office
        // is written whole; stopped later, the year is refused and keeps what it had.
        auto again = OfficeGenerator(year->db(), OfficeSize::demo()).generate();
        if (stopAt == commits.first()) {
            ASSERT_TRUE(again) << again.message().toStdString();
        } else {
            ASSERT_FALSE(again);
            EXPECT_TRUE(again.message() == OfficeGenerator::yearHoldsRecordsMessage(QStringLiteral("1405"))
                        || again.message() == OfficeGenerator::yearHoldsWaybillsMessage(QStringLiteral("1405")))
                << again.message().toStdString();
        }
        EXPECT_LE(count(year->db(), QStringLiteral("SELECT COUNT(*) FROM tbl_THesab")), OfficeSize::demo().accounts);
        EXPECT_LE(count(year->db(), QStringLiteral("SELECT COUNT(*) FROM tbl_Kala")), OfficeSize::demo().goods);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, OfficeGeneratorTest, ::testing::ValuesIn(test::engines()),
                         [](const auto &info) { return test::engineName(info.param).toStdString(); });

TEST(OfficeGenerator, TheSameSizeGivesTheSameOfficeWhateverTheBatches)
{
    QStringList ledgers[2];
    const int batches[2] = {1, 500};
    for (int i = 0; i < 2; ++i) {
        auto session = test::TestSession::create();
        ASSERT_TRUE(session);
        OfficeGenerator generator(session->db(), OfficeSize::demo());
        generator.setBatchSize(batches[i]);
        ASSERT_TRUE(generator.generate());
        ledgers[i] = ledger(session->db());
    }
    ASSERT_FALSE(ledgers[0].isEmpty());
    EXPECT_EQ(ledgers[0], ledgers[1]);
}

TEST(OfficeSize, OnlyTheTwoNamedSizesExistAndLargeIsTheLargeOffice)
{
    EXPECT_TRUE(OfficeSize::named(QStringLiteral("demo")));
    EXPECT_FALSE(OfficeSize::named(QStringLiteral("huge")));
    EXPECT_FALSE(OfficeSize::named(QString()));
    const OfficeSize large = OfficeSize::named(QStringLiteral("large")).value();
    EXPECT_EQ(large.accounts, 10'000);
    EXPECT_EQ(large.drivers, 2'000);
    EXPECT_EQ(large.waybills, 100'000);
    // Ledger rows: at least two per waybill, one per receipt or payment, two per expense voucher.
    const qint64 fewestRows = 2 * qint64(large.waybills) + large.receipts + large.payments + 2 * qint64(large.expenses);
    EXPECT_GE(fewestRows, 900'000);
    EXPECT_LE(fewestRows, 1'100'000);
}

// The option of the program itself, on a fresh data folder: the first year is created, the office
// written, one line says so; a second run is refused with status 1 and the reason.
TEST(GenerateOfficeOption, WritesTheDefaultYearOnceAndThenRefuses)
{
    test::TempDataFolder folder;
    auto run = [&folder](const QString &size, QString *err) {
        QProcess p;
        p.start(QStringLiteral(TAVO_PROGRAM),
                {QStringLiteral("--data-dir"), folder.root(), QStringLiteral("--generate-office"), size});
        EXPECT_TRUE(p.waitForFinished(120'000));
        *err = QString::fromUtf8(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };

    QString err;
    ASSERT_EQ(run(QStringLiteral("demo"), &err), 0) << err.toStdString();
    const QStringList lines = err.trimmed().split(QLatin1Char('\n'));
    EXPECT_GT(lines.size(), 1);   // progress first
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("دفتر نمونه demo در سال مالي "))) << err.toStdString();

    core::Startup startup{core::DataFolder(folder.root())};
    ASSERT_TRUE(startup.openSettings());
    auto plan = startup.plan(QDate::currentDate());
    ASSERT_TRUE(plan);
    ASSERT_EQ(plan->kind, core::Startup::Plan::OpenYear);
    {
        auto year = core::Startup::openYear(plan->location);
        ASSERT_TRUE(year);
        EXPECT_EQ(count(*year.value(), QStringLiteral("SELECT COUNT(*) FROM tbl_Barname_Group")), OfficeSize::demo().waybills);
    }

    EXPECT_EQ(run(QStringLiteral("demo"), &err), 1);
    EXPECT_TRUE(err.contains(OfficeGenerator::yearHoldsWaybillsMessage(plan->year))) << err.toStdString();
    EXPECT_EQ(run(QStringLiteral("medium"), &err), 1);
    EXPECT_FALSE(err.trimmed().isEmpty());
}

} // namespace
