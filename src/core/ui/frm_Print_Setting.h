#pragma once
// Print settings (tbl_Print_Setting): the monetary unit written after amounts in words, and the
// heading and footer lines of printouts.
#include "core/OfficeSettings.h"
#include "core/Prompter.h"
#include "core/Session.h"

#include <QDialog>

class QLineEdit;

namespace tavo::ui {

class frm_Print_Setting : public QDialog {
    Q_OBJECT
public:
    frm_Print_Setting(core::Session &session, core::Prompter &prompter, QWidget *parent = nullptr);

private:
    void confirm();

    core::Session &m_session;
    core::Prompter &m_prompter;
    core::PrintSettings m_settings;
    QLineEdit *m_currency, *m_header1, *m_header2, *m_header3, *m_footer1, *m_footer2;
};

} // namespace tavo::ui
