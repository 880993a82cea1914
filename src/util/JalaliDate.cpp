#include "util/JalaliDate.h"

#include <QRegularExpression>

#include <QTime>

namespace modDate {

namespace {

constexpr const char16_t *MonthNames[12] = {
    u"فروردين", u"ارديبهشت", u"خرداد", u"تير", u"مرداد", u"شهريور",
    u"مهر", u"آبان", u"آذر", u"دي", u"بهمن", u"اسفند",
};

// Indexed from Sunday.
constexpr const char16_t *WeekdayNames[7] = {
    u"يکشنبه", u"دوشنبه", u"سه شنبه", u"چهارشنبه", u"پنجشنبه", u"جمعه", u"شنبه",
};

// Days in one 33-year cycle: 33 * 365 + 8 leap days.
constexpr qint64 CycleDays = 12053;

qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Leap years y <= year are counted by this step function: it grows by one exactly at each leap
// year, so the leap years in [a, b) number leapCount(b - 1) - leapCount(a - 1).
qint64 leapCount(qint64 year)
{
    return floorDiv(8 * year + 29, 33);
}

// Days from 1332/01/01 to year/01/01 (negative for earlier years).
qint64 daysBeforeYear(qint64 year)
{
    return 365 * (year - EpochYear) + leapCount(year - 1) - leapCount(EpochYear - 1);
}

// Days from the first of the year to the first of the month.
int daysBeforeMonth(int month)
{
    return month <= 7 ? (month - 1) * 31 : 186 + (month - 7) * 30;
}

int weekdayIndexFromSunday(const QDate &g)
{
    return g.dayOfWeek() % 7; // Qt: Monday = 1 .. Sunday = 7
}

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

QDate epoch()
{
    return QDate(1953, 3, 21);
}

bool isLeapYear(int jalaliYear)
{
    const qint64 r = (8 * qint64(jalaliYear) + 29) % 33;
    return (r < 0 ? r + 33 : r) < 8;
}

bool isLeap(int yearOffset)
{
    return isLeapYear(EpochYear + yearOffset);
}

JalaliYmd daysToJalali(qint64 days)
{
    // Estimate the year from the mean year length, then settle it exactly.
    qint64 year = EpochYear + floorDiv(days * 33, CycleDays);
    while (daysBeforeYear(year + 1) <= days)
        ++year;
    while (daysBeforeYear(year) > days)
        --year;

    int dayOfYear = int(days - daysBeforeYear(year));
    JalaliYmd r;
    r.year = int(year);
    if (dayOfYear <= 185) {
        r.month = dayOfYear / 31 + 1;
        r.day = dayOfYear % 31 + 1;
    } else {
        dayOfYear -= 186;
        r.month = dayOfYear / 30 + 7;
        r.day = dayOfYear % 30 + 1;
    }
    return r;
}

JalaliYmd toJalaliYmd(const QDate &g)
{
    if (!g.isValid())
        return {};
    return daysToJalali(epoch().daysTo(g));
}

QString toJalali(const QDate &g, int format)
{
    if (!g.isValid())
        return {};
    const JalaliYmd j = toJalaliYmd(g);
    const QString y = QString::number(j.year);
    const QString m = QString::number(j.month);
    const QString d = QString::number(j.day);
    switch (format) {
    case 1:
        return d + u' ' + monthName(j.month) + u' ' + y;
    case 2:
        return weekdayName(g) + u' ' + y + u'/' + m + u'/' + d;
    case 3:
        return weekdayName(g) + QStringLiteral("  ") + d + QStringLiteral("  ") + monthName(j.month) + QStringLiteral("  ") + y;
    default:
        return formatYmd(j);
    }
}

int monthLength(int jalaliYear, int month)
{
    if (month < 1 || month > 12)
        return 0;
    if (month <= 6)
        return 31;
    if (month <= 11)
        return 30;
    return isLeapYear(jalaliYear) ? 30 : 29;
}

QString lastDayOfMonth(int jalaliYear, int month)
{
    const int len = monthLength(jalaliYear, month);
    if (len == 0)
        return {};
    return formatYmd({jalaliYear, month, len});
}

QDate toGregorian(int y, int m, int d)
{
    if (y < 1 || d < 1 || d > monthLength(y, m))
        return {};
    return epoch().addDays(daysBeforeYear(y) + daysBeforeMonth(m) + d - 1);
}

QDate toGregorian(const QString &yyyymmdd)
{
    const auto j = parseDateText(yyyymmdd);
    return j ? toGregorian(j->year, j->month, j->day) : QDate();
}

std::optional<JalaliYmd> parseDateText(const QString &s)
{
    if (s.size() != 10 || s.at(4) != u'/' || s.at(7) != u'/')
        return std::nullopt;
    auto number = [&s](int from, int len, bool &ok) {
        int v = 0;
        for (int i = from; i < from + len; ++i) {
            const char16_t c = s.at(i).unicode();
            if (c < u'0' || c > u'9')
                ok = false;
            v = v * 10 + (c - u'0');
        }
        return v;
    };
    bool ok = true;
    const JalaliYmd j{number(0, 4, ok), number(5, 2, ok), number(8, 2, ok)};
    if (!ok || j.year < 1 || j.day < 1 || j.day > monthLength(j.year, j.month))
        return std::nullopt;
    return j;
}

bool isValidDateText(const QString &s)
{
    return parseDateText(s).has_value();
}

QString formatYmd(const JalaliYmd &d)
{
    return QStringLiteral("%1").arg(d.year, 4, 10, QLatin1Char('0')) + u'/' + twoDigits(d.month) + u'/'
        + twoDigits(d.day);
}

QString paddedDateText(const QString &typed)
{
    static const QRegularExpression parts(
        QRegularExpression::anchoredPattern(QStringLiteral(" *([0-9]{4}) */ *([0-9]{1,2}) */ *([0-9]{1,2}) *")));
    const QRegularExpressionMatch m = parts.match(typed);
    if (!m.hasMatch())
        return typed;
    return m.captured(1) + u'/' + m.captured(2).rightJustified(2, u'0') + u'/' + m.captured(3).rightJustified(2, u'0');
}

QString today()
{
    return toJalali(QDate::currentDate());
}

QString todayPlusDays(int n, const QDate &today)
{
    return toJalali(today.addDays(n));
}

QString nowTime()
{
    return QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
}

QString monthName(int month)
{
    if (month < 1 || month > 12)
        return {};
    return QString::fromUtf16(MonthNames[month - 1]);
}

QString weekdayName(const QDate &g)
{
    if (!g.isValid())
        return {};
    return QString::fromUtf16(WeekdayNames[weekdayIndexFromSunday(g)]);
}

int jalaliDayOfWeekSaturdayFirst(const QDate &g)
{
    if (!g.isValid())
        return -1;
    return (g.dayOfWeek() + 1) % 7; // Saturday (6) -> 0, Sunday (7) -> 1, ..., Friday (5) -> 6
}

} // namespace modDate
