#pragma once
// The report engine: a template from Report/ filled with the calling screen's rows and fields,
// laid out as a document, then shown in the preview, printed, or written to a PDF.
//
//   auto engine = report::ReportEngine::forSession(session);
//   report::ReportRequest r{QStringLiteral("THesab"), {{QStringLiteral("Date"), date}}, rows,
//                           QStringLiteral("ليست طرف حساب ها")};
//   Status s = engine.exportPdf(r, path);          // or report::showPreview(r, engine, ...)
//
// Every template also gets these fields unless the request passes its own: Company (the program
// title), Date (today, Jalali), Header (= Header1), Header1..3 and Footer1..2 (the office's print
// settings), RowCount, and Total-<field> for every column the template sums.
#include "report/PrintHeadings.h"
#include "report/ReportDocument.h"
#include "report/Report.h"
#include "util/Result.h"

#include <QString>
#include <QStringList>
#include <memory>

class QPagedPaintDevice;
class QPrinter;

namespace tavo::core {
class Session;
}

namespace tavo::report {

class ReportEngine {
public:
    // templateFolders: searched in order for <name>.html; put an office's Report/ folder before
    // builtInFolder() to let it override the built-in layouts.
    explicit ReportEngine(QStringList templateFolders = {builtInFolder()}, PrintHeadings headings = {});

    // The office's Report/ folder, then the built-in templates; headings from tbl_Print_Setting
    // of the open year (empty when they cannot be read: a report without them still prints).
    static ReportEngine forSession(core::Session &session);
    static QString builtInFolder() { return QStringLiteral(":/Report"); }

    const QStringList &templateFolders() const { return m_folders; }
    const PrintHeadings &headings() const { return m_headings; }
    void setHeadings(const PrintHeadings &headings) { m_headings = headings; }

    // The request's fields with the engine's own added where the request has none.
    QVariantMap fieldsFor(const ReportRequest &request) const;

    // The laid-out report. A missing or broken template gives a Persian message naming its file.
    Result<std::unique_ptr<ReportDocument>> render(const ReportRequest &request) const;
    // Renders and writes a PDF without any window.
    Status exportPdf(const ReportRequest &request, const QString &pdfPath) const;
    // Renders and prints on the printer (its paper and orientation are set from the template).
    Status print(const ReportRequest &request, QPrinter &printer) const;

    // For a document already rendered (the preview keeps one).
    static Status writePdf(const ReportDocument &doc, const QString &pdfPath);
    static Status printDocument(const ReportDocument &doc, QPagedPaintDevice &device);

private:
    QStringList m_folders;
    PrintHeadings m_headings;
};

} // namespace tavo::report
