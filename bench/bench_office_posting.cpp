// Saves per second in the large office, through the same code the screens use: a waybill entered,
// confirmed and settled; a receipt; an expense voucher. Many saves share one transaction (as the
// office generator batches them), which is rolled back at the end so the office stays as it was
// made; items_per_second is the throughput, and one save's time the benchmark's time.
#include "accounting/Vouchers.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/LargeOffice.h"
#include "waybill/Settlement.h"
#include "waybill/Waybills.h"
#include "support/BenchMain.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <functional>

using namespace tavo;

namespace {

constexpr int kSaves = 2'000;

db::Database *office()
{
    static const db::DatabasePtr db = bench::openLargeOffice();
    return db.get();
}

// The keys the saves choose from: the first of each record, and a spread of accounts and drivers.
struct Picks {
    qint64 sender = 0, receiver = 0, origin = 0, destination = 0, heading = 0;
    waybill::GoodsChoice goods;
    std::vector<qint64> accounts, drivers;
    qint64 nextNumber = 0;
};

Picks picks(db::Database &db)
{
    Picks p;
    auto first = [&db](const char *table) {
        return db::scalar(db, QStringLiteral("SELECT MIN(ID) FROM %1").arg(QString::fromLatin1(table))).value();
    };
    p.sender = first("tbl_Frestande");
    p.receiver = first("tbl_Girande");
    p.origin = first("tbl_Mabda");
    p.destination = first("tbl_Magsad");
    p.heading = first("tbl_Hazineha");
    db::Query goods(db, QStringLiteral("SELECT ID, Kala_Name, Unit FROM tbl_Kala ORDER BY ID"));
    if (goods.exec() && goods.next())
        p.goods = {goods.value(0).toLongLong(), goods.value(1).toString(), goods.value(2).toString()};
    for (auto [table, out] : {std::pair{"tbl_THesab", &p.accounts}, std::pair{"tbl_Driver", &p.drivers}}) {
        db::Query q(db, QStringLiteral("SELECT ID FROM %1 ORDER BY ID").arg(QString::fromLatin1(table)));
        if (q.exec())
            while (q.next())
                out->push_back(q.value(0).toLongLong());
    }
    p.nextNumber = db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM tbl_Barname_Group")).value() + 900'001;
    return p;
}

// Runs the saves in one transaction that is rolled back afterwards.
void throughput(benchmark::State &state, const std::function<Status(db::Database &, Picks &, int)> &save)
{
    if (!office()) {
        state.SkipWithError("the large office could not be made or opened");
        return;
    }
    db::Database &db = *office();
    Picks p = picks(db);
    if (p.accounts.empty() || p.drivers.empty()) {
        state.SkipWithError("the large office has no accounts or drivers");
        return;
    }
    db::Transaction tx(db);
    int i = 0;
    for (auto _ : state) {
        if (Status s = save(db, p, i++); !s) {
            state.SkipWithError(qPrintable(s.message() + QLatin1Char(' ') + s.detail()));
            break;
        }
    }
    tx.rollback();
    state.SetItemsProcessed(state.iterations());
}

void BM_EnterAndSettleWaybill(benchmark::State &state)
{
    throughput(state, [](db::Database &db, Picks &p, int i) -> Status {
        waybill::Waybills store(db, 1);
        const QString date = QStringLiteral("1405/08/15");
        auto id = store.start(date);
        if (!id)
            return id.status();
        auto line = store.addLine(id.value(), p.goods);
        if (!line)
            return line.status();
        if (Status s = store.setLineAmounts(line->lineId, 120, 24.5); !s)
            return s;
        const qint64 driver = p.drivers[std::size_t(i * 7) % p.drivers.size()];
        waybill::WaybillEntry e{QString::number(p.nextNumber++), date, QString(), p.sender, p.receiver,
                                p.origin, p.destination, p.accounts[std::size_t(i * 13) % p.accounts.size()], driver};
        if (Status s = store.confirm(id.value(), e); !s)
            return s;
        auto rates = waybill::SettlementRates::load(db, driver);
        if (!rates)
            return rates.status();
        waybill::Charges c;
        c.freight = Money::fromRials(45'000'000);
        c.goodsValue = Money::fromRials(300'000'000);
        c.insurance = waybill::SettlementCalc::insuranceFor(c.goodsValue, rates.value()).value_or(Money());
        waybill::SettlementInput in;
        in.waybillId = id.value();
        in.voucherDate = date;
        in.figures = waybill::SettlementCalc::figures(c, {}, rates.value());
        in.figures.split.cash = Money::fromRials(20'000'000);
        in.figures.split.credit = in.figures.total - in.figures.split.cash;
        auto voucher = waybill::Settlement(db, 1).settle(in);
        return voucher ? Status::success() : voucher.status();
    });
}

void BM_PostReceipt(benchmark::State &state)
{
    throughput(state, [](db::Database &db, Picks &p, int i) -> Status {
        accounting::HandVoucher v;
        v.option = accounting::HandOption::AccountReceipt;
        v.partyId = p.accounts[std::size_t(i * 13) % p.accounts.size()];
        v.amount = Money::fromRials(12'500'000);
        v.split = {Money::fromRials(10'000'000), Money::fromRials(2'500'000), {}, {}};
        v.description = QStringLiteral("علی الحساب");
        v.date = QStringLiteral("1405/08/15");
        auto no = accounting::Vouchers(db, 1).post(v);
        return no ? Status::success() : no.status();
    });
}

void BM_PostExpense(benchmark::State &state)
{
    throughput(state, [](db::Database &db, Picks &p, int) -> Status {
        accounting::ExpenseVoucher v;
        v.headingId = p.heading;
        v.expenseAmount = Money::fromRials(3'200'000);
        v.amount = v.expenseAmount;
        v.split.cash = v.amount;
        v.date = QStringLiteral("1405/08/15");
        auto no = accounting::Vouchers(db, 1).post(v);
        return no ? Status::success() : no.status();
    });
}

} // namespace

BENCHMARK(BM_EnterAndSettleWaybill)->Unit(benchmark::kMillisecond)->Iterations(kSaves);
BENCHMARK(BM_PostReceipt)->Unit(benchmark::kMillisecond)->Iterations(kSaves);
BENCHMARK(BM_PostExpense)->Unit(benchmark::kMillisecond)->Iterations(kSaves);

int main(int argc, char **argv)
{
    return tavo::bench::runBenchmarks(argc, argv);
}
