// The goods catalogue on both engines: groups with their delete refusals, new goods, renames
// carried into the waybill lines, goods lists and ledger texts (or nothing when a step fails),
// details written in place, and units renamed and refused through the simple list editor's rules.
#include "RecordsFixture.h"
#include "records/Goods.h"
#include "records/GoodsAndVehicleLists.h"

using namespace tavo;
using namespace tavo::records;
using namespace tavo::test;

class GoodsCatalogue : public RecordsFixture {
protected:
    void prepare() override
    {
        logic = std::make_unique<Goods>(db(), 5);
        main = goods().addMainGroup(QStringLiteral(" مواد غذايي ")).value();
        sub = goods().addSubGroup(main, QStringLiteral("کنسرو")).value();
    }
    Goods &goods() { return *logic; }

    std::unique_ptr<Goods> logic;
    qint64 main = 0;
    qint64 sub = 0;
};

TEST_P(GoodsCatalogue, GroupsAreLoggedAndRefuseDeleteWhileInUse)
{
    EXPECT_EQ(text(db(), QStringLiteral("SELECT Group_Name FROM tbl_P_Group WHERE ID = ?"), {main}), QStringLiteral("مواد غذايي"));
    EXPECT_EQ(lastLog(db()), QStringLiteral(" ايجاد گروه فرعي جديد - نام گروه [کنسرو]"));
    ASSERT_TRUE(goods().renameMainGroup(main, QStringLiteral("خوراکي")));
    EXPECT_EQ(lastLog(db()), QStringLiteral(" اصلاح گروه اصلي از [مواد غذايي]  به  [خوراکي]"));

    // A main group with a sub-group but no goods, and a sub-group with goods, stay.
    EXPECT_EQ(goods().removeMainGroup(main).message(), Goods::subGroupsInGroupRefusal());
    const qint64 item = goods().addItem(QStringLiteral("تن ماهي"), QStringLiteral("101"), main, sub, QStringLiteral(" قوطي")).value();
    EXPECT_EQ(goods().removeSubGroup(sub).message(), Goods::goodsInGroupRefusal());
    EXPECT_EQ(goods().removeMainGroup(main).message(), Goods::goodsInGroupRefusal());
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM tbl_F_Group")), 1);

    ASSERT_TRUE(goods().removeItem(item));
    EXPECT_EQ(lastLog(db()), QStringLiteral(" حذف کالا - نام کالا [تن ماهي]"));
    ASSERT_TRUE(goods().removeSubGroup(sub));
    EXPECT_EQ(lastLog(db()), QStringLiteral(" حذف گروه فرعي [کنسرو]"));
    ASSERT_TRUE(goods().removeMainGroup(main));
    EXPECT_EQ(lastLog(db()), QStringLiteral(" حذف گروه اصلي [خوراکي]"));
    EXPECT_FALSE(goods().addSubGroup(0, QStringLiteral("بي گروه")));
}

TEST_P(GoodsCatalogue, NewGoodsNeedANameAndGroupsAndKeepTheirUnitAndDetails)
{
    EXPECT_FALSE(goods().addItem(QStringLiteral("  "), QString(), main, sub, QString()));
    EXPECT_FALSE(goods().addItem(QStringLiteral("برنج"), QString(), main, 0, QString()));
    auto item = goods().addItem(QStringLiteral(" برنج "), QStringLiteral(" 7 "), main, sub, QStringLiteral(" کيسه"));
    ASSERT_TRUE(item);
    EXPECT_EQ(lastLog(db()), QStringLiteral(" ايجاد کالاي جديد - نام کالا [برنج]"));

    auto priced = goods().setDetail(goods().item(item.value()).value(), GoodsDetail::SalePrice,
                                    QVariant::fromValue(Money::fromRials(1250000)));
    ASSERT_TRUE(priced);
    auto made = goods().setDetail(priced.value(), GoodsDetail::Maker, QStringLiteral(" شرکت نمونه "));
    ASSERT_TRUE(made);
    ASSERT_TRUE(goods().setUnit(made.value(), QStringLiteral(" تن")));
    const GoodsItem stored = goods().item(item.value()).value();
    EXPECT_EQ(stored.code, QStringLiteral("7"));
    EXPECT_EQ(stored.salePrice, Money::fromRials(1250000));
    EXPECT_EQ(stored.maker, QStringLiteral("شرکت نمونه"));
    EXPECT_EQ(stored.unit, QStringLiteral(" تن"));
    EXPECT_EQ(goods().items(main, sub).value().size(), 1);
}

TEST_P(GoodsCatalogue, RenameIsCarriedIntoWaybillsAndLedgerOrNotAtAll)
{
    const qint64 item = goods().addItem(QStringLiteral("سيمان"), QStringLiteral("1"), main, sub, QStringLiteral(" کيسه")).value();
    const qint64 other = goods().addItem(QStringLiteral("گچ"), QStringLiteral("2"), main, sub, QStringLiteral(" کيسه")).value();
    // A waybill carrying both, with a third goods name that contains the renamed one.
    const QString list = QStringLiteral("سيمان\r\nگچ\r\nسيمان سفيد\r\n");
    const QString summary = QStringLiteral("براساس بارنامه شماره \r\nفرستنده : انبار سيمان\r\n"
                                           "نام کالا : سيمان --- وزن : 1 تن \r\nنام کالا : سيمان سفيد --- وزن : 2 تن");
    const qint64 waybill = insert(db(), QStringLiteral("tbl_Barname_Group"), {{QStringLiteral("Kalaha"), list}});
    insert(db(), QStringLiteral("tbl_Barname"), {{QStringLiteral("ID"), waybill}, {QStringLiteral("Kala_ID"), item},
                                                 {QStringLiteral("Kala_Name"), QStringLiteral("سيمان")}});
    insert(db(), QStringLiteral("tbl_Barname"), {{QStringLiteral("ID"), waybill}, {QStringLiteral("Kala_ID"), other},
                                                 {QStringLiteral("Kala_Name"), QStringLiteral("گچ")}});
    insert(db(), QStringLiteral("tbl_Moein"), {{QStringLiteral("Barname_ID"), waybill}, {QStringLiteral("Sharh_Moein"), summary},
                                               {QStringLiteral("Moein_Total"), summary + QStringLiteral("فوري")}});

    // A failure at any step leaves every copy and the log as they were.
    const qint64 logRows = count(db(), QStringLiteral("SELECT COUNT(*) FROM tbl_Process"));
    for (const QString &step : {QStringLiteral("goods"), QStringLiteral("log"), QStringLiteral("tbl_Barname"),
                               QStringLiteral("Kalaha"), QStringLiteral("ledger")}) {
        SCOPED_TRACE(step.toStdString());
        goods().setStepHook([step](const QString &reached) {
            return reached == step ? Status::failure(QStringLiteral("injected")) : Status::success();
        });
        EXPECT_FALSE(goods().renameItem(goods().item(item).value(), QStringLiteral("پودر سيمان"), QStringLiteral("1")));
        EXPECT_EQ(text(db(), QStringLiteral("SELECT Kala_Name FROM tbl_Kala WHERE ID = ?"), {item}), QStringLiteral("سيمان"));
        EXPECT_EQ(text(db(), QStringLiteral("SELECT Kala_Name FROM tbl_Barname WHERE Kala_ID = ?"), {item}), QStringLiteral("سيمان"));
        EXPECT_EQ(text(db(), QStringLiteral("SELECT Kalaha FROM tbl_Barname_Group")), list);
        EXPECT_EQ(text(db(), QStringLiteral("SELECT Sharh_Moein FROM tbl_Moein")), summary);
        EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM tbl_Process")), logRows);
    }
    goods().setStepHook({});

    ASSERT_TRUE(goods().renameItem(goods().item(item).value(), QStringLiteral("پودر سيمان"), QStringLiteral("1")));
    EXPECT_EQ(text(db(), QStringLiteral("SELECT Kala_Name FROM tbl_Barname WHERE Kala_ID = ?"), {item}), QStringLiteral("پودر سيمان"));
    EXPECT_EQ(text(db(), QStringLiteral("SELECT Kala_Name FROM tbl_Barname WHERE Kala_ID = ?"), {other}), QStringLiteral("گچ"));
    // Whole names only: "سيمان سفيد" and the sender "انبار سيمان" stay as they are.
    EXPECT_EQ(text(db(), QStringLiteral("SELECT Kalaha FROM tbl_Barname_Group")),
              QStringLiteral("پودر سيمان\r\nگچ\r\nسيمان سفيد\r\n"));
    const QString renamed = QStringLiteral("براساس بارنامه شماره \r\nفرستنده : انبار سيمان\r\n"
                                           "نام کالا : پودر سيمان --- وزن : 1 تن \r\nنام کالا : سيمان سفيد --- وزن : 2 تن");
    EXPECT_EQ(text(db(), QStringLiteral("SELECT Sharh_Moein FROM tbl_Moein")), renamed);
    EXPECT_EQ(text(db(), QStringLiteral("SELECT Moein_Total FROM tbl_Moein")), renamed + QStringLiteral("فوري"));
    EXPECT_EQ(lastLog(db()), QStringLiteral(" اصلاح نام کالا از [سيمان]  به  [پودر سيمان]"));

    // Goods on a waybill line cannot be deleted.
    EXPECT_EQ(goods().removeItem(item).message(), Goods::onWaybillRefusal());
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM tbl_Kala")), 2);
}

TEST_P(GoodsCatalogue, UnitsAreRenamedOnGoodsAndWaybillLinesAndKeptWhileUsed)
{
    SimpleListService units(db(), unitList(), 5);
    const qint64 bag = units.add({QStringLiteral(" کيسه "), {}}).value();
    const qint64 ton = units.add({QStringLiteral("تن"), {}}).value();
    EXPECT_EQ(text(db(), QStringLiteral("SELECT Unit FROM tbl_Unit WHERE ID = ?"), {bag}), QStringLiteral(" کيسه"));
    EXPECT_EQ(lastLog(db()), QStringLiteral(" ايجاد واحد کالاي جديد - نام واحد کالا [تن]"));

    goods().addItem(QStringLiteral("سيمان"), QString(), main, sub, QStringLiteral(" کيسه"));
    insert(db(), QStringLiteral("tbl_Barname"), {{QStringLiteral("Vahed"), QStringLiteral(" کيسه")}});
    insert(db(), QStringLiteral("tbl_Barname"), {{QStringLiteral("Vahed"), QStringLiteral(" کيسه بزرگ")}});
    ASSERT_TRUE(units.rename(bag, {QStringLiteral("گوني"), {}}));
    EXPECT_EQ(text(db(), QStringLiteral("SELECT Unit FROM tbl_Kala")), QStringLiteral(" گوني"));
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM tbl_Barname WHERE Vahed = ?"), {QStringLiteral(" گوني")}), 1);
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM tbl_Barname WHERE Vahed = ?"), {QStringLiteral(" کيسه بزرگ")}), 1);
    EXPECT_EQ(lastLog(db()), QStringLiteral(" اصلاح واحد کالا از [کيسه]  به  [گوني]"));

    EXPECT_EQ(units.remove(bag).message(), unitInUseMessage());
    ASSERT_TRUE(units.remove(ton));
    EXPECT_EQ(lastLog(db()), QStringLiteral(" حذف واحد کالا [تن]"));
}

INSTANTIATE_TEST_SUITE_P(Engines, GoodsCatalogue, ::testing::ValuesIn(engines()), engineCaseName);
