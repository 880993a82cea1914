#pragma once
// The drivers listed by the insurance reminder windows frm_Bime_Badane (hull insurance) and
// frm_Bime_Sales (liability insurance): every driver whose expiry date of that insurance is filled
// in and not later than the limit date, dates already past included, in code order.
#include "core/Reminders.h"
#include "db/Database.h"
#include "util/Result.h"

#include <QList>
#include <QString>

namespace tavo::records {

using core::reminders::Insurance;

struct InsuranceDue {
    qint64 id = 0;
    QString name;        // V_Full_Name
    QString vehicle;     // V_Car_Name
    QString plate;       // V_Pelak
    QString expiry;      // V_T_Bime_Badane or V_T_Bime_Sales
};

// The drivers due by the limit date "yyyy/mm/dd".
Result<QList<InsuranceDue>> insuranceDue(db::Database &db, Insurance kind, const QString &limit);

// The number of days ahead that the settings give for this insurance (Bime_Badane_Day or
// Bime_Sales_Day); 0 when the settings cannot be read.
int reminderDays(db::Database &db, Insurance kind);

// The heading LName: the fixed text, the number of days and " روز مانده است".
QString insuranceHeading(Insurance kind, int days);

} // namespace tavo::records
