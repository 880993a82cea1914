#include "support/LargeOffice.h"

#include "core/AdminTasks.h"
#include "core/OfficeGenerator.h"
#include "core/Startup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

namespace tavo::bench {

namespace {

QString officeRoot()
{
    return QStringLiteral(TAVO_BENCH_OFFICE_ROOT);
}

QString markerOf(const QString &folder)
{
    return folder + QStringLiteral("/complete");
}

} // namespace

Result<QString> largeOfficeFolder()
{
    const QString name = QStringLiteral("large-v%1").arg(core::kOfficeGeneratorVersion);
    const QString folder = officeRoot() + QLatin1Char('/') + name;
    if (QFile::exists(markerOf(folder)))
        return folder;

    // Offices of older generator versions, and a making that was interrupted, go first.
    QDir root(officeRoot());
    for (const QString &old : root.entryList({QStringLiteral("large-v*")}, QDir::Dirs | QDir::NoDotAndDotDot))
        QDir(root.filePath(old)).removeRecursively();
    if (!QDir().mkpath(officeRoot()))
        return Status::failure(QStringLiteral("cannot make %1").arg(officeRoot()));

    QTextStream err(stderr);
    err << "Making the large office for the benchmarks in " << folder << " (once; it takes some minutes)\n" << Qt::flush;
    QElapsedTimer clock;
    clock.start();
    auto made = core::generateOffice(core::DataFolder(folder), QStringLiteral("large"), QDate::currentDate(),
                                     [&err](const QString &line) { err << "  " << line << '\n' << Qt::flush; });
    if (!made)
        return Status::failure(made.message(), made.status().detail());
    err << made.value() << " (" << clock.elapsed() / 1000 << " s)\n" << Qt::flush;

    QFile marker(markerOf(folder));
    if (!marker.open(QIODevice::WriteOnly))
        return Status::failure(QStringLiteral("cannot write %1").arg(marker.fileName()));
    marker.write(QStringLiteral("%1\n%2\n").arg(core::kOfficeGeneratorVersion).arg(made.value()).toUtf8());
    return folder;
}

db::DatabasePtr openLargeOffice()
{
    auto folder = largeOfficeFolder();
    if (!folder) {
        qWarning("the large office could not be made: %s %s", qPrintable(folder.message()),
                 qPrintable(folder.status().detail()));
        return nullptr;
    }
    core::Startup startup{core::DataFolder(folder.value())};
    if (Status s = startup.openSettings(); !s) {
        qWarning("%s", qPrintable(s.message()));
        return nullptr;
    }
    auto plan = startup.plan(QDate::currentDate());
    if (!plan || plan->kind != core::Startup::Plan::OpenYear) {
        qWarning("the large office in %s has no default year", qPrintable(folder.value()));
        return nullptr;
    }
    auto db = core::Startup::openYear(plan->location);
    if (!db) {
        qWarning("%s %s", qPrintable(db.message()), qPrintable(db.status().detail()));
        return nullptr;
    }
    return db.value();
}

} // namespace tavo::bench
