#include "accounting/ui/ReportPrinting.h"

#include "widgets/ReportPreview.h"

namespace tavo::ui {

namespace {
ReportSink &sink()
{
    static ReportSink s;
    return s;
}
} // namespace

void divertReports(ReportSink s)
{
    sink() = std::move(s);
}

void printReport(const report::ReportRequest &request, core::Session &session, core::Prompter &prompter,
                 QWidget *parent)
{
    if (sink()) {
        sink()(request);
        return;
    }
    report::showPreview(request, session, parent, prompter);
}

} // namespace tavo::ui
