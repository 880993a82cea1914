// Several seats settling the same waybills. Whether a waybill already has a voucher is decided
// inside the save, on its locked row, against what the seat's screen saw when it opened: a seat
// whose waybill was settled, re-settled or deleted by another seat meanwhile gets a message and
// writes nothing, and seats racing on the same waybills leave exactly one voucher each.
#include "WaybillFixture.h"

#include "db/Transaction.h"

#include <barrier>
#include <functional>
#include <thread>

using namespace tavo;
using test::rials;
using waybill::Settlement;
using waybill::Waybills;

namespace {

// What a seat's settlement screen confirms for a waybill: freight 1,000,000 at the given rates,
// all in cash, with the voucher the screen found when it read the waybill on the seat's own
// connection; none when it could not be read.
std::optional<waybill::SettlementInput> screenInput(db::Database &seat, qint64 waybillId, const waybill::SettlementRates &rates)
{
    auto stored = Settlement(seat, 1).stored(waybillId);
    if (!stored)
        return std::nullopt;
    waybill::Charges charges;
    charges.freight = rials(1'000'000);
    waybill::SettlementInput in;
    in.waybillId = waybillId;
    in.voucherDate = QStringLiteral("1405/02/11");
    in.figures = waybill::SettlementCalc::figures(charges, {}, rates);
    in.figures.split.cash = in.figures.total;
    in.seen = stored->seen;
    return in;
}

} // namespace

class SettlementSeatsTest : public test::WaybillFixture {
protected:
    struct Books {
        qint64 vouchers, rows, logs;
        Money driverCredit;
        bool operator==(const Books &) const = default;
    };
    Books books()
    {
        return {count(QStringLiteral("SELECT COUNT(*) FROM tbl_Sanad")), count(QStringLiteral("SELECT COUNT(*) FROM tbl_Moein")),
                count(QStringLiteral("SELECT COUNT(*) FROM tbl_Process")),
                accounting::balanceOf(db(), accounting::PartyKind::Driver, driver)->credit};
    }
    std::optional<qint64> voucherOf(qint64 waybillId) { return Waybills(db(), 1).load(waybillId)->voucherNo; }

    // A confirmed waybill with one line of rice, written as Confirm leaves it (inside the caller's
    // transaction, so that hundreds are made quickly).
    qint64 storedWaybill(const QString &number)
    {
        const qint64 id = insert(QStringLiteral("tbl_Barname_Group"),
                                 {{QStringLiteral("Tarikh"), QStringLiteral("1405/02/10")}, {QStringLiteral("ID_Barname"), number},
                                  {QStringLiteral("ID_Frestande"), sender}, {QStringLiteral("Frestande"), QStringLiteral("شرکت آلفا")},
                                  {QStringLiteral("ID_Girande"), receiver}, {QStringLiteral("Girande"), QStringLiteral("فروشگاه بتا")},
                                  {QStringLiteral("ID_Mabda"), origin}, {QStringLiteral("Mabda"), QStringLiteral("تهران")},
                                  {QStringLiteral("ID_Magsad"), destination}, {QStringLiteral("Magsad"), QStringLiteral("مشهد")},
                                  {QStringLiteral("ID_THesab"), customer}, {QStringLiteral("N_THesab"), QStringLiteral("رضا احمدي")},
                                  {QStringLiteral("ID_Driver"), driver}, {QStringLiteral("N_Driver"), QStringLiteral("علي كريمي")},
                                  {QStringLiteral("Kalaha"), QStringLiteral("برنج\r\n")}});
        insert(QStringLiteral("tbl_Barname"), {{QStringLiteral("ID"), id}, {QStringLiteral("Radif"), 1}, {QStringLiteral("Kala_ID"), rice.id},
                                               {QStringLiteral("Kala_Name"), QStringLiteral("برنج")}, {QStringLiteral("Tedad"), 1},
                                               {QStringLiteral("Vazn"), 1.0}});
        return id;
    }
};

INSTANTIATE_TEST_SUITE_P(Engines, SettlementSeatsTest, ::testing::ValuesIn(test::engines()));

// Seat B's screen is open on a waybill; after B pressed Confirm and before its save begins, seat A
// settles the same waybill, settles it again, or deletes it.
TEST_P(SettlementSeatsTest, WhatAnotherSeatDidSinceTheScreenOpenedRefusesTheSave)
{
    auto other = db::Database::open(temp->location());
    ASSERT_TRUE(other) << other.status().detail().toStdString();
    db::Database &seatB = *other.value();

    struct Case {
        const char *what;
        bool settledBefore;
        std::function<Status(qint64 id)> byA;
        std::function<QString(qint64 id)> message;   // asked after A's step
    };
    const std::vector<Case> cases = {
        {"settled by A", false,
         [&](qint64 id) { return Settlement(db(), 1).settle(paidInCash(id, rials(100'000))).status(); },
         [&](qint64 id) { return Settlement::settledMeanwhileMessage(*voucherOf(id)); }},
        {"settled again by A", true,
         [&](qint64 id) { return Settlement(db(), 1).settle(paidInCash(id, rials(200'000))).status(); },
         [&](qint64 id) { return accounting::Posting::changedMeanwhileMessage(*voucherOf(id)); }},
        {"deleted by A", true, [&](qint64 id) { return Waybills(db(), 1).remove(id); },
         [&](qint64) { return Waybills::missingMessage(); }},
    };
    int number = 7000;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 id = confirmedWaybill(QString::number(++number));
        if (c.settledBefore) {
            ASSERT_TRUE(Settlement(db(), 1).settle(paidInCash(id, rials(50'000))));
        }
        const auto in = screenInput(seatB, id, waybill::SettlementRates::load(seatB, driver).value());
        ASSERT_TRUE(in);

        Settlement settlerB(seatB, 2);
        std::optional<Books> afterA;
        QString expected;
        settlerB.setStepHook([&](const QString &step) {
            if (step == QLatin1String("checked") && !afterA) {
                Status s = c.byA(id);
                EXPECT_TRUE(s) << s.detail().toStdString();
                afterA = books();
                expected = c.message(id);
            }
            return Status::success();
        });
        auto saved = settlerB.settle(*in);
        ASSERT_TRUE(afterA) << "seat A's step ran";
        EXPECT_FALSE(saved);
        EXPECT_EQ(saved.message(), expected);
        EXPECT_EQ(books(), *afterA) << "seat B wrote nothing";
        expectBooksConsistent();
    }
}

// Seats, each on its own connection in its own thread, settle the same 200 waybills: for each
// waybill every seat's screen reads it, then all press Confirm at the same instant: two seats,
// then four, on each engine.
TEST_P(SettlementSeatsTest, SeatsSettlingTheSameWaybillsAtTheSameInstantPostOneVoucherEach)
{
    constexpr int kWaybills = 200;
    int number = 10'000;
    const std::vector<int> seatCounts{2, 4};
    for (const int seats : seatCounts) {
        SCOPED_TRACE(seats);
        std::vector<qint64> ids;
        {
            db::Transaction tx(db());
            for (int i = 0; i < kWaybills; ++i)
                ids.push_back(storedWaybill(QString::number(++number)));
            ASSERT_TRUE(tx.commit());
        }
        const Books before = books();

        struct Outcome {
            std::optional<qint64> voucher;
            QString message, detail;
        };
        std::vector<std::vector<Outcome>> outcomes(std::size_t(seats), std::vector<Outcome>(ids.size()));
        std::barrier confirmTogether(seats);
        auto seat = [&](int s) {
            // A Qt connection belongs to the thread that opened it.
            auto connection = db::Database::open(temp->location());
            auto rates = connection ? waybill::SettlementRates::load(*connection.value(), driver)
                                    : Result<waybill::SettlementRates>(connection.status());
            for (std::size_t i = 0; i < ids.size(); ++i) {
                std::optional<waybill::SettlementInput> in;
                if (rates)
                    in = screenInput(*connection.value(), ids[i], rates.value());
                confirmTogether.arrive_and_wait();
                Outcome &out = outcomes[std::size_t(s)][i];
                if (!in) {
                    out.message = QStringLiteral("the screen could not be read");
                    continue;
                }
                auto saved = Settlement(*connection.value(), s + 1).settle(*in);
                if (saved)
                    out.voucher = saved.value();
                else
                    out = {std::nullopt, saved.message(), saved.status().detail()};
            }
        };
        std::vector<std::thread> threads;
        for (int s = 0; s < seats; ++s)
            threads.emplace_back(seat, s);
        for (std::thread &t : threads)
            t.join();

        int doubled = 0;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const auto voucher = voucherOf(ids[i]);
            ASSERT_TRUE(voucher) << "waybill " << i << " was settled";
            int saved = 0;
            for (int s = 0; s < seats; ++s) {
                const Outcome &out = outcomes[std::size_t(s)][i];
                if (out.voucher) {
                    ++saved;
                    EXPECT_EQ(*out.voucher, *voucher);
                } else {
                    EXPECT_EQ(out.message, Settlement::settledMeanwhileMessage(*voucher))
                        << "waybill " << i << ", seat " << s << ": " << out.detail.toStdString();
                }
            }
            doubled += saved > 1;
            EXPECT_EQ(saved, 1) << "waybill " << i;
        }
        EXPECT_EQ(doubled, 0);
        const Books after = books();
        EXPECT_EQ(after.vouchers - before.vouchers, kWaybills);
        EXPECT_EQ(after.logs - before.logs, kWaybills);
        EXPECT_EQ(after.driverCredit - before.driverCredit, rials(100'000) * kWaybills) << "10 percent of each freight";
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT Barname_ID FROM tbl_Sanad GROUP BY Barname_ID "
                                       "HAVING COUNT(*) > 1) doubled")),
                  0);
        expectBooksConsistent();
    }
}
