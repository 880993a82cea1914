#pragma once
// An office's server: one PostgreSQL database that the office's administrator creates empty and
// that every seat is pointed at once. The program sets it up and keeps the fiscal years in it:
//
//   public.tavo_office_years   one row per fiscal year: the year, its schema, and which year is
//                              current (exactly one row)
//   schema y<year>             the fiscal year's tables, as a local year's file holds them
//
// A seat reads the current year from the office's list at every start and opens that year's
// schema, so closing a year into the next moves every seat without touching its settings. An old
// year stays as it was, readable by naming it in the address (year=1404).
#include "db/Database.h"

#include <QDate>
#include <QList>
#include <functional>

namespace tavo::core::office {

// The schema of a year's tables ("y1405"); the year is four digits.
QString schemaOf(const QString &year);

// What a server database holds.
enum class Content {
    Empty,      // nothing of anyone: ready to be set up
    Office,     // an office of this program (the list of years)
    OneYear,    // one fiscal year of this program in the default schema (an older layout)
    Other,      // anything else: left alone
};
Result<Content> examine(db::Database &db);

// The message for a database that holds something else than an office of ours.
QString notEmptyMessage();
// The message for a database that is not set up yet.
QString emptyMessage();

struct Year {
    QString year;
    QString schema;
    bool current = false;
};
// The office's years, oldest first.
Result<QList<Year>> years(db::Database &office);

// Where a seat pointed at the address works: the current year (or the year the address names),
// its place on the server. An address of a database in the older one-year layout is that year.
struct Place {
    QString year;          // empty for the older layout until the year is opened
    db::Location location;
};
Result<Place> place(const QString &address);

// Sets up an empty database at the address as the office's server: the list of years, the year's
// tables with the template's rows, the year stamped and current, login asked, the office's roles
// (core/ServerRoles.h) with the administrator's login role and its password, and every object
// handed to the owner role. Run as a role that may create roles. All of it or nothing; a database
// that holds anything is refused.
Status setUp(const QString &address, const QString &year, const QString &adminPassword, const QDate &today);

// Closing the current year into the next, an administrator's task (in the owner's role): first the
// old year is locked against writers and closed for writes (its trigger refuses every later write,
// with the state row marked closed), then, while that holds, the next year's tables are built and
// stamped, `carry` copies into them what a new year takes from the old one (base records, users,
// settings, opening balances) and the new year is registered as current. A failure before the end
// leaves the office as it was. `from` is read after every write to it has ended, so the balances
// carried are its last.
using YearCarry = std::function<Status(db::Database &from, db::Database &to, const QString &fromYear, const QString &toYear)>;
// Refused, naming them, while other seats are connected to the year, unless forced. From the moment
// the close begins the server refuses every write into the old year.
Result<QString> closeYear(const QString &address, const QDate &today, const YearCarry &carry, bool force = false);

// Refuses, naming the seats, while other connections work in the year (unless forced).
Status refuseWhileSeatsOpen(db::Database &office, const QString &year, bool force);

} // namespace tavo::core::office
