// Prayer times against a table made once by an independent implementation of the same method
// (tests/util/prayer_times_reference.py: the NOAA solar calculator's formulas after Meeus), and the
// watch that decides when a notice is due.
#include "util/PrayerTimes.h"

#include "fixtures/QtPrinters.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace modOghat;

namespace {

int seconds(const QString &hms)
{
    const QTime t = QTime::fromString(hms, QStringLiteral("hh:mm:ss"));
    return t.isValid() ? t.msecsSinceStartOfDay() / 1000 : -1;
}

} // namespace

TEST(PrayerTimes, AgreeWithTheReferenceTableWithinOneMinute)
{
    struct Case {
        const char *city;
        double longitude, latitude;
        struct { int y, m, d; } date;
        const char *times[EventCount];
    };
    // Made by: python3 tests/util/prayer_times_reference.py
    const Case cases[] = {
        {"Tehran", 51.39, 35.69, {2026, 1, 15}, {"05:45:19", "07:13:38", "12:13:48", "17:14:13", "17:34:02"}},
        {"Tehran", 51.39, 35.69, {2026, 3, 21}, {"04:43:14", "06:07:01", "12:11:37", "18:16:47", "18:34:52"}},
        {"Tehran", 51.39, 35.69, {2026, 5, 10}, {"03:27:35", "05:03:48", "12:00:52", "18:58:26", "19:18:14"}},
        {"Tehran", 51.39, 35.69, {2026, 6, 21}, {"03:02:08", "04:48:52", "12:06:14", "19:23:36", "19:44:48"}},
        {"Tehran", 51.39, 35.69, {2026, 8, 30}, {"04:06:56", "05:34:47", "12:05:08", "18:34:53", "18:53:24"}},
        {"Tehran", 51.39, 35.69, {2026, 9, 23}, {"04:29:06", "05:52:58", "11:56:53", "18:00:13", "18:18:17"}},
        {"Tehran", 51.39, 35.69, {2026, 11, 5}, {"05:04:41", "06:30:04", "11:47:59", "17:05:28", "17:24:24"}},
        {"Tehran", 51.39, 35.69, {2026, 12, 21}, {"05:40:08", "07:10:13", "12:02:27", "16:54:40", "17:14:59"}},
        {"Mashhad", 59.61, 36.30, {2026, 1, 15}, {"05:13:10", "06:42:13", "11:40:55", "16:39:52", "16:59:52"}},
        {"Mashhad", 59.61, 36.30, {2026, 3, 21}, {"04:09:40", "05:34:08", "11:38:45", "17:43:57", "18:02:10"}},
        {"Mashhad", 59.61, 36.30, {2026, 5, 10}, {"02:52:20", "04:29:41", "11:27:59", "18:26:48", "18:46:47"}},
        {"Mashhad", 59.61, 36.30, {2026, 6, 21}, {"02:25:51", "04:14:14", "11:33:21", "18:52:28", "19:13:55"}},
        {"Mashhad", 59.61, 36.30, {2026, 8, 30}, {"03:32:34", "05:01:16", "11:32:15", "18:02:39", "18:21:19"}},
        {"Mashhad", 59.61, 36.30, {2026, 9, 23}, {"03:55:29", "05:20:02", "11:24:00", "17:27:24", "17:45:35"}},
        {"Mashhad", 59.61, 36.30, {2026, 11, 5}, {"04:32:09", "05:58:12", "11:15:06", "16:31:34", "16:50:40"}},
        {"Mashhad", 59.61, 36.30, {2026, 12, 21}, {"05:08:08", "06:38:59", "11:29:33", "16:20:07", "16:40:37"}},
        {"Tabriz", 46.30, 38.07, {2026, 1, 15}, {"06:08:32", "07:39:49", "12:34:10", "17:28:47", "17:49:21"}},
        {"Tabriz", 46.30, 38.07, {2026, 3, 21}, {"05:00:35", "06:27:11", "12:31:58", "18:37:24", "18:56:04"}},
        {"Tabriz", 46.30, 38.07, {2026, 5, 10}, {"03:38:07", "05:19:08", "12:21:13", "19:23:52", "19:44:28"}},
        {"Tabriz", 46.30, 38.07, {2026, 6, 21}, {"03:08:29", "05:02:12", "12:26:36", "19:50:59", "20:13:11"}},
        {"Tabriz", 46.30, 38.07, {2026, 8, 30}, {"04:21:22", "05:52:38", "12:25:29", "18:57:42", "19:16:50"}},
        {"Tabriz", 46.30, 38.07, {2026, 9, 23}, {"04:46:32", "06:13:13", "12:17:14", "18:20:38", "18:39:15"}},
        {"Tabriz", 46.30, 38.07, {2026, 11, 5}, {"05:26:26", "06:54:33", "12:08:20", "17:21:40", "17:41:15"}},
        {"Tabriz", 46.30, 38.07, {2026, 12, 21}, {"06:04:00", "07:37:13", "12:22:49", "17:08:24", "17:29:31"}},
        {"BandarAbbas", 56.27, 27.18, {2026, 1, 15}, {"05:15:32", "06:35:54", "11:54:16", "17:12:50", "17:30:41"}},
        {"BandarAbbas", 56.27, 27.18, {2026, 3, 21}, {"04:31:53", "05:48:02", "11:52:06", "17:56:35", "18:13:05"}},
        {"BandarAbbas", 56.27, 27.18, {2026, 5, 10}, {"03:35:44", "04:59:54", "11:41:21", "18:23:08", "18:40:52"}},
        {"BandarAbbas", 56.27, 27.18, {2026, 6, 21}, {"03:20:33", "04:51:00", "11:46:43", "18:42:25", "19:01:07"}},
        {"BandarAbbas", 56.27, 27.18, {2026, 8, 30}, {"04:04:22", "05:23:09", "11:45:37", "18:07:41", "18:24:29"}},
        {"BandarAbbas", 56.27, 27.18, {2026, 9, 23}, {"04:17:33", "05:33:46", "11:37:22", "17:40:33", "17:57:02"}},
        {"BandarAbbas", 56.27, 27.18, {2026, 11, 5}, {"04:39:40", "05:57:36", "11:28:27", "16:59:00", "17:16:11"}},
        {"BandarAbbas", 56.27, 27.18, {2026, 12, 21}, {"05:08:18", "06:30:05", "11:42:55", "16:55:45", "17:13:58"}},
    };
    for (const Case &c : cases) {
        const QDate date(c.date.y, c.date.m, c.date.d);
        SCOPED_TRACE(std::string(c.city) + " " + date.toString(Qt::ISODate).toStdString());
        const QStringList times = prayerTimes(date, c.longitude, c.latitude);
        ASSERT_EQ(times.size(), EventCount);
        for (int i = 0; i < EventCount; ++i) {
            SCOPED_TRACE(keyWord(Event(i)).toStdString());
            ASSERT_TRUE(QTime::fromString(times.at(i), QStringLiteral("hh:mm:ss")).isValid()) << times.at(i).toStdString();
            EXPECT_LE(std::abs(seconds(times.at(i)) - seconds(QString::fromLatin1(c.times[i]))), 60)
                << times.at(i).toStdString() << " against " << c.times[i];
        }
    }
}

TEST(PrayerTimes, AnEventTheSunNeverReachesIsEmpty)
{
    // At 70° north in June the sun never sinks 17.7° below the horizon, nor sets.
    const QStringList times = prayerTimes(QDate(2026, 6, 21), 25.0, 70.0);
    EXPECT_EQ(times.at(int(Event::Sobh)), QString());
    EXPECT_EQ(times.at(int(Event::GKhorshid)), QString());
    EXPECT_FALSE(times.at(int(Event::Zohr)).isEmpty());
}

TEST(PrayerWatch, AnnouncesEachMomentCrossedSinceThePreviousTickOnce)
{
    const QTimeZone iran(int(3.5 * 3600));
    const QDate day(2026, 3, 21);
    PrayerWatch watch([](const QDate &) {
        return QStringList{QStringLiteral("04:43:14"), QStringLiteral("06:07:01"), QStringLiteral("12:11:37"),
                           QStringLiteral("18:16:47"), QStringLiteral("18:34:52")};
    });
    auto at = [&](const char *hms, QDate d = {}) {
        return QDateTime(d.isValid() ? d : day, QTime::fromString(QString::fromLatin1(hms), QStringLiteral("hh:mm:ss")), iran);
    };
    struct Step { const char *now; QDate date; QList<Event> due; };
    const Step steps[] = {
        {"12:11:37", {}, {}},                                // the first tick only starts the watch
        {"12:11:38", {}, {}},                                // noon was the start itself, not crossed
        {"18:16:40", {}, {}},
        {"18:16:47", {}, {Event::GKhorshid}},                // on the second
        {"18:16:48", {}, {}},                                // never twice
        {"18:40:00", {}, {Event::Magreb}},                   // a tick that came late still sees it
        {"18:16:00", {}, {}},                                // the clock set back ...
        {"18:20:00", {}, {}},                                // ... crosses sunset again: not announced again
        {"04:50:00", day.addDays(1), {Event::Sobh}},         // overnight: the next morning's call
        {"12:30:00", day.addDays(1), {Event::TKhorshid, Event::Zohr}},   // a sleep over two events
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.now);
        EXPECT_EQ(watch.tick(at(s.now, s.date)), s.due);
    }
}
