// Waybills: one tbl_Barname_Group row per waybill and its goods lines in tbl_Barname.
#include "db/SchemaParts.h"

namespace tavo::db::schema {

namespace {

TableDef waybillTable()
{
    const QString t = QStringLiteral("tbl_Barname_Group");
    TableDef table{t,
                   {
                       key(),
                       text(QStringLiteral("Tarikh")),
                       // The number shown to users. NULL until the entry is confirmed: the clean-up on
                       // exit removes rows whose ID_Barname and Sanad_ID are both still NULL.
                       text(QStringLiteral("ID_Barname")),
                       integer(QStringLiteral("ID_Frestande")),
                       text(QStringLiteral("Frestande")),
                       integer(QStringLiteral("ID_Girande")),
                       text(QStringLiteral("Girande")),
                       integer(QStringLiteral("ID_Mabda")),
                       text(QStringLiteral("Mabda")),
                       integer(QStringLiteral("ID_Magsad")),
                       text(QStringLiteral("Magsad")),
                       integer(QStringLiteral("ID_THesab")),         // the customer account
                       text(QStringLiteral("N_THesab")),
                       integer(QStringLiteral("ID_Driver")),
                       text(QStringLiteral("N_Driver")),
                       text(QStringLiteral("T_Tel")),                // the customer's mobile at entry
                       text(QStringLiteral("Vasile_Nagliye")),       // the driver's vehicle type name
                       text(QStringLiteral("Pelak")),
                       text(QStringLiteral("Iran")),
                       text(QStringLiteral("Des_Barname")),
                       text(QStringLiteral("Kalaha")),               // goods names, one per line
                       // Charges and shares, written by the settlement.
                       money(QStringLiteral("Keraye")),              // freight
                       money(QStringLiteral("A_Kala")),              // declared value of the goods
                       money(QStringLiteral("Bime")),                // insurance
                       money(QStringLiteral("Darai")),
                       money(QStringLiteral("H_Peyk")),              // courier
                       money(QStringLiteral("M_Bargiri")),           // loading
                       money(QStringLiteral("H_Janebi")),            // side costs
                       money(QStringLiteral("K_Daryafti")),          // commission
                       money(QStringLiteral("D_Karag")),             // garage share (an amount here)
                       money(QStringLiteral("D_Payane")),            // terminal share
                       money(QStringLiteral("D_Ranande")),           // driver share
                       money(QStringLiteral("Jame_Kol")),            // grand total
                       money(QStringLiteral("M_Nagdi")),             // settled in cash
                       money(QStringLiteral("M_Cheq")),              // by cheque
                       money(QStringLiteral("M_Nesiye")),            // on credit
                       money(QStringLiteral("M_Takhfif")),           // as discount
                       text(QStringLiteral("N_Tasvie")),             // the settlement kinds used
                       text(QStringLiteral("Tashkhis")),             // "بد" with a credit part, else "---"
                       integer(QStringLiteral("Sanad_ID")),          // the voucher; NULL until settled
                       text(QStringLiteral("Sharh")),
                       // The seat that started an unfinished waybill (db/Seats.h); its own clean-up
                       // removes it, or another seat's once this one is gone.
                       text(QStringLiteral("Seat")),
                   }};

    // A waybill number is stored once among the waybills that have one. The plain index beside it
    // serves lookups and ranges that the partial one cannot.
    IndexDef unique = index(t, {QStringLiteral("ID_Barname")});
    unique.name += QStringLiteral("_set");
    unique.unique = true;
    unique.where = QStringLiteral("ID_Barname IS NOT NULL AND ID_Barname <> ''");

    table.indexes = {
        unique,
        index(t, {QStringLiteral("ID_Barname")}),
        index(t, {QStringLiteral("Tarikh")}),
        index(t, {QStringLiteral("ID_Frestande")}),
        index(t, {QStringLiteral("ID_Girande")}),
        index(t, {QStringLiteral("ID_Mabda")}),
        index(t, {QStringLiteral("ID_Magsad")}),
        index(t, {QStringLiteral("ID_THesab")}),
        index(t, {QStringLiteral("ID_Driver")}),
        index(t, {QStringLiteral("Sanad_ID")}),
        index(t, {QStringLiteral("Vasile_Nagliye")}),
    };
    return table;
}

TableDef goodsLineTable()
{
    const QString t = QStringLiteral("tbl_Barname");
    TableDef table{t,
                   {
                       // The lines of one waybill share its ID, so each line carries a key of its own
                       // by which the goods grid edits and deletes it.
                       key(QStringLiteral("Line_ID")),
                       integer(QStringLiteral("ID")),            // tbl_Barname_Group.ID of the waybill
                       integer(QStringLiteral("Radif")),         // line number within the waybill
                       integer(QStringLiteral("Kala_ID")),       // tbl_Kala.ID of the goods
                       text(QStringLiteral("Kala_Name")),
                       integerZero(QStringLiteral("Tedad")),     // pieces
                       text(QStringLiteral("Vahed")),            // unit text
                       real(QStringLiteral("Vazn")),             // weight in tonnes
                   }};
    table.indexes = {
        index(t, {QStringLiteral("ID")}),
        index(t, {QStringLiteral("Kala_ID")}),
        index(t, {QStringLiteral("Vahed")}),
    };
    return table;
}

} // namespace

std::vector<TableDef> waybillTables()
{
    return {waybillTable(), goodsLineTable()};
}

} // namespace tavo::db::schema
