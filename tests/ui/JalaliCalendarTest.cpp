// The Jalali month view and the date box: days under the right weekday, month lengths, keyboard
// and mouse navigation, and typing dates with either keyboard's digits.
#include "widgets/JalaliCalendarWidget.h"
#include "widgets/JalaliDateEdit.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using tavo::widgets::JalaliCalendarWidget;
using tavo::widgets::JalaliDateEdit;

namespace {

// Columns: 0 = Saturday ... 6 = Friday.
enum Column { Sat, Sun, Mon, Tue, Wed, Thu, Fri };

// Counts the grid cells that hold a day; dayAt gives 0 for cells outside the month, so the count
// must equal the month's length.
int cellsOfMonth(const JalaliCalendarWidget &c)
{
    int n = 0;
    for (int week = 0; week < JalaliCalendarWidget::Weeks; ++week)
        for (int column = 0; column < 7; ++column)
            n += c.dayAt(week, column) > 0 ? 1 : 0;
    return n;
}

} // namespace

TEST(JalaliCalendar, FirstDayOfTheMonthStandsUnderItsWeekday)
{
    // Known weekdays of the first day of a month.
    const struct {
        const char *first;
        Column column;
    } cases[] = {
        {"1399/01/01", Fri},   // 2020-03-20
        {"1402/01/01", Tue},   // 2023-03-21
        {"1403/01/01", Wed},   // 2024-03-20
        {"1404/01/01", Fri},   // 2025-03-21
        {"1405/01/01", Sat},   // 2026-03-21
        {"1403/07/01", Sun},   // 2024-09-22
        {"1403/12/01", Wed},   // 2025-02-19
    };
    // One widget serves every case; each accepted setSelectedDate lays out the month of the new
    // date.
    JalaliCalendarWidget c;
    for (const auto &k : cases) {
        ASSERT_TRUE(c.setSelectedDate(QString::fromLatin1(k.first))) << k.first;
        EXPECT_EQ(c.columnOfDay(1), k.column) << k.first;
        // The first day always falls in the top week row, whichever column it takes.
        EXPECT_EQ(c.weekOfDay(1), 0) << k.first;
        EXPECT_EQ(c.dayAt(0, k.column), 1) << k.first;
        // Every cell before the first day's column in the top row is blank.
        for (int column = 0; column < k.column; ++column)
            EXPECT_EQ(c.dayAt(0, column), 0) << k.first << " column " << column;
        // The next day follows in the next column, wrapping to the next week after Friday.
        EXPECT_EQ(c.dayAt(k.column == Fri ? 1 : 0, (k.column + 1) % 7), 2) << k.first;
        EXPECT_EQ(cellsOfMonth(c), c.daysInMonth()) << k.first;
    }
}

TEST(JalaliCalendar, EsfandHasThirtyDaysInALeapYearOnly)
{
    JalaliCalendarWidget c;
    const struct {
        const char *day;
        int esfand;
    } cases[] = {{"1399/12/01", 30}, {"1403/12/01", 30}, {"1402/12/01", 29}, {"1404/12/01", 29}};
    for (const auto &k : cases) {
        ASSERT_TRUE(c.setSelectedDate(QString::fromLatin1(k.day)));
        EXPECT_EQ(c.daysInMonth(), k.esfand) << k.day;
        EXPECT_EQ(cellsOfMonth(c), k.esfand) << k.day;
    }
    EXPECT_TRUE(c.setSelectedDate(QStringLiteral("1403/12/30")));
    // Day 30 does not exist in the last month of 1402, so setting it is refused.
    EXPECT_FALSE(c.setSelectedDate(QStringLiteral("1402/12/30")));
    EXPECT_EQ(c.selectedDate(), QStringLiteral("1403/12/30"));   // unchanged by the refused date
}

TEST(JalaliCalendar, KeyboardMovesRightToLeftAndKeepsTheDayWhereItCan)
{
    JalaliCalendarWidget c;
    // With right-to-left layout, Left moves to the next day and Right to the previous one.
    c.setLayoutDirection(Qt::RightToLeft);
    // Worked cases: month 6 of 1403 has 31 days, so Left from day 31 gives day 1 of month 7. Up
    // goes back 7 days: from day 3 of month 1 it reaches the 29-day last month of 1402 at 29 − 4 =
    // 25. PageDown keeps the day but limits it to the new month, so 31 becomes 30 in month 7;
    // Ctrl+PageDown moves a year and turns day 30 into 29 for 1404. Home and End go to the first
    // and last day.
    const struct {
        const char *from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *to;
    } cases[] = {
        {"1403/06/31", Qt::Key_Left, Qt::NoModifier, "1403/07/01"},   // left is the next day
        {"1403/07/01", Qt::Key_Right, Qt::NoModifier, "1403/06/31"},
        {"1403/01/10", Qt::Key_Down, Qt::NoModifier, "1403/01/17"},
        {"1403/01/03", Qt::Key_Up, Qt::NoModifier, "1402/12/25"},
        {"1403/06/31", Qt::Key_PageDown, Qt::NoModifier, "1403/07/30"},
        {"1403/01/15", Qt::Key_PageUp, Qt::NoModifier, "1402/12/15"},
        {"1403/12/30", Qt::Key_PageDown, Qt::ControlModifier, "1404/12/29"},
        {"1403/05/20", Qt::Key_Home, Qt::NoModifier, "1403/05/01"},
        {"1403/12/05", Qt::Key_End, Qt::NoModifier, "1403/12/30"},
    };
    for (const auto &k : cases) {
        // Each case starts from its own date so one case's move does not carry into the next.
        ASSERT_TRUE(c.setSelectedDate(QString::fromLatin1(k.from)));
        QTest::keyClick(&c, k.key, k.modifiers);
        EXPECT_EQ(c.selectedDate(), QString::fromLatin1(k.to)) << k.from << " key " << k.key;
    }
}

TEST(JalaliCalendar, EnterAndAClickChooseTheDay)
{
    JalaliCalendarWidget c;
    c.resize(320, 300);
    // The widget is shown and exposed so its grid has real geometry for the mouse click below.
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    ASSERT_TRUE(c.setSelectedDate(QStringLiteral("1405/01/01")));
    QSignalSpy chosen(&c, &JalaliCalendarWidget::dateChosen);
    // Return chooses the selected day without moving it, and emits dateChosen once.
    QTest::keyClick(&c, Qt::Key_Return);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.last().first().toString(), QStringLiteral("1405/01/01"));

    // 1405/01/08 is the Saturday of the second week: the right-most cell of that row.
    auto *grid = c.findChild<QWidget *>(QStringLiteral("MonthGrid"));
    ASSERT_TRUE(grid);
    // The grid height is split into Weeks + 1 equal rows, the extra top row holding the weekday
    // names. For example, 7 rows in a height of 280 would each be 40 high.
    const int rowHeight = grid->height() / (JalaliCalendarWidget::Weeks + 1);
    // x is half a column (one fourteenth of the width) in from the right edge, the middle of the
    // right-most of 7 columns; y is the middle of the third row, past the header and the first
    // week.
    const QPoint saturdayOfWeek2(grid->width() - grid->width() / 14, rowHeight * 2 + rowHeight / 2);
    QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, saturdayOfWeek2);
    ASSERT_EQ(chosen.size(), 2);
    EXPECT_EQ(chosen.last().first().toString(), QStringLiteral("1405/01/08"));
}

TEST(JalaliCalendar, FridaysAndGivenHolidaysAreHolidays)
{
    JalaliCalendarWidget c;
    ASSERT_TRUE(c.setSelectedDate(QStringLiteral("1405/01/01")));
    // Holidays are given as month/day, and isHoliday takes a day number of the month shown.
    c.setHolidays({QStringLiteral("01/13")});
    EXPECT_TRUE(c.isHoliday(13));
    EXPECT_FALSE(c.isHoliday(14));
    ASSERT_TRUE(c.setSelectedDate(QStringLiteral("1405/02/13")));
    // The month is now 2, so day 13 does not match the holiday given for month 1.
    EXPECT_FALSE(c.isHoliday(13));   // the same day of another month
}

TEST(JalaliDateEdit, TypedDigitsOfEitherKeyboardBecomeAStoredDate)
{
    JalaliDateEdit edit;
    QLineEdit *box = edit.lineEdit();
    box->setFocus();
    box->setCursorPosition(0);
    // Each digit is sent as key text with Key_unknown, as a keyboard layout would deliver it. No
    // slashes are typed; the eight digits come out as a date with separators.
    for (const QChar ch : QStringLiteral("۱۴۰۳١٢٣٠"))   // Persian and Arabic-Indic digits
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    EXPECT_EQ(edit.date(), QStringLiteral("1403/12/30"));
    EXPECT_TRUE(edit.isValid());

    // A date that does not exist leaves the edit empty and invalid instead of holding the text.
    edit.setDate(QStringLiteral("1402/12/30"));   // not a day
    EXPECT_TRUE(edit.isEmpty());
    EXPECT_FALSE(edit.isValid());
    // setDate accepts Persian digits too and keeps the date in ASCII digits.
    edit.setDate(QStringLiteral("۱۴۰۵/۰۱/۰۱"));
    EXPECT_EQ(edit.date(), QStringLiteral("1405/01/01"));
}

TEST(JalaliDateEdit, AMonthOrDayTypedWithOneDigitReadsAsTheDayItNames)
{
    const QStringList typed = {QStringLiteral("1405/9/5"), QStringLiteral("۱۴۰۵/۹/۵"), QStringLiteral("1405/09/5"),
                               QStringLiteral("1405/9/05")};
    for (const QString &keys : typed) {
        SCOPED_TRACE(keys.toStdString());
        // A fresh edit for each case so no text from the last case stays in the box.
        JalaliDateEdit edit;
        edit.show();
        QLineEdit *box = edit.lineEdit();
        box->setFocus();
        box->setCursorPosition(0);
        for (const QChar ch : keys)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        EXPECT_EQ(edit.date(), QStringLiteral("1405/09/05")) << box->text().toStdString();
        EXPECT_TRUE(edit.isValid());
        // Return makes the box show the padded date it read, not the digits as typed.
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(box->text(), QStringLiteral("1405/09/05")) << "the box shows the day it read";
    }
}

TEST(JalaliDateEdit, TheMonthViewPicksADayIntoTheBox)
{
    JalaliDateEdit edit;
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    edit.setDate(QStringLiteral("1404/07/10"));
    QSignalSpy changed(&edit, &JalaliDateEdit::dateChanged);
    // The button opens the month view on the edit's own date.
    edit.button()->click();
    JalaliCalendarWidget *popup = edit.popupCalendar();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->selectedDate(), QStringLiteral("1404/07/10"));
    // The popup lays out right to left, so Left moves from day 10 to day 11.
    QTest::keyClick(popup, Qt::Key_Left);   // the next day, right to left
    QTest::keyClick(popup, Qt::Key_Return);
    // Lets the events posted by the choice run before the edit's date and popup are checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(edit.date(), QStringLiteral("1404/07/11"));
    EXPECT_FALSE(changed.isEmpty());
    // Once a day is chosen the popup is gone and popupCalendar returns null.
    EXPECT_FALSE(edit.popupCalendar());
}
