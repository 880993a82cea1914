#pragma once
// From launch to a fiscal-year database ready for the login: the settings database, the default
// year (or the very first year on a fresh installation), network mode, and the opening checks.
#include "core/DatabaseFiles.h"
#include "core/FiscalYears.h"
#include "core/Session.h"

namespace tavo::core {

class Startup {
public:
    explicit Startup(DataFolder folder);

    // Opens the settings database, creating it on a fresh installation. An existing file that is
    // not our settings database is refused and left as it was.
    Status openSettings();
    db::Database &settings() { return *m_settings; }
    const db::DatabasePtr &settingsDatabase() const { return m_settings; }

    // What the start has to do next.
    struct Plan {
        enum Kind { OpenYear, OfferFirstYear, NoDefaultYear, Network } kind = OpenYear;
        QString year;                 // the year to open, or the year to offer
        db::Location location;        // where the year's database is
    };
    Result<Plan> plan(const QDate &today);

    // Makes sure the empty template exists and is current; rebuilds it from the schema otherwise.
    Status ensureTemplate();
    // Creates a fiscal year from the template in its folder and registers it in the settings
    // database (as the default when asked). The year is built aside, stamped, and put in place
    // whole before it is registered, so an interrupted creation leaves no year or a whole one:
    // the next try removes a partial build, and registers a whole, stamped year of that Sal found
    // unregistered in its place.
    Result<FiscalYearEntry> createYear(const QString &year, const QDate &today, bool makeDefault);
    // Steps of createYear: "folder", then those of dbfile::build ("copy", "fill", "place").
    void setStepHook(dbfile::StepHook hook) { m_hook = std::move(hook); }

    // When a year's pages are checked (SQLite's quick check) as it opens. A check of a large year
    // costs seconds, so by default it runs only when the file shows that the last program on it
    // stopped without closing it (a journal or write-ahead log left beside it); the program checks
    // every year it opens in the background (BackgroundPageCheck), --check and backups always.
    enum class PageCheck { AfterUncleanStop, Always, Never };
    // Opens a fiscal-year database, checks that it is ours (and its pages, as `pages` says),
    // upgrades an older one, and proves that its waybill table reads. A failure says why.
    static Result<db::DatabasePtr> openYear(const db::Location &where, PageCheck pages = PageCheck::AfterUncleanStop);
    // True when a SQLite file has a journal or a write-ahead log with something in it beside it.
    static bool stoppedUncleanly(const QString &file);

    // Network mode: where the year that a seat pointed at this server works in is (the office's
    // current year, or the year the address names).
    static Result<db::Location> networkYear(const db::Location &server);

    // False only when the settings of the year say, readably, that no login is needed: a setting
    // that is missing, empty, unreadable or not a yes/no value asks for the login.
    static bool passwordRequired(db::Database &year);

    // The failure message of any error while the year is opened; the cause is its second line.
    static QString cannotOpenYearMessage(const QString &year, const QString &cause = {});
    // There is no default fiscal year to open.
    static QString noDefaultYearMessage();

    // The year of a Jalali date text "yyyy/mm/dd".
    static QString yearOfDate(const QString &jalali) { return jalali.left(jalali.size() - 6); }

    const DataFolder &folder() const { return m_folder; }

private:
    // What is found in a year's place before its creation: a whole year to register, or a copy
    // of the template that was never stamped.
    enum class Leftover { WholeYear, Unstamped };
    static Result<Leftover> examineLeftover(const QString &file, const QString &year);

    DataFolder m_folder;
    db::DatabasePtr m_settings;
    dbfile::StepHook m_hook;
};

// Builds a fiscal-year database on PostgreSQL from the schema and the template rows.
Status buildYearDatabase(db::Database &db);

} // namespace tavo::core
