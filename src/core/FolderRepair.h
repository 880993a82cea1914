#pragma once
// What a killed run leaves in the data folder, found and put right by the next run that holds the
// folder (the program's start, and every command that takes the folder's lock).
//
// A new fiscal year touches two files that cannot commit together: the settings database, where
// the new year is registered as the default, and the old year's file, where it is closed. Before
// the registration a note of intent is written beside the settings database; it names both years,
// both files and the new file's fingerprint (a SHA-256 of its bytes: nobody writes to the new year
// before the close, and a file put there later by anyone else does not share it). The note goes
// once the old year's close has committed. A note
// found later means the run stopped between the two: the old year's file tells which way it went.
// Closed, the close committed, so the registration is finished; still open, the registration is
// taken back and the new file, if it is the one this run made, removed.
//
// Temporary copies of a year (an interrupted backup's ".part-" copy, a restore's ".restore-"
// copy, a build's ".new" file) are removed by name, and only in the data folder's own folders.
#include "core/DataFolder.h"
#include "db/Database.h"

#include <QLockFile>
#include <QStringList>
#include <memory>
#include <optional>

namespace tavo::core::repair {

struct NewYearIntent {
    QString fromYear, toYear;
    QString fromFile, toFile;   // full paths
    QByteArray toFingerprint;   // fingerprint() of the new file as it was placed
};

// The note's place: beside the settings database.
QString intentFile(const DataFolder &folder);
// Writes the note whole (a kill leaves the old note or the new one, never half of one).
Status writeIntent(const DataFolder &folder, const NewYearIntent &intent);
Status removeIntent(const DataFolder &folder);
// The note, when there is one; a note that cannot be read is an error.
Result<std::optional<NewYearIntent>> readIntent(const DataFolder &folder);
// The SHA-256 of a file's bytes, hex; empty when it cannot be read.
QByteArray fingerprint(const QString &path);

// Finishes or undoes an interrupted new year, as the files show; returns what was done, one
// sentence, or nothing when there was nothing to do. The caller holds the folder's lock.
Result<QString> settleNewYear(db::Database &settings, const DataFolder &folder);

// Removes the temporary copies killed runs left in the data folder's own folders; returns the
// names removed. The caller holds the folder's lock.
QStringList removeLeftovers(const DataFolder &folder);

// The data folder held by this run: its lock taken (see DataFolder::lockAgainstSecondCopy) and
// what killed runs left put right. A folder that cannot be put right is not held.
struct HeldFolder {
    std::unique_ptr<QLockFile> lock;
    QStringList said;   // what was put right, to be told to the user
};
Result<HeldFolder> holdFolder(const DataFolder &folder);
// For a command without a window: takes the folder as above and writes what was put right on
// standard error.
Result<std::unique_ptr<QLockFile>> holdFolderForCommand(const DataFolder &folder);

} // namespace tavo::core::repair
