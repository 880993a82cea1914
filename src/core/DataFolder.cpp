#include "core/DataFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tavo::core {

DataFolder::DataFolder(QString root) : m_root(QDir::cleanPath(QDir(root).absolutePath())) {}

QString DataFolder::defaultRoot()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/tavo-transport");
}

QString DataFolder::settingsDatabase() const
{
    return m_root + QStringLiteral("/Database/Setting/tavo-setting.db");
}

QString DataFolder::yearFolder(const QString &year) const
{
    return m_root + QStringLiteral("/Database/Data") + year;
}

QString DataFolder::yearDatabase(const QString &year) const
{
    return yearFolder(year) + QLatin1Char('/') + databaseFileName();
}

QString DataFolder::templateDatabase() const
{
    return m_root + QStringLiteral("/Database/Data.NUL/") + databaseFileName();
}

QString DataFolder::backupFolder() const
{
    return m_root + QStringLiteral("/DataBase/Backup/");
}

QString DataFolder::reportFolder() const
{
    return m_root + QStringLiteral("/Report/");
}

QString DataFolder::lockFile() const
{
    return m_root + QStringLiteral("/tavo-transport.lock");
}

bool DataFolder::makePath(const QString &folder)
{
    QDir dir;
    if (dir.exists(folder))
        return true;
    if (!dir.mkpath(folder))
        return false;
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

bool DataFolder::containsSafely(const QString &path) const
{
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    if (!clean.startsWith(m_root + QLatin1Char('/')))
        return false;
    // Walk from the data folder down to the path: no step may be a symbolic link.
    const QString rest = clean.mid(m_root.size() + 1);
    QString current = m_root;
    for (const QString &part : rest.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            return false;
        current += QLatin1Char('/') + part;
        if (QFileInfo(current).isSymLink())
            return false;
    }
    return true;
}

} // namespace tavo::core
