#pragma once
// The list of fiscal years and the network setting, kept in the settings database, and the state
// row that every fiscal-year database keeps about itself.
#include "core/DataFolder.h"
#include "db/Database.h"

namespace tavo::db {
class Query;
}

#include <QDate>
#include <QList>

namespace tavo::core {

struct FiscalYearEntry {
    qint64 id = 0;
    QString year;          // Sal
    QString yearView;      // Sal_View
    QString defaultFlag;   // Sal_Jari: "OK" or "---"
    QString defaultView;   // Sal_Jari_View
    QString folder;        // View_Path as a full path, no trailing separator
    QString databasePath;  // Save_Path as a full path
    // Why the row cannot be used (a year that is not four digits, paths that are not the year's own
    // place in the data folder); empty for a usable row, whose paths are then set.
    QString problem;
    bool isDefault() const { return defaultFlag == QLatin1String("OK"); }
};

struct NetworkSetting {
    bool enabled = false;   // Network_State
    QString serverPath;     // Server_Path: a postgresql:// address (or a shared SQLite file)
};

class FiscalYearRegistry {
public:
    FiscalYearRegistry(db::Database &settings, DataFolder folder);

    Result<QList<FiscalYearEntry>> list();
    // The row marked "OK", if any.
    Result<std::optional<FiscalYearEntry>> defaultYear();
    // True when the year has a row.
    Result<bool> contains(const QString &year);
    // Adds the row of a year whose files are in their usual place in the data folder; its paths are
    // kept relative to the data folder. A year that already has a row is refused.
    Result<FiscalYearEntry> add(const QString &year, bool makeDefault);
    // Marks one year as the default and every other as not.
    Status makeDefault(qint64 id);
    Status removeRow(qint64 id);

    Result<NetworkSetting> network();
    Status saveNetwork(const NetworkSetting &setting);

    static QString defaultView() { return QStringLiteral("   پيش فرض"); }
    static QString notDefaultView() { return QStringLiteral("         ---"); }
    static QString yearView(const QString &year) { return QStringLiteral("     ") + year; }

private:
    FiscalYearEntry entryFrom(const db::Query &q) const;
    db::Database &m_db;
    DataFolder m_folder;
};

// The state row of a fiscal-year database (its own tbl_Sal_Mali).
namespace yearstate {
QString openState(const QString &year);          // "Sal-" + year
inline QString closedState() { return QStringLiteral("Geir-Faal"); }
// Stamps a new year: Sal, start date, empty closing date, scrambled open state, and the date of
// the last backup in tbl_Setting (the day the year was made counts as backed up).
Status stamp(db::Database &db, const QString &year, const QDate &today);
// The unscrambled state text: openState(year), closedState(), or empty for a year never stamped.
QString state(db::Database &db);
// True when the year has been closed by the creation of the next one.
bool isClosed(db::Database &db);
// Sal of the year that a database belongs to.
QString yearOf(db::Database &db);
} // namespace yearstate

// The text kept in Last_Backup: the Gregorian date, ISO form, used only for day differences.
QString backupDateText(const QDate &date);
QDate parseBackupDate(const QString &text);

} // namespace tavo::core
