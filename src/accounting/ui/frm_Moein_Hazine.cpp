/*
 * Configures the party ledger screen for expense headings: its names and caption, the Expense
 * party kind, and the loader and search picker used for the heading list.
 */
#include "accounting/ui/frm_Moein_Hazine.h"

#include "widgets/Pickers.h"

namespace tavo::ui {

frm_Moein_Hazine::frm_Moein_Hazine(ScreenContext &context)
    : PartyLedgerScreen(context, {QStringLiteral("frm_Moein_Hazine"), QStringLiteral("گزارش گيري از مراکز هزينه"),
                                  QStringLiteral("مرکز هزينه"), QStringLiteral("Cbo_Hazine"),
                                  QStringLiteral(": (F8) انتخاب مرکز هزينه"), accounting::LedgerParty::Kind::Expense,
                                  &records::loadExpenseHeadings, &widgets::frm_Search_Hazine::pick})
{
}

} // namespace tavo::ui
