// The hand-voucher screens as a clerk drives them: the receipt and payment screen with its options,
// the enabling rule of Save, F2, Space opening the right picker, the print check box stored at once
// and the printout; the editors correcting and deleting; the expense screens with the equal
// amounts; and the voucher selection opening the editor that each voucher belongs to.
#include "accounting/LedgerCheck.h"
#include "accounting/Vouchers.h"
#include "accounting/ui/ReportPrinting.h"
#include "accounting/ui/VoucherEntryPart.h"
#include "accounting/ui/frm_Mali.h"
#include "accounting/ui/frm_S_Select.h"
#include "accounting/ui/frm_Sabt_Hazine.h"
#include "core/CommandTable.h"
#include "core/OfficeSettings.h"
#include "db/Query.h"
#include "fixtures/TestSession.h"
#include "util/JalaliDate.h"
#include "util/VisualText.h"
#include "widgets/JalaliDateEdit.h"
#include "widgets/MoneyEdit.h"
#include "widgets/Pickers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tavo;
using accounting::HandOption;

namespace {

// Same lookup as in the other screen tests: reports the missing name and returns null.
template <typename T>
T *child(QWidget *screen, const QString &name)
{
    T *w = screen->findChild<T *>(name);
    EXPECT_TRUE(w) << name.toStdString();
    return w;
}

// Selecting all first makes the typed digits replace the box's contents instead of being added to
// them. keyClicks goes through the box's own key handling.
void typeAmount(widgets::MoneyEdit *box, const QString &digits)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, digits);
}

// Answers the next modal picker: records its name and its rows, and chooses the row whose text
// contains `wanted` (or closes it without a choice when none does).
struct PickerAnswer {
    // Object name of the picker that opened.
    QString formName;
    // Header text of the picker's first column.
    QString column;
    // First-column texts, trimmed, in the picker's row order.
    QStringList rows;
    // True only when a row was chosen and the picker accepted it.
    bool chosen = false;
};

// A picker runs its own modal loop, so a key that opens it returns only after it closes. A 20 ms
// timer therefore fires from inside that loop, finds the active PickerDialog, stops itself and
// answers. The timer is parented to the owner and deleted with it. answer is captured by reference
// and must outlive the picker.
void answerPicker(QWidget *owner, PickerAnswer &answer, const QString &wanted)
{
    auto *poll = new QTimer(owner);
    QObject::connect(poll, &QTimer::timeout, [&answer, poll, wanted] {
        auto *picker = qobject_cast<widgets::PickerDialog *>(QApplication::activeModalWidget());
        if (!picker)
            return;
        poll->stop();
        answer.formName = picker->objectName();
        answer.column = picker->grid()->model()->headerData(0, Qt::Horizontal).toString();
        auto *model = picker->grid()->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            // Trimmed, so leading blanks in the listed names do not affect the comparison.
            const QString text = model->index(r, 0).data().toString().trimmed();
            answer.rows << text;
            // A later match replaces an earlier one, so the last row containing the wanted text is
            // chosen.
            if (text.contains(wanted))
                picker->grid()->setCurrentIndex(model->index(r, 0));
        }
        // An empty wanted text never chooses. The picker is then closed with no choice.
        answer.chosen = !wanted.isEmpty() && picker->chooseCurrent();
        if (!answer.chosen)
            picker->reject();
    });
    poll->start(20);
}

} // namespace

class VoucherScreens : public ::testing::Test {
protected:
    // Seeds two accounts and two drivers, each with a display name that has a leading blank, and
    // two expense headings. The first heading's row ID is kept as rent.
    void SetUp() override
    {
        t = test::TestSession::create();
        ASSERT_TRUE(t);
        for (const auto &[id, name] : {std::pair{1, QStringLiteral("رضا احمدي")}, std::pair{2, QStringLiteral("مينا صالحي")}})
            add("tbl_THesab", {{QStringLiteral("ID"), id}, {QStringLiteral("Full_Name"), name},
                               {QStringLiteral("V_Full_Name"), QString(QLatin1Char(' ') + name)}});
        for (const auto &[id, name] : {std::pair{1, QStringLiteral("علي کريمي")}, std::pair{2, QStringLiteral("حسن رسولي")}})
            add("tbl_Driver", {{QStringLiteral("ID"), id}, {QStringLiteral("Full_Name"), name},
                               {QStringLiteral("V_Full_Name"), QString(QLatin1Char(' ') + name)}});
        rent = add("tbl_Hazineha", {{QStringLiteral("ID_Hazine"), QStringLiteral(" 0001")}, {QStringLiteral("Name_Hazine"), QStringLiteral("اجاره دفتر")}});
        add("tbl_Hazineha", {{QStringLiteral("ID_Hazine"), QStringLiteral(" 0002")}, {QStringLiteral("Name_Hazine"), QStringLiteral("قبض برق")}});
        // Every report request from any screen is caught into printed instead of being printed.
        ui::divertReports([this](const report::ReportRequest &r) { printed << r; });
    }
    // Removes the handler so that no later report reaches this fixture's destroyed list.
    void TearDown() override { ui::divertReports({}); }

    // Returns the new row ID. On failure it reports the database's detail text and returns 0.
    qint64 add(const char *table, const QVariantMap &values)
    {
        auto id = db::insertRow(t->db(), QString::fromLatin1(table), values);
        EXPECT_TRUE(id) << id.status().detail().toStdString();
        return id ? id.value() : 0;
    }
    // value() takes the query as successful.
    qint64 count(const QString &sql, const QVariantList &values = {}) { return db::scalar(t->db(), sql, values).value(); }

    template <typename Screen>
    void showActive(Screen &screen)
    {
        screen.show();
        QApplication::setActiveWindow(&screen);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    }

    // Types into boxes 1 to 4. A missing amount becomes "0", so {"10", "10"} fills 10, 10, 0, 0.
    void fill(ui::VoucherEntryPart *part, const QStringList &amounts)
    {
        for (int n = 1; n <= 4; ++n)
            typeAmount(part->box(n), amounts.value(n - 1, QStringLiteral("0")));
    }

    // Passes only when the ledger check runs and finds no problem at all.
    void expectBooksConsistent()
    {
        auto problems = accounting::ledgerProblems(t->db());
        ASSERT_TRUE(problems);
        EXPECT_EQ(problems.value(), QStringList());
    }

    std::unique_ptr<test::TestSession> t;
    qint64 rent = 0;
    QList<report::ReportRequest> printed;
};

TEST_F(VoucherScreens, EscOnAnOpenDropDownListClosesOnlyTheList)
{
    ui::frm_Mali screen(t->session(), t->prompter());
    showActive(screen);
    // An amount is entered first so that the test can show Esc does not clear the screen.
    typeAmount(screen.entry()->box(1), QStringLiteral("12345"));
    screen.list()->setFocus();
    screen.list()->showPopup();
    QWidget *popup = QApplication::activePopupWidget();
    ASSERT_TRUE(popup) << "the list is open";
    // Esc goes to the popup itself, not to the screen.
    QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_FALSE(QApplication::activePopupWidget()) << "the list is closed";
    EXPECT_TRUE(screen.isVisible()) << "the screen stays open";
    EXPECT_EQ(screen.entry()->box(1)->value(), Money::fromRials(12'345)) << "with what was entered";
    // With no list open, Esc closes the screen as before.
    QTest::keyClick(screen.list(), Qt::Key_Escape);
    EXPECT_FALSE(screen.isVisible());
}

TEST_F(VoucherScreens, SaveIsEnabledOnlyWhileTheAmountIsPositiveAndItsPartsAddUpExactly)
{
    ui::frm_Mali screen(t->session(), t->prompter());
    auto *part = screen.entry();
    auto *save = child<QPushButton>(&screen, QStringLiteral("cmd_Save"));
    // A new screen opens on account receipt with the first account, zero amounts, today's date and
    // the words label for zero.
    EXPECT_TRUE(screen.option(HandOption::AccountReceipt)->isChecked());
    EXPECT_EQ(screen.list()->currentText(), QStringLiteral("رضا احمدي"));
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(part->box(n)->text(), QStringLiteral("0"));
    EXPECT_EQ(part->dateBox()->date(), modDate::today());
    EXPECT_EQ(child<QLabel>(&screen, QStringLiteral("J_Hrof"))->text(), QStringLiteral("صفر ريال"));
    EXPECT_FALSE(save->isEnabled());

    struct Case {
        QStringList amounts;   // T1 .. T4
        bool enabled;
        QString remaining;
    };
    const std::vector<Case> cases = {
        {{"0", "0", "0", "0"}, false, "0"},
        {{"500", "300", "0", "100"}, false, "100"},
        {{"1000000", "600000", "400000", "0"}, true, "0"},
        {{"1000", "1000", "0", "0"}, true, "0"},
        {{"1000", "1200", "0", "0"}, false, "-200"},
    };
    // Remaining is T1 minus T2, T3 and T4. For example, 500 − (300 + 0 + 100) = 100 and 1000 −
    // 1200 = −200. Save is on only when T1 is positive and the remaining is exactly 0.
    for (const Case &c : cases) {
        fill(part, c.amounts);
        EXPECT_EQ(save->isEnabled(), c.enabled) << c.amounts.join(u' ').toStdString();
        EXPECT_EQ(child<QLabel>(&screen, QStringLiteral("LBagimande"))->text(), c.remaining) << c.amounts.join(u' ').toStdString();
    }
    // Checked after the last case, where T1 holds 1,000 and 1,200 was typed into T2.
    EXPECT_EQ(child<QLabel>(&screen, QStringLiteral("J_Adad"))->text(), QStringLiteral("1,200"));
    EXPECT_EQ(child<QLabel>(&screen, QStringLiteral("J_Hrof"))->text(), QStringLiteral("يك هزار و دويست ريال"));

    // With no party to choose, Save stays disabled however the amounts stand.
    ASSERT_TRUE(db::Query(t->db(), QStringLiteral("DELETE FROM tbl_THesab")).exec());
    ui::frm_Mali empty(t->session(), t->prompter());
    fill(empty.entry(), {"10", "10"});
    EXPECT_FALSE(child<QPushButton>(&empty, QStringLiteral("cmd_Save"))->isEnabled());
}

TEST_F(VoucherScreens, ADriverPaymentIsSavedWithF2AndTheDriverPickerChoosesThePaidDriver)
{
    ui::frm_Mali screen(t->session(), t->prompter());
    showActive(screen);
    // The driver option turns the caption to the driver caption in display order and reloads the
    // list with both drivers.
    screen.option(HandOption::DriverPayment)->click();
    EXPECT_EQ(screen.nameCaption()->text(), visualtext::shown(QStringLiteral(": نام راننده")));
    EXPECT_EQ(screen.list()->count(), 2);
    EXPECT_EQ(screen.list()->currentText(), QStringLiteral("علي کريمي"));

    // Space on the list: for the driver options the picker lists the drivers.
    PickerAnswer answer;
    // Set before the key press, because the picker blocks until it is answered.
    answerPicker(&screen, answer, QStringLiteral("حسن"));
    screen.list()->setFocus();
    QTest::keyClick(screen.list(), Qt::Key_Space);
    EXPECT_EQ(answer.formName, QStringLiteral("frm_Search"));
    EXPECT_EQ(answer.column, QStringLiteral("نام راننده"));
    // The rows come in the order the drivers were added.
    EXPECT_EQ(answer.rows, (QStringList{QStringLiteral("علي کريمي"), QStringLiteral("حسن رسولي")}));
    EXPECT_EQ(screen.list()->currentText(), QStringLiteral("حسن رسولي"));

    // 250,000 = 200,000 + 50,000, so Save is on.
    fill(screen.entry(), {"250000", "200000", "50000"});
    screen.entry()->descriptionBox()->setText(QStringLiteral("کرايه"));
    ASSERT_TRUE(child<QPushButton>(&screen, QStringLiteral("cmd_Save"))->isEnabled());
    QApplication::setActiveWindow(&screen);   // the closed picker leaves no active window offscreen
    QTest::keyClick(screen.entry()->box(4), Qt::Key_F2);
    EXPECT_EQ(t->prompter().lastTitle(), QStringLiteral("!ثبت شد"));
    // A fresh database gives the first voucher number 1.
    EXPECT_EQ(t->prompter().lastText(), accounting::Posting::savedMessage(1));
    EXPECT_EQ(screen.result(), QDialog::Accepted);
    // The voucher is booked to driver 2, the one picked. The driver payment also writes a debit
    // ledger row for that driver.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Sanad WHERE No_THesab = 'Driver' AND ID_THesab = 2")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Moein WHERE No_THesab = 'Driver' AND ID_THesab = 2 AND Bed > 0")), 1);
    EXPECT_TRUE(printed.isEmpty()) << "the print box was not ticked";
    expectBooksConsistent();

    // For the account options Space opens the account search.
    ui::frm_Mali accounts(t->session(), t->prompter());
    showActive(accounts);
    PickerAnswer accountAnswer;
    answerPicker(&accounts, accountAnswer, QStringLiteral("مينا"));
    accounts.list()->setFocus();
    QTest::keyClick(accounts.list(), Qt::Key_Space);
    EXPECT_EQ(accountAnswer.formName, QStringLiteral("frm_Search1"));
    EXPECT_EQ(accounts.list()->currentText(), QStringLiteral("مينا صالحي"));
}

TEST_F(VoucherScreens, EnterRunsThroughTheAmountsAndTheDateBackToTheOption)
{
    ui::frm_Mali screen(t->session(), t->prompter());
    showActive(screen);
    // The payment option is chosen so that the test can show focus comes back to the option that
    // is checked.
    screen.option(HandOption::AccountPayment)->click();
    auto *part = screen.entry();
    part->box(1)->setFocus();
    const QList<QWidget *> expected = {part->box(2), part->box(3), part->box(4), part->descriptionBox(),
                                       part->dateBox()->lineEdit(), screen.option(HandOption::AccountPayment),
                                       screen.list()};
    // Each Return goes to whatever has focus after the step before, so one broken link moves every
    // later step.
    for (QWidget *next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
}

TEST_F(VoucherScreens, ThePrintChoiceIsStoredAtOnceAndATickedVoucherIsPrinted)
{
    // Reloads the settings from the database on each call, so the checks read the stored value and
    // not the check box.
    auto stored = [this] { return core::OfficeSettings::load(t->db())->printVoucher; };
    ui::frm_Mali screen(t->session(), t->prompter());
    auto *print = child<QCheckBox>(&screen, QStringLiteral("Chk_Print"));
    EXPECT_FALSE(print->isChecked());
    print->click();
    EXPECT_TRUE(stored());
    print->click();
    EXPECT_FALSE(stored());
    // Three clicks leave it ticked for the rest of the test.
    print->click();

    ui::frm_Sabt_Hazine expenses(t->session(), t->prompter());
    EXPECT_TRUE(child<QCheckBox>(&expenses, QStringLiteral("Chk_Print"))->isChecked()) << "every voucher screen reads it";

    fill(screen.entry(), {"75000", "75000"});
    // The screen is never shown, yet a click still saves. Since the box is ticked, that save
    // produces exactly one printout.
    child<QPushButton>(&screen, QStringLiteral("cmd_Save"))->click();
    ASSERT_EQ(printed.size(), 1);
    const report::ReportRequest &r = printed.first();
    EXPECT_EQ(r.name, QStringLiteral("Sanad"));
    EXPECT_EQ(r.fields.value(QStringLiteral("Title")).toString(), QStringLiteral("سند دريافت شماره 1"));
    EXPECT_EQ(r.fields.value(QStringLiteral("Mablag-Factor")).toString(), QStringLiteral("هفتاد و پنج هزار ريال"));
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.rows.first().toMap().value(QStringLiteral("N_THesab")).toString(), QStringLiteral("رضا احمدي"));
    EXPECT_EQ(r.rows.first().toMap().value(QStringLiteral("Mablag_Daryaft")).value<Money>(), Money::fromRials(75'000));
}

TEST_F(VoucherScreens, TheEditorCorrectsInPlaceAndDeletesOnlyWhenConfirmed)
{
    accounting::Vouchers vouchers(t->db(), 1);
    // Posted straight through Vouchers, not through a screen: a driver receipt from driver 2 with
    // one part of 900.
    const qint64 no = vouchers.post({HandOption::DriverReceipt, 2, Money::fromRials(900), {Money::fromRials(900), {}, {}, {}},
                                     QStringLiteral("پيش"), QStringLiteral("1405/02/01")}).value();
    {
        ui::frm_E_Sanad editor(t->session(), t->prompter(), no);
        ASSERT_TRUE(editor.isUsable());
        EXPECT_EQ(editor.windowTitle(), QStringLiteral(" شماره :  ") + QString::number(no));
        EXPECT_TRUE(editor.option(HandOption::DriverReceipt)->isChecked());
        EXPECT_EQ(editor.list()->currentText(), QStringLiteral("حسن رسولي"));
        // The first payment part appears in box 2.
        EXPECT_EQ(editor.entry()->box(2)->value(), Money::fromRials(900));
        EXPECT_EQ(editor.entry()->dateBox()->date(), QStringLiteral("1405/02/01"));
        EXPECT_TRUE(child<QPushButton>(&editor, QStringLiteral("cmd_Save"))->isEnabled());

        // Only the description changes: same number, the ledger row rewritten with it.
        editor.entry()->descriptionBox()->setText(QStringLiteral("پيش پرداخت"));
        // Inside a scope, so the editor is destroyed before the tables are counted.
        editor.confirm();
        EXPECT_EQ(t->prompter().lastText(), accounting::Posting::savedMessage(no));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Sanad")), 1);
    // Still one voucher. Its ledger row now ends with the new description.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Moein WHERE ID_Sanad_Barname = ? AND Moein_Des LIKE ?"),
                    {QString::number(no), QStringLiteral("%پيش پرداخت")}),
              1);

    ui::frm_E_Sanad editor(t->session(), t->prompter(), no);
    auto *del = child<QPushButton>(&editor, QStringLiteral("cmd_Del"));
    // The first answer refuses: the question and its title are shown and the voucher stays. The
    // second accepts, removes the voucher and its ledger rows, and closes the editor as accepted.
    t->prompter().answer(QStringLiteral("خير"));
    del->click();
    EXPECT_EQ(t->prompter().lastText(), accounting::Vouchers::deleteQuestion());
    EXPECT_EQ(t->prompter().lastTitle(), QStringLiteral("  پرســـش؟  "));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Sanad")), 1);
    t->prompter().answer(QStringLiteral("بله"));
    del->click();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Sanad")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Moein")), 0);

    // A voucher that is gone cannot be opened.
    t->prompter().clear();
    ui::frm_E_Sanad gone(t->session(), t->prompter(), no);
    EXPECT_FALSE(gone.isUsable());
    EXPECT_EQ(t->prompter().lastText(), accounting::Vouchers::notFoundMessage());
}

TEST_F(VoucherScreens, AnExpenseIsBookedUnderItsHeadingWhollyOrPartlyPaid)
{
    ui::frm_Sabt_Hazine screen(t->session(), t->prompter());
    showActive(screen);
    // The screen starts on the first heading.
    EXPECT_EQ(screen.list()->currentText(), QStringLiteral("اجاره دفتر"));

    PickerAnswer answer;
    answerPicker(&screen, answer, QStringLiteral("برق"));
    screen.list()->setFocus();
    QTest::keyClick(screen.list(), Qt::Key_Space);
    EXPECT_EQ(answer.formName, QStringLiteral("frm_Search_Hazine"));
    EXPECT_EQ(answer.rows, (QStringList{QStringLiteral("اجاره دفتر"), QStringLiteral("قبض برق")}));
    EXPECT_EQ(screen.list()->currentText(), QStringLiteral("قبض برق"));
    // The picker's choice is undone, so the expense is booked under rent.
    screen.list()->setCurrentIndex(0);

    // The amount paid follows the expense amount while they agree.
    typeAmount(screen.expenseBox(), QStringLiteral("480000"));
    EXPECT_EQ(screen.entry()->box(1)->value(), Money::fromRials(480'000));
    auto *save = child<QPushButton>(&screen, QStringLiteral("cmd_Save"));
    // More paid than the expense, or payment kinds that do not add up, cannot be saved.
    typeAmount(screen.entry()->box(1), QStringLiteral("500000"));
    typeAmount(screen.entry()->box(2), QStringLiteral("500000"));
    EXPECT_FALSE(save->isEnabled());
    // 400,000 paid against a 500,000 part does not add up.
    typeAmount(screen.entry()->box(1), QStringLiteral("400000"));
    EXPECT_FALSE(save->isEnabled());
    // Part of it paid: the rest stays owed under the heading.
    typeAmount(screen.entry()->box(2), QStringLiteral("400000"));
    ASSERT_TRUE(save->isEnabled());
    save->click();
    EXPECT_EQ(t->prompter().lastText(), accounting::Posting::savedMessage(1));
    // Two ledger rows under rent. Debit minus credit is 480,000 − 400,000 = 80,000 still owed,
    // compared in raw units because the query returns them.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Moein WHERE ID_Hazine = ?"), {rent}), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT SUM(Bed) - SUM(Bes) FROM tbl_Moein WHERE ID_Hazine = ?"), {rent}),
              Money::fromRials(80'000).raw());
    expectBooksConsistent();

    // The expense screens word an amount beyond the words range in their own way.
    {
        ui::frm_Sabt_Hazine other(t->session(), t->prompter());
        showActive(other);
        for (widgets::MoneyEdit *box : {other.expenseBox(), other.entry()->box(2)}) {
            // Cleared for each box, so each box must raise the out-of-range message on its own.
            t->prompter().clear();
            typeAmount(box, QStringLiteral("1000000000000"));
            EXPECT_EQ(t->prompter().lastText(), QStringLiteral("عدد خارج از محدوده مي باشد "));
        }
    }

    // Voucher 1 is the expense just saved. The editor reloads both the expense amount and the
    // amount paid.
    ui::frm_Edit_Hazine editor(t->session(), t->prompter(), 1);
    ASSERT_TRUE(editor.isUsable());
    EXPECT_EQ(editor.expenseBox()->value(), Money::fromRials(480'000));
    EXPECT_EQ(editor.entry()->box(1)->value(), Money::fromRials(400'000));
    EXPECT_EQ(editor.list()->currentText(), QStringLiteral("اجاره دفتر"));
    t->prompter().answer(QStringLiteral("بله"));
    child<QPushButton>(&editor, QStringLiteral("cmd_Del"))->click();
    ASSERT_FALSE(t->prompter().shown().isEmpty());
    EXPECT_EQ(t->prompter().shown().last().text, accounting::Vouchers::deleteQuestion());
    // The question's default button is the refusing one, so pressing Enter would keep the voucher.
    // The scripted answer accepts it here.
    EXPECT_EQ(t->prompter().shown().last().defaultCaption(), QStringLiteral("خير")) << "Enter keeps the voucher";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Sanad")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Moein")), 0);
}

TEST_F(VoucherScreens, TheSelectionOpensTheEditorThatTheVoucherBelongsTo)
{
    accounting::Vouchers vouchers(t->db(), 1);
    // A hand voucher and an expense voucher under rent are posted. A voucher row is added that
    // points to a waybill group row.
    const qint64 hand = vouchers.post({HandOption::AccountReceipt, 1, Money::fromRials(10), {Money::fromRials(10), {}, {}, {}},
                                       {}, QStringLiteral("1405/02/01")}).value();
    const qint64 cost = vouchers.post({rent, Money::fromRials(10), Money::fromRials(10), {Money::fromRials(10), {}, {}, {}},
                                       {}, QStringLiteral("1405/02/01")}).value();
    const qint64 waybill = add("tbl_Barname_Group", {{QStringLiteral("ID_Barname"), QStringLiteral("1001")}});
    const qint64 settled = add("tbl_Sanad", {{QStringLiteral("Barname_ID"), waybill}});

    QList<std::pair<QString, QVariant>> opened;
    ui::ScreenRegistry registry;
    for (const char *editor : {"frm_E_Sanad", "frm_Edit_Hazine", "frm_Barname_Edit"}) {
        const QString name = QString::fromLatin1(editor);
        // Each factory only records which editor it would open and the argument it received.
        registry.add(name, [&opened, name](ui::ScreenContext &c) { opened.append({name, c.argument}); });
    }
    ui::ScreenContext context{t->session(), t->prompter(), t->settings()};

    // For a voucher tied to a waybill, the waybill editor opens with the waybill's row ID, not the
    // voucher number.
    const std::vector<std::pair<qint64, std::pair<QString, qint64>>> cases = {
        {hand, {QStringLiteral("frm_E_Sanad"), hand}},
        {cost, {QStringLiteral("frm_Edit_Hazine"), cost}},
        {settled, {QStringLiteral("frm_Barname_Edit"), waybill}},
    };
    for (const auto &[typed, expected] : cases) {
        opened.clear();
        // A fresh selection screen for each case. Return on the number box opens at most one
        // editor and accepts the screen.
        ui::frm_S_Select select(context, &registry);
        EXPECT_EQ(select.windowTitle(), QStringLiteral("  انتخاب سند"));
        select.numberBox()->setText(QString::number(typed));
        QTest::keyClick(select.numberBox(), Qt::Key_Return);
        ASSERT_EQ(opened.size(), 1) << typed;
        EXPECT_EQ(opened.first().first, expected.first);
        EXPECT_EQ(opened.first().second.toLongLong(), expected.second);
        EXPECT_EQ(select.result(), QDialog::Accepted);
    }

    opened.clear();
    ui::frm_S_Select select(context, &registry);
    select.numberBox()->setText(QStringLiteral("777"));
    // With no voucher of that number, OK opens nothing, shows the not-found message and leaves the
    // screen unaccepted.
    child<QPushButton>(&select, QStringLiteral("cmd_OK"))->click();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(t->prompter().lastText(), QStringLiteral(".سندي با اين شماره يافت نشد"));
    EXPECT_NE(select.result(), QDialog::Accepted);
}

TEST(VoucherScreenCommands, TheMainWindowsVoucherCommandsAndTheEditorsTheyRouteToAreRegistered)
{
    QStringList targets;
    // Targets are collected in command-table order, so the comparison also checks their order.
    for (const core::Command &c : core::commandTable())
        if (c.item == QLatin1String("itmD_P") || c.item == QLatin1String("itmHazine") || c.item == QLatin1String("itmE_Asnad"))
            targets << c.target;
    EXPECT_EQ(targets, (QStringList{QStringLiteral("frm_Mali"), QStringLiteral("frm_Sabt_Hazine"), QStringLiteral("frm_S_Select")}));
    // The editors the selection screen opens must be registered too, along with the three command
    // targets.
    targets << QStringLiteral("frm_E_Sanad") << QStringLiteral("frm_Edit_Hazine") << QStringLiteral("frm_Barname_Edit");
    for (const QString &form : targets)
        EXPECT_TRUE(ui::allScreens().has(form)) << form.toStdString();
}
