// The waybill screens as a clerk drives them: a waybill from entry through settlement with the
// printed copies, the keys and messages of the entry screen, the settlement's split and Space key,
// editing with Cancel restoring the stored waybill, a settled waybill worked out again, the
// waybill's own names kept, deletion, and the selection screens.
#include "accounting/LedgerCheck.h"
#include "core/OfficeSettings.h"
#include "db/Query.h"
#include "fixtures/ProgramLook.h"
#include "fixtures/TestSession.h"
#include "util/JalaliDate.h"
#include "util/VisualText.h"
#include "waybill/Waybills.h"
#include "waybill/ui/GoodsLineModel.h"
#include "waybill/ui/WaybillSelect.h"
#include "waybill/ui/frm_Barname_Add.h"
#include "waybill/ui/frm_Check_Barname.h"
#include "waybill/ui/frm_Daftar_Barname.h"
#include "widgets/FocusReturn.h"
#include "widgets/JalaliDateEdit.h"
#include "widgets/MoneyEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tavo;
using records::LookupTable;

namespace {

void typeInto(QWidget *w, const QString &text)
{
    // Each character goes as text with no key code, so characters without a Latin key, such as
    // Persian digits, still reach the widget.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Types keys where the focus is, as a keyboard does: the first key of a grid cell opens its
// editor, which takes the rest; "\r" is Enter, after which the editor stores its text.
void typeAtFocus(const QString &keys)
{
    // The focus widget is looked up again for each key because the first key on a grid cell opens
    // an editor that takes the focus. processEvents after each key lets the editor open or commit
    // before the next key. Characters go out as Latin key codes, so only digits, a point and Enter
    // fit here.
    for (const QChar ch : keys) {
        if (ch == u'\r')
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
        QCoreApplication::processEvents();
    }
}

// Types an amount into a money box as a user does (select all, then digits).
void typeAmount(widgets::MoneyEdit *box, const QString &digits)
{
    box->setFocus();
    // Selecting all first makes the typed digits replace the current amount instead of being
    // inserted into it.
    box->selectAll();
    QTest::keyClicks(box, digits);
}

} // namespace

class WaybillScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        t = test::TestSession::create();
        ASSERT_TRUE(t);
        // Inserts a row and returns its id. On failure it records the status detail as a non-fatal
        // failure and returns 0, so SetUp goes on with the remaining rows.
        auto add = [&](const char *table, const QVariantMap &values) {
            auto id = db::insertRow(t->db(), QString::fromLatin1(table), values);
            EXPECT_TRUE(id) << id.status().detail().toStdString();
            return id ? id.value() : 0;
        };
        // Adds two senders, one receiver, one origin, one destination, a customer account and a
        // driver taking 10 percent. The second sender's id is kept for the row picker, and the
        // customer's for confirmed entries.
        add("tbl_Frestande", {{QStringLiteral("Frestande"), QStringLiteral("شرکت آلفا")}});
        secondSender = add("tbl_Frestande", {{QStringLiteral("Frestande"), QStringLiteral("کارخانه گاما")}});
        add("tbl_Girande", {{QStringLiteral("Girande"), QStringLiteral("فروشگاه بتا")}});
        add("tbl_Mabda", {{QStringLiteral("Mabda"), QStringLiteral("تهران")}});
        add("tbl_Magsad", {{QStringLiteral("Magsad"), QStringLiteral("مشهد")}});
        customer = add("tbl_THesab", {{QStringLiteral("Full_Name"), QStringLiteral("رضا احمدي")}});
        add("tbl_Driver", {{QStringLiteral("Full_Name"), QStringLiteral("علي کريمي")},
                           {QStringLiteral("Car_Name"), QStringLiteral("کاميون")},
                           {QStringLiteral("Driver_Darsad"), 10.0}});
        // The goods row that every goods picker in these tests hands out: its table id, code, name
        // and unit.
        rice = {add("tbl_Kala", {{QStringLiteral("Kala_Name"), QStringLiteral("برنج")}, {QStringLiteral("Unit"), QStringLiteral("کيسه")}}),
                QStringLiteral("K1"), QStringLiteral("برنج"), QStringLiteral("کيسه")};
        // Office rates behind the settlement figures below: garage 5 and terminal 3 percent, an
        // asset amount of 15,000 rials and both extra copies printed. Premium band i costs 1,000 ×
        // (i + 1) rials, so the second band costs 2,000.
        auto office = core::OfficeSettings::load(t->db()).value();
        office.garagePercent = 5;
        office.terminalPercent = 3;
        office.assetAmount = Money::fromRials(15'000);
        office.printDriverCopy = true;
        office.printArchiveCopy = true;
        for (int i = 0; i < core::OfficeSettings::PremiumCount; ++i)
            office.premiums[std::size_t(i)] = Money::fromRials(1'000 * (i + 1));
        ASSERT_TRUE(office.save(t->db()));
    }

    // The entry screen with a goods picker that chooses rice and a settlement opener that lets the
    // test drive the settlement screen.
    std::unique_ptr<ui::frm_Barname_Add> openEntry()
    {
        // The row picker logs every table it is asked for and answers only for the sender list,
        // with the second sender. The settlement opener defers to settle, and with none set it
        // reports a cancelled settlement.
        auto form = std::make_unique<ui::frm_Barname_Add>(t->session(), t->prompter());
        form->setGoodsPicker([this] { return std::optional<records::GoodsRow>(rice); });
        form->setRowPicker([this](LookupTable table) -> std::optional<records::PickedRow> {
            pickedTables << int(table);
            if (table == LookupTable::Senders)
                return records::PickedRow{secondSender, QStringLiteral("کارخانه گاما")};
            return std::nullopt;
        });
        form->setSettlementOpener([this](qint64 id) { return settle ? settle(id) : false; });
        form->show();
        QApplication::setActiveWindow(form.get());
        // The form must be active so key clicks reach it.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }

    template <typename T>
    static T *find(QWidget *form, const char *name)
    {
        T *w = form->findChild<T *>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }

    qint64 count(const QString &sql)
    {
        // Runs a single-value query and takes its value without checking the result.
        return db::scalar(t->db(), sql).value();
    }

    std::unique_ptr<test::TestSession> t;
    qint64 secondSender = 0, customer = 0;
    records::GoodsRow rice;
    QList<int> pickedTables;
    // Set by a test before Confirm. It receives the waybill id and returns whether the settlement
    // was saved.
    std::function<bool(qint64)> settle;
    QList<report::ReportRequest> printed;
};

TEST_F(WaybillScreens, AWaybillFromEntryThroughSettlementToItsPrintedCopies)
{
    auto form = openEntry();
    // Opening the entry screen already stores a waybill row, and the screen exposes that row's id.
    const qint64 id = form->waybillId();
    ASSERT_GT(id, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Barname_Group")), 1) << "appended at once";
    auto *number = find<QLineEdit>(form.get(), "T3");
    EXPECT_EQ(number->text(), QString()) << "the first waybill of the year is typed";
    EXPECT_EQ(find<widgets::JalaliDateEdit>(form.get(), "T4")->date(), modDate::today());
    EXPECT_EQ(find<QComboBox>(form.get(), "Cbo_Ferestande")->currentText(), QStringLiteral("شرکت آلفا"));
    auto *save = find<QPushButton>(form.get(), "cmd_Save");
    // Confirm stays disabled while the number is empty.
    EXPECT_FALSE(save->isEnabled());

    // Space on the sender list opens the search picker; its choice is shown.
    auto *senders = find<QComboBox>(form.get(), "Cbo_Ferestande");
    senders->setFocus();
    QTest::keyClick(senders, Qt::Key_Space);
    // Exactly one lookup is made, for the sender table.
    EXPECT_EQ(pickedTables, QList<int>{int(LookupTable::Senders)});
    EXPECT_EQ(senders->currentText(), QStringLiteral("کارخانه گاما"));
    EXPECT_TRUE(find<QWidget>(form.get(), "lblHint")->isVisible()) << "the hint shows while a list has the focus";

    number->setFocus();
    typeInto(number, QStringLiteral("۱۰۰۱"));
    // Persian digits typed into the number box are stored as Latin digits.
    EXPECT_EQ(number->text(), QStringLiteral("1001"));
    EXPECT_FALSE(find<QWidget>(form.get(), "lblHint")->isVisible());
    // Leaving the list hides the hint, and with a number present Confirm is enabled.
    ASSERT_TRUE(save->isEnabled());

    // Confirm without goods.
    save->click();
    // Confirming before any goods line is added gives an error prompt instead of going on.
    EXPECT_EQ(t->prompter().lastText(), QStringLiteral(".کالايي درج نشده است"));
    EXPECT_EQ(t->prompter().lastTitle(), QStringLiteral("!خطا"));

    // F6 adds a goods line; count and weight are typed in the grid.
    QTest::keyClick(form.get(), Qt::Key_F6);
    // F6 runs the goods picker, which yields rice, and adds one line. The count cell is editable
    // and the name cell is not.
    ui::GoodsLineModel *goods = form->goods();
    ASSERT_EQ(goods->rowCount(), 1);
    EXPECT_TRUE(goods->flags(goods->index(0, ui::GoodsLineModel::Count)) & Qt::ItemIsEditable);
    EXPECT_FALSE(goods->flags(goods->index(0, ui::GoodsLineModel::Name)) & Qt::ItemIsEditable);
    // The keyboard: the new line's count is typed straight away, Enter goes on to its weight,
    // Enter after the weight goes to cmd_Add.
    auto *grid = find<QTableView>(form.get(), "DataGrid");
    // The new line's count cell is current and the grid holds the focus, so typing goes straight
    // into it.
    ASSERT_EQ(grid->currentIndex(), goods->index(0, ui::GoodsLineModel::Count));
    EXPECT_TRUE(grid->hasFocus());
    typeAtFocus(QStringLiteral("12\r"));
    EXPECT_EQ(grid->currentIndex(), goods->index(0, ui::GoodsLineModel::Weight));
    typeAtFocus(QStringLiteral("3.5\r"));
    EXPECT_TRUE(find<QPushButton>(form.get(), "cmd_Add")->hasFocus());
    EXPECT_EQ(goods->data(goods->index(0, ui::GoodsLineModel::Count), Qt::EditRole).toString(), QStringLiteral("12"));
    EXPECT_EQ(goods->data(goods->index(0, ui::GoodsLineModel::Weight), Qt::EditRole).toString(), QStringLiteral("3.5"));

    // The settlement: Confirm stays disabled until the split matches the total exactly.
    bool settledOnScreen = false;
    // Stands in for the settlement step the entry screen opens on Confirm. It builds the
    // settlement screen over the new waybill, parented to the entry form, and drives it to a saved
    // voucher.
    settle = [&](qint64 waybillId) -> bool {
        ui::frm_Check_Barname s(t->session(), t->prompter(), waybillId, form.get());
        s.setReportShower([&](const report::ReportRequest &r) { printed << r; });
        s.show();
        QApplication::setActiveWindow(&s);
        EXPECT_FALSE(s.isEditMode());
        EXPECT_TRUE(visualtext::withoutMarks(find<QLabel>(&s, "lblWaybill")->text()).startsWith(QStringLiteral("بارنامه شماره 1001")));
        EXPECT_EQ(s.box(4)->value(), Money::fromRials(15'000)) << "the asset amount of the settings";
        auto *ok = find<QPushButton>(&s, "cmd_Save");
        // A freight of 1,000,000 gives garage 5% = 50,000, terminal 3% = 30,000 and driver 10% =
        // 100,000. With the 15,000 asset amount, the total is 1,000,000 + 15,000 + 50,000 + 30,000
        // + 100,000 = 1,195,000.
        typeAmount(s.box(1), QStringLiteral("1000000"));
        EXPECT_EQ(s.box(9)->value(), Money::fromRials(50'000));
        EXPECT_EQ(s.box(10)->value(), Money::fromRials(30'000));
        EXPECT_EQ(s.box(11)->value(), Money::fromRials(100'000));
        EXPECT_EQ(s.box(12)->value(), Money::fromRials(1'195'000));
        // This value falls in the second premium band, so box 3 takes 2,000 and the total rises to
        // 1,197,000.
        typeAmount(s.box(2), QStringLiteral("200000001"));
        EXPECT_EQ(s.box(3)->value(), Money::fromRials(2'000)) << "the premium of the second band";
        const Money total = s.box(12)->value();
        EXPECT_EQ(total, Money::fromRials(1'197'000));
        EXPECT_FALSE(ok->isEnabled());
        // 500,000 received leaves 697,000. J_Adad shows what has been received and LBagimande what
        // is left, and Confirm waits for a remainder of exactly zero.
        typeAmount(s.box(13), QStringLiteral("500000"));
        EXPECT_FALSE(ok->isEnabled());
        EXPECT_EQ(find<QLabel>(&s, "J_Adad")->text(), QStringLiteral("500,000"));
        EXPECT_EQ(find<QLabel>(&s, "LBagimande")->text(), (total - Money::fromRials(500'000)).format());
        // Space in the credit box moves what is left into it.
        s.box(15)->setFocus();
        // Space fills box 15 with the 697,000 still unpaid.
        QTest::keyClick(s.box(15), Qt::Key_Space);
        EXPECT_EQ(s.box(15)->value(), total - Money::fromRials(500'000));
        EXPECT_TRUE(ok->isEnabled());
        typeAmount(s.box(16), QStringLiteral("1"));
        // An amount over the total disables Confirm too; typing 0 back restores the exact split.
        EXPECT_FALSE(ok->isEnabled()) << "one rial over";
        typeAmount(s.box(16), QStringLiteral("0"));
        EXPECT_TRUE(ok->isEnabled());
        // F2 confirms the settlement, after which the entry form closes as well.
        QTest::keyClick(&s, Qt::Key_F2);
        settledOnScreen = s.result() == QDialog::Accepted;
        return settledOnScreen;
    };
    // F2 on the entry screen is Confirm, which reaches settle through the opener.
    QTest::keyClick(form.get(), Qt::Key_F2);
    ASSERT_TRUE(settledOnScreen);
    EXPECT_EQ(form->result(), QDialog::Accepted) << "the entry screen closes after the settlement";

    // The single voucher row written by the settlement. Its number must appear in the success
    // prompt and on the detail copy.
    const qint64 voucher = db::scalar(t->db(), QStringLiteral("SELECT Sanad_ID FROM tbl_Sanad")).value();
    EXPECT_EQ(t->prompter().lastText(), QStringLiteral(".عمليات طي سند شماره   ' ") + QString::number(voucher)
                                            + QStringLiteral(" '   ثبت شد"));
    EXPECT_EQ(t->prompter().lastTitle(), QStringLiteral("!ثبت شد"));
    // Two copies are printed: the waybill first, then the detail copy.
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(printed[0].name, QStringLiteral("Barname"));
    EXPECT_EQ(printed[1].name, QStringLiteral("Barname-Detail"));
    EXPECT_EQ(printed[1].fields.value(QStringLiteral("Sanad_ID")).toString(), QString::number(voucher));
    EXPECT_EQ(printed[1].fields.value(QStringLiteral("No_Mande")).toString(), QStringLiteral("بدهکاري"));
    EXPECT_TRUE(printed[1].fields.value(QStringLiteral("Mablag-Factor")).toString().endsWith(QStringLiteral("ريال")));

    // Reloaded from the store, the waybill keeps the typed number, the sender picked with Space
    // and the settlement kind in N_Tasvie.
    auto w = waybill::Waybills(t->db(), 1).load(id).value();
    EXPECT_EQ(w.number, QStringLiteral("1001"));
    EXPECT_EQ(w.sender, QStringLiteral("کارخانه گاما"));
    EXPECT_EQ(w.columns.value(QStringLiteral("N_Tasvie")).toString(), QStringLiteral("نقد + نسيه"));
    // The ledger check must find no problem with the rows the settlement wrote.
    auto problems = accounting::ledgerProblems(t->db());
    ASSERT_TRUE(problems);
    EXPECT_EQ(problems.value(), QStringList());
}

TEST_F(WaybillScreens, ThePrintOptionsAreStoredAtOnce)
{
    const qint64 id = waybill::Waybills(t->db(), 1).start(QStringLiteral("1405/02/01")).value();
    ui::frm_Check_Barname s(t->session(), t->prompter(), id);
    // Toggling the driver-copy box writes the office settings at once, with no Confirm, and leaves
    // the archive-copy flag alone.
    find<QCheckBox>(&s, "chk_Driver_Print")->setChecked(false);
    EXPECT_FALSE(core::OfficeSettings::load(t->db())->printDriverCopy);
    EXPECT_TRUE(core::OfficeSettings::load(t->db())->printArchiveCopy);
    find<QCheckBox>(&s, "chk_Driver_Print")->setChecked(true);
    EXPECT_TRUE(core::OfficeSettings::load(t->db())->printDriverCopy);
}

// Shares are whole rials, so a freight that gives a fraction is settled with whole typed amounts;
// a point is not typed, and the words say the figure shown. A waybill stored with fractions is
// shown as stored, its words with the fraction.
TEST_F(WaybillScreens, SharesAreWholeRialsAndAStoredFractionIsShownAsStored)
{
    waybill::Waybills store(t->db(), 1);
    // A confirmed waybill with one line of 10 at 2.5, opened straight in the settlement screen.
    const qint64 id = store.start(QStringLiteral("1405/02/01")).value();
    const auto line = store.addLine(id, {rice.id, rice.name, rice.unit});
    ASSERT_TRUE(line);
    ASSERT_TRUE(store.setLineAmounts(line->lineId, 10, 2.5));
    ASSERT_TRUE(store.confirm(id, {QStringLiteral("1001"), QStringLiteral("1405/02/01"), {}, 1, 1, 1, 1, customer, 1}));

    ui::frm_Check_Barname s(t->session(), t->prompter(), id);
    s.setReportShower([](const report::ReportRequest &) {});
    s.show();
    QApplication::setActiveWindow(&s);
    // The asset amount is zeroed, so the total is only the freight and its shares.
    typeAmount(s.box(4), QStringLiteral("0"));
    typeAmount(s.box(1), QStringLiteral("55"));
    // Garage 5, terminal 3 and driver 10 percent of 55 rials: 2.75, 1.65 and 5.5, each rounded.
    const struct {
        int box;
        const char *shown;
    } boxes[] = {{1, "55"}, {9, "3"}, {10, "2"}, {11, "6"}, {12, "66"}};
    for (const auto &b : boxes)
        EXPECT_EQ(s.box(b.box)->text(), QString::fromLatin1(b.shown)) << "T" << b.box;
    // 60 in cash leaves 6. Typing 5.9 drops the point and the box reads 59, so 6 is typed to
    // settle exactly 66.
    typeAmount(s.box(13), QStringLiteral("60"));
    typeAmount(s.box(14), QStringLiteral("5.9"));
    EXPECT_EQ(s.box(14)->text(), QStringLiteral("59")) << "no point in an amount";
    typeAmount(s.box(14), QStringLiteral("6"));
    EXPECT_EQ(find<QLabel>(&s, "J_Adad")->text(), QStringLiteral("66"));
    EXPECT_EQ(find<QLabel>(&s, "J_Hrof")->text(), QStringLiteral("شصت و شش ريال"));
    ASSERT_TRUE(find<QPushButton>(&s, "cmd_Save")->isEnabled());
    // confirm() is called directly rather than through a key.
    s.confirm();
    ASSERT_TRUE(s.savedVoucher());

    // The same waybill as stored before shares were whole rials.
    ASSERT_TRUE(db::updateRow(t->db(), QStringLiteral("tbl_Barname_Group"), id,
                              {{QStringLiteral("D_Karag"), Money::parse(QStringLiteral("2.75"))->raw()},
                               {QStringLiteral("D_Payane"), Money::parse(QStringLiteral("1.65"))->raw()},
                               {QStringLiteral("D_Ranande"), Money::parse(QStringLiteral("5.5"))->raw()},
                               {QStringLiteral("Jame_Kol"), Money::parse(QStringLiteral("64.9"))->raw()},
                               {QStringLiteral("M_Nagdi"), Money::parse(QStringLiteral("60"))->raw()},
                               {QStringLiteral("M_Cheq"), Money::parse(QStringLiteral("4.9"))->raw()}}));
    // A fresh settlement screen over those rows shows each fraction as stored. Because the split
    // matches, the remainder is 0 and no changes line appears.
    ui::frm_Check_Barname stored(t->session(), t->prompter(), id);
    stored.show();
    const struct {
        int box;
        const char *shown;
    } asStored[] = {{9, "2.75"}, {10, "1.65"}, {11, "5.5"}, {12, "64.9"}, {14, "4.9"}};
    for (const auto &b : asStored)
        EXPECT_EQ(stored.box(b.box)->text(), QString::fromLatin1(b.shown)) << "T" << b.box;
    EXPECT_EQ(find<QLabel>(&stored, "J_Adad")->text(), QStringLiteral("64.9"));
    EXPECT_EQ(find<QLabel>(&stored, "J_Hrof")->text(), QStringLiteral("شصت و چهار و نه دهم ريال"));
    EXPECT_EQ(find<QLabel>(&stored, "LBagimande")->text(), QStringLiteral("0"));
    EXPECT_FALSE(find<QLabel>(&stored, "lblChanges")->isVisible());
}

TEST_F(WaybillScreens, DuplicateNumberCancelAndTheEscGuard)
{
    {
        // Scoped so the first entry screen is destroyed before the second one opens.
        auto first = openEntry();
        QTest::keyClick(first.get(), Qt::Key_F6);
        typeInto(find<QLineEdit>(first.get(), "T3"), QStringLiteral("700"));
        settle = [](qint64) { return false; };   // the settlement is cancelled
        find<QPushButton>(first.get(), "cmd_Save")->click();
        // A cancelled settlement leaves the entry screen open with no result.
        EXPECT_EQ(first->result(), 0) << "stays open when the settlement is cancelled";
        // Writing a voucher id onto the row makes it count as settled, so the second Confirm, with
        // an opener that reports success, finishes it as waybill 700.
        ASSERT_TRUE(db::updateRow(t->db(), QStringLiteral("tbl_Barname_Group"), first->waybillId(),
                                  {{QStringLiteral("Sanad_ID"), 99}}));   // as if settled
        first->setSettlementOpener([](qint64) { return true; });
        find<QPushButton>(first.get(), "cmd_Save")->click();
    }
    auto form = openEntry();
    // The next entry screen proposes 701, one more than 700.
    EXPECT_EQ(find<QLineEdit>(form.get(), "T3")->text(), QStringLiteral("701"));
    QTest::keyClick(form.get(), Qt::Key_F6);
    auto *number = find<QLineEdit>(form.get(), "T3");
    number->clear();
    typeInto(number, QStringLiteral("700"));
    // Typing 700 again stops Confirm with a duplicate-number error. The error names the account of
    // the earlier waybill and offers a single button.
    find<QPushButton>(form.get(), "cmd_Save")->click();
    EXPECT_EQ(t->prompter().lastText(), QStringLiteral(".شماره بارنامه وارد شده تکراري مي باشد\n"
                                                       ".شماره بارنامه  ' 700 '  قبلا به نام  ' رضا احمدي '  ثبت شده است"));
    EXPECT_EQ(t->prompter().shown().last().buttons, QStringList{QStringLiteral("    تاييد    ")});

    // The first Esc on a list only arms the guard; the next asks to leave.
    auto *list = find<QComboBox>(form.get(), "Cbo_Girande");
    list->setFocus();
    t->prompter().clear();
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_TRUE(form->escGuard());
    EXPECT_TRUE(t->prompter().shown().isEmpty());
    // No is queued before the second Esc, so the leave question is answered without blocking.
    t->prompter().answer(QStringLiteral("خير"));
    QTest::keyClick(list, Qt::Key_Escape);
    ASSERT_EQ(t->prompter().shown().size(), 1);
    EXPECT_EQ(t->prompter().lastText(), QStringLiteral("آيا ميخواهيد از اين صفحه خارج شويد؟"));
    // No is the default button, so Enter alone never leaves the screen.
    EXPECT_EQ(t->prompter().shown().last().defaultCaption(), QStringLiteral("خير")) << "leaving drops the waybill";
    EXPECT_TRUE(form->isVisible()) << "No keeps the screen";

    // Cancel with Yes removes the unfinished waybill and its line.
    const qint64 id = form->waybillId();
    // Yes is queued for the Cancel question. Afterwards both the waybill's group row and its goods
    // lines must be gone.
    t->prompter().answer(QStringLiteral("بله"));
    find<QPushButton>(form.get(), "cmd_Cancel")->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Barname_Group WHERE ID = %1").arg(id)), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Barname WHERE ID = %1").arg(id)), 0);
}

// What the editing screen changes is kept aside: Confirm followed by a cancelled settlement, Cancel
// and Esc leave the stored waybill as it was. A goods line is deleted only once it is selected,
// and the question names it.
TEST_F(WaybillScreens, EditingThenCancellingLeavesTheWaybillAndDeletingRemovesIt)
{
    // A confirmed waybill numbered 900 with two goods lines. storedLines is the snapshot that the
    // end of the test compares against.
    waybill::Waybills store(t->db(), 1);
    const qint64 id = store.start(QStringLiteral("1405/02/01")).value();
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(store.addLine(id, {rice.id, rice.name, rice.unit}));
    waybill::WaybillEntry e{QStringLiteral("900"), QStringLiteral("1405/02/01"), {}, 1, 1, 1, 1, customer, 1};
    ASSERT_TRUE(store.confirm(id, e));
    const auto storedLines = store.lines(id).value();

    {
        ui::frm_Barname_Edit edit(t->session(), t->prompter(), id);
        std::optional<waybill::WaybillEdit> handedOver;
        // The opener records what the editing screen would hand to the settlement and reports a
        // cancelled settlement, so nothing is written.
        edit.setSettlementOpener([&](qint64) {
            handedOver = edit.pendingEdit();
            return false;
        });
        edit.show();
        auto *number = find<QLineEdit>(&edit, "T3");
        EXPECT_EQ(number->text(), QStringLiteral("900"));
        number->setText(QStringLiteral("901"));
        edit.setFocus();

        // Nothing selected: nothing is deleted, the clerk is asked to select a line first.
        auto *grid = find<QTableView>(&edit, "DataGrid");
        // With no selection, Delete raises only the select-a-line message and keeps both rows.
        grid->clearSelection();
        t->prompter().clear();
        find<QPushButton>(&edit, "cmd_Del")->click();
        EXPECT_EQ(t->prompter().texts(), QStringList{ui::WaybillForm::selectLineFirstMessage()});
        ASSERT_EQ(edit.goods()->rowCount(), 2);

        // The second line selected: the question names it and answers "خير" to Enter.
        t->prompter().answer(QStringLiteral("بله"));
        // Yes is queued, and making the second row current selects it for Delete.
        grid->setCurrentIndex(edit.goods()->index(1, 0));
        find<QPushButton>(&edit, "cmd_Del")->click();
        EXPECT_EQ(t->prompter().lastText(), QStringLiteral("رديف 2 : برنج\n") + waybill::Waybills::deleteLineQuestion());
        EXPECT_EQ(t->prompter().shown().last().defaultCaption(), QStringLiteral("خير"));
        ASSERT_EQ(edit.goods()->rowCount(), 1);
        // The line leaves the screen's model at once, but the store still has both lines.
        EXPECT_EQ(store.lines(id)->size(), 2u) << "kept aside until the settlement saves it";

        // Confirm hands over the edited number and the one remaining line. The cancelled
        // settlement then leaves the stored waybill unchanged.
        find<QPushButton>(&edit, "cmd_Save")->click();
        ASSERT_TRUE(handedOver);
        EXPECT_EQ(handedOver->entry.number, QStringLiteral("901"));
        EXPECT_EQ(handedOver->lines.size(), 1u);
        EXPECT_EQ(store.load(id)->number, QStringLiteral("900")) << "the settlement was cancelled: nothing written";
        t->prompter().answer(QStringLiteral("بله"));
        // Cancel is answered Yes, and the closing brace destroys the editing screen.
        find<QPushButton>(&edit, "cmd_Cancel")->click();
    }
    EXPECT_EQ(store.load(id)->number, QStringLiteral("900"));
    const auto after = store.lines(id).value();
    ASSERT_EQ(after.size(), storedLines.size());
    // The same line ids show the lines were never deleted and added again.
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i].lineId, storedLines[i].lineId) << "the very same rows";

    ui::frm_Barname_Edit edit(t->session(), t->prompter(), id);
    t->prompter().answer(QStringLiteral("بله"));
    // Deleting the whole waybill asks first, with No as default. With Yes queued, the group row is
    // removed.
    find<QPushButton>(&edit, "cmd_Del_Barname")->click();
    EXPECT_EQ(t->prompter().lastText(), QStringLiteral("بارنامه با کليه ضمائم (اسناد حسابداري و...) حذف مي شود آيا مطمئن هستيد؟"));
    EXPECT_EQ(t->prompter().shown().last().defaultCaption(), QStringLiteral("خير"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Barname_Group")), 0);
}

// A settled waybill edited on the editing screen (its driver, a goods line, the number), then
// settled: the settlement shows the waybill as edited, is worked out again because the driver
// changed, and its save writes the edit with the voucher and the ledger rows. Reopened with
// nothing changed, the stored figures are shown as stored even after the office changed its
// rates; typing a charge works them out again and says so.
TEST_F(WaybillScreens, AnEditIsSavedWithItsSettlementAndStoredFiguresStandUntilAChargeChanges)
{
    waybill::Waybills store(t->db(), 1);
    const qint64 id = store.start(QStringLiteral("1405/02/01")).value();
    ASSERT_TRUE(store.addLine(id, {rice.id, rice.name, rice.unit}));
    ASSERT_TRUE(store.confirm(id, {QStringLiteral("940"), QStringLiteral("1405/02/01"), {}, 1, 1, 1, 1, customer, 1}));
    {
        ui::frm_Check_Barname first(t->session(), t->prompter(), id);
        first.setReportShower([](const report::ReportRequest &) {});
        typeAmount(first.box(1), QStringLiteral("1000000"));
        first.box(13)->setFocus();
        QTest::keyClick(first.box(13), Qt::Key_Space);
        first.confirm();
        ASSERT_TRUE(first.savedVoucher());
    }
    // A second driver taking 20 percent, chosen on the editing screen below.
    const qint64 second = db::insertRow(t->db(), QStringLiteral("tbl_Driver"),
                                        {{QStringLiteral("Full_Name"), QStringLiteral("حسن رضايي")},
                                         {QStringLiteral("Driver_Darsad"), 20.0}})
                              .value();

    ui::frm_Barname_Edit edit(t->session(), t->prompter(), id);
    bool settled = false;
    edit.setSettlementOpener([&](qint64 waybillId) {
        // The pending edit goes to the settlement screen, so it shows the waybill as edited rather
        // than as stored. That means the new driver's name, a driver share of 20% of 1,000,000 =
        // 200,000, and the changes line.
        ui::frm_Check_Barname s(t->session(), t->prompter(), waybillId, &edit, edit.pendingEdit());
        s.setReportShower([](const report::ReportRequest &) {});
        s.show();
        EXPECT_TRUE(visualtext::withoutMarks(find<QLabel>(&s, "lblWaybill")->text()).contains(QStringLiteral("حسن رضايي")));
        EXPECT_EQ(s.box(11)->value(), Money::fromRials(200'000)) << "the new driver's share";
        EXPECT_TRUE(find<QLabel>(&s, "lblChanges")->isVisibleTo(&s));
        s.box(13)->setFocus();
        QTest::keyClick(s.box(13), Qt::Key_Space);
        s.confirm();
        settled = s.result() == QDialog::Accepted;
        return settled;
    });
    edit.show();
    auto *drivers = find<QComboBox>(&edit, "Cbo_Driver");
    // Driver, number and goods are all changed before Confirm, and the extra line brings the grid
    // to two rows.
    drivers->setCurrentIndex(drivers->findData(second));
    find<QLineEdit>(&edit, "T3")->setText(QStringLiteral("941"));
    edit.setGoodsPicker([this] { return std::optional<records::GoodsRow>(rice); });
    edit.addGoodsLine();
    ASSERT_EQ(edit.goods()->rowCount(), 2);
    find<QPushButton>(&edit, "cmd_Save")->click();
    ASSERT_TRUE(settled) << t->prompter().lastText().toStdString();
    // After the settlement saves, the stored waybill carries all three edits and the new driver
    // share, and tbl_Sanad still holds a single row.
    const auto w = store.load(id).value();
    EXPECT_EQ(w.number, QStringLiteral("941"));
    EXPECT_EQ(w.driverId, second);
    EXPECT_EQ(store.lines(id)->size(), 2u);
    EXPECT_EQ(w.columns.value(QStringLiteral("D_Ranande")).value<Money>(), Money::fromRials(200'000));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Sanad")), 1);
    auto problems = accounting::ledgerProblems(t->db());
    ASSERT_TRUE(problems);
    EXPECT_EQ(problems.value(), QStringList());

    // The garage rate is raised after the save. The reopened settlement still shows the stored
    // garage share of 50,000 and the stored total, with no changes line and Confirm enabled.
    auto office = core::OfficeSettings::load(t->db()).value();
    office.garagePercent = 6;
    ASSERT_TRUE(office.save(t->db()));
    ui::frm_Check_Barname again(t->session(), t->prompter(), id);
    again.show();
    auto *changes = find<QLabel>(&again, "lblChanges");
    EXPECT_FALSE(changes->isVisible());
    EXPECT_EQ(again.box(9)->value(), Money::fromRials(50'000)) << "the stored garage share";
    EXPECT_EQ(again.box(12)->value(), w.columns.value(QStringLiteral("Jame_Kol")).value<Money>());
    EXPECT_TRUE(find<QPushButton>(&again, "cmd_Save")->isEnabled()) << "the stored split still adds up";
    // Typing a charge into box 5 works the figures out with the current rate: garage 6% of
    // 1,000,000 = 60,000. The changes line appears, and the stored split no longer matches the new
    // total, so Confirm is disabled.
    typeAmount(again.box(5), QStringLiteral("1000"));
    EXPECT_EQ(again.box(9)->value(), Money::fromRials(60'000)) << "worked out with today's rates";
    EXPECT_TRUE(changes->isVisible());
    EXPECT_TRUE(changes->text().startsWith(waybill::SettlementCalc::reworkedText())) << changes->text().toStdString();
    EXPECT_FALSE(find<QPushButton>(&again, "cmd_Save")->isEnabled());
}

// A settled waybill whose driver was changed on the editing screen, after the office changed its
// garage percentage: the settlement opens worked out again, says what changed, and credits the new
// driver with his own share once the split is made to add up.
TEST_F(WaybillScreens, ASettledWaybillOpensWorkedOutAgainAndSaysWhatChanged)
{
    waybill::Waybills store(t->db(), 1);
    const qint64 id = store.start(QStringLiteral("1405/02/01")).value();
    ASSERT_TRUE(store.addLine(id, {rice.id, rice.name, rice.unit}));
    waybill::WaybillEntry e{QStringLiteral("950"), QStringLiteral("1405/02/01"), {}, 1, 1, 1, 1, customer, 1};
    ASSERT_TRUE(store.confirm(id, e));
    {
        // Settled first with driver 1, as in the previous test.
        ui::frm_Check_Barname first(t->session(), t->prompter(), id);
        typeAmount(first.box(1), QStringLiteral("1000000"));
        first.box(13)->setFocus();
        QTest::keyClick(first.box(13), Qt::Key_Space);
        first.setReportShower([](const report::ReportRequest &) {});
        first.confirm();
        ASSERT_TRUE(first.savedVoucher());
    }
    const qint64 second = db::insertRow(t->db(), QStringLiteral("tbl_Driver"),
                                        {{QStringLiteral("Full_Name"), QStringLiteral("حسن رضايي")},
                                         {QStringLiteral("Driver_Darsad"), 20.0}})
                              .value();
    // The driver is switched straight through the store, and the garage rate is raised to 6
    // afterwards.
    e.driverId = second;
    ASSERT_TRUE(store.confirm(id, e));   // what the editing screen's Confirm writes
    auto office = core::OfficeSettings::load(t->db()).value();
    office.garagePercent = 6;
    ASSERT_TRUE(office.save(t->db()));

    ui::frm_Check_Barname s(t->session(), t->prompter(), id);
    s.setReportShower([&](const report::ReportRequest &r) { printed << r; });
    s.show();
    QApplication::setActiveWindow(&s);
    // Opened over a settled waybill, the screen is in edit mode and worked out again: garage
    // 60,000, driver 20% = 200,000, and total 1,000,000 + 15,000 + 60,000 + 30,000 + 200,000 =
    // 1,305,000. The cash stays at the stored 1,195,000.
    ASSERT_TRUE(s.isEditMode());
    EXPECT_EQ(s.box(9)->value(), Money::fromRials(60'000));
    EXPECT_EQ(s.box(11)->value(), Money::fromRials(200'000));
    EXPECT_EQ(s.box(12)->value(), Money::fromRials(1'305'000));
    EXPECT_EQ(s.box(13)->value(), Money::fromRials(1'195'000)) << "the split is kept as stored";
    auto *changes = find<QLabel>(&s, "lblChanges");
    EXPECT_TRUE(changes->isVisible());
    EXPECT_EQ(changes->text(), QStringLiteral("ارقام با نرخ ها و راننده فعلي دوباره حساب شد: راننده از علي کريمي به حسن رضايي، "
                                              "سهم گاراژ از 50,000 به 60,000، سهم راننده از 100,000 به 200,000، "
                                              "جمع کل از 1,195,000 به 1,305,000. مبالغ دريافتي را با جمع کل تازه برابر کنيد."));
    // The remainder is 1,305,000 − 1,195,000 = 110,000, so Confirm stays disabled.
    EXPECT_EQ(find<QLabel>(&s, "LBagimande")->text(), QStringLiteral("110,000"));
    auto *ok = find<QPushButton>(&s, "cmd_Save");
    EXPECT_FALSE(ok->isEnabled());

    s.box(13)->setFocus();
    // Space in the cash box adds the 110,000 left to it, and the split adds up.
    QTest::keyClick(s.box(13), Qt::Key_Space);
    ASSERT_TRUE(ok->isEnabled());
    QTest::keyClick(&s, Qt::Key_F2);
    ASSERT_EQ(s.result(), QDialog::Accepted) << t->prompter().lastText().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Sanad")), 1);
    // The ledger row for the driver's share must credit the new driver with 200,000, and only one
    // such row may exist.
    db::Query q(t->db(), QStringLiteral("SELECT ID_THesab, Bes FROM tbl_Moein WHERE No_THesab = 'Driver'"));
    ASSERT_TRUE(q.exec() && q.next());
    EXPECT_EQ(q.integer(QStringLiteral("ID_THesab")), second);
    EXPECT_EQ(q.money(QStringLiteral("Bes")), Money::fromRials(200'000));
    EXPECT_FALSE(q.next()) << "one driver row";
    auto problems = accounting::ledgerProblems(t->db());
    ASSERT_TRUE(problems);
    EXPECT_EQ(problems.value(), QStringList());

    // Opened again with nothing changed since, it says nothing.
    ui::frm_Check_Barname again(t->session(), t->prompter(), id);
    again.show();
    EXPECT_FALSE(find<QLabel>(&again, "lblChanges")->isVisible());
    EXPECT_EQ(again.box(12)->value(), Money::fromRials(1'305'000));
}

// The editing screen shows the names the waybill keeps (here a driver's name kept by hand after
// the driver was renamed) and Confirm writes them back unless another record is chosen.
TEST_F(WaybillScreens, TheEditScreenShowsAndKeepsTheWaybillsOwnNames)
{
    waybill::Waybills store(t->db(), 1);
    const qint64 id = store.start(QStringLiteral("1405/02/01")).value();
    ASSERT_TRUE(store.addLine(id, {rice.id, rice.name, rice.unit}));
    ASSERT_TRUE(store.confirm(id, {QStringLiteral("960"), QStringLiteral("1405/02/01"), {}, 1, 1, 1, 1, customer, 1}));
    // A name kept on the waybill itself, which differs from the driver record. The record is then
    // renamed and flagged in Sabt_Dasti.
    const QString kept = QStringLiteral("علي کريمي (راننده قديم)");
    ASSERT_TRUE(db::updateRow(t->db(), QStringLiteral("tbl_Barname_Group"), id, {{QStringLiteral("N_Driver"), kept}}));
    ASSERT_TRUE(db::updateRow(t->db(), QStringLiteral("tbl_Driver"), 1,
                              {{QStringLiteral("Full_Name"), QStringLiteral("علي کريمي نژاد")},
                               {QStringLiteral("Sabt_Dasti"), t->db().dialect().boolValue(true)}}));
    const qint64 second = db::insertRow(t->db(), QStringLiteral("tbl_Driver"), {{QStringLiteral("Full_Name"), QStringLiteral("حسن رضايي")}}).value();

    ui::frm_Barname_Edit edit(t->session(), t->prompter(), id);
    // What the settlement would write: the waybill as the edit makes it.
    QString written;
    // The opener previews what the settlement would store for the pending edit, keeps only its
    // driver name and cancels.
    edit.setSettlementOpener([&](qint64) {
        written = store.preview(id, *edit.pendingEdit())->driver;
        return false;
    });
    edit.show();
    auto *drivers = find<QComboBox>(&edit, "Cbo_Driver");
    // The list shows the waybill's kept name rather than the record's current one.
    EXPECT_EQ(drivers->currentText(), kept);
    find<QPushButton>(&edit, "cmd_Save")->click();
    EXPECT_EQ(written, kept) << "Confirm keeps the waybill's name";

    drivers->setCurrentIndex(drivers->findData(second));
    find<QPushButton>(&edit, "cmd_Save")->click();
    EXPECT_EQ(written, QStringLiteral("حسن رضايي"));
    // Choosing record 1 again brings back the kept name, because it is the record the stored
    // waybill points at.
    drivers->setCurrentIndex(drivers->findData(1));
    EXPECT_EQ(drivers->currentText(), kept) << "still the waybill's record and name";
    find<QPushButton>(&edit, "cmd_Save")->click();
    EXPECT_EQ(written, kept);
    // Every settlement was cancelled, so the store still has the kept name.
    EXPECT_EQ(store.load(id)->driver, kept) << "nothing written without a settlement";

    // Once the waybill names another driver, its old record chosen anew brings its current name.
    ASSERT_TRUE(store.confirm(id, {QStringLiteral("960"), QStringLiteral("1405/02/01"), {}, 1, 1, 1, 1, customer, second}));
    ui::frm_Barname_Edit later(t->session(), t->prompter(), id);
    later.setSettlementOpener([&](qint64) {
        written = store.preview(id, *later.pendingEdit())->driver;
        return false;
    });
    auto *laterDrivers = find<QComboBox>(&later, "Cbo_Driver");
    laterDrivers->setCurrentIndex(laterDrivers->findData(1));
    EXPECT_EQ(laterDrivers->currentText(), QStringLiteral("علي کريمي نژاد"));
    find<QPushButton>(&later, "cmd_Save")->click();
    EXPECT_EQ(written, QStringLiteral("علي کريمي نژاد")) << "chosen anew, it brings its current name";
}

TEST_F(WaybillScreens, SelectionScreensFindOrSayNotFound)
{
    waybill::Waybills store(t->db(), 1);
    const qint64 id = store.start(QStringLiteral("1405/02/01")).value();
    ASSERT_TRUE(store.addLine(id, {rice.id, rice.name, rice.unit}));
    ASSERT_TRUE(store.confirm(id, {QStringLiteral("1205"), QStringLiteral("1405/02/01"), {}, 1, 1, 1, 1, customer, 1}));

    ui::frm_B_Select select(t->session(), t->prompter());
    std::optional<waybill::WaybillRef> opened;
    select.setEditorOpener([&](const waybill::WaybillRef &ref) { opened = ref; });
    // Typing 12 finds nothing and opens no editor. Typing 05 after it makes 1205, which opens the
    // editor with that waybill's id.
    typeInto(select.numberBox(), QStringLiteral("12"));
    find<QPushButton>(&select, "cmd_OK")->click();
    EXPECT_EQ(t->prompter().lastText(), QStringLiteral(".بارنامه اي با اين شماره يافت نشد"));
    EXPECT_FALSE(opened);
    typeInto(select.numberBox(), QStringLiteral("05"));
    find<QPushButton>(&select, "cmd_OK")->click();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->waybillId, id);

    ui::frm_Barname_Select reprint(t->session(), t->prompter());
    reprint.setReportShower([&](const report::ReportRequest &r) { printed << r; });
    // On the reprint screen, typing 12 prints the copy of waybill 1205. lblFound shows only the
    // number because no voucher exists.
    typeInto(reprint.numberBox(), QStringLiteral("12"));
    find<QPushButton>(&reprint, "cmd_OK")->click();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].name, QStringLiteral("Barname"));
    EXPECT_EQ(printed[0].fields.value(QStringLiteral("ID_Barname")).toString(), QStringLiteral("1205"));
    EXPECT_EQ(visualtext::withoutMarks(find<QLabel>(&reprint, "lblFound")->text()), QStringLiteral("1205"))
        << "not settled: no voucher named";
    // A number that finds nothing leaves nothing of the waybill found before.
    reprint.numberBox()->clear();
    // 99 matches nothing, so nothing is printed, and every label filled by the earlier find is
    // emptied and hidden.
    typeInto(reprint.numberBox(), QStringLiteral("99"));
    find<QPushButton>(&reprint, "cmd_OK")->click();
    EXPECT_EQ(t->prompter().lastText(), QStringLiteral(".بارنامه يا سندي با اين شماره يافت نشد"));
    EXPECT_EQ(printed.size(), 1);
    for (const char *name : {"lblFound", "J_Adad", "J_Hrof", "lblBed", "lblBes"}) {
        auto *label = find<QLabel>(&reprint, name);
        EXPECT_TRUE(label->text().isEmpty()) << name;
        EXPECT_FALSE(label->isVisibleTo(&reprint)) << name;
    }

    ui::frm_Daftar_Barname daftar(t->session(), t->prompter());
    daftar.setReportShower([&](const report::ReportRequest &r) { printed << r; });
    // The all option disables the number box. Printing gives the register report, with the single
    // waybill as its one row.
    daftar.chooseOption(waybill::RegisterOption::All);
    EXPECT_FALSE(find<QLineEdit>(&daftar, "T1")->isEnabled());
    find<QPushButton>(&daftar, "cmd_Print")->click();
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(printed[1].name, QStringLiteral("Daftar-Barame"));
    EXPECT_EQ(printed[1].rows.size(), 1);
}

TEST_F(WaybillScreens, EscOnTheEditingScreenAsksToLeaveFromEveryField)
{
    waybill::Waybills store(t->db(), 1);
    const qint64 id = store.start(QStringLiteral("1405/02/01")).value();
    ASSERT_TRUE(store.addLine(id, {rice.id, rice.name, rice.unit}));
    ASSERT_TRUE(store.confirm(id, {QStringLiteral("900"), QStringLiteral("1405/02/01"), {}, 1, 1, 1, 1, customer, 1}));

    ui::frm_Barname_Edit edit(t->session(), t->prompter(), id);
    edit.setSettlementOpener([](qint64) { return false; });
    edit.show();
    QApplication::setActiveWindow(&edit);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
    auto *grid = find<QTableView>(&edit, "DataGrid");
    // The grid gets a current cell so it can take the focus like the other fields.
    grid->setCurrentIndex(edit.goods()->index(0, ui::GoodsLineModel::Count));
    QWidget *fields[] = {find<QLineEdit>(&edit, "T3"), find<widgets::JalaliDateEdit>(&edit, "T4")->lineEdit(), grid,
                         find<QLineEdit>(&edit, "T5"), find<QPushButton>(&edit, "cmd_Add"),
                         find<QPushButton>(&edit, "cmd_Save")};
    // Each field in turn gets the focus, No is queued and Esc is pressed. Exactly one leave
    // question must appear, and the screen stays.
    for (QWidget *field : fields) {
        field->setFocus();
        ASSERT_TRUE(field->hasFocus()) << field->objectName().toStdString();
        t->prompter().clear();
        t->prompter().answer(QStringLiteral("خير"));
        QTest::keyClick(field, Qt::Key_Escape);
        ASSERT_EQ(t->prompter().shown().size(), 1) << field->objectName().toStdString();
        EXPECT_EQ(t->prompter().lastText(), waybill::Waybills::leaveQuestion());
        EXPECT_TRUE(edit.isVisible());
    }
    // Back from Confirm without a settlement, Esc still asks, and "بله" leaves.
    find<QPushButton>(&edit, "cmd_Save")->click();
    find<QLineEdit>(&edit, "T5")->setFocus();
    t->prompter().clear();
    t->prompter().answer(QStringLiteral("بله"));
    QTest::keyClick(find<QLineEdit>(&edit, "T5"), Qt::Key_Escape);
    EXPECT_EQ(t->prompter().texts(), QStringList{waybill::Waybills::leaveQuestion()});
    EXPECT_FALSE(edit.isVisible());
}

TEST_F(WaybillScreens, AfterTheModalPickerTheKeysGoToTheNewLinesCountAndEscStillAsks)
{
    // As the program runs: the window under a closed modal one gets the keyboard back.
    std::unique_ptr<widgets::FocusReturn> focusReturn(widgets::FocusReturn::install(*qApp));
    auto form = openEntry();
    // A picker that is a window of its own, as on the desk, chosen with Enter.
    form->setGoodsPicker([this, &form]() -> std::optional<records::GoodsRow> {
        QDialog picker(form.get());
        auto *box = new QLineEdit(&picker);
        picker.show();
        QApplication::setActiveWindow(&picker);
        box->setFocus();
        QTimer::singleShot(0, &picker, &QDialog::accept);
        picker.exec();
        return rice;
    });
    find<QPushButton>(form.get(), "cmd_Add")->setFocus();
    // Enter on the add button runs the picker. After processEvents the entry form must be active
    // again, with the new line's count cell current and the grid focused.
    QTest::keyClick(find<QPushButton>(form.get(), "cmd_Add"), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), form.get());
    auto *grid = find<QTableView>(form.get(), "DataGrid");
    ASSERT_EQ(form->goods()->rowCount(), 1);
    EXPECT_EQ(grid->currentIndex(), form->goods()->index(0, ui::GoodsLineModel::Count));
    EXPECT_EQ(QApplication::focusWidget(), grid);
    typeAtFocus(QStringLiteral("7\r"));
    EXPECT_EQ(form->goods()->data(form->goods()->index(0, ui::GoodsLineModel::Count), Qt::EditRole).toString(),
              QStringLiteral("7"));
    t->prompter().clear();
    t->prompter().answer(QStringLiteral("خير"));
    // Esc from wherever the focus now is still raises the leave question.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(t->prompter().texts(), QStringList{waybill::Waybills::leaveQuestion()});
}

TEST_F(WaybillScreens, LayoutsStayStillAndLongAmountsInWordsWrap)
{
    // The entry form keeps its height whether the hint line shows or not.
    auto form = openEntry();
    // The hint shows while the sender list has the focus and hides on the number box. The form's
    // size must be the same in both states.
    find<QComboBox>(form.get(), "Cbo_Ferestande")->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(find<QWidget>(form.get(), "lblHint")->isVisible());
    const QSize withHint = form->size();
    find<QLineEdit>(form.get(), "T3")->setFocus();
    QCoreApplication::processEvents();
    ASSERT_FALSE(find<QWidget>(form.get(), "lblHint")->isVisible());
    EXPECT_EQ(form->size(), withHint);

    // The settlement keeps its size whatever amount is typed, and shows every word of it.
    const test::ProgramLook look;
    const qint64 id = waybill::Waybills(t->db(), 1).start(QStringLiteral("1405/02/01")).value();
    ui::frm_Check_Barname s(t->session(), t->prompter(), id);
    s.show();
    QCoreApplication::processEvents();
    const QSize before = s.size();
    // Twelve-digit amounts in the freight and cash boxes make long words in J_Hrof.
    typeAmount(s.box(1), QStringLiteral("777777777777"));
    typeAmount(s.box(13), QStringLiteral("777777777777"));
    // Forces the pending layout pass, so the size check sees the layout as it would be painted.
    s.layout()->activate();   // as the event loop does before the next paint
    EXPECT_EQ(s.size(), before);
    auto *words = find<QLabel>(&s, "J_Hrof");
    EXPECT_TRUE(words->text().startsWith(QStringLiteral("هفتصد و هفتاد و هفت ميليارد")));
    // The label's height must fit its text at its current width, and the label must be no wider
    // than the dialog.
    EXPECT_GE(words->height(), words->heightForWidth(words->width())) << "no line of the words is cut off";
    EXPECT_LE(words->width(), s.width());
}
