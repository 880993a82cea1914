// The goods catalogue screen: its boxes edit the chosen item in place, the unit list writes the
// item's unit once the user agrees, units added on the unit screen are offered at once, a new item
// takes the unit chosen in its own dialog, and without the edit permission nothing can be changed;
// the group screen shows the refusal when a group is still in use.
#include "db/Query.h"
#include "fixtures/TestSession.h"
#include "records/GoodsAndVehicleLists.h"
#include "records/Goods.h"
#include "records/SimpleList.h"
#include "records/ui/GoodsDialogs.h"
#include "records/ui/frm_K_Group.h"
#include "records/ui/frm_Kala.h"
#include "widgets/MoneyEdit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavo;

namespace {

// The user steps the unit list to the unit of this text, as with the arrow keys.
void chooseUnit(QComboBox *units, const QString &text)
{
    // The list takes focus first so the key clicks below reach it as a user's arrow presses on the
    // focused list would.
    units->setFocus();
    // findText returns -1 when no entry has this text; the assertion then ends only this helper,
    // not the calling test, because gtest's ASSERT returns from the function it is written in.
    const int target = units->findText(text);
    ASSERT_GE(target, 0) << text.toStdString();
    // One key is chosen for the whole walk: Down when the target lies below the current entry, Up
    // otherwise. For example, from index 0 to index 1 the helper presses Down once.
    const Qt::Key key = target > units->currentIndex() ? Qt::Key_Down : Qt::Key_Up;
    // Each step is a separate choice, so a screen that asks before changing the unit asks once per
    // step, with the prompter's queued answer.
    while (units->currentIndex() != target) {
        const int before = units->currentIndex();
        QTest::keyClick(units, key);
        // A step that leaves the index where it was means the screen put the item's unit back;
        // without stopping here the loop would keep pressing the same key forever.
        if (units->currentIndex() == before)
            break;   // answered "خير": the list went back
    }
}

} // namespace

// Each test gets a fresh session holding one main group, one sub group under it and two items in
// that sub group, both on the unit " کيسه", plus two rows in tbl_Unit that the unit lists offer.
class GoodsScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        t = test::TestSession::create();
        // A fatal failure in SetUp keeps gtest from running the test body, so no test uses a null
        // session.
        ASSERT_TRUE(t);
        records::Goods goods(t->db(), 1);
        main = goods.addMainGroup(QStringLiteral("مصالح")).value();
        sub = goods.addSubGroup(main, QStringLiteral("سيمان")).value();
        // Item codes are "1" and "2"; the first test checks that box T1 shows "2" for the second
        // item. Units are stored with a leading space.
        first = goods.addItem(QStringLiteral("سيمان سفيد"), QStringLiteral("1"), main, sub, QStringLiteral(" کيسه")).value();
        second = goods.addItem(QStringLiteral("سيمان سياه"), QStringLiteral("2"), main, sub, QStringLiteral(" کيسه")).value();
        // Both units are stored with a leading space, as the items' units are; the lists show them
        // trimmed, so the tests compare stored values with the space and list text without it.
        ASSERT_TRUE(db::insertRow(t->db(), QStringLiteral("tbl_Unit"), {{QStringLiteral("Unit"), QStringLiteral(" کيسه")}}));
        ASSERT_TRUE(db::insertRow(t->db(), QStringLiteral("tbl_Unit"), {{QStringLiteral("Unit"), QStringLiteral(" تن")}}));
    }
    // Reads the item again from the database on each call, so assertions see what the screen
    // wrote, not what it shows.
    records::GoodsItem stored(qint64 id) { return records::Goods(t->db(), 1).item(id).value(); }

    std::unique_ptr<test::TestSession> t;
    // Record ids filled in by SetUp; they stay 0 only if SetUp stopped early.
    qint64 main = 0, sub = 0, first = 0, second = 0;
};

TEST_F(GoodsScreen, BoxesAndUnitEditTheChosenItemInPlace)
{
    ui::frm_Kala screen(t->session(), t->prompter());
    ASSERT_TRUE(screen.showItem(second));
    EXPECT_EQ(screen.findChild<QLineEdit *>(QStringLiteral("T1"))->text(), QStringLiteral("2"));

    auto *description = screen.findChild<QLineEdit *>(QStringLiteral("T4"));
    description->setText(QStringLiteral(" بسته 50 کيلويي "));
    // setText alone does not emit editingFinished, so the signal is emitted by hand to reach the
    // handler that saves the box. The padded text is expected back trimmed.
    Q_EMIT description->editingFinished();
    auto *sale = screen.findChild<widgets::MoneyEdit *>(QStringLiteral("T3"));
    sale->setValue(Money::fromRials(2000000));
    Q_EMIT sale->editingFinished();
    auto *unit = screen.findChild<QComboBox *>(QStringLiteral("DCB_Unit"));
    // The answer is queued before the unit is chosen because the screen asks for confirmation
    // before writing the item's unit.
    t->prompter().answer(QStringLiteral("بله"));
    chooseUnit(unit, QStringLiteral("تن"));

    EXPECT_EQ(stored(second).description, QStringLiteral("بسته 50 کيلويي"));
    EXPECT_EQ(stored(second).salePrice, Money::fromRials(2000000));
    EXPECT_EQ(stored(second).unit, QStringLiteral(" تن"));
    // The first item keeps its empty description and its unit, so the edits went only to the item
    // shown.
    EXPECT_TRUE(stored(first).description.isEmpty());
    EXPECT_EQ(stored(first).unit, QStringLiteral(" کيسه"));

    // Choosing the other item shows its own values.
    ASSERT_TRUE(screen.showItem(first));
    // showItem refills every box, so the description typed for the second item does not stay on
    // screen.
    EXPECT_TRUE(description->text().isEmpty());
    EXPECT_EQ(unit->currentText(), QStringLiteral("کيسه"));
}

TEST_F(GoodsScreen, WithoutTheEditPermissionNothingChanges)
{
    t->setPermissions({QStringLiteral("K_Add")});
    ui::frm_Kala screen(t->session(), t->prompter());
    ASSERT_TRUE(screen.showItem(first));
    auto *code = screen.findChild<QLineEdit *>(QStringLiteral("T1"));
    EXPECT_TRUE(code->isReadOnly());
    // The button name is streamed into each expectation so a failure names the control that stayed
    // enabled.
    for (const char *name : {"cmd_Edit", "cmd_Del", "cmd_Group", "cmd_Unit"})
        EXPECT_FALSE(screen.findChild<QPushButton *>(QString::fromLatin1(name))->isEnabled()) << name;
    auto *unit = screen.findChild<QComboBox *>(QStringLiteral("DCB_Unit"));
    EXPECT_FALSE(unit->isEnabled());
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to reach the
    // screen's unit handler even though the list is disabled; the stored unit must still be
    // unchanged.
    unit->setCurrentIndex(unit->findText(QStringLiteral("تن")));
    Q_EMIT unit->activated(unit->currentIndex());
    EXPECT_EQ(stored(first).unit, QStringLiteral(" کيسه"));
}

TEST_F(GoodsScreen, ChoosingAUnitAsksBeforeTheItemShownIsChanged)
{
    ui::frm_Kala screen(t->session(), t->prompter());
    ASSERT_TRUE(screen.showItem(first));
    auto *unit = screen.findChild<QComboBox *>(QStringLiteral("DCB_Unit"));
    // The refusal is queued first, so the first walk must end with the item unchanged and the list
    // showing its unit again.
    t->prompter().answer(QStringLiteral("خير"));
    chooseUnit(unit, QStringLiteral("تن"));
    // Exactly one question is shown: the refusal puts the index back, the helper stops, and no
    // second step is made.
    ASSERT_EQ(t->prompter().shown().size(), 1);
    // The expected question is built from the item's name and its old and new units as stored,
    // leading spaces included.
    EXPECT_EQ(t->prompter().lastText(), records::Goods::unitChangeQuestion(QStringLiteral("سيمان سفيد"),
                                                                           QStringLiteral(" کيسه"), QStringLiteral(" تن")));
    // The question's default answer is the refusal, so pressing Enter alone keeps the unit.
    EXPECT_EQ(t->prompter().shown().last().defaultCaption(), QStringLiteral("خير"));
    EXPECT_EQ(stored(first).unit, QStringLiteral(" کيسه"));
    EXPECT_EQ(unit->currentText(), QStringLiteral("کيسه")) << "the list shows the item's unit again";

    t->prompter().answer(QStringLiteral("بله"));
    chooseUnit(unit, QStringLiteral("تن"));
    EXPECT_EQ(stored(first).unit, QStringLiteral(" تن"));
    EXPECT_EQ(stored(second).unit, QStringLiteral(" کيسه"));
}

TEST_F(GoodsScreen, UnitsAddedOnTheUnitScreenAreOfferedAtOnceAndANewItemTakesItsChosenUnit)
{
    ui::frm_Kala screen(t->session(), t->prompter());
    ASSERT_TRUE(screen.showItem(first));
    // The hook replaces the unit screen: pressing cmd_Unit runs this lambda, which adds a unit
    // straight through the list service. The ASSERT inside it returns only from the lambda.
    screen.openUnits = [this](ui::frm_Kala &) {
        records::SimpleListService units(t->db(), records::unitList(), 1);
        ASSERT_TRUE(units.add({QStringLiteral("ليتر"), {}}));
    };
    screen.findChild<QPushButton *>(QStringLiteral("cmd_Unit"))->click();
    auto *unit = screen.findChild<QComboBox *>(QStringLiteral("DCB_Unit"));
    // The new unit is in the list as soon as the hook returns, so the screen reloads its units
    // after the unit screen closes.
    EXPECT_GE(unit->findText(QStringLiteral("ليتر")), 0);
    EXPECT_EQ(stored(first).unit, QStringLiteral(" کيسه")) << "the units screen changes no item";

    // The new item's own unit list: every unit there is, starting on the one the catalogue shows.
    records::Goods goods(t->db(), 1);
    // The dialog is given the current main and sub group and the unit the catalogue shows, which
    // becomes its starting choice.
    ui::frm_New_Kala dialog(goods, main, sub, QStringLiteral(" کيسه"), t->prompter());
    auto *units = dialog.findChild<QComboBox *>(QStringLiteral("DCB_Unit"));
    ASSERT_TRUE(units);
    // Three entries: the two units from SetUp and the one added through the hook.
    EXPECT_EQ(units->count(), 3);
    EXPECT_EQ(units->currentText(), QStringLiteral("کيسه"));
    units->setCurrentIndex(units->findText(QStringLiteral("ليتر")));
    dialog.nameBox()->setText(QStringLiteral("روغن"));
    dialog.saveButton()->click();
    // Guards the lookup below, which calls value() on the item read back by that id.
    ASSERT_GT(dialog.savedId(), 0);
    // The unit was added as "ليتر" but the saved item holds it with a leading space, like the
    // units from SetUp.
    EXPECT_EQ(stored(dialog.savedId()).unit, QStringLiteral(" ليتر"));
    EXPECT_EQ(stored(first).unit, QStringLiteral(" کيسه"));
}

TEST_F(GoodsScreen, GroupInUseIsNotDeleted)
{
    ui::frm_K_Group groups(t->session(), t->prompter());
    groups.selectMain(main);
    groups.chooseLevel(true);
    // Agreeing to the deletion means only the in-use check can stop it, so the refusal shown comes
    // from that check.
    t->prompter().answer(QStringLiteral("بله"));
    groups.findChild<QPushButton *>(QStringLiteral("cmd_Del"))->click();
    EXPECT_EQ(t->prompter().lastText(), records::Goods::goodsInGroupRefusal());
    // The sub group under the main group is still listed, so nothing was removed.
    EXPECT_EQ(groups.subList()->count(), 1);
}
