// The screens of the communication, by form name.
#include "core/ui/ScreenRegistry.h"

#include "comm/ui/frm_Call_Receive.h"
#include "comm/ui/frm_Setting_Call_ID.h"

namespace tavo::ui {

void registerCommScreens(ScreenRegistry &registry)
{
    registry.add(QStringLiteral("frm_Call_Receive"), [](ScreenContext &c) {
        frm_Call_Receive screen(c);
        screen.exec();
    });
    registry.add(QStringLiteral("frm_Setting_Call_ID"), [](ScreenContext &c) {
        frm_Setting_Call_ID screen(c);
        screen.exec();
    });
}

} // namespace tavo::ui
