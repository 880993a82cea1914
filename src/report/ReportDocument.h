#pragma once
// A filled report laid out for its paper. The heading and the footing are small rich-text
// documents; the rows table is drawn straight onto the page (report/ReportTable.h). The pages
// are worked out as they are needed: the first page is ready once every row's text is read (the
// column widths depend on the widest) and its own rows are measured, so a preview shows it
// early and counts the rest while the user reads. Everything is laid
// out at a fixed resolution of its own, so it paints the same on a PDF, a printer and the preview.
#include "report/ReportTemplate.h"
#include "util/Result.h"

#include <QRectF>
#include <QSizeF>
#include <QTextDocument>
#include <chrono>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPaintDevice;
class QPrinter;

namespace tavo::report {

class PrintedTable;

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
    ~ReportDocument();

    const PageSetup &pageSetup() const { return m_page; }
    QPageLayout pageLayout() const;
    const QString &title() const { return m_title; }

    // The parts of the report, set once before its pages are worked out: the heading (first page;
    // it runs on over further pages when it is longer), the rows table, the footing (after the
    // last row). Each may be missing.
    void setHeading(const QString &html, bool rowsFollow);
    void setTable(std::unique_ptr<PrintedTable> table);
    void setFooting(const QString &html);

    // The number of printed pages; the pages not yet worked out are worked out first.
    int pages() const;
    // Works out further pages for about the given time; true when every page is known.
    bool layOutMore(std::chrono::milliseconds budget) const;
    // Works out pages until page i (0-based) is known; false when the report has fewer pages.
    bool layOutPage(int i) const;
    bool isLaidOut() const { return m_stage == Stage::Done; }
    // Pages whose content is settled (all of them once isLaidOut()).
    int pagesLaidOut() const { return int(m_plans.size()); }

    // The rich-text parts (heading, footing) in order.
    const std::vector<std::unique_ptr<QTextDocument>> &parts() const { return m_parts; }
    // The heading; nullptr when the layout has none.
    const QTextDocument *heading() const { return m_heading; }
    // The footing; nullptr when the layout has none.
    const QTextDocument *footing() const { return m_footing; }
    // The rows table; nullptr when the layout has none.
    const PrintedTable *table() const { return m_table.get(); }
    // The text of the report: heading, the table a cell a line, footing.
    QString printedText() const;

    // Draws page i's heading, rows and footing (not the page footer); the painter works in
    // layout units from the top left of the page body.
    void drawBody(QPainter &painter, int i) const;

private:
    // What one page shows; -1 where it shows nothing of a part.
    struct PagePlan {
        int headingPage = -1;
        int rowsFrom = -1, rowsTo = -1; // rows of the table, the totals row counted as rowCount()
        double tableTop = 0;
        int footingPage = -1;
        double footingTop = 0;
        bool empty() const { return headingPage < 0 && rowsFrom < 0 && footingPage < 0; }
    };
    enum class Stage { Start, Rows, Done };

    void start() const;
    void layOutRows(int count) const;
    void openTablePart(int row) const;
    void finish() const;
    void closePage() const;
    double pageHeight() const;

    PageSetup m_page;
    QString m_title;
    std::vector<std::unique_ptr<QTextDocument>> m_parts;
    QTextDocument *m_heading = nullptr;
    QTextDocument *m_footing = nullptr;
    double m_rowsTop = 0; // where the rows start under the heading, from the heading's top
    std::unique_ptr<PrintedTable> m_table;

    // The pages worked out so far and the one being filled.
    mutable std::vector<PagePlan> m_plans;
    mutable PagePlan m_open;
    mutable double m_y = 0;
    mutable int m_nextRow = 0;
    mutable Stage m_stage = Stage::Start;
};

// Builds the document of a filled template and its rows (in the order given). The pages are
// worked out when first asked for.
std::unique_ptr<ReportDocument> buildDocument(const ReportTemplate &tmpl, const QVariantList &rows,
                                              const QString &title);

// Paints pages [from, to] (0-based; to -1 for the last) of a report on a PDF writer or printer,
// each with its page footer "صفحه n از m". The device gets the report's paper and orientation.
Status paintPages(const ReportDocument &doc, QPagedPaintDevice &device, int from = 0, int to = -1);

// Draws one page with its footer; the painter works in layout units from the sheet's top left.
// While the pages are still being counted the footer shows the page number alone.
void drawPage(QPainter &painter, const ReportDocument &doc, int page);

// Sets up a printer for the report's paper: size, orientation, the whole sheet as the painting
// area (the report keeps its own margins).
void preparePrinter(const ReportDocument &doc, QPrinter &printer);

// The page footer text; a pageCount of 0 (not known yet) gives "صفحه n".
QString pageFooterText(int page, int pageCount);

} // namespace tavo::report
