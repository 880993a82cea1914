#include "core/ui/ScreenRegistry.h"

namespace tavo::ui {

const ScreenRegistry &allScreens()
{
    static const ScreenRegistry registry = [] {
        ScreenRegistry r;
        registerCoreScreens(r);
        registerRecordScreens(r);
        registerWaybillScreens(r);
        registerAccountingScreens(r);
        registerCommScreens(r);
        return r;
    }();
    return registry;
}

} // namespace tavo::ui
