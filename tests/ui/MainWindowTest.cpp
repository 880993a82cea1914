// The main window on a test session: commands enabled by the user's row, the caption and status
// bar, the closed-year message, the start-up reminders, the screens it opens through the registry,
// the message poll, the lock and the exit.
#include "core/Authentication.h"
#include "core/FiscalYears.h"
#include "core/ServerLinkWatch.h"
#include "core/ui/MainBackground.h"
#include "core/ui/frm_Main.h"
#include "db/Permissions.h"
#include "db/Query.h"
#include "fixtures/TestSession.h"
#include "util/JalaliDate.h"
#include "util/Scramble.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace tavo;
using tavo::ui::frm_Main;

namespace {

// A registry that records what the window opens.
struct Opened {
    // The name the window asked the registry for, and the argument carried in the ScreenContext.
    QString form;
    QVariant argument;
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        t = test::TestSession::create();
        ASSERT_TRUE(t);
        // No reminders unless a test asks for them.
        setSetting(QStringLiteral("Backup_Warning"), false);
        setSetting(QStringLiteral("Bime_Badane_Warning"), false);
        setSetting(QStringLiteral("Bime_Sales_Warning"), false);
    }

    // Registers an opener that only records the form and its argument, so commands can be checked
    // without any screen showing.
    void record(const QString &form)
    {
        screens.add(form, [this, form](ui::ScreenContext &c) { opened.append({form, c.argument}); });
    }

    // Updates the column in every row of tbl_Setting. Bool values go through the bind(bool)
    // overload, and everything else is bound as the QVariant itself.
    void setSetting(const QString &column, const QVariant &value)
    {
        db::Query q(t->db(), QStringLiteral("UPDATE tbl_Setting SET %1 = ?").arg(column));
        if (value.typeId() == QMetaType::Bool)
            q.bind(value.toBool());
        else
            q.bind(value);
        ASSERT_TRUE(q.exec());
    }

    // The user's row in tbl_Users: exactly these permissions.
    void grantInRow(const QStringList &granted, const QString &name, const QString &role)
    {
        QStringList sets;
        for (const QString &key : db::permissionColumns())
            sets << db::Dialect::ident(key) + QStringLiteral(" = ?");
        db::Query q(t->db(), QStringLiteral("UPDATE tbl_Users SET User_Name = ?, User_Permission = ?, %1 WHERE ID = 1")
                                 .arg(sets.join(QLatin1String(", "))));
        q.bind(name).bind(role);
        for (const QString &key : db::permissionColumns())
            q.bind(granted.contains(key));
        ASSERT_TRUE(q.exec());
    }

    // Stores the scrambled closed state in every tbl_Sal_Mali row, so the open year reads as
    // closed.
    void closeYear()
    {
        db::Query q(t->db(), QStringLiteral("UPDATE tbl_Sal_Mali SET State = ?"));
        q.bind(modSecurity::scramble(core::yearstate::closedState()));
        ASSERT_TRUE(q.exec());
    }

    // Builds the window only: it is not shown and startUp is not run, so each test triggers
    // start-up itself.
    std::unique_ptr<frm_Main> open()
    {
        return std::make_unique<frm_Main>(t->session(), t->settings(), t->prompter(), screens);
    }

    // Looks for a tool button first and then for an action with that name. A name with neither
    // records a failure and counts as disabled.
    static bool enabled(frm_Main &w, const QString &name)
    {
        if (auto *button = w.findChild<QToolButton *>(name))
            return button->isEnabled();
        auto *action = w.findChild<QAction *>(name);
        EXPECT_TRUE(action) << name.toStdString();
        return action && action->isEnabled();
    }

    // Returns the named label's text, or an empty string after recording a failure when the label
    // is missing.
    static QString label(frm_Main &w, const QString &name)
    {
        auto *l = w.findChild<QLabel *>(name);
        EXPECT_TRUE(l) << name.toStdString();
        return l ? l->text() : QString();
    }

    std::unique_ptr<test::TestSession> t;
    ui::ScreenRegistry screens;
    QList<Opened> opened;
};

TEST_F(MainWindowTest, RestrictedUserSeesOnlyWhatTheRowAllows)
{
    grantInRow({QStringLiteral("R_Dafater"), QStringLiteral("M_Window")}, QStringLiteral(" سارا"),
               QStringLiteral(" حسابدار"));
    auto w = open();
    // The caption carries the session's fiscal year.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("نرم افزار حمل و نقل تاوو  -  سال مالي :  1405"));
    // The label shows the user name without the leading space, while the session keeps the name as
    // stored, space included.
    EXPECT_EQ(label(*w, QStringLiteral("LUser")), QStringLiteral("سارا"));
    EXPECT_EQ(label(*w, QStringLiteral("LPermissions")), QStringLiteral("حسابدار"));
    EXPECT_EQ(t->session().userName, QStringLiteral(" سارا"));
    EXPECT_EQ(label(*w, QStringLiteral("LDate")), modDate::toJalali(QDate::currentDate(), 3).simplified());
    // Only the length of the entry label's text is checked, 8 characters, not its value.
    EXPECT_EQ(label(*w, QStringLiteral("LVorod")).size(), 8);
    // The date box shows today's date without its first five characters.
    EXPECT_EQ(w->findChild<QLineEdit *>(QStringLiteral("TShamsi"))->text(), modDate::today().mid(5));

    // These follow the two granted keys or are expected whatever the row grants; every command in
    // off belongs to a key the row withholds.
    const QStringList on = {QStringLiteral("itmKala"),   QStringLiteral("itmRanande"), QStringLiteral("cmd_Moshtari"),
                            QStringLiteral("itmTHesab"), QStringLiteral("itmD_Rozname"), QStringLiteral("cmd_Moein"),
                            QStringLiteral("cmd_MSG"),   QStringLiteral("cmd_Calc"), QStringLiteral("itmExit"),
                            QStringLiteral("img_Lock")};
    const QStringList off = {QStringLiteral("itmFerestande"), QStringLiteral("cmd_Add"),   QStringLiteral("cmd_Mali"),
                             QStringLiteral("itmD_P"),        QStringLiteral("cmd_Setting"), QStringLiteral("itmBackup"),
                             QStringLiteral("itmRestore"),    QStringLiteral("itmE_SMali"), QStringLiteral("cmd_Calander"),
                             QStringLiteral("itmG_Telbook"),  QStringLiteral("cmd_Bedehkar")};
    for (const QString &name : on)
        EXPECT_TRUE(enabled(*w, name)) << name.toStdString();
    for (const QString &name : off)
        EXPECT_FALSE(enabled(*w, name)) << name.toStdString();
}

TEST_F(MainWindowTest, MenusCarryEveryCommandInItsMenu)
{
    auto w = open();
    QStringList names;
    for (QAction *a : w->menuBar()->actions())
        names << a->menu()->objectName();
    EXPECT_EQ(names, (QStringList{QStringLiteral("mnuPaye"), QStringLiteral("mnuMali"), QStringLiteral("mnuEslahat"),
                                  QStringLiteral("mnuGozareshat"), QStringLiteral("mnuTanzimat")}));
    auto *dafater = w->findChild<QMenu *>(QStringLiteral("itmDafater"));
    ASSERT_TRUE(dafater);
    EXPECT_EQ(dafater->title(), QStringLiteral("دفاتر"));
    EXPECT_TRUE(dafater->actions().contains(w->findChild<QAction *>(QStringLiteral("itmD_Moin"))));
    auto *mali = w->findChild<QAction *>(QStringLiteral("itmD_P"));
    ASSERT_TRUE(mali);
    EXPECT_EQ(mali->text(), QStringLiteral("دريافت و پرداخت"));
    EXPECT_TRUE(w->findChild<QMenu *>(QStringLiteral("mnuMali"))->actions().contains(mali));
    auto *button = w->findChild<QToolButton *>(QStringLiteral("cmd_Mali"));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->defaultAction(), mali);
    EXPECT_FALSE(button->icon().isNull());
}

TEST_F(MainWindowTest, ClosedYearShowsItsMessageOnceAndLocksEntry)
{
    closeYear();
    auto w = open();
    // Opening alone shows nothing; the closed-year message waits for startUp.
    EXPECT_TRUE(t->prompter().shown().isEmpty());   // nothing before the window is on the screen
    w->startUp();
    // Exactly one copy of the message, even though startUp runs the other start-up checks too.
    EXPECT_EQ(t->prompter().texts().count(QStringLiteral(
                  ".حساب هاي اين سال مالي بسته شده و امکان تغيير در اين سال مالي وجود ندارد")),
              1);
    EXPECT_TRUE(t->session().closedYear);
    // A closed year disables the commands that change data or settings, even for this user.
    for (const QString &name : {QStringLiteral("cmd_Add"), QStringLiteral("itmE_Asnad"), QStringLiteral("cmd_Mali"),
                                QStringLiteral("itmFerestande"), QStringLiteral("cmd_Setting"), QStringLiteral("itmBackup")})
        EXPECT_FALSE(enabled(*w, name)) << name.toStdString();
    for (const QString &name : {QStringLiteral("cmd_Moein"), QStringLiteral("itmG_Mamoli"), QStringLiteral("itmRestore"),
                                QStringLiteral("itmE_SMali"), QStringLiteral("itmKala")})
        EXPECT_TRUE(enabled(*w, name)) << name.toStdString();
    // isVisibleTo is used because the window itself is never shown.
    EXPECT_TRUE(w->findChild<QLabel *>(QStringLiteral("LClosed"))->isVisibleTo(w.get()));
}

TEST_F(MainWindowTest, CommandsOpenTheirScreensOrSayTheyAreNotReady)
{
    record(QStringLiteral("frm_R_TelBook"));
    record(QStringLiteral("frm_Kala"));
    auto w = open();
    // Commands go through the registry. The phone-book report gets "main" as its argument, and no
    // prompt appears for registered screens.
    w->runCommand(QStringLiteral("itmG_Telbook"));
    w->runCommand(QStringLiteral("itmKala"));
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].form, QStringLiteral("frm_R_TelBook"));
    EXPECT_EQ(opened[0].argument.toString(), QStringLiteral("main"));
    EXPECT_EQ(opened[1].form, QStringLiteral("frm_Kala"));
    EXPECT_TRUE(t->prompter().shown().isEmpty());

    // cmd_Mali has no registered opener, so it shows the not-ready message under its own title.
    w->findChild<QToolButton *>(QStringLiteral("cmd_Mali"))->click();
    EXPECT_EQ(t->prompter().lastTitle(), QStringLiteral("!پيغام"));
    EXPECT_EQ(t->prompter().lastText(), QStringLiteral("اين بخش در نسخه بعدي فعال مي شود."));

    // A disabled command does nothing.
    t->session().permissions.insert(QStringLiteral("B_Add"), false);
    // After a permission turns off, applyPermissions must run for the window to follow it. The
    // disabled command then neither opens anything nor prompts.
    w->applyPermissions();
    t->prompter().clear();
    w->runCommand(QStringLiteral("cmd_Add"));
    EXPECT_TRUE(t->prompter().shown().isEmpty());
}

TEST_F(MainWindowTest, RemindersOnceAtStartUpAndNotAfterALock)
{
    setSetting(QStringLiteral("Backup_Warning"), true);
    setSetting(QStringLiteral("Backup_Day"), QStringLiteral("7"));
    // The last backup was 8 days ago, more than the 7 allowed, so the backup reminder is due.
    setSetting(QStringLiteral("Last_Backup"), core::backupDateText(QDate::currentDate().addDays(-8)));
    setSetting(QStringLiteral("Bime_Badane_Warning"), true);
    setSetting(QStringLiteral("Bime_Badane_Day"), 5);
    setSetting(QStringLiteral("Bime_Sales_Warning"), true);
    setSetting(QStringLiteral("Bime_Sales_Day"), 5);
    // The driver's body insurance date is long past, and the sales insurance ends in 3 days,
    // inside the 5-day window.
    ASSERT_TRUE(db::insertRow(t->db(), QStringLiteral("tbl_Driver"),
                              {{QStringLiteral("Full_Name"), QStringLiteral("رضا")},
                               {QStringLiteral("T_Bime_Badane"), QStringLiteral("1400/01/01")},
                               {QStringLiteral("T_Bime_Sales"), modDate::todayPlusDays(3)}}));
    record(core::targets::backup());
    record(QStringLiteral("frm_Bime_Badane"));
    record(QStringLiteral("frm_Bime_Sales"));

    auto w = open();
    t->prompter().answer(QStringLiteral("بله"));
    w->startUp();
    // Only the backup reminder prompts. The two insurance reminders open their lists directly,
    // with no question.
    ASSERT_EQ(t->prompter().shown().size(), 1);
    EXPECT_EQ(t->prompter().shown()[0].text, QStringLiteral(".مدت آخرين پشتيبان گيري شما بيشر از  '7'   روز شده است"));
    EXPECT_EQ(t->prompter().shown()[0].buttons, (QStringList{QStringLiteral("بله"), QStringLiteral("خير")}));
    // "بله" opens the backup.
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened[0].form, core::targets::backup());
    EXPECT_EQ(opened[1].form, QStringLiteral("frm_Bime_Badane"));
    // The body-insurance list gets today plus the 5 configured days as its argument.
    EXPECT_EQ(opened[1].argument.toString(), modDate::todayPlusDays(5));
    EXPECT_EQ(opened[2].form, QStringLiteral("frm_Bime_Sales"));

    QSignalSpy locked(w.get(), &frm_Main::lockRequested);
    QSignalSpy exited(w.get(), &frm_Main::exitRequested);
    // Setting a password first means the lock goes ahead without asking for one.
    ASSERT_TRUE(core::Authentication(t->db()).setPassword(1, QStringLiteral("pw")));   // the lock needs one
    w->findChild<QToolButton *>(QStringLiteral("img_Lock"))->click();
    // The lock emits lockRequested once and never exitRequested.
    EXPECT_EQ(locked.size(), 1);
    EXPECT_TRUE(exited.isEmpty());

    // After the login the window opens again without the reminders.
    t->prompter().clear();
    opened.clear();
    // A second window on the same session runs startUp with no reminders and opens nothing.
    auto again = open();
    again->startUp();
    EXPECT_TRUE(t->prompter().shown().isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    QSignalSpy exitedAgain(again.get(), &frm_Main::exitRequested);
    // The exit command only emits exitRequested.
    again->runCommand(QStringLiteral("itmExit"));
    EXPECT_EQ(exitedAgain.size(), 1);
}

TEST_F(MainWindowTest, TheLockAsksAUserWithoutAPasswordForOneFirst)
{
    core::Authentication auth(t->db());
    ASSERT_FALSE(auth.hasPassword(1));   // a fresh installation's administrator
    auto w = open();
    w->show();
    QSignalSpy locked(w.get(), &frm_Main::lockRequested);
    std::optional<QString> answer;
    int asked = 0;
    // The asker's optional result decides: nullopt declines, and a string becomes the new
    // password.
    w->setPasswordAsker([&](QWidget *) {
        ++asked;
        return answer;
    });
    auto *lock = w->findChild<QToolButton *>(QStringLiteral("img_Lock"));

    // Declined: nothing is locked and no password is stored.
    lock->click();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(locked.isEmpty());
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(auth.hasPassword(1));

    // Chosen: the program locks, and the login opens with that password and no other.
    answer = QStringLiteral("Qofl-1");
    lock->click();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(locked.size(), 1);
    // The chosen password is the only one that logs user 1 in; an empty password fails.
    EXPECT_FALSE(auth.login(QStringLiteral("مدیر"), QString()));
    auto user = auth.login(QStringLiteral("مدیر"), QStringLiteral("Qofl-1"));
    ASSERT_TRUE(user);
    EXPECT_EQ(user->id, 1);

    // A user with a password is not asked again.
    auto again = open();
    QSignalSpy lockedAgain(again.get(), &frm_Main::lockRequested);
    again->setPasswordAsker([&](QWidget *) {
        ++asked;
        return answer;
    });
    // The user now has a password, so the asker is not called again (the count stays 2), and the
    // lock still emits.
    again->findChild<QToolButton *>(QStringLiteral("img_Lock"))->click();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(lockedAgain.size(), 1);
}

TEST_F(MainWindowTest, RemindersOnlyForWhatTheUserAndTheProgramCanDo)
{
    setSetting(QStringLiteral("Backup_Warning"), true);
    setSetting(QStringLiteral("Backup_Day"), QStringLiteral("7"));
    // The backup is 30 days old, but this user's row grants only R_Dafater, and the test expects
    // no backup reminder.
    setSetting(QStringLiteral("Last_Backup"), core::backupDateText(QDate::currentDate().addDays(-30)));
    grantInRow({QStringLiteral("R_Dafater")}, QStringLiteral(" سارا"), QStringLiteral(" حسابدار"));
    // An insurance list that the program does not have yet is not announced either.
    setSetting(QStringLiteral("Bime_Badane_Warning"), true);
    ASSERT_TRUE(db::insertRow(t->db(), QStringLiteral("tbl_Driver"),
                              {{QStringLiteral("Full_Name"), QStringLiteral("رضا")},
                               {QStringLiteral("T_Bime_Badane"), QStringLiteral("1400/01/01")}}));
    auto w = open();
    w->startUp();
    EXPECT_TRUE(t->prompter().shown().isEmpty());
}

TEST_F(MainWindowTest, EachUnreadMessageOpensOnePopUp)
{
    record(QStringLiteral("frm_Msg_View"));
    QList<qint64> ids;
    for (int i = 0; i < 3; ++i) {
        // Three unread messages for user 1 (M_State 0), with their IDs kept in insertion order.
        auto id = db::insertRow(t->db(), QStringLiteral("tbl_Message_Receive"),
                                {{QStringLiteral("ID1"), qint64(1)},
                                 {QStringLiteral("Matn"), QStringLiteral("پيام")},
                                 {QStringLiteral("M_State"), 0}});
        ASSERT_TRUE(id);
        ids << id.value();
    }
    auto w = open();
    w->pollMessages();
    ASSERT_EQ(opened.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(opened[i].form, QStringLiteral("frm_Msg_View"));
        // Each pop-up gets its own message ID, in the order the rows were inserted.
        EXPECT_EQ(opened[i].argument.toLongLong(), ids[i]);
    }
    // A pop-up that could not mark its message read does not bring it back every tick.
    w->pollMessages();
    EXPECT_EQ(opened.size(), 3);
    // The poll timer runs every 5000 ms.
    EXPECT_EQ(w->findChild<QTimer *>(QStringLiteral("TMessage"))->interval(), 5000);
}

TEST_F(MainWindowTest, BackgroundPictureAndPersianKeyboardFromTheSettings)
{
    const QString picture = t->dataRoot() + QStringLiteral("/office.png");
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(picture));
    setSetting(QStringLiteral("Pic_Change"), true);
    setSetting(QStringLiteral("Pic_Path"), picture);
    // Lan_Change turns on the window's keyboard mapping, and Pic_Change with Pic_Path chooses the
    // background picture.
    setSetting(QStringLiteral("Lan_Change"), true);
    {
        auto w = open();
        EXPECT_EQ(w->findChild<ui::MainBackground *>()->picturePath(), picture);
        EXPECT_TRUE(w->persianKeyboard());
        auto *box = new QLineEdit(w.get());
        QTest::keyClick(box, Qt::Key_L);
        QTest::keyClick(box, Qt::Key_H);
        QTest::keyClick(box, Qt::Key_3);
        // The two letter keys come out as the mapped letters, while the digit is unchanged.
        EXPECT_EQ(box->text(), QStringLiteral("ما3"));
        w->close();
        // Closing the window turns the mapping off again.
        EXPECT_FALSE(w->persianKeyboard());
    }
    // A picture that cannot be loaded leaves the built-in one.
    setSetting(QStringLiteral("Pic_Path"), QString(t->dataRoot() + QStringLiteral("/missing.jpg")));
    setSetting(QStringLiteral("Lan_Change"), false);
    auto w = open();
    EXPECT_TRUE(w->findChild<ui::MainBackground *>()->picturePath().isEmpty());
    EXPECT_FALSE(w->persianKeyboard());
    auto *box = new QLineEdit(w.get());
    QTest::keyClick(box, Qt::Key_L);
    // Without Lan_Change, keys type their own Latin letters.
    EXPECT_EQ(box->text(), QStringLiteral("l"));
}

} // namespace

namespace {

// The failure of a reader driven by a timer is said in the status bar, and the word goes once it
// reads again.
TEST_F(MainWindowTest, AMessagePollThatFailsSaysSoUntilItReadsAgain)
{
    record(QStringLiteral("frm_Msg_View"));
    auto w = open();
    auto *reader = w->findChild<QLabel *>(QStringLiteral("LReader"));
    ASSERT_TRUE(reader);
    w->pollMessages();
    // A successful poll keeps the reader label hidden.
    EXPECT_TRUE(reader->isHidden());
    // Renaming the table makes the poll's query fail, without touching the connection.
    ASSERT_TRUE(t->db().execute(QStringLiteral("ALTER TABLE tbl_Message_Receive RENAME TO tbl_Message_Away")));
    w->pollMessages();
    EXPECT_FALSE(reader->isHidden());
    EXPECT_EQ(reader->text(), QStringLiteral("پيام هاي رسيده خوانده نشد."));
    // Restoring the table name lets the next poll succeed and hide the label again.
    ASSERT_TRUE(t->db().execute(QStringLiteral("ALTER TABLE tbl_Message_Away RENAME TO tbl_Message_Receive")));
    w->pollMessages();
    EXPECT_TRUE(reader->isHidden());
}

// On a server: the session ended under the seat (a server restart) is said in the status bar,
// and the seat comes back by itself and says so; the poll reads again.
TEST(MainWindowOnServer, ALinkCutIsSaidAndTheSeatComesBackByItself)
{
    // Needs a PostgreSQL server; the test is skipped when the session cannot be created on one.
    auto t = test::TestSession::create(db::Engine::PostgreSQL);
    if (!t)
        GTEST_SKIP() << "no PostgreSQL server (TAVO_TEST_PG)";
    ui::ScreenRegistry screens;
    int popUps = 0;
    screens.add(QStringLiteral("frm_Msg_View"), [&](ui::ScreenContext &) { ++popUps; });
    frm_Main w(t->session(), t->settings(), t->prompter(), screens);
    auto *link = w.findChild<QLabel *>(QStringLiteral("LServer"));
    auto *watch = w.findChild<core::ServerLinkWatch *>();
    ASSERT_TRUE(link && watch);
    // Retries every 100 ms, so reconnection happens within the wait below.
    watch->setRetryInterval(100);
    EXPECT_TRUE(link->isHidden());

    // A second connection ends the first one's server process by its PID, imitating a server
    // restart under the open session. The 5000 passed is how long pg_terminate_backend waits, in
    // milliseconds.
    auto other = db::Database::open(t->db().location());
    ASSERT_TRUE(other);
    db::Query pid(t->db(), QStringLiteral("SELECT pg_backend_pid()"));
    ASSERT_TRUE(pid.exec() && pid.next());
    db::Query end(*other.value(), QStringLiteral("SELECT pg_terminate_backend(?, 5000)"));
    end.bind(pid.value(0).toLongLong());
    ASSERT_TRUE(end.exec());

    // The window's own events carry the news; wait for them, not for a time.
    auto waitForText = [&](const QString &text) {
        for (int i = 0; i < 300 && link->text() != text; ++i)
            QTest::qWait(50);
        return link->text();
    };
    // The poll on the dead connection is what reveals the cut; the label then shows the down text
    // and later the back text.
    w.pollMessages();
    EXPECT_EQ(waitForText(core::ServerLinkWatch::downText()), core::ServerLinkWatch::downText());
    EXPECT_FALSE(link->isHidden());
    EXPECT_EQ(waitForText(core::ServerLinkWatch::backText()), core::ServerLinkWatch::backText());
    EXPECT_TRUE(watch->up());

    ASSERT_TRUE(db::insertRow(t->db(), QStringLiteral("tbl_Message_Receive"),
                              {{QStringLiteral("ID1"), qint64(1)}, {QStringLiteral("Matn"), QStringLiteral("پيام")},
                               {QStringLiteral("M_State"), 0}}));
    // After reconnecting, the poll reads again: one message opens one pop-up and the reader label
    // stays hidden.
    w.pollMessages();
    EXPECT_EQ(popUps, 1);
    EXPECT_TRUE(w.findChild<QLabel *>(QStringLiteral("LReader"))->isHidden());
}

} // namespace
