#pragma once
// The three balance screens on one pattern: debtors (frm_Bedehkaran), creditors (frm_Bestankaran)
// and parties without balance (frm_Bedone_Mande). The party kind (Opt_THesab accounts, Opt_Driver
// drivers), the period options Opt1 every row, Opt2 the dates T1 to T2, Opt3 the vouchers T3 to
// T4, the total J_Adad / J_Hrof (not on the list without balance), and cmd_Print (F2), which
// rewrites the balances, shows the total and prints the list. Over a range the note lblGardesh and
// the total's caption say that the figures are the range's movement, not closing balances.
#include "accounting/Balances.h"
#include "core/ui/ScreenRegistry.h"
#include "util/ReportPeriod.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

namespace tavo::widgets {
class PeriodOptions;
}

namespace tavo::ui {

class ReportTotal;

class BalanceScreen : public QDialog {
    Q_OBJECT
public:
    BalanceScreen(ScreenContext &context, accounting::BalanceList list);

    widgets::PeriodOptions *period() const { return m_period; }

public Q_SLOTS:
    void print();   // cmd_Print, F2

private:
    void showPeriodCaption(PeriodOption option);

    ScreenContext &m_context;
    accounting::BalanceList m_list;
    QRadioButton *m_accounts;        // Opt_THesab
    QRadioButton *m_drivers;         // Opt_Driver
    widgets::PeriodOptions *m_period;
    QLabel *m_note;                  // lblGardesh
    ReportTotal *m_total = nullptr;  // none on the list without balance
};

} // namespace tavo::ui
