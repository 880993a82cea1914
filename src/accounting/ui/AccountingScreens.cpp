// The screens of the accounting, by form name.
#include "core/ui/ScreenRegistry.h"

#include "accounting/ExpenseHeadings.h"
#include "accounting/ui/frm_Moein_Hazine.h"
#include "accounting/ui/frm_THesab.h"
#include "widgets/SimpleListEditor.h"

namespace tavo::ui {

void registerAccountingScreens(ScreenRegistry &registry)
{
    registry.add(QStringLiteral("frm_THesab"), [](ScreenContext &c) {
        frm_THesab screen(c);
        screen.exec();
    });
    // The expense headings on the simple list editor.
    registry.add(QStringLiteral("frm_Hazineha"), [](ScreenContext &c) {
        widgets::SimpleListEditor editor(accounting::expenseHeadingList(), c.session, c.prompter, c.parent);
        editor.exec();
    });
    // The ledger of one expense heading.
    registry.add(QStringLiteral("frm_Moein_Hazine"), [](ScreenContext &c) {
        frm_Moein_Hazine screen(c);
        screen.exec();
    });
}

} // namespace tavo::ui
