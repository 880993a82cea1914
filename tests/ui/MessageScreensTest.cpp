// The message screens as the user drives them: the mailbox's folders, buttons, delete question and
// list print; the new-message and draft forms; the arrival pop-up opened by the main window's poll
// once per message even with the same user on two seats; and the activity-log report screen.
#include "accounting/ui/ReportPrinting.h"
#include "comm/Messages.h"
#include "comm/ui/MessageForms.h"
#include "comm/ui/frm_A_User.h"
#include "comm/ui/frm_Message.h"
#include "comm/ui/frm_Msg_View.h"
#include "core/ui/frm_Main.h"
#include "db/Query.h"
#include "fixtures/TestSession.h"
#include "util/JalaliDate.h"
#include "widgets/PeriodOptions.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tavo;
using comm::Folder;
using comm::Messages;

namespace {

// Finds a named child widget of type T. A missing name records a non-fatal failure that carries
// the name and returns null, so the test keeps running and the failure output says which widget
// was absent.
template <typename T = QWidget>
T *child(const QWidget *parent, const char *name)
{
    T *w = parent->findChild<T *>(QString::fromLatin1(name));
    EXPECT_TRUE(w) << name;
    return w;
}

// Sends one key click per character, so the widget handles each character as typed input rather
// than one pasted text. Key_unknown leaves only the character text for the widget to act on.
void type(QWidget *w, const QString &text)
{
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// The arrival pop-ups on the screen now.
QList<ui::frm_Msg_View *> popUps()
{
    // Keeps only visible frm_Msg_View top-level windows, so a pop-up that has been closed and
    // hidden no longer counts.
    QList<ui::frm_Msg_View *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<ui::frm_Msg_View *>(w); p && p->isVisible())
            out << p;
    return out;
}

void closePopUps()
{
    for (ui::frm_Msg_View *p : popUps())
        p->close();
    // Lets the close events run before anything counts pop-ups again.
    QApplication::processEvents();
}

} // namespace

// Each test gets a fresh session logged in as user 1, plus a second user, ali, stored with M_Sent
// and M_Del set. Every report print request is captured into printed instead of being carried out.
class MessageScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The flag is set before the session is created. The chime test at the end is the only one
        // that unsets it.
        qputenv("TAVO_SILENT", "1");
        t = test::TestSession::create();
        ASSERT_TRUE(t);
        t->session().userName = QStringLiteral(" مدير");
        // value() yields the new row's id, which serves as ali's user id both as sender and as
        // recipient.
        ali = db::insertRow(t->db(), QStringLiteral("tbl_Users"),
                            {{QStringLiteral("U_Name"), QStringLiteral("علي")}, {QStringLiteral("User_Name"), QStringLiteral(" علي")},
                             {QStringLiteral("M_Sent"), true}, {QStringLiteral("M_Del"), true}})
                  .value();
        // The lambda captures this, so TearDown hands divertReports an empty function and the
        // capture does not outlive the fixture.
        ui::divertReports([this](const report::ReportRequest &r) { printed << r; });
    }
    void TearDown() override
    {
        // Pop-ups are top-level windows that outlive the test's local forms, so they are closed
        // here before the next test counts them.
        closePopUps();
        ui::divertReports({});
    }
    // Messages acting as user 1, the logged-in user.
    Messages admin() { return Messages(t->db(), 1); }
    qint64 sendToAdmin(const QString &text)
    {
        return Messages(t->db(), ali).send({1, text}).value();
    }
    qint64 receivedCount(qint64 user)
    {
        // Counts rows in tbl_Message_Receive whose ID1 is the user, the received copies held for
        // that user.
        return db::scalar(t->db(), QStringLiteral("SELECT COUNT(*) FROM tbl_Message_Receive WHERE ID1 = ?"), {user}).value();
    }

    std::unique_ptr<test::TestSession> t;
    qint64 ali = 0;
    QList<report::ReportRequest> printed;
};

// The data gives admin one received message, one sent message and two drafts. Received has its own
// grid with the name in column 0. Sent and Drafts share sentGrid with the name in column 2. Send
// is enabled only on Drafts.
TEST_F(MessageScreens, TheMailboxShowsEachFolderWithItsCommands)
{
    sendToAdmin(QStringLiteral("سلام"));
    ASSERT_TRUE(admin().send({ali, QStringLiteral("بار رسيد")}));
    ASSERT_TRUE(admin().saveDraft({ali, QStringLiteral("فردا")}));
    ASSERT_TRUE(admin().saveDraft({ali, QStringLiteral("پس فردا")}));

    ui::frm_Message box(t->session(), t->prompter());
    box.show();
    auto *view = child<QPushButton>(&box, "cmd_View");
    auto *send = child<QPushButton>(&box, "cmd_Sent");
    auto *remove = child<QPushButton>(&box, "cmd_Del");
    auto *print = child<QPushButton>(&box, "cmd_Print");
    struct Case {
        const char *click;   // the caption or picture clicked
        Folder folder;
        int rows;
        bool sendEnabled;
        QString firstCell;
    };
    for (const Case &c : {Case{"LE", Folder::Sent, 1, false, QStringLiteral("علي")}, Case{"PP", Folder::Drafts, 2, true, QStringLiteral("علي")},
                          Case{"LD", Folder::Received, 1, false, QStringLiteral("علي")}}) {
        SCOPED_TRACE(c.click);
        QTest::mouseClick(child<QLabel>(&box, c.click), Qt::LeftButton);
        EXPECT_EQ(box.folder(), c.folder);
        QTableView *grid = c.folder == Folder::Received ? box.receivedGrid() : box.sentGrid();
        EXPECT_TRUE(grid->isVisible());
        ASSERT_EQ(grid->model()->rowCount(), c.rows);
        const int nameColumn = c.folder == Folder::Received ? 0 : 2;
        EXPECT_EQ(grid->model()->index(0, nameColumn).data().toString(), c.firstCell);
        EXPECT_TRUE(view->isEnabled());
        EXPECT_EQ(send->isEnabled(), c.sendEnabled);
        EXPECT_TRUE(remove->isEnabled());
        EXPECT_TRUE(print->isEnabled());
    }

    // The list print hands over the shown folder's rows.
    QTest::mouseClick(child<QLabel>(&box, "LP"), Qt::LeftButton);
    print->click();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].name, QStringLiteral("Message-Sent"));
    EXPECT_EQ(printed[0].rows.size(), 2);
    EXPECT_EQ(printed[0].fields.value(QStringLiteral("Folder")).toString(), QStringLiteral("پيش نويس ها"));

    // Delete asks first, "خير" by default, and removes this side's copy only.
    QTest::mouseClick(child<QLabel>(&box, "LE"), Qt::LeftButton);
    // The scripted prompter takes its answer before the click. "خير" keeps the row; "بله" then
    // deletes it. Once the only sent row is gone, View, Delete and Print turn off.
    t->prompter().answer(QStringLiteral("خير"));
    remove->click();
    ASSERT_EQ(t->prompter().shown().size(), 1);
    EXPECT_EQ(t->prompter().lastText(), Messages::deleteQuestion());
    EXPECT_EQ(t->prompter().shown().last().defaultCaption(), QStringLiteral("خير"));
    EXPECT_EQ(box.sentGrid()->model()->rowCount(), 1);
    t->prompter().answer(QStringLiteral("بله"));
    remove->click();
    EXPECT_EQ(box.sentGrid()->model()->rowCount(), 0);
    EXPECT_FALSE(view->isEnabled());
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_FALSE(print->isEnabled());
    EXPECT_EQ(receivedCount(ali), 1) << "the recipient keeps his copy";
}

TEST_F(MessageScreens, WhatTheUserMayNotDoStaysDisabled)
{
    sendToAdmin(QStringLiteral("سلام"));
    // ali's message gives admin a received row, so View stays enabled even with only M_Window
    // granted.
    t->setPermissions({QStringLiteral("M_Window")});
    ui::frm_Message box(t->session(), t->prompter());
    EXPECT_FALSE(child<QPushButton>(&box, "cmd_New")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(&box, "cmd_Del")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(&box, "cmd_View")->isEnabled());
    t->setPermissions({QStringLiteral("M_Window"), QStringLiteral("M_Sent"), QStringLiteral("M_Del")});
    // Even with M_Sent and M_Del granted, a closed year keeps New and Delete off after reload().
    t->session().closedYear = true;
    box.reload();
    EXPECT_FALSE(child<QPushButton>(&box, "cmd_New")->isEnabled()) << "nothing is written in a closed year";
    EXPECT_FALSE(child<QPushButton>(&box, "cmd_Del")->isEnabled());
}

TEST_F(MessageScreens, TheNewMessageFormSendsOrKeepsADraft)
{
    for (const char *button : {"cmd_Sent", "cmd_Draft"}) {
        SCOPED_TRACE(button);
        ui::frm_New_Msg form(t->session(), t->prompter());
        auto *recipient = child<QComboBox>(&form, "DCombo");
        auto *text = child<QPlainTextEdit>(&form, "T1");
        auto *press = child<QPushButton>(&form, button);
        EXPECT_EQ(recipient->currentIndex(), -1);
        EXPECT_FALSE(press->isEnabled());
        recipient->setCurrentIndex(recipient->findData(ali));
        EXPECT_FALSE(press->isEnabled()) << "no text yet";
        type(text, QStringLiteral("راننده آمد"));
        EXPECT_TRUE(press->isEnabled());
        text->clear();
        type(text, QStringLiteral("   "));
        EXPECT_FALSE(press->isEnabled()) << "blanks are no text";
        type(text, QStringLiteral("بار آماده است"));
        press->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    // Only the cmd_Sent pass delivered, so ali holds one copy; the cmd_Draft pass stored one
    // draft.
    EXPECT_EQ(receivedCount(ali), 1);
    EXPECT_EQ(admin().sent(Folder::Sent)->first().text, QStringLiteral("   بار آماده است"));
    auto drafts = admin().sent(Folder::Drafts).value();
    ASSERT_EQ(drafts.size(), 1);

    // The draft reopens with its recipient and text; sending it delivers it.
    ui::frm_New_Msg draft(drafts[0], t->session(), t->prompter());
    EXPECT_EQ(draft.objectName(), QStringLiteral("frm_DRF_Sent"));
    EXPECT_EQ(draft.recipientId(), ali);
    EXPECT_EQ(child<QPlainTextEdit>(&draft, "T1")->toPlainText(), drafts[0].text);
    child<QPushButton>(&draft, "cmd_Sent")->click();
    EXPECT_EQ(receivedCount(ali), 2);
    EXPECT_TRUE(admin().sent(Folder::Drafts)->isEmpty());
}

// The main window's poll opens one pop-up per unread message; a second seat of the same user polling
// the same messages opens none of them. The pop-up shows the sender and text, marks the message
// read, blinks its envelope and replies to the sender.
TEST_F(MessageScreens, EachMessagePopsUpOnceOnOneSeat)
{
    // Comma expression: the message is sent first, then the highest received-row id is read, which
    // is the row just created for admin. That id is what receivedMessage looks up below.
    const qint64 first = (sendToAdmin(QStringLiteral("راننده منتظر است")), db::scalar(t->db(), QStringLiteral("SELECT MAX(ID) FROM tbl_Message_Receive")).value());
    sendToAdmin(QStringLiteral("بار رسيد"));

    // The second seat: the same user on its own connection.
    core::Session second(t->session().folder());
    auto connection = db::Database::open(t->session().database()->location());
    ASSERT_TRUE(connection);
    second.setDatabase(connection.value());
    second.userId = 1;
    second.permissions = t->session().permissions;
    test::ScriptedPrompter secondPrompter;

    ui::frm_Main seatA(t->session(), t->settings(), t->prompter());
    ui::frm_Main seatB(second, t->settings(), secondPrompter);
    // Order A, B, A: A's first poll opens both messages, B's poll opens none, and A's second poll
    // opens no duplicates. That gives exactly two pop-ups, both parented to seatA, and neither
    // prompter shows anything.
    seatA.pollMessages();
    seatB.pollMessages();
    seatA.pollMessages();
    const auto shown = popUps();
    ASSERT_EQ(shown.size(), 2);
    for (ui::frm_Msg_View *p : shown)
        EXPECT_EQ(p->parentWidget(), &seatA);
    EXPECT_TRUE(t->prompter().shown().isEmpty());
    EXPECT_TRUE(secondPrompter.shown().isEmpty());

    auto read = admin().receivedMessage(first);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->shown);
    // Opening marks the message shown and stores a leading space followed by today's Jalali date.
    EXPECT_EQ(read->date, QLatin1Char(' ') + modDate::toJalali(QDate::currentDate()));

    ui::frm_Msg_View *popup = nullptr;
    // The order of the pop-ups is not fixed, so the right one is found by its text.
    for (ui::frm_Msg_View *p : shown)
        if (child<QPlainTextEdit>(p, "T1")->toPlainText() == QStringLiteral("راننده منتظر است"))
            popup = p;
    ASSERT_TRUE(popup);
    EXPECT_EQ(child<QLabel>(popup, "LFerestande")->text(), QStringLiteral("علي"));
    EXPECT_TRUE(child<QTimer>(popup, "Timer1")->isActive());
    QLabel *envelope = child<QLabel>(popup, "Pic_MSG");
    // Visibility is sampled before and after a 700 ms wait while Timer1 runs; the two samples must
    // differ.
    const bool visible = envelope->isVisible();
    QTest::qWait(700);
    EXPECT_NE(envelope->isVisible(), visible) << "the envelope blinks";

    qint64 repliedTo = -1;
    // The reply hook is replaced, so the click hands the test the sender id (ali) instead of
    // opening a form. The pop-up then closes, leaving one after events are processed.
    popup->reply = [&repliedTo](qint64 sender) { repliedTo = sender; };
    child<QPushButton>(popup, "cmd_New")->click();
    EXPECT_EQ(repliedTo, ali);
    QApplication::processEvents();
    EXPECT_EQ(popUps().size(), 1) << "the reply closes the pop-up";

    // Without M_Sent there is no reply.
    closePopUps();
    sendToAdmin(QStringLiteral("سوم"));
    // With only M_Window, a fresh poll opens exactly one pop-up for the third message, and its
    // reply button is disabled.
    t->setPermissions({QStringLiteral("M_Window")});
    seatA.pollMessages();
    ASSERT_EQ(popUps().size(), 1);
    EXPECT_FALSE(child<QPushButton>(popUps().first(), "cmd_New")->isEnabled());
}

TEST_F(MessageScreens, TheActivityReportScreenHasThreeOptionsAndPrintsProcess)
{
    // The combo lists two users, admin and ali. Opt4 and T4 stay hidden. Each case clicks an
    // option and checks which of T1–T3 it enables.
    ASSERT_TRUE(db::insertRow(t->db(), QStringLiteral("tbl_Process"),
                              {{QStringLiteral("User_ID"), ali}, {QStringLiteral("Tarikh"), QStringLiteral("1405/02/10")},
                               {QStringLiteral("Saat"), QStringLiteral("10:00:00")}, {QStringLiteral("Sharh"), QStringLiteral(" حذف گيرنده [بتا]")}}));
    ui::frm_A_User screen(t->session(), t->prompter());
    screen.show();
    auto *users = child<QComboBox>(&screen, "Cbo_Users");
    ASSERT_EQ(users->count(), 2);
    EXPECT_FALSE(child<QRadioButton>(&screen, "Opt4")->isVisible());
    EXPECT_FALSE(child<QWidget>(&screen, "T4")->isVisible());
    struct Case {
        const char *option;
        bool t1, t2, t3;
    };
    for (const Case &c : {Case{"Opt2", true, false, false}, Case{"Opt3", false, true, true}, Case{"Opt1", false, false, false}}) {
        SCOPED_TRACE(c.option);
        child<QRadioButton>(&screen, c.option)->click();
        EXPECT_EQ(child<QWidget>(&screen, "T1")->isEnabled(), c.t1);
        EXPECT_EQ(child<QWidget>(&screen, "T2")->isEnabled(), c.t2);
        EXPECT_EQ(child<QWidget>(&screen, "T3")->isEnabled(), c.t3);
    }
    // After the loop Opt1 is selected. Printing for ali gives one request named Process, with
    // ali's name in N_User and his single process row.
    users->setCurrentIndex(users->findData(ali));
    child<QPushButton>(&screen, "cmd_Print")->click();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].name, QStringLiteral("Process"));
    EXPECT_EQ(printed[0].fields.value(QStringLiteral("N_User")).toString(), QStringLiteral("علي"));
    ASSERT_EQ(printed[0].rows.size(), 1);

    // A date that does not exist is told, and nothing is printed.
    child<QRadioButton>(&screen, "Opt3")->click();
    // With Opt3 and this period, the screen shows the date error through its prompter and hands no
    // request to the report diversion.
    screen.period()->setBoxes({.fromDate = QStringLiteral("1405/02/01"), .toDate = QStringLiteral("1405/12/31")});
    child<QPushButton>(&screen, "cmd_Print")->click();
    EXPECT_EQ(printed.size(), 1);
    EXPECT_EQ(t->prompter().lastText(), QStringLiteral("تاريخ وارد شده صحيح نمي باشد."));
}

// The chime comes with the program, and a machine without a sound device shows the pop-up all the
// same, without a message.
TEST_F(MessageScreens, ThePopUpChimesOrStaysQuietWithoutASoundDevice)
{
    // The resource must start with RIFF, carry "WAVEfmt " at byte 8 of its 44-byte header, and be
    // larger than 10,000 bytes.
    QFile wav(QStringLiteral(":/Sound/Message.wav"));
    ASSERT_TRUE(wav.open(QIODevice::ReadOnly));
    const QByteArray head = wav.read(44);
    EXPECT_TRUE(head.startsWith("RIFF") && head.mid(8, 8) == "WAVEfmt ");
    EXPECT_GT(wav.size(), 10'000);

    // With the flag unset, announce may try to play the chime. The pop-up, opened with no parent,
    // must still be visible after 200 ms with no prompt shown.
    qunsetenv("TAVO_SILENT");
    const qint64 id = (sendToAdmin(QStringLiteral("صدا")), db::scalar(t->db(), QStringLiteral("SELECT MAX(ID) FROM tbl_Message_Receive")).value());
    ui::frm_Msg_View *popup = ui::frm_Msg_View::announce(id, t->session(), t->prompter(), nullptr);
    ASSERT_TRUE(popup);
    QTest::qWait(200);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(t->prompter().shown().isEmpty());
}
