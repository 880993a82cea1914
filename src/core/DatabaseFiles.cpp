#include "core/DatabaseFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace tavo::core::dbfile {

namespace {

// The temporary names of builds of a file start with this.
QString asidePrefix(const QString &path)
{
    return QFileInfo(path).fileName() + QStringLiteral(".new");
}

Status step(const StepHook &hook, const QString &name)
{
    return hook ? hook(name) : Status::success();
}

} // namespace

Status copyOwnerOnly(const QString &from, const QString &to)
{
    const QString failed = QStringLiteral("امکان کپي فايل %1 وجود ندارد.").arg(db::shownPath(from));
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return Status::failure(failed, in.errorString());
    QFile out(to);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return Status::failure(failed, out.errorString());
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() || out.write(chunk) != chunk.size())
            return Status::failure(failed, in.errorString() + QLatin1Char(' ') + out.errorString());
    }
    if (!out.flush())
        return Status::failure(failed, out.errorString());
    return Status::success();
}

void removeLeftovers(const QString &path)
{
    const QFileInfo info(path);
    QDir dir = info.dir();
    const QStringList names = dir.entryList({asidePrefix(path) + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names)
        dir.remove(name);
}

void removeWithJournals(const QString &path)
{
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

Status build(const QString &path, const QString &copyOf, const std::function<Status(db::Database &)> &fill,
             const StepHook &hook)
{
    removeLeftovers(path);
    const QString aside = QFileInfo(path).dir().filePath(
        asidePrefix(path) + QLatin1Char('-') + QString::number(QRandomGenerator::global()->generate(), 16));
    auto failed = [&](Status s) {
        removeWithJournals(aside);
        return s;
    };
    if (!copyOf.isEmpty()) {
        if (Status s = copyOwnerOnly(copyOf, aside); !s)
            return failed(s);
        if (Status s = step(hook, QStringLiteral("copy")); !s)
            return failed(s);
    }
    {
        auto db = db::Database::open(db::Location::sqlite(aside), copyOf.isEmpty());
        if (!db)
            return failed(db.status());
        Status filled = fill(*db.value());
        if (filled)
            filled = step(hook, QStringLiteral("fill"));
        // One self-contained file, so that the rename carries all of it.
        if (filled)
            filled = db.value()->execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
        db.value()->close();
        if (!filled)
            return failed(filled);
    }
    if (QFileInfo::exists(aside + QStringLiteral("-wal")) || !QFile::rename(aside, path))
        return failed(Status::failure(QStringLiteral("امکان قرار دادن فايل %1 در جاي خود وجود ندارد.").arg(db::shownPath(path)),
                                      aside));
    // From here on the file is whole: a failure leaves it for the next try to take up.
    return step(hook, QStringLiteral("place"));
}

} // namespace tavo::core::dbfile
