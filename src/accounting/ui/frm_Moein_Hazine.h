#pragma once
// The ledger of one expense heading ("گزارش گيري از مراکز هزينه"): the party ledger screen on the
// headings, with the heading in Cbo_Hazine and the printout "Moein-Hazine".
#include "accounting/ui/PartyLedgerScreen.h"

namespace tavo::ui {

class frm_Moein_Hazine : public PartyLedgerScreen {
    Q_OBJECT
public:
    explicit frm_Moein_Hazine(ScreenContext &context);
};

} // namespace tavo::ui
