// The start-up screens driven as a user would: the splash on an empty data folder, the program
// from its start to the main window, the login window, and the fiscal-year list.
#include "core/AdminTasks.h"
#include "core/FiscalYears.h"
#include "core/ui/AppController.h"
#include "core/ui/frm_Login.h"
#include "core/ui/frm_Sal_Mali.h"
#include "core/ui/frm_Splash.h"
#include "core/AdminTasks.h"
#include "core/Authentication.h"
#include "core/ServerConnection.h"
#include "core/ServerOffice.h"
#include "core/Startup.h"
#include "db/Query.h"
#include "fixtures/ScriptedPrompter.h"
#include "fixtures/TestSession.h"
#include "widgets/GridRows.h"
#include "util/VisualText.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLockFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace tavo;

namespace {

// Runs the splash to its end; returns the signal it ended with.
enum class SplashEnd { Finished, Failed, Timeout };
// The spies are made before start so that a signal sent at once is not missed. The loop waits at
// least about 2.5 s (500 × 5 ms). The first argument of finished is the login-required flag;
// Timeout means neither signal came.
SplashEnd runSplash(ui::frm_Splash &splash, bool *loginRequired = nullptr)
{
    QSignalSpy finished(&splash, &ui::frm_Splash::finished);
    QSignalSpy failed(&splash, &ui::frm_Splash::failed);
    splash.start(0);
    for (int i = 0; i < 500 && finished.isEmpty() && failed.isEmpty(); ++i)
        QTest::qWait(5);
    if (!finished.isEmpty()) {
        if (loginRequired)
            *loginRequired = finished.first().first().toBool();
        return SplashEnd::Finished;
    }
    return failed.isEmpty() ? SplashEnd::Timeout : SplashEnd::Failed;
}

// Sends each character as its own key event carrying text, so a filter on typed input sees it,
// which setText would bypass.
void typeInto(QWidget *w, const QString &text)
{
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Shows every message as a real window that is then closed, as a message box is: the program
// must go on when the last of them closes.
class WindowedPrompter : public test::ScriptedPrompter {
public:
    // The box lives on the stack and closes before the scripted answer is returned, so each prompt
    // opens and closes a real top-level window, like a message box does.
    int choose(const QString &title, const QString &text, const QStringList &buttons, core::PromptIcon icon) override
    {
        QWidget box;
        box.setWindowTitle(title);
        box.show();
        QTest::qWait(1);
        box.close();
        return ScriptedPrompter::choose(title, text, buttons, icon);
    }
};

// The program as main() runs it: the controller started from the event loop, which runs until
// `reached` holds, the program asks to end, or it ends by itself.
class ProgramRun {
public:
    // Exit codes that only runUntil's own timers give the event loop.
    static constexpr int Reached = 100, TimedOut = 101;

    ProgramRun(const core::DataFolder &folder, core::Prompter &prompter) : controller(folder, prompter)
    {
        // Only records the code; the poll timer in runUntil then ends the loop. A code of 0 still
        // counts, because the check tests whether the optional holds a value, not what the value
        // is.
        QObject::connect(&controller, &ui::AppController::quitRequested, [this](int code) { quitCode = code; });
    }

    // The event loop's exit code: Reached, TimedOut, or what ended it otherwise (Qt's own quit gives 0).
    int runUntil(const std::function<bool()> &reached)
    {
        // Both timers are local, so they stop when runUntil returns and cannot end a later run.
        // Once quitCode holds a value, every later poll exits at once with Reached.
        QTimer poll, limit;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (reached() || quitCode)
                QCoreApplication::exit(Reached);
        });
        QObject::connect(&limit, &QTimer::timeout, [] { QCoreApplication::exit(TimedOut); });
        poll.start(5);
        limit.start(60000);
        // The controller is started only on the first call, from inside the event loop as main()
        // does; later calls resume the same run.
        if (!started) {
            started = true;
            QTimer::singleShot(0, &controller, [this] { controller.start(0); });
        }
        return QCoreApplication::exec();
    }
    int runUntilWindow(const QString &objectName)
    {
        return runUntil([objectName] { return topLevel(objectName) != nullptr; });
    }
    // Returns the first visible top-level widget with that object name, so a window that is closed
    // but not deleted is not found.
    static QWidget *topLevel(const QString &objectName)
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == objectName && w->isVisible())
                return w;
        return nullptr;
    }

    ui::AppController controller;
    std::optional<int> quitCode;
    bool started = false;
};

// A data folder with one year, 1405, whose settings ask for the login or not.
void yearWithLogin(const core::DataFolder &folder, bool login)
{
    // Every row of tbl_Setting gets the same Password_Check value. An ASSERT here returns only
    // from this helper, so callers check HasFatalFailure.
    ASSERT_TRUE(core::createYearNonInteractive(folder, QStringLiteral("1405"), QDate::currentDate()));
    auto year = core::Startup::openYear(db::Location::sqlite(*folder.yearDatabase(QStringLiteral("1405"))));
    ASSERT_TRUE(year);
    db::Query q(*year.value(), QStringLiteral("UPDATE tbl_Setting SET Password_Check = ?"));
    q.bind(login);
    ASSERT_TRUE(q.exec());
}

} // namespace

TEST(Program, FirstRunGoesOnFromTheNewYearToTheMainWindow)
{
    QTemporaryDir dir;
    const core::DataFolder folder(dir.path() + QStringLiteral("/data"));
    WindowedPrompter prompter;
    // The scripted answer accepts the offer to create the first year. The two messages checked
    // below are that offer and the notice of success.
    prompter.answer(QStringLiteral("بله"));
    ProgramRun program(folder, prompter);
    const int end = program.runUntil([&] { return program.controller.mainWindow() != nullptr; });
    EXPECT_EQ(end, ProgramRun::Reached) << "the program ended by itself";
    // No quit request was made on the way: the loop ended because the main window appeared.
    EXPECT_FALSE(program.quitCode);
    ASSERT_TRUE(program.controller.mainWindow());
    EXPECT_TRUE(program.controller.mainWindow()->isVisible());
    ASSERT_GE(prompter.shown().size(), 2);
    EXPECT_TRUE(prompter.shown().at(0).text.endsWith(QStringLiteral("آيا مايل به ايجاد سال مالي هستيد؟")));
    EXPECT_EQ(prompter.shown().at(1).text, QStringLiteral(".سال مالي جديد با موفقيت ايجاد شد"));
}

TEST(Program, EndsWhereItIsMeantToAndNowhereElse)
{
    // expectedCode is the value that quitRequested must carry for each way of ending the program.
    struct Case {
        const char *what;
        std::optional<bool> login;         // the year's login setting; none: a fresh data folder
        QString window;                    // the window to wait for
        std::function<void(QWidget *)> act;
        int expectedCode;
    };
    const Case cases[] = {
        {"first year declined", std::nullopt, {}, {}, 1},
        {"login's exit button", true, QStringLiteral("frm_Login"),
         [](QWidget *w) { w->findChild<QPushButton *>(QStringLiteral("cmd_Exit"))->click(); }, 0},
        {"login closed by the window manager", true, QStringLiteral("frm_Login"), [](QWidget *w) { w->close(); }, 0},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const core::DataFolder folder(dir.path() + QStringLiteral("/data"));
        if (c.login) {
            yearWithLogin(folder, *c.login);
            // Stops the whole test, since a failed ASSERT inside yearWithLogin did not do so.
            if (HasFatalFailure())
                return;
        }
        WindowedPrompter prompter;
        prompter.answer(QStringLiteral("خير"));
        ProgramRun program(folder, prompter);
        if (c.window.isEmpty()) {
            // The predicate never holds, so Reached can only come from a quit request; a timeout
            // or Qt's own quit gives a different code.
            EXPECT_EQ(program.runUntil([] { return false; }), ProgramRun::Reached) << c.what;
        } else {
            ASSERT_EQ(program.runUntilWindow(c.window), ProgramRun::Reached) << c.what;
            EXPECT_FALSE(program.quitCode) << c.what;
            c.act(ProgramRun::topLevel(c.window));
        }
        EXPECT_EQ(program.quitCode, c.expectedCode) << c.what;
    }
}

TEST(Program, ClosingTheMainWindowGoesThroughTheExitScreen)
{
    QTemporaryDir dir;
    const core::DataFolder folder(dir.path() + QStringLiteral("/data"));
    // With the login turned off, the start goes straight on to the main window.
    yearWithLogin(folder, false);
    if (HasFatalFailure())
        return;
    WindowedPrompter prompter;
    ProgramRun program(folder, prompter);
    ASSERT_EQ(program.runUntilWindow(QStringLiteral("frm_Main")), ProgramRun::Reached);
    // Cancel brings the main window back; the program goes on.
    ProgramRun::topLevel(QStringLiteral("frm_Main"))->close();
    ASSERT_EQ(program.runUntilWindow(QStringLiteral("frm_Exit")), ProgramRun::Reached);
    EXPECT_FALSE(program.quitCode);
    ProgramRun::topLevel(QStringLiteral("frm_Exit"))->findChild<QPushButton *>(QStringLiteral("cmd_Cancel"))->click();
    ASSERT_EQ(program.runUntilWindow(QStringLiteral("frm_Main")), ProgramRun::Reached);
    EXPECT_FALSE(program.quitCode);
    // Closing it again and confirming ends the program once the steps are done.
    ProgramRun::topLevel(QStringLiteral("frm_Main"))->close();
    ASSERT_EQ(program.runUntilWindow(QStringLiteral("frm_Exit")), ProgramRun::Reached);
    ProgramRun::topLevel(QStringLiteral("frm_Exit"))->findChild<QPushButton *>(QStringLiteral("cmd_OK"))->click();
    // With a predicate that never holds, only the program's own quit request can end this run with
    // Reached.
    EXPECT_EQ(program.runUntil([] { return false; }), ProgramRun::Reached);
    EXPECT_EQ(program.quitCode, 0);
}

TEST(Splash, FirstStartAsksCreatesTheYearAndContinues)
{
    QTemporaryDir dir;
    const core::DataFolder folder(dir.path() + QStringLiteral("/data"));
    test::ScriptedPrompter prompter;
    prompter.answer(QStringLiteral("بله"));
    ui::frm_Splash splash(folder, prompter);
    // The fixed date puts the start in year 1399, which the first message names and which becomes
    // the database file that is checked below.
    splash.setToday(QDate(2020, 6, 1));
    bool login = true;
    ASSERT_EQ(runSplash(splash, &login), SplashEnd::Finished) << prompter.texts().join(u'|').toStdString();
    // The flag carried by finished is false here, so the start does not go on to the login.
    EXPECT_FALSE(login);
    ASSERT_EQ(prompter.shown().size(), 2);
    EXPECT_EQ(prompter.shown().at(0).text, QStringLiteral(".سال مالي   '1399'   ايجاد نشده است\n\nآيا مايل به ايجاد سال مالي هستيد؟"));
    EXPECT_EQ(prompter.shown().at(1).text, QStringLiteral(".سال مالي جديد با موفقيت ايجاد شد"));
    EXPECT_TRUE(QFileInfo::exists(*folder.yearDatabase(QStringLiteral("1399"))));
    auto session = splash.takeSession();
    ASSERT_TRUE(session);
    EXPECT_EQ(session->fiscalYear, QStringLiteral("1399"));
    EXPECT_FALSE(session->networkMode);
}

TEST(Splash, DecliningTheFirstYearOrASecondCopyEndsTheProgram)
{
    QTemporaryDir dir;
    const core::DataFolder folder(dir.path() + QStringLiteral("/data"));
    {
        test::ScriptedPrompter prompter;
        prompter.answer(QStringLiteral("خير"));
        ui::frm_Splash splash(folder, prompter);
        EXPECT_EQ(runSplash(splash), SplashEnd::Failed);
        // Declining the offer leaves no template database behind.
        EXPECT_FALSE(QFileInfo::exists(folder.templateDatabase()));
    }
    // The folder must exist before the lock file can be taken. Holding the lock stands for a copy
    // of the program that is already running.
    core::DataFolder::makePath(folder.root());
    QLockFile running(folder.lockFile());
    ASSERT_TRUE(running.tryLock());
    test::ScriptedPrompter prompter;
    ui::frm_Splash splash(folder, prompter);
    EXPECT_EQ(runSplash(splash), SplashEnd::Failed);
    EXPECT_EQ(prompter.lastText(), QStringLiteral(".برنامه در حال اجرا بوده و اجراي همزمان وجود ندارد"));
}

TEST(Splash, AYearThatCannotBeOpenedEndsTheStartWithItsCause)
{
    QTemporaryDir dir;
    const core::DataFolder folder(dir.path() + QStringLiteral("/data"));
    ASSERT_TRUE(core::createYearNonInteractive(folder, QStringLiteral("1399"), QDate(2020, 6, 1)));
    const QString file = *folder.yearDatabase(QStringLiteral("1399"));
    QFile f(file);
    // Replaces the year's database with plain text, so that opening it fails and does not fall
    // through to creating a new year.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("not a database");
    f.close();
    test::ScriptedPrompter prompter;
    ui::frm_Splash splash(folder, prompter);
    ASSERT_EQ(runSplash(splash), SplashEnd::Failed);
    // The message has exactly two lines: the cannot-open text for the year, then the cause, which
    // names the file. withoutMarks removes the direction marks placed around the path before it is
    // compared.
    const QStringList lines = prompter.lastText().split(u'\n');
    ASSERT_EQ(lines.size(), 2) << prompter.lastText().toStdString();
    EXPECT_EQ(lines.at(0), core::Startup::cannotOpenYearMessage(QStringLiteral("1399")));
    EXPECT_TRUE(visualtext::withoutMarks(lines.at(1)).contains(file));
}

TEST(Splash, PasswordCheckLeadsToTheLogin)
{
    auto t = test::TestSession::create();
    ASSERT_TRUE(t);
    db::Query q(t->db(), QStringLiteral("UPDATE tbl_Setting SET Password_Check = ?"));
    q.bind(true);
    ASSERT_TRUE(q.exec());
    ui::frm_Splash splash(core::DataFolder(t->dataRoot()), t->prompter());
    bool login = false;
    ASSERT_EQ(runSplash(splash, &login), SplashEnd::Finished);
    EXPECT_TRUE(login);
    // With Password_Check on, the start asks nothing and reports through finished that a login is
    // needed.
    EXPECT_TRUE(t->prompter().shown().isEmpty());
}

TEST(Splash, AServerThatDoesNotAnswerOffersRetryTheNetworkSettingsOrExit)
{
    namespace server = core::serverconnection;
    auto t = test::TestSession::create();   // a local year, 1405
    ASSERT_TRUE(t);
    const core::DataFolder folder(t->dataRoot());
    QTemporaryDir dir;
    const QString missing = dir.path() + QStringLiteral("/gone.db");
    // Port 1 on the local host, so any connection attempt fails.
    const QString nobody = QStringLiteral("postgresql://127.0.0.1:1/tavo");   // no server listens there
    // A server that answers, when there is one to try.
    std::unique_ptr<test::TempDatabase> office;
    QString good;
    // good stays empty when no PostgreSQL server is set up for the tests, and the case that needs
    // it is skipped.
    if (!test::pgServer().isEmpty()) {
        office = test::TempDatabase::create(db::Engine::PostgreSQL, test::TempDatabase::Content::Empty);
        ASSERT_TRUE(office);
        good = office->location().address;
    }

    const struct {
        const char *what;
        QString address;
        QStringList answers;
        QString cause;            // what the message says about the server
        bool started;
    } cases[] = {
        {"the settings name a server that answers", missing, {server::networkSettingsChoice()}, server::sharedFileRefusal(),
         true},
        {"retried, then left", nobody, {server::retryChoice(), server::exitChoice()}, server::failedText(), false},
        {"exit", missing, {server::exitChoice()}, {}, false},
    };
    for (const auto &c : cases) {
        // Only the case that answers with the network settings needs a server that answers.
        if (c.answers.contains(server::networkSettingsChoice()) && good.isEmpty())
            continue;   // no server to point at
        core::FiscalYearRegistry registry(*t->settings(), folder);
        // Every case starts from network mode enabled, pointing at its own address.
        ASSERT_TRUE(registry.saveNetwork({true, c.address}));
        test::ScriptedPrompter prompter;
        for (const QString &answer : c.answers)
            prompter.answer(answer);
        ui::frm_Splash splash(folder, prompter);
        int screens = 0;
        // Stands in for the network settings screen: it counts how often it opens and writes the
        // address of the answering server into the settings it is given, so the next try can
        // succeed.
        splash.setNetworkScreen([&](db::Database &settings) {
            ++screens;
            ASSERT_TRUE(core::FiscalYearRegistry(settings, folder).saveNetwork({true, good}));
        });
        bool login = false;
        EXPECT_EQ(runSplash(splash, &login), c.started ? SplashEnd::Finished : SplashEnd::Failed) << c.what;
        // One prompt per scripted answer: a retry leads to exactly one more prompt and no more.
        ASSERT_EQ(prompter.shown().size(), c.answers.size()) << c.what;   // asked again after each retry only
        for (const auto &asked : prompter.shown()) {
            EXPECT_EQ(asked.title, core::titles::error()) << c.what;
            EXPECT_EQ(asked.buttons, server::startupChoices()) << c.what;
            // Each prompt starts with the cannot-open text for the failed address and must mention
            // the cause set for its case.
            EXPECT_TRUE(asked.text.startsWith(core::Startup::cannotOpenYearMessage(c.address))) << c.what;
            EXPECT_TRUE(asked.text.contains(c.cause)) << c.what << ": " << asked.text.toStdString();
        }
        EXPECT_EQ(screens, c.answers.contains(server::networkSettingsChoice()) ? 1 : 0) << c.what;
        // The seat stays in network mode whatever was answered: leaving it is for the network settings.
        EXPECT_TRUE(registry.network()->enabled) << c.what;
        if (c.started) {
            auto session = splash.takeSession();
            ASSERT_TRUE(session);
            EXPECT_TRUE(session->networkMode) << c.what;
            // A year opened in network mode goes to the login, so the finished flag is true.
            EXPECT_TRUE(login) << c.what;   // the year opens at the login, as the user who logs in
        }
    }
}

TEST(Login, WrongPasswordKeepsTheWindowAndRightOneLogsIn)
{
    auto t = test::TestSession::create();
    ASSERT_TRUE(t);
    // User 1 gets the password pw1 before the window is built.
    ASSERT_TRUE(core::Authentication(t->db()).setPassword(1, QStringLiteral("pw1")));
    ui::frm_Login login(t->db(), t->prompter());
    QSignalSpy loggedIn(&login, &ui::frm_Login::loggedIn);
    auto *name = login.findChild<QLineEdit *>(QStringLiteral("T1"));
    auto *password = login.findChild<QLineEdit *>(QStringLiteral("T2"));
    ASSERT_TRUE(name && password);

    typeInto(name, QStringLiteral("مد'"));   // the apostrophe is not taken
    EXPECT_EQ(name->text(), QStringLiteral("مد"));
    password->setText(QStringLiteral("wrong"));
    // Return in the password box tries the login just as the OK button does.
    QTest::keyClick(password, Qt::Key_Return);
    EXPECT_TRUE(loggedIn.isEmpty());
    EXPECT_EQ(t->prompter().lastTitle(), QStringLiteral("  !خطا"));
    EXPECT_EQ(t->prompter().lastText(), QStringLiteral(".نام کاربري يا رمز عبور اشتباه مي باشد"));
    // After a failure the whole wrong password is selected, so the next text typed replaces it.
    EXPECT_EQ(password->selectedText(), QStringLiteral("wrong"));

    password->setText(QStringLiteral("pw1"));
    login.findChild<QPushButton *>(QStringLiteral("cmd_OK"))->click();
    ASSERT_EQ(loggedIn.size(), 1);
    // loggedIn carries the UserIdentity of the user who logged in.
    EXPECT_EQ(loggedIn.first().first().value<core::UserIdentity>().id, 1);
}

TEST(FiscalYearScreen, RefusalsAndDeletionThroughTheButtons)
{
    auto t = test::TestSession::create(db::Engine::SQLite, QStringLiteral("1405"));
    ASSERT_TRUE(t);
    core::Startup startup{core::DataFolder(t->dataRoot())};
    ASSERT_TRUE(startup.openSettings());
    // Adds the year 1403 next to 1405, which stays the default year, so the grid starts with two
    // rows.
    ASSERT_TRUE(startup.createYear(QStringLiteral("1403"), QDate::currentDate(), false));

    ui::frm_Sal_Mali screen(*t->settings(), t->session(), t->prompter());
    auto *grid = screen.grid();
    ASSERT_EQ(grid->model()->rowCount(), 2);
    auto *del = screen.findChild<QPushButton *>(QStringLiteral("cmd_Del"));
    auto *def = screen.findChild<QPushButton *>(QStringLiteral("cmd_Default"));

    widgets::selectGridRow(grid, 1);   // 1405, the default and current year
    t->prompter().answer(QStringLiteral("بله"));
    // Even with the affirmative answer queued, deleting the default year is refused with the
    // two-line message.
    del->click();
    EXPECT_EQ(t->prompter().lastText(), QStringLiteral(".اين سال مالي به عنوان پيش فرض و در حال استفاده مي باشد\n"
                                                       ".امکان حذف سال مالي پيش فرض وجود ندارد"));
    def->click();
    EXPECT_EQ(t->prompter().lastText(), QStringLiteral(".اين سال مالي به عنوان پيش فرض قرار دارد"));

    widgets::selectGridRow(grid, 0);   // 1403
    t->prompter().answer(QStringLiteral("خير"));
    // Declining the confirmation keeps the row; accepting it removes the row and deletes the
    // year's folder.
    del->click();
    EXPECT_EQ(grid->model()->rowCount(), 2);
    t->prompter().answer(QStringLiteral("بله"));
    del->click();
    EXPECT_EQ(grid->model()->rowCount(), 1);
    EXPECT_FALSE(QFileInfo::exists(*core::DataFolder(t->dataRoot()).yearFolder(QStringLiteral("1403"))));

    // closedYear is read when the screen is built, so a new screen is needed to show Add and
    // Delete turned off.
    t->session().closedYear = true;
    ui::frm_Sal_Mali closed(*t->settings(), t->session(), t->prompter());
    EXPECT_FALSE(closed.findChild<QPushButton *>(QStringLiteral("cmd_Add"))->isEnabled());
    EXPECT_FALSE(closed.findChild<QPushButton *>(QStringLiteral("cmd_Del"))->isEnabled());
}
