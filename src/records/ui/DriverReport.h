#pragma once
// The driver list report "Drivers": the drivers as the list shows them, in its order.
#include "core/Prompter.h"
#include "core/Session.h"
#include "records/Drivers.h"
#include "report/Report.h"

class QWidget;

namespace tavo::ui {

// The request with the fields Company, Header and Date and one row per driver with the columns
// ID, Full_Name, I_Code, Mobile, Car_Name, Pelak, Iran, ID_Gavahiname, T_Bime_Sales,
// T_Bime_Badane and Driver_Darsad.
report::ReportRequest driversReport(core::Session &session, const QList<records::Driver> &drivers);

// Shows the report, from which the user prints or saves a PDF.
void showDriversReport(const report::ReportRequest &request, core::Session &session, QWidget *parent,
                       core::Prompter &prompter);

} // namespace tavo::ui
