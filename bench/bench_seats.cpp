// Postings per second on an office's server with 1, 2 and 4 seats posting receipt vouchers at the
// same time, each seat on its own connection (as each seat program has), for three seconds. The
// counter postings_per_s is the office's total; per_seat_per_s what each seat got.
//
//   TAVO_BENCH_PG=postgresql://... ./bench_seats   (a scratch database is created there, set up as
//                                                   an office and dropped at the end)
#include "accounting/Accounts.h"
#include "accounting/Vouchers.h"
#include "core/ServerOffice.h"
#include "core/Startup.h"
#include "support/BenchMain.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <atomic>
#include <benchmark/benchmark.h>
#include <thread>

using namespace tavo;

namespace {

constexpr int kSeconds = 3;
constexpr int kCustomers = 50;

QString scratchName()
{
    return QStringLiteral("tavo_bench_seats_%1").arg(QCoreApplication::applicationPid());
}

// The office's address, set up once; empty when there is no server.
const QString &office()
{
    static const QString address = [] {
        const QString server = qEnvironmentVariable("TAVO_BENCH_PG");
        if (server.isEmpty())
            return QString();
        auto admin = db::Database::open(db::Location::postgres(server));
        if (!admin || !admin.value()->execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(scratchName()))
            || !admin.value()->execute(QStringLiteral("CREATE DATABASE %1").arg(scratchName())))
            return QString();
        const QString at = db::PgAddress::withDatabase(server, scratchName());
        if (!core::office::setUp(at, QStringLiteral("1405"), QStringLiteral("bench"), QDate(2026, 5, 1)))
            return QString();
        auto place = core::office::place(at);
        auto year = place ? core::Startup::openYear(place->location) : Result<db::DatabasePtr>(place.status());
        if (!year)
            return QString();
        for (int i = 0; i < kCustomers; ++i)
            if (!accounting::Accounts(*year.value(), 1).add({QStringLiteral("مشتري %1").arg(i), {}, {}, {}, {}, {}}))
                return QString();
        return at;
    }();
    return address;
}

void BM_ReceiptsBySeats(benchmark::State &state)
{
    const int seats = int(state.range(0));
    if (office().isEmpty()) {
        state.SkipWithError("no office server (set TAVO_BENCH_PG)");
        return;
    }
    const auto place = core::office::place(office());
    std::atomic<long> postings{0}, failures{0};
    double seconds = 0;
    for (auto _ : state) {
        std::vector<std::thread> threads;
        QElapsedTimer clock;
        clock.start();
        for (int s = 0; s < seats; ++s) {
            threads.emplace_back([&, s] {
                auto db = core::Startup::openYear(place->location);   // a connection per seat
                if (!db) {
                    ++failures;
                    return;
                }
                accounting::Vouchers vouchers(*db.value(), 1);
                for (int i = 0; clock.elapsed() < kSeconds * 1000; ++i) {
                    accounting::HandVoucher v;
                    v.partyId = 1 + (s * 13 + i) % kCustomers;
                    v.amount = Money::fromRials(10'000);
                    v.split.cash = v.amount;
                    v.date = QStringLiteral("1405/02/11");
                    if (vouchers.post(v))
                        ++postings;
                    else
                        ++failures;
                }
            });
        }
        for (std::thread &t : threads)
            t.join();
        seconds += clock.elapsed() / 1000.0;
    }
    state.counters["postings_per_s"] = benchmark::Counter(double(postings) / seconds);
    state.counters["per_seat_per_s"] = benchmark::Counter(double(postings) / seconds / seats);
    state.counters["failures"] = benchmark::Counter(double(failures));
}

} // namespace

BENCHMARK(BM_ReceiptsBySeats)->Arg(1)->Arg(2)->Arg(4)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char **argv)
{
    return tavo::bench::runBenchmarks(argc, argv, [] {
        if (!office().isEmpty()) {
            auto admin = db::Database::open(db::Location::postgres(qEnvironmentVariable("TAVO_BENCH_PG")));
            if (admin)
                admin.value()->execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(scratchName()));
        }
    });
}
