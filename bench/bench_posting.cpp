// Time per waybill settlement (voucher, log row, ledger rows and the waybill's money columns in one
// transaction) in a fiscal year that already holds 100,000 waybills, most of them settled, with
// their goods lines and ledger rows. 10,000 settlements of confirmed waybills are timed.
//
//   ./bench_posting                         SQLite in a temporary folder
//   TAVO_BENCH_PG=postgresql://... ./bench_posting   also on that PostgreSQL server (a scratch
//                                           database is created there and dropped at the end)
#include "core/Startup.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "waybill/Settlement.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tavo;

namespace {

constexpr int kWaybills = 100'000;
constexpr int kTimed = 10'000;   // the last kTimed waybills are confirmed but not settled

struct Office {
    db::DatabasePtr db;
    qint64 firstOpen = 0;   // the first waybill to settle
};

bool run(db::Query &q)
{
    if (!q.exec()) {
        qWarning("%s", qPrintable(q.status().detail()));
        return false;
    }
    return true;
}

// A year's worth of waybills, written in one transaction with a few prepared statements.
bool generate(db::Database &db, Office &office)
{
    auto id = [&](const QString &table, const QVariantMap &values) { return db::insertRow(db, table, values).value(); };
    const qint64 sender = id(QStringLiteral("tbl_Frestande"), {{QStringLiteral("Frestande"), QStringLiteral("شرکت آلفا")}});
    const qint64 receiver = id(QStringLiteral("tbl_Girande"), {{QStringLiteral("Girande"), QStringLiteral("فروشگاه بتا")}});
    const qint64 origin = id(QStringLiteral("tbl_Mabda"), {{QStringLiteral("Mabda"), QStringLiteral("تهران")}});
    const qint64 destination = id(QStringLiteral("tbl_Magsad"), {{QStringLiteral("Magsad"), QStringLiteral("مشهد")}});
    std::vector<qint64> customers, drivers;
    for (int i = 0; i < 500; ++i) {
        customers.push_back(id(QStringLiteral("tbl_THesab"), {{QStringLiteral("Full_Name"), QStringLiteral("مشتري %1").arg(i)}}));
        drivers.push_back(id(QStringLiteral("tbl_Driver"), {{QStringLiteral("Full_Name"), QStringLiteral("راننده %1").arg(i)},
                                                            {QStringLiteral("Driver_Darsad"), 10.0}}));
    }
    const qint64 goods = id(QStringLiteral("tbl_Kala"), {{QStringLiteral("Kala_Name"), QStringLiteral("برنج")}});

    db::Transaction tx(db);
    db::Query waybill(db, QStringLiteral(
        "INSERT INTO tbl_Barname_Group (Tarikh, ID_Barname, ID_Frestande, Frestande, ID_Girande, Girande, ID_Mabda, Mabda, "
        "ID_Magsad, Magsad, ID_THesab, N_THesab, ID_Driver, N_Driver, Kalaha, Keraye, Jame_Kol, M_Nagdi, D_Ranande, Sanad_ID) "
        "VALUES (?, ?, ?, 'شرکت آلفا', ?, 'فروشگاه بتا', ?, 'تهران', ?, 'مشهد', ?, ?, ?, ?, 'برنج', ?, ?, ?, ?, ?) RETURNING ID"));
    db::Query line(db, QStringLiteral("INSERT INTO tbl_Barname (ID, Radif, Kala_ID, Kala_Name, Tedad, Vahed, Vazn) "
                                      "VALUES (?, 1, ?, 'برنج', 10, 'کيسه', 2.5)"));
    db::Query voucher(db, QStringLiteral("INSERT INTO tbl_Sanad (Sanad_ID, No_THesab, ID_THesab, N_THesab, Barname_ID, Tarikh, "
                                         "Mablag_Daryaft, Nagd) VALUES (?, 'Customer', ?, ?, ?, ?, ?, ?)"));
    db::Query entry(db, QStringLiteral("INSERT INTO tbl_Moein (ID_Sanad, ID_Sanad_Barname, Barname_ID, No_THesab, ID_THesab, "
                                       "Tarikh, Bed, Bes, Keraye_Haml, Sharh) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'براساس بارنامه')"));
    const Money freight = Money::fromRials(1'000'000);
    const Money share = Money::fromRials(100'000);
    const Money total = Money::fromRials(1'180'000);
    for (int n = 1; n <= kWaybills; ++n) {
        const bool settled = n <= kWaybills - kTimed;
        const qint64 c = customers[std::size_t(n % customers.size())];
        const qint64 d = drivers[std::size_t(n % drivers.size())];
        const QString date = QStringLiteral("1405/%1/%2").arg(1 + n % 12, 2, 10, QLatin1Char('0')).arg(1 + n % 28, 2, 10, QLatin1Char('0'));
        waybill.bind(date).bind(QString::number(100'000 + n)).bind(sender).bind(receiver).bind(origin).bind(destination);
        waybill.bind(c).bind(QStringLiteral("مشتري")).bind(d).bind(QStringLiteral("راننده"));
        waybill.bind(settled ? freight : Money()).bind(settled ? total : Money()).bind(settled ? total : Money());
        waybill.bind(settled ? share : Money());
        if (settled)
            waybill.bind(qint64(n));
        else
            waybill.bindNull();
        if (!run(waybill) || !waybill.next()) {
            qWarning("no key for waybill %d", n);
            return false;
        }
        const qint64 w = waybill.value(0).toLongLong();
        waybill.raw().finish();
        if (n == kWaybills - kTimed + 1)
            office.firstOpen = w;
        line.bind(w).bind(goods);
        if (!run(line))
            return false;
        if (!settled)
            continue;
        voucher.bind(qint64(n)).bind(c).bind(QStringLiteral("مشتري")).bind(w).bind(date).bind(total).bind(total);
        if (!run(voucher))
            return false;
        const QString no = QString::number(n), number = QString::number(100'000 + n);
        const struct {
            QString link, kind;
            qint64 party;
            Money debit, credit;
        } rows[] = {{number, QStringLiteral("Customer"), c, total, {}},
                    {number, QStringLiteral("Driver"), d, {}, share},
                    {no, QStringLiteral("Customer"), c, {}, total}};
        for (const auto &r : rows) {
            entry.bind(qint64(n)).bind(r.link).bind(w).bind(r.kind).bind(r.party).bind(date).bind(r.debit).bind(r.credit).bind(freight);
            if (!run(entry))
                return false;
        }
    }
    if (Status s = tx.commit(); !s) {
        qWarning("%s", qPrintable(s.detail()));
        return false;
    }
    if (db.dialect().isPostgres()) {
        // Voucher numbers were given above; the key continues after them.
        db.execute(QStringLiteral("SELECT setval(pg_get_serial_sequence('tbl_sanad', 'sanad_id'), (SELECT MAX(Sanad_ID) FROM tbl_Sanad))"));
        db.execute(QStringLiteral("ANALYZE"));
    } else {
        db.execute(QStringLiteral("ANALYZE"));
    }
    return true;
}

Office &sqliteOffice()
{
    static QTemporaryDir dir;
    static Office office = [] {
        Office o;
        auto db = db::Database::open(db::Location::sqlite(dir.path() + QStringLiteral("/bench.db")), true);
        if (!db) {
            qWarning("%s", qPrintable(db.status().detail()));
            return o;
        }
        if (Status s = core::buildYearDatabase(*db.value()); !s) {
            qWarning("%s", qPrintable(s.detail()));
            return o;
        }
        if (generate(*db.value(), o))
            o.db = db.value();
        return o;
    }();
    return office;
}

Office &postgresOffice()
{
    static Office office = [] {
        Office o;
        const QString server = qEnvironmentVariable("TAVO_BENCH_PG");
        if (server.isEmpty())
            return o;
        const QString name = QStringLiteral("tavo_bench_posting_%1").arg(QCoreApplication::applicationPid());
        auto admin = db::Database::open(db::Location::postgres(server));
        if (!admin || !admin.value()->execute(QStringLiteral("CREATE DATABASE %1").arg(name)))
            return o;
        auto db = db::Database::open(db::Location::postgres(db::PgAddress::withDatabase(server, name)));
        if (db && core::buildYearDatabase(*db.value()) && generate(*db.value(), o))
            o.db = db.value();
        return o;
    }();
    return office;
}

void settleWaybills(benchmark::State &state, Office &office)
{
    if (!office.db) {
        state.SkipWithError("the office's database could not be prepared (PostgreSQL: set TAVO_BENCH_PG)");
        return;
    }
    db::Database &db = *office.db;
    waybill::Settlement settlement(db, 1);
    qint64 next = office.firstOpen;
    for (auto _ : state) {
        state.PauseTiming();
        // The screen's figures: freight 1,000,000 with the office's and the driver's rates, paid
        // partly in cash, partly on credit.
        auto w = waybill::Waybills(db, 1).load(next);
        auto rates = waybill::SettlementRates::load(db, w->driverId);
        waybill::Charges charges;
        charges.freight = Money::fromRials(1'000'000);
        charges.insurance = Money::fromRials(5'000);
        waybill::SettlementInput in;
        in.waybillId = next++;
        in.voucherDate = QStringLiteral("1405/06/01");
        in.figures = waybill::SettlementCalc::figures(charges, {}, rates.value());
        in.figures.split.cash = Money::fromRials(600'000);
        in.figures.split.credit = in.figures.total - in.figures.split.cash;
        state.ResumeTiming();

        auto voucher = settlement.settle(in);
        if (!voucher) {
            state.SkipWithError(qPrintable(voucher.status().detail()));
            return;
        }
    }
    state.counters[QStringLiteral("waybills").toStdString()] = double(kWaybills);
}

void BM_SettleWaybill_SQLite(benchmark::State &state) { settleWaybills(state, sqliteOffice()); }
void BM_SettleWaybill_PostgreSQL(benchmark::State &state) { settleWaybills(state, postgresOffice()); }

} // namespace

BENCHMARK(BM_SettleWaybill_SQLite)->Unit(benchmark::kMillisecond)->Iterations(kTimed);
BENCHMARK(BM_SettleWaybill_PostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(kTimed);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (postgresOffice().db) {
        postgresOffice().db->close();
        postgresOffice().db.reset();
        auto admin = db::Database::open(db::Location::postgres(qEnvironmentVariable("TAVO_BENCH_PG")));
        if (admin)
            admin.value()->execute(QStringLiteral("DROP DATABASE IF EXISTS tavo_bench_posting_%1").arg(QCoreApplication::applicationPid()));
    }
    return 0;
}
