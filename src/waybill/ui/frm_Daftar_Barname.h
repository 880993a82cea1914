#pragma once
// The waybill register ("  دفاتر بارنامه"): all waybills (Opt1), one number (Opt2, T1), a date range
// (Opt3, T2 to T3) or a number range (Opt4, T4 to T5); cmd_Print (F2) prints the register
// "Daftar-Barame" of the selected waybills, cmd_Exit closes.
#include "core/Prompter.h"
#include "core/Session.h"
#include "waybill/WaybillRegister.h"
#include "waybill/ui/WaybillUiParts.h"

#include <QDialog>

namespace tavo::widgets {
class PeriodOptions;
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
    core::Session &m_session;
    core::Prompter &m_prompter;
    waybillui::ShowReport m_show;
    widgets::PeriodOptions *m_options;   // Opt1 to Opt4, T1 to T5
};

} // namespace tavo::ui
