// The screens of the accounting, by form name.
#include "core/ui/ScreenRegistry.h"

#include "accounting/ui/frm_THesab.h"

namespace tavo::ui {

void registerAccountingScreens(ScreenRegistry &registry)
{
    registry.add(QStringLiteral("frm_THesab"), [](ScreenContext &c) {
        frm_THesab screen(c);
        screen.exec();
    });
}

} // namespace tavo::ui
