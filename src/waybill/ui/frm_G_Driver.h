#pragma once
// The waybills of one driver ("گزارش بر اساس راننده"): the driver in Cbo_Driver (F8 goes there,
// Space opens the driver picker), every waybill (Opt1), one waybill number (Opt2, T1), a date range
// (Opt3, T2 to T3) or a number range (Opt4, T4 to T5); cmd_Print (F2) prints them in the waybill
// register's layout "Daftar-Barame".
#include "accounting/ui/PartyList.h"
#include "accounting/ui/PeriodReportScreen.h"

namespace tavo::ui {

class frm_G_Driver : public PeriodReportScreen {
    Q_OBJECT
public:
    explicit frm_G_Driver(ScreenContext &context);

protected:
    Result<report::ReportRequest> request() override;

private:
    PartyList *m_driver;
};

} // namespace tavo::ui
