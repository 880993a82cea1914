// Money boxes refuse an amount beyond what the amount in words can say: the box keeps the amount
// it had and the screen shows "عدد وارد شده خارج از محدوده مي باشد ". The box as a user types and
// pastes into it, and every screen that has money boxes.
#include "core/ui/frm_Setting.h"
#include "fixtures/TestSession.h"
#include "records/Goods.h"
#include "records/ui/frm_Kala.h"
#include "waybill/Waybills.h"
#include "waybill/ui/frm_Check_Barname.h"
#include "widgets/MoneyEdit.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavo;

namespace {

const QString kOutOfRange = QStringLiteral("عدد وارد شده خارج از محدوده مي باشد ");

// One key event per entry: a single character as typed, a longer text as pasted.
void edit(QWidget *w, const QString &text)
{
    QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, text, Qt::NoModifier);
}

QStringList keys(const QString &text)
{
    QStringList out;
    for (const QChar ch : text)
        out << QString(ch);
    return out;
}

} // namespace

TEST(MoneyBox, AnAmountBeyondTheWordsIsRefusedAndTheBoxKeepsItsAmount)
{
    struct Case {
        const char *label;
        QString before;      // typed first
        QStringList edits;   // then these, at the end
        QString shown;       // what the box shows afterwards
        int refusals;
    };
    const Case cases[] = {
        {"the largest amount", {}, keys(QStringLiteral("999999999999")), QStringLiteral("999,999,999,999"), 0},
        {"one digit more", QStringLiteral("999999999999"), {QStringLiteral("9")}, QStringLiteral("999,999,999,999"), 1},
        {"the thirteenth digit", QStringLiteral("5"), keys(QStringLiteral("000000000000")), QStringLiteral("500,000,000,000"), 1},
        {"Persian digits", {}, keys(QStringLiteral("۱۰۰۰۰۰۰۰۰۰۰۰۰")), QStringLiteral("100,000,000,000"), 1},
        {"leading zeros are no digits", {}, keys(QStringLiteral("000999999999999")), QStringLiteral("999,999,999,999"), 0},
        {"a pasted amount", QStringLiteral("12"), {QStringLiteral("1234567890123")}, QStringLiteral("12"), 1},
        {"then a smaller amount is taken", QStringLiteral("12"), {QStringLiteral("1234567890123"), QStringLiteral("3")},
         QStringLiteral("123"), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        test::ScriptedPrompter prompter;
        widgets::MoneyEdit box(prompter);
        box.selectAll();
        for (const QString &k : keys(c.before))
            edit(&box, k);
        QSignalSpy changed(&box, &widgets::MoneyEdit::valueChanged);
        for (const QString &e : c.edits)
            edit(&box, e);
        EXPECT_EQ(box.text(), c.shown);
        EXPECT_EQ(box.value(), *Money::parse(c.shown));
        EXPECT_EQ(changed.count(), c.edits.size() - c.refusals) << "a refused edit changes no amount";
        ASSERT_EQ(prompter.shown().size(), c.refusals);
        for (const auto &shown : prompter.shown()) {
            EXPECT_EQ(shown.title, QStringLiteral("!خطا"));
            EXPECT_EQ(shown.text, kOutOfRange);
        }
    }
}

// Amounts are typed in whole rials: a decimal point of either keyboard is not taken, and a figure
// the program sets with a fraction (a row stored so) is shown as stored.
TEST(MoneyBox, TypedAmountsAreWholeRialsAndAStoredFractionIsShownAsStored)
{
    const struct {
        const char *label;
        QString typed;
        QString shown;
    } cases[] = {
        {"a point", QStringLiteral("12.5"), QStringLiteral("125")},
        {"a Persian decimal separator", QStringLiteral("12٫5"), QStringLiteral("125")},
        {"Persian digits", QStringLiteral("۱۲۳۴"), QStringLiteral("1,234")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        test::ScriptedPrompter prompter;
        widgets::MoneyEdit box(prompter);
        box.selectAll();
        for (const QString &k : keys(c.typed))
            edit(&box, k);
        EXPECT_EQ(box.text(), c.shown);
        EXPECT_EQ(box.value(), *Money::parse(c.shown));
    }
    test::ScriptedPrompter prompter;
    widgets::MoneyEdit box(prompter);
    box.setValue(*Money::parse(QStringLiteral("64.9")));
    EXPECT_EQ(box.text(), QStringLiteral("64.9"));
    EXPECT_EQ(box.value(), *Money::parse(QStringLiteral("64.9")));
}

TEST(MoneyBox, EveryMoneyBoxOfEveryScreenRefusesThroughTheScreensPrompter)
{
    auto t = test::TestSession::create();
    ASSERT_TRUE(t);
    const qint64 waybill = waybill::Waybills(t->db(), 1).start(QStringLiteral("1405/02/01")).value();
    records::Goods catalogue(t->db(), 1);
    const qint64 group = catalogue.addMainGroup(QStringLiteral("مصالح")).value();
    const qint64 item = catalogue.addItem(QStringLiteral("سيمان"), QStringLiteral("1"), group,
                                          catalogue.addSubGroup(group, QStringLiteral("سيمان")).value(), QStringLiteral(" کيسه"))
                            .value();
    ui::frm_Setting settings(t->session(), t->prompter());
    ui::frm_Kala goods(t->session(), t->prompter());
    ASSERT_TRUE(goods.showItem(item));   // the price boxes edit the item shown
    ui::frm_Check_Barname settlement(t->session(), t->prompter(), waybill);

    for (QWidget *screen : std::initializer_list<QWidget *>{&settings, &goods, &settlement}) {
        int typedInto = 0;
        for (widgets::MoneyEdit *box : screen->findChildren<widgets::MoneyEdit *>()) {
            if (box->isReadOnly() || !box->isEnabled())
                continue;   // computed amounts
            ++typedInto;
            SCOPED_TRACE(screen->objectName().toStdString() + " " + box->objectName().toStdString());
            t->prompter().clear();
            box->selectAll();
            edit(box, QStringLiteral("7"));
            edit(box, QStringLiteral("1000000000000"));
            ASSERT_EQ(t->prompter().shown().size(), 1);
            EXPECT_EQ(t->prompter().lastText(), kOutOfRange);
            EXPECT_EQ(box->value(), Money::fromRials(7));
        }
        EXPECT_GT(typedInto, 0) << screen->objectName().toStdString();
    }
    // The settlement goes on with the amounts the boxes kept, which its words can say.
    auto *words = settlement.findChild<QLabel *>(QStringLiteral("J_Hrof"));
    ASSERT_TRUE(words);
    EXPECT_FALSE(words->text().contains(kOutOfRange.trimmed()));
}
