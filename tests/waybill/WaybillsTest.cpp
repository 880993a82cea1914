// The waybill store on both engines: the proposed number, goods lines, the checks of Confirm with
// their exact messages, what Confirm stores and keeps, goods renamed on waybills, Cancel,
// deletion with the waybill's voucher and ledger rows, the exit clean-up, and
// two seats confirming one number.
#include "WaybillFixture.h"

#include "accounting/Posting.h"
#include "db/Transaction.h"

#include <QThread>
#include <optional>

using namespace tavo;
using test::rials;
using waybill::Waybills;

class WaybillsTest : public test::WaybillFixture {};

// Each TEST_P runs once per engine in test::engines().
INSTANTIATE_TEST_SUITE_P(Engines, WaybillsTest, ::testing::ValuesIn(test::engines()));

TEST_P(WaybillsTest, ProposedNumberFollowsTheLatestWaybillAndPassesOverNumbersTaken)
{
    // One store is reused across all the cases below.
    Waybills store(db(), 1);
    // With no waybill stored, no number is proposed, so the first one must be typed.
    EXPECT_EQ(store.proposedNumber().value(), QString()) << "the first waybill of a year is typed";

    struct Case {
        QStringList numbers;   // in the order entered
        QString proposed;
    };
    // Worked cases: after 6, 7, 5, the next after 5 is 6, which is taken, then 7, which is taken,
    // so 8. After 0099, 100, 98, the next 99 is taken as 0099 and 100 is taken, so 101. Twenty
    // nines grow to twenty-one digits, beyond any 64-bit integer.
    const std::vector<Case> cases = {
        {{QStringLiteral("1200")}, QStringLiteral("1201")},
        // A new booklet of lower numbers: the office goes on from the latest entered.
        {{QStringLiteral("1200"), QStringLiteral("5")}, QStringLiteral("6")},
        {{QStringLiteral("99"), QStringLiteral("100")}, QStringLiteral("101")},
        // Numbers already taken are passed over, compared as numbers, not as text.
        {{QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("5")}, QStringLiteral("8")},
        {{QStringLiteral("0099"), QStringLiteral("100"), QStringLiteral("98")}, QStringLiteral("101")},
        {{QStringLiteral("00120"), QStringLiteral("119")}, QStringLiteral("121")},
        {{QStringLiteral("99999999999999999999")}, QStringLiteral("100000000000000000000")},
    };
    for (const Case &c : cases) {
        // The table is emptied so that each case sees only its own numbers.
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
    // start returns the new row's ID. The row holds the date and no number until it is confirmed.
    auto id = store.start(QStringLiteral("1405/02/10"));
    ASSERT_TRUE(id);
    EXPECT_EQ(value(QStringLiteral("SELECT Tarikh FROM tbl_Barname_Group WHERE ID = ?"), {id.value()}).toString(),
              QStringLiteral("1405/02/10"));
    EXPECT_TRUE(value(QStringLiteral("SELECT ID_Barname FROM tbl_Barname_Group WHERE ID = ?"), {id.value()}).isNull());

    // Lines are numbered 1, 2 in the order they are added.
    auto first = store.addLine(id.value(), rice);
    auto second = store.addLine(id.value(), tea);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->radif, 1);
    EXPECT_EQ(second->radif, 2);
    // setLineAmounts takes the line's ID, then the count and the weight.
    ASSERT_TRUE(store.setLineAmounts(second->lineId, 7, 1.25));
    EXPECT_FALSE(store.setLineAmounts(second->lineId, -1, 0)) << "a negative count is refused";

    // The line that was never edited keeps count 0 and weight 0. Its unit comes from the goods
    // record.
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
    // Adding a line to an ID with no waybill fails instead of leaving a stray line.
    EXPECT_FALSE(store.addLine(id.value() + 1000, rice)) << "no line for a waybill that is not there";
}

TEST_P(WaybillsTest, ConfirmStoresTheChosenRecordsAndTheGoodsList)
{
    // The third argument becomes the waybill's description.
    const qint64 id = confirmedWaybill(QStringLiteral("1001"), true, QStringLiteral("شکستني"));
    auto w = Waybills(db(), 1).load(id);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->number, QStringLiteral("1001"));
    EXPECT_EQ(w->date, QStringLiteral("1405/02/10"));
    // The sender is stored with blanks around it, exactly as the sender record holds it.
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
    // The goods list has one name per line, and each line ends in CRLF, the last one included.
    EXPECT_EQ(w->goodsList, QStringLiteral("برنج\r\nچاي\r\n"));
    EXPECT_FALSE(w->voucherNo);

    // summaryText trims the names, writes one labelled line per party, then one line per goods
    // item with its weight in tons. Each line ends in a blank and CRLF.
    EXPECT_EQ(Waybills::summaryText(w.value(), Waybills(db(), 1).lines(id).value()),
              QStringLiteral("فرستنده : شرکت آلفا\r\nگيرنده : فروشگاه بتا\r\nمبدا : تهران\r\nمقصد : مشهد\r\n"
                             "نام کالا : برنج --- وزن : 2.5 تن \r\nنام کالا : چاي --- وزن : 0.75 تن \r\n"));
}

// Confirming a stored waybill again keeps the names it carries for the records it still names
// (a driver's name kept by hand, the vehicle it travelled with); a record chosen anew brings its own.
TEST_P(WaybillsTest, ReconfirmingKeepsTheStoredCopiesOfTheRecordsLeftUnchanged)
{
    const qint64 id = confirmedWaybill(QStringLiteral("1001"));
    // The driver's name and plate change, and the record is flagged as entered by hand. The
    // receiver's name and the customer's mobile also change.
    ASSERT_TRUE(db::updateRow(db(), QStringLiteral("tbl_Driver"), driver,
                              {{QStringLiteral("Full_Name"), QStringLiteral("علي كريمي پور")},
                               {QStringLiteral("Pelak"), QStringLiteral("99ب999")},
                               {QStringLiteral("Sabt_Dasti"), db().dialect().boolValue(true)}}));
    ASSERT_TRUE(db::updateRow(db(), QStringLiteral("tbl_Barname_Group"), id,
                              {{QStringLiteral("N_Driver"), QStringLiteral("علي كريمي (دستي)")}}));
    ASSERT_TRUE(db::updateRow(db(), QStringLiteral("tbl_Girande"), receiver,
                              {{QStringLiteral("Girande"), QStringLiteral("فروشگاه بتاي نو")}}));
    ASSERT_TRUE(db::updateRow(db(), QStringLiteral("tbl_THesab"), customer, {{QStringLiteral("Mobile"), QStringLiteral("0912000")}}));

    Waybills store(db(), 1);
    // Confirming again with the same record IDs keeps the stored driver name, plate, receiver and
    // phone, but takes the new description.
    ASSERT_TRUE(store.confirm(id, entry(QStringLiteral("1001"), QStringLiteral("اصلاح"))));
    auto w = store.load(id).value();
    EXPECT_EQ(w.driver, QStringLiteral("علي كريمي (دستي)"));
    EXPECT_EQ(w.plate, QStringLiteral("12ع345"));
    EXPECT_EQ(w.receiver, QStringLiteral("فروشگاه بتا"));
    EXPECT_EQ(w.customerTel, QStringLiteral("09121234567"));
    EXPECT_EQ(w.description, QStringLiteral("اصلاح"));

    // Another driver and another receiver chosen: their names come from the base records.
    const qint64 second = insert(QStringLiteral("tbl_Driver"), {{QStringLiteral("Full_Name"), QStringLiteral("حسن رضايي")},
                                                               {QStringLiteral("Pelak"), QStringLiteral("45ج678")}});
    const qint64 otherReceiver = insert(QStringLiteral("tbl_Girande"), {{QStringLiteral("Girande"), QStringLiteral("انبار دلتا")}});
    auto changed = entry(QStringLiteral("1001"));
    changed.driverId = second;
    changed.receiverId = otherReceiver;
    ASSERT_TRUE(store.confirm(id, changed));
    w = store.load(id).value();
    EXPECT_EQ(w.driverId, second);
    EXPECT_EQ(w.driver, QStringLiteral("حسن رضايي"));
    EXPECT_EQ(w.plate, QStringLiteral("45ج678"));
    EXPECT_EQ(w.receiver, QStringLiteral("انبار دلتا"));
    EXPECT_EQ(w.customerTel, QStringLiteral("09121234567"));
}

// Renaming a goods item replaces its name where it stands as a whole name: on the waybill lines,
// in the goods lists and in the ledger texts of the waybills that carry it.
TEST_P(WaybillsTest, RenamingGoodsReplacesWholeNamesOnly)
{
    // Names that contain one another, and a sender whose name contains the goods name.
    ASSERT_TRUE(db::updateRow(db(), QStringLiteral("tbl_Frestande"), sender, {{QStringLiteral("Frestande"), QStringLiteral("پخش چاي")}}));
    // Each goods item is inserted with the given name and an empty unit.
    auto goods = [&](const QString &name) {
        return waybill::GoodsChoice{insert(QStringLiteral("tbl_Kala"), {{QStringLiteral("Kala_Name"), name}}), name, QString()};
    };
    // Each of the three names contains tea's name but is not that name, so none of them may
    // change.
    const waybill::GoodsChoice green = goods(QStringLiteral("چاي سبز")), black = goods(QStringLiteral("سياه چاي")),
                               teapot = goods(QStringLiteral("چايي"));
    struct Case {
        std::vector<waybill::GoodsChoice> lines;
        QString goodsList;   // Kalaha after tea ("چاي") is renamed "قهوه"
        int renamedLines;    // "نام کالا : قهوه --- " in each ledger text of the waybill's charge
    };
    // renamedLines counts tea's lines: the fourth case has three of them, and the last case has
    // none.
    const std::vector<Case> cases = {
        {{tea}, QStringLiteral("قهوه\r\n"), 1},
        {{tea, green}, QStringLiteral("قهوه\r\nچاي سبز\r\n"), 1},
        {{green, tea, black}, QStringLiteral("چاي سبز\r\nقهوه\r\nسياه چاي\r\n"), 1},
        {{tea, tea, teapot, tea}, QStringLiteral("قهوه\r\nقهوه\r\nچايي\r\nقهوه\r\n"), 3},
        {{green, black, teapot}, QStringLiteral("چاي سبز\r\nسياه چاي\r\nچايي\r\n"), 0},
    };
    std::vector<qint64> ids;
    int number = 500;
    // Each case gets its own waybill with a number from 501 up. Each is settled, so it has a
    // charge row whose texts must change too.
    for (const Case &c : cases) {
        Waybills store(db(), 1);
        const qint64 id = store.start(QStringLiteral("1405/02/10")).value();
        for (const waybill::GoodsChoice &g : c.lines)
            addLine(id, g, 1, 1);
        ASSERT_TRUE(store.confirm(id, entry(QString::number(++number))));
        ASSERT_TRUE(waybill::Settlement(db(), 1).settle(paidInCash(id, rials(10'000))));
        ids.push_back(id);
    }

    // The test's own transaction wraps the rename, and the rename only sees a database in a
    // transaction.
    db::Transaction tx(db());
    // The old name is passed with blanks and still matches. The sender's name, which contains it,
    // stays as it is.
    ASSERT_TRUE(Waybills::renameGoodsCopies(db(), tea.id, QStringLiteral(" چاي "), QStringLiteral("قهوه")));
    ASSERT_TRUE(tx.commit());

    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const Case &c = cases[i];
        auto w = Waybills(db(), 1).load(ids[i]).value();
        EXPECT_EQ(w.goodsList, c.goodsList);
        const auto lines = Waybills(db(), 1).lines(ids[i]).value();
        ASSERT_EQ(lines.size(), c.lines.size());
        for (std::size_t l = 0; l < lines.size(); ++l)
            EXPECT_EQ(lines[l].goodsName, c.lines[l].id == tea.id ? QStringLiteral("قهوه") : c.lines[l].name);
        // The charge row's texts are the summary as it would be made now.
        const QString summary = Waybills::summaryText(w, lines).trimmed();
        EXPECT_EQ(summary.count(QStringLiteral("نام کالا : قهوه --- ")), c.renamedLines);
        EXPECT_TRUE(summary.startsWith(QStringLiteral("فرستنده : پخش چاي\r\n")));
        // The charge row is the waybill's ledger row with a debit above zero.
        db::Query q(db(), QStringLiteral("SELECT Sharh_Moein, Moein_Total FROM tbl_Moein WHERE Barname_ID = ? AND Bed > 0"));
        q.bind(ids[i]);
        ASSERT_TRUE(q.exec() && q.next());
        EXPECT_EQ(q.text(QStringLiteral("Sharh_Moein")), QStringLiteral("براساس بارنامه شماره \r\n") + summary);
        EXPECT_EQ(q.text(QStringLiteral("Moein_Total")), QStringLiteral("براساس بارنامه شماره \r\n") + summary);
    }
    // The ledger must still balance after the texts change.
    expectBooksConsistent();
}

TEST_P(WaybillsTest, ConfirmRefusesADuplicateNumberAndAWaybillWithoutGoods)
{
    confirmedWaybill(QStringLiteral("1001"));
    Waybills store(db(), 1);
    const qint64 id = store.start(QStringLiteral("1405/02/10")).value();

    // No goods line has been added yet, so the goods check fails before the free number 1002 is
    // ever checked.
    Status empty = store.confirm(id, entry(QStringLiteral("1002")));
    EXPECT_EQ(empty.message(), QStringLiteral(".کالايي درج نشده است"));

    addLine(id, rice, 1, 1);
    Status dup = store.confirm(id, entry(QStringLiteral("1001")));
    // The duplicate message has two lines: the refusal, then the number and the customer it was
    // stored under.
    EXPECT_EQ(dup.message(), QStringLiteral(".شماره بارنامه وارد شده تکراري مي باشد\n"
                                            ".شماره بارنامه  ' 1001 '  قبلا به نام  ' رضا احمدي '  ثبت شده است"));
    EXPECT_TRUE(value(QStringLiteral("SELECT ID_Barname FROM tbl_Barname_Group WHERE ID = ?"), {id}).isNull())
        << "nothing is written";

    ASSERT_TRUE(store.confirm(id, entry(QStringLiteral("1002"))));
    // Confirming a waybill under the number it already holds counts as no duplicate.
    EXPECT_TRUE(store.confirm(id, entry(QStringLiteral("1002")))) << "its own number is no duplicate";
    EXPECT_FALSE(store.confirm(id, entry(QString()))) << "an empty number";
}

TEST_P(WaybillsTest, CancelRemovesTheUnfinishedWaybillWithItsLinesButNeverASettledOne)
{
    Waybills store(db(), 1);
    const qint64 id = store.start(QStringLiteral("1405/02/10")).value();
    addLine(id, rice, 1, 1);
    const qint64 kept = confirmedWaybill(QStringLiteral("7"));
    // Cancelling removes the group row and its goods lines, which share its ID. The other waybill,
    // confirmed but unsettled, keeps its line.
    ASSERT_TRUE(store.cancelEntry(id));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Barname_Group WHERE ID = ?"), {id}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Barname WHERE ID = ?"), {id}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Barname WHERE ID = ?"), {kept}), 1);

    ASSERT_TRUE(waybill::Settlement(db(), 1).settle(paidInCash(kept, rials(100'000))));
    // Once kept has a voucher, cancelEntry refuses it and its row stays.
    EXPECT_FALSE(store.cancelEntry(kept));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Barname_Group WHERE ID = ?"), {kept}), 1);
}

TEST_P(WaybillsTest, DeletingASettledWaybillRemovesItsVoucherRowsAndLinesAndLogsOnce)
{
    const qint64 gone = confirmedWaybill(QStringLiteral("12"));
    const qint64 kept = confirmedWaybill(QStringLiteral("13"));
    waybill::Settlement settler(db(), 1);
    ASSERT_TRUE(settler.settle(paidInCash(gone, rials(200'000))));
    ASSERT_TRUE(settler.settle(paidInCash(kept, rials(300'000))));
    // The counts taken before removal let the test check that exactly one log row is added and
    // that the other waybill's ledger rows stay.
    const qint64 logs = count(QStringLiteral("SELECT COUNT(*) FROM tbl_Process"));
    const qint64 keptRows = count(QStringLiteral("SELECT COUNT(*) FROM tbl_Moein WHERE Barname_ID = ?"), {kept});

    ASSERT_TRUE(Waybills(db(), 1).remove(gone));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Barname_Group WHERE ID = ?"), {gone}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Barname WHERE ID = ?"), {gone}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Sanad WHERE Barname_ID = ?"), {gone}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Moein WHERE Barname_ID = ?"), {gone}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Moein WHERE Barname_ID = ?"), {kept}), keptRows);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Process")), logs + 1);
    // The newest log row, highest ID first, names the waybill's number and date.
    EXPECT_EQ(value(QStringLiteral("SELECT Sharh FROM tbl_Process ORDER BY ID DESC")).toString(),
              QStringLiteral(" حذف بارنامه شماره 12 به تاريخ 1405/02/10"));
    expectBooksConsistent();

    // A waybill without a voucher is deleted without error.
    const qint64 unsettled = confirmedWaybill(QStringLiteral("14"));
    // Waybill 14 was confirmed but never settled, so there is no voucher to remove.
    EXPECT_TRUE(Waybills(db(), 1).remove(unsettled));
}

TEST_P(WaybillsTest, AFailedDeletionLeavesEverything)
{
    const qint64 id = confirmedWaybill(QStringLiteral("12"));
    ASSERT_TRUE(waybill::Settlement(db(), 1).settle(paidInCash(id, rials(200'000))));
    const qint64 rows = count(QStringLiteral("SELECT COUNT(*) FROM tbl_Moein"));
    Waybills store(db(), 1);
    // The hook fails the step named "waybill". The removal must then leave the ledger rows and the
    // goods lines as they were.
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
    // A goods line with ID 0 belongs to no waybill, and the clean-up must remove it too.
    insert(QStringLiteral("tbl_Barname"), {{QStringLiteral("ID"), 0}, {QStringLiteral("Kala_Name"), QStringLiteral("x")}});

    ASSERT_TRUE(Waybills::removeUnfinished(db()));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Barname_Group WHERE ID = ?"), {unfinished}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Barname WHERE ID = ? OR ID = 0"), {unfinished}), 0);
    // The confirmed and the settled waybill each keep their group row and their one goods line.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Barname_Group WHERE ID IN (?, ?)"), {confirmed, settled}), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Barname WHERE ID IN (?, ?)"), {confirmed, settled}), 2);
}

TEST_P(WaybillsTest, KeysBeyondThirtyTwoBitsWorkThroughEntryAndSettlement)
{
    // 5,000,000,000 is beyond 32 bits. The row is inserted directly with that ID, so confirming
    // and settling must carry the whole key.
    const qint64 big = 5'000'000'000LL;
    insert(QStringLiteral("tbl_Barname_Group"), {{QStringLiteral("ID"), big}, {QStringLiteral("Tarikh"), QStringLiteral("1405/02/10")}});
    addLine(big, rice, 2, 1);
    Waybills store(db(), 1);
    ASSERT_TRUE(store.confirm(big, entry(QStringLiteral("900"))));
    auto voucher = waybill::Settlement(db(), 1).settle(paidInCash(big, rials(80'000)));
    ASSERT_TRUE(voucher) << voucher.status().detail().toStdString();
    // The ledger rows for this cash settlement must all carry the full key.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Moein WHERE Barname_ID = ?"), {big}), 3);
    expectBooksConsistent();
}

// Two seats on one database file (or server), each with a waybill started and a line of goods on
// it, confirm the same number.
class TwoSeatsTest : public test::WaybillFixture {
protected:
    void SetUp() override
    {
        // If the fixture's own setup failed, the second connection is not opened.
        WaybillFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Seat B opens its own connection to the same location. The two stores are built with 1
        // and 2, and each starts one waybill with one goods line.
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

    // seatB keeps the second connection open. The stores sit in optionals so they are built after
    // the connection and can be reset later.
    db::DatabasePtr seatB;
    std::optional<Waybills> a, b;   // on seat A (this fixture's connection) and on seat B
    qint64 idA = 0, idB = 0;
};

INSTANTIATE_TEST_SUITE_P(Engines, TwoSeatsTest, ::testing::ValuesIn(test::engines()));

TEST_P(TwoSeatsTest, TheSecondSeatToConfirmANumberGetsTheDuplicateMessage)
{
    ASSERT_TRUE(a->confirm(idA, entry(QStringLiteral("3000"))));
    // The message for B names the number and the customer that A stored it under.
    EXPECT_EQ(b->confirm(idB, entry(QStringLiteral("3000"))).message(), Waybills::duplicateMessage(QStringLiteral("3000"), QStringLiteral("رضا احمدي")));
}

// Seat B confirms the number both seats were offered; seat A, whose waybill was started first,
// then types the next one. Every seat is then offered a number no waybill holds.
TEST_P(TwoSeatsTest, BothSeatsAreOfferedTheNextFreeNumber)
{
    confirmedWaybill(QStringLiteral("100"));
    EXPECT_EQ(a->proposedNumber().value(), QStringLiteral("101"));
    EXPECT_EQ(b->proposedNumber().value(), QStringLiteral("101"));
    ASSERT_TRUE(b->confirm(idB, entry(QStringLiteral("101"))));
    // The proposal is read from the database each time it is asked for, so A skips the 101 that B
    // just took.
    EXPECT_EQ(a->proposedNumber().value(), QStringLiteral("102")) << "read when asked, so the seat sees B's number";
    ASSERT_TRUE(a->confirm(idA, entry(QStringLiteral("102"))));
    EXPECT_EQ(a->proposedNumber().value(), QStringLiteral("103"));
    EXPECT_EQ(b->proposedNumber().value(), QStringLiteral("103"));
    // Each seat starts a new waybill and confirms its own proposal, which must be free.
    for (Waybills *seat : {&*a, &*b}) {
        const qint64 next = seat->start(QStringLiteral("1405/02/10")).value();
        addLine(next, rice, 1, 1);
        EXPECT_TRUE(seat->confirm(next, entry(seat->proposedNumber().value()))) << "the proposal is free";
    }
}

TEST_P(TwoSeatsTest, AtTheSameMomentTheDatabaseRefusesTheSecondWithTheDuplicateMessage)
{
    // Seat B has found the number free; before it writes, seat A stores the same number.
    Status storedByA;
    // The hook runs after B's duplicate check and before B writes. Inside it, A stores 3000 first.
    b->setStepHook([&](const QString &step) {
        if (step == QLatin1String("checked"))
            storedByA = a->confirm(idA, entry(QStringLiteral("3000")));
        return Status::success();
    });
    Status s = b->confirm(idB, entry(QStringLiteral("3000")));
    ASSERT_TRUE(storedByA) << storedByA.detail().toStdString();
    // The database's refusal of B's write still gives the same duplicate message. Only one row
    // holds 3000, and B's waybill stays without a number.
    EXPECT_EQ(s.message(), Waybills::duplicateMessage(QStringLiteral("3000"), QStringLiteral("رضا احمدي")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Barname_Group WHERE ID_Barname = ?"), {QStringLiteral("3000")}), 1);
    EXPECT_TRUE(value(QStringLiteral("SELECT ID_Barname FROM tbl_Barname_Group WHERE ID = ?"), {idB}).isNull());
}

// Each seat's exit clean-up removes its own unfinished waybill and leaves the other seat's entry in
// progress; once that seat is gone (its program ended or crashed), the next clean-up removes its
// rows too.
TEST_P(TwoSeatsTest, TheCleanUpRemovesOnlyItsOwnUnfinishedWaybillsUntilTheOtherSeatIsGone)
{
    // Counts group and line rows together. 2 means a waybill with one line, and 1 means a waybill
    // with no line.
    auto rows = [&](qint64 id) {
        return count(QStringLiteral("SELECT COUNT(*) FROM tbl_Barname_Group WHERE ID = ?"), {id})
               + count(QStringLiteral("SELECT COUNT(*) FROM tbl_Barname WHERE ID = ?"), {id});
    };
    // The clean-up on A's connection removes A's unfinished waybill and leaves B's.
    ASSERT_TRUE(Waybills::removeUnfinished(db()));
    EXPECT_EQ(rows(idA), 0);
    EXPECT_EQ(rows(idB), 2) << "seat B is still entering its waybill";
    // againA has no goods line, so its count is 1. The clean-up on B's connection must leave it.
    const qint64 againA = a->start(QStringLiteral("1405/02/10")).value();
    ASSERT_TRUE(Waybills::removeUnfinished(*seatB));
    EXPECT_EQ(rows(idB), 0);
    EXPECT_EQ(rows(againA), 1);

    const qint64 laterB = b->start(QStringLiteral("1405/02/10")).value();
    addLine(laterB, tea, 1, 1);
    // The store is reset before the connection it uses is closed.
    b.reset();
    seatB->close();   // seat B's program is gone
    // A server notices the closed connection a moment later.
    for (int attempt = 0; attempt < 100 && rows(laterB) > 0; ++attempt) {
        ASSERT_TRUE(Waybills::removeUnfinished(db()));
        QThread::msleep(20);
    }
    EXPECT_EQ(rows(laterB), 0);
    // A's own unfinished waybill is removed by A's clean-up in the same loop.
    EXPECT_EQ(rows(againA), 0);
}
