#pragma once
// A report written to a file without a window, as the preview saves it: a PDF of the pages the
// preview shows, or the spreadsheet its Excel button writes. The command line's --report uses it.
#include "core/Session.h"
#include "report/Report.h"
#include "util/Result.h"

namespace tavo::ui {

// True for a path ending in .pdf or .xlsx (any case).
bool isReportFilePath(const QString &path);

// Renders the request with the session's engine (the office's layouts first, its print headings)
// and writes it to path: a .pdf as printed, a .xlsx as the preview exports it.
Status writeReportFile(const report::ReportRequest &request, core::Session &session, const QString &path);

} // namespace tavo::ui
