#include "core/FolderRepair.h"

#include "core/DatabaseFiles.h"
#include "core/FiscalYears.h"
#include "util/OwnerOnlyFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>

namespace tavo::core::repair {

namespace {

QString unreadableIntent(const QString &file)
{
    return QStringLiteral("يادداشت ايجاد سال مالي جديد %1 خوانا نيست؛ وضعيت سال هاي مالي را بررسي کنيد.").arg(db::shownPath(file));
}

// The folders of the data folder that hold files of ours: the settings, the template, each year
// and the backups.
QStringList ownFolders(const DataFolder &folder)
{
    QStringList out{QFileInfo(folder.settingsDatabase()).absolutePath(), QFileInfo(folder.templateDatabase()).absolutePath(),
                    folder.backupFolder()};
    const QDir databases(QFileInfo(out.first()).absolutePath());
    static const QRegularExpression yearFolder(QStringLiteral("^Data[0-9]{4}$"));
    for (const QString &name : databases.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (yearFolder.match(name).hasMatch())
            out << databases.filePath(name);
    return out;
}

QString leftoversRemovedText(const QStringList &removed)
{
    return QStringLiteral("نسخه هاي موقتي که اجراهاي نيمه کاره برنامه باقي گذاشته بودند پاک شدند: %1.")
        .arg(removed.join(QStringLiteral("، ")));
}

} // namespace

QString intentFile(const DataFolder &folder)
{
    return QFileInfo(folder.settingsDatabase()).absoluteDir().filePath(QStringLiteral("new-year.pending"));
}

QByteArray fingerprint(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result().toHex();
}

Status writeIntent(const DataFolder &folder, const NewYearIntent &intent)
{
    const QJsonObject o{
        {QStringLiteral("from"), intent.fromYear},
        {QStringLiteral("to"), intent.toYear},
        {QStringLiteral("fromFile"), folder.storedForm(intent.fromFile)},
        {QStringLiteral("toFile"), folder.storedForm(intent.toFile)},
        {QStringLiteral("toFingerprint"), QString::fromLatin1(intent.toFingerprint)},
    };
    const OwnerOnlyFiles ownerOnly;
    QSaveFile file(intentFile(folder));
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(o).toJson()) < 0 || !file.commit())
        return Status::failure(QStringLiteral("يادداشت ايجاد سال مالي جديد نوشته نشد."), file.errorString());
    return Status::success();
}

Status removeIntent(const DataFolder &folder)
{
    const QString file = intentFile(folder);
    if (QFileInfo::exists(file) && !QFile::remove(file))
        return Status::failure(QStringLiteral("يادداشت ايجاد سال مالي جديد پاک نشد."), file);
    return Status::success();
}

Result<std::optional<NewYearIntent>> readIntent(const DataFolder &folder)
{
    const QString path = intentFile(folder);
    if (!QFileInfo::exists(path))
        return std::optional<NewYearIntent>();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Status::failure(unreadableIntent(path), file.errorString());
    const QJsonObject o = QJsonDocument::fromJson(file.read(64 * 1024)).object();
    NewYearIntent intent;
    intent.fromYear = o.value(QStringLiteral("from")).toString();
    intent.toYear = o.value(QStringLiteral("to")).toString();
    const auto from = folder.resolveStored(o.value(QStringLiteral("fromFile")).toString());
    const auto to = folder.resolveStored(o.value(QStringLiteral("toFile")).toString());
    intent.toFingerprint = o.value(QStringLiteral("toFingerprint")).toString().toLatin1();
    // Only the files of the two years in their own places are ever touched.
    if (!DataFolder::isYear(intent.fromYear) || !DataFolder::isYear(intent.toYear) || !from || !to
        || from.value() != folder.yearDatabase(intent.fromYear) || to.value() != folder.yearDatabase(intent.toYear))
        return Status::failure(unreadableIntent(path), QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
    intent.fromFile = from.value();
    intent.toFile = to.value();
    return std::optional<NewYearIntent>(intent);
}

Result<QString> settleNewYear(db::Database &settings, const DataFolder &folder)
{
    auto read = readIntent(folder);
    if (!read)
        return read.status();
    if (!read->has_value())
        return QString();
    const NewYearIntent intent = read->value();

    bool closed = false;
    {
        auto old = db::Database::open(db::Location::sqlite(intent.fromFile));
        if (!old)
            return Status::failure(QStringLiteral("سال مالي %1 که سال مالي جديد از آن ايجاد مي شد باز نمي شود.")
                                       .arg(db::shownPath(intent.fromYear)),
                                   old.message());
        closed = yearstate::isClosed(*old.value());
        old.value()->close();
    }
    FiscalYearRegistry registry(settings, folder);
    auto years = registry.list();
    if (!years)
        return years.status();
    std::optional<FiscalYearEntry> from, to;
    for (const FiscalYearEntry &e : years.value()) {
        if (e.year == intent.fromYear)
            from = e;
        else if (e.year == intent.toYear)
            to = e;
    }

    QString said;
    if (closed) {
        // The old year's close committed: the new year is the office's year.
        if (!to) {
            auto added = registry.add(intent.toYear, true);
            if (!added)
                return added.status();
        } else if (Status s = registry.makeDefault(to->id); !s) {
            return s;
        }
        said = QStringLiteral("ايجاد سال مالي %1 که نيمه کاره مانده بود کامل شد؛ سال مالي %2 بسته است.")
                   .arg(intent.toYear, intent.fromYear);
    } else {
        // The close never committed: the old year is the open one, and the new year is taken back.
        if (to) {
            if (Status s = registry.removeRow(to->id); !s)
                return s;
        }
        if (from) {
            if (Status s = registry.makeDefault(from->id); !s)
                return s;
        }
        if (!intent.toFingerprint.isEmpty() && fingerprint(intent.toFile) == intent.toFingerprint)
            dbfile::removeWithJournals(intent.toFile);
        said = QStringLiteral("ايجاد سال مالي %1 نيمه کاره مانده بود و برداشته شد؛ سال مالي %2 باز و پيش فرض است.")
                   .arg(intent.toYear, intent.fromYear);
    }
    if (Status s = removeIntent(folder); !s)
        return s;
    return said;
}

QStringList removeLeftovers(const DataFolder &folder)
{
    // The names our own temporary copies take beside a database or backup file:
    // "<file>.part-<hex>", "<file>.restore-<hex>", "<file>.new-<hex>", each perhaps with its journal.
    static const QRegularExpression ours(
        QStringLiteral("^.+\\.(db|bak)\\.(part|restore|new)-[0-9a-f]{1,16}(-journal|-wal|-shm)?$"));
    QStringList removed;
    for (const QString &path : ownFolders(folder)) {
        QDir dir(path);
        if (!folder.containsSafely(path))
            continue;
        for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            if (!ours.match(name).hasMatch() || QFileInfo(dir.filePath(name)).isSymLink())
                continue;
            if (dir.remove(name))
                removed << name;
        }
    }
    return removed;
}

Result<HeldFolder> holdFolder(const DataFolder &folder)
{
    auto lock = folder.lockAgainstSecondCopy();
    if (!lock)
        return lock.status();
    HeldFolder held{std::move(lock.value()), {}};
    if (QFileInfo::exists(intentFile(folder))) {
        auto settings = db::Database::open(db::Location::sqlite(folder.settingsDatabase()));
        if (!settings)
            return settings.status();
        auto settled = settleNewYear(*settings.value(), folder);
        if (!settled)
            return settled.status();
        held.said << settled.value();
    }
    const QStringList removed = removeLeftovers(folder);
    if (!removed.isEmpty())
        held.said << leftoversRemovedText(removed);
    return held;
}

Result<std::unique_ptr<QLockFile>> holdFolderForCommand(const DataFolder &folder)
{
    auto held = holdFolder(folder);
    if (!held)
        return held.status();
    QTextStream err(stderr);
    for (const QString &line : held->said)
        err << line << Qt::endl;
    return std::move(held.value().lock);
}

} // namespace tavo::core::repair
