#include "core/BackupTasks.h"

#include "accounting/LedgerCheck.h"
#include "core/Backup.h"
#include "core/FolderRepair.h"
#include "core/Restore.h"
#include "core/Startup.h"

#include <QFileInfo>

namespace tavo::core {

namespace {

struct DefaultYear {
    QString year;
    QString path;
};

// The default year of the data folder, which must be a local one.
Result<DefaultYear> defaultYear(const DataFolder &folder)
{
    if (!QFileInfo::exists(folder.settingsDatabase()))
        return Status::failure(QStringLiteral("در پوشه %1 سال مالي اي ايجاد نشده است.").arg(db::shownPath(folder.root())));
    Startup startup(folder);
    if (Status s = startup.openSettings(); !s)
        return s;
    auto plan = startup.plan(QDate::currentDate());
    if (!plan)
        return plan.status();
    if (plan->kind == Startup::Plan::Network)
        return Status::failure(backup::serverRefusal());
    if (plan->kind != Startup::Plan::OpenYear)
        return Status::failure(Startup::noDefaultYearMessage());
    return DefaultYear{plan->year, plan->location.path};
}

} // namespace

Result<QString> backUpDefaultYear(const DataFolder &folder, const QString &file, const QDateTime &now)
{
    auto year = defaultYear(folder);
    if (!year)
        return year.status();
    QString target = file;
    if (target.isEmpty()) {
        if (!DataFolder::makePath(folder.backupFolder()))
            return Status::failure(backup::failedMessage(), folder.backupFolder());
        target = folder.backupFolder() + backup::proposedName(year->year, now) + backup::fileSuffix();
    }
    target = QFileInfo(target).absoluteFilePath();
    auto db = Startup::openYear(db::Location::sqlite(year->path));
    if (!db)
        return Status::failure(Startup::cannotOpenYearMessage(year->year, db.message()), db.status().detail());
    if (Status s = backup::backUpYear(*db.value(), 1, target, now.date()); !s)
        return s;
    return target;
}

Result<QString> restoreDefaultYear(const DataFolder &folder, const QString &file, const QString &confirmedYear,
                                   const QDateTime &now)
{
    // The program keeps its year open while it runs; a restore under it would be lost or worse.
    auto lock = repair::holdFolderForCommand(folder);
    if (!lock)
        return Status::failure(restore::failedMessage() + QLatin1Char('\n')
                               + QStringLiteral("برنامه روي پوشه اطلاعات %1 باز است؛ نخست آن را ببنديد.")
                                     .arg(db::shownPath(folder.root())));
    auto year = defaultYear(folder);
    if (!year)
        return year.status();
    return restore::restoreYear(QFileInfo(file).absoluteFilePath(), year->path, year->year, confirmedYear,
                                folder.backupFolder(), now);
}

Result<YearsCheck> checkYears(const DataFolder &folder)
{
    if (!QFileInfo::exists(folder.settingsDatabase()))
        return Status::failure(QStringLiteral("در پوشه %1 سال مالي اي ايجاد نشده است.").arg(db::shownPath(folder.root())));
    YearsCheck result;
    auto fault = [&result](const QString &year, const QString &what) {
        result.sound = false;
        result.lines << year + QStringLiteral(": ") + what;
    };
    // What a killed run left is put right when no program holds the folder, and said either way:
    // the folder was not in order.
    std::unique_ptr<QLockFile> lock;
    if (auto held = repair::holdFolder(folder)) {
        lock = std::move(held.value().lock);
        for (const QString &said : held->said)
            fault(QStringLiteral("پوشه اطلاعات"), said);
    } else if (QFileInfo::exists(repair::intentFile(folder))) {
        const auto intent = repair::readIntent(folder);
        fault(QStringLiteral("پوشه اطلاعات"),
              intent && intent->has_value()
                  ? QStringLiteral("ايجاد سال مالي %1 از سال مالي %2 نيمه کاره مانده است؛ با بستن برنامه و اجراي دوباره آن کامل يا برداشته مي شود.")
                        .arg(intent->value().toYear, intent->value().fromYear)
                  : intent.message());
    }
    Startup startup(folder);
    if (Status s = startup.openSettings(); !s)
        return s;
    auto years = FiscalYearRegistry(startup.settings(), folder).list();
    if (!years)
        return years.status();
    QStringList open;
    for (const FiscalYearEntry &entry : years.value()) {
        if (!entry.problem.isEmpty()) {
            fault(entry.year, entry.problem);
            continue;
        }
        if (!QFileInfo::exists(entry.databasePath)) {
            fault(entry.year, QStringLiteral("فايل سال مالي %1 وجود ندارد.").arg(db::shownPath(entry.databasePath)));
            continue;
        }
        auto db = Startup::openYear(db::Location::sqlite(entry.databasePath), Startup::PageCheck::Never);
        if (!db) {
            fault(entry.year, db.message() + QLatin1Char(' ') + db.status().detail());
            continue;
        }
        if (Status s = db.value()->quickCheck(); !s) {
            fault(entry.year, s.message() + QLatin1Char(' ') + s.detail());
            continue;
        }
        if (!yearstate::isClosed(*db.value()))
            open << entry.year;
        auto problems = accounting::ledgerProblems(*db.value());
        if (!problems) {
            fault(entry.year, problems.message() + QLatin1Char(' ') + problems.status().detail());
        } else if (!problems->isEmpty()) {
            fault(entry.year, QStringLiteral("بررسي دفتر %1 ايراد يافت:").arg(problems->size()));
            for (const QString &p : problems.value())
                result.lines << QStringLiteral("  ") + p;
        } else {
            result.lines << entry.year + QStringLiteral(": سالم (quick_check و بررسي دفتر)");
        }
    }
    // Only the newest year takes postings; an older one left open drifts from what was carried.
    if (open.size() > 1)
        fault(open.join(QStringLiteral("، ")), QStringLiteral("بيش از يک سال مالي باز است."));
    if (years->isEmpty())
        result.lines << QStringLiteral("هيچ سال مالي ثبت نشده است.");
    return result;
}

} // namespace tavo::core
