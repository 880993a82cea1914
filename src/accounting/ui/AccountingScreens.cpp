// The screens of the accounting, by form name.
#include "core/ui/ScreenRegistry.h"

#include "accounting/ExpenseHeadings.h"
#include "accounting/ui/BalanceScreen.h"
#include "accounting/ui/frm_Mali.h"
#include "accounting/ui/frm_Moein_Hazine.h"
#include "accounting/ui/frm_S_Select.h"
#include "accounting/ui/frm_Sabt_Hazine.h"
#include "accounting/ui/frm_THesab.h"
#include "accounting/ui/frm_Vojoh_Nagd.h"
#include "widgets/SimpleListEditor.h"

namespace tavo::ui {

namespace {

// A voucher screen is shown only when it could be opened (an editor's voucher may be gone).
template <typename Screen, typename... Args>
void showVoucherScreen(ScreenContext &c, Args... args)
{
    Screen screen(c.session, c.prompter, args..., c.parent);
    if (screen.isUsable())
        screen.exec();
}

} // namespace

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
    registry.add(QStringLiteral("frm_Mali"), [](ScreenContext &c) { showVoucherScreen<frm_Mali>(c); });
    registry.add(QStringLiteral("frm_Sabt_Hazine"), [](ScreenContext &c) { showVoucherScreen<frm_Sabt_Hazine>(c); });
    // The argument of the editors is the voucher number.
    registry.add(QStringLiteral("frm_E_Sanad"), [](ScreenContext &c) {
        showVoucherScreen<frm_E_Sanad>(c, c.argument.toLongLong());
    });
    registry.add(QStringLiteral("frm_Edit_Hazine"), [](ScreenContext &c) {
        showVoucherScreen<frm_Edit_Hazine>(c, c.argument.toLongLong());
    });
    registry.add(QStringLiteral("frm_S_Select"), [](ScreenContext &c) {
        frm_S_Select screen(c);
        screen.exec();
    });
    // The balance lists and the cash-flow report.
    const std::pair<const char *, accounting::BalanceList> balanceLists[] = {
        {"frm_Bedehkaran", accounting::BalanceList::Debtors},
        {"frm_Bestankaran", accounting::BalanceList::Creditors},
        {"frm_Bedone_Mande", accounting::BalanceList::WithoutBalance},
    };
    for (const auto &[form, list] : balanceLists) {
        registry.add(QString::fromLatin1(form), [list](ScreenContext &c) {
            BalanceScreen screen(c, list);
            screen.exec();
        });
    }
    registry.add(QStringLiteral("frm_Vojoh_Nagd"), [](ScreenContext &c) {
        frm_Vojoh_Nagd screen(c);
        screen.exec();
    });
}

} // namespace tavo::ui
