// The command table of the main window and the permission table that enables its commands.
#include "core/CommandTable.h"
#include "db/Permissions.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace tavo;
using namespace tavo::core;

namespace {

PermissionTable rowWith(const QStringList &granted)
{
    PermissionTable row;
    for (const QString &key : db::permissionColumns())
        row.insert(key, granted.contains(key));
    return row;
}

PermissionTable everything()
{
    return rowWith(db::permissionColumns());
}

bool enabled(const QString &control, const PermissionTable &permissions)
{
    const Command *command = findCommand(control);
    EXPECT_TRUE(command) << control.toStdString();
    return command && commandEnabled(*command, permissions);
}

} // namespace

TEST(CommandTable, EveryRowNamesRealMenusKeysAndUniqueControls)
{
    QSet<QString> menus, controls;
    for (const MenuDef &m : menuTable()) {
        menus.insert(m.name);
        if (!m.parent.isEmpty()) {
            EXPECT_TRUE(menus.contains(m.parent)) << m.name.toStdString();
        }
    }
    for (const Command &c : commandTable()) {
        for (const QString &name : {c.item, c.button}) {
            if (name.isEmpty())
                continue;
            EXPECT_FALSE(controls.contains(name)) << name.toStdString();
            controls.insert(name);
        }
        EXPECT_FALSE(c.target.isEmpty()) << c.controlName().toStdString();
        if (!c.key.isEmpty()) {
            EXPECT_TRUE(db::permissionColumns().contains(c.key)) << c.key.toStdString();
        }
        if (!c.item.isEmpty()) {
            EXPECT_TRUE(menus.contains(c.menu)) << c.item.toStdString();
        }
        if (!c.button.isEmpty()) {
            EXPECT_FALSE(c.buttonCaption.isEmpty()) << c.button.toStdString();
        }
    }
    for (const QString &button : toolbarOrder()) {
        if (button.isEmpty())
            continue;
        const Command *c = findCommand(button);
        ASSERT_TRUE(c) << button.toStdString();
        EXPECT_EQ(c->button, button);
    }
}

TEST(CommandTable, RowsKeepTheProgramsCaptionsTargetsAndArguments)
{
    struct Row {
        const char *control;
        QString caption;
        QString target;
        QString key;
        QString argument;
    };
    const Row rows[] = {
        {"itmKala", QStringLiteral("ليست کالا و انبار"), QStringLiteral("frm_Kala"), {}, {}},
        {"cmd_Mali", QStringLiteral("دريافت و پرداخت    "), QStringLiteral("frm_Mali"), QStringLiteral("P_D&P"), {}},
        {"itmE_Barname", QStringLiteral("بارنامه    "), QStringLiteral("frm_B_Select"), QStringLiteral("B_Edit"), {}},
        {"cmd_Moein", QStringLiteral("دفتر معين طرف حساب      "), QStringLiteral("frm_Moein"), QStringLiteral("R_Dafater"), {}},
        {"itmG_Sotoni", QStringLiteral("گزارش اسنـاد به صورت ستوني"), QStringLiteral("frm_Sanad_Sotoni"),
         QStringLiteral("R_Asnad"), {}},
        {"itmG_Telbook", QStringLiteral("ليست دفتر تلفن"), QStringLiteral("frm_R_TelBook"), QStringLiteral("R_TelBook"),
         QStringLiteral("main")},
        {"itmBackup", QStringLiteral("پشتيبان گيري از اطلاعات "), targets::backup(), QStringLiteral("P_Backup"), {}},
        {"itmRestore", QStringLiteral("بازيابي اطلاعات پشتيبان"), targets::restore(), QStringLiteral("P_Restore"), {}},
        {"itmE_SMali", QStringLiteral("ايجاد و تغيير سال مالي"), QStringLiteral("frm_Sal_Mali"), QStringLiteral("Add_Mali"), {}},
        {"cmd_Calander", QStringLiteral("تقـــويــم"), QStringLiteral("frm_Calander"), QStringLiteral("P_Calander"), {}},
        {"cmd_Calc", QStringLiteral("ماشين حساب"), targets::calculator(), {}, {}},
        {"itmExit", QStringLiteral("خروج از برنامه"), targets::exit(), {}, {}},
        {"img_Lock", {}, targets::lock(), {}, {}},
    };
    for (const Row &r : rows) {
        const Command *c = findCommand(QString::fromLatin1(r.control));
        ASSERT_TRUE(c) << r.control;
        EXPECT_EQ(c->caption, r.caption) << r.control;
        EXPECT_EQ(c->target, r.target) << r.control;
        EXPECT_EQ(c->key, r.key) << r.control;
        EXPECT_EQ(c->argument, r.argument) << r.control;
    }
    const MenuDef &first = menuTable().first();
    EXPECT_EQ(first.name, QStringLiteral("mnuPaye"));
    EXPECT_EQ(first.caption, QStringLiteral("   اطلاعات پايه   "));
}

TEST(CommandTable, EffectivePermissionsByModeAndYearState)
{
    const QStringList entryKeys = {QStringLiteral("K_Add"), QStringLiteral("P_Frestande_Girande"),
                                   QStringLiteral("D_Edit"), QStringLiteral("TH_Del"), QStringLiteral("M_Window"),
                                   QStringLiteral("TelBook_Window"), QStringLiteral("P_D&P"), QStringLiteral("B_Add"),
                                   QStringLiteral("A_Edit"), QStringLiteral("B_Edit"), QStringLiteral("S_Hazine"),
                                   QStringLiteral("H_Add"), QStringLiteral("P_Setting"), QStringLiteral("P_Print"),
                                   QStringLiteral("P_CallerID"), QStringLiteral("P_Users"), QStringLiteral("P_Backup")};
    const QStringList reportKeys = {QStringLiteral("R_Dafater"), QStringLiteral("R_D_Barname"), QStringLiteral("R_V_Nagd"),
                                    QStringLiteral("R_Bestankaran"), QStringLiteral("R_Bedehkaran"), QStringLiteral("R_B_Mande"),
                                    QStringLiteral("R_Asnad"), QStringLiteral("R_TelBook"), QStringLiteral("R_Users"),
                                    QStringLiteral("R_CallerID"), QStringLiteral("R_Hazine")};
    const QStringList yearKeys = {QStringLiteral("P_Restore"), QStringLiteral("Add_Mali")};

    struct Case {
        const char *name;
        PermissionTable row;
        bool network, closed;
        QStringList on, off;
    };
    const Case cases[] = {
        {"administrator, local, open year", everything(), false, false,
         entryKeys + reportKeys + yearKeys, {}},
        {"administrator on a shared database", everything(), true, false,
         QStringList{QStringLiteral("B_Add"), QStringLiteral("P_Setting"), QStringLiteral("R_Asnad")},
         QStringList{QStringLiteral("P_Backup")} + yearKeys},
        {"administrator, closed year", everything(), false, true,
         reportKeys + yearKeys + QStringList{QStringLiteral("P_Calander")}, entryKeys},
        {"administrator, closed year on a shared database", everything(), true, true, reportKeys, entryKeys + yearKeys},
        {"reports-only user, closed year: restore and years open anyway",
         rowWith({QStringLiteral("R_Asnad"), QStringLiteral("B_Add")}), false, true,
         QStringList{QStringLiteral("R_Asnad")} + yearKeys,
         QStringList{QStringLiteral("R_Dafater"), QStringLiteral("B_Add"), QStringLiteral("P_Calander")}},
        {"user without rights", rowWith({}), false, false, {}, entryKeys + reportKeys + yearKeys},
        {"a row that lacks a column counts it as No", PermissionTable{{QStringLiteral("B_Add"), true}}, false, false,
         QStringList{QStringLiteral("B_Add")}, QStringList{QStringLiteral("B_Edit")}},
    };
    for (const Case &c : cases) {
        const PermissionTable p = effectivePermissions(c.row, c.network, c.closed);
        EXPECT_EQ(p.size(), db::permissionColumns().size()) << c.name;
        for (const QString &key : c.on)
            EXPECT_TRUE(p.value(key)) << c.name << ": " << key.toStdString();
        for (const QString &key : c.off)
            EXPECT_FALSE(p.value(key, true)) << c.name << ": " << key.toStdString();
    }
}

TEST(CommandTable, CommandsFollowTheirKeys)
{
    // Nothing granted: exactly the commands without a key stay enabled.
    const PermissionTable none = effectivePermissions(rowWith({}), false, false);
    for (const Command &c : commandTable())
        EXPECT_EQ(commandEnabled(c, none), c.key.isEmpty()) << c.controlName().toStdString();
    EXPECT_TRUE(enabled(QStringLiteral("itmKala"), none));
    EXPECT_TRUE(enabled(QStringLiteral("cmd_Calc"), none));
    EXPECT_TRUE(enabled(QStringLiteral("img_Lock"), none));

    const PermissionTable network = effectivePermissions(everything(), true, false);
    EXPECT_FALSE(enabled(QStringLiteral("itmBackup"), network));
    EXPECT_FALSE(enabled(QStringLiteral("itmRestore"), network));
    EXPECT_FALSE(enabled(QStringLiteral("itmE_SMali"), network));
    EXPECT_TRUE(enabled(QStringLiteral("cmd_Add"), network));

    const PermissionTable closed = effectivePermissions(everything(), false, true);
    EXPECT_FALSE(enabled(QStringLiteral("cmd_Add"), closed));
    EXPECT_FALSE(enabled(QStringLiteral("itmE_Asnad"), closed));
    EXPECT_FALSE(enabled(QStringLiteral("cmd_Setting"), closed));
    EXPECT_FALSE(enabled(QStringLiteral("itmBackup"), closed));
    EXPECT_TRUE(enabled(QStringLiteral("cmd_Moein"), closed));
    EXPECT_TRUE(enabled(QStringLiteral("itmG_Telbook"), closed));
    EXPECT_TRUE(enabled(QStringLiteral("itmRestore"), closed));
    EXPECT_TRUE(enabled(QStringLiteral("itmE_SMali"), closed));
}
