// A keystroke in each party search of the large office, beside a bare LIKE scan of the same names
// for the same text, measured in the same iteration: the account list's search, the driver list's
// search, the search picker on accounts and on drivers, and the goods picker. The benchmark's time
// is the search's; the counters give search_ms and like_ms on one clock and x_like, the search's
// time as a multiple of the scan's (the aim: at most 2).
#include "accounting/AccountSearch.h"
#include "accounting/Accounts.h"
#include "db/Query.h"
#include "records/Drivers.h"
#include "records/PickerLists.h"
#include "support/LargeOffice.h"
#include "support/BenchMain.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <functional>

using namespace tavo;

namespace {

db::Database *office()
{
    static const db::DatabasePtr db = bench::openLargeOffice();
    return db.get();
}

// A name typed letter by letter (once with the Arabic forms of kaf and yeh, as another keyboard
// types them), a correction, and the box cleared.
QStringList typing(const QStringList &words)
{
    QStringList keys;
    for (const QString &word : words)
        for (int n = 1; n <= word.size(); ++n)
            keys << word.left(n);
    keys << words.first().left(2) << QString();
    return keys;
}

const QStringList &nameKeys()
{
    static const QStringList keys = typing({QStringLiteral("محمد کریمی"), QStringLiteral("زهرا"),
                                            QStringLiteral("علي كاظمي"), QStringLiteral("یزدی")});
    return keys;
}

const QStringList &goodsKeys()
{
    static const QStringList keys = typing({QStringLiteral("برنج صادراتی"), QStringLiteral("سیمان"),
                                            QStringLiteral("كاشي")});
    return keys;
}

// The baseline: every row whose name contains the text, read to the end.
class LikeScan {
public:
    LikeScan(db::Database &db, const QString &table, const QString &column)
        : m_db(db),
          m_sql(QStringLiteral("SELECT ID, %1 FROM %2 WHERE %1 LIKE ?").arg(db::Dialect::ident(column), db::Dialect::ident(table)))
    {
    }
    std::size_t run(const QString &text)
    {
        db::Query q(m_db, m_sql);
        q.bind(QStringLiteral("%") + text + QStringLiteral("%"));
        std::size_t n = 0;
        if (q.exec())
            while (q.next())
                ++n;
        return n;
    }

private:
    db::Database &m_db;
    QString m_sql;
};

// One keystroke per iteration: the search (timed by the benchmark) and the LIKE scan beside it.
void keystrokes(benchmark::State &state, const QStringList &keys, LikeScan scan,
                const std::function<std::size_t(const QString &)> &search)
{
    QElapsedTimer clock;
    double searchMs = 0, likeMs = 0;
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        const QString &text = keys.at(qsizetype(i++ % std::size_t(keys.size())));
        clock.start();
        found += search(text);
        const qint64 searched = clock.nsecsElapsed();
        state.PauseTiming();
        clock.start();
        benchmark::DoNotOptimize(scan.run(text));
        likeMs += double(clock.nsecsElapsed()) / 1e6;
        searchMs += double(searched) / 1e6;
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    if (n > 0 && likeMs > 0) {
        state.counters["search_ms"] = searchMs / n;
        state.counters["like_ms"] = likeMs / n;
        state.counters["x_like"] = searchMs / likeMs;
        state.counters["rows_found_avg"] = double(found) / n;
    }
}

bool ready(benchmark::State &state)
{
    if (!office())
        state.SkipWithError("the large office could not be made or opened");
    return office() != nullptr;
}

// The account list: every account read once when the list opens, then the folded index per key.
void BM_AccountList_Keystroke(benchmark::State &state)
{
    if (!ready(state))
        return;
    auto rows = accounting::Accounts(*office(), 1).listAll();
    if (!rows) {
        state.SkipWithError("the accounts could not be read");
        return;
    }
    accounting::AccountIndex index;
    index.reset(std::move(rows).value());
    keystrokes(state, nameKeys(), LikeScan(*office(), QStringLiteral("tbl_THesab"), QStringLiteral("Full_Name")),
               [&](const QString &text) {
                   return index.filter(accounting::AccountSearchField::Name, text, accounting::AccountSort::None).size();
               });
}

// The driver list: every driver read once when the list opens, then the folded index per key,
// handing the screen the drivers it shows.
void BM_DriverList_Keystroke(benchmark::State &state)
{
    if (!ready(state))
        return;
    auto all = records::Drivers(*office(), 1).all();
    if (!all) {
        state.SkipWithError("the drivers could not be read");
        return;
    }
    records::DriverIndex index;
    index.reset(std::move(all).value());
    keystrokes(state, nameKeys(), LikeScan(*office(), QStringLiteral("tbl_Driver"), QStringLiteral("Full_Name")),
               [&](const QString &text) {
                   return std::size_t(
                       index.list(records::DriverSearchField::Name, text, records::DriverSort::None).size());
               });
}

// The search picker (Space on a party list): its table loaded once, filtered in memory per key.
void lookupPicker(benchmark::State &state, records::LookupTable table)
{
    if (!ready(state))
        return;
    auto rows = records::loadLookup(*office(), table);
    if (!rows) {
        state.SkipWithError("the picker's rows could not be read");
        return;
    }
    const records::LookupSpec lookup = records::lookupSpec(table);
    keystrokes(state, nameKeys(), LikeScan(*office(), lookup.table, lookup.nameColumn),
               [&](const QString &text) { return std::size_t(rows->filter(text).size()); });
}

void BM_AccountPicker_Keystroke(benchmark::State &state) { lookupPicker(state, records::LookupTable::Accounts); }
void BM_DriverPicker_Keystroke(benchmark::State &state) { lookupPicker(state, records::LookupTable::Drivers); }

void BM_GoodsPicker_Keystroke(benchmark::State &state)
{
    if (!ready(state))
        return;
    auto rows = records::loadGoods(*office());
    if (!rows) {
        state.SkipWithError("the goods could not be read");
        return;
    }
    keystrokes(state, goodsKeys(), LikeScan(*office(), QStringLiteral("tbl_Kala"), QStringLiteral("Kala_Name")),
               [&](const QString &text) { return std::size_t(rows->filter(text, 1).size()); });
}

} // namespace

BENCHMARK(BM_AccountList_Keystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DriverList_Keystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AccountPicker_Keystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DriverPicker_Keystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoodsPicker_Keystroke)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return tavo::bench::runBenchmarks(argc, argv);
}
