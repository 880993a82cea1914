// The screens of the base records, by form name.
#include "core/ui/ScreenRegistry.h"

namespace tavo::ui {

void registerRecordScreens(ScreenRegistry &registry)
{
    Q_UNUSED(registry);
}

} // namespace tavo::ui
