// The waybill report screens by sender/receiver and origin/destination: their lists, the range keys
// F9 to F12 with the boxes each one enables, Enter through the boxes into the report, and what is
// handed to the report.
#include "accounting/ui/ReportPrinting.h"
#include "db/Query.h"
#include "fixtures/TestSession.h"
#include "report/PdfText.h"
#include "report/ReportEngine.h"
#include "util/VisualText.h"
#include "waybill/ui/WaybillPartyReport.h"
#include "widgets/JalaliDateEdit.h"
#include "widgets/Pickers.h"

#include <QApplication>
#include <QCheckBox>
#include <QTimer>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavo;

class WaybillReportScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion here ends SetUp, and Google Test then skips the test body, so no test
        // runs with a null session.
        t = test::TestSession::create();
        ASSERT_TRUE(t);
        // Every screen in these tests is built on this one context. It lives in the fixture, so it
        // outlasts the screens, which are locals of each test body.
        context = std::make_unique<ui::ScreenContext>(ui::ScreenContext{t->session(), t->prompter(), t->settings()});
        // Seeds two senders and one row for each of the other lookup lists. The first sender's
        // name carries spaces on both sides, and each V_ column gets a leading space before the
        // trimmed name, so the lists can be seen to show names without that padding.
        for (const auto &[table, column, name] : std::vector<std::tuple<QString, QString, QString>>{
                 {"tbl_Frestande", "Frestande", " آرش "}, {"tbl_Frestande", "Frestande", "بهار"},
                 {"tbl_Girande", "Girande", "گلناز"}, {"tbl_Mabda", "Mabda", "تهران"}, {"tbl_Magsad", "Magsad", "يزد"}})
            ASSERT_TRUE(db::insertRow(t->db(), table, {{column, name}, {"V_" + column, " " + name.trimmed()}}));
        // The three waybills share date, receiver, origin and destination and differ only in
        // sender: 0101 and 0103 name sender 1 and 0102 names sender 2. A sender-1 report over 0102
        // to 0103 must therefore yield just 0103.
        for (const auto &[number, sender] : std::vector<std::pair<QString, int>>{{"0101", 1}, {"0102", 2}, {"0103", 1}})
            ASSERT_TRUE(db::insertRow(t->db(), "tbl_Barname_Group",
                                      {{"ID_Barname", number}, {"Tarikh", "1405/01/10"}, {"ID_Frestande", sender},
                                       {"ID_Girande", 1}, {"ID_Mabda", 1}, {"ID_Magsad", 1}}));
        // Every report request the screens issue is appended to printed instead of being shown.
        // TearDown hands back an empty function, so the callback, which captures this fixture, is
        // not kept past the test.
        ui::divertReports([this](const report::ReportRequest &r) { printed << r; });
    }
    void TearDown() override { ui::divertReports({}); }

    template <typename T>
    T *child(QWidget *screen, const QString &name)
    {
        // Looks a control up by object name anywhere under the screen. A missing one is recorded
        // as a non-fatal failure naming it, and null is returned.
        T *w = screen->findChild<T *>(name);
        EXPECT_TRUE(w) << "no control " << name.toStdString();
        return w;
    }
    QStringList printedNumbers() const
    {
        // Reads the ID_Barname of each row of the latest captured request, in row order. With
        // nothing printed the list stays empty.
        QStringList out;
        if (!printed.isEmpty())
            for (const QVariant &row : printed.last().rows)
                out << row.toMap().value("ID_Barname").toString();
        return out;
    }

    std::unique_ptr<test::TestSession> t;
    std::unique_ptr<ui::ScreenContext> context;
    // Every diverted report request, in the order the screens issued them.
    QList<report::ReportRequest> printed;
};

TEST_F(WaybillReportScreens, ListsChecksAndRangeOptionsCarryTheirNamesAndTexts)
{
    ui::frm_Frestande_Girande senders(*context);
    ui::frm_G_Magsad places(*context);
    // Both screens use the same object names for their check boxes, options, print button and
    // range boxes, and differ only in the list names and check labels, so one loop checks both.
    const std::vector<std::tuple<QWidget *, QString, QString, QString, QString>> screens = {
        {&senders, "Cbo_Ferestande", "Cbo_Girande", ": فرستنده", ": گيرنده"},
        {&places, "Cbo_Mabda", "Cbo_Magsad", ": مبدا", ": مقصد"}};
    for (const auto &[screen, firstList, secondList, firstTick, secondTick] : screens) {
        EXPECT_EQ(child<QComboBox>(screen, firstList)->currentIndex(), 0);
        EXPECT_EQ(child<QComboBox>(screen, secondList)->currentIndex(), 0);
        // Labels pass through visualtext::shown before comparison, so the expected text is the
        // display form of the plain label.
        EXPECT_EQ(child<QCheckBox>(screen, "Chk1")->text(), visualtext::shown(firstTick));
        EXPECT_EQ(child<QCheckBox>(screen, "Chk2")->text(), visualtext::shown(secondTick));
        const QStringList options = {"(F9) نمايش کل بارنامه ها", "(F10) نمايش بارنامه به شماره",
                                     "(F11) نمايش بارنامه ما بين تاريخ هاي", "(F12) نمايش بارنامه ما بين بارنامه شماره"};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(child<QRadioButton>(screen, QStringLiteral("Opt%1").arg(i + 1))->text(), visualtext::shown(options[i]));
        EXPECT_EQ(child<QPushButton>(screen, "cmd_Print")->text(), QStringLiteral("F2 تهيه گزارش"));
        EXPECT_EQ(child<QLineEdit>(screen, "T1")->text(), QStringLiteral("1"));
        // The expected dates come from the same defaultDates call rather than fixed values, so the
        // check holds on any day.
        const auto month = waybill::WaybillReports::defaultDates();
        EXPECT_EQ(child<widgets::JalaliDateEdit>(screen, "T2")->date(), month.from);
        EXPECT_EQ(child<widgets::JalaliDateEdit>(screen, "T3")->date(), month.to);
    }
    // The first sender was stored padded with spaces, and the list shows it trimmed.
    EXPECT_EQ(child<QComboBox>(&senders, "Cbo_Ferestande")->currentText(), QStringLiteral("آرش"));
}

TEST_F(WaybillReportScreens, FunctionKeysChooseTheRangeAndEnableOnlyItsBoxes)
{
    ui::frm_Frestande_Girande screen(*context);
    screen.show();
    screen.activateWindow();
    // The window must be active before key clicks, or the function keys never reach the screen.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    // Each key is paired with the boxes it alone enables. F9 runs last, so the loop ends with no
    // box enabled and the all-waybills option checked.
    const std::vector<std::pair<Qt::Key, QStringList>> cases = {
        {Qt::Key_F10, {"T1"}}, {Qt::Key_F11, {"T2", "T3"}}, {Qt::Key_F12, {"T4", "T5"}}, {Qt::Key_F9, {}}};
    for (const auto &[key, enabled] : cases) {
        QTest::keyClick(&screen, key);
        // Every box is checked after every key, so a box left enabled by the previous key fails
        // too. The box name and the key go into the failure message.
        for (const QString box : {"T1", "T2", "T3", "T4", "T5"})
            EXPECT_EQ(child<QWidget>(&screen, box)->isEnabled(), enabled.contains(box)) << box.toStdString() << " " << key;
    }
    EXPECT_TRUE(child<QRadioButton>(&screen, "Opt1")->isChecked());

    auto *receivers = child<QComboBox>(&screen, "Cbo_Girande");
    // The receiver list stays disabled until its check box is ticked.
    EXPECT_FALSE(receivers->isEnabled());
    child<QCheckBox>(&screen, "Chk2")->click();
    EXPECT_TRUE(receivers->isEnabled());

    // Space on a list opens the search picker; the row chosen there becomes the list's choice.
    auto *senders = child<QComboBox>(&screen, "Cbo_Ferestande");
    // The picker runs modally, so the Space key click below does not return until the picker
    // closes. This timer polls every 20 ms, finds the picker once it is the active modal widget,
    // stops itself and drives the picker from inside that modal loop.
    bool picked = false;
    auto *poll = new QTimer(&screen);
    QObject::connect(poll, &QTimer::timeout, [&picked, poll] {
        auto *picker = qobject_cast<widgets::frm_Search *>(QApplication::activeModalWidget());
        if (!picker)
            return;
        poll->stop();
        // Letters are sent one by one as text with no key code, since the search box needs the
        // characters themselves.
        for (const QChar ch : QStringLiteral("بهار"))
            QTest::sendKeyEvent(QTest::Click, picker->searchBox(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
        // If no row can be chosen, the picker is rejected so the modal loop ends and the checks
        // below fail instead of the test hanging.
        picked = picker->chooseCurrent();
        if (!picked)
            picker->reject();
    });
    poll->start(20);
    senders->setFocus();
    QTest::keyClick(senders, Qt::Key_Space);
    EXPECT_TRUE(picked);
    EXPECT_EQ(senders->currentText(), QStringLiteral("بهار"));
}

TEST_F(WaybillReportScreens, EnterRunsThroughTheRangeBoxesIntoTheReport)
{
    ui::frm_Frestande_Girande screen(*context);
    screen.show();
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));

    // F12 selects the waybill-number range and puts the focus in its first box.
    QTest::keyClick(&screen, Qt::Key_F12);
    auto *from = child<QLineEdit>(&screen, "T4");
    auto *to = child<QLineEdit>(&screen, "T5");
    EXPECT_TRUE(from->hasFocus());
    QTest::keyClicks(from, "0102");
    // Enter in the first box only moves on to the second box; nothing is printed yet.
    QTest::keyClick(from, Qt::Key_Return);
    EXPECT_TRUE(to->hasFocus());
    EXPECT_TRUE(printed.isEmpty());
    QTest::keyClicks(to, "0103");
    QTest::keyClick(to, Qt::Key_Return);
    // Enter in the last box prints at once. The sender list is still on its first entry, sender 1,
    // so of 0102 and 0103 only 0103 qualifies.
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed.last().name, QStringLiteral("Frestande_Girande"));
    // The title is stored under a field named after the report itself and reads the sender label,
    // a colon and the chosen sender.
    EXPECT_EQ(printed.last().fields.value(printed.last().name).toString(), QStringLiteral("فرستنده : آرش"));
    EXPECT_EQ(printedNumbers(), QStringList{"0103"});

    // After F10, Enter in an empty number box prints nothing and raises an error prompt, so the
    // count of captured reports stays at one.
    QTest::keyClick(&screen, Qt::Key_F10);
    auto *number = child<QLineEdit>(&screen, "T1");
    number->clear();
    QTest::keyClick(number, Qt::Key_Return);
    EXPECT_EQ(printed.size(), 1);
    EXPECT_EQ(t->prompter().lastTitle(), QStringLiteral("!خطا"));
}

TEST_F(WaybillReportScreens, TheOriginReportTitlesBothPlacesAndUsesItsOwnLayout)
{
    ui::frm_G_Magsad screen(*context);
    // The screen is never shown. With no range key pressed the all-waybills option applies, so all
    // three waybills come out.
    child<QCheckBox>(&screen, "Chk2")->click();
    child<QPushButton>(&screen, "cmd_Print")->click();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed.last().name, QStringLiteral("Mabda_Magsad"));
    // The origin and destination titles are joined in the one field by sixteen spaces.
    EXPECT_EQ(printed.last().fields.value(printed.last().name).toString(),
              QStringLiteral("مبدا : تهران") + QString(16, u' ') + QStringLiteral("مقصد : يزد"));
    EXPECT_EQ(printedNumbers(), (QStringList{"0101", "0102", "0103"}));

    // The layout prints the title line it was handed.
    QTemporaryDir dir;
    // The request is rendered to a PDF inside a QTemporaryDir, which removes it, and its text is
    // read back.
    const QString pdf = dir.filePath(QStringLiteral("Mabda_Magsad.pdf"));
    ASSERT_TRUE(report::ReportEngine::forSession(t->session()).exportPdf(printed.last(), pdf));
    // Both the extracted text and each expected string pass through test::folded, so they are
    // compared in the same form.
    const QString text = test::folded(test::pdfText(pdf));
    for (const QString &expected : {QStringLiteral("مبدا : تهران"), QStringLiteral("مقصد : يزد"), QStringLiteral("0103")})
        EXPECT_TRUE(text.contains(test::folded(expected))) << expected.toStdString();
}
