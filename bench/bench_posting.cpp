// Time per posting in a fiscal year that already holds 100,000 waybills, most of them settled, with
// their goods lines and ledger rows: 10,000 waybill settlements (voucher, log row, ledger rows and
// the waybill's money columns in one transaction) and 10,000 receipt vouchers (voucher, log row and
// one ledger row). Beside each posting, a plain insert of the same rows (prepared once, bound, one
// transaction per posting) is timed in the same iteration: the counters plain_ms and posting_ms
// give both on one clock, x_plain the posting's time as a multiple of the plain insert (the aim:
// at most 5).
//
//   ./bench_posting                         SQLite in a temporary folder
//   TAVO_BENCH_PG=postgresql://... ./bench_posting   also on that PostgreSQL server (a scratch
//                                           database is created there and dropped at the end)
#include "accounting/Vouchers.h"
#include "core/Startup.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "waybill/Settlement.h"
#include "support/BenchMain.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>

using namespace tavo;

namespace {

// Waybills 1 to 90,000 are written settled and 90,001 to 100,000 open. Each benchmark runs exactly
// kTimed iterations, so the settlement benchmark uses up exactly the open waybills.
constexpr int kWaybills = 100'000;
constexpr int kTimed = 10'000;   // the last kTimed waybills are confirmed but not settled

// One generated database per backend, built once and shared by the settlement and receipt
// benchmarks of that backend. A null db means it could not be built or was not asked for, and
// prepared() then skips the benchmark.
struct Office {
    db::DatabasePtr db;
    qint64 firstOpen = 0;   // the first waybill to settle
    // Keys of the 500 accounts made by generate(); postReceipts cycles through them.
    std::vector<qint64> customers;
};

// Runs a prepared query and logs the status detail on failure, so callers only need to return
// false.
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
    // Inserts one row through db::insertRow and takes its key with value(); used for the few
    // master rows written before the transaction opens.
    auto id = [&](const QString &table, const QVariantMap &values) { return db::insertRow(db, table, values).value(); };
    const qint64 sender = id(QStringLiteral("tbl_Frestande"), {{QStringLiteral("Frestande"), QStringLiteral("شرکت آلفا")}});
    const qint64 receiver = id(QStringLiteral("tbl_Girande"), {{QStringLiteral("Girande"), QStringLiteral("فروشگاه بتا")}});
    const qint64 origin = id(QStringLiteral("tbl_Mabda"), {{QStringLiteral("Mabda"), QStringLiteral("تهران")}});
    const qint64 destination = id(QStringLiteral("tbl_Magsad"), {{QStringLiteral("Magsad"), QStringLiteral("مشهد")}});
    std::vector<qint64> customers, drivers;
    // 500 accounts and 500 drivers, one of each per pass; each driver is given a Driver_Darsad of
    // 10.0.
    for (int i = 0; i < 500; ++i) {
        customers.push_back(id(QStringLiteral("tbl_THesab"), {{QStringLiteral("Full_Name"), QStringLiteral("مشتري %1").arg(i)}}));
        drivers.push_back(id(QStringLiteral("tbl_Driver"), {{QStringLiteral("Full_Name"), QStringLiteral("راننده %1").arg(i)},
                                                            {QStringLiteral("Driver_Darsad"), 10.0}}));
    }
    const qint64 goods = id(QStringLiteral("tbl_Kala"), {{QStringLiteral("Kala_Name"), QStringLiteral("برنج")}});
    // Kept so the receipt benchmark has real parties to post against.
    office.customers = customers;

    // One transaction holds all 100,000 waybills with their goods lines, vouchers and ledger rows;
    // it is committed below, after the loop.
    db::Transaction tx(db);
    // RETURNING ID lets the loop read each new waybill's key with next() instead of a second
    // query.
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
    // The money written into every settled waybill; open waybills get an empty Money in the same
    // columns.
    const Money freight = Money::fromRials(1'000'000);
    const Money share = Money::fromRials(100'000);
    const Money total = Money::fromRials(1'180'000);
    for (int n = 1; n <= kWaybills; ++n) {
        // True for n up to 90,000, so the last kTimed waybills are written open.
        const bool settled = n <= kWaybills - kTimed;
        // Parties are picked by n modulo 500; for example, n = 501 gets customers[1].
        const qint64 c = customers[std::size_t(n % customers.size())];
        const qint64 d = drivers[std::size_t(n % drivers.size())];
        // Month is 1 + n % 12 and day is 1 + n % 28, both padded to two digits; for example, n =
        // 13 gives "1405/02/14".
        const QString date = QStringLiteral("1405/%1/%2").arg(1 + n % 12, 2, 10, QLatin1Char('0')).arg(1 + n % 28, 2, 10, QLatin1Char('0'));
        // The waybill number is 100000 + n as text; for example, n = 1 gives "100001".
        waybill.bind(date).bind(QString::number(100'000 + n)).bind(sender).bind(receiver).bind(origin).bind(destination);
        waybill.bind(c).bind(QStringLiteral("مشتري")).bind(d).bind(QStringLiteral("راننده"));
        waybill.bind(settled ? freight : Money()).bind(settled ? total : Money()).bind(settled ? total : Money());
        waybill.bind(settled ? share : Money());
        // A settled waybill carries its voucher number n in Sanad_ID, the same number given to its
        // voucher below. An open one gets NULL.
        if (settled)
            waybill.bind(qint64(n));
        else
            waybill.bindNull();
        // next() is needed to step onto the RETURNING row before value(0) can be read.
        if (!run(waybill) || !waybill.next()) {
            qWarning("no key for waybill %d", n);
            return false;
        }
        const qint64 w = waybill.value(0).toLongLong();
        // Releases the result so that the same prepared query can be bound again on the next pass.
        waybill.raw().finish();
        // The first open waybill. settleWaybills steps up from this key one at a time, so it
        // relies on the open waybills, inserted last, having consecutive keys.
        if (n == kWaybills - kTimed + 1)
            office.firstOpen = w;
        // Every waybill, open or settled, gets one goods line.
        line.bind(w).bind(goods);
        if (!run(line))
            return false;
        // Open waybills end here, with no voucher and no ledger rows.
        if (!settled)
            continue;
        // The voucher number is given explicitly as n, matching the waybill's Sanad_ID.
        voucher.bind(qint64(n)).bind(c).bind(QStringLiteral("مشتري")).bind(w).bind(date).bind(total).bind(total);
        if (!run(voucher))
            return false;
        // The first two ledger rows link to the waybill number and the third to the voucher
        // number. For n = 5, those are "100005" and "5".
        const QString no = QString::number(n), number = QString::number(100'000 + n);
        // The account is debited the total, the driver credited the share, and the account
        // credited the total again.
        const struct {
            QString link, kind;
            qint64 party;
            Money debit, credit;
        } rows[] = {{number, QStringLiteral("Customer"), c, total, {}},
                    {number, QStringLiteral("Driver"), d, {}, share},
                    {no, QStringLiteral("Customer"), c, {}, total}};
        for (const auto &r : rows) {
            // Every row carries voucher n in ID_Sanad and the freight in Keraye_Haml.
            entry.bind(qint64(n)).bind(r.link).bind(w).bind(r.kind).bind(r.party).bind(date).bind(r.debit).bind(r.credit).bind(freight);
            if (!run(entry))
                return false;
        }
    }
    // On failure the caller leaves office.db null, so both benchmarks of this backend skip.
    if (Status s = tx.commit(); !s) {
        qWarning("%s", qPrintable(s.detail()));
        return false;
    }
    if (db.dialect().isPostgres()) {
        // Voucher numbers were given above; the key continues after them.
        db.execute(QStringLiteral("SELECT setval(pg_get_serial_sequence('tbl_sanad', 'sanad_id'), (SELECT MAX(Sanad_ID) FROM tbl_Sanad))"));
        // Refreshes the planner statistics after the bulk load, so that the timed statements meet
        // tables whose statistics describe their 100,000 rows; both branches run it.
        db.execute(QStringLiteral("ANALYZE"));
    } else {
        db.execute(QStringLiteral("ANALYZE"));
    }
    return true;
}

// Built once, on the first call, by the static initializer. The static QTemporaryDir keeps the
// database file for the whole run. Both SQLite benchmarks share it, so the receipt benchmark runs
// on top of the settlements just posted.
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
        // The year's schema has to exist before generate() writes into it.
        if (Status s = core::buildYearDatabase(*db.value()); !s) {
            qWarning("%s", qPrintable(s.detail()));
            return o;
        }
        // db is set only when generation succeeded; a partly built office stays null.
        if (generate(*db.value(), o))
            o.db = db.value();
        return o;
    }();
    return office;
}

// Returns an empty office when TAVO_BENCH_PG is unset, which makes the PostgreSQL benchmarks skip.
Office &postgresOffice()
{
    static Office office = [] {
        Office o;
        const QString server = qEnvironmentVariable("TAVO_BENCH_PG");
        if (server.isEmpty())
            return o;
        // The scratch database name carries the process id; main() rebuilds the same name to drop
        // it at the end.
        const QString name = QStringLiteral("tavo_bench_posting_%1").arg(QCoreApplication::applicationPid());
        auto admin = db::Database::open(db::Location::postgres(server));
        // The database is created over a connection to the server address itself; if either the
        // connection or the CREATE fails, the office stays empty.
        if (!admin || !admin.value()->execute(QStringLiteral("CREATE DATABASE %1").arg(name)))
            return o;
        auto db = db::Database::open(db::Location::postgres(db::PgAddress::withDatabase(server, name)));
        if (db && core::buildYearDatabase(*db.value()) && generate(*db.value(), o))
            o.db = db.value();
        return o;
    }();
    return office;
}

// Each iteration writes the plain insert of a posting's rows (prepared once, bound, one
// transaction) and then the posting itself, so both meet the same load of the machine. The
// benchmark times the posting; the counters give both on one clock and their ratio.
class SideBySide {
public:
    // Keeps a reference to the benchmark state, so it must not outlive the benchmark function.
    explicit SideBySide(benchmark::State &state) : m_state(state) {}

    // The plain insert, outside the benchmark's own timing.
    bool plain(const std::function<bool()> &write)
    {
        // Pausing keeps the plain insert out of the benchmark's own time, while m_clock still
        // measures it.
        m_state.PauseTiming();
        m_clock.start();
        const bool ok = write();
        // Nanoseconds are summed as milliseconds over all iterations.
        m_plainMs += double(m_clock.nsecsElapsed()) / 1e6;
        m_state.ResumeTiming();
        return ok;
    }
    // Not paused, so the posting counts both in the benchmark's time and in m_postingMs.
    bool posting(const std::function<bool()> &write)
    {
        m_clock.start();
        const bool ok = write();
        m_postingMs += double(m_clock.nsecsElapsed()) / 1e6;
        return ok;
    }
    void report()
    {
        // Totals become per-iteration means, plus the ratio of the totals. For example, 2,000 ms
        // of plain and 8,000 ms of posting over 10,000 iterations give plain_ms 0.2, posting_ms
        // 0.8 and x_plain 4. The guard avoids dividing by zero after an early skip.
        const double n = double(m_state.iterations());
        if (n <= 0 || m_plainMs <= 0)
            return;
        m_state.counters["plain_ms"] = m_plainMs / n;
        m_state.counters["posting_ms"] = m_postingMs / n;
        m_state.counters["x_plain"] = m_postingMs / m_plainMs;
    }

private:
    benchmark::State &m_state;
    QElapsedTimer m_clock;
    double m_plainMs = 0;
    double m_postingMs = 0;
};

bool prepared(benchmark::State &state, const Office &office)
{
    if (!office.db)
        state.SkipWithError("the office's database could not be prepared (PostgreSQL: set TAVO_BENCH_PG)");
    return bool(office.db);
}

// The rows of a waybill's settlement, written plainly: the voucher, the log row, the customer's
// charge, the driver's share, the cash received and the waybill's money columns (its voucher
// number is left alone, so the settlement that follows still finds the waybill open).
class PlainSettlement {
public:
    // The four statements are prepared once here and only bound again on each write().
    explicit PlainSettlement(db::Database &db)
        : m_db(db),
          m_voucher(db, QStringLiteral("INSERT INTO tbl_Sanad (ID_THesab, No_THesab, N_THesab, Barname_ID, Tarikh, "
                                       "Mablag_Daryaft, Nagd, Nesiye) VALUES (?, 'Customer', 'مشتري', ?, '1405/06/01', ?, ?, ?) "
                                       "RETURNING Sanad_ID")),
          m_log(db, QStringLiteral("INSERT INTO tbl_Process (User_ID, Tarikh, Saat, Sharh) VALUES (1, '1405/06/01', '10:00:00', ?)")),
          m_entry(db, QStringLiteral("INSERT INTO tbl_Moein (ID_Sanad, ID_Sanad_Barname, Barname_ID, No_THesab, ID_THesab, "
                                     "Tarikh, Bed, Bes, Keraye_Haml, Rozname_Des, Sharh, Sharh_Moein, Moein_Des, Moein_Total, "
                                     "ID_Frestande, Frestande, ID_Girande, Girande, ID_Mabda, Mabda, ID_Magsad, Magsad) "
                                     "VALUES (?, ?, ?, ?, ?, '1405/06/01', ?, ?, ?, 'طرف حساب : مشتري', 'براساس بارنامه', "
                                     "'براساس بارنامه', 'براساس بارنامه', 'براساس بارنامه', 1, 'شرکت آلفا', 1, 'فروشگاه بتا', "
                                     "1, 'تهران', 1, 'مشهد')")),
          m_money(db, QStringLiteral("UPDATE tbl_Barname_Group SET Keraye = ?, Bime = ?, D_Karag = ?, D_Payane = ?, "
                                     "D_Ranande = ?, Jame_Kol = ?, M_Nagdi = ?, M_Nesiye = ?, N_Tasvie = 'نقد + نسيه', "
                                     "Tashkhis = 'بد', Sharh = 'بابت سند' WHERE ID = ?"))
    {
    }

    // Writes, in one transaction, the voucher, the log row, three ledger rows and the waybill's
    // money columns. It returns false at the first step that fails, without committing.
    bool write(const waybill::Waybill &w, const waybill::SettlementFigures &f)
    {
        db::Transaction tx(m_db);
        m_voucher.bind(w.customerId).bind(w.id).bind(f.total).bind(f.split.cash).bind(f.split.credit);
        if (!run(m_voucher) || !m_voucher.next())
            return false;
        // The new voucher's key serves as both ID_Sanad and ID_Sanad_Barname of the ledger rows.
        const QString no = m_voucher.value(0).toString();
        m_voucher.raw().finish();
        m_log.bind(QStringLiteral(" ثبت بارنامه جديد به شماره ") + w.number);
        if (!run(m_log))
            return false;
        // The account is debited the total, the driver credited the driver's share, and the
        // account credited the cash part.
        const struct {
            QString kind;
            qint64 party;
            Money debit, credit;
        } rows[] = {{QStringLiteral("Customer"), w.customerId, f.total, {}},
                    {QStringLiteral("Driver"), w.driverId, {}, f.shares.driver},
                    {QStringLiteral("Customer"), w.customerId, {}, f.split.cash}};
        for (const auto &r : rows) {
            m_entry.bind(no).bind(no).bind(w.id).bind(r.kind).bind(r.party).bind(r.debit).bind(r.credit).bind(f.charges.freight);
            if (!run(m_entry))
                return false;
        }
        // The money columns are set from the same figures the posting receives, so both writes
        // carry the same amounts.
        m_money.bind(f.charges.freight).bind(f.charges.insurance).bind(f.shares.garage).bind(f.shares.terminal);
        m_money.bind(f.shares.driver).bind(f.total).bind(f.split.cash).bind(f.split.credit).bind(w.id);
        return run(m_money) && tx.commit();
    }

private:
    db::Database &m_db;
    db::Query m_voucher, m_log, m_entry, m_money;
};

void settleWaybills(benchmark::State &state, Office &office)
{
    if (!prepared(state, office))
        return;
    db::Database &db = *office.db;
    // A single Settlement serves every iteration.
    waybill::Settlement settlement(db, 1);
    PlainSettlement plainRows(db);
    SideBySide timing(state);
    // Starts at the first open waybill and moves up by one per iteration, so 10,000 iterations
    // settle waybills firstOpen to firstOpen + 9,999.
    qint64 next = office.firstOpen;
    for (auto _ : state) {
        // Loading the waybill and working out its figures is kept out of the timing; only the two
        // writes are measured.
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
        // Figures come from the charges, an empty second argument and the driver's loaded rates.
        // The split is then replaced: cash is 600,000 and credit takes the rest, so cash plus
        // credit equals the total.
        in.figures = waybill::SettlementCalc::figures(charges, {}, rates.value());
        in.figures.split.cash = Money::fromRials(600'000);
        in.figures.split.credit = in.figures.total - in.figures.split.cash;
        state.ResumeTiming();

        // The plain rows go first on the same waybill; they leave its voucher number alone, so
        // settle() still finds it open.
        if (!timing.plain([&] { return plainRows.write(w.value(), in.figures); })) {
            state.SkipWithError("a plain insert failed");
            return;
        }
        // Filled inside the lambda so the error detail can be reported after the timed call
        // returns.
        Status failure;
        if (!timing.posting([&] {
                auto voucher = settlement.settle(in);
                failure = voucher.status();
                return bool(voucher);
            })) {
            state.SkipWithError(qPrintable(failure.detail()));
            return;
        }
    }
    // Records the size of the background load next to the timings.
    state.counters["waybills"] = double(kWaybills);
    timing.report();
}

// Receipts through the receipt and payment screens' posting (one customer after another, paid in
// cash and by cheque), beside their voucher, log row and credit row written plainly.
void postReceipts(benchmark::State &state, Office &office)
{
    if (!prepared(state, office))
        return;
    db::Database &db = *office.db;
    // Prepared once, outside the loop, so every plain receipt only binds values and runs them.
    db::Query voucher(db, QStringLiteral("INSERT INTO tbl_Sanad (ID_THesab, No_THesab, N_THesab, Barname_ID, Tarikh, "
                                         "Mablag_Daryaft, Mablag_Pardakht, Nagd, Cheq, Nesiye, Takhfif, Des) "
                                         "VALUES (?, 'Customer', 'مشتري', 0, '1405/06/01', ?, 0, ?, ?, 0, 0, 'قسط') RETURNING Sanad_ID"));
    db::Query log(db, QStringLiteral("INSERT INTO tbl_Process (User_ID, Tarikh, Saat, Sharh) VALUES (1, '1405/06/01', '10:00:00', ?)"));
    db::Query entry(db, QStringLiteral("INSERT INTO tbl_Moein (ID_Sanad, ID_Sanad_Barname, Barname_ID, No_THesab, ID_THesab, "
                                       "Tarikh, Bed, Bes, Keraye_Haml, Rozname_Des, Sharh, Sharh_Moein, Moein_Des, Moein_Total) "
                                       "VALUES (?, ?, 0, 'Customer', ?, '1405/06/01', 0, ?, 0, 'طرف حساب : مشتري - قسط', "
                                       "'دريافت به صورت نقد + چک', 'دريافت به صورت نقد + چک براساس سند شماره', "
                                       "'دريافت به صورت نقد + چک براساس سند شماره', 'دريافت به صورت نقد + چک براساس سند شماره')"));
    // The plain counterpart of a receipt: the voucher, a log row naming the new voucher number,
    // and one row crediting the party the whole amount, in one transaction.
    const auto plainReceipt = [&](const accounting::HandVoucher &v) {
        db::Transaction tx(db);
        voucher.bind(v.partyId).bind(v.amount).bind(v.split.cash).bind(v.split.cheque);
        if (!run(voucher) || !voucher.next())
            return false;
        const QString no = voucher.value(0).toString();
        voucher.raw().finish();
        log.bind(QStringLiteral(" ثبت سند جديد به شماره ") + no);
        entry.bind(no).bind(no).bind(v.partyId).bind(v.amount);
        // Short-circuits, so nothing after the first failure runs and the transaction is not
        // committed.
        return run(log) && run(entry) && bool(tx.commit());
    };

    accounting::Vouchers vouchers(db, 1);
    SideBySide timing(state);
    // Cycles through the 500 accounts; iteration 500, counting from 0, goes back to customers[0].
    std::size_t n = 0;
    for (auto _ : state) {
        accounting::HandVoucher v;
        v.option = accounting::HandOption::AccountReceipt;
        v.partyId = office.customers[n++ % office.customers.size()];
        v.amount = Money::fromRials(2'500'000);
        // The first two split members, 2,000,000 and 500,000, make up the whole amount of
        // 2,500,000; the other two stay empty.
        v.split = {Money::fromRials(2'000'000), Money::fromRials(500'000), {}, {}};
        v.description = QStringLiteral("قسط");
        v.date = QStringLiteral("1405/06/01");
        if (!timing.plain([&] { return plainReceipt(v); })) {
            state.SkipWithError("a plain insert failed");
            return;
        }
        Status failure;
        if (!timing.posting([&] {
                auto no = vouchers.post(v);
                failure = no.status();
                return bool(no);
            })) {
            state.SkipWithError(qPrintable(failure.detail()));
            return;
        }
    }
    timing.report();
}

// The same two benchmark bodies run against each backend's shared office.
void BM_SettleWaybill_SQLite(benchmark::State &state) { settleWaybills(state, sqliteOffice()); }
void BM_SettleWaybill_PostgreSQL(benchmark::State &state) { settleWaybills(state, postgresOffice()); }
void BM_ReceiptVoucher_SQLite(benchmark::State &state) { postReceipts(state, sqliteOffice()); }
void BM_ReceiptVoucher_PostgreSQL(benchmark::State &state) { postReceipts(state, postgresOffice()); }

} // namespace

// The fixed count of kTimed keeps the settlement benchmark within the open waybills. Registration
// order makes each SQLite receipt run follow the SQLite settlements.
BENCHMARK(BM_SettleWaybill_SQLite)->Unit(benchmark::kMillisecond)->Iterations(kTimed);
BENCHMARK(BM_ReceiptVoucher_SQLite)->Unit(benchmark::kMillisecond)->Iterations(kTimed);
BENCHMARK(BM_SettleWaybill_PostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(kTimed);
BENCHMARK(BM_ReceiptVoucher_PostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(kTimed);

// runBenchmarks is given a callback that drops the PostgreSQL scratch database, if one was built.
int main(int argc, char **argv)
{
    return tavo::bench::runBenchmarks(argc, argv, [] {
        if (postgresOffice().db) {
            // The benchmark connection is closed and released first, because PostgreSQL refuses to
            // drop a database that still has open connections.
            postgresOffice().db->close();
            postgresOffice().db.reset();
            // Reconnects to the server address to drop the database by the same process-id name it
            // was created with.
            auto admin = db::Database::open(db::Location::postgres(qEnvironmentVariable("TAVO_BENCH_PG")));
            if (admin)
                admin.value()->execute(QStringLiteral("DROP DATABASE IF EXISTS tavo_bench_posting_%1").arg(QCoreApplication::applicationPid()));
        }
    });
}
