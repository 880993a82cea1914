// The settlement of a waybill: shares, total, premium bands and the exact split; the voucher, the
// ledger rows with their texts, the log row and the waybill's money columns; editing; and saves
// interrupted halfway that must leave the books as they were.
#include "WaybillFixture.h"

using namespace tavo;
using accounting::PaymentSplit;
using test::rials;
using waybill::Charges;
using waybill::SettlementCalc;
using waybill::SettlementRates;

namespace {

// Builds rates with the given garage, terminal and driver percentages and fills every premium slot
// up to PremiumCount with 1,000 times its one-based position. Slot 0 holds 1,000 and slot 16 holds
// 17,000, so a premium of n * 1,000 identifies band n.
SettlementRates rates(double garage, double terminal, double driver)
{
    SettlementRates r;
    r.office.garagePercent = garage;
    r.office.terminalPercent = terminal;
    r.driverPercent = driver;
    for (int i = 0; i < core::OfficeSettings::PremiumCount; ++i)
        r.office.premiums[std::size_t(i)] = rials(1'000 * (i + 1));
    return r;
}

} // namespace

// Shares are worked from the freight alone. At 5/3/10 percent of 1,000,000 they come to 50,000,
// 30,000 and 100,000. The value of goods stays out of the total, and every other charge goes into
// it.
TEST(SettlementCalc, SharesComeFromTheFreightAloneAndAllGoIntoTheTotal)
{
    Charges c;
    c.freight = rials(1'000'000);
    c.goodsValue = rials(500'000'000);   // not part of the total
    c.insurance = rials(7'000);
    c.asset = rials(15'000);
    c.courier = rials(1);
    c.loading = rials(2);
    c.sideCosts = rials(3);
    c.commission = rials(4);
    const auto f = SettlementCalc::figures(c, {}, rates(5, 3, 10));
    EXPECT_EQ(f.shares.garage, rials(50'000));
    EXPECT_EQ(f.shares.terminal, rials(30'000));
    EXPECT_EQ(f.shares.driver, rials(100'000));
    // The 10 is courier, loading, side costs and commission (1 + 2 + 3 + 4), added to freight,
    // insurance, asset and all three shares.
    EXPECT_EQ(f.total, rials(1'000'000 + 7'000 + 15'000 + 10 + 50'000 + 30'000 + 100'000));
}

// 5 percent of 333,333 is 16,666.65, which rounds to 16,667, so the total is 333,333 + 16,667 =
// 350,000. An empty split leaves all of that unpaid, so Confirm is refused.
TEST(SettlementCalc, ConfirmNeedsAPositiveTotalSplitExactlyInWholeRials)
{
    Charges c;
    c.freight = rials(333'333);
    const auto r = rates(5, 0, 0);
    auto f = SettlementCalc::figures(c, {}, r);
    ASSERT_EQ(f.shares.garage, rials(16'667)) << "16,666.65 rounded to a whole rial";
    ASSERT_EQ(f.total, rials(350'000));
    EXPECT_FALSE(SettlementCalc::canConfirm(f));

    // 349,000 cash plus 1,000 credit is exactly 350,000, so remaining is zero and Confirm is
    // allowed.
    f.split.cash = rials(349'000);
    f.split.credit = rials(1'000);
    EXPECT_EQ(SettlementCalc::remaining(f), Money());
    EXPECT_TRUE(SettlementCalc::canConfirm(f));
    // remaining is the total minus the split. Overpaying by one rial gives -1, which is refused
    // just as an underpayment is.
    f.split.credit = rials(1'001);   // one rial too much
    EXPECT_FALSE(SettlementCalc::canConfirm(f));
    EXPECT_EQ(SettlementCalc::remaining(f), rials(-1));

    // With no charges, both the total and the remaining amount are zero, yet Confirm is still
    // refused because there is nothing to settle.
    const auto zero = SettlementCalc::figures({}, {}, r);
    EXPECT_FALSE(SettlementCalc::canConfirm(zero)) << "nothing to settle";
}

// The cases sit on both sides of band edges: 200,000,000 and 200,000,001, 250,000,000 and
// 250,000,001, and 950,000,000 and 950,000,001. 600,000,000 falls in band 9 and 1,000,000,000 in
// band 17, which fits bands 50,000,000 wide above the first.
TEST(SettlementCalc, PremiumBandsByTheValueOfGoods)
{
    const auto r = rates(0, 0, 0);
    // Band n (1 to 17) has the premium n * 1,000 in these rates.
    const std::vector<std::pair<qint64, int>> cases = {
        {0, 1},           {1, 1},           {200'000'000, 1}, {200'000'001, 2},   {250'000'000, 2},
        {250'000'001, 3}, {600'000'000, 9}, {950'000'000, 16}, {950'000'001, 17}, {1'000'000'000, 17},
    };
    for (const auto &[value, band] : cases) {
        const auto premium = SettlementCalc::insuranceFor(rials(value), r);
        ASSERT_TRUE(premium) << value;
        EXPECT_EQ(*premium, rials(1'000 * band)) << value;
    }
    // Above 1,000,000,000 no premium is returned, so the caller leaves the insurance it already
    // has.
    EXPECT_FALSE(SettlementCalc::insuranceFor(rials(1'000'000'001), r)) << "the box keeps what it has";
}

class SettlementTest : public test::WaybillFixture {
protected:
    // One tbl_Moein row as rowsOf reads it. The kind comes from No_THesab, the link from
    // ID_Sanad_Barname, the party from ID_THesab, the debit from Bed and the credit from Bes,
    // followed by the four text columns.
    struct Row {
        QString kind, link;
        qint64 party;
        Money debit, credit;
        QString journal, sharh, sharhMoein, moeinDes, moeinTotal;
    };
    // Rows come back ordered by ID, that is, in the order the save inserted them. The tests index
    // them on that basis: the charge first, then the driver share, then each payment.
    std::vector<Row> rowsOf(qint64 waybillId)
    {
        db::Query q(db(), QStringLiteral("SELECT No_THesab, ID_Sanad_Barname, ID_THesab, Bed, Bes, Rozname_Des, Sharh, "
                                         "Sharh_Moein, Moein_Des, Moein_Total FROM tbl_Moein WHERE Barname_ID = ? ORDER BY ID"));
        q.bind(waybillId);
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. A failed query yields an empty list, and the caller's size check then fails.
        EXPECT_TRUE(q.exec());
        std::vector<Row> out;
        while (q.next())
            out.push_back({q.text(QStringLiteral("No_THesab")), q.text(QStringLiteral("ID_Sanad_Barname")),
                           q.integer(QStringLiteral("ID_THesab")), q.money(QStringLiteral("Bed")),
                           q.money(QStringLiteral("Bes")), q.text(QStringLiteral("Rozname_Des")),
                           q.text(QStringLiteral("Sharh")), q.text(QStringLiteral("Sharh_Moein")),
                           q.text(QStringLiteral("Moein_Des")), q.text(QStringLiteral("Moein_Total"))});
        return out;
    }
    // These three counters cover the whole database, not one waybill. Tests therefore compare them
    // with snapshots or expect zero before anything else has been saved.
    qint64 vouchers() { return count(QStringLiteral("SELECT COUNT(*) FROM tbl_Sanad")); }
    qint64 ledgerRows() { return count(QStringLiteral("SELECT COUNT(*) FROM tbl_Moein")); }
    qint64 logRows() { return count(QStringLiteral("SELECT COUNT(*) FROM tbl_Process")); }
};

// Every TEST_P in this suite runs once for each engine that test::engines() lists.
INSTANTIATE_TEST_SUITE_P(Engines, SettlementTest, ::testing::ValuesIn(test::engines()));

TEST_P(SettlementTest, FullCreditWritesOnlyTheChargeAndTheDriverRow)
{
    const qint64 id = confirmedWaybill(QStringLiteral("1001"));
    // For a freight of 1,000,000 the fixture's input comes to 1,180,000: the freight plus 180,000
    // of shares, of which the driver's is 100,000.
    auto in = settlement(id, rials(1'000'000));
    ASSERT_EQ(in.figures.total, rials(1'180'000));
    // With the whole total on credit, no payment row is written. Only the customer's charge and
    // the driver's credit remain.
    in.figures.split.credit = in.figures.total;
    auto voucher = waybill::Settlement(db(), 1).settle(in);
    ASSERT_TRUE(voucher) << voucher.status().detail().toStdString();

    const auto rows = rowsOf(id);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].kind, QStringLiteral("Customer"));
    EXPECT_EQ(rows[0].party, customer);
    EXPECT_EQ(rows[0].debit, rials(1'180'000));
    EXPECT_EQ(rows[1].kind, QStringLiteral("Driver"));
    EXPECT_EQ(rows[1].party, driver);
    EXPECT_EQ(rows[1].credit, rials(100'000));
    EXPECT_EQ(value(QStringLiteral("SELECT N_Tasvie FROM tbl_Barname_Group WHERE ID = ?"), {id}).toString(), QStringLiteral("نسيه"));
    EXPECT_EQ(value(QStringLiteral("SELECT Tashkhis FROM tbl_Barname_Group WHERE ID = ?"), {id}).toString(), QStringLiteral("بد"));
    expectBooksConsistent();
}

TEST_P(SettlementTest, CashAndDiscountWriteTheChargeDriverCashAndDiscountRowsWithTheirTexts)
{
    // The third argument's text is what reappears after " - " in the journal texts and at the end
    // of the charge's Moein texts below.
    const qint64 id = confirmedWaybill(QStringLiteral("1002"), false, QStringLiteral("فوري"));
    // Freight 250,000 with 5/3/10 percent: 12,500 + 7,500 + 25,000; total 295,000 with the asset
    // amount 15,000 and courier 10,000.
    auto in = settlement(id, rials(250'000), {}, QStringLiteral(" چک بعدا "));
    in.figures.charges.asset = rials(15'000);
    in.figures.charges.courier = rials(10'000);
    // The total is worked again because the asset and courier amounts were set after the fixture
    // had figured it. The shares stay as they were, since they depend on the freight alone:
    // 295,000 + 15,000 + 10,000 = 320,000.
    in.figures.total = SettlementCalc::total(in.figures.charges, in.figures.shares);
    ASSERT_EQ(in.figures.total, rials(320'000));
    // 300,000 cash plus 20,000 discount matches the 320,000 total exactly. That gives two payment
    // rows, four rows in all.
    in.figures.split.cash = rials(300'000);
    in.figures.split.discount = rials(20'000);
    // User 7 is the value checked later as User_ID on the log row.
    auto voucher = waybill::Settlement(db(), 7).settle(in);
    ASSERT_TRUE(voucher) << voucher.status().detail().toStdString();
    // The payment rows link to this voucher number, and the waybill's Sharh names it, whereas the
    // charge and driver rows link to the waybill number.
    const QString no = QString::number(voucher.value());

    // The waybill's sender, receiver, origin, destination, goods and weight, joined with CRLF. The
    // Moein texts and the log text are built from it.
    const QString summary = QStringLiteral("فرستنده : شرکت آلفا\r\nگيرنده : فروشگاه بتا\r\nمبدا : تهران\r\nمقصد : مشهد\r\n"
                                           "نام کالا : برنج --- وزن : 2.5 تن");
    const auto rows = rowsOf(id);
    ASSERT_EQ(rows.size(), 4u);
    const Row &charge = rows[0];
    EXPECT_EQ(charge.link, QStringLiteral("1002"));
    EXPECT_EQ(charge.debit, rials(320'000));
    EXPECT_EQ(charge.sharh, QStringLiteral("براساس بارنامه شماره 1002"));
    EXPECT_EQ(charge.journal, QStringLiteral("طرف حساب : رضا احمدي - فوري"));
    // Here the prefix is followed directly by CRLF and the summary, with no waybill number in
    // between, unlike the charge's Sharh.
    EXPECT_EQ(charge.sharhMoein, QStringLiteral("براساس بارنامه شماره \r\n") + summary);
    EXPECT_EQ(charge.moeinDes, QStringLiteral("براساس بارنامه شماره 1002\r\nفوري"));
    // The extra text follows the summary without any separator.
    EXPECT_EQ(charge.moeinTotal, QStringLiteral("براساس بارنامه شماره \r\n") + summary + QStringLiteral("فوري"));

    const Row &share = rows[1];
    EXPECT_EQ(share.kind, QStringLiteral("Driver"));
    EXPECT_EQ(share.link, QStringLiteral("1002"));
    EXPECT_EQ(share.credit, rials(25'000));
    EXPECT_EQ(share.journal, QStringLiteral("نام راننده : علي كريمي - فوري"));
    EXPECT_EQ(share.sharh, charge.sharh);

    const Row &cash = rows[2];
    EXPECT_EQ(cash.link, no);
    EXPECT_EQ(cash.credit, rials(300'000));
    EXPECT_EQ(cash.sharh, QStringLiteral("دريافت به صورت نقد بابت بارنامه شماره 1002"));
    // The voucher description is used trimmed in the journal text, while Des keeps its surrounding
    // spaces (checked below).
    EXPECT_EQ(cash.journal, QStringLiteral("طرف حساب : رضا احمدي - چک بعدا"));
    EXPECT_EQ(cash.sharhMoein, QStringLiteral("دريافت بابت بارنامه شماره 1002 به صورت نقد بر اساس سند شماره "));
    // Each payment row's Moein texts are its own Sharh or Sharh_Moein, then CRLF, then the trimmed
    // description.
    EXPECT_EQ(cash.moeinDes, cash.sharh + QStringLiteral("\r\nچک بعدا"));
    EXPECT_EQ(cash.moeinTotal, cash.sharhMoein + QStringLiteral("\r\nچک بعدا"));

    const Row &discount = rows[3];
    // The discount row follows the same pattern as the cash row and differs only in the payment
    // word.
    EXPECT_EQ(discount.credit, rials(20'000));
    EXPECT_EQ(discount.sharh, QStringLiteral("دريافت به صورت تخفيف بابت بارنامه شماره 1002"));
    EXPECT_EQ(discount.sharhMoein, QStringLiteral("دريافت بابت بارنامه شماره 1002 به صورت تخفيف بر اساس سند شماره "));

    // The voucher, the waybill's columns and the log.
    db::Query v(db(), QStringLiteral("SELECT No_THesab, ID_THesab, Barname_ID, Tarikh, N_THesab, Mablag_Daryaft, "
                                     "Mablag_Pardakht, Nagd, Cheq, Nesiye, Takhfif, Des FROM tbl_Sanad WHERE Sanad_ID = ?"));
    // The voucher is looked up by the number the save returned. It must belong to the customer and
    // to this waybill, and Mablag_Daryaft must equal the total.
    v.bind(voucher.value());
    ASSERT_TRUE(v.exec() && v.next());
    EXPECT_EQ(v.text(QStringLiteral("No_THesab")), QStringLiteral("Customer"));
    EXPECT_EQ(v.integer(QStringLiteral("ID_THesab")), customer);
    EXPECT_EQ(v.integer(QStringLiteral("Barname_ID")), id);
    EXPECT_EQ(v.text(QStringLiteral("Tarikh")), QStringLiteral("1405/02/11"));
    EXPECT_EQ(v.text(QStringLiteral("N_THesab")), QStringLiteral("رضا احمدي"));
    EXPECT_EQ(v.money(QStringLiteral("Mablag_Daryaft")), rials(320'000));
    EXPECT_EQ(v.money(QStringLiteral("Nagd")), rials(300'000));
    EXPECT_EQ(v.money(QStringLiteral("Takhfif")), rials(20'000));
    EXPECT_EQ(v.text(QStringLiteral("Des")), QStringLiteral(" چک بعدا "));

    // The waybill's money columns are written by the same save: D_Karag holds the garage share of
    // 12,500, Jame_Kol the total and H_Peyk the courier amount.
    auto w = waybill::Waybills(db(), 1).load(id).value();
    EXPECT_EQ(w.voucherNo, voucher.value());
    EXPECT_EQ(w.columns.value(QStringLiteral("N_Tasvie")).toString(), QStringLiteral("نقد + تخفيف"));
    EXPECT_EQ(w.columns.value(QStringLiteral("Tashkhis")).toString(), QStringLiteral("---"));
    EXPECT_EQ(w.columns.value(QStringLiteral("Sharh")).toString(), QStringLiteral("بابت سند شماره ") + no + QStringLiteral(" از رضا احمدي"));
    EXPECT_EQ(w.columns.value(QStringLiteral("D_Karag")).value<Money>(), rials(12'500));
    EXPECT_EQ(w.columns.value(QStringLiteral("Jame_Kol")).value<Money>(), rials(320'000));
    EXPECT_EQ(w.columns.value(QStringLiteral("H_Peyk")).value<Money>(), rials(10'000));

    // The newest log row, by ID. Its date is the waybill's own date, not the voucher's, and the
    // freight is written as bare digits.
    db::Query log(db(), QStringLiteral("SELECT User_ID, Sharh FROM tbl_Process ORDER BY ID DESC"));
    ASSERT_TRUE(log.exec() && log.next());
    EXPECT_EQ(log.integer(QStringLiteral("User_ID")), 7);
    EXPECT_EQ(log.text(QStringLiteral("Sharh")), QStringLiteral(" ثبت بارنامه جديد به شماره 1002 به تاريخ 1405/02/10\r\n نام کالا : ")
                                                     + summary + QStringLiteral("کرايه حمل : 250000"));
    expectBooksConsistent();
}

TEST_P(SettlementTest, EditingTwiceKeepsOneVoucherAndOneFreshSetOfRows)
{
    const qint64 id = confirmedWaybill(QStringLiteral("1003"));
    // A second settled waybill whose rows serve as a control: re-settling the first must leave
    // them untouched, as the later size check confirms.
    const qint64 other = confirmedWaybill(QStringLiteral("1004"));
    waybill::Settlement settler(db(), 1);
    ASSERT_TRUE(settler.settle(paidInCash(other, rials(70'000))));
    auto first = settler.settle(paidInCash(id, rials(100'000)));
    ASSERT_TRUE(first);
    const qint64 otherRows = rowsOf(other).size();

    auto in = settlement(id, rials(400'000));
    in.figures.split.cheque = rials(100'000);
    in.figures.split.credit = in.figures.total - rials(100'000);
    // The first re-post succeeds with the seen state the fixture read after the first settle.
    auto second = settler.settle(in);
    ASSERT_TRUE(second);
    // The same input again carries a seen state that is now out of date, so it is refused with the
    // message for the existing voucher.
    EXPECT_EQ(settler.settle(in).message(), accounting::Posting::changedMeanwhileMessage(first.value()))
        << "the screen's view is out of date once the voucher was re-posted";
    // Refreshing seen from the stored waybill lets the third save through.
    in.seen = seen(id);
    auto third = settler.settle(in);
    ASSERT_TRUE(second && third);
    // Editing reuses the waybill's voucher number every time, so there is still only one tbl_Sanad
    // row for the waybill.
    EXPECT_EQ(second.value(), first.value());
    EXPECT_EQ(third.value(), first.value());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Sanad WHERE Barname_ID = ?"), {id}), 1);
    const auto rows = rowsOf(id);
    // The old rows are replaced, not added to. The credit part writes no row, so three remain.
    ASSERT_EQ(rows.size(), 3u) << "charge, driver share, cheque";
    EXPECT_EQ(rows[0].debit, in.figures.total);
    EXPECT_EQ(rows[2].credit, rials(100'000));
    EXPECT_EQ(rowsOf(other).size(), std::size_t(otherRows));
    EXPECT_TRUE(value(QStringLiteral("SELECT Sharh FROM tbl_Process ORDER BY ID DESC")).toString().startsWith(
        QStringLiteral(" اصلاح بارنامه به شماره 1003 به تاريخ ")));
    // The voucher's received amount follows the latest total. raw() is compared because value()
    // yields a plain integer.
    EXPECT_EQ(value(QStringLiteral("SELECT Mablag_Daryaft FROM tbl_Sanad WHERE Sanad_ID = ?"), {first.value()}).toLongLong(),
              in.figures.total.raw());
    expectBooksConsistent();
}

TEST_P(SettlementTest, ASplitOrTotalThatDoesNotAddUpIsRefusedAndNothingIsWritten)
{
    const qint64 id = confirmedWaybill(QStringLiteral("1005"));
    auto in = paidInCash(id, rials(100'000));
    // The cash is one rial short, so the split does not add up to the total.
    in.figures.split.cash -= rials(1);
    EXPECT_FALSE(waybill::Settlement(db(), 1).settle(in));
    in = paidInCash(id, rials(100'000));
    // Raising the total and the cash together makes the split match, but the total no longer
    // equals the sum of the charges, and the save checks that as well.
    in.figures.total += rials(1);
    in.figures.split.cash += rials(1);
    EXPECT_FALSE(waybill::Settlement(db(), 1).settle(in)) << "a total that is not the sum of the charges";
    // Nothing else in this test writes, so any voucher or row here would have come from one of the
    // refused saves.
    EXPECT_EQ(vouchers(), 0);
    EXPECT_EQ(ledgerRows(), 0);
}

// A save interrupted after any of its writes leaves the books, the waybill and the log as before.
TEST_P(SettlementTest, AnInterruptedPostingLeavesNothingHalfWritten)
{
    struct Case {
        QString step;
        // Each case fails one named step at its n-th occurrence. entry 3 is the third time a
        // ledger row is written, partway through the rows.
        int occurrence;   // fail at the n-th time this step is reached
    };
    const std::vector<Case> cases = {
        {QStringLiteral("voucher"), 1}, {QStringLiteral("log"), 1},   {QStringLiteral("entry"), 1},
        {QStringLiteral("entry"), 3},   {QStringLiteral("finish"), 1},
    };
    // One already settled waybill and one fresh waybill, so every case interrupts both an edit of
    // an existing voucher and the posting of a new one.
    const qint64 settled = confirmedWaybill(QStringLiteral("2000"));
    ASSERT_TRUE(waybill::Settlement(db(), 1).settle(paidInCash(settled, rials(90'000))));
    const qint64 fresh = confirmedWaybill(QStringLiteral("2001"));

    for (const Case &c : cases) {
        for (const qint64 id : {fresh, settled}) {
            const qint64 v = vouchers(), r = ledgerRows(), l = logRows();
            // These are compared as QVariant, so a fresh waybill's null Sanad_ID must still be
            // null afterwards.
            const QVariant total = value(QStringLiteral("SELECT Jame_Kol FROM tbl_Barname_Group WHERE ID = ?"), {id});
            const QVariant voucherNo = value(QStringLiteral("SELECT Sanad_ID FROM tbl_Barname_Group WHERE ID = ?"), {id});

            // A new settler and counter for each run, so that occurrence counts start from zero
            // each time.
            waybill::Settlement settler(db(), 1);
            int reached = 0;
            settler.setStepHook([&](const QString &step) {
                if (step == c.step && ++reached == c.occurrence)
                    return Status::failure(QStringLiteral("interrupted"));
                return Status::success();
            });
            auto in = settlement(id, rials(500'000));
            // Cash, cheque and discount together take the whole total, so every payment kind
            // writes a row and every entry case has a row to interrupt.
            in.figures.split.cash = rials(100'000);
            in.figures.split.cheque = rials(100'000);
            in.figures.split.discount = in.figures.total - rials(200'000);
            EXPECT_FALSE(settler.settle(in)) << c.step.toStdString() << c.occurrence;

            EXPECT_EQ(vouchers(), v) << c.step.toStdString();
            EXPECT_EQ(ledgerRows(), r) << c.step.toStdString();
            EXPECT_EQ(logRows(), l) << c.step.toStdString();
            EXPECT_EQ(value(QStringLiteral("SELECT Jame_Kol FROM tbl_Barname_Group WHERE ID = ?"), {id}), total);
            EXPECT_EQ(value(QStringLiteral("SELECT Sanad_ID FROM tbl_Barname_Group WHERE ID = ?"), {id}), voucherNo);
            expectBooksConsistent();
        }
    }
}

// The same with a statement the database itself refuses: a trigger fails the discount row.
TEST_P(SettlementTest, AStatementRefusedByTheDatabaseLeavesNothingHalfWritten)
{
    const qint64 id = confirmedWaybill(QStringLiteral("3000"));
    // Every tbl_Moein insert whose Sharh contains the discount word is refused. PostgreSQL needs a
    // plpgsql trigger function; the other branch uses SQLite's WHEN and RAISE(ABORT) form.
    if (db().dialect().isPostgres()) {
        ASSERT_TRUE(db().execute(QStringLiteral(
            "CREATE FUNCTION refuse_discount() RETURNS trigger AS $$ BEGIN "
            "IF NEW.Sharh LIKE '%تخفيف%' THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql")));
        ASSERT_TRUE(db().execute(QStringLiteral("CREATE TRIGGER refuse_discount BEFORE INSERT ON tbl_Moein "
                                                "FOR EACH ROW EXECUTE FUNCTION refuse_discount()")));
    } else {
        ASSERT_TRUE(db().execute(QStringLiteral("CREATE TRIGGER refuse_discount BEFORE INSERT ON tbl_Moein "
                                                "WHEN NEW.Sharh LIKE '%تخفيف%' BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    }
    auto in = settlement(id, rials(100'000));
    in.figures.split.discount = rials(1'000);
    in.figures.split.cash = in.figures.total - rials(1'000);
    auto voucher = waybill::Settlement(db(), 1).settle(in);
    EXPECT_FALSE(voucher);
    // The database's refusal must reach the caller as a message that is not empty.
    EXPECT_FALSE(voucher.message().isEmpty());
    EXPECT_EQ(vouchers(), 0);
    EXPECT_EQ(ledgerRows(), 0);
    // No voucher number was left on the waybill.
    EXPECT_TRUE(value(QStringLiteral("SELECT Sanad_ID FROM tbl_Barname_Group WHERE ID = ?"), {id}).isNull());
    expectBooksConsistent();

    // The same database takes the next save once the cause is gone.
    in.figures.split.cash = in.figures.total;
    in.figures.split.discount = Money();
    EXPECT_TRUE(waybill::Settlement(db(), 1).settle(in));
    expectBooksConsistent();
}

TEST_P(SettlementTest, StoredSettlementFillsTheEditScreen)
{
    const qint64 id = confirmedWaybill(QStringLiteral("4000"));
    auto in = settlement(id, rials(100'000), {}, QStringLiteral("توضيح سند"));
    in.figures.charges.goodsValue = rials(300'000'000);
    in.figures.split.cash = in.figures.total;
    auto voucher = waybill::Settlement(db(), 1).settle(in);
    ASSERT_TRUE(voucher);
    // Reading the settlement back gives everything the edit screen shows. That includes the value
    // of goods, which is kept even though it is not part of the total, and the driver share of 10
    // percent of 100,000.
    auto stored = waybill::Settlement(db(), 1).stored(id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->voucherNo, voucher.value());
    EXPECT_EQ(stored->voucherDate, QStringLiteral("1405/02/11"));
    EXPECT_EQ(stored->description, QStringLiteral("توضيح سند"));
    EXPECT_EQ(stored->figures.charges.goodsValue, rials(300'000'000));
    EXPECT_EQ(stored->figures.total, in.figures.total);
    EXPECT_EQ(stored->figures.shares.driver, rials(10'000));
    EXPECT_EQ(stored->figures.split.cash, in.figures.total);
}

// A settled waybill opened again shows its stored figures, however the office's rates changed
// since; once its driver changes it is worked out again with today's rates (the charges and the
// split stay as stored) and the change is named. A changed charge is worked out the same way.
TEST_P(SettlementTest, AReopenedSettlementKeepsItsFiguresUntilTheDriverOrAChargeChanges)
{
    const qint64 id = confirmedWaybill(QStringLiteral("4100"));
    ASSERT_TRUE(waybill::Settlement(db(), 1).settle(paidInCash(id, rials(1'000'000))));
    // The new driver's 20 percent doubles the share on the 1,000,000 freight, from 100,000 to
    // 200,000.
    const qint64 second = insert(QStringLiteral("tbl_Driver"), {{QStringLiteral("Full_Name"), QStringLiteral("حسن رضايي")},
                                                               {QStringLiteral("Driver_Darsad"), 20.0}});
    // These are the opening and closing texts of the changes message expected when the figures are
    // worked again.
    const QString opening = QStringLiteral("ارقام با نرخ ها و راننده فعلي دوباره حساب شد: ");
    const QString settleAgain = QStringLiteral(" مبالغ دريافتي را با جمع کل تازه برابر کنيد.");

    struct Case {
        const char *what;
        std::function<void()> change;   // applied on top of the earlier cases
        Money driverShare, total;
        QString changes;
    };
    // The cases build on one another. The garage percentage set to 6 in the second case first
    // shows up in the third, once the new driver forces the figures to be worked again.
    const std::vector<Case> cases = {
        {"nothing", [] {}, rials(100'000), rials(1'180'000), QString()},
        {"the office's garage percentage: the stored figures stand",
         [&] {
             auto office = core::OfficeSettings::load(db()).value();
             office.garagePercent = 6;
             ASSERT_TRUE(office.save(db()));
         },
         rials(100'000), rials(1'180'000), QString()},
        {"the driver",
         [&] {
             auto e = entry(QStringLiteral("4100"));
             e.driverId = second;
             ASSERT_TRUE(waybill::Waybills(db(), 1).confirm(id, e));
         },
         rials(200'000), rials(1'290'000),
         opening + QStringLiteral("راننده از علي كريمي به حسن رضايي، سهم گاراژ از 50,000 به 60,000، "
                                  "سهم راننده از 100,000 به 200,000، جمع کل از 1,180,000 به 1,290,000.")
             + settleAgain},
    };
    // Declared outside the loop, so the blocks below work from the state after the driver change.
    waybill::StoredSettlement stored;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        stored = waybill::Settlement(db(), 1).stored(id).value();
        // The rates are loaded for the waybill's current driver, which is the new driver once the
        // third case has run.
        auto rates = SettlementRates::load(db(), stored.driverId).value();
        const waybill::SettlementReview review = SettlementCalc::review(stored, rates);
        EXPECT_EQ(review.figures.charges.freight, rials(1'000'000));
        EXPECT_EQ(review.figures.shares.driver, c.driverShare);
        EXPECT_EQ(review.figures.total, c.total);
        // The stored split of 1,180,000 is kept, so after the driver change it no longer matches
        // the new total, which is why the message asks for it to be made equal.
        EXPECT_EQ(review.figures.split.cash, rials(1'180'000)) << "the split as stored";
        EXPECT_EQ(review.changes, c.changes);
    }

    // A charge typed anew is worked out with today's rates, and said so even where no figure moved.
    {
        auto rates = SettlementRates::load(db(), stored.driverId).value();
        Charges courier = stored.figures.charges;
        courier.courier = rials(5'000);
        const auto reworked = SettlementCalc::rework(stored, courier, rates);
        // 1,290,000 plus the 5,000 courier amount.
        EXPECT_EQ(reworked.figures.total, rials(1'295'000));
        EXPECT_TRUE(reworked.changes.startsWith(SettlementCalc::reworkedText())) << reworked.changes.toStdString();
        // Reworking with unchanged charges still starts with the reworked text.
        const auto same = SettlementCalc::rework(stored, stored.figures.charges, rates);
        EXPECT_TRUE(same.changes.startsWith(SettlementCalc::reworkedText()));
    }

    // Saved with the split made to add up: the new driver is credited with his own share.
    auto rates = SettlementRates::load(db(), second).value();
    waybill::SettlementInput in;
    in.waybillId = id;
    in.voucherDate = stored.voucherDate;
    in.figures = SettlementCalc::review(stored, rates).figures;
    in.figures.split.cash = in.figures.total;
    // The seen state taken after the driver change, so the save is not refused as out of date.
    in.seen = stored.seen;
    ASSERT_TRUE(waybill::Settlement(db(), 1).settle(in));
    const auto rows = rowsOf(id);
    ASSERT_EQ(rows.size(), 3u) << "charge, driver share, cash";
    EXPECT_EQ(rows[1].party, second);
    EXPECT_EQ(rows[1].credit, rials(200'000));
    // Once saved, reviewing with the same rates finds nothing to report.
    EXPECT_EQ(SettlementCalc::review(waybill::Settlement(db(), 1).stored(id).value(), rates).changes, QString());
    expectBooksConsistent();
}

// An edit kept aside is written by the settlement's save: with a number another waybill carries,
// or without goods, the save is refused with the entry screen's message and writes nothing.
TEST_P(SettlementTest, AnEditSavedWithTheSettlementIsCheckedLikeConfirm)
{
    // This waybill only occupies number 4200 for the duplicate case.
    confirmedWaybill(QStringLiteral("4200"));
    // With true, this waybill has two goods lines, which the size check below relies on.
    const qint64 id = confirmedWaybill(QStringLiteral("4201"), true);
    ASSERT_TRUE(waybill::Settlement(db(), 1).settle(paidInCash(id, rials(100'000))));
    const auto lines = waybill::Waybills(db(), 1).lines(id).value();
    // A snapshot of the ledger rows, used to show that neither refused save wrote any.
    const qint64 rows = count(QStringLiteral("SELECT COUNT(*) FROM tbl_Moein"));

    struct Case {
        const char *what;
        QString number;
        std::vector<waybill::GoodsLine> lines;
        QString message;
    };
    const Case cases[] = {
        {"a number in use", QStringLiteral("4200"), lines, waybill::Waybills::duplicateMessage(QStringLiteral("4200"), QStringLiteral("رضا احمدي"))},
        {"no goods", QStringLiteral("4202"), {}, waybill::Waybills::noGoodsMessage()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto in = paidInCash(id, rials(200'000));
        // The edit travels with the settlement input, so the save writes the edit and the
        // settlement together or not at all.
        in.edit = waybill::WaybillEdit{entry(c.number), c.lines};
        auto saved = waybill::Settlement(db(), 1).settle(in);
        ASSERT_FALSE(saved);
        EXPECT_EQ(saved.message(), c.message);
        // The number, the lines and the ledger all stay as they were, so a refused edit leaves the
        // settlement untouched too.
        EXPECT_EQ(waybill::Waybills(db(), 1).load(id)->number, QStringLiteral("4201"));
        EXPECT_EQ(waybill::Waybills(db(), 1).lines(id)->size(), 2u);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Moein")), rows);
    }
    expectBooksConsistent();
}
