// The new fiscal year from the year list: cmd_Add opens frm_New_SalMali with the next year and its
// folder, the warning is asked before anything happens, the year is made and the program asks to
// be started again; a year already registered is refused.
#include "core/FiscalYears.h"
#include "core/NewFiscalYear.h"
#include "core/ui/frm_New_SalMali.h"
#include "core/ui/frm_Sal_Mali.h"
#include "fixtures/TestSession.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tavo;

namespace {

void clickLater(QWidget *screen, const char *button)
{
    auto *b = screen->findChild<QPushButton *>(QString::fromLatin1(button));
    ASSERT_NE(b, nullptr) << button;
    QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection);
}

} // namespace

TEST(NewYearScreen, TheYearListMakesTheNextYearAfterTheWarningAndAsksForARestart)
{
    auto t = test::TestSession::create(db::Engine::SQLite, QStringLiteral("1399"));
    ASSERT_TRUE(t);
    ui::frm_Sal_Mali list(*t->settings(), t->session(), t->prompter());
    QSignalSpy restart(&list, &ui::frm_Sal_Mali::restartRequired);
    list.show();
    int stage = 0;
    QString proposedYear, proposedFolder, folderOf1402;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != QLatin1String("frm_New_SalMali"))
            return;
        if (stage == 0) {
            stage = 1;
            auto *year = modal->findChild<QLineEdit *>(QStringLiteral("T1"));
            auto *folder = modal->findChild<QLineEdit *>(QStringLiteral("T2"));
            proposedYear = year->text();
            proposedFolder = folder->text();
            year->setText(QStringLiteral("1402"));
            folderOf1402 = folder->text();
            year->setText(QStringLiteral("1400"));
            // The first answer keeps everything as it was; the second goes ahead.
            t->prompter().answer(QStringLiteral("خير"));
            clickLater(modal, "cmd_Save");
        } else if (stage == 1) {
            stage = 2;
            EXPECT_FALSE(core::FiscalYearRegistry(*t->settings(), t->session().folder()).contains(QStringLiteral("1400")).value());
            t->prompter().answer(QStringLiteral("بله"));
            clickLater(modal, "cmd_Save");
        }
    });
    poll.start(20);
    list.findChild<QPushButton *>(QStringLiteral("cmd_Add"))->click();
    poll.stop();
    EXPECT_EQ(restart.count(), 1);

    EXPECT_EQ(proposedYear, QStringLiteral("1400"));
    EXPECT_TRUE(proposedFolder.endsWith(QStringLiteral("/Database/Data1400/"))) << proposedFolder.toStdString();
    EXPECT_TRUE(folderOf1402.endsWith(QStringLiteral("/Database/Data1402/"))) << folderOf1402.toStdString();
    const auto &shown = t->prompter().shown();
    ASSERT_EQ(shown.size(), 3);
    for (int i : {0, 1}) {
        EXPECT_EQ(shown[i].title, QStringLiteral("ايجاد سال مالي"));
        EXPECT_EQ(shown[i].text, core::NewFiscalYear::warningQuestion());
        EXPECT_EQ(shown[i].defaultCaption(), QStringLiteral("خير"));
    }
    EXPECT_EQ(shown[2].text, QStringLiteral("\n\n.سال مالي جديد با موفقيت ايجاد شد\n.براي اعمال تغييرات نرم افزار را دوباره اجرا نماييد"));
    core::FiscalYearRegistry registry(*t->settings(), t->session().folder());
    EXPECT_EQ(registry.defaultYear().value()->year, QStringLiteral("1400"));
    EXPECT_TRUE(core::yearstate::isClosed(t->session().db()));

    // A second 1400 is refused after the warning, with nothing shown of the copy.
    t->session().closedYear = false;
    t->prompter().clear();
    ui::frm_New_SalMali again(*t->settings(), t->session(), t->prompter());
    again.findChild<QLineEdit *>(QStringLiteral("T1"))->setText(QStringLiteral("1400"));
    t->prompter().answer(QStringLiteral("بله"));
    again.findChild<QPushButton *>(QStringLiteral("cmd_Save"))->click();
    EXPECT_EQ(t->prompter().lastText(), QStringLiteral(".سال مالي   '1400'   قبلا ايجاد شده است"));
}
