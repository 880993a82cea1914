// The screens of the communication, by form name.
#include "core/ui/ScreenRegistry.h"

namespace tavo::ui {

void registerCommScreens(ScreenRegistry &registry)
{
    Q_UNUSED(registry);
}

} // namespace tavo::ui
