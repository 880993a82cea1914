#pragma once
// Where the office's files live. The layout below the data folder is fixed:
//   Database/Setting/tavo-setting.db        the settings database (fiscal years, network)
//   Database/Data<year>/tavo-transport.db    one database per fiscal year
//   Database/Data.NUL/tavo-transport.db      the empty template a new year starts from
//   Database/Backup/                          automatic backups on exit
//   Report/                                   an office's own report layouts (override built-in ones)
// Folders are made owner-only (0700) and files owner-only (0600). The settings keep paths relative
// to the data folder, so a copied or moved data folder works on itself.
#include "util/Result.h"

#include <QLockFile>
#include <QString>
#include <memory>
#include <optional>

namespace tavo::core {

class DataFolder {
public:
    explicit DataFolder(QString root);

    // $XDG_DATA_HOME/tavo-transport, normally ~/.local/share/tavo-transport.
    static QString defaultRoot();

    const QString &root() const { return m_root; }
    QString settingsDatabase() const;
    // A fiscal year is four digits; no path is built from anything else.
    static bool isYear(const QString &year);
    static QString yearRefusal(const QString &year);
    std::optional<QString> yearFolder(const QString &year) const;
    std::optional<QString> yearDatabase(const QString &year) const;
    QString templateDatabase() const;
    QString backupFolder() const;
    QString reportFolder() const;
    QString lockFile() const;

    // Creates a folder with every missing parent, each owner-only as it is made.
    static bool makePath(const QString &folder);
    // True when path lies inside the data folder, with no symbolic link on the way.
    bool containsSafely(const QString &path) const;

    // A path inside the data folder as the settings keep it: relative to the data folder.
    QString storedForm(const QString &path) const;
    // A path the settings keep, as a full path: a relative one lies in the data folder; an absolute
    // one (kept by earlier versions) is taken only when it lies inside the data folder.
    Result<QString> resolveStored(const QString &stored) const;

    // Takes the lock that keeps a second copy of the program off this data folder; fails with the
    // message to show when another copy holds it. Whoever takes it first moves the backups of
    // earlier versions into the backup folder (moveEarlierBackups).
    Result<std::unique_ptr<QLockFile>> lockAgainstSecondCopy() const;

    // Earlier versions kept backups in DataBase/Backup beside Database/: a drive that ignores case
    // would merge the two. Their files move into backupFolder(); a name the backup folder already
    // holds leaves its file where it is. Only real folders and files inside the data folder move.
    void moveEarlierBackups() const;

    static QString databaseFileName() { return QStringLiteral("tavo-transport.db"); }

private:
    QString m_root;
};

} // namespace tavo::core
