#include "report/ReportEngine.h"

#include "core/Session.h"
#include "report/PdfSearchText.h"
#include "report/ReportDocument.h"
#include "report/ReportTemplate.h"
#include "util/JalaliDate.h"
#include "util/VisualText.h"

#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>

namespace tavo::report {

ReportEngine::ReportEngine(QStringList templateFolders, PrintHeadings headings)
    : m_folders(std::move(templateFolders)), m_headings(std::move(headings))
{
}

ReportEngine ReportEngine::forSession(core::Session &session)
{
    PrintHeadings headings;
    if (session.database()) {
        if (auto loaded = loadPrintHeadings(session.db()))
            headings = *loaded;
    }
    return ReportEngine({session.folder().reportFolder(), builtInFolder()}, headings);
}

QVariantMap ReportEngine::fieldsFor(const ReportRequest &request) const
{
    QVariantMap fields = request.fields;
    auto fallback = [&fields](const QString &key, const QVariant &value) {
        if (!fields.contains(key))
            fields.insert(key, value);
    };
    fallback(QStringLiteral("Company"), core::Session::programTitle());
    fallback(QStringLiteral("Date"), modDate::today());
    const QVariantMap headings = m_headings.asFields();
    for (auto it = headings.cbegin(); it != headings.cend(); ++it)
        fallback(it.key(), it.value());
    return fields;
}

Result<std::unique_ptr<ReportDocument>> ReportEngine::render(const ReportRequest &request) const
{
    const QString fileName = request.name + QStringLiteral(".html");
    const TemplateLibrary library(m_folders);
    const auto source = library.source(request.name);
    if (!source)
        return source.status();
    const auto partials = library.partials(*source);
    if (!partials)
        return partials.status();
    auto filled = fillTemplate(fileName, *source, fieldsFor(request), request.rows, *partials);
    if (!filled)
        return filled.status();
    ReportTemplate tmpl = std::move(filled.value());
    if (request.orientation == PageOrientation::Portrait)
        tmpl.page.orientation = QPageLayout::Portrait;
    else if (request.orientation == PageOrientation::Landscape)
        tmpl.page.orientation = QPageLayout::Landscape;
    return buildDocument(tmpl, request.rows, request.title);
}

Status ReportEngine::writePdf(const ReportDocument &doc, const QString &pdfPath)
{
    const QString cannotSave = QStringLiteral("امکان ذخيره فايل  '%1'  وجود ندارد.").arg(visualtext::wholeLeftToRight(QFileInfo(pdfPath).fileName()));
    {
        QPdfWriter writer(pdfPath);
        writer.setResolution(int(LayoutDpi));
        writer.setCreator(core::Session::programTitle());
        writer.setTitle(doc.title());
        const Status painted = printDocument(doc, writer);
        if (!painted)
            return Status::failure(cannotSave, painted.detail());
    }
    if (!QFileInfo(pdfPath).isFile() || QFileInfo(pdfPath).size() == 0)
        return Status::failure(cannotSave, QStringLiteral("no file written"));
    // Persian text searches and copies as typed.
    return makeTextTyped(pdfPath);
}

Status ReportEngine::printDocument(const ReportDocument &doc, QPagedPaintDevice &device)
{
    return paintPages(doc, device);
}

Status ReportEngine::exportPdf(const ReportRequest &request, const QString &pdfPath) const
{
    auto doc = render(request);
    if (!doc)
        return doc.status();
    return writePdf(**doc, pdfPath);
}

Status ReportEngine::print(const ReportRequest &request, QPrinter &printer) const
{
    auto doc = render(request);
    if (!doc)
        return doc.status();
    return printDocument(**doc, printer);
}

} // namespace tavo::report
