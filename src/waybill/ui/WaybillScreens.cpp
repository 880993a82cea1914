// The screens of the waybills, by form name.
#include "core/ui/ScreenRegistry.h"

namespace tavo::ui {

void registerWaybillScreens(ScreenRegistry &registry)
{
    Q_UNUSED(registry);
}

} // namespace tavo::ui
