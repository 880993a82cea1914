// The start-up screens driven as a user would: the splash on an empty data folder, the login
// window, and the fiscal-year list.
#include "core/ui/frm_Login.h"
#include "core/ui/frm_Sal_Mali.h"
#include "core/ui/frm_Splash.h"
#include "core/AdminTasks.h"
#include "core/Authentication.h"
#include "core/Startup.h"
#include "db/Query.h"
#include "fixtures/ScriptedPrompter.h"
#include "fixtures/TestSession.h"
#include "widgets/GridRows.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLockFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavo;

namespace {

// Runs the splash to its end; returns the signal it ended with.
enum class SplashEnd { Finished, Failed, Timeout };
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

void typeInto(QWidget *w, const QString &text)
{
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

} // namespace

TEST(Splash, FirstStartAsksCreatesTheYearAndContinues)
{
    QTemporaryDir dir;
    const core::DataFolder folder(dir.path() + QStringLiteral("/data"));
    test::ScriptedPrompter prompter;
    prompter.answer(QStringLiteral("بله"));
    ui::frm_Splash splash(folder, prompter);
    splash.setToday(QDate(2020, 6, 1));
    bool login = true;
    ASSERT_EQ(runSplash(splash, &login), SplashEnd::Finished) << prompter.texts().join(u'|').toStdString();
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
        EXPECT_FALSE(QFileInfo::exists(folder.templateDatabase()));
    }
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
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("not a database");
    f.close();
    test::ScriptedPrompter prompter;
    ui::frm_Splash splash(folder, prompter);
    ASSERT_EQ(runSplash(splash), SplashEnd::Failed);
    const QStringList lines = prompter.lastText().split(u'\n');
    ASSERT_EQ(lines.size(), 2) << prompter.lastText().toStdString();
    EXPECT_EQ(lines.at(0), core::Startup::cannotOpenYearMessage(QStringLiteral("1399")));
    EXPECT_TRUE(lines.at(1).contains(file));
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
    EXPECT_TRUE(t->prompter().shown().isEmpty());
}

TEST(Login, WrongPasswordKeepsTheWindowAndRightOneLogsIn)
{
    auto t = test::TestSession::create();
    ASSERT_TRUE(t);
    ASSERT_TRUE(core::Authentication(t->db()).setPassword(1, QStringLiteral("pw1")));
    ui::frm_Login login(t->db(), t->prompter());
    QSignalSpy loggedIn(&login, &ui::frm_Login::loggedIn);
    auto *name = login.findChild<QLineEdit *>(QStringLiteral("T1"));
    auto *password = login.findChild<QLineEdit *>(QStringLiteral("T2"));
    ASSERT_TRUE(name && password);

    typeInto(name, QStringLiteral("مد'"));   // the apostrophe is not taken
    EXPECT_EQ(name->text(), QStringLiteral("مد"));
    password->setText(QStringLiteral("wrong"));
    QTest::keyClick(password, Qt::Key_Return);
    EXPECT_TRUE(loggedIn.isEmpty());
    EXPECT_EQ(t->prompter().lastTitle(), QStringLiteral("  !خطا"));
    EXPECT_EQ(t->prompter().lastText(), QStringLiteral(".نام کاربري يا رمز عبور اشتباه مي باشد"));
    EXPECT_EQ(password->selectedText(), QStringLiteral("wrong"));

    password->setText(QStringLiteral("pw1"));
    login.findChild<QPushButton *>(QStringLiteral("cmd_OK"))->click();
    ASSERT_EQ(loggedIn.size(), 1);
    EXPECT_EQ(loggedIn.first().first().value<core::UserIdentity>().id, 1);
}

TEST(FiscalYearScreen, RefusalsAndDeletionThroughTheButtons)
{
    auto t = test::TestSession::create(db::Engine::SQLite, QStringLiteral("1405"));
    ASSERT_TRUE(t);
    core::Startup startup{core::DataFolder(t->dataRoot())};
    ASSERT_TRUE(startup.openSettings());
    ASSERT_TRUE(startup.createYear(QStringLiteral("1403"), QDate::currentDate(), false));

    ui::frm_Sal_Mali screen(*t->settings(), t->session(), t->prompter());
    auto *grid = screen.grid();
    ASSERT_EQ(grid->model()->rowCount(), 2);
    auto *del = screen.findChild<QPushButton *>(QStringLiteral("cmd_Del"));
    auto *def = screen.findChild<QPushButton *>(QStringLiteral("cmd_Default"));

    widgets::selectGridRow(grid, 1);   // 1405, the default and current year
    t->prompter().answer(QStringLiteral("بله"));
    del->click();
    EXPECT_EQ(t->prompter().lastText(), QStringLiteral(".اين سال مالي به عنوان پيش فرض و در حال استفاده مي باشد\n"
                                                       ".امکان حذف سال مالي پيش فرض وجود ندارد"));
    def->click();
    EXPECT_EQ(t->prompter().lastText(), QStringLiteral(".اين سال مالي به عنوان پيش فرض قرار دارد"));

    widgets::selectGridRow(grid, 0);   // 1403
    t->prompter().answer(QStringLiteral("خير"));
    del->click();
    EXPECT_EQ(grid->model()->rowCount(), 2);
    t->prompter().answer(QStringLiteral("بله"));
    del->click();
    EXPECT_EQ(grid->model()->rowCount(), 1);
    EXPECT_FALSE(QFileInfo::exists(*core::DataFolder(t->dataRoot()).yearFolder(QStringLiteral("1403"))));

    t->session().closedYear = true;
    ui::frm_Sal_Mali closed(*t->settings(), t->session(), t->prompter());
    EXPECT_FALSE(closed.findChild<QPushButton *>(QStringLiteral("cmd_Add"))->isEnabled());
    EXPECT_FALSE(closed.findChild<QPushButton *>(QStringLiteral("cmd_Del"))->isEnabled());
}
