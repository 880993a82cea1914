#include "util/PrayerTimes.h"

#include <QDateTime>
#include <QTimeZone>
#include <cmath>
#include <numbers>

namespace modOghat {

namespace {

constexpr double IranOffsetHours = 3.5;
constexpr double SunriseAngle = 0.833;
constexpr double DawnAngle = 17.7;
constexpr double DuskAngle = 4.5;

double rad(double deg) { return deg * std::numbers::pi / 180.0; }
double deg(double r) { return r * 180.0 / std::numbers::pi; }
double wrap(double x, double range) { return x - range * std::floor(x / range); }

struct SunPosition {
    double declination;     // degrees
    double equationOfTime;  // hours
};

// The sun at a Julian day (UT), to about a minute of arc.
SunPosition sunAt(double julianDay)
{
    const double d = julianDay - 2451545.0;
    const double g = rad(wrap(357.529 + 0.98560028 * d, 360.0));
    const double q = wrap(280.459 + 0.98564736 * d, 360.0);
    const double l = rad(wrap(q + 1.915 * std::sin(g) + 0.020 * std::sin(2 * g), 360.0));
    const double e = rad(23.439 - 0.00000036 * d);
    const double ra = wrap(deg(std::atan2(std::cos(e) * std::sin(l), std::cos(l))) / 15.0, 24.0);
    double eqt = q / 15.0 - ra;
    eqt -= 24.0 * std::round(eqt / 24.0);
    return {deg(std::asin(std::sin(e) * std::sin(l))), eqt};
}

// Julian day of 0h UT of a civil date.
double julianDay(const QDate &date)
{
    return double(date.toJulianDay()) - 0.5;
}

class Day {
public:
    Day(const QDate &date, double longitude, double latitude)
        : m_jd0(julianDay(date)), m_longitude(longitude), m_latitude(latitude)
    {
    }

    // Sun's transit at the local clock hour near `guess`.
    double noon(double guess) const
    {
        const SunPosition sun = at(guess);
        return wrap(12.0 - sun.equationOfTime, 24.0) + IranOffsetHours - m_longitude / 15.0;
    }

    // The clock hour at which the sun stands `angle` below the horizon, before (-1) or after (+1)
    // noon; NaN when it never does that day.
    double belowHorizon(double angle, int side, double guess) const
    {
        const SunPosition sun = at(guess);
        const double transit = noon(guess);
        const double cosH = (-std::sin(rad(angle)) - std::sin(rad(sun.declination)) * std::sin(rad(m_latitude)))
                            / (std::cos(rad(sun.declination)) * std::cos(rad(m_latitude)));
        if (cosH < -1.0 || cosH > 1.0)
            return std::nan("");
        return transit + side * deg(std::acos(cosH)) / 15.0;
    }

    // Refines an event twice, each time with the sun where it stands at the previous estimate.
    template <typename F>
    double refined(double guess, F event) const
    {
        double t = guess;
        for (int i = 0; i < 3 && !std::isnan(t); ++i)
            t = event(t);
        return t;
    }

private:
    SunPosition at(double clockHour) const { return sunAt(m_jd0 + (clockHour - IranOffsetHours) / 24.0); }

    double m_jd0;
    double m_longitude;
    double m_latitude;
};

QString clockText(double hours)
{
    if (std::isnan(hours))
        return {};
    const qint64 seconds = std::llround(wrap(hours, 24.0) * 3600.0) % 86400;
    return QTime(0, 0).addSecs(int(seconds)).toString(QStringLiteral("hh:mm:ss"));
}

} // namespace

QString keyWord(Event event)
{
    switch (event) {
    case Event::Sobh: return QStringLiteral("sobh");
    case Event::TKhorshid: return QStringLiteral("tkhorshid");
    case Event::Zohr: return QStringLiteral("zohr");
    case Event::GKhorshid: return QStringLiteral("gkhorshid");
    case Event::Magreb: return QStringLiteral("magreb");
    }
    return {};
}

std::array<double, EventCount> prayerHours(QDate date, double longitude, double latitude)
{
    const Day day(date, longitude, latitude);
    auto below = [&day](double angle, int side, double guess) {
        return day.refined(guess, [&](double t) { return day.belowHorizon(angle, side, t); });
    };
    return {below(DawnAngle, -1, 5.0), below(SunriseAngle, -1, 6.0),
            day.refined(12.0, [&](double t) { return day.noon(t); }), below(SunriseAngle, +1, 18.0),
            below(DuskAngle, +1, 18.0)};
}

QStringList prayerTimes(QDate date, double longitude, double latitude)
{
    QStringList out;
    for (double h : prayerHours(date, longitude, latitude))
        out << clockText(h);
    return out;
}

QDateTime iranTime(const QDateTime &moment)
{
    return moment.toTimeZone(QTimeZone(int(IranOffsetHours * 3600)));
}

} // namespace modOghat

namespace modOghat {

QList<Event> PrayerWatch::tick(const QDateTime &now)
{
    QList<Event> due;
    // The first tick, or the clock set back: start again from here; what was announced stays announced.
    if (!m_last.isValid() || now <= m_last) {
        m_last = now;
        return due;
    }
    // The previous day too, so that a tick just after midnight still sees the evening before.
    for (QDate day = std::max(m_last.date(), now.date().addDays(-1)); day <= now.date(); day = day.addDays(1)) {
        const QStringList times = m_times(day);
        for (int i = 0; i < times.size() && i < EventCount; ++i) {
            const QTime t = QTime::fromString(times.at(i), QStringLiteral("hh:mm:ss"));
            if (!t.isValid())
                continue;
            const QDateTime moment(day, t, now.timeZone());
            if (moment > m_last && moment <= now && !m_announced.contains(moment)) {
                m_announced.insert(moment);
                due << Event(i);
            }
        }
    }
    m_last = now;
    return due;
}

} // namespace modOghat
