#pragma once
// The start-up reminders of the main window: a backup that is overdue, and drivers whose hull or
// liability insurance has expired or expires within the number of days the settings give.
#include "db/Database.h"

#include <QDate>
#include <QList>

namespace tavo::core::reminders {

// The reminder columns of tbl_Setting.
struct Settings {
    bool backupWarning = false;     // Backup_Warning
    QString backupDay;              // Backup_Day: a number of days, kept as text
    QString lastBackup;             // Last_Backup: the date of the last backup (see parseBackupDate)
    bool hullWarning = false;       // Bime_Badane_Warning
    int hullDays = 0;               // Bime_Badane_Day
    bool liabilityWarning = false;  // Bime_Sales_Warning
    int liabilityDays = 0;          // Bime_Sales_Day
};

// Reads the one settings row; a failure means the reminders are skipped.
Result<Settings> readSettings(db::Database &db);

// True when the backup warning is on and more than Backup_Day days have passed since the last
// backup. An unreadable day count or date gives no reminder.
bool backupOverdue(const Settings &settings, const QDate &today);
// The question asked when the backup is overdue.
QString backupReminderText(const QString &backupDay);

enum class Insurance { Hull, Liability };

// The form that lists the drivers of one reminder: frm_Bime_Badane or frm_Bime_Sales.
QString reminderForm(Insurance kind);
// The last expiry date that is reminded of: today plus the days ahead, as "yyyy/mm/dd".
QString limitDate(int daysAhead, const QDate &today);
// Drivers (by ID) whose expiry date of that insurance is filled in and not later than the limit,
// including dates already past.
Result<QList<qint64>> driversDue(db::Database &db, Insurance kind, const QString &limit);

struct InsuranceReminder {
    Insurance kind = Insurance::Hull;
    QString form;            // the window that lists the drivers
    QString limit;           // the limit date handed to it
    QList<qint64> drivers;
};

// The insurance reminders to show, hull insurance first; only switched-on reminders that found
// drivers. A query that fails skips its reminder.
QList<InsuranceReminder> insuranceReminders(db::Database &db, const Settings &settings, const QDate &today);

} // namespace tavo::core::reminders
