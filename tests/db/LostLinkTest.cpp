// A seat whose link to the server is cut: the connection is opened again by itself with its schema
// and seat, and a save whose COMMIT lost its link is settled by its token, never guessed.
#include "db/Query.h"
#include "db/Seats.h"
#include "db/ServerLink.h"
#include "db/ServerSchemas.h"
#include "db/Transaction.h"
#include "fixtures/TestDatabase.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace tavo;
using db::Transaction;

namespace {

// A save of two rows (a voucher and its ledger row) marked by a text.
Status saveTwoRows(db::Database &db, const QString &mark)
{
    Transaction tx(db);
    if (!tx.active())
        return tx.status();
    auto voucher = db::insertRow(db, QStringLiteral("tbl_Sanad"), {{QStringLiteral("Des"), mark}});
    if (!voucher)
        return voucher.status();
    auto entry = db::insertRow(db, QStringLiteral("tbl_Moein"),
                               {{QStringLiteral("ID_Sanad"), voucher.value()}, {QStringLiteral("Sharh"), mark}});
    if (!entry)
        return entry.status();
    return tx.commit();
}

qint64 rowsMarked(db::Database &db, const QString &mark)
{
    auto vouchers = db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM tbl_Sanad WHERE Des = ?"), {mark});
    auto entries = db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM tbl_Moein WHERE Sharh = ?"), {mark});
    EXPECT_TRUE(vouchers && entries);
    EXPECT_EQ(vouchers.value(), entries.value()) << "half a save";
    return vouchers.value();
}

// The server ends a session as a dropped link or a server restart would.
void endSession(db::Database &victim, db::Database &other)
{
    QSqlQuery who(victim.handle());
    ASSERT_TRUE(who.exec(QStringLiteral("SELECT pg_backend_pid()")) && who.next());
    db::Query end(other, QStringLiteral("SELECT pg_terminate_backend(?, 5000)"));
    end.bind(who.value(0).toLongLong());
    ASSERT_TRUE(end.exec()) << end.status().detail().toStdString();
}

struct LostCommitCase {
    const char *name;
    Transaction::LostCommit how;
    bool saved;
};

class LostCommitTest : public ::testing::TestWithParam<std::tuple<db::Engine, LostCommitCase>> {
protected:
    void SetUp() override
    {
        temp = test::TempDatabase::create(std::get<0>(GetParam()));
        ASSERT_TRUE(temp);
    }
    std::unique_ptr<test::TempDatabase> temp;
};

const LostCommitCase kLostCommits[] = {
    {"CutBeforeTheServerCommitted", Transaction::LostCommit::BeforeServer, false},
    {"AnswerLostAfterTheServerCommitted", Transaction::LostCommit::AfterServer, true},
};

INSTANTIATE_TEST_SUITE_P(Engines, LostCommitTest,
                         ::testing::Combine(::testing::ValuesIn(test::engines()), ::testing::ValuesIn(kLostCommits)),
                         [](const auto &info) {
                             return test::engineName(std::get<0>(info.param)).toStdString() + "_"
                                    + std::get<1>(info.param).name;
                         });

// The token tells which way it went; the user is told that, and the same save made again after
// "not saved" is saved once, while after "saved" nothing more is needed.
TEST_P(LostCommitTest, TheTokenSettlesTheSaveAndARetrySavesOnce)
{
    const LostCommitCase c = std::get<1>(GetParam());
    db::Database &db = temp->db();
    ASSERT_TRUE(saveTwoRows(db, QStringLiteral("before")));

    Transaction::loseNextCommit(c.how);
    const Status first = saveTwoRows(db, QStringLiteral("lost"));
    EXPECT_EQ(first.ok(), c.saved) << first.detail().toStdString();
    if (!c.saved)
        EXPECT_EQ(first.message(), db::linkLostSaveText());
    EXPECT_EQ(rowsMarked(db, QStringLiteral("lost")), c.saved ? 1 : 0);
    EXPECT_FALSE(db.linkBroken());

    // What the user does next: save again only when told it was not saved.
    if (!c.saved)
        ASSERT_TRUE(saveTwoRows(db, QStringLiteral("lost")));
    EXPECT_EQ(rowsMarked(db, QStringLiteral("lost")), 1);
    ASSERT_TRUE(saveTwoRows(db, QStringLiteral("after")));
    EXPECT_EQ(rowsMarked(db, QStringLiteral("after")), 1);
    EXPECT_EQ(rowsMarked(db, QStringLiteral("before")), 1);
}

class ServerLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (test::pgServer().isEmpty())
            GTEST_SKIP() << "no PostgreSQL server (TAVO_TEST_PG)";
        temp = test::TempDatabase::create(db::Engine::PostgreSQL);
        ASSERT_TRUE(temp);
    }
    std::unique_ptr<test::TempDatabase> temp;
};

// A connection whose session the server ended comes back by itself: in its schema, with its seat
// still held, and with no statement prepared on the old session lent again.
TEST_F(ServerLinkTest, AConnectionCutComesBackWithItsSchemaAndSeat)
{
    ASSERT_TRUE(temp->db().execute(QStringLiteral("CREATE SCHEMA y1405")));
    ASSERT_TRUE(temp->db().execute(QStringLiteral("CREATE TABLE y1405.kept (n INTEGER)")));
    ASSERT_TRUE(temp->db().execute(QStringLiteral("INSERT INTO y1405.kept VALUES (7)")));
    auto seat = db::Database::open(db::Location::postgres(db::addressInSchema(temp->location().address, QStringLiteral("y1405"))));
    ASSERT_TRUE(seat);
    db::Database &db = *seat.value();
    bool up = true;
    int changes = 0;
    db.setLinkWatcher([&](bool now) { up = now; ++changes; });
    auto token = db::seats::claim(db);
    ASSERT_TRUE(token);
    const QString read = QStringLiteral("SELECT n FROM kept WHERE n = ?");
    ASSERT_EQ(db::scalar(db, read, {7}).value(), 7);

    endSession(db, temp->db());
    auto lost = db::scalar(db, read, {7});
    ASSERT_FALSE(lost);
    EXPECT_EQ(lost.status().message(), db::serverUnreachableText());
    EXPECT_TRUE(db.linkBroken());
    EXPECT_FALSE(up);

    auto again = db::scalar(db, read, {7});
    ASSERT_TRUE(again) << again.status().detail().toStdString();
    EXPECT_EQ(again.value(), 7);
    EXPECT_TRUE(up);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(db::seats::seatOf(db), token.value());
    auto alive = db::seats::alive(temp->db(), token.value());
    ASSERT_TRUE(alive);
    EXPECT_TRUE(alive.value()) << "the seat was given up with the old session";
}

// A save begun on a connection that died while idle (a server restart) goes through on a new one.
TEST_F(ServerLinkTest, ASaveAfterTheSessionEndedIsSavedWithoutAWord)
{
    auto seat = db::Database::open(temp->location());
    ASSERT_TRUE(seat);
    ASSERT_TRUE(saveTwoRows(*seat.value(), QStringLiteral("one")));
    endSession(*seat.value(), temp->db());
    const Status s = saveTwoRows(*seat.value(), QStringLiteral("two"));
    EXPECT_TRUE(s) << s.detail().toStdString();
    EXPECT_EQ(rowsMarked(temp->db(), QStringLiteral("two")), 1);
}

} // namespace
