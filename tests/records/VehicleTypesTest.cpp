// The vehicle types on both engines: the display code, the rename carried to the drivers (by
// code) and the waybills (by the old name), and the refusals on delete.
#include "RecordsFixture.h"
#include "records/GoodsAndVehicleLists.h"
#include "records/RecordLists.h"

using namespace tavo;
using namespace tavo::records;
using namespace tavo::test;

// A fixture whose prepare() builds a SimpleListService over vehicleTypeList(), with the argument 2
// as given, for each test.
class VehicleTypes : public RecordsFixture {
protected:
    void prepare() override
    {
        types = std::make_unique<SimpleListService>(db(), vehicleTypeList(), 2);
    }

    std::unique_ptr<SimpleListService> types;
};

TEST_P(VehicleTypes, DisplayCodeIsUniqueAndSortsWithTheCode)
{
    // Codes are given by the database; rows placed at chosen codes show the scheme for each width.
    const struct {
        qint64 id;
        const char *code;
    } cases[] = {{7, " 007"}, {42, " 042"}, {123, " 123"}, {1234, " 1234"}};
    for (const auto &c : cases) {
        // A row is inserted at id-1 and then deleted, so the next add is given exactly c.id. On
        // Postgres the serial sequence is also set to id-1.
        insert(db(), QStringLiteral("tbl_Car"), {{QStringLiteral("ID"), c.id - 1}, {QStringLiteral("Car"), QStringLiteral("x")}});
        db::Query drop(db(), QStringLiteral("DELETE FROM tbl_Car WHERE ID = ?"));
        drop.bind(c.id - 1);
        ASSERT_TRUE(drop.exec());
        if (db().dialect().isPostgres()) {
            ASSERT_TRUE(db().execute(QStringLiteral("SELECT setval(pg_get_serial_sequence('tbl_car', 'id'), %1)").arg(c.id - 1)));
        }
        auto id = types->add({QStringLiteral("نوع %1").arg(c.id), {}});
        ASSERT_TRUE(id) << id.status().detail().toStdString();
        ASSERT_EQ(id.value(), c.id);
        EXPECT_EQ(text(db(), QStringLiteral("SELECT ID_Car FROM tbl_Car WHERE ID = ?"), {c.id}), QString::fromUtf8(c.code));
    }
    // The newest log entry names the last type added, "نوع 1234".
    EXPECT_EQ(lastLog(db()),
              QStringLiteral(" ايجاد وسيله نقليه جديد به نام [نوع 1234]"));
    // Up to three digits the text order is the code order.
    db::Query sorted(db(), QStringLiteral("SELECT ID FROM tbl_Car WHERE ID < 1000 ORDER BY ID_Car"));
    ASSERT_TRUE(sorted.exec());
    QList<qint64> order;
    while (sorted.next())
        order << sorted.value(0).toLongLong();
    // Sorting on ID_Car as text yields the IDs in numeric order.
    EXPECT_EQ(order, (QList<qint64>{7, 42, 123}));
}

TEST_P(VehicleTypes, RenameReachesDriversByCodeAndWaybillsByOldName)
{
    const qint64 truck = types->add({QStringLiteral("تريلي"), {}}).value();
    const qint64 van = types->add({QStringLiteral("وانت"), {}}).value();
    // Driver 1 points to the truck by Car_Id and by name. Driver 2 uses the van and serves as a
    // control that must stay unchanged.
    const qint64 driver = insert(db(), QStringLiteral("tbl_Driver"), {{QStringLiteral("ID"), 1},
                                                                      {QStringLiteral("Car_Id"), QString::number(truck)},
                                                                      {QStringLiteral("Car_Name"), QStringLiteral("تريلي")}});
    insert(db(), QStringLiteral("tbl_Driver"), {{QStringLiteral("ID"), 2},
                                                {QStringLiteral("Car_Id"), QString::number(van)},
                                                {QStringLiteral("Car_Name"), QStringLiteral("وانت")}});
    // One waybill group holds exactly the old name, and one only begins with it. The rename must
    // touch only the exact match.
    insert(db(), QStringLiteral("tbl_Barname_Group"), {{QStringLiteral("Vasile_Nagliye"), QStringLiteral("تريلي")}});
    insert(db(), QStringLiteral("tbl_Barname_Group"), {{QStringLiteral("Vasile_Nagliye"), QStringLiteral("تريلي کفي")}});

    // The new name is passed with surrounding spaces.
    ASSERT_TRUE(types->rename(truck, {QStringLiteral(" تريلي کمپرسي "), {}}));
    // Car_Name receives the trimmed name, while V_Car_Name receives it with one leading space.
    EXPECT_EQ(text(db(), QStringLiteral("SELECT Car_Name || '|' || V_Car_Name FROM tbl_Driver WHERE ID = ?"), {driver}),
              QStringLiteral("تريلي کمپرسي| تريلي کمپرسي"));
    EXPECT_EQ(text(db(), QStringLiteral("SELECT Car_Name FROM tbl_Driver WHERE ID = 2")), QStringLiteral("وانت"));
    EXPECT_EQ(text(db(), QStringLiteral("SELECT COUNT(*) FROM tbl_Barname_Group WHERE Vasile_Nagliye = ?"),
                   {QStringLiteral("تريلي کمپرسي")}),
              QStringLiteral("1"));
    EXPECT_EQ(text(db(), QStringLiteral("SELECT COUNT(*) FROM tbl_Barname_Group WHERE Vasile_Nagliye = ?"),
                   {QStringLiteral("تريلي کفي")}),
              QStringLiteral("1"));
    // The log quotes the old and new names, with two spaces on each side of به.
    EXPECT_EQ(lastLog(db()),
              QStringLiteral(" اصلاح وسيله نقليه از [تريلي]  به  [تريلي کمپرسي]"));
}

TEST_P(VehicleTypes, DeleteIsRefusedWhileADriverOrAWaybillNamesTheType)
{
    const qint64 onDriver = types->add({QStringLiteral("کاميون"), {}}).value();
    const qint64 onWaybill = types->add({QStringLiteral("وانت"), {}}).value();
    const qint64 free = types->add({QStringLiteral("ون"), {}}).value();
    // The driver names the type only by its name: still refused, even with no waybill.
    insert(db(), QStringLiteral("tbl_Driver"), {{QStringLiteral("ID"), 1}, {QStringLiteral("Car_Name"), QStringLiteral("کاميون")}});
    insert(db(), QStringLiteral("tbl_Barname_Group"), {{QStringLiteral("Vasile_Nagliye"), QStringLiteral("وانت")}});

    // Each refusal returns its own message: the driver check matches by name, and the waybill
    // check by the name held in Vasile_Nagliye.
    EXPECT_EQ(types->remove(onDriver).message(), vehicleOnDriversMessage());
    EXPECT_EQ(types->remove(onWaybill).message(), usedInWaybillMessage());
    ASSERT_TRUE(types->remove(free));
    EXPECT_EQ(lastLog(db()),
              QStringLiteral(" حذف وسيله نقليه [ون]"));
    // Only the unused type was deleted, so two rows remain.
    EXPECT_EQ(text(db(), QStringLiteral("SELECT COUNT(*) FROM tbl_Car")), QStringLiteral("2"));
}

// Runs every test once per engine, named by engineCaseName.
INSTANTIATE_TEST_SUITE_P(Engines, VehicleTypes, ::testing::ValuesIn(engines()), engineCaseName);
