#include "core/Backup.h"

#include "core/ActivityLog.h"
#include "core/FiscalYears.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "util/JalaliDate.h"
#include "util/OwnerOnlyFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cstdio>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

// The connections here use the same SQLite library as Qt's driver (the shared system library), so
// SQLite's own bookkeeping of the file locks of this process covers both.

namespace tavo::core::backup {

namespace {

// One raw SQLite connection, closed when it goes.
class Connection {
public:
    Connection(const QString &path, int flags)
    {
        m_rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr);
        if (m_rc == SQLITE_OK)
            sqlite3_busy_timeout(m_db, 10000);
    }
    ~Connection() { sqlite3_close_v2(m_db); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    bool ok() const { return m_rc == SQLITE_OK; }
    sqlite3 *handle() const { return m_db; }
    QString error() const { return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory"); }

    bool exec(const char *sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    // The rows of a statement without values, first column only.
    std::optional<QStringList> column(const char *sql)
    {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) != SQLITE_OK)
            return std::nullopt;
        QStringList rows;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            rows << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            return std::nullopt;
        return rows;
    }

private:
    sqlite3 *m_db = nullptr;
    int m_rc = SQLITE_ERROR;
};

QString compactJalali(const QDate &date)
{
    return modDate::toJalali(date).remove(QLatin1Char('/'));
}

QString stamp(const QDateTime &now, const QString &timeFormat)
{
    return compactJalali(now.date()) + QLatin1Char('_') + now.time().toString(timeFormat);
}

bool syncFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

Status failed(const QString &target, const QString &detail)
{
    return Status::failure(failedMessage() + QLatin1Char('\n')
                               + QStringLiteral("فايل پشتيبان %1 ساخته نشد.").arg(db::shownPath(target)),
                           detail);
}

// Only an earlier backup may be replaced by a backup: a ".bak" file holding a fiscal-year database
// of ours that is whole by itself. A year's own database (named otherwise, in write-ahead-log mode,
// or with a journal beside it) never is.
Status mayReplace(const QString &source, const QString &target)
{
    if (!QFileInfo::exists(target) && !QFileInfo(target).isSymLink())
        return Status::success();
    const QString same = QFileInfo(source).canonicalFilePath();
    bool inUse = QFileInfo(target).canonicalFilePath() == same;
    for (const char *journal : {"-wal", "-shm", "-journal"})
        inUse = inUse || QFileInfo::exists(target + QLatin1String(journal));
    const auto header = db::SqliteHeader::read(target);
    if (inUse || (header && header->wal)
        || (header && header->applicationId == db::kFiscalYearApplicationId && !target.endsWith(fileSuffix())))
        return Status::failure(failedMessage() + QLatin1Char('\n')
                                   + QStringLiteral("فايل %1 بانک اطلاعاتي يک سال مالي است و پشتيبان به جاي آن نوشته نمي شود.")
                                         .arg(db::shownPath(target)));
    if (QFileInfo(target).isSymLink() || !header || header->applicationId != db::kFiscalYearApplicationId)
        return Status::failure(failedMessage() + QLatin1Char('\n')
                                   + QStringLiteral("فايل %1 از قبل وجود دارد و پشتيبان اين نرم افزار نيست؛ اين فايل تغيير داده نشد.")
                                         .arg(db::shownPath(target)),
                               header ? QString() : header.message());
    return Status::success();
}

// Copies every page inside one read transaction of the source, a slice at a time.
Status copyPages(const QString &source, const QString &aside, const Progress &progress)
{
    Connection from(source, SQLITE_OPEN_READONLY);
    if (!from.ok())
        return Status::failure(QString(), from.error());
    // Pages are read straight from the mapped file rather than one read call each.
    from.exec("PRAGMA mmap_size=1073741824");
    Connection to(aside, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!to.ok())
        return Status::failure(QString(), to.error());
    // A file nobody else sees yet: no journal, no syncing page by page (it is synced once, whole).
    to.exec("PRAGMA journal_mode=OFF");
    to.exec("PRAGMA synchronous=OFF");

    // The snapshot: a read transaction held until the last page is copied, so writers of other
    // connections go on in the write-ahead log and the copy never starts over.
    if (!from.exec("BEGIN") || !from.column("SELECT count(*) FROM sqlite_master"))
        return Status::failure(QString(), from.error());
    sqlite3_backup *copy = sqlite3_backup_init(to.handle(), "main", from.handle(), "main");
    if (!copy)
        return Status::failure(QString(), to.error());
    constexpr int slice = 2048;   // pages per step
    int rc = SQLITE_OK;
    int busy = 0;
    while (true) {
        rc = sqlite3_backup_step(copy, slice);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            if (++busy > 200)
                break;
            sqlite3_sleep(50);
            continue;
        }
        if (rc != SQLITE_OK)
            break;
        const int total = sqlite3_backup_pagecount(copy);
        if (progress && total > 0)
            progress(int(90LL * (total - sqlite3_backup_remaining(copy)) / total));
    }
    const int finished = sqlite3_backup_finish(copy);
    from.exec("COMMIT");
    if (rc != SQLITE_DONE || finished != SQLITE_OK)
        return Status::failure(QString(), QString::fromUtf8(sqlite3_errstr(rc == SQLITE_DONE ? finished : rc)));
    return Status::success();
}

} // namespace

QString proposedName(const QString &year, const QDateTime &now)
{
    return QStringLiteral("Transport_Sal") + year + QLatin1Char('_') + stamp(now, QStringLiteral("hhmm"));
}

QString automaticName(const QString &year, const QDateTime &now)
{
    return QStringLiteral("Auto_") + proposedName(year, now) + fileSuffix();
}

QString safetyCopyPath(const QString &folder, const QString &year, const QDateTime &now)
{
    const QString base = QDir(folder).filePath(QStringLiteral("Before_Restore_Transport_Sal") + year + QLatin1Char('_')
                                               + stamp(now, QStringLiteral("hhmmss")));
    QString path = base + fileSuffix();
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = base + QLatin1Char('_') + QString::number(n) + fileSuffix();
    return path;
}

QString fileFilter()
{
    // The last group in parentheses is what the chooser matches; the whole text is what it shows.
    return QStringLiteral("(*.Tavo Database Backup) (*.bak)");
}

QString fileSuffix()
{
    return QStringLiteral(".bak");
}

QString serverRefusal()
{
    return QStringLiteral("پشتيبان گيري و بازيابي بانک اطلاعاتي مشترک شبکه بر روي خود سرور انجام مي شود.");
}

Status verify(const QString &file)
{
    Connection db(file, SQLITE_OPEN_READWRITE);
    if (!db.ok())
        return Status::failure(QStringLiteral("فايل %1 باز نمي شود.").arg(db::shownPath(file)), db.error());
    db.exec("PRAGMA mmap_size=1073741824");
    const auto mode = db.column("PRAGMA journal_mode=DELETE");
    const auto id = db.column("PRAGMA application_id");
    if (!mode || mode->value(0) != QLatin1String("delete") || !id
        || id->value(0).toLongLong() != db::kFiscalYearApplicationId)
        return Status::failure(QStringLiteral("فايل %1 بانک اطلاعاتي سال مالي اين نرم افزار نيست.").arg(db::shownPath(file)),
                               db.error());
    const auto check = db.column("PRAGMA quick_check");
    if (!check || *check != QStringList{QStringLiteral("ok")})
        return Status::failure(QStringLiteral("فايل %1 آسيب ديده است.").arg(db::shownPath(file)),
                               check ? check->mid(0, 5).join(QLatin1String("; ")) : db.error());
    return Status::success();
}

Status snapshot(const QString &source, const QString &target, const Progress &progress)
{
    if (Status s = db::Database::checkFile(source); !s)
        return failed(target, s.message());
    if (Status s = mayReplace(source, target); !s)
        return s;
    const QFileInfo place(target);
    if (!place.dir().exists())
        return failed(target, QStringLiteral("no folder ") + place.absolutePath());
    const QString aside = place.dir().filePath(place.fileName() + QStringLiteral(".part-")
                                               + QString::number(QRandomGenerator::global()->generate(), 16));
    auto discard = [&aside](Status s) {
        for (const char *suffix : {"", "-journal", "-wal", "-shm"})
            QFile::remove(aside + QLatin1String(suffix));
        return s;
    };
    {
        const OwnerOnlyFiles ownerOnly;
        if (Status s = copyPages(source, aside, progress); !s)
            return discard(failed(target, s.detail()));
        if (Status s = verify(aside); !s)
            return discard(failed(target, s.message() + QLatin1Char(' ') + s.detail()));
    }
    if (!syncFile(aside))
        return discard(failed(target, QStringLiteral("fsync")));
    // rename() replaces a file already there in one step; mayReplace said it is ours.
    if (std::rename(QFile::encodeName(aside).constData(), QFile::encodeName(target).constData()) != 0)
        return discard(failed(target, QStringLiteral("rename")));
    syncFile(place.absolutePath());
    if (progress)
        progress(100);
    return Status::success();
}

Status backUpYear(db::Database &year, qint64 userId, const QString &target, const QDate &today, const Progress &progress)
{
    if (year.engine() != db::Engine::SQLite)
        return Status::failure(failedMessage() + QLatin1Char('\n') + serverRefusal());
    if (Status s = snapshot(year.location().path, target, progress); !s)
        return s;
    db::Transaction tx(year);
    if (!tx.active())
        return tx.status();
    if (Status s = logAction(year, userId, logText()); !s)
        return s;
    db::Query q(year, QStringLiteral("UPDATE tbl_Setting SET Last_Backup = ?"));
    q.bind(backupDateText(today));
    if (!q.exec())
        return q.status();
    return tx.commit();
}

} // namespace tavo::core::backup
