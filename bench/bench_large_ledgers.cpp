// The accounting reports of the large office, each beside its baseline measured in the same run:
// - the debtors run (every account's balance rewritten from the ledger, then listed) beside a bare
//   grouped SUM over the ledger's account rows (the aim: at most 2 times);
// - one account's ledger with its running balance and a brought-forward line, for the accounts with
//   the most rows (the aim: within 20 ms).
// Counters: run_ms and sum_ms on one clock, x_sum the run as a multiple of the bare SUM; rows.
#include "accounting/Balances.h"
#include "accounting/PartyLedger.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/BenchMain.h"
#include "support/LargeOffice.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

using namespace tavo;

namespace {

db::Database *office()
{
    static const db::DatabasePtr db = bench::openLargeOffice();
    return db.get();
}

double bareGroupedSumMs(db::Database &db)
{
    QElapsedTimer clock;
    clock.start();
    db::Query q(db, QStringLiteral("SELECT ID_THesab, SUM(Bed), SUM(Bes) FROM tbl_Moein WHERE No_THesab = ? GROUP BY ID_THesab"));
    q.bind(QStringLiteral("Customer"));
    std::size_t n = 0;
    if (q.exec())
        while (q.next())
            ++n;
    benchmark::DoNotOptimize(n);
    return double(clock.nsecsElapsed()) / 1e6;
}

void DebtorsRun(benchmark::State &state)
{
    db::Database *db = office();
    if (!db) {
        state.SkipWithError("the large office could not be made");
        return;
    }
    double runMs = 0, sumMs = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // The snapshot columns are written: the office is kept as made by rolling back.
        db::Transaction keep(*db);
        auto listed = accounting::Balances(*db).run(accounting::PartyKind::Customer, accounting::BalanceList::Debtors,
                                                    accounting::BalanceFilter::none());
        runMs += double(clock.nsecsElapsed()) / 1e6;
        keep.rollback();
        if (!listed) {
            state.SkipWithError(listed.message().toStdString().c_str());
            return;
        }
        rows = listed->rows.size();
        state.PauseTiming();
        sumMs += bareGroupedSumMs(*db);
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["run_ms"] = runMs / n;
    state.counters["sum_ms"] = sumMs / n;
    state.counters["x_sum"] = sumMs > 0 ? runMs / sumMs : 0;
    state.counters["rows"] = double(rows);
}
BENCHMARK(DebtorsRun)->Unit(benchmark::kMillisecond)->Iterations(5);

void BusiestAccountLedger(benchmark::State &state)
{
    db::Database *db = office();
    if (!db) {
        state.SkipWithError("the large office could not be made");
        return;
    }
    QList<qint64> busiest;
    db::Query q(*db, QStringLiteral("SELECT ID_THesab AS ID FROM tbl_Moein WHERE No_THesab = ? GROUP BY ID_THesab "
                                    "ORDER BY COUNT(*) DESC LIMIT 20"));
    q.bind(QStringLiteral("Customer"));
    if (q.exec())
        while (q.next())
            busiest << q.integer(QStringLiteral("ID"));
    if (busiest.isEmpty()) {
        state.SkipWithError("no account has ledger rows");
        return;
    }
    // The second half of the year: the first half comes in as the brought-forward line.
    db::Query first(*db, QStringLiteral("SELECT MIN(Tarikh) AS T FROM tbl_Moein"));
    const QString year = first.exec() && first.next() ? first.text(QStringLiteral("T")).left(4) : QString();
    const auto filter = state.range(0) ? accounting::BalanceFilter::dates(year + QStringLiteral("/07/01"), year + QStringLiteral("/12/30"))
                                       : accounting::BalanceFilter::none();
    qint64 rows = 0;
    int i = 0;
    for (auto _ : state) {
        auto read = accounting::PartyLedger::read(*db, accounting::LedgerParty::account(busiest[i++ % busiest.size()]), filter);
        if (!read) {
            state.SkipWithError(read.message().toStdString().c_str());
            return;
        }
        rows = read->rows.size();
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BusiestAccountLedger)->Arg(0)->Arg(1)->ArgNames({"brought_forward"})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return tavo::bench::runBenchmarks(argc, argv);
}
