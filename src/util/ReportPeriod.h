#pragma once
// The period a report screen selects by: every row (F9), one day or one number (F10), a date range
// (F11) or a number range (F12), with the boxes T1 to T5 as the user typed them.
#include <QDate>
#include <QString>

namespace tavo {

// The options Opt1 to Opt4.
enum class PeriodOption { All = 0, One = 1, Dates = 2, Numbers = 3 };

struct PeriodBoxes {
    QString one{};                      // T1: a date or a number, as the screen uses it
    QString fromDate{}, toDate{};       // T2, T3
    QString fromNumber{}, toNumber{};   // T4, T5
};

// The boxes on opening: T1 today (or "1" where it holds a number), T2 today, T3 the last day of
// today's Jalali month (its real last day, so that the date box can show it), T4 and T5 "1".
PeriodBoxes periodDefaults(bool oneIsDate, const QDate &today = QDate::currentDate());

} // namespace tavo
