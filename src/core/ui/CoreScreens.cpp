// The screens of the application core, by form name.
#include "core/ui/ScreenRegistry.h"

#include "core/ui/frm_Sal_Mali.h"

namespace tavo::ui {

void registerCoreScreens(ScreenRegistry &registry)
{
    registry.add(QStringLiteral("frm_Sal_Mali"), [](ScreenContext &c) {
        frm_Sal_Mali dialog(*c.settings, c.session, c.prompter, c.parent);
        dialog.exec();
    });
}

} // namespace tavo::ui
