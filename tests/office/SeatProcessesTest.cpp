// Four seat programs on one office server, as an office works: each enters waybills, settles, edits
// and deletes them, posts receipts and adds accounts for a while; one is killed in the middle of an
// entry. Afterwards the books are whole, no waybill number or account code is there twice, every
// committed row is there, and the killed seat's unfinished waybill goes at the next clean-up.
//
// The seats are this test program run again as workers (SeatProcess.Worker with TAVO_SEAT_WORKER set).
#include "accounting/Accounts.h"
#include "accounting/LedgerCheck.h"
#include "accounting/Vouchers.h"
#include "core/OfficeSettings.h"
#include "core/ServerOffice.h"
#include "core/Startup.h"
#include "db/Query.h"
#include "fixtures/TestDatabase.h"
#include "waybill/Settlement.h"
#include "waybill/Waybills.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace tavo;

namespace {

const QString kDate = QStringLiteral("1405/02/11");

// The base records every seat works with, looked up by name.
struct Records {
    qint64 sender = 0, receiver = 0, origin = 0, destination = 0, customer = 0, driver = 0;
    waybill::GoodsChoice rice;
};

Records readRecords(db::Database &db)
{
    auto first = [&](const QString &table) { return db::scalar(db, QStringLiteral("SELECT MIN(ID) FROM %1").arg(table)).value(); };
    Records r{first(QStringLiteral("tbl_Frestande")), first(QStringLiteral("tbl_Girande")), first(QStringLiteral("tbl_Mabda")),
              first(QStringLiteral("tbl_Magsad")),    first(QStringLiteral("tbl_THesab")),  first(QStringLiteral("tbl_Driver")),
              {first(QStringLiteral("tbl_Kala")), QStringLiteral("برنج"), QStringLiteral("کيسه")}};
    return r;
}

void say(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// One waybill entered and confirmed with the next free number, its id; 0 when it failed.
qint64 enterWaybill(waybill::Waybills &store, const Records &r, QString *number)
{
    auto id = store.start(kDate);
    if (!id)
        return 0;
    auto line = store.addLine(id.value(), r.rice);
    if (!line || !store.setLineAmounts(line->lineId, 2, 1.5))
        return 0;
    for (int attempt = 0; attempt < 50; ++attempt) {
        QString proposed = store.proposedNumber().value();
        if (proposed.isEmpty())
            proposed = QStringLiteral("1");
        const Status s = store.confirm(id.value(), {proposed, kDate, {}, r.sender, r.receiver, r.origin, r.destination, r.customer, r.driver});
        if (s) {
            *number = proposed;
            return id.value();
        }
        // Another seat took the number a moment ago: the next one is proposed.
    }
    return 0;
}

bool settle(db::Database &db, qint64 id, const Records &r)
{
    auto rates = waybill::SettlementRates::load(db, r.driver);
    auto stored = waybill::Settlement(db, 1).stored(id);
    if (!rates || !stored)
        return false;
    waybill::Charges charges;
    charges.freight = Money::fromRials(500'000);
    waybill::SettlementInput in;
    in.waybillId = id;
    in.voucherDate = kDate;
    in.figures = waybill::SettlementCalc::figures(charges, {}, rates.value());
    in.figures.split.cash = in.figures.total;
    in.seen = stored->seen;
    return bool(waybill::Settlement(db, 1).settle(in));
}

// A seat's work until the time is up; every committed change is reported on a line of its own.
void work(db::Database &db, int seat, int milliseconds, bool dieMidEntry)
{
    const Records r = readRecords(db);
    waybill::Waybills store(db, 1);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; clock.elapsed() < milliseconds; ++i) {
        QString number;
        const qint64 id = enterWaybill(store, r, &number);
        if (id == 0) {
            say(QStringLiteral("failed entry"));
            continue;
        }
        say(QStringLiteral("waybill %1 %2").arg(id).arg(number));
        if (!settle(db, id, r))
            say(QStringLiteral("failed settlement %1").arg(id));
        if (i % 3 == 1) {
            if (store.confirm(id, {number, kDate, QStringLiteral("اصلاح شد"), r.sender, r.receiver, r.origin, r.destination, r.customer, r.driver}))
                say(QStringLiteral("edited %1").arg(id));
        }
        if (i % 4 == 2) {
            if (store.remove(id))
                say(QStringLiteral("deleted %1").arg(id));
        }
        accounting::HandVoucher v;
        v.partyId = r.customer;
        v.amount = Money::fromRials(10'000);
        v.split.cash = v.amount;
        v.description = QStringLiteral("دريافت");
        v.date = kDate;
        if (auto no = accounting::Vouchers(db, 1).post(v))
            say(QStringLiteral("voucher %1").arg(no.value()));
        else
            say(QStringLiteral("failed voucher"));
        if (i % 5 == 0) {
            if (auto code = accounting::Accounts(db, 1).add({QStringLiteral("مشتري %1-%2").arg(seat).arg(i), {}, {}, {}, {}, {}}))
                say(QStringLiteral("account %1").arg(code.value()));
            else
                say(QStringLiteral("failed account"));
        }
    }
    if (dieMidEntry) {
        auto id = store.start(kDate);
        if (id && store.addLine(id.value(), r.rice))
            say(QStringLiteral("mid-entry %1").arg(id.value()));
        QThread::sleep(60);   // killed here
    }
    say(QStringLiteral("done"));
}

} // namespace

// A seat program: "<address>|<seat>|<milliseconds>|<die mid-entry 0/1>".
TEST(SeatProcess, Worker)
{
    const QString brief = qEnvironmentVariable("TAVO_SEAT_WORKER");
    if (brief.isEmpty())
        GTEST_SKIP() << "run by OfficeSeats as a seat program";
    const QStringList parts = brief.split(QLatin1Char('|'));
    ASSERT_EQ(parts.size(), 4);
    auto place = core::office::place(parts[0]);
    ASSERT_TRUE(place) << place.message().toStdString();
    auto db = core::Startup::openYear(place->location);
    ASSERT_TRUE(db) << db.message().toStdString();
    work(*db.value(), parts[1].toInt(), parts[2].toInt(), parts[3] == QLatin1String("1"));
}

TEST(OfficeSeats, FourSeatProgramsOneKilledMidEntryLeaveTheBooksWhole)
{
    if (test::pgServer().isEmpty())
        GTEST_SKIP() << "needs a PostgreSQL server (TAVO_TEST_PG)";
    auto server = test::TempDatabase::create(db::Engine::PostgreSQL, test::TempDatabase::Content::Empty);
    ASSERT_TRUE(server);
    const QString address = server->location().address;

    // The administrator sets the office up from the command line.
    QProcess init;
    init.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../tavo-transport"), {QStringLiteral("--server-init"), address});
    ASSERT_TRUE(init.waitForStarted());
    init.write("secret\nsecret\n");
    init.closeWriteChannel();
    ASSERT_TRUE(init.waitForFinished(60'000));
    ASSERT_EQ(init.exitCode(), 0) << init.readAllStandardError().toStdString();
    EXPECT_TRUE(QString::fromUtf8(init.readAllStandardError()).contains(QStringLiteral("سرور دفتر با سال مالي")));

    {
        auto place = core::office::place(address);
        ASSERT_TRUE(place);
        auto year = core::Startup::openYear(place->location);
        ASSERT_TRUE(year);
        db::Database &db = *year.value();
        for (const auto &[table, column, name] : std::vector<std::tuple<QString, QString, QString>>{
                 {QStringLiteral("tbl_Frestande"), QStringLiteral("Frestande"), QStringLiteral("شرکت آلفا")},
                 {QStringLiteral("tbl_Girande"), QStringLiteral("Girande"), QStringLiteral("فروشگاه بتا")},
                 {QStringLiteral("tbl_Mabda"), QStringLiteral("Mabda"), QStringLiteral("تهران")},
                 {QStringLiteral("tbl_Magsad"), QStringLiteral("Magsad"), QStringLiteral("مشهد")},
                 {QStringLiteral("tbl_Kala"), QStringLiteral("Kala_Name"), QStringLiteral("برنج")}})
            ASSERT_TRUE(db::insertRow(db, table, {{column, name}}));
        ASSERT_TRUE(accounting::Accounts(db, 1).add({QStringLiteral("رضا احمدي"), {}, {}, {}, {}, {}}));
        ASSERT_TRUE(db::insertRow(db, QStringLiteral("tbl_Driver"), {{QStringLiteral("ID"), 1}, {QStringLiteral("Full_Name"), QStringLiteral("علي كريمي")},
                                                                    {QStringLiteral("Driver_Darsad"), 10.0}}));
    }

    constexpr int seats = 4, killed = 3;
    std::vector<std::unique_ptr<QProcess>> programs;
    for (int s = 0; s < seats; ++s) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TAVO_SEAT_WORKER"), QStringLiteral("%1|%2|%3|%4").arg(address).arg(s).arg(s == killed ? 1500 : 4000).arg(s == killed ? 1 : 0));
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=SeatProcess.Worker")});
        ASSERT_TRUE(p->waitForStarted());
        programs.push_back(std::move(p));
    }
    // The killed seat dies in the middle of its entry.
    QByteArray killedOutput;
    QElapsedTimer waited;
    waited.start();
    while (!killedOutput.contains("mid-entry") && waited.elapsed() < 40'000) {
        programs[killed]->waitForReadyRead(200);
        killedOutput += programs[killed]->readAllStandardOutput();
    }
    ASSERT_TRUE(killedOutput.contains("mid-entry")) << killedOutput.toStdString();
    programs[killed]->kill();
    std::map<int, QByteArray> outputs;
    for (int s = 0; s < seats; ++s) {
        ASSERT_TRUE(programs[s]->waitForFinished(60'000));
        outputs[s] = (s == killed ? killedOutput : QByteArray()) + programs[s]->readAllStandardOutput();
        if (s != killed) {
            EXPECT_EQ(programs[s]->exitCode(), 0) << outputs[s].toStdString() << programs[s]->readAllStandardError().toStdString();
        }
    }

    // What the seats said they committed.
    std::set<qint64> kept, deleted, vouchers, accounts;
    std::map<qint64, QString> numberOf;
    qint64 midEntry = 0;
    int lines = 0;
    for (const auto &[s, out] : outputs) {
        for (const QByteArray &raw : out.split('\n')) {
            const QStringList w = QString::fromUtf8(raw).split(QLatin1Char(' '));
            if (w.size() < 2)
                continue;
            ++lines;
            EXPECT_FALSE(w[0] == QLatin1String("failed")) << "seat " << s << ": " << raw.toStdString();
            if (w[0] == QLatin1String("waybill")) {
                kept.insert(w[1].toLongLong());
                numberOf[w[1].toLongLong()] = w[2];
            } else if (w[0] == QLatin1String("deleted")) {
                deleted.insert(w[1].toLongLong());
            } else if (w[0] == QLatin1String("voucher")) {
                EXPECT_TRUE(vouchers.insert(w[1].toLongLong()).second);
            } else if (w[0] == QLatin1String("account")) {
                EXPECT_TRUE(accounts.insert(w[1].toLongLong()).second) << "code " << w[1].toStdString() << " given twice";
            } else if (w[0] == QLatin1String("mid-entry")) {
                midEntry = w[1].toLongLong();
            }
        }
    }
    // A deleted waybill's number may be given again; among the waybills kept, each number once.
    std::set<QString> numbers;
    for (const auto &[id, number] : numberOf)
        if (!deleted.count(id)) {
            EXPECT_TRUE(numbers.insert(number).second) << "number " << number.toStdString() << " given twice";
        }
    EXPECT_GT(kept.size(), 8u);
    EXPECT_GT(accounts.size(), 2u);
    ASSERT_NE(midEntry, 0);

    auto place = core::office::place(address);
    auto year = core::Startup::openYear(place->location);
    ASSERT_TRUE(year);
    db::Database &db = *year.value();
    auto count = [&](const QString &sql, const QVariantList &values = {}) { return db::scalar(db, sql, values).value(); };
    // The killed seat's connection ends with it; once the server has seen that, its rows go.
    const QString midEntryRows = QStringLiteral("SELECT COUNT(*) FROM tbl_Barname_Group WHERE ID = ?");
    EXPECT_EQ(count(midEntryRows, {midEntry}), 1);
    for (int attempt = 0; attempt < 50 && count(midEntryRows, {midEntry}) > 0; ++attempt) {
        ASSERT_TRUE(waybill::Waybills::removeUnfinished(db));
        QThread::msleep(100);
    }
    EXPECT_EQ(count(midEntryRows, {midEntry}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Barname WHERE ID = ?"), {midEntry}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Barname_Group WHERE ID_Barname IS NULL")), 0);

    auto problems = accounting::ledgerProblems(db);
    ASSERT_TRUE(problems);
    EXPECT_EQ(problems.value(), QStringList());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT ID_Barname FROM tbl_Barname_Group WHERE ID_Barname IS NOT NULL "
                                   "GROUP BY ID_Barname HAVING COUNT(*) > 1) d")), 0);
    for (qint64 id : kept) {
        const bool gone = deleted.count(id) > 0;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Barname_Group WHERE ID = ? AND Sanad_ID IS NOT NULL"), {id}), gone ? 0 : 1) << id;
    }
    for (qint64 no : vouchers)
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Sanad WHERE Sanad_ID = ?"), {no}), 1) << no;
    for (qint64 code : accounts)
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_THesab WHERE ID = ?"), {code}), 1) << code;
}
