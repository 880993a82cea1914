#!/usr/bin/env python3
"""Reference prayer times, written separately from the program's calculator.

The sun's position comes from the NOAA solar calculator's formulas (after Jean Meeus, Astronomical
Algorithms, 2nd ed., chapters 25 and 28: geometric mean longitude and anomaly, equation of centre,
apparent longitude, corrected obliquity, and the equation of time from them), evaluated for the moment
of each event and refined until it settles. The event angles below the horizon are the Tehran
Institute of Geophysics' ones: dawn 17.7 deg, sunrise and sunset 0.833 deg, dusk 4.5 deg. Clock is
Iran's time, UTC+03:30.

Run it to print the table kept in PrayerTimesTest.cpp:  python3 prayer_times_reference.py
"""
import math
from datetime import date

IRAN = 3.5
CITIES = [("Tehran", 51.39, 35.69), ("Mashhad", 59.61, 36.30),
          ("Tabriz", 46.30, 38.07), ("BandarAbbas", 56.27, 27.18)]
DATES = [date(2026, 1, 15), date(2026, 3, 21), date(2026, 5, 10), date(2026, 6, 21),
         date(2026, 8, 30), date(2026, 9, 23), date(2026, 11, 5), date(2026, 12, 21)]


def sun(jd):
    """Declination (deg) and equation of time (minutes) at Julian day jd."""
    t = (jd - 2451545.0) / 36525.0
    l0 = (280.46646 + t * (36000.76983 + t * 0.0003032)) % 360.0
    m = 357.52911 + t * (35999.05029 - 0.0001537 * t)
    e = 0.016708634 - t * (0.000042037 + 0.0000001267 * t)
    mr = math.radians(m)
    c = (math.sin(mr) * (1.914602 - t * (0.004817 + 0.000014 * t))
         + math.sin(2 * mr) * (0.019993 - 0.000101 * t) + math.sin(3 * mr) * 0.000289)
    true_long = l0 + c
    omega = 125.04 - 1934.136 * t
    app_long = true_long - 0.00569 - 0.00478 * math.sin(math.radians(omega))
    eps0 = 23.0 + (26.0 + (21.448 - t * (46.815 + t * (0.00059 - t * 0.001813))) / 60.0) / 60.0
    eps = eps0 + 0.00256 * math.cos(math.radians(omega))
    decl = math.degrees(math.asin(math.sin(math.radians(eps)) * math.sin(math.radians(app_long))))
    y = math.tan(math.radians(eps / 2)) ** 2
    l0r = math.radians(l0)
    eqt = 4 * math.degrees(y * math.sin(2 * l0r) - 2 * e * math.sin(mr)
                           + 4 * e * y * math.sin(mr) * math.cos(2 * l0r)
                           - 0.5 * y * y * math.sin(4 * l0r) - 1.25 * e * e * math.sin(2 * mr))
    return decl, eqt


def jd_of(d, clock_hours):
    a = (14 - d.month) // 12
    yy = d.year + 4800 - a
    mm = d.month + 12 * a - 3
    jdn = d.day + (153 * mm + 2) // 5 + 365 * yy + yy // 4 - yy // 100 + yy // 400 - 32045
    return jdn - 0.5 + (clock_hours - IRAN) / 24.0


def event(d, lon, lat, angle, side, guess):
    t = guess
    for _ in range(10):
        decl, eqt = sun(jd_of(d, t))
        transit = 12 - eqt / 60.0 - lon / 15.0 + IRAN
        if angle is None:
            new = transit
        else:
            cos_h = ((-math.sin(math.radians(angle)) - math.sin(math.radians(decl)) * math.sin(math.radians(lat)))
                     / (math.cos(math.radians(decl)) * math.cos(math.radians(lat))))
            new = transit + side * math.degrees(math.acos(cos_h)) / 15.0
        if abs(new - t) < 1e-7:
            break
        t = new
    return t


def hms(h):
    s = round(h * 3600) % 86400
    return "%02d:%02d:%02d" % (s // 3600, s // 60 % 60, s % 60)


for name, lon, lat in CITIES:
    for d in DATES:
        times = [event(d, lon, lat, 17.7, -1, 5), event(d, lon, lat, 0.833, -1, 6),
                 event(d, lon, lat, None, 0, 12), event(d, lon, lat, 0.833, 1, 18),
                 event(d, lon, lat, 4.5, 1, 18)]
        print('        {"%s", %.2f, %.2f, {%d, %d, %d}, {%s}},' % (
            name, lon, lat, d.year, d.month, d.day, ", ".join('"%s"' % hms(t) for t in times)))
