// The screens of the waybills, by form name.
#include "core/ui/ScreenRegistry.h"

#include "waybill/ui/WaybillPartyReport.h"
#include "waybill/ui/WaybillSelect.h"
#include "waybill/ui/frm_Barname_Add.h"
#include "waybill/ui/frm_Daftar_Barname.h"
#include "waybill/ui/frm_G_Driver.h"

namespace tavo::ui {

// Each lambda below builds its screen on the stack and runs it modally, so the screen is destroyed
// as soon as exec returns.
void registerWaybillScreens(ScreenRegistry &registry)
{
    registry.add(QStringLiteral("frm_Frestande_Girande"), [](ScreenContext &c) {
        frm_Frestande_Girande screen(c);
        screen.exec();
    });
    registry.add(QStringLiteral("frm_G_Magsad"), [](ScreenContext &c) {
        frm_G_Magsad screen(c);
        screen.exec();
    });
    // One driver's waybills.
    registry.add(QStringLiteral("frm_G_Driver"), [](ScreenContext &c) {
        frm_G_Driver screen(c);
        screen.exec();
    });
    // The entry and editing screens can fail while they are being built. In that case they have
    // already shown the error and marked themselves unusable, so exec is skipped and no empty form
    // opens.
    registry.add(QStringLiteral("frm_Barname_Add"), [](ScreenContext &c) {
        frm_Barname_Add screen(c.session, c.prompter, c.parent);
        if (screen.isUsable())
            screen.exec();
    });
    // The argument is the waybill's ID (tbl_Barname_Group.ID), e.g. from the voucher selection.
    registry.add(QStringLiteral("frm_Barname_Edit"), [](ScreenContext &c) {
        // An argument that is not a number converts to 0. That id is then passed to load, which
        // reports its own error.
        frm_Barname_Edit screen(c.session, c.prompter, c.argument.toLongLong(), c.parent);
        if (screen.isUsable())
            screen.exec();
    });
    // The two selection screens always open; any failure is reported only after the user chooses.
    registry.add(QStringLiteral("frm_B_Select"), [](ScreenContext &c) {
        frm_B_Select screen(c.session, c.prompter, c.parent);
        screen.exec();
    });
    registry.add(QStringLiteral("frm_Barname_Select"), [](ScreenContext &c) {
        frm_Barname_Select screen(c.session, c.prompter, c.parent);
        screen.exec();
    });
    registry.add(QStringLiteral("frm_Daftar_Barname"), [](ScreenContext &c) {
        frm_Daftar_Barname screen(c.session, c.prompter, c.parent);
        screen.exec();
    });
}

} // namespace tavo::ui
