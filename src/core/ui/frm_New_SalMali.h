#pragma once
// The new fiscal year: the year (the open year + 1) and its folder, the warning, then the copy
// with its progress (frm_Wait). On success the program asks to be started again.
#include "core/NewFiscalYear.h"
#include "core/Prompter.h"
#include "core/Session.h"

#include <QDate>
#include <QDialog>

class QLineEdit;
class QProgressBar;

namespace tavo::ui {

// The progress of the copy; the window stays responsive to painting, not to input.
class frm_Wait : public QDialog {
    Q_OBJECT
public:
    explicit frm_Wait(QWidget *parent = nullptr);
    void setProgress(qint64 done, qint64 total);

private:
    QProgressBar *m_bar;
    qint64 m_lastPaint = -1;
};

class frm_New_SalMali : public QDialog {
    Q_OBJECT
public:
    frm_New_SalMali(db::Database &settings, core::Session &session, core::Prompter &prompter,
                    QWidget *parent = nullptr);

    // The day the old year closes and the new one opens; today unless a test sets it.
    void setToday(const QDate &today) { m_today = today; }

Q_SIGNALS:
    // The new year was made the default: the program must end and be started again.
    void yearCreated();

private:
    void save();

    core::NewFiscalYear m_newYear;
    db::Database &m_settings;
    core::Session &m_session;
    core::Prompter &m_prompter;
    QDate m_today = QDate::currentDate();
    QLineEdit *m_year;
    QLineEdit *m_folder;
};

} // namespace tavo::ui
