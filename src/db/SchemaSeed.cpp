// What the template database ships with: the one-row settings tables, the year row that the
// creation of a year stamps, and the administrator.
#include "db/Permissions.h"
#include "db/SchemaExtras.h"
#include "db/SchemaParts.h"

namespace tavo::db::schema {

namespace {

// An empty text that is stored as '' rather than NULL.
QString none()
{
    return QStringLiteral("");
}

SeedRow settingRow()
{
    QVariantMap v{
        {QStringLiteral("Backup_Warning"), true},
        {QStringLiteral("Backup_Day"), QStringLiteral("7")},
        {QStringLiteral("Last_Backup"), none()},      // stamped when a year is created
        {QStringLiteral("Backup_Path"), none()},      // empty: the data folder's backup folder
        {QStringLiteral("Bime_Badane_Warning"), true},
        {QStringLiteral("Bime_Badane_Day"), qlonglong(15)},
        {QStringLiteral("Bime_Sales_Warning"), true},
        {QStringLiteral("Bime_Sales_Day"), qlonglong(15)},
        {QStringLiteral("Pic_Change"), false},
        {QStringLiteral("Pic_Path"), none()},
        {QStringLiteral("Lan_Change"), false},
        {QStringLiteral("Auto_Start"), false},
        {QStringLiteral("Password_Check"), false},   // no login until the office asks for one
        {QStringLiteral("Ogat_Shari"), false},
        {QStringLiteral("Ogat_City"), QStringLiteral("تهران")},
        {QStringLiteral("D_Karag"), 0.0},
        {QStringLiteral("D_Payane"), 0.0},
        {QStringLiteral("M_Darai"), qlonglong(0)},
        {QStringLiteral("Driver_Sort"), qlonglong(0)},
        {QStringLiteral("TelBook_Sort"), qlonglong(0)},
        {QStringLiteral("R_Header"), none()},
        {QStringLiteral("THesab_Sort"), qlonglong(0)},
        {QStringLiteral("Driver_Print_OK"), true},
        {QStringLiteral("Archive_Print_OK"), true},
        {QStringLiteral("Print_Sanad"), false},
    };
    for (const QString &premium : insurancePremiumColumns())
        v.insert(premium, qlonglong(0));   // the office enters its insurer's premiums
    return {QStringLiteral("tbl_Setting"), v};
}

SeedRow printSettingRow()
{
    return {QStringLiteral("tbl_Print_Setting"),
            {
                {QStringLiteral("Vahed_Mali"), QStringLiteral("ريال")},
                {QStringLiteral("Header1"), none()},
                {QStringLiteral("Header2"), none()},
                {QStringLiteral("Header3"), none()},
                {QStringLiteral("Footer1"), none()},
                {QStringLiteral("Footer2"), none()},
            }};
}

SeedRow callerIdSettingRow()
{
    // Distinct, readable colours for the eight lines, as 0xRRGGBB.
    static const qlonglong colours[8] = {0x1E88E5, 0x43A047, 0xE53935, 0xFB8C00,
                                         0x8E24AA, 0x00897B, 0x6D4C41, 0x546E7A};
    QVariantMap v{
        {QStringLiteral("CallerID_Port"), qlonglong(1)},
        {QStringLiteral("Pish_Shomare"), QStringLiteral("0")},
        {QStringLiteral("Play_Sound"), true},
    };
    for (int line = 1; line <= 8; ++line) {
        v.insert(QStringLiteral("L%1_Caption").arg(line), QStringLiteral("خط شماره %1").arg(line));
        v.insert(QStringLiteral("L%1_Color").arg(line), colours[line - 1]);
    }
    return {QStringLiteral("tbl_CallerID_Setting"), v};
}

SeedRow networkRow()
{
    return {QStringLiteral("tbl_Network"),
            {
                {QStringLiteral("Network_State"), false},
                {QStringLiteral("Server_Path"), none()},
                {QStringLiteral("sql_User"), none()},
                {QStringLiteral("sa_Password"), none()},
            }};
}

SeedRow yearRow()
{
    // Filled in when a fiscal year is created from the template.
    return {QStringLiteral("tbl_Sal_Mali"),
            {
                {QStringLiteral("Sal"), none()},
                {QStringLiteral("Tarikh_Shoro"), none()},
                {QStringLiteral("Tarikh_Payan"), none()},
                {QStringLiteral("State"), none()},
            }};
}

SeedRow administratorRow()
{
    QVariantMap v{
        {QStringLiteral("ID"), qlonglong(1)},
        {QStringLiteral("U_Name"), QStringLiteral("مدير")},
        {QStringLiteral("User_Name"), QStringLiteral(" مدير")},
        {QStringLiteral("User_Password"), none()},   // no usable password until one is set
        {QStringLiteral("User_Permission"), QStringLiteral(" مدير سيستم")},
    };
    for (const QString &permission : permissionColumns())
        v.insert(permission, true);
    return {QStringLiteral("tbl_Users"), v};
}

} // namespace

std::vector<SeedRow> settingSeedRows()
{
    return {yearRow(), settingRow(), printSettingRow(), networkRow(), callerIdSettingRow(), administratorRow()};
}

} // namespace tavo::db::schema
