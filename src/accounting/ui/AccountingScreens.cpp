// The screens of the accounting, by form name.
#include "core/ui/ScreenRegistry.h"

namespace tavo::ui {

void registerAccountingScreens(ScreenRegistry &registry)
{
    Q_UNUSED(registry);
}

} // namespace tavo::ui
