#pragma once
// Prayer and sun times of one day at one place, in Iran's time (UTC+03:30, no daylight saving).
//
// The usual astronomical method: the sun's declination and the equation of time from the low-precision
// solar coordinates of the Astronomical Almanac, worked out for the moment of each event (refined
// twice); noon is the sun's transit; sunrise and sunset are the sun's centre 0.833° below the horizon
// (refraction and the sun's half-width); the morning call to prayer is at 17.7° below the horizon
// before sunrise and the evening call at 4.5° below it after sunset (the Tehran Institute of
// Geophysics' angles).
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <array>
#include <functional>

namespace modOghat {

// The five events in their order of the day, with the key word each is known by.
enum class Event { Sobh, TKhorshid, Zohr, GKhorshid, Magreb };
inline constexpr int EventCount = 5;
QString keyWord(Event event);   // "sobh", "tkhorshid", "zohr", "gkhorshid", "magreb"

// The five times as "hh:mm:ss" texts in the order of Event. An event that does not happen that day
// (the sun never reaches the angle, far from Iran's latitudes) gives an empty text.
QStringList prayerTimes(QDate date, double longitude, double latitude);

// The same times as fractional hours of Iran's clock (NaN where the event does not happen).
std::array<double, EventCount> prayerHours(QDate date, double longitude, double latitude);

// Iran's clock as of a moment (UTC+03:30).
QDateTime iranTime(const QDateTime &moment);

} // namespace modOghat

namespace modOghat {

// Decides which notices are due on a tick of the watch: an event is due when its moment lies after the
// previous tick and not after this one, so a busy second, a slow timer or a sleep does not lose it; each
// moment is announced once, even when the clock is set back and crosses it again. The first tick only
// starts the watch.
class PrayerWatch {
public:
    using TimesOfDay = std::function<QStringList(const QDate &)>;   // "hh:mm:ss" texts in Event order
    explicit PrayerWatch(TimesOfDay times) : m_times(std::move(times)) {}

    // The events crossed since the previous tick, in the order they happened. `now` is Iran's clock.
    QList<Event> tick(const QDateTime &now);

private:
    TimesOfDay m_times;
    QDateTime m_last;
    QSet<QDateTime> m_announced;
};

} // namespace modOghat
