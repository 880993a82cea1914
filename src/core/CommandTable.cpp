#include "core/CommandTable.h"

#include "db/Permissions.h"

namespace tavo::core {

const QList<Command> &commandTable()
{
    static const QList<Command> commands = {
        {.item = QStringLiteral("itmKala"), .caption = QStringLiteral("ليست کالا و انبار"),
         .menu = QStringLiteral("mnuPaye"), .target = QStringLiteral("frm_Kala")},
        {.item = QStringLiteral("itmFerestande"), .caption = QStringLiteral("معرفي فرستنده ها"),
         .menu = QStringLiteral("mnuPaye"), .key = QStringLiteral("P_Frestande_Girande"),
         .target = QStringLiteral("frm_Frestande")},
        {.item = QStringLiteral("itmGirande"), .caption = QStringLiteral("معرفي گيرنده ها"),
         .menu = QStringLiteral("mnuPaye"), .key = QStringLiteral("P_Frestande_Girande"),
         .target = QStringLiteral("frm_Girande")},
        {.item = QStringLiteral("itmMabda"), .caption = QStringLiteral("معرفي مبدا ها"),
         .menu = QStringLiteral("mnuPaye"), .key = QStringLiteral("P_Mabda_Magsad"),
         .target = QStringLiteral("frm_Mabda")},
        {.item = QStringLiteral("itmMagsad"), .caption = QStringLiteral("معرفي مقصد ها"),
         .menu = QStringLiteral("mnuPaye"), .key = QStringLiteral("P_Mabda_Magsad"),
         .target = QStringLiteral("frm_Magsad")},
        {.item = QStringLiteral("itmCar"), .caption = QStringLiteral("معرفي وسايل نقليه"),
         .menu = QStringLiteral("mnuPaye"), .key = QStringLiteral("P_Car"),
         .target = QStringLiteral("frm_V_Nagliye"), .groupStart = true},
        {.item = QStringLiteral("itmRanande"), .caption = QStringLiteral("معرفي و تنظيم رانندگان"),
         .menu = QStringLiteral("mnuPaye"), .target = QStringLiteral("frm_Ranandegan")},
        {.item = QStringLiteral("itmTHesab"), .button = QStringLiteral("cmd_Moshtari"),
         .caption = QStringLiteral("معرفي طرف حساب ها"), .buttonCaption = QStringLiteral("طرف حساب ها"),
         .menu = QStringLiteral("mnuPaye"), .target = QStringLiteral("frm_THesab"), .groupStart = true},
        {.item = QStringLiteral("itmMarakez_Hazine"), .caption = QStringLiteral("معرفي مراکز هزينه"),
         .menu = QStringLiteral("mnuPaye"), .target = QStringLiteral("frm_Hazineha")},
        {.item = QStringLiteral("itmMSG"), .button = QStringLiteral("cmd_MSG"),
         .caption = QStringLiteral("مديريت پيام ها"), .buttonCaption = QStringLiteral("پيام ها"),
         .menu = QStringLiteral("mnuPaye"), .key = QStringLiteral("M_Window"),
         .target = QStringLiteral("frm_Message"), .groupStart = true},
        {.item = QStringLiteral("itmTelbook"), .caption = QStringLiteral("دفتر تلفن"),
         .menu = QStringLiteral("mnuPaye"), .key = QStringLiteral("TelBook_Window"),
         .target = QStringLiteral("frm_Telbook")},
        {.item = QStringLiteral("itmD_P"), .button = QStringLiteral("cmd_Mali"),
         .caption = QStringLiteral("دريافت و پرداخت    "), .buttonCaption = QStringLiteral("دريافت و پرداخت"),
         .menu = QStringLiteral("mnuMali"), .key = QStringLiteral("P_D&P"), .target = QStringLiteral("frm_Mali")},
        {.item = QStringLiteral("itmHazine"), .caption = QStringLiteral("ثبت هزينه ها"),
         .menu = QStringLiteral("mnuMali"), .key = QStringLiteral("S_Hazine"),
         .target = QStringLiteral("frm_Sabt_Hazine")},
        {.item = QStringLiteral("itm_N_Barname"), .button = QStringLiteral("cmd_Add"),
         .caption = QStringLiteral("ثبت بارنامه جديد"), .buttonCaption = QStringLiteral("بارنامه جديد"),
         .menu = QStringLiteral("mnuMali"), .key = QStringLiteral("B_Add"),
         .target = QStringLiteral("frm_Barname_Add")},
        {.item = QStringLiteral("itmE_Asnad"), .caption = QStringLiteral("اسناد"),
         .menu = QStringLiteral("mnuEslahat"), .key = QStringLiteral("A_Edit"),
         .target = QStringLiteral("frm_S_Select")},
        {.item = QStringLiteral("itmE_Barname"), .caption = QStringLiteral("بارنامه    "),
         .menu = QStringLiteral("mnuEslahat"), .key = QStringLiteral("B_Edit"),
         .target = QStringLiteral("frm_B_Select")},
        {.item = QStringLiteral("itmD_Rozname"), .caption = QStringLiteral("دفتر روزنامه"),
         .menu = QStringLiteral("itmDafater"), .key = QStringLiteral("R_Dafater"),
         .target = QStringLiteral("frm_Rozname")},
        {.item = QStringLiteral("itmD_Moin"), .button = QStringLiteral("cmd_Moein"),
         .caption = QStringLiteral("دفتر معين طرف حساب      "), .buttonCaption = QStringLiteral("دفتر معين"),
         .menu = QStringLiteral("itmDafater"), .key = QStringLiteral("R_Dafater"),
         .target = QStringLiteral("frm_Moein")},
        {.item = QStringLiteral("itm_Moin_Driver"), .caption = QStringLiteral("دفتر معين راننده"),
         .menu = QStringLiteral("itmDafater"), .target = QStringLiteral("frm_Moein_Driver")},
        {.item = QStringLiteral("itmG_Barname"), .caption = QStringLiteral("بارنامه هاي صادر شده      "),
         .menu = QStringLiteral("itmBarname"), .key = QStringLiteral("R_D_Barname"),
         .target = QStringLiteral("frm_Daftar_Barname")},
        {.item = QStringLiteral("itmR_Barname"), .caption = QStringLiteral("چاپ مجدد بارنامه"),
         .menu = QStringLiteral("itmBarname"), .key = QStringLiteral("R_D_Barname"),
         .target = QStringLiteral("frm_Barname_Select")},
        {.item = QStringLiteral("itmF_G_Report"), .caption = QStringLiteral("گزارش بر اساس فرستنده / گيرنده"),
         .menu = QStringLiteral("mnuGozareshat"), .target = QStringLiteral("frm_Frestande_Girande"),
         .groupStart = true},
        {.item = QStringLiteral("itm_R_Magsad"), .caption = QStringLiteral("گزارش بر اساس مبدا / مقصد"),
         .menu = QStringLiteral("mnuGozareshat"), .target = QStringLiteral("frm_G_Magsad")},
        {.item = QStringLiteral("itmG_Driver"), .caption = QStringLiteral("گزارش بر اساس راننده"),
         .menu = QStringLiteral("mnuGozareshat"), .target = QStringLiteral("frm_G_Driver")},
        {.item = QStringLiteral("itmVojoh_Nagd"), .button = QStringLiteral("cmd_Sandog"),
         .caption = QStringLiteral("گزارش جريان وجوه نقد"), .buttonCaption = QStringLiteral("وجوه نقد"),
         .menu = QStringLiteral("mnuGozareshat"), .key = QStringLiteral("R_V_Nagd"),
         .target = QStringLiteral("frm_Vojoh_Nagd"), .groupStart = true},
        {.item = QStringLiteral("itmG_Bestankaran"), .caption = QStringLiteral("ليست بستانکاران"),
         .menu = QStringLiteral("mnuGozareshat"), .key = QStringLiteral("R_Bestankaran"),
         .target = QStringLiteral("frm_Bestankaran")},
        {.item = QStringLiteral("itmG_Bedehkaran"), .button = QStringLiteral("cmd_Bedehkar"),
         .caption = QStringLiteral("ليست بدهکاران"), .buttonCaption = QStringLiteral("بدهکاران"),
         .menu = QStringLiteral("mnuGozareshat"), .key = QStringLiteral("R_Bedehkaran"),
         .target = QStringLiteral("frm_Bedehkaran")},
        {.item = QStringLiteral("itmG_Bihesab"), .caption = QStringLiteral("طرف حسابهاي بدون مانده      "),
         .menu = QStringLiteral("mnuGozareshat"), .key = QStringLiteral("R_B_Mande"),
         .target = QStringLiteral("frm_Bedone_Mande")},
        {.item = QStringLiteral("itmG_Mamoli"), .caption = QStringLiteral("گزارش اسناد به صورت معمولي"),
         .menu = QStringLiteral("itmG_Asnad"), .key = QStringLiteral("R_Asnad"),
         .target = QStringLiteral("frm_Sanad_Mamoli")},
        {.item = QStringLiteral("itmG_Sotoni"), .caption = QStringLiteral("گزارش اسنـاد به صورت ستوني"),
         .menu = QStringLiteral("itmG_Asnad"), .key = QStringLiteral("R_Asnad"),
         .target = QStringLiteral("frm_Sanad_Sotoni")},
        {.item = QStringLiteral("itmG_Hazine"), .caption = QStringLiteral("گزارش گيري از مراکز هزينه"),
         .menu = QStringLiteral("mnuGozareshat"), .key = QStringLiteral("R_Hazine"),
         .target = QStringLiteral("frm_Moein_Hazine")},
        {.item = QStringLiteral("itmCall_Receive"), .caption = QStringLiteral("گزارش ليست تماس ها"),
         .menu = QStringLiteral("mnuGozareshat"), .key = QStringLiteral("R_CallerID"),
         .target = QStringLiteral("frm_Call_Receive"), .groupStart = true},
        {.item = QStringLiteral("itmG_Telbook"), .caption = QStringLiteral("ليست دفتر تلفن"),
         .menu = QStringLiteral("mnuGozareshat"), .key = QStringLiteral("R_TelBook"),
         .target = QStringLiteral("frm_R_TelBook"), .argument = QStringLiteral("main")},
        {.item = QStringLiteral("itmG_User"), .caption = QStringLiteral("گزارش عملکرد کاربران"),
         .menu = QStringLiteral("mnuGozareshat"), .key = QStringLiteral("R_Users"),
         .target = QStringLiteral("frm_A_User")},
        {.item = QStringLiteral("itmSetting"), .button = QStringLiteral("cmd_Setting"),
         .caption = QStringLiteral("تنظيمات اوليه سيستم"), .buttonCaption = QStringLiteral("تنظيمات"),
         .menu = QStringLiteral("mnuTanzimat"), .key = QStringLiteral("P_Setting"),
         .target = QStringLiteral("frm_Setting")},
        {.item = QStringLiteral("itmNetwork"), .caption = QStringLiteral("تنظيمات شبکه"),
         .menu = QStringLiteral("mnuTanzimat"), .key = QStringLiteral("P_Setting"),
         .target = QStringLiteral("frm_Network")},
        {.item = QStringLiteral("itmTFaktor"), .caption = QStringLiteral("تنظيمات چاپ"),
         .menu = QStringLiteral("mnuTanzimat"), .key = QStringLiteral("P_Print"),
         .target = QStringLiteral("frm_Print_Setting")},
        {.item = QStringLiteral("itmCallerID"), .caption = QStringLiteral("تنظيمات دستگاه کالرآيدي"),
         .menu = QStringLiteral("mnuTanzimat"), .key = QStringLiteral("P_CallerID"),
         .target = QStringLiteral("frm_Setting_Call_ID")},
        {.item = QStringLiteral("itmUser"), .caption = QStringLiteral("معرفي کاربران سيستم"),
         .menu = QStringLiteral("mnuTanzimat"), .key = QStringLiteral("P_Users"),
         .target = QStringLiteral("frm_User"), .groupStart = true},
        {.item = QStringLiteral("itmBackup"), .caption = QStringLiteral("پشتيبان گيري از اطلاعات "),
         .menu = QStringLiteral("mnuTanzimat"), .key = QStringLiteral("P_Backup"), .target = targets::backup(),
         .groupStart = true},
        {.item = QStringLiteral("itmRestore"), .caption = QStringLiteral("بازيابي اطلاعات پشتيبان"),
         .menu = QStringLiteral("mnuTanzimat"), .key = QStringLiteral("P_Restore"), .target = targets::restore()},
        {.item = QStringLiteral("itmE_SMali"), .caption = QStringLiteral("ايجاد و تغيير سال مالي"),
         .menu = QStringLiteral("mnuTanzimat"), .key = QStringLiteral("Add_Mali"),
         .target = QStringLiteral("frm_Sal_Mali")},
        {.item = QStringLiteral("itmCalander"), .button = QStringLiteral("cmd_Calander"),
         .caption = QStringLiteral("تقـــويــم"), .buttonCaption = QStringLiteral("تقويم"),
         .menu = QStringLiteral("mnuTanzimat"), .key = QStringLiteral("P_Calander"),
         .target = QStringLiteral("frm_Calander"), .groupStart = true},
        {.item = QStringLiteral("itmMashin_Hesab"), .button = QStringLiteral("cmd_Calc"),
         .caption = QStringLiteral("ماشين حساب"), .buttonCaption = QStringLiteral("ماشين حساب"),
         .menu = QStringLiteral("mnuTanzimat"), .target = targets::calculator()},
        {.item = QStringLiteral("itmExit"), .caption = QStringLiteral("خروج از برنامه"),
         .menu = QStringLiteral("mnuTanzimat"), .target = targets::exit(), .groupStart = true},
        {.button = QStringLiteral("img_Lock"), .buttonCaption = QStringLiteral("قفل برنامه"),
         .target = targets::lock()},
    };
    return commands;
}

const QList<MenuDef> &menuTable()
{
    static const QList<MenuDef> menus = {
        {QStringLiteral("mnuPaye"), QStringLiteral("   اطلاعات پايه   "), {}},
        {QStringLiteral("mnuMali"), QStringLiteral("   عمليات مالي و حسابداري   "), {}},
        {QStringLiteral("mnuEslahat"), QStringLiteral("   اصلاحات   "), {}},
        {QStringLiteral("mnuGozareshat"), QStringLiteral("   گزارشات   "), {}},
        {QStringLiteral("itmDafater"), QStringLiteral("دفاتر"), QStringLiteral("mnuGozareshat")},
        {QStringLiteral("itmBarname"), QStringLiteral("دفاتر بارنامه"), QStringLiteral("mnuGozareshat")},
        {QStringLiteral("itmG_Asnad"), QStringLiteral("گزارش اسنـــاد"), QStringLiteral("mnuGozareshat"), true},
        {QStringLiteral("mnuTanzimat"), QStringLiteral("   تنظيمات و امکانات   "), {}},
    };
    return menus;
}

const QStringList &toolbarOrder()
{
    static const QStringList order = {
        QStringLiteral("cmd_Moshtari"), QStringLiteral("cmd_Add"),   QStringLiteral("cmd_Mali"),
        QStringLiteral("cmd_Moein"),    QStringLiteral("cmd_Sandog"), QStringLiteral("cmd_Bedehkar"),
        QString(),
        QStringLiteral("cmd_MSG"),      QStringLiteral("cmd_Calander"), QStringLiteral("cmd_Calc"),
        QStringLiteral("cmd_Setting"),
    };
    return order;
}

const Command *findCommand(const QString &controlName)
{
    if (controlName.isEmpty())
        return nullptr;
    for (const Command &c : commandTable()) {
        if (c.item == controlName || c.button == controlName)
            return &c;
    }
    return nullptr;
}

const QStringList &closedYearLockedKeys()
{
    static const QStringList keys = {
        // goods, senders and receivers, origins and destinations, vehicle types
        QStringLiteral("K_Add"), QStringLiteral("K_Edit"), QStringLiteral("K_Del"), QStringLiteral("K_Group"),
        QStringLiteral("K_Unit"), QStringLiteral("P_Frestande_Girande"), QStringLiteral("P_Mabda_Magsad"),
        QStringLiteral("P_Car"),
        // drivers, detailed accounts, messages, telephone book, expense headings
        QStringLiteral("D_Add"), QStringLiteral("D_Edit"), QStringLiteral("D_Del"), QStringLiteral("D_Info"),
        QStringLiteral("TH_Add"), QStringLiteral("TH_Edit"), QStringLiteral("TH_Del"), QStringLiteral("TH_Print"),
        QStringLiteral("M_Window"), QStringLiteral("M_Sent"), QStringLiteral("M_Del"),
        QStringLiteral("TelBook_Window"), QStringLiteral("T_Add"), QStringLiteral("T_Edit"), QStringLiteral("T_Del"),
        QStringLiteral("H_Add"), QStringLiteral("H_Edit"), QStringLiteral("H_Del"),
        // receipts and payments, waybills, vouchers, expenses
        QStringLiteral("P_D&P"), QStringLiteral("B_Add"), QStringLiteral("A_Edit"), QStringLiteral("B_Edit"),
        QStringLiteral("S_Hazine"),
        // settings, users, backup
        QStringLiteral("P_Setting"), QStringLiteral("P_Print"), QStringLiteral("P_CallerID"),
        QStringLiteral("P_Users"), QStringLiteral("P_Backup"),
    };
    return keys;
}

PermissionTable effectivePermissions(const PermissionTable &row, bool networkMode, bool closedYear)
{
    PermissionTable table;
    for (const QString &key : db::permissionColumns())
        table.insert(key, row.value(key, false));
    const QString restore = QStringLiteral("P_Restore");
    const QString newYear = QStringLiteral("Add_Mali");
    if (closedYear) {
        for (const QString &key : closedYearLockedKeys())
            table.insert(key, false);
        // A closed year can still be left for another year, or restored, on this seat.
        table.insert(restore, !networkMode);
        table.insert(newYear, !networkMode);
    } else if (networkMode) {
        // A shared database is backed up, restored and given new years where it is kept, not from a seat.
        table.insert(QStringLiteral("P_Backup"), false);
        table.insert(restore, false);
        table.insert(newYear, false);
    }
    return table;
}

bool commandEnabled(const Command &command, const PermissionTable &permissions)
{
    return command.key.isEmpty() || permissions.value(command.key, false);
}

} // namespace tavo::core
