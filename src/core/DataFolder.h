#pragma once
// Where the office's files live. The layout below the data folder is fixed:
//   Database/Setting/tavo-setting.db        the settings database (fiscal years, network)
//   Database/Data<year>/tavo-transport.db    one database per fiscal year
//   Database/Data.NUL/tavo-transport.db      the empty template a new year starts from
//   DataBase/Backup/                          automatic backups on exit
//   Report/                                   an office's own report layouts (override built-in ones)
#include <QString>

namespace tavo::core {

class DataFolder {
public:
    explicit DataFolder(QString root);

    // $XDG_DATA_HOME/tavo-transport, normally ~/.local/share/tavo-transport.
    static QString defaultRoot();

    const QString &root() const { return m_root; }
    QString settingsDatabase() const;
    QString yearFolder(const QString &year) const;
    QString yearDatabase(const QString &year) const;
    QString templateDatabase() const;
    QString backupFolder() const;
    QString reportFolder() const;
    QString lockFile() const;

    // Creates a folder with every missing parent, owner-only.
    static bool makePath(const QString &folder);
    // True when path lies inside the data folder, with no symbolic link on the way.
    bool containsSafely(const QString &path) const;

    static QString databaseFileName() { return QStringLiteral("tavo-transport.db"); }

private:
    QString m_root;
};

} // namespace tavo::core
