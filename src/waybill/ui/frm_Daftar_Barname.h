#pragma once
// The waybill register ("  دفاتر بارنامه"): all waybills (Opt1), one number (Opt2, T1), a date range
// (Opt3, T2 to T3) or a number range (Opt4, T4 to T5); cmd_Print (F2) prints the register
// "Daftar-Barame" of the selected waybills, cmd_Exit closes.
#include "core/Prompter.h"
#include "core/Session.h"
#include "waybill/WaybillRegister.h"
#include "waybill/ui/WaybillUiParts.h"

#include <QDialog>
#include <array>

class QLineEdit;
class QRadioButton;

namespace tavo::widgets {
class JalaliDateEdit;
}

namespace tavo::ui {

class frm_Daftar_Barname : public QDialog {
    Q_OBJECT
public:
    frm_Daftar_Barname(core::Session &session, core::Prompter &prompter, QWidget *parent = nullptr);

    void setReportShower(waybillui::ShowReport show) { m_show = std::move(show); }
    waybill::RegisterFilter filter() const;
    void chooseOption(waybill::RegisterOption option);

public Q_SLOTS:
    void print();   // cmd_Print, F2

private:
    void enableBoxes();

    core::Session &m_session;
    core::Prompter &m_prompter;
    waybillui::ShowReport m_show;
    std::array<QRadioButton *, 4> m_options{};
    QLineEdit *m_number;                  // T1
    widgets::JalaliDateEdit *m_from;      // T2
    widgets::JalaliDateEdit *m_to;        // T3
    QLineEdit *m_fromNumber;              // T4
    QLineEdit *m_toNumber;                // T5
};

} // namespace tavo::ui
