#pragma once
// A believable office in a fiscal year, for trying the program and for measuring it: the office's
// rates, base records (vehicle types, units, goods in their groups, senders, receivers, origins,
// destinations, expense headings, a telephone book), accounts and drivers, then waybills entered,
// confirmed and settled, receipts, payments and expense vouchers spread over the year's days. Every
// row is written through the same code the screens use (the registers, Waybills, Settlement,
// Vouchers and Posting); many saves share one transaction, which only batches their commits.
// The same size always gives the same office (a fixed seed), apart from the year's dates.
#include "db/Database.h"
#include "util/Result.h"

#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <optional>

namespace tavo::core {

// Changes whenever the same size would give a different office (cached offices are rebuilt).
inline constexpr int kOfficeGeneratorVersion = 1;

struct OfficeSize {
    QString name;
    int accounts = 0;
    int drivers = 0;
    int senders = 0;
    int receivers = 0;
    int origins = 0;
    int destinations = 0;
    int goods = 0;
    int contacts = 0;        // telephone book
    int waybills = 0;        // each entered, confirmed and settled
    int receipts = 0;        // from accounts, and a few from drivers
    int payments = 0;        // mostly to drivers, some to accounts
    int expenses = 0;        // expense vouchers

    // "demo": a few dozen of each record, a few hundred waybills and vouchers.
    static OfficeSize demo();
    // "large": 10,000 accounts, 2,000 drivers, 100,000 waybills, about 1,000,000 ledger rows.
    static OfficeSize large();
    static std::optional<OfficeSize> named(const QString &name);
};

// What was written.
struct OfficeCounts {
    qint64 accounts = 0;
    qint64 drivers = 0;
    qint64 waybills = 0;
    qint64 vouchers = 0;
    qint64 ledgerRows = 0;
};

class OfficeGenerator {
public:
    // progress gets one line of plain text now and then (every phase, and every few seconds).
    using Progress = std::function<void(const QString &line)>;

    OfficeGenerator(db::Database &db, OfficeSize size, qint64 userId = 1);
    void setProgress(Progress progress) { m_progress = std::move(progress); }
    // Saves per transaction (1 commits every save on its own).
    void setBatchSize(int saves) { m_batch = saves > 0 ? saves : 1; }
    // Called after every commit with what it wrote; a failure it returns stops the run there, as
    // a kill at that moment would (tests).
    using CommitHook = std::function<Status(const QString &what)>;
    void setCommitHook(CommitHook hook) { m_commitHook = std::move(hook); }

    // Fills the open fiscal-year database. Refused, with nothing written, when the year already
    // holds waybills or any base record the generator writes, or has been closed.
    Result<OfficeCounts> generate();

    static QString yearHoldsWaybillsMessage(const QString &year);
    // A year with base records of the kinds the generator writes (a run stopped half-way left them).
    static QString yearHoldsRecordsMessage(const QString &year);

private:
    struct Records;
    Status refuseUnlessEmpty(const QString &year);
    Status writeRates();
    Status writeRecords(Records &r);
    Status writePeople(Records &r);
    Status writeDays(const Records &r, const QStringList &days);
    // Runs count saves of one kind in batches of m_batch per transaction, reporting progress.
    Status inBatches(const QString &what, int count, const std::function<Status(int i)> &save);
    void report(const QString &what, qint64 done, qint64 total, bool force);
    Status committed(const QString &what) { return m_commitHook ? m_commitHook(what) : Status::success(); }

    db::Database &m_db;
    OfficeSize m_size;
    qint64 m_userId;
    int m_batch = 500;
    Progress m_progress;
    CommitHook m_commitHook;
    QElapsedTimer m_clock;
    qint64 m_lastReport = -1;   // milliseconds since the start, of the last progress line
};

} // namespace tavo::core
