#pragma once
// A filled report laid out for its paper, as its pages: one small QTextDocument per page (the
// heading and the first rows, then the rows of each further page, the footing after the last),
// each laid out on its own - a long report lays out far faster in pieces than as one document.
// A part that still runs over its page takes the next page too. Everything is laid out at a fixed
// resolution of its own, so it paints the same on a PDF, a printer and the preview.
#include "report/ReportTemplate.h"
#include "util/Result.h"

#include <QRectF>
#include <QSizeF>
#include <QTextDocument>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPaintDevice;
class QPrinter;

namespace tavo::report {

// Layout units per inch.
inline constexpr double LayoutDpi = 1200.0;

// The paint device every report document is laid out for (LayoutDpi).
QPaintDevice *layoutDevice();
// Sets a document up like every report document: the report font, right to left, no undo,
// laid out for layoutDevice(); the layout stays idle until the document gets a page size.
void prepareDocument(QTextDocument &doc, const PageSetup &page);
// The whole sheet and the part of it the text runs in, in layout units.
QSizeF paperSize(const PageSetup &page);
QRectF bodyRect(const PageSetup &page);

class ReportDocument {
public:
    explicit ReportDocument(const PageSetup &page, QString title = {});

    const PageSetup &pageSetup() const { return m_page; }
    QPageLayout pageLayout() const;
    const QString &title() const { return m_title; }

    // A new empty page part, set up for the report and owned by it.
    QTextDocument &addPart();
    // Lays the parts out on their pages.
    void layOutParts();

    // The number of printed pages.
    int pages() const { return m_pages; }
    // Page i (0-based) as its part and the page within that part.
    std::pair<QTextDocument *, int> page(int i) const;
    // The parts in order.
    const std::vector<std::unique_ptr<QTextDocument>> &parts() const { return m_parts; }
    // The text of the report, part after part.
    QString printedText() const;

private:
    PageSetup m_page;
    QString m_title;
    std::vector<std::unique_ptr<QTextDocument>> m_parts;
    std::vector<int> m_firstPage; // the first page of each part
    int m_pages = 0;
};

// Builds the document of a filled template and its rows (in the order given).
std::unique_ptr<ReportDocument> buildDocument(const ReportTemplate &tmpl, const QVariantList &rows,
                                              const QString &title);

// Paints pages [from, to] (0-based; to -1 for the last) of a report on a PDF writer or printer,
// each with its page footer "صفحه n از m". The device gets the report's paper and orientation.
Status paintPages(const ReportDocument &doc, QPagedPaintDevice &device, int from = 0, int to = -1);

// Draws one page with its footer; the painter works in layout units from the sheet's top left.
void drawPage(QPainter &painter, const ReportDocument &doc, int page);

// Sets up a printer for the report's paper: size, orientation, the whole sheet as the painting
// area (the report keeps its own margins).
void preparePrinter(const ReportDocument &doc, QPrinter &printer);

// The page footer text.
QString pageFooterText(int page, int pageCount);

} // namespace tavo::report
