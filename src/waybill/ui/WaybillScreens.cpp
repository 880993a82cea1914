// The screens of the waybills, by form name.
#include "core/ui/ScreenRegistry.h"

#include "waybill/ui/WaybillPartyReport.h"

namespace tavo::ui {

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
}

} // namespace tavo::ui
