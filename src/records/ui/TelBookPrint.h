#pragma once
// The telephone book printouts: "TelBook" (portrait) and "TelBook-Landscape", filled with the
// contacts in the order the list shows them.
#include "core/Prompter.h"
#include "core/Session.h"
#include "records/TelBook.h"
#include "report/Report.h"

class QWidget;

namespace tavo::ui {

enum class TelBookLayout { Portrait, Landscape };

// The report with its fields Company and Date (the engine adds the office's print headings) and one
// row per contact, with the columns Group_Name, Full_Name, Tel1, Code1, Tel2, Code2, Fax, Mobile,
// Email, Address, Des.
report::ReportRequest telBookReport(core::Session &session, const QList<records::Contact> &contacts,
                                    TelBookLayout layout);

// Shows the report's preview, from which the user prints or saves a PDF.
void previewTelBook(const report::ReportRequest &request, core::Session &session, QWidget *parent,
                    core::Prompter &prompter);

// The printout opened from the main window: every contact, in the list's stored order.
void printWholeTelBook(core::Session &session, core::Prompter &prompter, QWidget *parent,
                       TelBookLayout layout = TelBookLayout::Portrait);

} // namespace tavo::ui
