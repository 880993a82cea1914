// Closing a large fiscal year into the next, as the year list or --new-year does it: 20,000
// accounts, 5,000 drivers, 400,000 ledger rows under 200,000 vouchers, and 100,000 waybills that
// stay behind. Each iteration starts from a fresh copy of the same data folder (copied outside the
// timing); the counter parties_per_s gives the parties carried per second. Beside it, a plain byte
// copy of the old year's file is timed on the same clock (copy_ms), as a scale.
//
//   ./bench_new_year
#include "core/NewFiscalYear.h"
#include "core/Startup.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/BenchMain.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tavo;

namespace {

constexpr int kAccounts = 20'000;
constexpr int kDrivers = 5'000;
constexpr int kVouchers = 200'000;
constexpr int kWaybills = 100'000;
const QDate kToday(2021, 3, 10);

bool fill(db::Database &db)
{
    db::Transaction tx(db);
    auto insertMany = [&](const QString &sql, int count, const std::function<QVariantList(int)> &values) {
        db::Query q(db, sql);
        for (int i = 0; i < count; ++i) {
            const QVariantList v = values(i);
            for (int c = 0; c < v.size(); ++c)
                q.raw().bindValue(c, v[c]);
            if (!q.exec()) {
                qWarning("%s", qPrintable(q.status().detail()));
                return false;
            }
        }
        return true;
    };
    QRandomGenerator rng(1399);
    const bool ok =
        insertMany(QStringLiteral("INSERT INTO tbl_THesab (ID, Full_Name, V_Full_Name, Company) VALUES (?, ?, ?, ?)"), kAccounts,
                   [](int i) { return QVariantList{i + 1, QStringLiteral("مشتري %1").arg(i), QStringLiteral(" مشتري %1").arg(i), QStringLiteral("شرکت")}; })
        && insertMany(QStringLiteral("INSERT INTO tbl_Driver (ID, Full_Name, V_Full_Name, Pelak, Driver_Darsad) VALUES (?, ?, ?, ?, ?)"), kDrivers,
                      [](int i) { return QVariantList{i + 1, QStringLiteral("راننده %1").arg(i), QStringLiteral(" راننده %1").arg(i), QStringLiteral("12ع345"), 10.0}; })
        && insertMany(QStringLiteral("INSERT INTO tbl_Barname_Group (ID_Barname, Tarikh) VALUES (?, ?)"), kWaybills,
                      [](int i) { return QVariantList{QString::number(i + 1), QStringLiteral("1399/05/01")}; })
        && insertMany(QStringLiteral("INSERT INTO tbl_Sanad (Sanad_ID, ID_THesab, No_THesab, N_THesab, Tarikh, Mablag_Daryaft, Nagd) "
                                     "VALUES (?, ?, 'Customer', ?, '1399/05/01', ?, ?)"),
                      kVouchers, [&](int i) {
                          const qint64 amount = qint64(rng.bounded(1, 1'000'000)) * 10'000;
                          return QVariantList{i + 1, i % kAccounts + 1, QStringLiteral("مشتري"), amount, amount};
                      })
        && insertMany(QStringLiteral("INSERT INTO tbl_Moein (ID_Sanad, ID_Sanad_Barname, No_THesab, ID_THesab, Tarikh, Bed, Bes, "
                                     "Rozname_Des, Sharh) VALUES (?, ?, ?, ?, '1399/05/01', ?, ?, ?, ?)"),
                      2 * kVouchers, [&](int i) {
                          const bool driver = i % 5 == 0;
                          const qint64 amount = qint64(rng.bounded(1, 1'000'000)) * 10'000;
                          const bool debit = rng.bounded(2) == 1;
                          return QVariantList{i / 2 + 1, QString::number(i / 2 + 1), driver ? QStringLiteral("Driver") : QStringLiteral("Customer"),
                                              driver ? i % kDrivers + 1 : i % kAccounts + 1, debit ? amount : 0, debit ? 0 : amount,
                                              QStringLiteral("طرف حساب : مشتري"), QStringLiteral("دريافت به صورت نقد")};
                      });
    return ok && tx.commit();
}

void copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (it.fileInfo().isDir())
            QDir().mkpath(to + path.mid(from.size()));
        else
            QFile::copy(path, to + path.mid(from.size()));
    }
}

struct Prepared {
    QTemporaryDir dir;
    QString root;
    bool ok = false;
};

Prepared &prepared()
{
    static Prepared p = [] {
        Prepared out;
        out.root = out.dir.path() + QStringLiteral("/office");
        const core::DataFolder folder(out.root);
        core::Startup startup(folder);
        if (!startup.openSettings() || !startup.createYear(QStringLiteral("1399"), QDate(2020, 3, 25), true))
            return out;
        auto year = core::Startup::openYear(db::Location::sqlite(*folder.yearDatabase(QStringLiteral("1399"))));
        out.ok = year && fill(*year.value()) && year.value()->execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        return out;
    }();
    return p;
}

void BM_NewYear_SQLite(benchmark::State &state)
{
    Prepared &p = prepared();
    if (!p.ok) {
        state.SkipWithError("the large year could not be made");
        return;
    }
    int round = 0;
    double copyMs = 0, yearMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString root = p.dir.path() + QStringLiteral("/run%1").arg(round++);
        copyTree(p.root, root);
        const core::DataFolder folder(root);
        const QString oldFile = *folder.yearDatabase(QStringLiteral("1399"));
        QElapsedTimer clock;
        clock.start();
        QFile::copy(oldFile, root + QStringLiteral("/plain-copy.db"));
        copyMs += clock.nsecsElapsed() / 1e6;
        core::Startup startup(folder);
        auto current = startup.openSettings() ? core::Startup::openYear(db::Location::sqlite(oldFile))
                                              : Result<db::DatabasePtr>(Status::failure(QStringLiteral("settings")));
        state.ResumeTiming();
        clock.restart();
        auto created = current ? core::NewFiscalYear(startup.settings(), folder).create(*current.value(), QStringLiteral("1400"), kToday)
                               : Result<core::FiscalYearEntry>(current.status());
        yearMs += clock.nsecsElapsed() / 1e6;
        if (!created) {
            state.SkipWithError(qPrintable(created.message() + QLatin1Char(' ') + created.status().detail()));
            return;
        }
        state.PauseTiming();
        current.value()->close();
        QDir(root).removeRecursively();
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["copy_ms"] = copyMs / n;
    state.counters["new_year_ms"] = yearMs / n;
    state.counters["parties_per_s"] = benchmark::Counter((kAccounts + kDrivers) * n / (yearMs / 1000.0));
}

} // namespace

BENCHMARK(BM_NewYear_SQLite)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    return tavo::bench::runBenchmarks(argc, argv);
}
