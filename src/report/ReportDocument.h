#pragma once
// A filled report laid out for its paper: the heading, the rows as one table whose header row
// repeats on every page, and the footing. The document is laid out at a fixed resolution of its
// own, so it paints the same on a PDF, a printer and the preview.
#include "report/ReportTemplate.h"
#include "util/Result.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QTextDocument>
#include <memory>

class QPagedPaintDevice;
class QPrinter;

namespace tavo::report {

class ReportDocument : public QTextDocument {
public:
    // Layout units per inch.
    static constexpr double LayoutDpi = 1200.0;

    explicit ReportDocument(const PageSetup &page, QObject *parent = nullptr);

    const PageSetup &pageSetup() const { return m_page; }
    // The whole sheet and the part of it the text runs in, in layout units.
    QSizeF paperSize() const;
    QRectF bodyRect() const;
    QPageLayout pageLayout() const;

    // Lays the document out on its pages; called once it is filled.
    void paginate();

private:
    PageSetup m_page;
    QImage m_layoutDevice; // gives the layout its resolution
};

// Builds the document of a filled template and its rows (in the order given).
std::unique_ptr<ReportDocument> buildDocument(const ReportTemplate &tmpl, const QVariantList &rows,
                                              const QString &title);

// Paints every page of a report on a PDF writer or printer, each with its page footer
// "صفحه n از m". The device gets the report's paper and orientation.
Status paintPages(QTextDocument &doc, QPagedPaintDevice &device);

// Sets up a printer for the report's paper: size, orientation, the whole sheet as the painting
// area (the report keeps its own margins).
void preparePrinter(const QTextDocument &doc, QPrinter &printer);

// The page footer text.
QString pageFooterText(int page, int pageCount);

} // namespace tavo::report
