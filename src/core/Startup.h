#pragma once
// From launch to a fiscal-year database ready for the login: the settings database, the default
// year (or the very first year on a fresh installation), network mode, and the opening checks.
#include "core/FiscalYears.h"
#include "core/Session.h"

namespace tavo::core {

class Startup {
public:
    explicit Startup(DataFolder folder);

    // Opens the settings database, creating it on a fresh installation.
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
    // database (as the default when asked). Nothing is left behind when a step fails.
    Result<FiscalYearEntry> createYear(const QString &year, const QDate &today, bool makeDefault);

    // Opens a fiscal-year database, checks that it is ours (upgrading an older one) and that its
    // waybill table reads.
    static Result<db::DatabasePtr> openYear(const db::Location &where);

    // False only when the settings of the year say, readably, that no login is needed: a setting
    // that is missing, empty, unreadable or not a yes/no value asks for the login.
    static bool passwordRequired(db::Database &year);

    // The failure message of any error while the year is opened.
    static QString cannotOpenYearMessage(const QString &year);

    // The year of a Jalali date text "yyyy/mm/dd".
    static QString yearOfDate(const QString &jalali) { return jalali.left(jalali.size() - 6); }

    const DataFolder &folder() const { return m_folder; }

private:
    DataFolder m_folder;
    db::DatabasePtr m_settings;
};

// Builds a fiscal-year database on PostgreSQL from the schema and the template rows.
Status buildYearDatabase(db::Database &db);

} // namespace tavo::core
