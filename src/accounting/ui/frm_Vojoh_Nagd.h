#pragma once
// The cash-flow report ("گزارش جريان وجوه نقد"): the money column in Cbo, the period options F9 to
// F12 with their boxes T1 to T5, the total J_Adad / J_Hrof, and cmd_Print (F2), which totals the
// column, lists the waybills where it is positive and prints them with the column's JVN- layout.
#include "core/ui/ScreenRegistry.h"

#include <QDialog>

class QComboBox;

namespace tavo::widgets {
class PeriodOptions;
}

namespace tavo::ui {

class ReportTotal;

class frm_Vojoh_Nagd : public QDialog {
    Q_OBJECT
public:
    explicit frm_Vojoh_Nagd(ScreenContext &context);

    widgets::PeriodOptions *period() const { return m_period; }

public Q_SLOTS:
    void print();   // cmd_Print, F2

private:
    ScreenContext &m_context;
    QComboBox *m_column;             // Cbo
    widgets::PeriodOptions *m_period;
    ReportTotal *m_total;
};

} // namespace tavo::ui
