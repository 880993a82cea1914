// The balance lists on both engines: which parties each list takes under each filter, the snapshot
// that every party gets (the grouped update against each party's own sums on a random ledger), two
// seats running different filters at the same moment, and the six printouts read back from PDF.
#include "accounting/Balances.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "fixtures/TestDatabase.h"
#include "report/PdfText.h"
#include "report/ReportEngine.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <random>
#include <thread>

using namespace tavo;
using accounting::BalanceFilter;
using accounting::BalanceList;
using accounting::Balances;
using accounting::PartyKind;

namespace {

Money rials(qint64 n)
{
    return Money::fromRials(n);
}

// The ids of the listed parties, in order.
QList<qint64> idsOf(const accounting::BalanceReport &report)
{
    QList<qint64> ids;
    for (const QVariant &row : report.rows)
        ids << row.toMap().value(QStringLiteral("ID")).toLongLong();
    return ids;
}

} // namespace

class BalancesTest : public ::testing::TestWithParam<db::Engine> {
protected:
    void SetUp() override
    {
        temp = test::TempDatabase::create(GetParam());
        ASSERT_TRUE(temp);
    }
    db::Database &db() { return temp->db(); }

    qint64 party(PartyKind kind, const QString &name)
    {
        return db::insertRow(db(), Balances::partyTable(kind), {{QStringLiteral("Full_Name"), name}}).value();
    }
    void row(PartyKind kind, qint64 id, qint64 voucher, const QString &date, Money debit, Money credit)
    {
        ASSERT_TRUE(db::insertRow(db(), QStringLiteral("tbl_Moein"),
                                  {{QStringLiteral("ID_Sanad"), voucher},
                                   {QStringLiteral("No_THesab"), accounting::partyKindText(kind)},
                                   {QStringLiteral("ID_THesab"), id},
                                   {QStringLiteral("Tarikh"), date},
                                   {QStringLiteral("Bed"), debit.raw()},
                                   {QStringLiteral("Bes"), credit.raw()}}));
    }
    // A snapshot left over from an earlier run, which every run must overwrite.
    void spoilSnapshots(PartyKind kind)
    {
        db::Query q(db(), QStringLiteral("UPDATE ") + Balances::partyTable(kind) + QStringLiteral(" SET Mande_Bed = ?, Mande_Bes = ?"));
        q.bind(rials(999)).bind(rials(777));
        ASSERT_TRUE(q.exec()) << q.status().detail().toStdString();
    }
    std::pair<Money, Money> snapshot(PartyKind kind, qint64 id)
    {
        db::Query q(db(), QStringLiteral("SELECT Mande_Bed, Mande_Bes FROM ") + Balances::partyTable(kind) + QStringLiteral(" WHERE ID = ?"));
        q.bind(id);
        EXPECT_TRUE(q.exec() && q.next());
        return {q.money(QStringLiteral("Mande_Bed")), q.money(QStringLiteral("Mande_Bes"))};
    }

    std::unique_ptr<test::TempDatabase> temp;
};

INSTANTIATE_TEST_SUITE_P(Engines, BalancesTest, ::testing::ValuesIn(test::engines()),
                         [](const auto &info) { return test::engineName(info.param).toStdString(); });

TEST_P(BalancesTest, EachListTakesThePartiesOfItsSignUnderEachFilter)
{
    const PartyKind customer = PartyKind::Customer, driver = PartyKind::Driver;
    const qint64 ahmad = party(customer, QStringLiteral("احمد"));     // debits 500,000, credits 200,000
    const qint64 bahram = party(customer, QStringLiteral("بهرام"));   // debits equal credits
    const qint64 kaveh = party(customer, QStringLiteral("کاوه"));     // no rows at all
    const qint64 davood = party(customer, QStringLiteral("داوود"));   // credits 400,000, debits 50,000
    const qint64 ali = party(driver, QStringLiteral("علي"));          // a driver with credits only
    const qint64 hasan = party(driver, QStringLiteral("حسن"));        // a driver without rows
    ASSERT_EQ(ali, ahmad) << "a driver and an account share a key; only the kind tells their rows apart";
    row(customer, ahmad, 1, QStringLiteral("1405/02/01"), rials(500'000), {});
    row(customer, ahmad, 2, QStringLiteral("1405/03/10"), {}, rials(200'000));
    row(customer, bahram, 2, QStringLiteral("1405/03/10"), rials(100'000), {});
    row(customer, bahram, 10, QStringLiteral("1405/04/01"), {}, rials(100'000));
    row(customer, davood, 1, QStringLiteral("1405/02/01"), rials(50'000), {});
    row(customer, davood, 3, QStringLiteral("1405/03/15"), {}, rials(400'000));
    row(driver, ali, 2, QStringLiteral("1405/03/10"), {}, rials(700'000));

    struct Case {
        const char *label;
        PartyKind kind;
        BalanceList list;
        BalanceFilter filter;
        QList<qint64> ids;
        qint64 total;
    };
    const std::vector<Case> cases = {
        {"debtors, whole ledger", customer, BalanceList::Debtors, BalanceFilter::none(), {ahmad}, 300'000},
        {"creditors, whole ledger", customer, BalanceList::Creditors, BalanceFilter::none(), {davood}, 350'000},
        {"equal sums and no rows: without balance only", customer, BalanceList::WithoutBalance, BalanceFilter::none(),
         {bahram, kaveh}, 0},
        {"voucher 1 to 1: only voucher 1 counts", customer, BalanceList::Debtors, BalanceFilter::vouchers(1, 1),
         {ahmad, davood}, 550'000},
        {"vouchers 1 to 1 leave the others without balance", customer, BalanceList::WithoutBalance,
         BalanceFilter::vouchers(1, 1), {bahram, kaveh}, 0},
        {"vouchers 9 to 10 compare as numbers", customer, BalanceList::Creditors, BalanceFilter::vouchers(9, 10), {bahram},
         100'000},
        {"dates of the third month", customer, BalanceList::Creditors,
         BalanceFilter::dates(QStringLiteral("1405/03/01"), QStringLiteral("1405/03/31")), {ahmad, davood}, 600'000},
        {"dates of the third month, debtors", customer, BalanceList::Debtors,
         BalanceFilter::dates(QStringLiteral("1405/03/01"), QStringLiteral("1405/03/31")), {bahram}, 100'000},
        {"a period without rows", customer, BalanceList::WithoutBalance,
         BalanceFilter::dates(QStringLiteral("1405/08/01"), QStringLiteral("1405/08/30")), {ahmad, bahram, kaveh, davood}, 0},
        {"drivers: the creditor", driver, BalanceList::Creditors, BalanceFilter::none(), {ali}, 700'000},
        {"drivers: no debtors", driver, BalanceList::Debtors, BalanceFilter::none(), {}, 0},
        {"drivers: without balance", driver, BalanceList::WithoutBalance, BalanceFilter::none(), {hasan}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        spoilSnapshots(c.kind);
        auto report = Balances(db()).run(c.kind, c.list, c.filter);
        ASSERT_TRUE(report) << report.status().detail().toStdString();
        EXPECT_EQ(idsOf(report.value()), c.ids);
        EXPECT_EQ(report->total, rials(c.total));
    }
    // The snapshot of the last run: the accounts under the whole ledger, after a run over drivers
    // left them alone.
    ASSERT_TRUE(Balances(db()).run(customer, BalanceList::Debtors, BalanceFilter::none()));
    ASSERT_TRUE(Balances(db()).run(driver, BalanceList::Debtors, BalanceFilter::none()));
    const std::vector<std::tuple<qint64, qint64, qint64>> stored = {
        {ahmad, 300'000, 0}, {bahram, 0, 0}, {kaveh, 0, 0}, {davood, 0, 350'000}};
    for (const auto &[id, debit, credit] : stored)
        EXPECT_EQ(snapshot(customer, id), std::make_pair(rials(debit), rials(credit))) << id;
}

// A random ledger of accounts and drivers, with rows of parties that are gone, amounts with
// fractions and balanced parties: after each run every party's snapshot equals what its own sums
// give, and each list holds exactly the parties of its sign.
TEST_P(BalancesTest, TheGroupedUpdateGivesEveryPartyWhatItsOwnSumsGive)
{
    std::mt19937 random(13);
    auto pick = [&random](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    std::map<PartyKind, QList<qint64>> parties;
    for (int i = 0; i < 40; ++i)
        parties[PartyKind::Customer] << party(PartyKind::Customer, QStringLiteral("طرف حساب %1").arg(i));
    for (int i = 0; i < 25; ++i)
        parties[PartyKind::Driver] << party(PartyKind::Driver, QStringLiteral("راننده %1").arg(i));
    auto date = [&] { return QStringLiteral("1405/%1/%2").arg(pick(1, 12), 2, 10, QLatin1Char('0')).arg(pick(1, 29), 2, 10, QLatin1Char('0')); };
    {
        db::Transaction tx(db());
        for (int i = 0; i < 700; ++i) {
            const PartyKind kind = pick(0, 2) ? PartyKind::Customer : PartyKind::Driver;
            const QList<qint64> &ids = parties[kind];
            // Now and then a row of a party that no longer exists.
            const qint64 id = pick(0, 30) ? ids[pick(0, int(ids.size()) - 1) / 2 * 2] : 9000 + i;   // odd positions stay without rows
            const Money amount = Money::fromRaw(qint64(pick(1, 5000)) * 2'500);
            const bool debit = pick(0, 1);
            const qint64 voucher = pick(1, 60);
            const QString day = date();
            row(kind, id, voucher, day, debit ? amount : Money(), debit ? Money() : amount);
            if (pick(0, 5) == 0)   // settled in the same voucher: a party whose sums may well be equal
                row(kind, id, voucher, day, debit ? Money() : amount, debit ? amount : Money());
        }
        ASSERT_TRUE(tx.commit());
    }
    const std::vector<BalanceFilter> filters = {
        BalanceFilter::none(),
        BalanceFilter::vouchers(1, 1),
        BalanceFilter::vouchers(7, 31),
        BalanceFilter::dates(QStringLiteral("1405/03/01"), QStringLiteral("1405/06/31")),
        BalanceFilter::day(QStringLiteral("1405/05/05")),
    };
    int debtors = 0, creditors = 0, settled = 0;
    for (const PartyKind kind : {PartyKind::Customer, PartyKind::Driver}) {
        for (const BalanceFilter &filter : filters) {
            for (const BalanceList list : {BalanceList::Debtors, BalanceList::Creditors, BalanceList::WithoutBalance}) {
                SCOPED_TRACE(testing::Message() << int(kind) << " filter " << int(filter.kind) << " list " << int(list));
                spoilSnapshots(kind);
                auto report = Balances(db()).run(kind, list, filter);
                ASSERT_TRUE(report) << report.status().detail().toStdString();
                QList<qint64> expected;
                Money total;
                for (const qint64 id : parties[kind]) {
                    const accounting::Balance own = accounting::balanceOf(db(), kind, id, filter).value();
                    EXPECT_EQ(snapshot(kind, id), std::make_pair(own.storedDebit(), own.storedCredit())) << "party " << id;
                    const bool listed = list == BalanceList::Debtors     ? own.isDebtor()
                                        : list == BalanceList::Creditors ? own.isCreditor()
                                                                         : !own.isDebtor() && !own.isCreditor();
                    if (listed) {
                        expected << id;
                        total += own.amount();
                    }
                }
                EXPECT_EQ(idsOf(report.value()), expected);
                EXPECT_EQ(report->total, list == BalanceList::WithoutBalance ? Money() : total);
                (list == BalanceList::Debtors ? debtors : list == BalanceList::Creditors ? creditors : settled) += int(expected.size());
            }
        }
    }
    EXPECT_GT(debtors, 20);
    EXPECT_GT(creditors, 20);
    EXPECT_GT(settled, 20);
}

// Seat A lists the debtors of voucher 1 while seat B, on its own connection, lists those of the
// whole ledger. B starts after A has written its snapshot and before A reads its list; each must
// print its own figures. The snapshot already holds A's figures when both start, so A's own write
// changes nothing and holds no row of its own.
TEST_P(BalancesTest, TwoSeatsRunningDifferentFiltersEachListTheirOwnFigures)
{
    const qint64 ahmad = party(PartyKind::Customer, QStringLiteral("احمد"));
    const qint64 bahram = party(PartyKind::Customer, QStringLiteral("بهرام"));
    row(PartyKind::Customer, ahmad, 1, QStringLiteral("1405/02/01"), rials(500'000), {});
    row(PartyKind::Customer, ahmad, 2, QStringLiteral("1405/02/02"), rials(20'000), {});
    row(PartyKind::Customer, bahram, 2, QStringLiteral("1405/02/02"), rials(80'000), {});
    const BalanceFilter voucherOne = BalanceFilter::vouchers(1, 1);
    ASSERT_TRUE(Balances(db()).run(PartyKind::Customer, BalanceList::Debtors, voucherOne));

    std::atomic<bool> bStarted = false, bDone = false;
    std::optional<Result<accounting::BalanceReport>> seatB;
    std::thread b;
    Balances seatA(db());
    seatA.setStepHook([&](const QString &step) {
        if (step != QLatin1String("stored") || b.joinable())
            return Status::success();
        b = std::thread([&] {
            auto connection = db::Database::open(temp->location());
            bStarted = true;
            if (connection)
                seatB = Balances(*connection.value()).run(PartyKind::Customer, BalanceList::Debtors, BalanceFilter::none());
            else
                seatB = Result<accounting::BalanceReport>(connection.status());
            bDone = true;
        });
        // Once B is connected, time enough for it to finish if nothing held it back.
        for (int i = 0; i < 1000 && !bStarted; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        for (int i = 0; i < 50 && !bDone; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return Status::success();
    });
    auto a = seatA.run(PartyKind::Customer, BalanceList::Debtors, voucherOne);
    b.join();
    ASSERT_TRUE(bStarted);
    ASSERT_TRUE(a) << a.status().detail().toStdString();
    EXPECT_EQ(idsOf(a.value()), QList<qint64>{ahmad});
    EXPECT_EQ(a->total, rials(500'000));
    ASSERT_TRUE(seatB && *seatB) << seatB->status().detail().toStdString();
    EXPECT_EQ(idsOf(seatB->value()), (QList<qint64>{ahmad, bahram}));
    EXPECT_EQ(seatB->value().total, rials(600'000));
    EXPECT_EQ(snapshot(PartyKind::Customer, bahram).first, rials(80'000)) << "the later run's snapshot stays";
}

TEST_P(BalancesTest, TheSixPrintoutsShowTheirPartiesTotalAndWords)
{
    const qint64 ahmad = party(PartyKind::Customer, QStringLiteral("احمد رضايي"));
    party(PartyKind::Customer, QStringLiteral("کاوه بي حساب"));
    const qint64 ali = party(PartyKind::Driver, QStringLiteral("علي کريمي"));
    party(PartyKind::Driver, QStringLiteral("حسن بي حساب"));
    row(PartyKind::Customer, ahmad, 1, QStringLiteral("1405/02/01"), rials(1'250'000), {});
    row(PartyKind::Driver, ali, 1, QStringLiteral("1405/02/01"), {}, rials(2'500'000));
    struct Case {
        PartyKind kind;
        BalanceList list;
        const char *layout;
        QStringList texts;
    };
    // Over a range the list says its figures are the range's movement.
    const QStringList period = {QStringLiteral("از سند شماره 1 تا سند شماره 5"),
                                QStringLiteral("مانده گردش همين دوره، بدون مانده از قبل")};
    const std::vector<Case> cases = {
        {PartyKind::Customer, BalanceList::Debtors, "Bedehkar-THesab",
         {"ليست بدهکاران - طرف حساب ها", "احمد رضايي", "1,250,000", "يک ميليون و دويست و پنجاه هزار ريال"}},
        {PartyKind::Driver, BalanceList::Debtors, "Bedehkar-Driver", {"ليست بدهکاران - رانندگان", "صفر ريال"}},
        {PartyKind::Customer, BalanceList::Creditors, "Bestankar-THesab", {"ليست بستانکاران - طرف حساب ها", "صفر ريال"}},
        {PartyKind::Driver, BalanceList::Creditors, "Bestankar-Driver",
         {"ليست بستانکاران - رانندگان", "علي کريمي", "2,500,000", "دو ميليون و پانصد هزار ريال"}},
        {PartyKind::Customer, BalanceList::WithoutBalance, "BMande-THesab", {"ليست طرف حساب هاي بدون مانده", "کاوه بي حساب"}},
        {PartyKind::Driver, BalanceList::WithoutBalance, "BMande-Driver", {"ليست رانندگان بدون مانده", "حسن بي حساب"}},
    };
    QTemporaryDir dir;
    const report::ReportEngine engine({report::ReportEngine::builtInFolder()}, {});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.layout);
        const BalanceFilter filter = BalanceFilter::vouchers(1, 5);
        auto report = Balances(db()).run(c.kind, c.list, filter);
        ASSERT_TRUE(report);
        const report::ReportRequest request = accounting::balanceListRequest(c.kind, c.list, filter, report.value(), QStringLiteral("ريال"));
        EXPECT_EQ(request.name, QString::fromLatin1(c.layout));
        const QString pdf = dir.filePath(request.name + QStringLiteral(".pdf"));
        ASSERT_TRUE(engine.exportPdf(request, pdf));
        const QString text = test::pdfText(pdf);
        const QStringList texts = QStringList(c.texts) << period;
        for (const QString &expected : texts)
            EXPECT_TRUE(text.contains(test::folded(expected))) << expected.toStdString();
    }
}
