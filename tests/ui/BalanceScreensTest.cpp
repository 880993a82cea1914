// The balance screens and the cash-flow screen: their controls by name, the boxes each option
// enables, what F2 prints for the chosen party kind, period and column, and the total they show.
#include "accounting/CashFunds.h"
#include "accounting/ui/BalanceScreen.h"
#include "accounting/ui/frm_Vojoh_Nagd.h"
#include "accounting/ui/ReportPrinting.h"
#include "db/Query.h"
#include "fixtures/TestSession.h"
#include "util/ReportPeriod.h"
#include "util/VisualText.h"
#include "widgets/JalaliDateEdit.h"
#include "widgets/PeriodOptions.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavo;
using accounting::BalanceList;

namespace {

template <typename T = QWidget>
T *child(QWidget *screen, const QString &name)
{
    // A missing control is recorded as a failure but null is still returned.
    T *w = screen->findChild<T *>(name);
    EXPECT_TRUE(w) << "no control " << name.toStdString();
    return w;
}

void showActive(QWidget *w)
{
    w->show();
    // The window is made active through QApplication before waiting, so the screen-level function
    // keys reach it.
    QApplication::setActiveWindow(w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
}

} // namespace

class BalanceScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        t = test::TestSession::create();
        ASSERT_TRUE(t);
        context = std::make_unique<ui::ScreenContext>(ui::ScreenContext{t->session(), t->prompter(), t->settings()});
        // Every report the screens ask for is appended to printed instead of being printed, so the
        // tests read the requests; TearDown removes this.
        ui::divertReports([this](const report::ReportRequest &r) { printed << r; });
    }
    void TearDown() override { ui::divertReports({}); }

    // Returns the new row's id, taken with value().
    qint64 insert(const QString &table, const QVariantMap &values) { return db::insertRow(t->db(), table, values).value(); }
    void ledgerRow(const char *kind, qint64 id, qint64 voucher, qint64 debit, qint64 credit)
    {
        // Writes a ledger row for the given party kind and id under the given voucher, on a fixed
        // day. Debit and credit are stored as Money::fromRials(...).raw(), the stored form of the
        // amounts.
        insert(QStringLiteral("tbl_Moein"), {{QStringLiteral("No_THesab"), QString::fromLatin1(kind)}, {QStringLiteral("ID_THesab"), id},
                                             {QStringLiteral("ID_Sanad"), voucher}, {QStringLiteral("Tarikh"), QStringLiteral("1405/02/01")},
                                             {QStringLiteral("Bed"), Money::fromRials(debit).raw()},
                                             {QStringLiteral("Bes"), Money::fromRials(credit).raw()}});
    }

    std::unique_ptr<test::TestSession> t;
    std::unique_ptr<ui::ScreenContext> context;
    QList<report::ReportRequest> printed;
};

TEST_F(BalanceScreens, TheMainWindowOpensEveryScreen)
{
    // Each balance screen and the cash-flow screen must be registered in the screen list under its
    // form name.
    for (const char *form : {"frm_Bedehkaran", "frm_Bestankaran", "frm_Bedone_Mande", "frm_Vojoh_Nagd"})
        EXPECT_TRUE(ui::allScreens().has(QString::fromLatin1(form))) << form;
}

TEST_F(BalanceScreens, EachScreenNamesItsControlsAndEnablesTheBoxesOfTheChosenOption)
{
    // The default period boxes come from periodDefaults(true). Each screen is expected to open
    // with them.
    const PeriodBoxes defaults = periodDefaults(true);
    // Each entry holds the list kind, the expected object name, the driver option text, the
    // voucher option text, and whether the amount-in-words label exists. Only the screen without
    // balances has no such label.
    const std::vector<std::tuple<BalanceList, QString, QString, QString, bool>> screens = {
        {BalanceList::Debtors, "frm_Bedehkaran", "نمايش رانندگان بدهکار", "نمايش بدهکاران ما بين سند شماره", true},
        {BalanceList::Creditors, "frm_Bestankaran", "نمايش بستانکاران راننده", "نمايش بستانکاران ما بين سند شماره", true},
        {BalanceList::WithoutBalance, "frm_Bedone_Mande", "نمايش راننده", "نمايش حساب ها ما بين سند شماره", false},
    };
    for (const auto &[list, form, drivers, vouchers, total] : screens) {
        SCOPED_TRACE(form.toStdString());
        ui::BalanceScreen screen(*context, list);
        showActive(&screen);
        EXPECT_EQ(screen.objectName(), form);
        EXPECT_EQ(child<QRadioButton>(&screen, QStringLiteral("Opt_Driver"))->text(), visualtext::shown(drivers));
        EXPECT_EQ(child<QRadioButton>(&screen, QStringLiteral("Opt3"))->text(), visualtext::shown(vouchers));
        // None of the screens has a fourth option.
        EXPECT_FALSE(screen.findChild<QRadioButton *>(QStringLiteral("Opt4")));
        EXPECT_EQ(screen.findChild<QLabel *>(QStringLiteral("J_Hrof")) != nullptr, total);
        auto *from = child<widgets::JalaliDateEdit>(&screen, QStringLiteral("T1"));
        auto *to = child<widgets::JalaliDateEdit>(&screen, QStringLiteral("T2"));
        auto *first = child<QLineEdit>(&screen, QStringLiteral("T3"));
        auto *last = child<QLineEdit>(&screen, QStringLiteral("T4"));
        EXPECT_EQ(from->date(), defaults.fromDate);
        EXPECT_EQ(to->date(), defaults.toDate) << "the last day of this month";
        // Both voucher-number boxes start at "1".
        EXPECT_EQ(first->text(), QStringLiteral("1"));
        EXPECT_EQ(last->text(), QStringLiteral("1"));
        // Opt1 every row, Opt2 (F11) the dates, Opt3 (F12) the voucher numbers.
        const std::vector<std::tuple<Qt::Key, bool, bool, QWidget *>> keys = {
            {Qt::Key_F9, false, false, nullptr}, {Qt::Key_F11, true, false, from->lineEdit()}, {Qt::Key_F12, false, true, first}};
        // Each key chooses an option and must leave only its own boxes enabled. F11 and F12 also
        // move focus into the first box they enable, so the user can type at once.
        for (const auto &[key, dates, numbers, focus] : keys) {
            QTest::keyClick(&screen, key);
            EXPECT_EQ(from->isEnabled(), dates);
            EXPECT_EQ(to->isEnabled(), dates);
            EXPECT_EQ(first->isEnabled(), numbers);
            EXPECT_EQ(last->isEnabled(), numbers);
            if (focus) {
                EXPECT_TRUE(focus->hasFocus());
            }
        }
    }
}

TEST_F(BalanceScreens, PrintRewritesTheBalancesShowsTheTotalAndPrintsTheChosenList)
{
    const qint64 account = insert(QStringLiteral("tbl_THesab"), {{QStringLiteral("Full_Name"), QStringLiteral("رضا احمدي")}});
    const qint64 driver = insert(QStringLiteral("tbl_Driver"), {{QStringLiteral("Full_Name"), QStringLiteral("علي کريمي")}});
    // The account has a debit of 300,000 under voucher 1. The driver has a debit of 1,500,000
    // under voucher 1 and a credit of 200,000 under voucher 2.
    ledgerRow("Customer", account, 1, 300'000, 0);
    ledgerRow("Driver", driver, 1, 1'500'000, 0);
    ledgerRow("Driver", driver, 2, 0, 200'000);

    ui::BalanceScreen screen(*context, BalanceList::Debtors);
    showActive(&screen);
    // The drivers under vouchers 1 to 1; Enter in T4 prints.
    child<QRadioButton>(&screen, QStringLiteral("Opt_Driver"))->setChecked(true);
    QTest::keyClick(&screen, Qt::Key_F12);
    auto *last = child<QLineEdit>(&screen, QStringLiteral("T4"));
    // The last voucher is typed in a Persian digit, and Enter in that box prints without F2.
    last->setText(QStringLiteral("۱"));
    QTest::keyClick(last, Qt::Key_Return);
    ASSERT_EQ(printed.size(), 1);
    const report::ReportRequest &r = printed.last();
    EXPECT_EQ(r.name, QStringLiteral("Bedehkar-Driver"));
    // Only voucher 1 is in range, so the driver's credit under voucher 2 is left out. The one
    // driver row totals 1,500,000, which appears both in the request's Jam field and on the
    // screen.
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.rows.first().toMap().value(QStringLiteral("Full_Name")).toString(), QStringLiteral("علي کريمي"));
    EXPECT_EQ(r.fields.value(QStringLiteral("Jam")).toString(), QStringLiteral("1,500,000"));
    EXPECT_EQ(child<QLabel>(&screen, QStringLiteral("J_Adad"))->text(), QStringLiteral("1,500,000"));
    // The words label shows the display form of the request's Mablag-Factor field, so the screen
    // and the paper carry the same words.
    EXPECT_EQ(child<QLabel>(&screen, QStringLiteral("J_Hrof"))->text(),
              visualtext::shown(r.fields.value(QStringLiteral("Mablag-Factor")).toString()));
    // The words carry the currency word, as a ledger's do.
    EXPECT_TRUE(r.fields.value(QStringLiteral("Mablag-Factor")).toString().endsWith(QStringLiteral(" هزار ") + t->session().currencyWord));
    // The currency word is checked to be non-empty, so the endsWith check above actually tests for
    // it.
    EXPECT_FALSE(t->session().currencyWord.isEmpty());
    // Over a range the screen and the paper say the figures are the range's movement.
    EXPECT_TRUE(child<QLabel>(&screen, QStringLiteral("lblGardesh"))->text().contains(QStringLiteral("گردش همين دوره")));
    // The total label sits in a group box whose title says the sum is the period's movement.
    auto *totalBox = qobject_cast<QGroupBox *>(child<QLabel>(&screen, QStringLiteral("J_Adad"))->parentWidget());
    ASSERT_TRUE(totalBox);
    EXPECT_EQ(totalBox->title(), QStringLiteral("جمع گردش دوره"));
    EXPECT_TRUE(r.fields.value(QStringLiteral("Period")).toString().contains(QStringLiteral("گردش همين دوره")));

    // The accounts over the whole ledger, with F2.
    child<QRadioButton>(&screen, QStringLiteral("Opt_THesab"))->setChecked(true);
    // F9 chooses every row and F2 prints. Over the whole ledger only the account's 300,000 debit
    // shows, the movement note is empty, and the Period field names the whole ledger.
    QTest::keyClick(&screen, Qt::Key_F9);
    QTest::keyClick(&screen, Qt::Key_F2);
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(printed.last().name, QStringLiteral("Bedehkar-THesab"));
    EXPECT_EQ(printed.last().rows.size(), 1);
    EXPECT_EQ(child<QLabel>(&screen, QStringLiteral("J_Adad"))->text(), QStringLiteral("300,000"));
    EXPECT_TRUE(child<QLabel>(&screen, QStringLiteral("lblGardesh"))->text().isEmpty());
    EXPECT_EQ(printed.last().fields.value(QStringLiteral("Period")).toString(), QStringLiteral("کل دفتر"));

    // A date range that ends on a day that does not exist is refused with a message.
    QTest::keyClick(&screen, Qt::Key_F11);
    // The end date is cut short before a day is given. F2 then prints nothing new and shows the
    // date error instead.
    child<widgets::JalaliDateEdit>(&screen, QStringLiteral("T2"))->lineEdit()->setText(QStringLiteral("1405/02/"));
    QTest::keyClick(&screen, Qt::Key_F2);
    EXPECT_EQ(printed.size(), 2);
    EXPECT_EQ(t->prompter().lastText(), QStringLiteral("تاريخ وارد شده صحيح نمي باشد."));
}

TEST_F(BalanceScreens, CashFlowPrintsTheChosenColumnOverTheChosenWaybills)
{
    // Three waybills on the same day, with commissions of 40,000, none and 60,000.
    for (const auto &[number, commission] : std::vector<std::pair<QString, qint64>>{{"9", 40'000}, {"10", 0}, {"12", 60'000}})
        insert(QStringLiteral("tbl_Barname_Group"), {{QStringLiteral("ID_Barname"), number},
                                                     {QStringLiteral("Tarikh"), QStringLiteral("1405/02/01")},
                                                     {QStringLiteral("K_Daryafti"), Money::fromRials(commission).raw()}});
    ui::frm_Vojoh_Nagd screen(*context);
    showActive(&screen);
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("گزارش جريان وجوه نقد"));
    auto *column = child<QComboBox>(&screen, QStringLiteral("Cbo"));
    // The column list has nine entries, and entry 5 is commission.
    ASSERT_EQ(column->count(), 9);
    EXPECT_EQ(column->itemText(5), QStringLiteral("کميسيون"));
    column->setCurrentIndex(5);

    QTest::keyClick(&screen, Qt::Key_F12);
    // The range is 9 to 11, which takes in waybills 9 and 10 but not 12 when the numbers are
    // compared as numbers. One row is printed, and the total is waybill 9's 40,000.
    child<QLineEdit>(&screen, QStringLiteral("T4"))->setText(QStringLiteral("9"));
    child<QLineEdit>(&screen, QStringLiteral("T5"))->setText(QStringLiteral("11"));
    QTest::keyClick(&screen, Qt::Key_F2);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed.last().name, QStringLiteral("JVN-Komision"));
    // The report title joins the screen's title and the chosen column's name.
    EXPECT_EQ(printed.last().fields.value(QStringLiteral("Name-Hesab")).toString(), QStringLiteral("گزارش جريان وجوه نقد - کميسيون"));
    EXPECT_EQ(printed.last().rows.size(), 1);
    EXPECT_EQ(child<QLabel>(&screen, QStringLiteral("J_Adad"))->text(), QStringLiteral("40,000"));

    // Nothing chosen in the list: F2 prints nothing.
    column->setCurrentIndex(-1);
    QTest::keyClick(&screen, Qt::Key_F2);
    EXPECT_EQ(printed.size(), 1);
}
