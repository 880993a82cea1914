// The period options of the report screens: F9 to F12 choose Opt1 to Opt4 anywhere in the window,
// enable only the chosen option's boxes and put the focus in its first box; Enter runs through the
// boxes into the print button; the boxes open with today and the month's end.
#include "util/JalaliDate.h"
#include "widgets/JalaliDateEdit.h"
#include "widgets/PeriodOptions.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tavo;
using widgets::PeriodOptions;

namespace {

// A window with a box before the options (where the focus starts) and a print button.
struct Screen {
    QDialog window;
    QLineEdit *other;
    PeriodOptions *period;
    QPushButton *print;
    int printed = 0;

    explicit Screen(PeriodOptions::OneBox one)
    {
        auto *layout = new QVBoxLayout(&window);
        other = new QLineEdit(&window);
        period = new PeriodOptions(QStringLiteral("محدوده"), {"(F9) کل", "(F10) يکي", "(F11) تاريخ ها", "(F12) شماره ها"}, one,
                                   &window);
        print = new QPushButton(QStringLiteral("F2"), &window);
        layout->addWidget(other);
        layout->addWidget(period);
        layout->addWidget(print);
        QObject::connect(print, &QPushButton::clicked, [this] { ++printed; });
        period->takeEnterKeys(print);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        other->setFocus();
    }
    QWidget *box(const char *name) const { return window.findChild<QWidget *>(QString::fromLatin1(name)); }
    // The box that takes the keys: a date box's own line edit.
    QWidget *keys(const char *name) const
    {
        auto *date = qobject_cast<widgets::JalaliDateEdit *>(box(name));
        return date ? date->lineEdit() : box(name);
    }
};

} // namespace

TEST(PeriodOptions, FunctionKeysChooseAnOptionEnableItsBoxesAndFocusTheFirst)
{
    Screen s(PeriodOptions::OneBox::Date);
    EXPECT_EQ(s.period->option(), PeriodOption::All);
    struct Case {
        Qt::Key key;
        PeriodOption option;
        QStringList enabled;
        const char *focus;
    };
    const std::vector<Case> cases = {
        {Qt::Key_F11, PeriodOption::Dates, {"T2", "T3"}, "T2"},
        {Qt::Key_F12, PeriodOption::Numbers, {"T4", "T5"}, "T4"},
        {Qt::Key_F10, PeriodOption::One, {"T1"}, "T1"},
        {Qt::Key_F9, PeriodOption::All, {}, "Opt1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        // The keys work from any control of the window.
        QTest::keyClick(QApplication::focusWidget(), c.key);
        EXPECT_EQ(s.period->option(), c.option);
        EXPECT_TRUE(s.period->optionButton(c.option)->isChecked());
        for (const char *name : {"T1", "T2", "T3", "T4", "T5"})
            EXPECT_EQ(s.box(name)->isEnabled(), c.enabled.contains(QString::fromLatin1(name))) << name;
        EXPECT_EQ(QApplication::focusWidget(), s.keys(c.focus));
        if (auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget())) {
            EXPECT_EQ(edit->selectedText(), edit->text());
        }
    }
    // A click on an option does the same as its key.
    s.period->optionButton(PeriodOption::Numbers)->click();
    EXPECT_TRUE(s.box("T4")->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), s.keys("T4"));
}

TEST(PeriodOptions, BoxesOpenWithTodayAndTheMonthsEnd)
{
    const QString today = modDate::toJalali(QDate::currentDate());
    const modDate::JalaliYmd t = modDate::toJalaliYmd(QDate::currentDate());
    const QString monthEnd = modDate::lastDayOfMonth(t.year, t.month);
    const std::vector<std::pair<PeriodOptions::OneBox, QString>> cases = {
        {PeriodOptions::OneBox::Date, today}, {PeriodOptions::OneBox::Number, QStringLiteral("1")}};
    for (const auto &[one, first] : cases) {
        Screen s(one);
        const PeriodBoxes b = s.period->boxes();
        EXPECT_EQ(b.one, first);
        EXPECT_EQ(b.fromDate, today);
        EXPECT_EQ(b.toDate, monthEnd);
        EXPECT_EQ(b.fromNumber, QStringLiteral("1"));
        EXPECT_EQ(b.toNumber, QStringLiteral("1"));
        EXPECT_EQ(qobject_cast<widgets::JalaliDateEdit *>(s.box("T1")) != nullptr, one == PeriodOptions::OneBox::Date);
    }
}

TEST(PeriodOptions, EnterRunsFromTheFirstBoxToTheSecondAndThenPrints)
{
    Screen s(PeriodOptions::OneBox::Number);
    const std::vector<std::tuple<Qt::Key, const char *, const char *>> cases = {
        {Qt::Key_F11, "T2", "T3"}, {Qt::Key_F12, "T4", "T5"}, {Qt::Key_F10, "T1", nullptr}};
    int expectedPrints = 0;
    for (const auto &[key, first, second] : cases) {
        SCOPED_TRACE(first);
        QTest::keyClick(QApplication::focusWidget(), key);
        ASSERT_EQ(QApplication::focusWidget(), s.keys(first));
        if (second) {
            QTest::keyClick(s.keys(first), Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), s.keys(second));
            EXPECT_EQ(s.printed, expectedPrints);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(s.printed, ++expectedPrints);
    }
    // Persian digits typed into a number box come back as ASCII digits.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
    static_cast<QLineEdit *>(s.box("T4"))->setText(QStringLiteral("۱۲"));
    EXPECT_EQ(s.period->boxes().fromNumber, QStringLiteral("12"));
}
