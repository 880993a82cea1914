// An edit of a settled waybill written by a program that dies on the way, as in a power cut: the
// program (this test binary run again as a worker) opens the waybill, changes a goods line, removes
// one, adds one, changes the number and the freight, and saves; it is killed at each step of that
// in turn. Killed before the end, it leaves the waybill, its goods, voucher and ledger rows exactly
// as they were and the books consistent; let run to the end, it leaves the whole edit.
#include "WaybillFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <cstdio>

using namespace tavo;
using tavo::test::rials;

namespace {

void say(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// Every row that makes up a waybill's books, as text.
QStringList stateOf(db::Database &db, qint64 waybillId)
{
    QStringList out;
    const QString queries[] = {
        QStringLiteral("SELECT * FROM tbl_Barname_Group WHERE ID = ?"),
        QStringLiteral("SELECT * FROM tbl_Barname WHERE ID = ? ORDER BY Radif, Line_ID"),
        QStringLiteral("SELECT * FROM tbl_Sanad WHERE Barname_ID = ?"),
        QStringLiteral("SELECT * FROM tbl_Moein WHERE Barname_ID = ? ORDER BY ID"),
        QStringLiteral("SELECT COUNT(*) FROM tbl_Process WHERE ? > 0"),
    };
    for (const QString &sql : queries) {
        db::Query q(db, sql);
        q.bind(waybillId);
        if (!q.exec())
            return {q.status().detail()};
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i).toString();
            out << row.join(QLatin1Char('|'));
        }
    }
    return out;
}

// The edit a clerk makes, step by step; reach() is called after each step and at each write of the
// save. The worker stops for good at the step it was told to.
Status editAndSave(db::Database &db, qint64 waybillId, const std::function<void(const QString &)> &reach)
{
    waybill::Waybills store(db, 1);
    auto w = store.load(waybillId);
    auto lines = store.lines(waybillId);
    if (!w || !lines)
        return Status::failure(QStringLiteral("cannot read the waybill"));
    reach(QStringLiteral("opened"));
    waybill::WaybillEdit edit{{QStringLiteral("702"), w->date, QStringLiteral("اصلاح شد"), w->senderId, w->receiverId,
                               w->originId, w->destinationId, w->customerId, w->driverId},
                              lines.value()};
    edit.lines[0].count = 12;
    reach(QStringLiteral("line changed"));
    edit.lines.erase(edit.lines.begin() + 1);
    reach(QStringLiteral("line removed"));
    waybill::GoodsLine added = edit.lines[0];
    added.count = 5;
    added.weight = 1;
    edit.lines.push_back(added);
    reach(QStringLiteral("line added"));
    if (Status s = store.check(waybillId, edit); !s)
        return s;
    reach(QStringLiteral("confirmed"));

    waybill::Settlement settlement(db, 1);
    auto stored = settlement.stored(waybillId);
    auto rates = waybill::SettlementRates::load(db, w->driverId);
    if (!stored || !rates)
        return Status::failure(QStringLiteral("cannot read the settlement"));
    waybill::Charges charges = stored->figures.charges;
    charges.freight = rials(400'000);
    waybill::SettlementInput in;
    in.waybillId = waybillId;
    in.voucherDate = stored->voucherDate;
    in.figures = waybill::SettlementCalc::rework(stored.value(), charges, rates.value()).figures;
    in.figures.split = {};
    in.figures.split.cash = in.figures.total;
    in.seen = stored->seen;
    in.edit = edit;
    reach(QStringLiteral("priced"));
    settlement.setStepHook([&](const QString &step) {
        reach(QStringLiteral("save: ") + step);
        return Status::success();
    });
    auto saved = settlement.settle(in);
    return saved ? Status::success() : saved.status();
}

} // namespace

// The worker: "<engine>|<SQLite file or server address>|<waybill id>|<step to die at>".
TEST(WaybillEditKill, Worker)
{
    const QString brief = qEnvironmentVariable("TAVO_EDIT_WORKER");
    if (brief.isEmpty())
        GTEST_SKIP() << "run by WaybillEditKilled as the program that is killed";
    const QStringList parts = brief.split(QLatin1Char('|'));
    ASSERT_EQ(parts.size(), 4);
    const db::Location where = parts[0] == QLatin1String("sqlite") ? db::Location::sqlite(parts[1]) : db::Location::postgres(parts[1]);
    auto db = db::Database::open(where);
    ASSERT_TRUE(db) << db.message().toStdString();
    int reached = 0;
    const int dieAt = parts[3].toInt();
    const Status s = editAndSave(*db.value(), parts[2].toLongLong(), [&](const QString &step) {
        say(QStringLiteral("step ") + step);
        if (++reached == dieAt) {
            say(QStringLiteral("waiting"));
            QThread::sleep(60);   // killed here
        }
    });
    ASSERT_TRUE(s) << s.message().toStdString() << s.detail().toStdString();
    say(QStringLiteral("done"));
}

class WaybillEditKilled : public test::WaybillFixture {};

INSTANTIATE_TEST_SUITE_P(Engines, WaybillEditKilled, ::testing::ValuesIn(test::engines()));

TEST_P(WaybillEditKilled, AtEveryStepLeavesTheWaybillAsItWasOrWholeAfterTheSave)
{
    const qint64 id = confirmedWaybill(QStringLiteral("701"), true);
    ASSERT_TRUE(waybill::Settlement(db(), 1).settle(paidInCash(id, rials(300'000))));
    const QStringList before = stateOf(db(), id);
    const db::Location &where = temp->location();
    const QString location = where.engine == db::Engine::SQLite ? QStringLiteral("sqlite|") + where.path
                                                                  : QStringLiteral("postgres|") + where.address;

    QStringList steps;
    for (int dieAt = 1;; ++dieAt) {
        QProcess worker;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TAVO_EDIT_WORKER"), QStringLiteral("%1|%2|%3").arg(location).arg(id).arg(dieAt));
        worker.setProcessEnvironment(env);
        worker.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=WaybillEditKill.Worker")});
        ASSERT_TRUE(worker.waitForStarted());
        QByteArray output;
        QElapsedTimer waited;
        waited.start();
        while (!output.contains("waiting\n") && !output.contains("done\n") && worker.state() != QProcess::NotRunning
               && waited.elapsed() < 60'000) {
            worker.waitForReadyRead(200);
            output += worker.readAllStandardOutput();
        }
        output += worker.readAllStandardOutput();
        const bool finished = output.contains("done\n");
        ASSERT_TRUE(finished || output.contains("waiting\n")) << output.toStdString();
        QString last;
        for (const QByteArray &line : output.split('\n'))
            if (line.startsWith("step "))
                last = QString::fromUtf8(line.mid(5));
        if (finished) {
            ASSERT_TRUE(worker.waitForFinished(60'000));
            EXPECT_EQ(worker.exitCode(), 0) << output.toStdString();
            break;
        }
        worker.kill();   // SIGKILL: no clean-up of any kind
        ASSERT_TRUE(worker.waitForFinished(10'000));
        steps << last;
        SCOPED_TRACE(("killed after " + last).toStdString());
        // The server sees the connection go and drops its transaction; the file rolls back its
        // journal on the next read.
        QStringList now = stateOf(db(), id);
        QElapsedTimer clock;
        clock.start();
        while (now != before && clock.elapsed() < 10'000) {
            QThread::msleep(100);
            now = stateOf(db(), id);
        }
        EXPECT_EQ(now, before);
        expectBooksConsistent();
        ASSERT_LT(dieAt, 200) << "the worker never finished";
    }
    EXPECT_TRUE(steps.contains(QStringLiteral("save: written"))) << steps.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(steps.contains(QStringLiteral("save: line")));
    EXPECT_TRUE(steps.contains(QStringLiteral("save: entry")));

    // Let run to the end, the whole edit is there.
    waybill::Waybills store(db(), 1);
    EXPECT_EQ(store.load(id)->number, QStringLiteral("702"));
    EXPECT_EQ(store.load(id)->description, QStringLiteral("اصلاح شد"));
    const auto lines = store.lines(id).value();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].count, 12);
    EXPECT_EQ(lines[1].count, 5);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Sanad WHERE Barname_ID = ?"), {id}), 1);
    // Freight 400,000 with its garage, terminal and driver shares.
    EXPECT_EQ(store.load(id)->columns.value(QStringLiteral("Jame_Kol")).value<Money>(), rials(472'000));
    expectBooksConsistent();
}
