// Accounting: detailed accounts, voucher headers, the party ledger and the expense headings.
// A ledger row charges one party: No_THesab "Customer" with ID_THesab = tbl_THesab.ID, "Driver"
// with ID_THesab = tbl_Driver.ID, or an expense heading through ID_Hazine.
#include "db/SchemaParts.h"

namespace tavo::db::schema {

namespace {

TableDef accountTable()
{
    const QString t = QStringLiteral("tbl_THesab");
    TableDef table{t,
                   {
                       key(),                                // account code: highest + 1, given by the screen
                       text(QStringLiteral("V_ID")),         // " 0007"; empty from five digits on
                       text(QStringLiteral("Full_Name")),
                       text(QStringLiteral("Company")),
                       text(QStringLiteral("Tel")),
                       text(QStringLiteral("Mobile")),
                       text(QStringLiteral("Address")),
                       text(QStringLiteral("V_Full_Name")),
                       text(QStringLiteral("V_Company")),
                       text(QStringLiteral("V_Tel")),
                       text(QStringLiteral("V_Mobile")),
                       text(QStringLiteral("V_Address")),
                       text(QStringLiteral("Pic")),
                       money(QStringLiteral("Mande_Bed")),   // balance snapshots of the balance reports
                       money(QStringLiteral("Mande_Bes")),
                   }};
    table.indexes = {index(t, {QStringLiteral("Full_Name")})};
    return table;
}

TableDef voucherTable()
{
    const QString t = QStringLiteral("tbl_Sanad");
    TableDef table{t,
                   {
                       key(QStringLiteral("Sanad_ID")),           // the voucher number
                       integer(QStringLiteral("ID_THesab")),
                       text(QStringLiteral("No_THesab")),         // "Customer" or "Driver"
                       text(QStringLiteral("N_THesab")),          // party (or expense) name when posted
                       integerZero(QStringLiteral("Barname_ID")), // the waybill's ID; 0 for other vouchers
                       integer(QStringLiteral("ID_Hazine")),      // expense heading, expense vouchers only
                       text(QStringLiteral("Tarikh")),
                       money(QStringLiteral("Mablag_Daryaft")),   // amount received
                       money(QStringLiteral("Mablag_Pardakht")),  // amount paid
                       money(QStringLiteral("Nagd")),             // settled in cash
                       money(QStringLiteral("Cheq")),             // by cheque
                       money(QStringLiteral("Nesiye")),           // left on credit
                       money(QStringLiteral("Takhfif")),          // as discount
                       text(QStringLiteral("Des")),
                       text(QStringLiteral("Name_Hazine")),
                       text(QStringLiteral("Markaz_Hazine")),
                       money(QStringLiteral("Mablag_Hazine")),
                   }};
    table.indexes = {
        index(t, {QStringLiteral("No_THesab"), QStringLiteral("ID_THesab")}),
        index(t, {QStringLiteral("Barname_ID")}),
        index(t, {QStringLiteral("ID_Hazine")}),
        index(t, {QStringLiteral("Tarikh")}),
    };
    return table;
}

TableDef ledgerTable()
{
    const QString t = QStringLiteral("tbl_Moein");
    TableDef table{t,
                   {
                       key(),
                       // The voucher number (tbl_Sanad.Sanad_ID), a number so that ranges compare
                       // as numbers. Stored as text up to schema version 1.
                       integer(QStringLiteral("ID_Sanad")),
                       // The voucher number, or on a waybill's charge and driver rows its waybill number:
                       // how the rows of one voucher are found again.
                       text(QStringLiteral("ID_Sanad_Barname")),
                       integerZero(QStringLiteral("Barname_ID")), // the waybill's ID; 0 for other rows
                       text(QStringLiteral("No_THesab")),
                       integer(QStringLiteral("ID_THesab")),
                       integer(QStringLiteral("ID_Hazine")),
                       text(QStringLiteral("Markaz_Hazine")),
                       text(QStringLiteral("Tarikh")),
                       money(QStringLiteral("Bed")),              // debit
                       money(QStringLiteral("Bes")),              // credit
                       money(QStringLiteral("Keraye_Haml")),      // the waybill's freight, on its rows
                       text(QStringLiteral("Rozname_Des")),       // journal line
                       text(QStringLiteral("Sharh")),
                       text(QStringLiteral("Sharh_Moein")),
                       text(QStringLiteral("Moein_Des")),
                       text(QStringLiteral("Moein_Total")),
                       text(QStringLiteral("Sharh_Hazine")),
                       integer(QStringLiteral("ID_Frestande")),
                       text(QStringLiteral("Frestande")),
                       integer(QStringLiteral("ID_Girande")),
                       text(QStringLiteral("Girande")),
                       integer(QStringLiteral("ID_Mabda")),
                       text(QStringLiteral("Mabda")),
                       integer(QStringLiteral("ID_Magsad")),
                       text(QStringLiteral("Magsad")),
                   }};
    table.indexes = {
        // Balances of every party come from one grouped query answered from this index alone.
        index(t, {QStringLiteral("No_THesab"), QStringLiteral("ID_THesab"), QStringLiteral("Bed"),
                  QStringLiteral("Bes")}),
        index(t, {QStringLiteral("ID_Sanad")}),
        index(t, {QStringLiteral("ID_Sanad_Barname")}),
        index(t, {QStringLiteral("Barname_ID")}),
        index(t, {QStringLiteral("Tarikh")}),
        index(t, {QStringLiteral("ID_Hazine")}),
        index(t, {QStringLiteral("ID_Frestande")}),
        index(t, {QStringLiteral("ID_Girande")}),
        index(t, {QStringLiteral("ID_Mabda")}),
        index(t, {QStringLiteral("ID_Magsad")}),
    };
    return table;
}

TableDef expenseHeadingTable()
{
    const QString t = QStringLiteral("tbl_Hazineha");
    TableDef table{t,
                   {
                       key(),
                       text(QStringLiteral("ID_Hazine")),     // display code " 0007" (vouchers refer to ID)
                       text(QStringLiteral("Name_Hazine")),
                   }};
    table.indexes = {index(t, {QStringLiteral("Name_Hazine")})};
    return table;
}

} // namespace

std::vector<TableDef> accountingTables()
{
    return {accountTable(), voucherTable(), ledgerTable(), expenseHeadingTable()};
}

} // namespace tavo::db::schema
