// The screens of the base records, by form name.
#include "core/ui/ScreenRegistry.h"

// Drivers, goods, units, vehicle types and the insurance reminders.
#include "records/GoodsAndVehicleLists.h"
#include "records/ui/frm_Bime.h"
#include "records/ui/frm_K_Group.h"
#include "records/ui/frm_Kala.h"
#include "records/ui/frm_Ranandegan.h"
#include "widgets/SimpleListEditor.h"

namespace tavo::ui {

void registerRecordScreens(ScreenRegistry &registry)
{
    // Drivers (D_Add, D_Edit, D_Del, D_Info applied by the list), goods (K_ keys applied by the
    // catalogue), units, vehicle types, and the insurance reminders of the main window, which
    // hands over the limit date "yyyy/mm/dd".
    registry.add(QStringLiteral("frm_Ranandegan"), [](ScreenContext &c) {
        frm_Ranandegan list(c.session, c.prompter, c.parent);
        list.exec();
    });
    registry.add(QStringLiteral("frm_Kala"), [](ScreenContext &c) {
        frm_Kala catalogue(c.session, c.prompter, c.parent);
        catalogue.exec();
    });
    registry.add(QStringLiteral("frm_K_Group"), [](ScreenContext &c) {
        frm_K_Group groups(c.session, c.prompter, c.parent);
        groups.exec();
    });
    registry.add(QStringLiteral("frm_K_Vahed"), [](ScreenContext &c) {
        widgets::SimpleListEditor editor(records::unitList(), c.session, c.prompter, c.parent);
        editor.exec();
    });
    registry.add(QStringLiteral("frm_V_Nagliye"), [](ScreenContext &c) {
        widgets::SimpleListEditor editor(records::vehicleTypeList(), c.session, c.prompter, c.parent);
        editor.exec();
    });
    registry.add(QStringLiteral("frm_Bime_Badane"), [](ScreenContext &c) {
        InsuranceReminderWindow window(records::Insurance::Hull, c.argument.toString(), c.session, c.parent);
        window.exec();
    });
    registry.add(QStringLiteral("frm_Bime_Sales"), [](ScreenContext &c) {
        InsuranceReminderWindow window(records::Insurance::Liability, c.argument.toString(), c.session, c.parent);
        window.exec();
    });
}

} // namespace tavo::ui
