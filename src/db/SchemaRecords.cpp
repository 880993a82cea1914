// Base records: drivers and vehicle types, senders and receivers, origins and destinations, goods
// with their units and groups, and the telephone book. Beside most name columns a V_ column keeps
// the display copy (one blank + the trimmed value) that grids show, sort and search.
#include "db/SchemaParts.h"

namespace tavo::db::schema {

namespace {

TableDef driverTable()
{
    const QString t = QStringLiteral("tbl_Driver");
    TableDef table{t,
                   {
                       key(),                                   // driver code: highest + 1, given by the screen
                       text(QStringLiteral("V_ID")),            // " 0007"
                       text(QStringLiteral("Full_Name")),
                       text(QStringLiteral("V_Full_Name")),
                       text(QStringLiteral("Sh_Shenasname")),   // birth-certificate number
                       text(QStringLiteral("I_Code")),          // national code
                       text(QStringLiteral("Mobile")),
                       text(QStringLiteral("Address")),
                       text(QStringLiteral("T_Tavalod")),       // date of birth
                       text(QStringLiteral("Car_Id")),          // tbl_Car.ID as text of digits
                       text(QStringLiteral("Car_Name")),
                       text(QStringLiteral("V_Car_Name")),
                       text(QStringLiteral("Pelak")),           // number plate
                       text(QStringLiteral("V_Pelak")),
                       text(QStringLiteral("Iran")),            // regional code of the plate
                       text(QStringLiteral("Cart_Hoshmand")),   // smart card number
                       text(QStringLiteral("ID_Gavahiname")),   // driving-licence number (not a reference)
                       text(QStringLiteral("M_S_Gavahiname")),  // place of issue of the licence
                       text(QStringLiteral("T_Bime_Sales")),    // liability insurance expiry
                       text(QStringLiteral("V_T_Bime_Sales")),
                       text(QStringLiteral("T_Bime_Badane")),   // hull insurance expiry
                       text(QStringLiteral("V_T_Bime_Badane")),
                       real(QStringLiteral("Driver_Darsad")),   // driver's share, percent of the freight
                       text(QStringLiteral("Pic")),             // photograph file, empty for none
                       flag(QStringLiteral("Sabt_Dasti")),      // name kept by hand on the waybills
                       money(QStringLiteral("Mande_Bed")),      // balance snapshots of the balance reports
                       money(QStringLiteral("Mande_Bes")),
                   }};
    table.indexes = {
        index(t, {QStringLiteral("Full_Name")}),
        index(t, {QStringLiteral("Car_Id")}),
        index(t, {QStringLiteral("Car_Name")}),
        index(t, {QStringLiteral("T_Bime_Sales")}),
        index(t, {QStringLiteral("T_Bime_Badane")}),
    };
    return table;
}

TableDef carTable()
{
    const QString t = QStringLiteral("tbl_Car");
    TableDef table{t,
                   {
                       key(),
                       text(QStringLiteral("Car")),      // name of the vehicle type
                       text(QStringLiteral("ID_Car")),   // display code, " 007"
                   }};
    table.indexes = {index(t, {QStringLiteral("Car")})};
    return table;
}

// tbl_Frestande and tbl_Girande share one layout; only the name and address columns differ.
TableDef partyTable(const QString &t, const QString &nameColumn, const QString &addressColumn)
{
    TableDef table{t,
                   {
                       key(),
                       text(nameColumn),
                       text(QStringLiteral("V_") + nameColumn),
                       text(QStringLiteral("Tel")),
                       text(QStringLiteral("V_Tel")),
                       text(QStringLiteral("Mobile")),
                       text(QStringLiteral("V_Mobile")),
                       text(addressColumn),
                   }};
    table.indexes = {index(t, {nameColumn})};
    return table;
}

// tbl_Mabda and tbl_Magsad: a place name and its display copy.
TableDef placeTable(const QString &t, const QString &nameColumn)
{
    TableDef table{t, {key(), text(nameColumn), text(QStringLiteral("V_") + nameColumn)}};
    table.indexes = {index(t, {nameColumn})};
    return table;
}

TableDef goodsTable()
{
    const QString t = QStringLiteral("tbl_Kala");
    TableDef table{t,
                   {
                       key(),                                 // waybill lines refer to it as Kala_ID
                       text(QStringLiteral("Kala_ID")),       // goods code typed by the user
                       text(QStringLiteral("Kala_Name")),
                       integer(QStringLiteral("P_Group")),    // tbl_P_Group.ID
                       integer(QStringLiteral("F_Group")),    // tbl_F_Group.ID
                       text(QStringLiteral("Unit")),          // the unit's text as in tbl_Unit
                       money(QStringLiteral("Gimat_Kharid")), // purchase price
                       money(QStringLiteral("Gimat_Forosh")), // sale price
                       text(QStringLiteral("Des")),
                       text(QStringLiteral("Model")),
                       text(QStringLiteral("M_Fanni")),
                       text(QStringLiteral("Sazande")),
                       text(QStringLiteral("M_Fanni1")),
                       text(QStringLiteral("Makan")),
                       text(QStringLiteral("M_Fanni2")),
                   }};
    table.indexes = {
        index(t, {QStringLiteral("P_Group"), QStringLiteral("F_Group")}),
        index(t, {QStringLiteral("Kala_Name")}),
        index(t, {QStringLiteral("Unit")}),
    };
    return table;
}

TableDef unitTable()
{
    const QString t = QStringLiteral("tbl_Unit");
    TableDef table{t, {key(), text(QStringLiteral("Unit"))}};   // one blank + the unit name
    table.indexes = {index(t, {QStringLiteral("Unit")})};
    return table;
}

// The group screens read and write Group_Name; the year copy also lists the name under P_Group
// and F_Group, which are kept here so that both spellings have a column to land in.
TableDef mainGroupTable()
{
    return {QStringLiteral("tbl_P_Group"),
            {key(), text(QStringLiteral("Group_Name")), text(QStringLiteral("P_Group"))}};
}

TableDef subGroupTable()
{
    const QString t = QStringLiteral("tbl_F_Group");
    TableDef table{t,
                   {
                       key(),
                       integer(QStringLiteral("ID_PGroup")),   // the owning main group
                       text(QStringLiteral("Group_Name")),
                       text(QStringLiteral("F_Group")),
                   }};
    table.indexes = {index(t, {QStringLiteral("ID_PGroup")})};
    return table;
}

TableDef telBookTable()
{
    const QString t = QStringLiteral("tbl_TelBook");
    // Group_Name, Full_Name, Tel1, Tel2, Fax and Mobile are stored as one blank + the typed text.
    TableDef table{t,
                   {
                       key(),
                       text(QStringLiteral("Group_Name")),   // the group by its name
                       text(QStringLiteral("Full_Name")),
                       text(QStringLiteral("Tel1")),
                       text(QStringLiteral("Tel2")),
                       text(QStringLiteral("Fax")),
                       text(QStringLiteral("Mobile")),
                       text(QStringLiteral("Email")),
                       text(QStringLiteral("Address")),
                       text(QStringLiteral("Des")),
                       text(QStringLiteral("Code1")),        // city code of Tel1
                       text(QStringLiteral("Code2")),        // city code of Tel2
                   }};
    table.indexes = {index(t, {QStringLiteral("Full_Name")}), index(t, {QStringLiteral("Group_Name")})};
    return table;
}

TableDef telBookGroupTable()
{
    const QString t = QStringLiteral("tbl_TelBook_Group");
    TableDef table{t, {key(), text(QStringLiteral("Group_Name"))}};
    table.indexes = {index(t, {QStringLiteral("Group_Name")})};
    return table;
}

} // namespace

std::vector<TableDef> recordTables()
{
    return {
        driverTable(),
        carTable(),
        partyTable(QStringLiteral("tbl_Frestande"), QStringLiteral("Frestande"), QStringLiteral("F_Address")),
        partyTable(QStringLiteral("tbl_Girande"), QStringLiteral("Girande"), QStringLiteral("G_Address")),
        placeTable(QStringLiteral("tbl_Mabda"), QStringLiteral("Mabda")),
        placeTable(QStringLiteral("tbl_Magsad"), QStringLiteral("Magsad")),
        goodsTable(),
        unitTable(),
        mainGroupTable(),
        subGroupTable(),
        telBookTable(),
        telBookGroupTable(),
    };
}

} // namespace tavo::db::schema
