// The waybill store on both engines: the proposed number, goods lines, the checks of Confirm with
// their exact messages, what Confirm stores, Cancel, the editing snapshot, deletion with the
// waybill's voucher and ledger rows, the exit clean-up, and two seats confirming one number.
#include "WaybillFixture.h"

#include "accounting/Posting.h"

#include <optional>

using namespace tavo;
using test::rials;
using waybill::Waybills;

class WaybillsTest : public test::WaybillFixture {};

INSTANTIATE_TEST_SUITE_P(Engines, WaybillsTest, ::testing::ValuesIn(test::engines()));

TEST_P(WaybillsTest, ProposedNumberFollowsTheLatestNumberedWaybill)
{
    Waybills store(db(), 1);
    EXPECT_EQ(store.proposedNumber().value(), QString()) << "the first waybill of a year is typed";

    struct Case {
        QStringList numbers;   // in the order entered
        QString proposed;
    };
    const std::vector<Case> cases = {
        {{QStringLiteral("1200")}, QStringLiteral("1201")},
        // The latest entered, not the highest.
        {{QStringLiteral("1200"), QStringLiteral("5")}, QStringLiteral("6")},
        {{QStringLiteral("0099")}, QStringLiteral("100")},
        {{QStringLiteral("99999999999999999999")}, QStringLiteral("100000000000000000000")},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(db().execute(QStringLiteral("DELETE FROM tbl_Barname_Group")));
        for (const QString &n : c.numbers)
            insert(QStringLiteral("tbl_Barname_Group"), {{QStringLiteral("ID_Barname"), n}});
        // A waybill still being entered on another seat does not count.
        ASSERT_TRUE(store.start(QStringLiteral("1405/02/10")));
        EXPECT_EQ(store.proposedNumber().value(), c.proposed) << c.numbers.join(u',').toStdString();
    }
}

TEST_P(WaybillsTest, StartAppendsAnUnfinishedRowAndLinesAreAddedEditedAndDeleted)
{
    Waybills store(db(), 1);
    auto id = store.start(QStringLiteral("1405/02/10"));
    ASSERT_TRUE(id);
    EXPECT_EQ(value(QStringLiteral("SELECT Tarikh FROM tbl_Barname_Group WHERE ID = ?"), {id.value()}).toString(),
              QStringLiteral("1405/02/10"));
    EXPECT_TRUE(value(QStringLiteral("SELECT ID_Barname FROM tbl_Barname_Group WHERE ID = ?"), {id.value()}).isNull());

    auto first = store.addLine(id.value(), rice);
    auto second = store.addLine(id.value(), tea);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->radif, 1);
    EXPECT_EQ(second->radif, 2);
    ASSERT_TRUE(store.setLineAmounts(second->lineId, 7, 1.25));
    EXPECT_FALSE(store.setLineAmounts(second->lineId, -1, 0)) << "a negative count is refused";

    auto lines = store.lines(id.value()).value();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].goodsId, rice.id);
    EXPECT_EQ(lines[0].goodsName, rice.name);
    EXPECT_EQ(lines[0].unit, QStringLiteral("کيسه"));
    EXPECT_EQ(lines[0].count, 0);
    EXPECT_EQ(lines[0].weight, 0.0);
    EXPECT_EQ(lines[1].count, 7);
    EXPECT_EQ(lines[1].weight, 1.25);

    ASSERT_TRUE(store.deleteLine(first->lineId));
    EXPECT_EQ(store.lines(id.value())->size(), 1u);
    EXPECT_FALSE(store.addLine(id.value() + 1000, rice)) << "no line for a waybill that is not there";
}

TEST_P(WaybillsTest, ConfirmStoresTheChosenRecordsAndTheGoodsList)
{
    const qint64 id = confirmedWaybill(QStringLiteral("1001"), true, QStringLiteral("شکستني"));
    auto w = Waybills(db(), 1).load(id);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->number, QStringLiteral("1001"));
    EXPECT_EQ(w->date, QStringLiteral("1405/02/10"));
    EXPECT_EQ(w->sender, QStringLiteral(" شرکت آلفا "));
    EXPECT_EQ(w->senderId, sender);
    EXPECT_EQ(w->receiver, QStringLiteral("فروشگاه بتا"));
    EXPECT_EQ(w->origin, QStringLiteral("تهران"));
    EXPECT_EQ(w->destination, QStringLiteral("مشهد"));
    EXPECT_EQ(w->customer, QStringLiteral("رضا احمدي"));
    EXPECT_EQ(w->customerId, customer);
    EXPECT_EQ(w->customerTel, QStringLiteral("09121234567"));
    EXPECT_EQ(w->driver, QStringLiteral("علي كريمي"));
    EXPECT_EQ(w->vehicle, QStringLiteral("کاميون"));
    EXPECT_EQ(w->plate, QStringLiteral("12ع345"));
    EXPECT_EQ(w->plateRegion, QStringLiteral("22"));
    EXPECT_EQ(w->description, QStringLiteral("شکستني"));
    EXPECT_EQ(w->goodsList, QStringLiteral("برنج\r\nچاي\r\n"));
    EXPECT_FALSE(w->voucherNo);

    EXPECT_EQ(Waybills::summaryText(w.value(), Waybills(db(), 1).lines(id).value()),
              QStringLiteral("فرستنده : شرکت آلفا\r\nگيرنده : فروشگاه بتا\r\nمبدا : تهران\r\nمقصد : مشهد\r\n"
                             "نام کالا : برنج --- وزن : 2.5 تن \r\nنام کالا : چاي --- وزن : 0.75 تن \r\n"));
}

TEST_P(WaybillsTest, ConfirmRefusesADuplicateNumberAndAWaybillWithoutGoods)
{
    confirmedWaybill(QStringLiteral("1001"));
    Waybills store(db(), 1);
    const qint64 id = store.start(QStringLiteral("1405/02/10")).value();

    Status empty = store.confirm(id, entry(QStringLiteral("1002")));
    EXPECT_EQ(empty.message(), QStringLiteral(".کالايي درج نشده است"));

    addLine(id, rice, 1, 1);
    Status dup = store.confirm(id, entry(QStringLiteral("1001")));
    EXPECT_EQ(dup.message(), QStringLiteral(".شماره بارنامه وارد شده تکراري مي باشد\n"
                                            ".شماره بارنامه  ' 1001 '  قبلا به نام  ' رضا احمدي '  ثبت شده است"));
    EXPECT_TRUE(value(QStringLiteral("SELECT ID_Barname FROM tbl_Barname_Group WHERE ID = ?"), {id}).isNull())
        << "nothing is written";

    ASSERT_TRUE(store.confirm(id, entry(QStringLiteral("1002"))));
    EXPECT_TRUE(store.confirm(id, entry(QStringLiteral("1002")))) << "its own number is no duplicate";
    EXPECT_FALSE(store.confirm(id, entry(QString()))) << "an empty number";
}

TEST_P(WaybillsTest, CancelRemovesTheUnfinishedWaybillWithItsLinesButNeverASettledOne)
{
    Waybills store(db(), 1);
    const qint64 id = store.start(QStringLiteral("1405/02/10")).value();
    addLine(id, rice, 1, 1);
    const qint64 kept = confirmedWaybill(QStringLiteral("7"));
    ASSERT_TRUE(store.cancelEntry(id));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Barname_Group WHERE ID = ?"), {id}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Barname WHERE ID = ?"), {id}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Barname WHERE ID = ?"), {kept}), 1);

    ASSERT_TRUE(waybill::Settlement(db(), 1).settle(paidInCash(kept, rials(100'000))));
    EXPECT_FALSE(store.cancelEntry(kept));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Barname_Group WHERE ID = ?"), {kept}), 1);
}

TEST_P(WaybillsTest, RestoreWritesBackTheSnapshotOfAnyNumberOfLines)
{
    const qint64 id = confirmedWaybill(QStringLiteral("500"));
    for (int i = 0; i < 24; ++i)
        addLine(id, tea, i, i / 4.0);
    Waybills store(db(), 1);
    auto snap = store.snapshot(id);
    ASSERT_TRUE(snap);
    const auto before = store.lines(id).value();
    ASSERT_EQ(before.size(), 25u);

    // The editing screen changes the number and deletes a line, then the user cancels.
    ASSERT_TRUE(store.deleteLine(before[3].lineId));
    ASSERT_TRUE(store.confirm(id, entry(QStringLiteral("501"))));
    ASSERT_TRUE(store.restore(snap.value(), true, true));

    EXPECT_EQ(store.load(id)->number, QStringLiteral("500"));
    const auto after = store.lines(id).value();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].radif, before[i].radif);
        EXPECT_EQ(after[i].goodsName, before[i].goodsName);
        EXPECT_EQ(after[i].count, before[i].count);
        EXPECT_EQ(after[i].weight, before[i].weight);
        EXPECT_EQ(after[i].unit, before[i].unit);
    }
}

TEST_P(WaybillsTest, DeletingASettledWaybillRemovesItsVoucherRowsAndLinesAndLogsOnce)
{
    const qint64 gone = confirmedWaybill(QStringLiteral("12"));
    const qint64 kept = confirmedWaybill(QStringLiteral("13"));
    waybill::Settlement settler(db(), 1);
    ASSERT_TRUE(settler.settle(paidInCash(gone, rials(200'000))));
    ASSERT_TRUE(settler.settle(paidInCash(kept, rials(300'000))));
    const qint64 logs = count(QStringLiteral("SELECT COUNT(*) FROM tbl_Process"));
    const qint64 keptRows = count(QStringLiteral("SELECT COUNT(*) FROM tbl_Moein WHERE Barname_ID = ?"), {kept});

    ASSERT_TRUE(Waybills(db(), 1).remove(gone));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Barname_Group WHERE ID = ?"), {gone}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Barname WHERE ID = ?"), {gone}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Sanad WHERE Barname_ID = ?"), {gone}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Moein WHERE Barname_ID = ?"), {gone}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Moein WHERE Barname_ID = ?"), {kept}), keptRows);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Process")), logs + 1);
    EXPECT_EQ(value(QStringLiteral("SELECT Sharh FROM tbl_Process ORDER BY ID DESC")).toString(),
              QStringLiteral(" حذف بارنامه شماره 12 به تاريخ 1405/02/10"));
    expectBooksConsistent();

    // A waybill without a voucher is deleted without error.
    const qint64 unsettled = confirmedWaybill(QStringLiteral("14"));
    EXPECT_TRUE(Waybills(db(), 1).remove(unsettled));
}

TEST_P(WaybillsTest, AFailedDeletionLeavesEverything)
{
    const qint64 id = confirmedWaybill(QStringLiteral("12"));
    ASSERT_TRUE(waybill::Settlement(db(), 1).settle(paidInCash(id, rials(200'000))));
    const qint64 rows = count(QStringLiteral("SELECT COUNT(*) FROM tbl_Moein"));
    Waybills store(db(), 1);
    store.setStepHook([](const QString &step) {
        return step == QLatin1String("waybill") ? Status::failure(QStringLiteral("interrupted")) : Status::success();
    });
    EXPECT_FALSE(store.remove(id));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Moein")), rows);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Barname WHERE ID = ?"), {id}), 1);
    expectBooksConsistent();
}

TEST_P(WaybillsTest, ExitCleanUpRemovesOnlyUnfinishedWaybillsAndStrayLines)
{
    Waybills store(db(), 1);
    const qint64 unfinished = store.start(QStringLiteral("1405/02/10")).value();
    addLine(unfinished, rice, 1, 1);
    const qint64 confirmed = confirmedWaybill(QStringLiteral("20"));
    const qint64 settled = confirmedWaybill(QStringLiteral("21"));
    ASSERT_TRUE(waybill::Settlement(db(), 1).settle(paidInCash(settled, rials(50'000))));
    insert(QStringLiteral("tbl_Barname"), {{QStringLiteral("ID"), 0}, {QStringLiteral("Kala_Name"), QStringLiteral("x")}});

    ASSERT_TRUE(Waybills::removeUnfinished(db()));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Barname_Group WHERE ID = ?"), {unfinished}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Barname WHERE ID = ? OR ID = 0"), {unfinished}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Barname_Group WHERE ID IN (?, ?)"), {confirmed, settled}), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Barname WHERE ID IN (?, ?)"), {confirmed, settled}), 2);
}

TEST_P(WaybillsTest, KeysBeyondThirtyTwoBitsWorkThroughEntryAndSettlement)
{
    const qint64 big = 5'000'000'000LL;
    insert(QStringLiteral("tbl_Barname_Group"), {{QStringLiteral("ID"), big}, {QStringLiteral("Tarikh"), QStringLiteral("1405/02/10")}});
    addLine(big, rice, 2, 1);
    Waybills store(db(), 1);
    ASSERT_TRUE(store.confirm(big, entry(QStringLiteral("900"))));
    auto voucher = waybill::Settlement(db(), 1).settle(paidInCash(big, rials(80'000)));
    ASSERT_TRUE(voucher) << voucher.status().detail().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Moein WHERE Barname_ID = ?"), {big}), 3);
    expectBooksConsistent();
}

// Two seats on one database file (or server), each with a waybill started and a line of goods on
// it, confirm the same number.
class TwoSeatsTest : public test::WaybillFixture {
protected:
    void SetUp() override
    {
        WaybillFixture::SetUp();
        if (HasFatalFailure())
            return;
        auto other = db::Database::open(temp->location());
        ASSERT_TRUE(other) << other.status().detail().toStdString();
        seatB = other.value();
        a.emplace(db(), 1);
        b.emplace(*seatB, 2);
        idA = a->start(QStringLiteral("1405/02/10")).value();
        idB = b->start(QStringLiteral("1405/02/10")).value();
        addLine(idA, rice, 1, 1);
        addLine(idB, tea, 1, 1);
    }

    db::DatabasePtr seatB;
    std::optional<Waybills> a, b;   // on seat A (this fixture's connection) and on seat B
    qint64 idA = 0, idB = 0;
};

INSTANTIATE_TEST_SUITE_P(Engines, TwoSeatsTest, ::testing::ValuesIn(test::engines()));

TEST_P(TwoSeatsTest, TheSecondSeatToConfirmANumberGetsTheDuplicateMessage)
{
    ASSERT_TRUE(a->confirm(idA, entry(QStringLiteral("3000"))));
    EXPECT_EQ(b->confirm(idB, entry(QStringLiteral("3000"))).message(), Waybills::duplicateMessage(QStringLiteral("3000"), QStringLiteral("رضا احمدي")));
}

TEST_P(TwoSeatsTest, AtTheSameMomentTheDatabaseRefusesTheSecondWithTheDuplicateMessage)
{
    // Seat B has found the number free; before it writes, seat A stores the same number.
    Status storedByA;
    b->setStepHook([&](const QString &step) {
        if (step == QLatin1String("checked"))
            storedByA = a->confirm(idA, entry(QStringLiteral("3000")));
        return Status::success();
    });
    Status s = b->confirm(idB, entry(QStringLiteral("3000")));
    ASSERT_TRUE(storedByA) << storedByA.detail().toStdString();
    EXPECT_EQ(s.message(), Waybills::duplicateMessage(QStringLiteral("3000"), QStringLiteral("رضا احمدي")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Barname_Group WHERE ID_Barname = ?"), {QStringLiteral("3000")}), 1);
    EXPECT_TRUE(value(QStringLiteral("SELECT ID_Barname FROM tbl_Barname_Group WHERE ID = ?"), {idB}).isNull());
}
