#include "core/Restore.h"

#include "accounting/LedgerCheck.h"
#include "core/ActivityLog.h"
#include "core/Backup.h"
#include "core/DatabaseFiles.h"
#include "core/FiscalYears.h"
#include "core/Startup.h"
#include "db/Query.h"
#include "db/Schema.h"
#include "util/OwnerOnlyFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

namespace tavo::core::restore {

namespace {

// A refusal: the failure message, then the check that refused the file and what it found.
Status refuse(const QString &check, const QString &finding, const QString &detail = {})
{
    return Status::failure(failedMessage() + QLatin1Char('\n') + check + QStringLiteral(": ") + finding, detail);
}

QString fileTypeCheck() { return QStringLiteral("بررسي نوع فايل"); }
QString inUseCheck() { return QStringLiteral("بررسي استفاده از فايل"); }
QString wholenessCheck() { return QStringLiteral("بررسي کامل بودن فايل"); }
QString applicationCheck() { return QStringLiteral("بررسي شناسه برنامه"); }
QString versionCheck() { return QStringLiteral("بررسي نسخه بانک اطلاعاتي"); }
QString integrityCheck() { return QStringLiteral("بررسي سلامت صفحه هاي فايل (integrity_check)"); }
QString ledgerCheck() { return QStringLiteral("بررسي دفتر معين"); }
QString yearCheck() { return QStringLiteral("بررسي سال مالي"); }

// What the file's first bytes say, before anything else is done with it.
Status examineHeader(const QString &chosen)
{
    const QString shown = db::shownPath(chosen);
    const QFileInfo info(chosen);
    if (!info.exists() || !info.isFile())
        return refuse(fileTypeCheck(), QStringLiteral("فايل %1 پيدا نشد.").arg(shown));
    if (info.size() == 0)
        return refuse(fileTypeCheck(), QStringLiteral("فايل %1 خالي است.").arg(shown));
    auto header = db::SqliteHeader::read(chosen);
    if (!header)
        return refuse(fileTypeCheck(), QStringLiteral("فايل %1 بانک اطلاعاتي SQLite نيست.").arg(shown), header.message());
    if (header->applicationId != db::kFiscalYearApplicationId)
        return refuse(applicationCheck(), QStringLiteral("فايل %1 بانک اطلاعاتي سال مالي اين نرم افزار نيست.").arg(shown),
                      QStringLiteral("application id %1").arg(header->applicationId));
    const int newest = db::Schema::currentVersion(db::DatabaseKind::FiscalYear);
    if (header->userVersion > newest)
        return refuse(versionCheck(), QStringLiteral("فايل %1 با نسخه جديدتري از نرم افزار ساخته شده است.").arg(shown),
                      QStringLiteral("schema version %1, this program knows %2").arg(header->userVersion).arg(newest));
    for (const char *journal : {"-wal", "-journal"})
        if (QFileInfo::exists(chosen + QLatin1String(journal)))
            return refuse(inUseCheck(),
                          QStringLiteral("فايل %1 در حال استفاده است يا کامل بسته نشده است (فايل %2 کنار آن است).")
                              .arg(shown, QLatin1String(journal)));
    const qint64 expected = header->pageCount * header->pageSize;
    if (info.size() < expected || (header->pageSize > 0 && info.size() % header->pageSize != 0))
        return refuse(wholenessCheck(), QStringLiteral("فايل %1 ناقص است: انتهاي آن از دست رفته است.").arg(shown),
                      QStringLiteral("%1 of %2 bytes").arg(info.size()).arg(expected));
    return Status::success();
}

// The checks that need the database open, on the copy. Returns the year the file belongs to.
Result<QString> examineCopy(const QString &copy, const QString &chosen)
{
    const QString shown = db::shownPath(chosen);
    auto opened = db::Database::open(db::Location::sqlite(copy));
    if (!opened)
        return refuse(integrityCheck(), QStringLiteral("فايل %1 باز نمي شود.").arg(shown), opened.status().detail());
    db::Database &db = *opened.value();
    {
        QSqlQuery q(db.handle());
        QStringList problems;
        const bool ran = q.exec(QStringLiteral("PRAGMA integrity_check"));
        while (ran && q.next() && problems.size() < 5)
            if (q.value(0).toString() != QLatin1String("ok"))
                problems << q.value(0).toString();
        if (!ran || !problems.isEmpty())
            return refuse(integrityCheck(), QStringLiteral("فايل %1 آسيب ديده است.").arg(shown),
                          ran ? problems.join(QLatin1String("; ")) : q.lastError().text());
    }
    // An older version of ours is brought up to date here, in the copy.
    if (Status s = db::Schema::openCheck(db, db::DatabaseKind::FiscalYear); !s)
        return refuse(versionCheck(), s.message(), s.detail());
    auto problems = accounting::ledgerProblems(db);
    if (!problems)
        return refuse(ledgerCheck(), QStringLiteral("دفتر معين فايل %1 خوانده نمي شود.").arg(shown), problems.status().detail());
    if (!problems->isEmpty())
        return refuse(ledgerCheck(), QStringLiteral("ثبت هاي دفتر معين فايل %1 با اسناد آن نمي خواند.").arg(shown),
                      problems->mid(0, 5).join(QLatin1String("; ")));
    const QString year = yearstate::yearOf(db).trimmed();
    if (!DataFolder::isYear(year))
        return refuse(yearCheck(), QStringLiteral("سال مالي فايل %1 معلوم نيست.").arg(shown), year);
    // One self-contained file, so that the rename carries all of it.
    if (Status s = db.execute(QStringLiteral("PRAGMA journal_mode=DELETE")); !s)
        return refuse(integrityCheck(), QStringLiteral("فايل %1 آماده نمي شود.").arg(shown), s.detail());
    db.close();
    return year;
}

// The temporary names of restores beside a year's file start with this.
QString copyPrefix(const QString &livePath)
{
    return QFileInfo(livePath).fileName() + QStringLiteral(".restore-");
}

void removeCopy(const QString &copy)
{
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(copy + QLatin1String(suffix));
}

// Takes the year out of write-ahead-log mode, which succeeds only when no connection (of this
// program or another) has it open; the file is then whole by itself.
Status takeOver(const QString &livePath)
{
    const QString name = QStringLiteral("tavo-restore-%1").arg(QRandomGenerator::global()->generate(), 0, 16);
    QString mode, detail;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(livePath);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000"));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("PRAGMA journal_mode=DELETE")) && q.next())
                mode = q.value(0).toString();
            else
                detail = q.lastError().text();
        } else {
            detail = db.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (mode != QLatin1String("delete"))
        return refuse(inUseCheck(),
                      QStringLiteral("سال مالي باز %1 را برنامه ديگري هم باز کرده است؛ آن را ببنديد و دوباره امتحان کنيد.")
                          .arg(db::shownPath(livePath)),
                      detail);
    return Status::success();
}

} // namespace

QString questionText()
{
    return QStringLiteral(".قبل از بازيابي فايل پشتيبان ، از اطلاعات خود پشتيبان گيري کنيد") + QLatin1Char('\n')
           + QStringLiteral(".در صورت عدم پشتيبان گيري ، اطلاعات فعلي قابل بازگشت نخواهد بود") + QLatin1Char('\n')
           + QStringLiteral("آيا مايل به ادامه عمليات هستيد؟");
}

QString succeededMessage()
{
    return QStringLiteral("\n\n.عمليات بازيابي اطلاعات پشتيبان با موفقيت انجام شد\n")
           + QStringLiteral(".براي اعمال تغييرات نرم افزار را دوباره اجرا نماييد");
}

QString logText(const QString &chosenFile)
{
    return QStringLiteral(" بازيابي اطلاعات پشتيبان و خروج از نرم افزار - نام فايل :  ") + chosenFile;
}

QString otherYearQuestion(const QString &fileYear, const QString &openYear)
{
    return QStringLiteral("اين فايل پشتيبان سال مالي %1 است و سال مالي باز %2 است.").arg(fileYear, openYear)
           + QLatin1Char('\n')
           + QStringLiteral("آيا اطلاعات سال مالي %1 به جاي اطلاعات سال مالي %2 قرار بگيرد؟").arg(fileYear, openYear);
}

QString otherYearRefusal(const QString &file, const QString &fileYear, const QString &openYear)
{
    return failedMessage() + QLatin1Char('\n') + yearCheck() + QStringLiteral(": ")
           + QStringLiteral("فايل %1 پشتيبان سال مالي %2 است، نه سال مالي باز %3.").arg(db::shownPath(file), fileYear, openYear);
}

Prepared::Prepared(QString chosen, QString livePath, QString copy, QString year)
    : m_chosen(std::move(chosen)), m_live(std::move(livePath)), m_copy(std::move(copy)), m_year(std::move(year))
{
}

Prepared::~Prepared()
{
    if (!m_placed)
        removeCopy(m_copy);
}

Result<std::unique_ptr<Prepared>> Prepared::prepare(const QString &chosen, const QString &livePath)
{
    if (Status s = examineHeader(chosen); !s)
        return s;
    // What earlier restores that were cut short left beside the year.
    QDir folder = QFileInfo(livePath).dir();
    for (const QString &left : folder.entryList({copyPrefix(livePath) + QLatin1Char('*')}, QDir::Files | QDir::Hidden))
        folder.remove(left);
    const QString copy = folder.filePath(copyPrefix(livePath)
                                         + QString::number(QRandomGenerator::global()->generate(), 16));
    if (Status s = dbfile::copyOwnerOnly(chosen, copy); !s) {
        removeCopy(copy);
        return Status::failure(failedMessage() + QLatin1Char('\n') + s.message(), s.detail());
    }
    Result<QString> year = [&] {
        const OwnerOnlyFiles ownerOnly;
        return examineCopy(copy, chosen);
    }();
    if (!year) {
        removeCopy(copy);
        return year.status();
    }
    return std::unique_ptr<Prepared>(new Prepared(chosen, livePath, copy, year.value()));
}

Status Prepared::putInPlace(const QString &safetyCopy, const std::function<void()> &closeLive)
{
    if (Status s = backup::snapshot(m_live, safetyCopy); !s)
        return Status::failure(failedMessage() + QLatin1Char('\n')
                                   + QStringLiteral("نسخه اي از سال مالي باز در %1 نگه داشته نشد.").arg(db::shownPath(safetyCopy)),
                               s.message() + QLatin1Char(' ') + s.detail());
    if (closeLive)
        closeLive();
    if (Status s = takeOver(m_live); !s)
        return s;
    // A log or shared memory left beside the year would be read as part of the new file.
    for (const char *suffix : {"-wal", "-shm", "-journal"})
        QFile::remove(m_live + QLatin1String(suffix));
    if (std::rename(QFile::encodeName(m_copy).constData(), QFile::encodeName(m_live).constData()) != 0)
        return Status::failure(failedMessage(), QStringLiteral("rename ") + m_copy);
    m_placed = true;
    return Status::success();
}

Status logRestore(const QString &livePath, qint64 userId, const QString &chosen)
{
    auto db = Startup::openYear(db::Location::sqlite(livePath));
    if (!db)
        return db.status();
    return logAction(*db.value(), userId, logText(chosen));
}

Result<QString> restoreYear(const QString &chosen, const QString &livePath, const QString &openYear,
                   const QString &confirmedYear, const QString &backupFolder, const QDateTime &now)
{
    auto prepared = Prepared::prepare(chosen, livePath);
    if (!prepared)
        return prepared.status();
    const QString fileYear = prepared.value()->year();
    if (fileYear != openYear && fileYear != confirmedYear)
        return Status::failure(otherYearRefusal(chosen, fileYear, openYear));
    if (!DataFolder::makePath(backupFolder))
        return Status::failure(failedMessage(), backupFolder);
    const QString safety = backup::safetyCopyPath(backupFolder, openYear, now);
    if (Status s = prepared.value()->putInPlace(safety, {}); !s)
        return s;
    if (Status s = logRestore(livePath, 1, chosen); !s)
        return s;
    return safety;
}

} // namespace tavo::core::restore
