// The ledger screens of an account and of a driver, the journal, the two voucher lists and a
// driver's waybills: opened by their form names, the party they open on, Space on the party list,
// F4 and F5 choosing the layout, the sums and balance they show, and what they print.
#include "accounting/Balances.h"
#include "accounting/ui/JournalScreens.h"
#include "accounting/ui/PartyLedgerScreen.h"
#include "accounting/ui/ReportPrinting.h"
#include "db/Query.h"
#include "fixtures/TestSession.h"
#include "util/VisualText.h"
#include "waybill/ui/frm_G_Driver.h"
#include "widgets/JalaliDateEdit.h"
#include "widgets/Pickers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tavo;

namespace {

void type(QWidget *w, const QString &text)
{
    // One key event per character, carrying the character as text, so Persian and other non-Latin
    // text reaches the widget as typing would.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

template <typename T = QWidget>
T *child(QWidget *screen, const char *name)
{
    // A missing control is recorded as a failure naming it, and null is returned.
    T *w = screen->findChild<T *>(QString::fromLatin1(name));
    EXPECT_TRUE(w) << "no control " << name;
    return w;
}

void showActive(QWidget *w)
{
    // Shown and made the active window so key clicks sent to the screen reach its window-level
    // keys such as F2.
    w->show();
    QApplication::setActiveWindow(w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
}

// Space on the list opens a search picker; the row found by `typed` is chosen there.
bool pickWithSpace(QWidget *screen, QComboBox *list, const QString &typed)
{
    // Space opens the picker modally, so keyClick below does not return until the picker closes;
    // the timer fires inside that modal loop, and the lambda fills `picked` before keyClick
    // returns.
    bool picked = false;
    auto *poll = new QTimer(screen);
    QObject::connect(poll, &QTimer::timeout, [&picked, poll, typed] {
        // activeModalWidget is null, or not a picker, until the picker is up; the poll then waits
        // for the next tick.
        auto *picker = qobject_cast<widgets::frm_Search *>(QApplication::activeModalWidget());
        if (!picker)
            return;
        // Stopped first so the picker is handled once, even if another tick comes while it closes.
        poll->stop();
        type(picker->searchBox(), typed);
        // If no row matches the typed text, the picker is rejected, so the modal loop still ends
        // and keyClick returns.
        picked = picker->chooseCurrent();
        if (!picked)
            picker->reject();
    });
    // Polls every 20 ms until the picker appears.
    poll->start(20);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Space);
    poll->deleteLater();
    // Stays false if the picker never opened or no row was chosen.
    return picked;
}

} // namespace

class LedgerScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        t = test::TestSession::create();
        ASSERT_TRUE(t);
        // Every report the screens would print is appended to `printed` instead, so tests check
        // the layout name, rows and fields.
        ui::divertReports([this](const report::ReportRequest &r) { printed << r; });
    }
    // Reset with an empty function so later code does not write into this fixture's list after it
    // is destroyed.
    void TearDown() override { ui::divertReports({}); }

    ui::ScreenContext context(QVariant argument = {})
    {
        // The argument is what the screen opens on; the ledger tests pass an account id.
        return ui::ScreenContext{t->session(), t->prompter(), t->settings(), nullptr, argument};
    }
    qint64 addParty(const QString &table, const QString &name)
    {
        // Both name columns get the same name. Returns 0 after recording the failure if the row
        // was not written.
        auto id = db::insertRow(t->db(), table, {{QStringLiteral("Full_Name"), name}, {QStringLiteral("V_Full_Name"), name}});
        EXPECT_TRUE(id);
        return id ? id.value() : 0;
    }
    void addRow(const QString &kind, qint64 party, qint64 voucher, const QString &date, qint64 debit, qint64 credit)
    {
        // One ledger row per call: the kind goes to No_THesab and the amounts are stored in
        // Money's raw units, converted from rials.
        ASSERT_TRUE(db::insertRow(t->db(), QStringLiteral("tbl_Moein"),
                                  {{QStringLiteral("No_THesab"), kind}, {QStringLiteral("ID_THesab"), party},
                                   {QStringLiteral("ID_Sanad"), voucher}, {QStringLiteral("Tarikh"), date},
                                   {QStringLiteral("Bed"), Money::fromRials(debit).raw()},
                                   {QStringLiteral("Bes"), Money::fromRials(credit).raw()}}));
    }
    QString printedName()
    {
        // Empty when nothing was printed, so a comparison fails instead of calling last() on an
        // empty list.
        return printed.isEmpty() ? QString() : printed.last().name;
    }

    std::unique_ptr<test::TestSession> t;
    QList<report::ReportRequest> printed;
};

TEST_F(LedgerScreens, TheMainWindowOpensEveryScreen)
{
    // Each form name must be registered, which is how the main window finds the screen to open.
    for (const char *form : {"frm_Moein", "frm_Moein_Driver", "frm_Rozname", "frm_Sanad_Mamoli", "frm_Sanad_Sotoni", "frm_G_Driver"})
        EXPECT_TRUE(ui::allScreens().has(QString::fromLatin1(form))) << form;
}

TEST_F(LedgerScreens, TheAccountLedgerOpensOnItsAccountShowsTheBalanceAndItsCheckBoxesChooseTheLayout)
{
    // A first account is added so that opening on the second one shows the screen follows its
    // argument, not the first row of the list.
    addParty(QStringLiteral("tbl_THesab"), QStringLiteral("الف"));
    const qint64 account = addParty(QStringLiteral("tbl_THesab"), QStringLiteral("بابک"));
    addRow(QStringLiteral("Customer"), account, 1, QStringLiteral("1405/01/10"), 500000, 0);
    addRow(QStringLiteral("Customer"), account, 2, QStringLiteral("1405/02/05"), 0, 200000);

    // As the account list's double click opens it: on the account of the row.
    auto c = context(account);
    ui::frm_Moein screen(c);
    showActive(&screen);
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("  دفتر معين طرف حساب"));
    EXPECT_EQ(child<QComboBox>(&screen, "Cbo_Customer")->currentText(), QStringLiteral("بابک"));
    EXPECT_EQ(child<QLineEdit>(&screen, "TID")->text(), QString::number(account));
    // The caption is passed through visualtext::shown on screen, so the expected text goes through
    // the same call.
    EXPECT_EQ(child<QCheckBox>(&screen, "Chk1")->text(), visualtext::shown(QStringLiteral("شرح با توضيحات کل سند (F4)")));

    // The second month: January's charge comes forward, so the closing balance is the account's;
    // the sums are the month's own.
    QTest::keyClick(&screen, Qt::Key_F11);
    // After F11 the period is set by the two range boxes, here the whole of month 2.
    child<widgets::JalaliDateEdit>(&screen, "T2")->setDate(QStringLiteral("1405/02/01"));
    child<widgets::JalaliDateEdit>(&screen, "T3")->setDate(QStringLiteral("1405/02/31"));
    QTest::keyClick(&screen, Qt::Key_F2);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed.last().name, QStringLiteral("Moein"));
    // Two printed rows come out although only one ledger row falls in the month.
    EXPECT_EQ(printed.last().rows.size(), 2);
    EXPECT_EQ(printed.last().fields.value(QStringLiteral("N_THesab")).toString(), QStringLiteral("بابک"));
    // Worked figures: the month-1 debit of 500,000 becomes the opening balance on the debtor side;
    // month 2 has no debit and a credit of 200,000, so the closing balance is 500,000 − 200,000 =
    // 300,000, still debtor, also given in words.
    const std::vector<std::pair<const char *, QString>> labels = {
        {"lblBed", "0"},        {"lblBes", "200,000"},  {"lblGhabl", "500,000"},        {"lblGhablSide", "بدهکار"},
        {"J_Adad", "300,000"},  {"lblMande", "بدهکار"}, {"J_Hrof", "سيصد هزار ريال"}};
    for (const auto &[name, text] : labels)
        EXPECT_EQ(child<QLabel>(&screen, name)->text(), text) << name;

    // F4 and F5 toggle the check boxes from any control; the layout follows them.
    const std::vector<std::pair<Qt::Key, QString>> keys = {
        {Qt::Key_F5, "Moein-Ware"}, {Qt::Key_F4, "Moein-Total"}, {Qt::Key_F5, "Moein-Des"}, {Qt::Key_F4, "Moein"}};
    // The four keys go through every combination of the two boxes: F5 alone gives Moein-Ware, both
    // give Moein-Total, F4 alone gives Moein-Des, and neither gives Moein.
    for (const auto &[key, layout] : keys) {
        // The key goes to the account list, not the screen, to show F4 and F5 work while a control
        // has focus.
        QTest::keyClick(child<QComboBox>(&screen, "Cbo_Customer"), key);
        QTest::keyClick(&screen, Qt::Key_F2);
        EXPECT_EQ(printedName(), layout);
    }
    // F8 goes to the account list.
    child<widgets::JalaliDateEdit>(&screen, "T2")->setFocus();
    // F8 is pressed while a date box has focus, so focus must move to the account list.
    QTest::keyClick(&screen, Qt::Key_F8);
    EXPECT_TRUE(child<QComboBox>(&screen, "Cbo_Customer")->hasFocus());
}

TEST_F(LedgerScreens, AOneDayLedgerShowsTheDaysSumsBesideTheLabelledBalancesAndAgreesWithTheAccountList)
{
    const qint64 account = addParty(QStringLiteral("tbl_THesab"), QStringLiteral("سعيد"));
    addRow(QStringLiteral("Customer"), account, 1, QStringLiteral("1405/03/01"), 800000, 0);
    addRow(QStringLiteral("Customer"), account, 2, QStringLiteral("1405/03/20"), 0, 200000);
    addRow(QStringLiteral("Customer"), account, 3, QStringLiteral("1405/04/02"), 250000, 0);

    auto c = context(account);
    ui::frm_Moein screen(c);
    showActive(&screen);
    // After F10 the ledger covers the single day in box T1.
    QTest::keyClick(&screen, Qt::Key_F10);
    child<widgets::JalaliDateEdit>(&screen, "T1")->setDate(QStringLiteral("1405/04/02"));
    QTest::keyClick(&screen, Qt::Key_F2);
    ASSERT_EQ(printed.size(), 1);
    // Worked figures: 800,000 debit less 200,000 credit before the day gives an opening balance of
    // 600,000, debtor side; the day's 250,000 debit makes 600,000 + 250,000 = 850,000 at the
    // close.
    const std::vector<std::pair<const char *, QString>> labels = {
        {"lblBed", "250,000"}, {"lblBes", "0"},          {"lblGhabl", "600,000"}, {"lblGhablSide", "بدهکار"},
        {"J_Adad", "850,000"}, {"lblMande", "بدهکار"}, {"J_Hrof", "هشتصد و پنجاه هزار ريال"}};
    for (const auto &[name, text] : labels)
        EXPECT_EQ(child<QLabel>(&screen, name)->text(), text) << name;
    // Each figure has its caption.
    QStringList captions;
    // Every label's text is collected so each caption can be found exactly once, wherever it sits.
    for (const QLabel *l : screen.findChildren<QLabel *>())
        captions << l->text();
    for (const QString &caption : {QStringLiteral("جمع بدهکار دوره"), QStringLiteral("جمع بستانکار دوره"),
                                   QStringLiteral("مانده از قبل"), QStringLiteral("مانده پايان دوره")})
        EXPECT_EQ(captions.filter(caption).size(), 1) << caption.toStdString();
    // The printout carries the same figures.
    const QVariantMap &fields = printed.last().fields;
    // The printout's fields carry the same formatted figures as the labels.
    EXPECT_EQ(fields.value(QStringLiteral("Jam-Bed")).toString(), QStringLiteral("250,000"));
    EXPECT_EQ(fields.value(QStringLiteral("Mande-Ghabl")).toString(), QStringLiteral("600,000"));
    EXPECT_EQ(fields.value(QStringLiteral("Mablag")).toString(), QStringLiteral("850,000"));

    // The closing balance is the account's balance in the list of debtors over the whole ledger.
    auto debtors = accounting::Balances(t->db()).run(accounting::PartyKind::Customer, accounting::BalanceList::Debtors,
                                                     accounting::BalanceFilter::none());
    // The balance list covers the whole ledger, later rows included, and must give the account the
    // same 850,000 the one-day screen shows at its close.
    ASSERT_TRUE(debtors);
    ASSERT_EQ(debtors->rows.size(), 1);
    // Money::format gives the same grouped text as the label, so the two compare as strings.
    EXPECT_EQ(debtors->rows.first().toMap().value(QStringLiteral("Mande_Bed")).value<Money>().format(),
              child<QLabel>(&screen, "J_Adad")->text());
}

TEST_F(LedgerScreens, TheDriverLedgerTakesItsDriverFromTheDriverPickerAndAnEmptyLedgerHasBalanceZero)
{
    addParty(QStringLiteral("tbl_Driver"), QStringLiteral("رضا"));
    const qint64 driver = addParty(QStringLiteral("tbl_Driver"), QStringLiteral("محمود"));
    addRow(QStringLiteral("Driver"), driver, 1, QStringLiteral("1405/01/10"), 0, 90000);
    auto c = context();
    ui::frm_Moein_Driver screen(c);
    showActive(&screen);
    auto *list = child<QComboBox>(&screen, "Cbo_Driver");
    // Opened without an argument, the screen starts on the first driver added, who has no rows.
    EXPECT_EQ(list->currentText(), QStringLiteral("رضا"));

    // A driver without rows: an empty ledger with balance 0.
    QTest::keyClick(&screen, Qt::Key_F2);
    ASSERT_EQ(printed.size(), 1);
    // The first driver's ledger prints with no rows, and its balance shows as 0 and in words.
    EXPECT_TRUE(printed.last().rows.isEmpty());
    EXPECT_EQ(child<QLabel>(&screen, "J_Adad")->text(), QStringLiteral("0"));
    EXPECT_EQ(child<QLabel>(&screen, "J_Hrof")->text(), QStringLiteral("صفر ريال"));

    // Typing the start of the name in the picker is enough to choose the second driver.
    EXPECT_TRUE(pickWithSpace(&screen, list, QStringLiteral("محم")));
    EXPECT_EQ(list->currentText(), QStringLiteral("محمود"));
    // Made active again because the modal picker took the active window.
    showActive(&screen);
    QTest::keyClick(&screen, Qt::Key_F2);
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(printed.last().fields.value(QStringLiteral("Party-Title")).toString(), QStringLiteral("دفتر معين راننده"));
    EXPECT_EQ(printed.last().fields.value(QStringLiteral("N_THesab")).toString(), QStringLiteral("محمود"));
    // The driver's only row is a credit of 90,000, so the balance is on the creditor side.
    EXPECT_EQ(child<QLabel>(&screen, "lblMande")->text(), QStringLiteral("بستانکار"));
}

TEST_F(LedgerScreens, TheJournalAndVoucherListsPrintTheLayoutTheirCheckBoxChooses)
{
    // Three vouchers on one date, listed as rows by the column voucher list; the journal is given
    // one ledger row.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(db::insertRow(t->db(), QStringLiteral("tbl_Sanad"), {{QStringLiteral("Tarikh"), QStringLiteral("1405/01/10")}}));
    addRow(QStringLiteral("Customer"), 1, 1, QStringLiteral("1405/01/10"), 1000, 0);

    auto c = context();
    ui::frm_Rozname journal(c);
    showActive(&journal);
    EXPECT_EQ(journal.windowTitle(), QStringLiteral("  دفتر روزنامه"));
    QTest::keyClick(&journal, Qt::Key_F9);
    QTest::keyClick(&journal, Qt::Key_F2);
    EXPECT_EQ(printedName(), QStringLiteral("Rozname"));
    // The journal prints the one ledger row.
    EXPECT_EQ(printed.last().rows.size(), 1);
    // F4 ticks the description box; printing again switches to the layout ending in -Des.
    QTest::keyClick(&journal, Qt::Key_F4);
    EXPECT_TRUE(child<QCheckBox>(&journal, "Chk_Des")->isChecked());
    QTest::keyClick(&journal, Qt::Key_F2);
    EXPECT_EQ(printedName(), QStringLiteral("Rozname-Des"));
    journal.close();

    ui::frm_Sanad_Mamoli normal(c);
    showActive(&normal);
    // The normal voucher list has no check box at all, so it prints a single layout.
    EXPECT_FALSE(normal.findChild<QCheckBox *>());
    QTest::keyClick(&normal, Qt::Key_F10);
    auto *one = child<QLineEdit>(&normal, "T1");
    // The box text is selected so the typed digit replaces it.
    one->selectAll();
    // A Persian digit 2; the printed rows show it is read as voucher 2.
    type(one, QStringLiteral("۲"));
    // Return in the box prints straight away, without F2.
    QTest::keyClick(one, Qt::Key_Return);
    EXPECT_EQ(printedName(), QStringLiteral("Sanad"));
    ASSERT_EQ(printed.last().rows.size(), 1);
    EXPECT_EQ(printed.last().rows.first().toMap().value(QStringLiteral("Sanad_ID")).toLongLong(), 2);
    normal.close();

    ui::frm_Sanad_Sotoni columns(c);
    showActive(&columns);
    EXPECT_EQ(columns.windowTitle(), QStringLiteral("گزارش اسنـاد به صورت ستوني"));
    QTest::keyClick(&columns, Qt::Key_F9);
    QTest::keyClick(&columns, Qt::Key_F2);
    EXPECT_EQ(printedName(), QStringLiteral("Sanad-Sotoni"));
    // One row for each of the three vouchers.
    EXPECT_EQ(printed.last().rows.size(), 3);
    QTest::keyClick(&columns, Qt::Key_F4);
    QTest::keyClick(&columns, Qt::Key_F2);
    EXPECT_EQ(printedName(), QStringLiteral("Sanad-Sotoni-Des"));
}

TEST_F(LedgerScreens, ADriversWaybillsPrintInTheRegisterLayoutUnderTheDriversName)
{
    const qint64 driver = addParty(QStringLiteral("tbl_Driver"), QStringLiteral("محمود"));
    // Two waybills, numbers 7 and 8, both for the one driver, which is why two rows print.
    for (const char *number : {"7", "8"})
        ASSERT_TRUE(db::insertRow(t->db(), QStringLiteral("tbl_Barname_Group"),
                                  {{QStringLiteral("ID_Barname"), QString::fromLatin1(number)},
                                   {QStringLiteral("ID_Driver"), driver},
                                   {QStringLiteral("Tarikh"), QStringLiteral("1405/01/10")}}));
    auto c = context();
    ui::frm_G_Driver screen(c);
    showActive(&screen);
    EXPECT_EQ(child<QComboBox>(&screen, "Cbo_Driver")->currentText(), QStringLiteral("محمود"));
    QTest::keyClick(&screen, Qt::Key_F9);
    QTest::keyClick(&screen, Qt::Key_F2);
    EXPECT_EQ(printedName(), QStringLiteral("Daftar-Barame"));
    EXPECT_EQ(printed.last().rows.size(), 2);
    // The printed name field carries a caption before the driver's name.
    EXPECT_EQ(printed.last().fields.value(QStringLiteral("Driver_Name")).toString(), QStringLiteral("نام راننده : محمود"));
}

TEST_F(LedgerScreens, WithoutPartiesThereIsNothingToPrint)
{
    auto c = context();
    ui::frm_Moein accounts(c);
    ui::frm_Moein_Driver drivers(c);
    ui::frm_G_Driver waybills(c);
    // With no accounts or drivers, each of the three screens keeps its print button disabled; the
    // object name is streamed so a failure names the screen.
    for (QWidget *screen : std::initializer_list<QWidget *>{&accounts, &drivers, &waybills})
        EXPECT_FALSE(child<QPushButton>(screen, "cmd_Print")->isEnabled()) << screen->objectName().toStdString();
}
