// The expense screens as a clerk drives them: the heading register on the simple list editor (its
// display code, rename and refused delete with their exact texts) and the heading ledger (its keys,
// the heading search on Space, the sums, the balance in words and what it prints).
#include "accounting/ExpenseHeadings.h"
#include "accounting/ui/ReportPrinting.h"
#include "accounting/ui/frm_Moein_Hazine.h"
#include "db/Query.h"
#include "fixtures/TestSession.h"
#include "util/VisualText.h"
#include "widgets/Pickers.h"
#include "widgets/JalaliDateEdit.h"
#include "widgets/PeriodOptions.h"
#include "widgets/SimpleListEditor.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tavo;

namespace {

// Sends one key click per character, with the character as text, so the control's key handling
// runs. An empty string sends nothing.
void type(QWidget *w, const QString &text)
{
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// A missing control is recorded as a non-fatal failure that names it, and nullptr is returned. The
// type defaults to QWidget for callers that only need a widget.
template <typename T = QWidget>
T *child(QWidget *screen, const char *name)
{
    T *w = screen->findChild<T *>(QString::fromLatin1(name));
    EXPECT_TRUE(w) << "no control " << name;
    return w;
}

// Waits for activation, not just exposure, because the screen's function keys and the modal search
// only work once it is the active window.
void showActive(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
}

} // namespace

// SetUp routes every print request into printed instead of showing it. TearDown removes the route,
// so later tests do not append to a destroyed fixture's list.
class ExpenseScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        t = test::TestSession::create();
        ASSERT_TRUE(t);
        context = std::make_unique<ui::ScreenContext>(ui::ScreenContext{t->session(), t->prompter(), t->settings()});
        ui::divertReports([this](const report::ReportRequest &r) { printed << r; });
    }
    void TearDown() override { ui::divertReports({}); }

    // Adds a heading through the same list service the register uses and returns its id. It
    // returns 0 after recording a failure.
    qint64 addHeading(const QString &name)
    {
        records::SimpleListService headings(t->db(), accounting::expenseHeadingList(), 1);
        auto id = headings.add({name, {}});
        EXPECT_TRUE(id);
        return id ? id.value() : 0;
    }
    // Amounts are given in rials and stored in the raw money form. Bed holds the debit and Bes the
    // credit.
    void addRow(qint64 heading, qint64 voucher, const QString &date, qint64 debit, qint64 credit)
    {
        ASSERT_TRUE(db::insertRow(t->db(), QStringLiteral("tbl_Moein"),
                                  {{QStringLiteral("ID_Hazine"), heading}, {QStringLiteral("ID_Sanad"), voucher},
                                   {QStringLiteral("Tarikh"), date}, {QStringLiteral("Bed"), Money::fromRials(debit).raw()},
                                   {QStringLiteral("Bes"), Money::fromRials(credit).raw()}}));
    }
    // Returns the text of the highest-ID row in tbl_Process, which is the newest log entry. It
    // returns an empty string when there is no row or the query fails.
    QString lastLog()
    {
        db::Query q(t->db(), QStringLiteral("SELECT Sharh FROM tbl_Process ORDER BY ID DESC LIMIT 1"));
        return q.exec() && q.next() ? q.value(0).toString() : QString();
    }

    std::unique_ptr<test::TestSession> t;
    std::unique_ptr<ui::ScreenContext> context;
    QList<report::ReportRequest> printed;
};

TEST_F(ExpenseScreens, TheMainWindowOpensBothScreens)
{
    for (const char *form : {"frm_Hazineha", "frm_Moein_Hazine"})
        EXPECT_TRUE(ui::allScreens().has(QString::fromLatin1(form))) << form;
}

TEST_F(ExpenseScreens, HeadingRegisterAddsRenamesAndRefusesADeleteWhileVouchersNameIt)
{
    widgets::SimpleListEditor editor(accounting::expenseHeadingList(), t->session(), t->prompter());
    showActive(&editor);
    EXPECT_EQ(editor.objectName(), QStringLiteral("frm_Hazineha"));

    child<QPushButton>(&editor, "cmd_Add")->click();
    // The name is typed with surrounding spaces. F2 confirms it, and the name is stored and logged
    // trimmed.
    type(child(&editor, "T1"), QStringLiteral(" اجاره "));
    QTest::keyClick(child(&editor, "T1"), Qt::Key_F2);
    ASSERT_EQ(editor.grid()->model()->rowCount(), 1);
    const qint64 id = editor.currentId();
    // The code column shows the id zero-padded to four digits; for example, id 1 is shown as 0001.
    EXPECT_EQ(editor.grid()->model()->index(0, 0).data().toString().trimmed(), QStringLiteral("%1").arg(id, 4, 10, QLatin1Char('0')));
    EXPECT_EQ(editor.grid()->model()->index(0, 1).data().toString(), QStringLiteral("اجاره"));
    EXPECT_EQ(lastLog(), QStringLiteral(" ايجاد مرکز هزينه جديد - نام هزينه [اجاره]"));

    // A voucher of the heading carries the new name after the rename.
    const qint64 voucher = db::insertRow(t->db(), QStringLiteral("tbl_Sanad"),
                                         {{QStringLiteral("ID_Hazine"), id}, {QStringLiteral("N_THesab"), QStringLiteral("اجاره")},
                                          {QStringLiteral("Markaz_Hazine"), QStringLiteral("اجاره")}})
                               .value();
    // Renaming the heading also rewrites both name columns of vouchers that point to it.
    child<QPushButton>(&editor, "cmd_Edit")->click();
    type(child(&editor, "T1"), QStringLiteral("اجاره انبار"));
    child<QPushButton>(&editor, "cmd_Save")->click();
    EXPECT_EQ(lastLog(), QStringLiteral(" اصلاح نام مرکز هزينه از [اجاره]  به  [اجاره انبار]"));
    db::Query q(t->db(), QStringLiteral("SELECT N_THesab, Markaz_Hazine FROM tbl_Sanad WHERE Sanad_ID = ?"));
    q.bind(voucher);
    ASSERT_TRUE(q.exec() && q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("اجاره انبار"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("اجاره انبار"));

    // Yes is answered in advance, so any confirmation would be accepted. The delete is still
    // refused with an error, and the row stays.
    t->prompter().answer(QStringLiteral("بله"));
    child<QPushButton>(&editor, "cmd_Del")->click();
    EXPECT_EQ(t->prompter().lastTitle(), QStringLiteral("!خطا"));
    EXPECT_EQ(t->prompter().lastText(), QStringLiteral(".به علت ثبت سند به اين مرکز هزينه ، نمي توان آن را حذف کرد"));
    EXPECT_EQ(editor.grid()->model()->rowCount(), 1);
}

// Rent has one debit of 500,000. Fuel has 120,000 debit and 100,000 credit on 1405/02/03, and
// 40,000 debit on 1405/03/01.
TEST_F(ExpenseScreens, HeadingLedgerPrintsTheChosenHeadingsRowsWithItsSumsAndBalance)
{
    const qint64 rent = addHeading(QStringLiteral("اجاره"));
    const qint64 fuel = addHeading(QStringLiteral("سوخت"));
    addRow(rent, 1, QStringLiteral("1405/02/01"), 500000, 0);
    addRow(fuel, 2, QStringLiteral("1405/02/03"), 120000, 0);
    addRow(fuel, 2, QStringLiteral("1405/02/03"), 0, 100000);
    addRow(fuel, 3, QStringLiteral("1405/03/01"), 40000, 0);

    ui::frm_Moein_Hazine screen(*context);
    showActive(&screen);
    auto *heading = child<QComboBox>(&screen, "Cbo_Hazine");
    EXPECT_EQ(heading->currentText(), QStringLiteral("اجاره"));
    EXPECT_EQ(child<QRadioButton>(&screen, "Opt4")->text(), visualtext::shown(QStringLiteral("(F12) نمايش دفتر ما بين سند شماره")));

    // Space on the heading list opens the heading search; the row chosen there is taken.
    bool picked = false;
    // Space opens a modal search whose own event loop blocks keyClick. This timer runs inside that
    // loop: it finds the picker, types a prefix and chooses a row, or rejects so the test cannot
    // hang.
    auto *poll = new QTimer(&screen);
    QObject::connect(poll, &QTimer::timeout, [&picked, poll] {
        auto *picker = qobject_cast<widgets::frm_Search *>(QApplication::activeModalWidget());
        if (!picker)
            return;
        poll->stop();
        type(picker->searchBox(), QStringLiteral("سوخ"));
        picked = picker->chooseCurrent();
        if (!picked)
            picker->reject();
    });
    poll->start(20);
    // F8 puts focus on the heading list, where Space opens the search.
    QTest::keyClick(&screen, Qt::Key_F8);
    ASSERT_TRUE(heading->hasFocus());
    QTest::keyClick(heading, Qt::Key_Space);
    EXPECT_TRUE(picked);
    EXPECT_EQ(heading->currentText(), QStringLiteral("سوخت"));
    // The screen is activated again after the modal picker closes, so the following key clicks
    // reach it.
    showActive(&screen);

    // F11 with the dates of the second month, Enter from the last box prints.
    QTest::keyClick(heading, Qt::Key_F11);
    child<widgets::JalaliDateEdit>(&screen, "T2")->setDate(QStringLiteral("1405/02/01"));
    child<widgets::JalaliDateEdit>(&screen, "T3")->setDate(QStringLiteral("1405/02/31"));
    QTest::keyClick(child<widgets::JalaliDateEdit>(&screen, "T3")->lineEdit(), Qt::Key_Return);
    ASSERT_EQ(printed.size(), 1);
    const report::ReportRequest &r = printed.last();
    EXPECT_EQ(r.name, QStringLiteral("Moein-Hazine"));
    EXPECT_EQ(r.fields.value(QStringLiteral("N_THesab")).toString(), QStringLiteral("سوخت"));
    EXPECT_EQ(r.fields.value(QStringLiteral("Mablag-Factor")).toString(), QStringLiteral("بيست هزار ريال"));
    EXPECT_EQ(r.rows.size(), 2);
    const std::vector<std::pair<const char *, QString>> labels = {
        {"lblBed", "120,000"}, {"lblBes", "100,000"}, {"J_Adad", "20,000"}, {"lblMande", "بدهکار"}, {"J_Hrof", "بيست هزار ريال"}};
    for (const auto &[name, text] : labels)
        EXPECT_EQ(child<QLabel>(&screen, name)->text(), text) << name;

    // F2 with the whole ledger; a day that does not exist is refused with a message.
    QTest::keyClick(&screen, Qt::Key_F9);
    QTest::keyClick(&screen, Qt::Key_F2);
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(printed.last().rows.size(), 3);
    EXPECT_EQ(child<QLabel>(&screen, "J_Adad")->text(), QStringLiteral("60,000"));
    QTest::keyClick(&screen, Qt::Key_F10);
    // After F10, the incomplete date 1405/02/ is refused with an error. Nothing is printed, so
    // printed stays at 2.
    child<widgets::JalaliDateEdit>(&screen, "T1")->lineEdit()->setText(QStringLiteral("1405/02/"));
    QTest::keyClick(&screen, Qt::Key_F2);
    EXPECT_EQ(printed.size(), 2);
    EXPECT_EQ(t->prompter().lastTitle(), QStringLiteral("!خطا"));
    EXPECT_EQ(t->prompter().lastText(), QStringLiteral("تاريخ وارد شده صحيح نمي باشد."));
}

// With no headings, the heading list is empty and Print is disabled.
TEST_F(ExpenseScreens, HeadingLedgerWithoutHeadingsHasNothingToPrint)
{
    ui::frm_Moein_Hazine screen(*context);
    EXPECT_EQ(child<QComboBox>(&screen, "Cbo_Hazine")->count(), 0);
    EXPECT_FALSE(child<QPushButton>(&screen, "cmd_Print")->isEnabled());
}
