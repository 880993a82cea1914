#include "util/JalaliDate.h"

#include "fixtures/QtPrinters.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace modDate;
using namespace Qt::StringLiterals;

namespace {

QString ymdText(const JalaliYmd &j)
{
    return QStringLiteral("%1/%2/%3").arg(j.year).arg(j.month).arg(j.day);
}

// The 32-year rule the office used before: t = year - 1309, leap when
// ((t mod 32) - (t div 32)) mod 4 = 0 with truncating division and a remainder that keeps the
// sign of the dividend.
bool olderRuleIsLeap(int year)
{
    const int t = year - 1309;
    return ((t % 32) - (t / 32)) % 4 == 0;
}

} // namespace

TEST(JalaliDate, ConvertsKnownGregorianDates)
{
    struct Case { QDate g; const char *jalali; };
    const Case cases[] = {
        {QDate(1953, 3, 21), "1332/01/01"}, // the epoch
        {QDate(1953, 3, 20), "1331/12/29"}, // the day before: 1331 is a common year
        {QDate(1953, 9, 23), "1332/07/01"}, // day count 186: the first of month 7
        {QDate(1921, 3, 21), "1300/01/01"},
        {QDate(1900, 1, 1), "1278/10/11"},
        {QDate(1979, 2, 11), "1357/11/22"},
        {QDate(2020, 3, 19), "1398/12/29"}, // last day of a common year
        {QDate(2020, 3, 20), "1399/01/01"},
        {QDate(2020, 3, 24), "1399/01/05"},
        {QDate(2020, 11, 30), "1399/09/10"},
        {QDate(2021, 3, 20), "1399/12/30"}, // last day of a leap year
        {QDate(2021, 3, 21), "1400/01/01"},
        {QDate(2024, 3, 20), "1403/01/01"},
        {QDate(2024, 12, 21), "1403/10/01"},
        {QDate(2025, 3, 20), "1403/12/30"},
        {QDate(2025, 3, 21), "1404/01/01"},
        {QDate(2026, 3, 21), "1405/01/01"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.g.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(toJalali(c.g), QString::fromLatin1(c.jalali));
        EXPECT_EQ(toGregorian(QString::fromLatin1(c.jalali)), c.g);
    }
}

TEST(JalaliDate, DayCountsFromTheEpoch)
{
    struct Case { qint64 days; JalaliYmd expected; };
    const Case cases[] = {
        {0, {1332, 1, 1}},     {185, {1332, 6, 31}},  {186, {1332, 7, 1}},   {364, {1332, 12, 29}},
        {365, {1333, 1, 1}},   {730, {1333, 12, 30}}, {731, {1334, 1, 1}},   {-1, {1331, 12, 29}},
        {-366, {1330, 12, 29}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.days);
        EXPECT_EQ(ymdText(daysToJalali(c.days)), ymdText(c.expected));
    }
}

TEST(JalaliDate, FormatsPadOnlyTheStorageForm)
{
    struct Case { QDate g; int format; QString expected; };
    const Case cases[] = {
        {QDate(2020, 3, 24), 0, u"1399/01/05"_s},
        {QDate(2020, 3, 24), 1, u"5 فروردين 1399"_s},
        {QDate(2020, 3, 24), 2, u"سه شنبه 1399/1/5"_s},
        {QDate(2020, 3, 24), 3, u"سه شنبه  5  فروردين  1399"_s},
        {QDate(2020, 11, 30), 1, u"10 آذر 1399"_s},
        {QDate(2020, 11, 30), 2, u"دوشنبه 1399/9/10"_s},
        {QDate(2021, 1, 1), 3, u"جمعه  12  دي  1399"_s},
        {QDate(2020, 3, 24), 7, u"1399/01/05"_s}, // an unknown code falls back to the storage form
        {QDate(), 0, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(toJalali(c.g, c.format), c.expected);
    }
}

TEST(JalaliDate, TypedDatesArePaddedOnlyWhenTheyHaveTheShapeOfADate)
{
    const std::pair<QString, QString> cases[] = {
        {u"1405/9/5"_s, u"1405/09/05"_s},     {u"1405/ 9/ 5"_s, u"1405/09/05"_s}, {u"1405/9 /5 "_s, u"1405/09/05"_s},
        {u"1405/12/30"_s, u"1405/12/30"_s},   {u"1405/123/1"_s, u"1405/123/1"_s}, {u"140/9/5"_s, u"140/9/5"_s},
        {u"1405/9"_s, u"1405/9"_s},           {u"    /  /  "_s, u"    /  /  "_s},
    };
    for (const auto &[typed, padded] : cases)
        EXPECT_EQ(paddedDateText(typed), padded) << typed.toStdString();
}

// Every day over two centuries: the conversion moves forward one day at a time through months of
// the right length, comes back to the same Gregorian day, and the stored text sorts in date order.
TEST(JalaliDate, EveryDayOfTwoCenturiesIsConsistent)
{
    const QDate first(1900, 1, 1), last(2100, 12, 31);
    JalaliYmd prev = toJalaliYmd(first.addDays(-1));
    QString prevText = toJalali(first.addDays(-1));
    for (QDate g = first; g <= last; g = g.addDays(1)) {
        const JalaliYmd j = toJalaliYmd(g);
        const bool nextDay = j.year == prev.year && j.month == prev.month && j.day == prev.day + 1;
        const bool nextMonth = j.year == prev.year && j.month == prev.month + 1 && j.day == 1
            && prev.day == monthLength(prev.year, prev.month);
        const bool nextYear = j.year == prev.year + 1 && j.month == 1 && j.day == 1 && prev.month == 12
            && prev.day == monthLength(prev.year, 12);
        const QString text = toJalali(g);
        if (!(nextDay || nextMonth || nextYear) || toGregorian(j.year, j.month, j.day) != g
            || toGregorian(text) != g || !(prevText < text) || !isValidDateText(text)) {
            FAIL() << g.toString(Qt::ISODate).toStdString() << " -> " << text.toStdString()
                   << " after " << prevText.toStdString();
        }
        prev = j;
        prevText = text;
    }
}

TEST(JalaliDate, DayCountsFarFromTheEpochStepOneDayAtATime)
{
    for (qint64 d = -200'000; d <= 200'000; d += 997) {
        const JalaliYmd a = daysToJalali(d), b = daysToJalali(d + 1);
        const bool sameMonth = a.year == b.year && a.month == b.month && b.day == a.day + 1;
        const bool monthEnd = a.day == monthLength(a.year, a.month) && b.day == 1
            && ((b.year == a.year && b.month == a.month + 1) || (b.year == a.year + 1 && b.month == 1));
        ASSERT_TRUE(sameMonth || monthEnd) << d;
    }
}

TEST(JalaliDate, LeapYears)
{
    struct Case { int year; bool leap; };
    const Case cases[] = {
        {1300, true},  {1331, false}, {1332, false}, {1333, true},  {1341, false}, {1342, true},
        {1374, false}, {1375, true},  {1399, true},  {1400, false}, {1403, true},  {1404, false},
        {1408, true},  {1436, true},  {1437, false}, {1441, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(isLeapYear(c.year), c.leap);
        EXPECT_EQ(isLeap(c.year - EpochYear), c.leap);
        // A leap year is one day longer, and its month 12 has 30 days.
        EXPECT_EQ(toGregorian(c.year, 1, 1).daysTo(toGregorian(c.year + 1, 1, 1)), c.leap ? 366 : 365);
        EXPECT_EQ(toGregorian(c.year, 12, 30).isValid(), c.leap);
    }
}

TEST(JalaliDate, LeapRuleKeepsTheOlderRuleUpTo1436)
{
    for (int year = 1333; year <= 1436; ++year)
        EXPECT_EQ(isLeapYear(year), olderRuleIsLeap(year)) << year;

    // Past 1436 the older rule makes two leap years in a row; the calendar has only one.
    EXPECT_TRUE(olderRuleIsLeap(1436) && olderRuleIsLeap(1437));
    EXPECT_NE(isLeapYear(1436), isLeapYear(1437));
}

TEST(JalaliDate, MonthLengths)
{
    struct Case { int year, month, length; const char *lastDay; };
    const Case cases[] = {
        {1399, 1, 31, "1399/01/31"}, {1399, 6, 31, "1399/06/31"},  {1399, 7, 30, "1399/07/30"},
        {1399, 11, 30, "1399/11/30"}, {1403, 12, 30, "1403/12/30"}, {1404, 12, 29, "1404/12/29"},
        {1404, 0, 0, ""},            {1404, 13, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.month);
        EXPECT_EQ(monthLength(c.year, c.month), c.length);
        EXPECT_EQ(lastDayOfMonth(c.year, c.month), QString::fromLatin1(c.lastDay));
    }
}

TEST(JalaliDate, ValidatesTypedDates)
{
    struct Case { QString text; bool valid; };
    const Case cases[] = {
        {u"1399/12/30"_s, true},  {u"1404/01/01"_s, true},  {u"1404/06/31"_s, true},
        {u"1400/12/30"_s, false}, {u"1404/07/31"_s, false}, {u"1399/01/32"_s, false},
        {u"1399/13/01"_s, false}, {u"1399/00/10"_s, false}, {u"1399/01/00"_s, false},
        {u"0000/01/01"_s, false}, {u"1399/1/01"_s, false},  {u"1399-01-01"_s, false},
        {u" 1399/01/01"_s, false}, {u"1399/01/01 "_s, false}, {u"۱۳۹۹/۰۱/۰۱"_s, false},
        {u"13a9/01/01"_s, false}, {u"+399/01/01"_s, false}, {QString(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(isValidDateText(c.text), c.valid);
        EXPECT_EQ(toGregorian(c.text).isValid(), c.valid);
    }
    EXPECT_FALSE(toGregorian(1399, 0, 1).isValid());
    EXPECT_FALSE(toGregorian(0, 1, 1).isValid());
}

TEST(JalaliDate, DaysFromAGivenToday)
{
    struct Case { QDate today; int days; const char *expected; };
    const Case cases[] = {
        {QDate(2020, 3, 24), 0, "1399/01/05"},
        {QDate(2020, 3, 19), 1, "1399/01/01"},
        {QDate(2020, 3, 24), -5, "1398/12/29"},
        {QDate(2020, 3, 20), 365, "1399/12/30"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(todayPlusDays(c.days, c.today), QString::fromLatin1(c.expected)) << c.days;
}

TEST(JalaliDate, WeekdaysOfACalendarWeek)
{
    // 2020-03-21 is a Saturday, the first column of a Jalali week.
    const QString names[] = {u"شنبه"_s, u"يکشنبه"_s, u"دوشنبه"_s, u"سه شنبه"_s,
                             u"چهارشنبه"_s, u"پنجشنبه"_s, u"جمعه"_s};
    for (int i = 0; i < 7; ++i) {
        const QDate g = QDate(2020, 3, 21).addDays(i);
        EXPECT_EQ(jalaliDayOfWeekSaturdayFirst(g), i);
        EXPECT_EQ(weekdayName(g), names[i]);
    }
    EXPECT_EQ(jalaliDayOfWeekSaturdayFirst(QDate()), -1);
    EXPECT_TRUE(weekdayName(QDate()).isEmpty());
}

TEST(JalaliDate, MonthNames)
{
    EXPECT_EQ(monthName(1), u"فروردين"_s);
    EXPECT_EQ(monthName(10), u"دي"_s);
    EXPECT_EQ(monthName(12), u"اسفند"_s);
    EXPECT_TRUE(monthName(0).isEmpty());
    EXPECT_TRUE(monthName(13).isEmpty());
}

TEST(JalaliDate, ClockTexts)
{
    EXPECT_TRUE(isValidDateText(today()));
    EXPECT_TRUE(QRegularExpression(u"^\\d\\d:\\d\\d:\\d\\d$"_s).match(nowTime()).hasMatch());
}
