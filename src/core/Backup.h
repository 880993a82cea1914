#pragma once
// Backups of a fiscal year. A backup is a consistent snapshot taken through SQLite itself while
// the year may be in use (another seat or process posting at the same time): the pages are
// copied inside one read transaction, so the copy holds exactly what was committed when it
// started. The copy is written under a temporary name beside its place, checked (it opens, its
// quick check is ok, it carries our application id) and only then renamed into place. A file
// already at that place is replaced only when it is a fiscal-year database of ours.
#include "db/Database.h"

#include <QDateTime>
#include <functional>

namespace tavo::core::backup {

// Called with the share done so far, 0 to 100.
using Progress = std::function<void(int percent)>;

// "Transport_Sal" + year + "_" + Jalali date as yyyymmdd + "_" + hhmm: the name the save dialog offers.
QString proposedName(const QString &year, const QDateTime &now);
// "Auto_" + the proposed name + ".bak": the backup made on the way out.
QString automaticName(const QString &year, const QDateTime &now);
// The name of the copy of the open year kept before a restore replaces it; never an existing file's.
QString safetyCopyPath(const QString &folder, const QString &year, const QDateTime &now);
// The file choosers' filter.
QString fileFilter();
QString fileSuffix();

// Texts of the backup.
inline QString dialogTitle() { return QStringLiteral("پشتيبان گيري از اطلاعات"); }
inline QString title() { return QStringLiteral("پشتيبان گيري"); }
inline QString succeededMessage() { return QStringLiteral(".عمليات پشتيبان گيري با موفقيت انجام شد"); }
inline QString failedMessage() { return QStringLiteral(".عمليات پشتيبان گيري با مشکل مواجه شده است"); }
inline QString logText() { return QStringLiteral(" پشتيبان گيري از اطلاعات"); }
// Why a backup is not made from a seat in network mode.
QString serverRefusal();

// A snapshot of the SQLite database at `source` written to `target`, as described above.
Status snapshot(const QString &source, const QString &target, const Progress &progress = {});

// Checks a finished copy: it opens, quick_check is ok and its application id is a fiscal year's.
// Leaves it as a self-contained file (no write-ahead log).
Status verify(const QString &file);

// The backup of an open year: the snapshot, then the activity row and Last_Backup (today) in the
// year itself, in one transaction.
Status backUpYear(db::Database &year, qint64 userId, const QString &target, const QDate &today,
                  const Progress &progress = {});

} // namespace tavo::core::backup
