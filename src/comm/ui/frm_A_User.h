#pragma once
// The activity-log report ("گزارش عملکرد کاربران"): the user in Cbo_Users, the options Opt1 (all
// activity), Opt2 (on the date T1) and Opt3 (between the dates T2 and T3), each enabling only its
// own boxes; cmd_Print (F2) prints "Process".
#include "core/ui/ScreenRegistry.h"

#include <QDialog>

class QComboBox;
class QPushButton;

namespace tavo::widgets {
class PeriodOptions;
}

namespace tavo::ui {

class frm_A_User : public QDialog {
    Q_OBJECT
public:
    frm_A_User(core::Session &session, core::Prompter &prompter, QWidget *parent = nullptr);

    widgets::PeriodOptions *period() const { return m_period; }

public Q_SLOTS:
    void print();   // cmd_Print, F2

private:
    core::Session &m_session;
    core::Prompter &m_prompter;
    QComboBox *m_user;   // Cbo_Users
    widgets::PeriodOptions *m_period;
    QPushButton *m_print;
};

} // namespace tavo::ui
