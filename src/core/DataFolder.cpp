#include "core/DataFolder.h"

#include "db/Database.h"
#include "util/OwnerOnlyFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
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

bool DataFolder::isYear(const QString &year)
{
    // Anchored on the whole text: "$" alone would let a final line break through.
    static const QRegularExpression fourDigits(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{4}")));
    return fourDigits.match(year).hasMatch();
}

QString DataFolder::yearRefusal(const QString &year)
{
    return QStringLiteral("سال مالي %1 معتبر نيست: سال مالي بايد چهار رقم باشد.").arg(db::shownPath(year));
}

std::optional<QString> DataFolder::yearFolder(const QString &year) const
{
    if (!isYear(year))
        return std::nullopt;
    return m_root + QStringLiteral("/Database/Data") + year;
}

std::optional<QString> DataFolder::yearDatabase(const QString &year) const
{
    const auto folder = yearFolder(year);
    if (!folder)
        return std::nullopt;
    return *folder + QLatin1Char('/') + databaseFileName();
}

QString DataFolder::templateDatabase() const
{
    return m_root + QStringLiteral("/Database/Data.NUL/") + databaseFileName();
}

QString DataFolder::backupFolder() const
{
    return m_root + QStringLiteral("/Database/Backup/");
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
    const QString target = QDir::cleanPath(QDir(folder).absolutePath());
    // The missing levels, outermost first: each is made owner-only as it is made.
    QStringList missing;
    for (QString at = target; !QFileInfo::exists(at);) {
        missing.prepend(at);
        const QString up = QFileInfo(at).path();
        if (up == at)
            break;
        at = up;
    }
    const QDir dir;
    for (const QString &level : missing)
        if (!dir.mkdir(level, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)
            && !QFileInfo(level).isDir())
            return false;
    return QFileInfo(target).isDir();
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

QString DataFolder::storedForm(const QString &path) const
{
    return QDir(m_root).relativeFilePath(path);
}

Result<QString> DataFolder::resolveStored(const QString &stored) const
{
    const QString s = stored.trimmed();
    const QString full = QDir::cleanPath(QDir::isAbsolutePath(s) ? s : m_root + QLatin1Char('/') + s);
    if (s.isEmpty() || !containsSafely(full))
        return Status::failure(QStringLiteral("مسير %1 در تنظيمات، بيرون از پوشه اطلاعات برنامه %2 است و به کار برده نمي شود.")
                                   .arg(db::shownPath(s), db::shownPath(m_root)));
    return full;
}

Result<std::unique_ptr<QLockFile>> DataFolder::lockAgainstSecondCopy() const
{
    if (!makePath(m_root))
        return Status::failure(QStringLiteral("امکان ايجاد پوشه اطلاعات برنامه وجود ندارد."), m_root);
    auto lock = std::make_unique<QLockFile>(lockFile());
    lock->setStaleLockTime(0);
    const OwnerOnlyFiles ownerOnly;
    if (lock->tryLock(100)) {
        moveEarlierBackups();
        return lock;
    }
    // A copy killed between creating the lock and writing its owner into it leaves a lock that
    // names nobody. A running copy writes its owner at once, so such a lock a second old is
    // nobody's; any lock that names its owner is judged by whether that owner still runs.
    qint64 pid = 0;
    QString host, app;
    const QFileInfo file(lockFile());
    if (!lock->getLockInfo(&pid, &host, &app) && file.exists()
        && file.lastModified().msecsTo(QDateTime::currentDateTime()) > 1000 && lock->removeStaleLockFile()
        && lock->tryLock(100)) {
        moveEarlierBackups();
        return lock;
    }
    return Status::failure(QStringLiteral(".برنامه در حال اجرا بوده و اجراي همزمان وجود ندارد"));
}

void DataFolder::moveEarlierBackups() const
{
    const QString earlierParent = m_root + QStringLiteral("/DataBase");
    const QString earlier = earlierParent + QStringLiteral("/Backup");
    const QFileInfo from(earlier);
    if (!from.isDir() || from.isSymLink() || QFileInfo(earlierParent).isSymLink() || !containsSafely(earlier))
        return;
    const QString target = QDir::cleanPath(backupFolder());
    // On a drive that ignores case the two spellings are one folder already.
    if (QFileInfo::exists(target) && from.canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return;
    if (!QFileInfo::exists(target)) {
        if (makePath(m_root + QStringLiteral("/Database")) && QDir().rename(earlier, target)) {
            QDir().rmdir(earlierParent);
            return;
        }
        if (!makePath(target))
            return;
    }
    const QDir source(earlier);
    for (const QFileInfo &file : source.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString to = target + QLatin1Char('/') + file.fileName();
        if (!file.isSymLink() && !QFileInfo::exists(to))
            QFile::rename(file.filePath(), to);
    }
    // Removed only when nothing is left in them.
    QDir().rmdir(earlier);
    QDir().rmdir(earlierParent);
}

} // namespace tavo::core
