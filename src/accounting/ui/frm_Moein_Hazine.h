#pragma once
// The ledger of one expense heading ("گزارش گيري از مراکز هزينه"): the heading in Cbo_Hazine (F8
// goes there, Space opens the heading search), the period options F9 to F12 with their boxes T1 to
// T5, and cmd_Print (F2), which shows the sums in lblBed and lblBes, the balance in lblMande, J_Adad
// and J_Hrof, and prints "Moein-Hazine".
#include "core/ui/ScreenRegistry.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace tavo::widgets {
class PeriodOptions;
}

namespace tavo::ui {

class frm_Moein_Hazine : public QDialog {
    Q_OBJECT
public:
    explicit frm_Moein_Hazine(ScreenContext &context);

    widgets::PeriodOptions *period() const { return m_period; }

public Q_SLOTS:
    void print();   // cmd_Print, F2

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillHeadings();
    void pickHeading();

    ScreenContext &m_context;
    QComboBox *m_heading;            // Cbo_Hazine
    widgets::PeriodOptions *m_period;
    QLabel *m_debit;                 // lblBed
    QLabel *m_credit;                // lblBes
    QLabel *m_side;                  // lblMande
    QLabel *m_digits;                // J_Adad
    QLabel *m_words;                 // J_Hrof
    QPushButton *m_print;
};

} // namespace tavo::ui
