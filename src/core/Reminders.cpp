#include "core/Reminders.h"

#include "core/FiscalYears.h"
#include "db/Query.h"
#include "util/JalaliDate.h"
#include "util/TextFold.h"

namespace tavo::core::reminders {

Result<Settings> readSettings(db::Database &db)
{
    db::Query q(db, QStringLiteral("SELECT Backup_Warning, Backup_Day, Last_Backup, Bime_Badane_Warning, "
                                   "Bime_Badane_Day, Bime_Sales_Warning, Bime_Sales_Day FROM tbl_Setting ORDER BY ID"));
    if (!q.exec())
        return q.status();
    if (!q.next())
        return Status::failure(QStringLiteral("تنظيمات برنامه پيدا نشد."));
    Settings s;
    s.backupWarning = q.boolean(QStringLiteral("Backup_Warning"));
    s.backupDay = q.text(QStringLiteral("Backup_Day"));
    s.lastBackup = q.text(QStringLiteral("Last_Backup"));
    s.hullWarning = q.boolean(QStringLiteral("Bime_Badane_Warning"));
    s.hullDays = int(q.integer(QStringLiteral("Bime_Badane_Day")));
    s.liabilityWarning = q.boolean(QStringLiteral("Bime_Sales_Warning"));
    s.liabilityDays = int(q.integer(QStringLiteral("Bime_Sales_Day")));
    return s;
}

bool backupOverdue(const Settings &settings, const QDate &today)
{
    if (!settings.backupWarning)
        return false;
    bool ok = false;
    const int allowed = textfold::toAsciiDigits(settings.backupDay.trimmed()).toInt(&ok);
    if (!ok)
        return false;
    const QDate last = parseBackupDate(settings.lastBackup);
    if (!last.isValid())
        return false;
    return last.daysTo(today) > allowed;
}

QString backupReminderText(const QString &backupDay)
{
    return QStringLiteral(".مدت آخرين پشتيبان گيري شما بيشر از  '") + backupDay + QStringLiteral("'   روز شده است");
}

QString reminderForm(Insurance kind)
{
    return kind == Insurance::Hull ? QStringLiteral("frm_Bime_Badane") : QStringLiteral("frm_Bime_Sales");
}

QString limitDate(int daysAhead, const QDate &today)
{
    return modDate::todayPlusDays(daysAhead, today);
}

Result<QList<qint64>> driversDue(db::Database &db, Insurance kind, const QString &limit)
{
    // The column comes from this fixed choice; the dates are bound. The lower bound '1' leaves out
    // drivers whose date is empty.
    const QString column = kind == Insurance::Hull ? QStringLiteral("T_Bime_Badane") : QStringLiteral("T_Bime_Sales");
    db::Query q(db, QStringLiteral("SELECT ID FROM tbl_Driver WHERE %1 BETWEEN ? AND ? ORDER BY ID").arg(column));
    q.bind(QStringLiteral("1")).bind(limit);
    if (!q.exec())
        return q.status();
    QList<qint64> ids;
    while (q.next())
        ids << q.value(0).toLongLong();
    return ids;
}

QList<InsuranceReminder> insuranceReminders(db::Database &db, const Settings &settings, const QDate &today)
{
    struct Check {
        Insurance kind;
        bool on;
        int days;
    };
    const Check checks[] = {{Insurance::Hull, settings.hullWarning, settings.hullDays},
                            {Insurance::Liability, settings.liabilityWarning, settings.liabilityDays}};
    QList<InsuranceReminder> out;
    for (const Check &c : checks) {
        if (!c.on)
            continue;
        const QString limit = limitDate(c.days, today);
        const auto drivers = driversDue(db, c.kind, limit);
        if (drivers && !drivers->isEmpty())
            out.append({c.kind, reminderForm(c.kind), limit, drivers.value()});
    }
    return out;
}

} // namespace tavo::core::reminders
