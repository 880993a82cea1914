#pragma once
// How a screen prints a report: the request goes to the report preview, from which the user prints
// or saves a PDF. Tests divert the requests to see what a screen would print.
#include "core/Prompter.h"
#include "core/Session.h"
#include "report/Report.h"

#include <functional>

class QWidget;

namespace tavo::ui {

void printReport(const report::ReportRequest &request, core::Session &session, core::Prompter &prompter,
                 QWidget *parent);

// Replaces the preview (an empty function restores it).
using ReportSink = std::function<void(const report::ReportRequest &)>;
void divertReports(ReportSink sink);

} // namespace tavo::ui
