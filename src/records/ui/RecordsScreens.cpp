// The screens of the base records, by form name.
#include "core/ui/ScreenRegistry.h"

#include "records/RecordLists.h"
#include "records/ui/TelBookPrint.h"
#include "records/ui/frm_Telbook.h"
#include "widgets/SimpleListEditor.h"

// Drivers, goods, units, vehicle types and the insurance reminders.
#include "records/GoodsAndVehicleLists.h"
#include "records/ui/frm_Bime.h"
#include "records/ui/frm_K_Group.h"
#include "records/ui/frm_Kala.h"
#include "records/ui/frm_Ranandegan.h"

namespace tavo::ui {

namespace {

// A register on the simple list editor; the editor applies the configuration's own keys.
ScreenOpener listEditor(records::SimpleListConfig (*config)())
{
    return [config](ScreenContext &c) {
        widgets::SimpleListEditor editor(config(), c.session, c.prompter, c.parent);
        editor.exec();
    };
}

} // namespace

void registerRecordScreens(ScreenRegistry &registry)
{
    // Senders, receivers, origins, destinations; the telephone-book groups apply T_Add, T_Edit, T_Del.
    registry.add(QStringLiteral("frm_Frestande"), listEditor(&records::senderList));
    registry.add(QStringLiteral("frm_Girande"), listEditor(&records::receiverList));
    registry.add(QStringLiteral("frm_Mabda"), listEditor(&records::originList));
    registry.add(QStringLiteral("frm_Magsad"), listEditor(&records::destinationList));
    registry.add(QStringLiteral("frm_T_Group"), listEditor(&records::telBookGroupList));

    // The telephone book applies T_Add, T_Edit, T_Del and R_TelBook (print) itself.
    registry.add(QStringLiteral("frm_Telbook"), [](ScreenContext &c) {
        frm_Telbook list(c.session, c.prompter, c.parent);
        list.exec();
    });
    // The telephone book printout of the main window ("main"): every contact in the list's order.
    registry.add(QStringLiteral("frm_R_TelBook"), [](ScreenContext &c) {
        const bool landscape = c.argument.toString() == QLatin1String("telbook-lan");
        printWholeTelBook(c.session, c.prompter, c.parent,
                          landscape ? TelBookLayout::Landscape : TelBookLayout::Portrait);
    });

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
    registry.add(QStringLiteral("frm_K_Vahed"), listEditor(&records::unitList));
    registry.add(QStringLiteral("frm_V_Nagliye"), listEditor(&records::vehicleTypeList));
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
