// A backup of a large fiscal year (a consistent snapshot through SQLite, then checked) beside plain
// copies of the same file in the same run; the counters give the times and their ratios.
#include "core/AdminTasks.h"
#include "core/Backup.h"
#include "core/DatabaseFiles.h"
#include "core/DataFolder.h"
#include "core/Startup.h"
#include "support/BenchMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <ctime>

using namespace tavo;

namespace {

// A year with a large office's worth of rows: waybills with their goods lines, vouchers with their
// ledger rows, and the activity log.
const QString &largeYear()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const core::DataFolder folder(dir.path() + QStringLiteral("/data"));
        if (!core::createYearNonInteractive(folder, QStringLiteral("1405"), QDate::currentDate()))
            return QString();
        const QString file = *folder.yearDatabase(QStringLiteral("1405"));
        auto db = core::Startup::openYear(db::Location::sqlite(file));
        if (!db)
            return QString();
        const char *fill[] = {
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 120000) "
            "INSERT INTO tbl_Barname_Group (Tarikh, ID_Barname, ID_Frestande, Frestande, ID_Girande, Girande, ID_Mabda, Mabda, "
            "ID_Magsad, Magsad, ID_THesab, N_THesab, ID_Driver, N_Driver, Kalaha, Sanad_ID) "
            "SELECT printf('1405/%02d/%02d', x % 12 + 1, x % 28 + 1), x, x % 300, 'فرستنده شماره ' || (x % 300), "
            "x % 400, 'گيرنده شماره ' || (x % 400), x % 40, 'تهران', x % 60, 'مشهد', x % 2000, 'مشتري شماره ' || (x % 2000), "
            "x % 900, 'راننده شماره ' || (x % 900), 'برنج' || char(13, 10) || 'چاي', x FROM n",
            "INSERT INTO tbl_Barname (ID, Radif, Kala_ID, Kala_Name, Tedad, Vazn) "
            "SELECT ID, 1, 1, 'برنج', 10, 2.5 FROM tbl_Barname_Group",
            "INSERT INTO tbl_Sanad (Sanad_ID, Tarikh, No_THesab, ID_THesab, Barname_ID, Mablag_Daryaft, Nagd) "
            "SELECT ID, Tarikh, 'Customer', ID_THesab, ID, 15000000000 + ID, 15000000000 + ID FROM tbl_Barname_Group",
            "INSERT INTO tbl_Moein (ID_Sanad, ID_Sanad_Barname, Barname_ID, No_THesab, ID_THesab, Tarikh, Bed, Bes, Sharh) "
            "SELECT ID, ID_Barname, ID, 'Customer', ID_THesab, Tarikh, 15000000000 + ID, 0, 'کرايه بارنامه شماره ' || ID_Barname "
            "FROM tbl_Barname_Group",
            "INSERT INTO tbl_Moein (ID_Sanad, ID_Sanad_Barname, Barname_ID, No_THesab, ID_THesab, Tarikh, Bed, Bes, Sharh) "
            "SELECT ID, ID_Barname, ID, 'Customer', ID_THesab, Tarikh, 0, 15000000000 + ID, 'دريافت نقدي بارنامه ' || ID_Barname "
            "FROM tbl_Barname_Group",
            "INSERT INTO tbl_Moein (ID_Sanad, ID_Sanad_Barname, Barname_ID, No_THesab, ID_THesab, Tarikh, Bed, Bes, Sharh) "
            "SELECT ID, ID_Barname, ID, 'Driver', ID_Driver, Tarikh, 0, 1500000000, 'سهم راننده بارنامه ' || ID_Barname "
            "FROM tbl_Barname_Group",
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 200000) "
            "INSERT INTO tbl_Process (User_ID, Tarikh, Saat, Sharh) "
            "SELECT 1, '1405/01/01', '08:00:00', ' ثبت بارنامه شماره ' || x FROM n",
        };
        for (const char *sql : fill)
            if (!db.value()->execute(QString::fromUtf8(sql)))
                return QString();
        db.value()->execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        return file;
    }();
    return path;
}

struct Spent {
    double seconds = 0;
    double cpuSeconds = 0;   // of this process, which a loaded machine stretches less than the clock
};

double processCpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

Spent spentOn(const std::function<bool()> &work, bool *ok)
{
    QElapsedTimer timer;
    const double cpu = processCpuSeconds();
    timer.start();
    *ok = work() && *ok;
    return {timer.nsecsElapsed() / 1e9, processCpuSeconds() - cpu};
}

void BM_BackupOfALargeYear_BesideAPlainCopy(benchmark::State &state)
{
    const QString source = largeYear();
    if (source.isEmpty()) {
        state.SkipWithError("the large year could not be made");
        return;
    }
    const QString copyTarget = source + QStringLiteral(".plain-copy");
    const QString chunkTarget = source + QStringLiteral(".chunk-copy");
    const QString backupTarget = QFileInfo(source).dir().filePath(QStringLiteral("../bench.bak"));
    Spent copy, chunks, backup;
    auto add = [](Spent &sum, Spent one) {
        sum.seconds += one.seconds;
        sum.cpuSeconds += one.cpuSeconds;
        return one;
    };
    bool ok = true;
    for (auto _ : state) {
        for (const QString &t : {copyTarget, chunkTarget, backupTarget})
            QFile::remove(t);
        // Qt's copy (the kernel copies the bytes), and a copy read and written a megabyte at a time.
        add(copy, spentOn([&] { return QFile::copy(source, copyTarget); }, &ok));
        add(chunks, spentOn([&] { return bool(core::dbfile::copyOwnerOnly(source, chunkTarget)); }, &ok));
        state.SetIterationTime(add(backup, spentOn([&] { return bool(core::backup::snapshot(source, backupTarget)); }, &ok)).seconds);
    }
    if (!ok)
        state.SkipWithError("a copy or backup failed");
    const double n = double(state.iterations());
    state.counters["MB"] = QFileInfo(source).size() / 1e6;
    state.counters["copy_ms"] = 1000 * copy.seconds / n;
    state.counters["chunk_copy_ms"] = 1000 * chunks.seconds / n;
    state.counters["backup_ms"] = 1000 * backup.seconds / n;
    state.counters["backup_per_copy"] = backup.seconds / copy.seconds;
    state.counters["backup_per_chunk_copy"] = backup.seconds / chunks.seconds;
    state.counters["cpu_backup_per_chunk_copy"] = backup.cpuSeconds / chunks.cpuSeconds;
    for (const QString &t : {copyTarget, chunkTarget, backupTarget})
        QFile::remove(t);
}

} // namespace

BENCHMARK(BM_BackupOfALargeYear_BesideAPlainCopy)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    return tavo::bench::runBenchmarks(argc, argv);
}
