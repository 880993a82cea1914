// Messages between users on each engine: a send writes both rows or neither, a draft keeps its
// recipient's user ID, each side deletes only its own copy, a user acts on his own rows only, and
// of several seats of one user marking the same message shown exactly one shows it.
#include "comm/Messages.h"
#include "core/MainWindowLogic.h"
#include "core/Startup.h"
#include "db/Query.h"
#include "db/Schema.h"
#include "records/RecordsFixture.h"

#include <barrier>
#include <functional>
#include <mutex>
#include <numeric>
#include <thread>

using namespace tavo;
using comm::Folder;
using comm::Messages;
using comm::Outgoing;
using test::count;
using test::insert;

namespace {

// Both instants are fixed, so the stored dates and times can be compared as text.
const QDateTime sentAt(QDate(2026, 4, 30), QTime(9, 5, 7));     // 1405/02/10
const QDateTime shownAt(QDate(2026, 5, 1), QTime(14, 0, 3));    // 1405/02/11

} // namespace

// Each test runs once for each engine, with the administrator as user 1 and the two users added
// here.
class MessagesTest : public test::RecordsFixture {
protected:
    void prepare() override
    {
        // The administrator (1) may do everything; Ali may send and delete; Reza may do neither.
        ali = addUser(QStringLiteral("علي"), true, true);
        reza = addUser(QStringLiteral("رضا"), false, false);
    }
    // User_Name is the name with a leading space, the form the rows below expect in Frestande and
    // Girande. M_Sent and M_Del are the permissions Messages checks.
    qint64 addUser(const QString &name, bool maySend, bool mayDelete)
    {
        return insert(db(), QStringLiteral("tbl_Users"),
                      {{QStringLiteral("U_Name"), name}, {QStringLiteral("User_Name"), QLatin1Char(' ') + name},
                       {QStringLiteral("M_Sent"), maySend}, {QStringLiteral("M_Del"), mayDelete}});
    }
    qint64 rows(const char *table) { return count(db(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))); }
    // ID1 is the owner of a received row, so this counts one user's copies.
    qint64 receivedBy(qint64 user)
    {
        return count(db(), QStringLiteral("SELECT COUNT(*) FROM tbl_Message_Receive WHERE ID1 = ?"), {user});
    }
    // Sends at sentAt and returns the sent row's ID. A failure is reported, and 0 is returned so
    // the test goes on.
    qint64 sendAs(qint64 from, qint64 to, const QString &body = QStringLiteral("راننده منتظر است"))
    {
        auto id = Messages(db(), from).send({to, body}, sentAt);
        EXPECT_TRUE(id) << id.status().detail().toStdString();
        return id ? id.value() : 0;
    }
    // The highest received ID: the row the last send wrote, while IDs keep growing.
    qint64 lastReceived()
    {
        return count(db(), QStringLiteral("SELECT MAX(ID) FROM tbl_Message_Receive"));
    }

    qint64 ali = 0, reza = 0;
};

INSTANTIATE_TEST_SUITE_P(Engines, MessagesTest, ::testing::ValuesIn(test::engines()), test::engineCaseName);

TEST_P(MessagesTest, ASendWritesBothRowsOrNeither)
{
    struct Case {
        const char *failAt;   // the step after which the save is interrupted; empty: none
        bool fromDraft;
    };
    // Fails after the sent step or after the received step, for both a plain send and a draft,
    // plus one run each way with no failure.
    for (const Case c : {Case{"sent", false}, Case{"received", false}, Case{"sent", true}, Case{"received", true},
                         Case{"", false}, Case{"", true}}) {
        SCOPED_TRACE(testing::Message() << "fail at '" << c.failAt << "'" << (c.fromDraft ? ", from a draft" : ""));
        Messages admin(db(), 1);
        qint64 draft = 0;
        // The draft is saved before the hook is set, so saving it is never interrupted.
        if (c.fromDraft) {
            auto kept = admin.saveDraft({reza, QStringLiteral("پيش نويس")}, sentAt);
            ASSERT_TRUE(kept) << kept.status().detail().toStdString();
            draft = kept.value();
        }
        const qint64 sentBefore = rows("tbl_Message_Sent"), receivedBefore = rows("tbl_Message_Receive");
        // Fails the save after the step named failAt and lets every other step through.
        admin.setStepHook([&](const QString &step) {
            return step == QLatin1String(c.failAt) ? Status::failure(QStringLiteral("قطع شد.")) : Status::success();
        });
        const Outgoing message{ali, QStringLiteral("بار شماره 12 آماده است")};
        const Status s = c.fromDraft ? admin.sendDraft(draft, message, sentAt) : admin.send(message, sentAt).status();
        const bool interrupted = *c.failAt != 0;
        EXPECT_EQ(s.ok(), !interrupted) << s.detail().toStdString();
        // Only an uninterrupted plain send adds a sent row. Sending a draft turns its existing row
        // into the sent one. For example, with a draft and no failure, sent rows change by 0 and
        // received rows by 1.
        EXPECT_EQ(rows("tbl_Message_Sent"), sentBefore + (interrupted || c.fromDraft ? 0 : 1));
        EXPECT_EQ(rows("tbl_Message_Receive"), receivedBefore + (interrupted ? 0 : 1));
        // An interrupted send leaves the draft a draft, still addressed to Reza. A successful one
        // leaves it sent and addressed to Ali.
        if (c.fromDraft) {
            auto stored = admin.sentMessage(draft);
            ASSERT_TRUE(stored);
            EXPECT_EQ(stored->draft, interrupted);
            EXPECT_EQ(stored->recipientId, interrupted ? reza : ali);
        }
        if (interrupted)
            continue;
        // The newest sent row that is not a draft: the one just written.
        const QString sentRow = QStringLiteral("SELECT ID1, Frestande, Girande, ID_Girande, S_Date, S_Time, Matn FROM "
                                               "tbl_Message_Sent WHERE ID = (SELECT MAX(ID) FROM tbl_Message_Sent WHERE Draft = ?)");
        db::Query q(db(), sentRow);
        q.bind(false);
        ASSERT_TRUE(q.exec() && q.next());
        EXPECT_EQ(q.integer(QStringLiteral("ID1")), 1);
        // The sender's stored name is the administrator's User_Name, with its leading space.
        EXPECT_EQ(q.text(QStringLiteral("Frestande")), QStringLiteral(" مدير"));
        EXPECT_EQ(q.text(QStringLiteral("Girande")), QStringLiteral(" علي"));
        EXPECT_EQ(q.integer(QStringLiteral("ID_Girande")), ali);
        // 2026-04-30 is stored as 1405/02/10, with one leading space like the time.
        EXPECT_EQ(q.text(QStringLiteral("S_Date")), QStringLiteral(" 1405/02/10"));
        EXPECT_EQ(q.text(QStringLiteral("S_Time")), QStringLiteral(" 09:05:07"));
        EXPECT_EQ(q.text(QStringLiteral("Matn")), message.text);
        auto received = Messages(db(), ali).receivedMessage(lastReceived());
        ASSERT_TRUE(received);
        EXPECT_EQ(received->sender, QStringLiteral(" مدير"));
        EXPECT_EQ(received->recipient, QStringLiteral(" علي"));
        EXPECT_EQ(received->text, message.text);
        // A new received row is unshown, and its date stays empty until it is shown.
        EXPECT_FALSE(received->shown);
        EXPECT_EQ(received->date, QString());
    }
}

TEST_P(MessagesTest, ADraftKeepsItsRecipientsIdAndReachesNobodyUntilSent)
{
    Messages admin(db(), 1);
    auto draft = admin.saveDraft({ali, QStringLiteral("فردا صبح")}, sentAt);
    ASSERT_TRUE(draft) << draft.status().detail().toStdString();
    // A draft writes no received row and leaves no unread message.
    EXPECT_EQ(receivedBy(ali), 0);
    EXPECT_EQ(core::unreadMessages(db(), ali).value(), QList<qint64>());

    // Another user takes Ali's name and Ali is renamed: the draft still goes to Ali.
    const qint64 namesake = addUser(QStringLiteral("علي"), true, true);
    db::Query rename(db(), QStringLiteral("UPDATE tbl_Users SET User_Name = ? WHERE ID = ?"));
    rename.bind(QStringLiteral(" علي رضايي")).bind(ali);
    ASSERT_TRUE(rename.exec());
    auto stored = admin.sentMessage(draft.value());
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->draft);
    // The draft keeps Ali's ID, and the name stored when it was saved.
    EXPECT_EQ(stored->recipientId, ali);
    EXPECT_EQ(stored->recipient, QStringLiteral(" علي"));

    // Changing the draft still delivers nothing.
    ASSERT_TRUE(admin.updateDraft(draft.value(), {stored->recipientId, QStringLiteral("فردا ساعت هشت")}, sentAt));
    EXPECT_EQ(receivedBy(ali), 0);
    // Delivery goes by ID: Ali gets the message and the namesake does not.
    ASSERT_TRUE(admin.sendDraft(draft.value(), {stored->recipientId, QStringLiteral("فردا ساعت هشت")}, sentAt));
    EXPECT_EQ(receivedBy(ali), 1);
    EXPECT_EQ(receivedBy(namesake), 0);
    EXPECT_EQ(admin.sent(Folder::Drafts)->size(), 0);
    ASSERT_EQ(admin.sent(Folder::Sent)->size(), 1);
    // At send time the sent row takes Ali's current name.
    EXPECT_EQ(admin.sent(Folder::Sent)->first().recipient, QStringLiteral(" علي رضايي"));
    // Sent once: sending or keeping it as a draft again is refused.
    EXPECT_EQ(admin.sendDraft(draft.value(), {ali, QStringLiteral("دوباره")}, sentAt).message(), Messages::draftGoneMessage());
    EXPECT_EQ(admin.updateDraft(draft.value(), {ali, QStringLiteral("دوباره")}, sentAt).message(), Messages::draftGoneMessage());
    EXPECT_EQ(receivedBy(ali), 1);
}

// Drafts stored before the recipient's ID was kept take the ID of the user of that name when the
// year is opened.
TEST_P(MessagesTest, DraftsStoredBeforeTheUpgradeTakeTheirRecipientsId)
{
    // This draft names Reza as " رضا", his User_Name; the next draft names nobody who exists.
    insert(db(), QStringLiteral("tbl_Message_Sent"),
           {{QStringLiteral("ID1"), 1}, {QStringLiteral("Girande"), QStringLiteral(" رضا")}, {QStringLiteral("Matn"), QStringLiteral("الف")},
            {QStringLiteral("Draft"), true}});
    insert(db(), QStringLiteral("tbl_Message_Sent"),
           {{QStringLiteral("ID1"), 1}, {QStringLiteral("Girande"), QStringLiteral(" کسي ديگر")}, {QStringLiteral("Matn"), QStringLiteral("ب")},
            {QStringLiteral("Draft"), true}});
    // Drops the ID column so the file looks like one stored before the recipient's ID was kept.
    ASSERT_TRUE(db().execute(QStringLiteral("ALTER TABLE tbl_Message_Sent DROP COLUMN ID_Girande")));
    ASSERT_TRUE(db().setIdentity(db::kFiscalYearApplicationId, 2));

    // Opening the year upgrades the file to the current fiscal-year schema.
    auto opened = core::Startup::openYear(temp->location());
    ASSERT_TRUE(opened) << opened.message().toStdString() << " " << opened.status().detail().toStdString();
    db::Database &year = *opened.value();
    EXPECT_EQ(year.schemaVersion(), db::Schema::currentVersion(db::DatabaseKind::FiscalYear));
    auto drafts = Messages(year, 1).sent(Folder::Drafts);
    ASSERT_TRUE(drafts) << drafts.status().detail().toStdString();
    ASSERT_EQ(drafts->size(), 2);
    // Drafts come back in ID order. The one naming Reza gets his ID; the other gets 0.
    EXPECT_EQ(drafts->at(0).recipientId, reza);
    EXPECT_EQ(drafts->at(1).recipientId, 0) << "no user of that name";
}

TEST_P(MessagesTest, DeletingOneSideKeepsTheOther)
{
    for (const Folder side : {Folder::Sent, Folder::Received}) {
        SCOPED_TRACE(side == Folder::Sent ? "sender deletes" : "recipient deletes");
        // Each side gets a fresh message, so deleting in the first round does not affect the
        // second.
        const qint64 sent = sendAs(1, ali);
        const qint64 received = lastReceived();
        // The owner of the copy being deleted: the administrator for the sent copy, Ali for the
        // received one.
        const qint64 sender = side == Folder::Sent ? 1 : ali;
        ASSERT_TRUE(Messages(db(), sender).remove(side, side == Folder::Sent ? sent : received));
        // Only the deleted copy is gone; the other can still be read by its owner.
        EXPECT_EQ(Messages(db(), 1).sentMessage(sent).ok(), side != Folder::Sent);
        EXPECT_EQ(Messages(db(), ali).receivedMessage(received).ok(), side != Folder::Received);
        // The copy that stays is still in its owner's folder.
        if (side == Folder::Sent) {
            EXPECT_EQ(Messages(db(), ali).received()->last().id, received);
        } else {
            EXPECT_EQ(Messages(db(), 1).sent(Folder::Sent)->last().id, sent);
        }
    }
}

// Nobody reads, sends, deletes or marks another user's rows, and the permissions of the user's row
// are checked in the save itself.
TEST_P(MessagesTest, AUserActsOnHisOwnRowsOnly)
{
    // The administrator's sent row, Ali's received row and an administrator's draft: the rows the
    // cases below try to reach as other users.
    const qint64 sent = sendAs(1, ali);
    const qint64 received = lastReceived();
    auto draft = Messages(db(), 1).saveDraft({ali, QStringLiteral("پيش نويس مدير")}, sentAt);
    ASSERT_TRUE(draft);
    const qint64 sentRows = rows("tbl_Message_Sent"), receivedRows = rows("tbl_Message_Receive");

    struct Case {
        const char *what;
        std::function<Status()> act;
        QString message;
    };
    Messages asAli(db(), ali), asReza(db(), reza);
    // Another user's row is reported as not found, and another's draft as gone. A user without
    // M_Sent, or one who does not exist, may not send. An unknown recipient, or a text of only
    // whitespace, is refused with its own message.
    const std::vector<Case> cases = {
        {"read another's sent row", [&] { return asAli.sentMessage(sent).status(); }, Messages::notFoundMessage()},
        {"read another's received row", [&] { return Messages(db(), 1).receivedMessage(received).status(); },
         Messages::notFoundMessage()},
        {"delete another's sent row", [&] { return asAli.remove(Folder::Sent, sent); }, Messages::notFoundMessage()},
        {"delete another's draft", [&] { return asAli.remove(Folder::Drafts, draft.value()); }, Messages::notFoundMessage()},
        {"delete another's received row", [&] { return Messages(db(), 1).remove(Folder::Received, received); },
         Messages::notFoundMessage()},
        {"delete a sent row as a draft", [&] { return Messages(db(), 1).remove(Folder::Drafts, sent); },
         Messages::notFoundMessage()},
        {"send another's draft", [&] { return asAli.sendDraft(draft.value(), {ali, QStringLiteral("x")}); },
         Messages::draftGoneMessage()},
        {"change another's draft", [&] { return asAli.updateDraft(draft.value(), {ali, QStringLiteral("x")}); },
         Messages::draftGoneMessage()},
        {"send without M_Sent", [&] { return asReza.send({ali, QStringLiteral("x")}).status(); }, Messages::mayNotSendMessage()},
        {"draft without M_Sent", [&] { return asReza.saveDraft({ali, QStringLiteral("x")}).status(); },
         Messages::mayNotSendMessage()},
        {"delete without M_Del", [&] { return asReza.remove(Folder::Received, received); }, Messages::mayNotDeleteMessage()},
        {"send as a user who is not there", [&] { return Messages(db(), 999).send({ali, QStringLiteral("x")}).status(); },
         Messages::mayNotSendMessage()},
        {"send to a user who is not there", [&] { return asAli.send({999, QStringLiteral("x")}).status(); },
         Messages::noRecipientMessage()},
        {"send an empty text", [&] { return asAli.send({1, QStringLiteral("  \n ")}).status(); }, Messages::emptyTextMessage()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Status s = c.act();
        EXPECT_FALSE(s);
        EXPECT_EQ(s.message(), c.message);
    }
    // Marking another's message shown changes nothing and shows nothing.
    auto marked = Messages(db(), reza).markShown(received, shownAt);
    ASSERT_TRUE(marked);
    EXPECT_FALSE(marked.value());
    EXPECT_EQ(rows("tbl_Message_Sent"), sentRows);
    EXPECT_EQ(rows("tbl_Message_Receive"), receivedRows);
    // Nothing was added, and Ali still has the message unread.
    EXPECT_EQ(core::unreadMessages(db(), ali).value(), QList<qint64>{received});
}

TEST_P(MessagesTest, AMessageToOneselfAndSeveralMessagesAreEachShownOnce)
{
    // The comma operator sends first and then takes the ID of the received row the send wrote.
    const qint64 toSelf = (sendAs(1, 1), lastReceived());
    const qint64 second = (sendAs(ali, 1), lastReceived());
    // Unread messages are listed in ID order, including one sent to oneself.
    EXPECT_EQ(core::unreadMessages(db(), 1).value(), (QList<qint64>{toSelf, second}));
    Messages admin(db(), 1);
    for (const qint64 id : {toSelf, second}) {
        // The first mark returns the row, now shown, with the shown date and time given a leading
        // space.
        auto first = admin.markShown(id, shownAt);
        ASSERT_TRUE(first) << first.status().detail().toStdString();
        ASSERT_TRUE(first.value());
        EXPECT_TRUE(first.value()->shown);
        EXPECT_EQ(first.value()->date, QStringLiteral(" 1405/02/11"));
        EXPECT_EQ(first.value()->time, QStringLiteral(" 14:00:03"));
        EXPECT_FALSE(admin.markShown(id, shownAt).value()) << "a second mark shows nothing";
    }
    EXPECT_EQ(core::unreadMessages(db(), 1).value(), QList<qint64>());
    // Reading it in the mailbox later keeps the first receipt time.
    EXPECT_EQ(admin.receivedMessage(second)->time, QStringLiteral(" 14:00:03"));
}

// Seats of one user, each on its own connection in its own thread, poll at the same instant and
// all try to mark the same messages shown; two seats sending the same draft at the same instant.
TEST_P(MessagesTest, SeatsRacingOnTheSameMessagesGetOneResultEach)
{
    constexpr int kMessages = 60;
    std::vector<qint64> ids;
    for (int i = 0; i < kMessages; ++i)
        ids.push_back((sendAs(1, ali, QStringLiteral("پيام %1").arg(i)), lastReceived()));
    std::vector<qint64> drafts;
    for (int i = 0; i < kMessages; ++i)
        drafts.push_back(Messages(db(), 1).saveDraft({reza, QStringLiteral("پيش نويس %1").arg(i)}, sentAt).value());

    // Runs act(connection, index) on `seats` seats for every index, all seats together.
    auto race = [&](int seats, int items, const std::function<Status(db::Database &, int, int)> &act) {
        std::vector<std::vector<int>> wins(std::size_t(items), std::vector<int>(std::size_t(seats), 0));
        std::vector<QString> failures;
        std::mutex failuresLock;
        std::barrier together(seats);
        auto seat = [&](int s) {
            auto connection = db::Database::open(temp->location());
            for (int i = 0; i < items; ++i) {
                // A seat whose connection did not open still waits at the barrier for every item,
                // so the other seats are not left waiting.
                together.arrive_and_wait();
                if (!connection)
                    continue;
                const Status st = act(*connection.value(), s, i);
                // Success is a win. A failure with an empty message is a loss that counts as no
                // error, and any other failure is recorded under the lock.
                if (st)
                    wins[std::size_t(i)][std::size_t(s)] = 1;
                else if (!st.message().isEmpty()) {
                    std::lock_guard lock(failuresLock);
                    failures.push_back(st.message() + QStringLiteral(" / ") + st.detail());
                }
            }
        };
        std::vector<std::thread> threads;
        for (int s = 0; s < seats; ++s)
            threads.emplace_back(seat, s);
        // All threads are joined before the results are read.
        for (std::thread &t : threads)
            t.join();
        return std::make_pair(wins, failures);
    };

    for (const int seats : {2, 3}) {
        SCOPED_TRACE(testing::Message() << seats << " seats");
        // Mark shown: a seat "wins" when its pop-up would open; losing is no error.
        db::Query reset(db(), QStringLiteral("UPDATE tbl_Message_Receive SET M_State = ?, R_Date = ?, R_Time = ?"));
        reset.bind(0).bind(QString()).bind(QString());
        ASSERT_TRUE(reset.exec());
        // A seat wins only when markShown returned a row, meaning its pop-up would open; an empty
        // result becomes the silent loss.
        auto [shown, errors] = race(seats, kMessages, [&](db::Database &c, int, int i) {
            auto marked = Messages(c, ali).markShown(ids[std::size_t(i)]);
            if (!marked)
                return marked.status();
            return marked.value() ? Status::success() : Status::failure(QString());
        });
        EXPECT_EQ(errors, std::vector<QString>());
        for (int i = 0; i < kMessages; ++i)
            EXPECT_EQ(std::accumulate(shown[std::size_t(i)].begin(), shown[std::size_t(i)].end(), 0), 1) << "message " << i;
        EXPECT_EQ(core::unreadMessages(db(), ali).value(), QList<qint64>());
    }

    // Sending the same draft: one seat sends it, the other is told it is gone; one received row each.
    const qint64 before = receivedBy(reza);
    // The seat told the draft is gone takes the silent loss; any other failure is recorded as an
    // error.
    auto [sent, errors] = race(2, kMessages, [&](db::Database &c, int s, int i) {
        const Status st = Messages(c, 1).sendDraft(drafts[std::size_t(i)], {reza, QStringLiteral("ارسال از سيستم %1").arg(s)});
        return !st && st.message() == Messages::draftGoneMessage() ? Status::failure(QString()) : st;
    });
    EXPECT_EQ(errors, std::vector<QString>());
    for (int i = 0; i < kMessages; ++i)
        EXPECT_EQ(sent[std::size_t(i)][0] + sent[std::size_t(i)][1], 1) << "draft " << i;
    // One received row for each draft, sixty in all, with none delivered twice.
    EXPECT_EQ(receivedBy(reza) - before, kMessages);
}
