// Application core: fiscal years, network mode, office and print settings, users with their
// permissions, the activity log, and the two tables behind the calendar and the prayer times.
#include "db/Permissions.h"
#include "db/SchemaExtras.h"
#include "db/SchemaParts.h"

namespace tavo::db {

const QStringList &insurancePremiumColumns()
{
    // "K_" and the ceiling with "/" between groups of three digits: K_200/000/000 ... K_1/000/000/000.
    static const QStringList columns = [] {
        QStringList list;
        for (int millions = 200; millions <= 1000; millions += 50) {
            const QString ceiling = millions < 1000
                                        ? QString::number(millions) + QStringLiteral("/000/000")
                                        : QStringLiteral("1/000/000/000");
            list << QStringLiteral("K_") + ceiling;
        }
        return list;
    }();
    return columns;
}

namespace schema {

TableDef settingsYearListTable()
{
    const QString t = QStringLiteral("tbl_Sal_Mali");
    TableDef table{t,
                   {
                       key(),
                       text(QStringLiteral("Sal")),           // "1399"
                       text(QStringLiteral("Sal_View")),      // five blanks + year
                       text(QStringLiteral("Sal_Jari")),      // "OK" for the default year, "---" otherwise
                       text(QStringLiteral("Sal_Jari_View")),
                       text(QStringLiteral("View_Path")),     // the year's folder, no trailing separator
                       text(QStringLiteral("Save_Path")),     // the year's database file
                   }};
    IndexDef year = index(t, {QStringLiteral("Sal")});
    year.unique = true;   // a year is registered once
    table.indexes = {year};
    return table;
}

TableDef networkTable()
{
    // The settings database holds the row that counts; every fiscal-year database carries a copy
    // that the new-year copy moves along. sql_User and sa_Password stay empty: credentials for the
    // server come from the PostgreSQL client's own files, never from this table.
    return {QStringLiteral("tbl_Network"),
            {
                key(),
                flag(QStringLiteral("Network_State")),
                text(QStringLiteral("Server_Path")),   // postgresql://host/dbname in network mode
                text(QStringLiteral("sql_User")),
                text(QStringLiteral("sa_Password")),
            }};
}

TableDef officeUsersTable()
{
    return {QStringLiteral("tbl_Office_Users"),
            {
                key(),
                integer(QStringLiteral("User_ID")),
                text(QStringLiteral("U_Name")),
                text(QStringLiteral("Server_Path")),   // the office the list was read from
            }};
}

namespace {

TableDef yearTable()
{
    // The one row that describes this file's own fiscal year.
    return {QStringLiteral("tbl_Sal_Mali"),
            {
                key(),
                text(QStringLiteral("Sal")),
                text(QStringLiteral("Tarikh_Shoro")),
                text(QStringLiteral("Tarikh_Payan")),  // empty while the year is open
                text(QStringLiteral("State")),         // scrambled "Sal-<year>" or "Geir-Faal"
            }};
}

TableDef settingTable()
{
    TableDef table{QStringLiteral("tbl_Setting"),
                   {
                       key(),
                       flag(QStringLiteral("Backup_Warning")),
                       text(QStringLiteral("Backup_Day")),    // number of days, as text
                       text(QStringLiteral("Last_Backup")),   // Gregorian date of the last backup
                       text(QStringLiteral("Backup_Path")),   // folder, ending with a separator
                       flag(QStringLiteral("Bime_Badane_Warning")),
                       integerZero(QStringLiteral("Bime_Badane_Day")),
                       flag(QStringLiteral("Bime_Sales_Warning")),
                       integerZero(QStringLiteral("Bime_Sales_Day")),
                       flag(QStringLiteral("Pic_Change")),
                       text(QStringLiteral("Pic_Path")),
                       flag(QStringLiteral("Lan_Change")),
                       flag(QStringLiteral("Auto_Start")),
                       flag(QStringLiteral("Password_Check")),
                       flag(QStringLiteral("Ogat_Shari")),
                       text(QStringLiteral("Ogat_City")),     // a City of tbl_City_Oghat
                       real(QStringLiteral("D_Karag")),       // garage share, percent of the freight
                       real(QStringLiteral("D_Payane")),      // terminal share, percent of the freight
                       money(QStringLiteral("M_Darai")),      // the fixed asset charge of a waybill
                   }};
    for (const QString &premium : insurancePremiumColumns())
        table.columns.push_back(money(premium));
    const std::vector<ColumnDef> rest = {
        integerZero(QStringLiteral("Driver_Sort")),   // index of the driver list's sort box, 0 to 5
        integerZero(QStringLiteral("TelBook_Sort")),  // index of the telephone book's sort box
        text(QStringLiteral("R_Header")),             // heading of the received-calls report
        integerZero(QStringLiteral("THesab_Sort")),   // index of the account list's sort box, 0 to 2
        flag(QStringLiteral("Driver_Print_OK")),
        flag(QStringLiteral("Archive_Print_OK")),
        flag(QStringLiteral("Print_Sanad")),
    };
    table.columns.insert(table.columns.end(), rest.begin(), rest.end());
    return table;
}

TableDef printSettingTable()
{
    return {QStringLiteral("tbl_Print_Setting"),
            {
                key(),
                text(QStringLiteral("Vahed_Mali")),   // currency word written after amounts in words
                text(QStringLiteral("Header1")),
                text(QStringLiteral("Header2")),
                text(QStringLiteral("Header3")),
                text(QStringLiteral("Footer1")),
                text(QStringLiteral("Footer2")),
            }};
}

TableDef usersTable()
{
    const QString t = QStringLiteral("tbl_Users");
    TableDef table{t,
                   {
                       key(),                                 // 1 is the administrator
                       text(QStringLiteral("U_Name")),        // login name, trimmed
                       text(QStringLiteral("User_Name")),     // one blank + name
                       text(QStringLiteral("User_Password")), // password hash (or an old scrambled text)
                       text(QStringLiteral("User_Permission")), // role text
                   }};
    for (const QString &permission : permissionColumns())
        table.columns.push_back(flag(permission));
    table.indexes = {index(t, {QStringLiteral("U_Name")})};
    return table;
}

TableDef processTable()
{
    const QString t = QStringLiteral("tbl_Process");
    TableDef table{t,
                   {
                       key(),
                       integer(QStringLiteral("User_ID")),
                       text(QStringLiteral("Tarikh")),
                       text(QStringLiteral("Saat")),
                       text(QStringLiteral("Sharh")),
                   }};
    table.indexes = {index(t, {QStringLiteral("User_ID"), QStringLiteral("Tarikh")}),
                     index(t, {QStringLiteral("Tarikh")})};
    return table;
}

TableDef occasionsTable()
{
    const QString t = QStringLiteral("tbl_Shamsi");
    TableDef table{t,
                   {
                       key(),
                       text(QStringLiteral("Date")),   // begins with "mm/dd"
                       text(QStringLiteral("Des")),
                   }};
    table.indexes = {index(t, {QStringLiteral("Date")})};
    return table;
}

TableDef citiesTable()
{
    const QString t = QStringLiteral("tbl_City_Oghat");
    TableDef table{t,
                   {
                       key(),
                       text(QStringLiteral("City")),
                       real(QStringLiteral("Tol")),   // longitude, degrees east
                       real(QStringLiteral("Arz")),   // latitude, degrees north
                   }};
    table.indexes = {index(t, {QStringLiteral("City")})};
    return table;
}

} // namespace

// One row per connection: the token of its newest save, written inside that save's transaction.
// When the answer to a COMMIT is lost on the way, the token on the server tells whether the save
// went through (db/Transaction.h).
TableDef saveTokenTable()
{
    const QString t = QStringLiteral("tbl_Save_Token");
    TableDef table{t,
                   {
                       key(),
                       text(QStringLiteral("Seat")),          // the connection's own random name
                       text(QStringLiteral("Token")),         // random, one per save
                       integerZero(QStringLiteral("Saved_At")), // seconds since 1970, to forget old rows
                   }};
    IndexDef seat = index(t, {QStringLiteral("Seat")});
    seat.unique = true;
    table.indexes = {seat};
    return table;
}

std::vector<TableDef> coreTables()
{
    return {yearTable(),    settingTable(), printSettingTable(), networkTable(),
            usersTable(),   processTable(), occasionsTable(),    citiesTable(), saveTokenTable()};
}

} // namespace schema
} // namespace tavo::db
