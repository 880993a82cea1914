#include "accounting/ui/ReportFile.h"

#include "core/Prompter.h"
#include "report/ReportEngine.h"
#include "report/SheetExport.h"
#include "widgets/ReportPreview.h"

#include <memory>

namespace tavo::ui {

namespace {

// Keeps the first message the preview would have shown, to hand it back as the failure.
class KeptMessage : public core::Prompter {
public:
    int choose(const QString &, const QString &text, const QStringList &buttons, core::PromptIcon) override
    {
        if (message.isEmpty())
            message = text;
        return int(buttons.size()) - 1;
    }
    QString message;
};

} // namespace

bool isReportFilePath(const QString &path)
{
    return path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)
           || path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive);
}

Status writeReportFile(const report::ReportRequest &request, core::Session &session, const QString &path)
{
    if (!isReportFilePath(path))
        return Status::failure(QStringLiteral("نام فايل گزارش بايد به .pdf يا .xlsx ختم شود."));
    const report::ReportEngine engine = report::ReportEngine::forSession(session);
    if (path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return engine.exportPdf(request, path);
    // The spreadsheet is the one the preview's Excel button writes.
    KeptMessage kept;
    std::unique_ptr<widgets::ReportPreview> preview(report::openPreview(request, engine, nullptr, kept));
    if (!preview)
        return Status::failure(kept.message);
    return report::writeXlsx(preview->sheet(), path);
}

} // namespace tavo::ui
