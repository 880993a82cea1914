#pragma once
// The activity-log report of one user ("Process"): every row of tbl_Process of that user, those of
// one day, or those between two dates (inclusive; a range given backwards matches nothing).
#include "db/Database.h"
#include "report/Report.h"
#include "util/ReportPeriod.h"

#include <QString>

namespace tavo::comm {

// PeriodOption::All, One (T1) or Dates (T2 to T3); a date that does not exist gives a Persian
// message instead of a report. Rows in the order they were logged.
Result<report::ReportRequest> activityReport(db::Database &db, qint64 userId, const QString &userName,
                                             PeriodOption option, const PeriodBoxes &boxes);

} // namespace tavo::comm
