#include "core/NewFiscalYear.h"

#include "core/FolderRepair.h"
#include "core/Startup.h"
#include "db/Transaction.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavo::core {

NewFiscalYear::NewFiscalYear(db::Database &settings, DataFolder folder)
    : m_registry(settings, folder), m_folder(std::move(folder))
{
}

QString NewFiscalYear::proposedYear(const QString &currentYear)
{
    bool ok = false;
    const int year = currentYear.toInt(&ok);
    return ok ? QString::number(year + 1) : QString();
}

QString NewFiscalYear::folderOf(const QString &year) const
{
    const auto folder = m_folder.yearFolder(year);
    return folder ? QDir::toNativeSeparators(*folder + QLatin1Char('/')) : QString();
}

QString NewFiscalYear::warningQuestion()
{
    return QStringLiteral(".قبل از بستن حسابها و ايجاد سال مالي از اطلاعات خود پشتيبان گيري نماييد\n"
                          "در صورتي که سال مالي جديد ايجاد شود امکان ثبت اطلاعات در سال\n"
                          ".مالي جاري وجود نخواهد داشت\n"
                          "در صورت کار با چند سيستم، کاربران ساير سيستمها بايد از نرم افزار\n"
                          ".خارج شوند در غير اينصورت عمليات با مشکل مواجه خواهد شد\n"
                          "اين عمليات با توجه به حجم اطلاعات ممکن است زمانبر باشد\n"
                          ".لطفا تا اتمام عمليات صبور باشيد");
}

QString NewFiscalYear::alreadyCreatedMessage(const QString &year)
{
    return QStringLiteral(".سال مالي   '") + year + QStringLiteral("'   قبلا ايجاد شده است");
}

QString NewFiscalYear::failedMessage(const QString &cause)
{
    QString text = QStringLiteral(".خطا در برقراري ارتباط با بانک اطلاعاتي\n.ايجاد سال مالي جديد با مشکل مواجه شده است");
    if (!cause.isEmpty())
        text += QLatin1Char('\n') + cause;
    return text + QStringLiteral("\nسال مالي جاري باز و بدون تغيير مانده است.");
}

QString NewFiscalYear::createdMessage()
{
    return QStringLiteral("\n\n.سال مالي جديد با موفقيت ايجاد شد\n.براي اعمال تغييرات نرم افزار را دوباره اجرا نماييد");
}

Status NewFiscalYear::clearPlace(const QString &file, const QString &year)
{
    if (!QFileInfo::exists(file))
        return Status::success();
    const QString refused = QStringLiteral("فايل اطلاعات سال مالي %1 از قبل وجود دارد و به کار گرفته نمي شود.")
                                .arg(db::shownPath(year));
    if (Status s = db::Database::checkFile(file); !s)
        return Status::failure(refused, s.message());
    const auto header = db::SqliteHeader::read(file);
    if (!header || header->applicationId != db::kFiscalYearApplicationId)
        return Status::failure(refused, file);
    // A year of ours that the settings do not name (an older settings file put back, or a run
    // stopped before it registered the year) may hold postings: it is kept, moved aside into the
    // backup folder, never removed.
    if (!DataFolder::makePath(m_folder.backupFolder()))
        return Status::failure(refused, m_folder.backupFolder());
    const QString base = QDir(m_folder.backupFolder())
                             .filePath(QStringLiteral("Unregistered_Sal%1_%2").arg(year, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss"))));
    QString aside = base + QStringLiteral(".db");
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = base + QLatin1Char('_') + QString::number(n) + QStringLiteral(".db");
    for (const char *journal : {"-wal", "-shm", "-journal"}) {
        const QString from = file + QLatin1String(journal);
        if (QFileInfo::exists(from) && !QFile::rename(from, aside + QLatin1String(journal)))
            return Status::failure(refused, from);
    }
    if (!QFile::rename(file, aside))
        return Status::failure(refused, file);
    m_notes << QStringLiteral("فايل سال مالي %1 که در فهرست سال ها نبود در جاي سال جديد بود؛ به %2 منتقل شد.")
                   .arg(db::shownPath(year), db::shownPath(aside));
    return Status::success();
}

Result<FiscalYearEntry> NewFiscalYear::create(db::Database &current, const QString &year, const QDate &today,
                                              const carry::Progress &progress)
{
    if (!DataFolder::isYear(year))
        return Status::failure(DataFolder::yearRefusal(year));
    if (current.engine() != db::Engine::SQLite)
        return Status::failure(serverYearMessage());
    auto registered = m_registry.contains(year);
    if (!registered)
        return Status::failure(failedMessage(registered.message()), registered.status().detail());
    if (registered.value())
        return Status::failure(alreadyCreatedMessage(year));

    // Held to the end: no seat posts into the old year while it is carried forward.
    db::Transaction hold(current);
    if (!hold.active())
        return Status::failure(failedMessage(hold.status().message()), hold.status().detail());
    const QString fromYear = yearstate::yearOf(current);
    const QString state = yearstate::state(current);
    if (state == yearstate::closedState())
        return Status::failure(QStringLiteral("سال مالي %1 قبلا بسته شده است؛ سال مالي جديد فقط از سال مالي باز ايجاد مي شود.")
                                   .arg(db::shownPath(fromYear)));
    if (!DataFolder::isYear(fromYear) || state != yearstate::openState(fromYear))
        return Status::failure(failedMessage(QStringLiteral("وضعيت سال مالي جاري خوانا نيست.")));

    Startup startup(m_folder);
    if (Status s = startup.ensureTemplate(); !s)
        return Status::failure(failedMessage(s.message()), s.detail());
    const QString folder = *m_folder.yearFolder(year);
    const QString file = *m_folder.yearDatabase(year);
    const bool folderExisted = QFileInfo::exists(folder);
    if (!DataFolder::makePath(folder) || !m_folder.containsSafely(file))
        return Status::failure(failedMessage(QStringLiteral("امکان ايجاد پوشه سال مالي وجود ندارد.")), folder);
    auto failed = [&](const Status &s, bool removeFile) {
        if (removeFile)
            dbfile::removeWithJournals(file);
        dbfile::removeLeftovers(file);
        if (!folderExisted)
            QDir().rmdir(folder);   // only when empty
        return Status::failure(failedMessage(s.message()), s.detail());
    };
    if (Status s = step(QStringLiteral("folder")); !s)
        return failed(s, false);
    if (Status s = clearPlace(file, year); !s)
        return Status::failure(failedMessage(s.message()), s.detail());

    const carry::Plan plan{fromYear, year, today};
    // Only a file this run put in place is ever taken back out.
    bool placed = false;
    Status built = dbfile::build(
        file, m_folder.templateDatabase(),
        [&](db::Database &target) {
            if (Status s = carry::copyYear(current, target, plan, progress); !s)
                return s;
            return target.quickCheck();
        },
        [&](const QString &name) {
            placed = placed || name == QLatin1String("place");
            return step(name);
        });
    if (!built)
        return failed(built, placed);

    auto previous = m_registry.defaultYear();
    if (!previous)
        return failed(previous.status(), true);
    // The settings and the old year commit apart: the note says what is under way, so that a run
    // stopped between the two is finished or undone by the next one (see FolderRepair.h).
    if (Status s = repair::writeIntent(m_folder, {fromYear, year, current.location().path, file, repair::fingerprint(file)}); !s)
        return failed(s, true);
    if (Status s = step(QStringLiteral("intent")); !s) {
        repair::removeIntent(m_folder);
        return failed(s, true);
    }
    auto entry = m_registry.add(year, true);
    if (!entry) {
        repair::removeIntent(m_folder);
        return failed(entry.status(), true);
    }
    // Until the old year's close is committed, a failure takes the new year back out.
    auto undo = [&](const Status &s) {
        m_registry.removeRow(entry->id);
        if (previous.value())
            m_registry.makeDefault(previous.value()->id);
        repair::removeIntent(m_folder);
        return failed(s, true);
    };
    if (Status s = step(QStringLiteral("register")); !s)
        return undo(s);
    if (Status s = carry::closeYear(current, today); !s)
        return undo(s);
    if (Status s = hold.commit(); !s)
        return undo(s);
    // The old year is closed: the new one stands whether or not the note goes now.
    if (Status s = step(QStringLiteral("close")); !s)
        return s;
    repair::removeIntent(m_folder);
    return entry.value();
}

} // namespace tavo::core
