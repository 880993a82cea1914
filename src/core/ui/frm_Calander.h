#pragma once
// The calendar: a Jalali month view set to today, and the occasion of the chosen day.
#include "core/Session.h"

#include <QDialog>

class QLabel;

namespace tavo::widgets {
class JalaliCalendarWidget;
}

namespace tavo::ui {

class frm_Calander : public QDialog {
    Q_OBJECT
public:
    explicit frm_Calander(core::Session &session, QWidget *parent = nullptr);

    widgets::JalaliCalendarWidget *calendar() const { return m_calendar; }

private:
    void showOccasion(const QString &date);

    core::Session &m_session;
    widgets::JalaliCalendarWidget *m_calendar;
    QLabel *m_title;
    QLabel *m_occasion;
    QWidget *m_occasionBox;
};

} // namespace tavo::ui
