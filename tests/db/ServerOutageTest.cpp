// Seats on a server that is stopped and started, and whose links are cut by a proxy that drops
// every connection, while they post: nothing a seat was told was saved is missing, nothing is saved
// twice, and a save whose COMMIT lost its answer is reported as it went, even when the server
// cannot be asked at once.
#include "core/Startup.h"
#include "db/Query.h"
#include "db/ServerLink.h"
#include "db/Transaction.h"
#include "fixtures/TestDatabase.h"
#include "fixtures/ThrowAwayServer.h"

#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <thread>

using namespace tavo;
using db::Transaction;

namespace {

Status postVoucher(db::Database &db, const QString &mark)
{
    Transaction tx(db);
    if (!tx.active())
        return tx.status();
    auto voucher = db::insertRow(db, QStringLiteral("tbl_Sanad"), {{QStringLiteral("Des"), mark}});
    if (!voucher)
        return voucher.status();
    for (int row = 0; row < 2; ++row) {
        auto entry = db::insertRow(db, QStringLiteral("tbl_Moein"),
                                   {{QStringLiteral("ID_Sanad"), voucher.value()}, {QStringLiteral("Sharh"), mark}});
        if (!entry)
            return entry.status();
    }
    return tx.commit();
}

class ServerOutageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString why;
        server = test::ThrowAwayServer::start(&why);
        if (!server)
            GTEST_SKIP() << why.toStdString();
        auto admin = db::Database::open(db::Location::postgres(server->address(QStringLiteral("postgres"))));
        ASSERT_TRUE(admin) << admin.status().detail().toStdString();
        ASSERT_TRUE(admin.value()->execute(QStringLiteral("CREATE DATABASE office")));
        admin.value()->close();
        auto year = db::Database::open(db::Location::postgres(server->address(QStringLiteral("office"))));
        ASSERT_TRUE(year);
        ASSERT_TRUE(core::buildYearDatabase(*year.value()));
    }

    db::DatabasePtr open(bool proxied)
    {
        const QString address = proxied ? server->proxiedAddress(QStringLiteral("office")) : server->address(QStringLiteral("office"));
        auto db = db::Database::open(db::Location::postgres(address));
        EXPECT_TRUE(db) << db.status().detail().toStdString();
        return db ? db.value() : nullptr;
    }

    // Vouchers (and ledger rows, two each) carrying each mark.
    std::map<QString, std::pair<qint64, qint64>> saved(db::Database &db)
    {
        std::map<QString, std::pair<qint64, qint64>> out;
        db::Query v(db, QStringLiteral("SELECT Des FROM tbl_Sanad"));
        EXPECT_TRUE(v.exec());
        while (v.next())
            ++out[v.value(0).toString()].first;
        db::Query m(db, QStringLiteral("SELECT Sharh FROM tbl_Moein"));
        EXPECT_TRUE(m.exec());
        while (m.next())
            ++out[m.value(0).toString()].second;
        return out;
    }

    std::unique_ptr<test::ThrowAwayServer> server;
};

// Two seats post without pause, each save tried again until the seat is told it was saved (as a
// clerk would), while the proxy drops every link and the server is stopped and started.
TEST_F(ServerOutageTest, TwoSeatsPostingThroughCutLinksAndARestartLoseNothingAndDoubleNothing)
{
    std::atomic<bool> done{false};
    std::mutex lock;
    std::set<QString> acknowledged;
    std::vector<QString> problems;
    auto seat = [&](const QString &name) {
        auto db = open(true);
        if (!db)
            return;
        for (int n = 0; !done; ++n) {
            const QString mark = QStringLiteral("%1-%2").arg(name).arg(n);
            for (int attempt = 0;; ++attempt) {
                const Status s = postVoucher(*db, mark);
                if (s || s.message() == db::savedBeforeText()) {
                    std::lock_guard<std::mutex> g(lock);
                    acknowledged.insert(mark);
                    break;
                }
                if (attempt > 400) {
                    std::lock_guard<std::mutex> g(lock);
                    problems.push_back(mark + QStringLiteral(": ") + s.message() + QStringLiteral(" / ") + s.detail());
                    return;
                }
                QThread::msleep(50);
            }
        }
        db->close();
    };
    std::thread a(seat, QStringLiteral("a")), b(seat, QStringLiteral("b"));
    for (int round = 0; round < 6; ++round) {
        QThread::msleep(400);
        server->cutProxy();
        QThread::msleep(round % 2 ? 300 : 50);
        ASSERT_TRUE(server->startProxy());
        if (round % 3 == 2) {
            QThread::msleep(300);
            ASSERT_TRUE(server->stop());
            QThread::msleep(500);
            ASSERT_TRUE(server->restart());
        }
    }
    QThread::msleep(500);
    done = true;
    a.join();
    b.join();
    EXPECT_TRUE(problems.empty()) << problems.front().toStdString();

    auto check = open(false);
    ASSERT_TRUE(check);
    const auto rows = saved(*check);
    EXPECT_GT(acknowledged.size(), 10u) << "the seats hardly posted";
    for (const QString &mark : acknowledged) {
        const auto it = rows.find(mark);
        ASSERT_NE(it, rows.end()) << "acknowledged and lost: " << mark.toStdString();
        EXPECT_EQ(it->second, std::make_pair(qint64(1), qint64(2))) << mark.toStdString();
    }
    for (const auto &[mark, counts] : rows) {
        EXPECT_TRUE(acknowledged.count(mark)) << "saved without the seat being told: " << mark.toStdString();
        EXPECT_LE(counts.first, 1) << "saved twice: " << mark.toStdString();
    }
}

struct Unanswered {
    const char *name;
    Transaction::LostCommit how;
    db::LostSave outcome;
};

class UnansweredCommitTest : public ServerOutageTest, public ::testing::WithParamInterface<Unanswered> {};

INSTANTIATE_TEST_SUITE_P(Both, UnansweredCommitTest,
                         ::testing::Values(Unanswered{"NotSaved", Transaction::LostCommit::BeforeServer, db::LostSave::NotSaved},
                                           Unanswered{"Saved", Transaction::LostCommit::AfterServer, db::LostSave::Saved}),
                         [](const auto &info) { return std::string(info.param.name); });

// The server goes away with the COMMIT's answer: the seat says it does not know yet, learns it once
// the server is back, and a retry of a save that went through is refused, so it is saved once.
TEST_P(UnansweredCommitTest, IsSettledOnceTheServerIsBackAndARetrySavesOnce)
{
    auto db = open(true);
    ASSERT_TRUE(db);
    ASSERT_TRUE(postVoucher(*db, QStringLiteral("first")));
    Transaction::loseNextCommit(GetParam().how, [&] { server->stop(); });
    const Status lost = postVoucher(*db, QStringLiteral("lost"));
    EXPECT_FALSE(lost);
    EXPECT_EQ(lost.message(), db::saveNotKnownText()) << lost.detail().toStdString();
    // The server is still away: a retry cannot go through and says so.
    const Status early = postVoucher(*db, QStringLiteral("lost"));
    EXPECT_FALSE(early);
    EXPECT_EQ(early.message(), db::saveNotKnownText());

    ASSERT_TRUE(server->restart());
    auto settled = db::settleLostSave(*db);
    ASSERT_TRUE(settled) << settled.status().detail().toStdString();
    EXPECT_EQ(settled.value(), GetParam().outcome);
    db->link().refuseNextSave = settled.value() == db::LostSave::Saved;

    const Status retry = postVoucher(*db, QStringLiteral("lost"));
    if (GetParam().outcome == db::LostSave::Saved)
        EXPECT_EQ(retry.message(), db::savedBeforeText());
    else
        EXPECT_TRUE(retry) << retry.detail().toStdString();
    EXPECT_TRUE(postVoucher(*db, QStringLiteral("after")));
    const auto rows = saved(*db);
    EXPECT_EQ(rows.at(QStringLiteral("lost")), std::make_pair(qint64(1), qint64(2)));
    EXPECT_EQ(rows.at(QStringLiteral("after")).first, 1);
}

} // namespace
