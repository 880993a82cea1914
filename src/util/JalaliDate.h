#pragma once
// Jalali (solar hijri) calendar: pure arithmetic on a day count from the epoch 1953-03-21, which is
// Jalali 1332/01/01. No calendar service of the platform is used.
//
// Leap years follow the 33-year rule: year y is leap when (8y + 29) mod 33 < 8. It gives the same
// leap years as the office's older 32-year rule for every year from 1333 to 1436, and it keeps the
// real calendar after that (1436 is leap, 1437 is not) and before the epoch (1300/01/01 = 1921-03-21).
//
// Stored dates are "yyyy/mm/dd" text with ASCII digits; they sort and compare correctly as text.
#include <QDate>
#include <QString>
#include <optional>

namespace modDate {

// The first day of the calendar's day count: Gregorian 1953-03-21 = Jalali 1332/01/01.
inline constexpr int EpochYear = 1332;
QDate epoch();

struct JalaliYmd {
    int year = 0, month = 0, day = 0;
    bool operator==(const JalaliYmd &) const = default;
};

// Gregorian date as Jalali text. Formats (no padding except in 0):
//   0  "1399/01/05"
//   1  "5 فروردين 1399"
//   2  "<weekday> 1399/1/5"
//   3  "<weekday>  5  فروردين  1399"
// An invalid date gives an empty text.
QString toJalali(const QDate &g, int format = 0);
JalaliYmd toJalaliYmd(const QDate &g);

// Year, month and day of the date that lies `days` days after the epoch (negative: before it).
JalaliYmd daysToJalali(qint64 days);

// Leap test by offset from 1332 (0 = 1332) and by year.
bool isLeap(int yearOffset);
bool isLeapYear(int jalaliYear);

// 31 for months 1-6, 30 for 7-11, 29 or 30 for month 12; 0 for a month outside 1-12.
int monthLength(int jalaliYear, int month);
// "yyyy/mm/dd" of the month's last day; empty for an invalid month.
QString lastDayOfMonth(int jalaliYear, int month);

// Jalali to Gregorian; an invalid QDate for a date that does not exist (year below 1, month
// outside 1-12, day outside the month).
QDate toGregorian(int y, int m, int d);
QDate toGregorian(const QString &yyyymmdd);

// "yyyy/mm/dd" with exactly 4/2/2 ASCII digits naming a day that exists.
bool isValidDateText(const QString &s);
std::optional<JalaliYmd> parseDateText(const QString &s);
// "yyyy/mm/dd", zero-padded.
QString formatYmd(const JalaliYmd &d);
// A date as a clerk types it, "1405/9/5" or "1405/ 9/ 5" (blanks where a mask left them), in the
// stored form "1405/09/05"; any other text comes back as it was.
QString paddedDateText(const QString &typed);

QString today();
QString todayPlusDays(int n, const QDate &today = QDate::currentDate());
QString nowTime(); // "hh:mm:ss"

// Month name for 1-12 (empty otherwise) and the weekday name of a Gregorian date.
QString monthName(int month);
QString weekdayName(const QDate &g);
// Column of a calendar grid whose weeks start on Saturday: 0 = Saturday .. 6 = Friday; -1 if invalid.
int jalaliDayOfWeekSaturdayFirst(const QDate &g);

} // namespace modDate
