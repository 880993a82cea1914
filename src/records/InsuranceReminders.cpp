#include "records/InsuranceReminders.h"

#include "db/Query.h"

#include <QSet>

namespace tavo::records {

Result<QList<InsuranceDue>> insuranceDue(db::Database &db, Insurance kind, const QString &limit)
{
    // Which drivers are due is the main window's own rule; the rows come with their display copies.
    auto ids = core::reminders::driversDue(db, kind, limit);
    if (!ids)
        return ids.status();
    const QString expiry = kind == Insurance::Hull ? QStringLiteral("V_T_Bime_Badane") : QStringLiteral("V_T_Bime_Sales");
    const QSet<qint64> due(ids->cbegin(), ids->cend());
    db::Query q(db, QStringLiteral("SELECT ID, V_Full_Name, V_Car_Name, V_Pelak, %1 FROM tbl_Driver ORDER BY ID").arg(expiry));
    if (!q.exec())
        return q.status();
    QList<InsuranceDue> out;
    while (q.next()) {
        const qint64 id = q.value(0).toLongLong();
        if (due.contains(id))
            out.append({id, q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString()});
    }
    return out;
}

int reminderDays(db::Database &db, Insurance kind)
{
    auto settings = core::reminders::readSettings(db);
    if (!settings)
        return 0;
    return kind == Insurance::Hull ? settings->hullDays : settings->liabilityDays;
}

QString insuranceHeading(Insurance kind, int days)
{
    const QString start = kind == Insurance::Hull ? QStringLiteral(".براي تمديد بيمه بدنه وسيله نقليه هاي زير ")
                                                  : QStringLiteral(".براي تمديد بيمه شخص ثالث وسيله نقليه هاي زير ");
    return start + QString::number(days) + QStringLiteral(" روز مانده است");
}

} // namespace tavo::records
