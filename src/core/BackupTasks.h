#pragma once
// Backup, restore and the check of every year, run from the command line by an administrator or a
// script (no window). They work on the default fiscal year of a data folder on this machine.
#include "core/DataFolder.h"
#include "util/Result.h"

#include <QDateTime>
#include <QStringList>

namespace tavo::core {

// Backs up the default year to `file`, or, when it is empty, to the automatic name in the data
// folder's backup folder. Returns the backup's path.
Result<QString> backUpDefaultYear(const DataFolder &folder, const QString &file,
                                  const QDateTime &now = QDateTime::currentDateTime());

// Restores `file` over the default year, with the checks of every restore; a file of another year
// only when `confirmedYear` names that year. Refused while the program runs on the data folder.
Result<QString> restoreDefaultYear(const DataFolder &folder, const QString &file, const QString &confirmedYear,
                                   const QDateTime &now = QDateTime::currentDateTime());

// Puts right what killed runs left (when no program holds the folder), then opens every registered
// year and runs the quick check and the ledger check on it; more than one open year, a registered
// year without its file and an interrupted new year are faults too.
struct YearsCheck {
    QStringList lines;   // one line for each year, followed by what was found wrong in it
    bool sound = true;
};
Result<YearsCheck> checkYears(const DataFolder &folder);

} // namespace tavo::core
