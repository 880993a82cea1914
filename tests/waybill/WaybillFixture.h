/*
 * Gives each engine's tests a fresh database and the helpers they chain: SetUp creates the
 * temporary database, inserts the base rows and saves the rates, and every other helper reaches
 * that database through db(), so none may run before SetUp. confirmedWaybill starts a waybill,
 * adds its lines through addLine and then confirms it. settlement() and paidInCash() build a
 * SettlementInput from the driver's stored rates and the voucher currently on the waybill, and
 * expectBooksConsistent checks the ledger after a save. Helpers mark failures with EXPECT or
 * ASSERT and return a fallback, so one failed step still lets the test report the rest.
 */
#pragma once
// A fiscal-year database with the base records a waybill needs (one sender, receiver, origin,
// destination, customer, driver and two goods) and the office's rates: garage 5, terminal 3,
// driver 10 percent, asset amount 15,000, premiums 1,000 rials per band number (band 1 = 1,000).
#include "accounting/LedgerCheck.h"
#include "core/OfficeSettings.h"
#include "db/Query.h"
#include "fixtures/TestDatabase.h"
#include "waybill/Settlement.h"
#include "waybill/Waybills.h"

#include <gtest/gtest.h>

namespace tavo::test {

// Lets tests write amounts as whole rials, as in rials(300'000).
inline Money rials(qint64 n)
{
    return Money::fromRials(n);
}

class WaybillFixture : public ::testing::TestWithParam<db::Engine> {
protected:
    void SetUp() override
    {
        // A fatal failure here ends SetUp, and gtest then skips the test body, so the helpers
        // never touch a missing database.
        temp = TempDatabase::create(GetParam());
        ASSERT_TRUE(temp) << "cannot create a database on " << engineName(GetParam()).toStdString();
        sender = insert(QStringLiteral("tbl_Frestande"), {{QStringLiteral("Frestande"), QStringLiteral(" شرکت آلفا ")}});
        receiver = insert(QStringLiteral("tbl_Girande"), {{QStringLiteral("Girande"), QStringLiteral("فروشگاه بتا")}});
        origin = insert(QStringLiteral("tbl_Mabda"), {{QStringLiteral("Mabda"), QStringLiteral("تهران")}});
        destination = insert(QStringLiteral("tbl_Magsad"), {{QStringLiteral("Magsad"), QStringLiteral("مشهد")}});
        customer = insert(QStringLiteral("tbl_THesab"), {{QStringLiteral("Full_Name"), QStringLiteral("رضا احمدي")},
                                                         {QStringLiteral("Mobile"), QStringLiteral("09121234567")}});
        driver = insert(QStringLiteral("tbl_Driver"), {{QStringLiteral("Full_Name"), QStringLiteral("علي كريمي")},
                                                       {QStringLiteral("Car_Name"), QStringLiteral("کاميون")},
                                                       {QStringLiteral("Pelak"), QStringLiteral("12ع345")},
                                                       {QStringLiteral("Iran"), QStringLiteral("22")},
                                                       {QStringLiteral("Driver_Darsad"), 10.0}});
        rice = {insert(QStringLiteral("tbl_Kala"), {{QStringLiteral("Kala_Name"), QStringLiteral(" برنج ")},
                                                    {QStringLiteral("Unit"), QStringLiteral("کيسه")}}),
                QStringLiteral(" برنج "), QStringLiteral("کيسه")};
        tea = {insert(QStringLiteral("tbl_Kala"), {{QStringLiteral("Kala_Name"), QStringLiteral("چاي")},
                                                   {QStringLiteral("Unit"), QStringLiteral("کارتن")}}),
               QStringLiteral("چاي"), QStringLiteral("کارتن")};

        auto office = core::OfficeSettings::load(db());
        ASSERT_TRUE(office) << office.status().detail().toStdString();
        core::OfficeSettings s = office.value();
        s.garagePercent = 5;
        s.terminalPercent = 3;
        s.assetAmount = rials(15'000);
        // Entry i holds 1,000 × (i + 1); index 0 is band 1 at 1,000 and index 4 is 5,000.
        for (int i = 0; i < core::OfficeSettings::PremiumCount; ++i)
            s.premiums[std::size_t(i)] = rials(1'000 * (i + 1));
        ASSERT_TRUE(s.save(db()));
    }

    db::Database &db() { return temp->db(); }

    qint64 insert(const QString &table, const QVariantMap &values)
    {
        auto id = db::insertRow(db(), table, values);
        EXPECT_TRUE(id) << id.status().detail().toStdString();
        // A failed insert marks the test failed and returns 0, so SetUp goes on seeding and
        // reports every failing table.
        return id ? id.value() : 0;
    }

    qint64 count(const QString &sql, const QVariantList &values = {})
    {
        auto n = db::scalar(db(), sql, values);
        EXPECT_TRUE(n) << n.status().detail().toStdString();
        // -1 signals a failed query; a real COUNT(*) is never negative.
        return n ? n.value() : -1;
    }

    QVariant value(const QString &sql, const QVariantList &values = {})
    {
        db::Query q(db(), sql);
        // Values bind to the placeholders in the order given.
        for (const QVariant &v : values)
            q.bind(v);
        EXPECT_TRUE(q.exec()) << q.status().detail().toStdString();
        // With no row the helper returns the text "<no row>", so a comparison fails and shows that
        // text in its message.
        return q.next() ? q.value(0) : QVariant(QStringLiteral("<no row>"));
    }

    waybill::WaybillEntry entry(const QString &number, const QString &description = {})
    {
        // Uses the same date that confirmedWaybill passes to start().
        return {number, QStringLiteral("1405/02/10"), description, sender, receiver, origin, destination, customer, driver};
    }

    // A confirmed waybill with one line of rice (10 pieces, 2.5 tonnes) and, when asked, one of tea.
    qint64 confirmedWaybill(const QString &number, bool twoLines = false, const QString &description = {})
    {
        waybill::Waybills store(db(), 1);
        auto id = store.start(QStringLiteral("1405/02/10"));
        EXPECT_TRUE(id) << id.status().detail().toStdString();
        // Lines are added before confirm, which takes the entry with its number and parties.
        addLine(id.value(), rice, 10, 2.5);
        if (twoLines)
            addLine(id.value(), tea, 3, 0.75);
        Status s = store.confirm(id.value(), entry(number, description));
        EXPECT_TRUE(s) << s.message().toStdString() << s.detail().toStdString();
        return id.value();
    }

    void addLine(qint64 waybillId, const waybill::GoodsChoice &goods, qint64 pieces, double weight)
    {
        waybill::Waybills store(db(), 1);
        // The line is created first and its pieces and weight set through the returned lineId; an
        // ASSERT here returns only from this helper.
        auto line = store.addLine(waybillId, goods);
        ASSERT_TRUE(line) << line.status().detail().toStdString();
        ASSERT_TRUE(store.setLineAmounts(line->lineId, pieces, weight));
    }

    // The settlement of a freight with the office's rates and the given split, as the screen
    // makes it: with the voucher it found on the waybill.
    waybill::SettlementInput settlement(qint64 waybillId, Money freight, accounting::PaymentSplit split = {},
                                        const QString &description = {})
    {
        auto w = waybill::Waybills(db(), 1).load(waybillId);
        // Rates come from the waybill's own driver, so a change to Driver_Darsad made before this
        // call shows up in the driver share.
        auto rates = waybill::SettlementRates::load(db(), w->driverId);
        EXPECT_TRUE(rates);
        // Only the freight is set; the other charges keep their defaults.
        waybill::Charges charges;
        charges.freight = freight;
        waybill::SettlementInput in;
        in.waybillId = waybillId;
        in.voucherDate = QStringLiteral("1405/02/11");
        in.description = description;
        in.figures = waybill::SettlementCalc::figures(charges, split, rates.value());
        // Carrying the voucher state found now lets settle() compare it with what it finds when it
        // saves.
        in.seen = seen(waybillId);
        return in;
    }

    // The voucher of a waybill as a screen opening it now finds it.
    std::optional<accounting::VoucherSeen> seen(qint64 waybillId, db::Database *seat = nullptr)
    {
        // seat lets a test read through a second connection instead of the fixture's own.
        auto stored = waybill::Settlement(seat ? *seat : db(), 1).stored(waybillId);
        EXPECT_TRUE(stored) << stored.status().detail().toStdString();
        return stored ? stored->seen : std::nullopt;
    }

    // The same with the whole total paid as the given parts: cash takes what the others leave.
    waybill::SettlementInput paidInCash(qint64 waybillId, Money freight)
    {
        auto in = settlement(waybillId, freight);
        // The rest of the split stays at its defaults, so cash pays everything; with freight
        // 300,000 the shares add 15,000, 9,000 and 30,000, giving cash 354,000.
        in.figures.split.cash = in.figures.total;
        return in;
    }

    void expectBooksConsistent()
    {
        auto problems = accounting::ledgerProblems(db());
        ASSERT_TRUE(problems) << problems.status().detail().toStdString();
        // An empty list from ledgerProblems means the books balance.
        EXPECT_EQ(problems.value(), QStringList());
    }

    // Owns the database for a single test; the ids below are those SetUp inserted.
    std::unique_ptr<TempDatabase> temp;
    qint64 sender = 0, receiver = 0, origin = 0, destination = 0, customer = 0, driver = 0;
    waybill::GoodsChoice rice, tea;
};

} // namespace tavo::test
