#include "report/ReportDocument.h"

#include "report/PdfSearchText.h"
#include "report/ReportFont.h"
#include "report/ReportTable.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <cmath>

namespace tavo::report {

namespace {

constexpr double kMmPerInch = 25.4;

double mmToUnits(double mm)
{
    return mm / kMmPerInch * LayoutDpi;
}

QString cannotPrint()
{
    return QStringLiteral("امکان چاپ گزارش وجود ندارد.");
}

} // namespace

QPaintDevice *layoutDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = int(std::lround(LayoutDpi / 0.0254));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

void prepareDocument(QTextDocument &doc, const PageSetup &page)
{
    doc.setUndoRedoEnabled(false);
    doc.setDocumentMargin(0);
    doc.setDefaultFont(reportFont(page.fontPt));
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    // Lines break between words only: a table cell of the heading is at least as wide as its
    // widest word, so an amount or a date is never split.
    option.setWrapMode(QTextOption::WordWrap);
    doc.setDefaultTextOption(option);
    doc.documentLayout()->setPaintDevice(layoutDevice());
    // A null page size keeps the layout idle while the document is filled.
    doc.setPageSize(QSizeF(0, 0));
}

QSizeF paperSize(const PageSetup &page)
{
    const QSizeF mm = QPageSize(page.size).size(QPageSize::Millimeter);
    const QSizeF portrait(mmToUnits(mm.width()), mmToUnits(mm.height()));
    return page.orientation == QPageLayout::Landscape ? portrait.transposed() : portrait;
}

QRectF bodyRect(const PageSetup &page)
{
    const QSizeF paper = paperSize(page);
    const QMarginsF &m = page.marginsMm;
    return QRectF(QPointF(mmToUnits(m.left()), mmToUnits(m.top())),
                  QPointF(paper.width() - mmToUnits(m.right()), paper.height() - mmToUnits(m.bottom())));
}

ReportDocument::ReportDocument(const PageSetup &page, QString title) : m_page(page), m_title(std::move(title))
{
}

ReportDocument::~ReportDocument() = default;

QPageLayout ReportDocument::pageLayout() const
{
    return QPageLayout(QPageSize(m_page.size), m_page.orientation, QMarginsF(0, 0, 0, 0));
}

namespace {

std::unique_ptr<QTextDocument> richTextPart(const QString &html, const PageSetup &page, const QString &title,
                                            bool withEndMark)
{
    auto part = std::make_unique<QTextDocument>();
    prepareDocument(*part, page);
    part->setMetaInformation(QTextDocument::DocumentTitle, title);
    QTextCursor cursor(part.get());
    cursor.insertHtml(html);
    // An empty paragraph after the heading marks where the rows table begins.
    if (withEndMark)
        cursor.insertBlock();
    part->setPageSize(bodyRect(page).size());
    return part;
}

double blockTop(const QTextDocument &doc, const QTextBlock &block)
{
    return doc.documentLayout()->blockBoundingRect(block).top();
}

double contentBottom(const QTextDocument &doc)
{
    return doc.documentLayout()->blockBoundingRect(doc.lastBlock()).bottom();
}

} // namespace

void ReportDocument::setHeading(const QString &html, bool rowsFollow)
{
    auto part = richTextPart(html, m_page, m_title, rowsFollow);
    m_rowsTop = rowsFollow ? blockTop(*part, part->lastBlock()) : contentBottom(*part);
    m_heading = part.get();
    m_parts.insert(m_parts.begin(), std::move(part));
}

void ReportDocument::setTable(std::unique_ptr<PrintedTable> table)
{
    m_table = std::move(table);
}

void ReportDocument::setFooting(const QString &html)
{
    auto part = richTextPart(html, m_page, m_title, false);
    m_footing = part.get();
    m_parts.push_back(std::move(part));
}

double ReportDocument::pageHeight() const
{
    return bodyRect(m_page).height();
}

void ReportDocument::closePage() const
{
    m_plans.push_back(m_open);
    m_open = PagePlan();
    m_y = 0;
}

void ReportDocument::start() const
{
    const double height = pageHeight();
    if (m_heading) {
        const int pages = std::max(1, m_heading->pageCount());
        for (int k = 0; k + 1 < pages; ++k) {
            m_open.headingPage = k;
            closePage();
        }
        m_open.headingPage = pages - 1;
        m_y = std::max(0.0, m_rowsTop - (pages - 1) * height);
    }
    m_stage = m_table ? Stage::Rows : Stage::Done;
    if (!m_table)
        finish();
}

// The table's part of a page opens with the header row; it moves to the next page when the
// header row and the row under it do not fit on this one.
void ReportDocument::openTablePart(int row) const
{
    const double need = m_table->headerHeight() + (row < m_table->end() ? m_table->rowHeight(row) : 0);
    if (m_y + need > pageHeight() && !m_open.empty())
        closePage();
    m_open.rowsFrom = m_open.rowsTo = row;
    m_open.tableTop = m_y;
    m_y += m_table->headerHeight();
}

void ReportDocument::layOutRows(int count) const
{
    const double height = pageHeight();
    const int end = std::min(m_table->end(), m_nextRow + count);
    for (; m_nextRow < end; ++m_nextRow) {
        const int i = m_nextRow;
        const double rowHeight = m_table->rowHeight(i);
        if (m_open.rowsFrom < 0) {
            openTablePart(i);
        } else if (m_y + rowHeight > height && m_open.rowsTo > m_open.rowsFrom) {
            // The row does not fit: it opens the next page (a row taller than a whole page stays
            // where it is and runs over).
            closePage();
            openTablePart(i);
        }
        m_open.rowsTo = i + 1;
        m_y += rowHeight;
    }
    if (m_nextRow >= m_table->end()) {
        if (m_open.rowsFrom < 0 && m_table->end() == 0)
            openTablePart(0); // no rows: the header row alone
        finish();
    }
}

// The footing goes under the last row when it fits there, else it opens a page of its own.
void ReportDocument::finish() const
{
    if (m_footing) {
        const int pages = std::max(1, m_footing->pageCount());
        if (pages == 1 && m_y + contentBottom(*m_footing) <= pageHeight()) {
            m_open.footingPage = 0;
            m_open.footingTop = m_y;
        } else {
            if (!m_open.empty())
                closePage();
            for (int k = 0; k < pages; ++k) {
                if (k > 0)
                    closePage();
                m_open.footingPage = k;
            }
        }
    }
    if (!m_open.empty() || m_plans.empty())
        closePage();
    m_stage = Stage::Done;
}

bool ReportDocument::layOutMore(std::chrono::milliseconds budget) const
{
    QElapsedTimer timer;
    timer.start();
    if (m_stage == Stage::Start)
        start();
    while (m_stage == Stage::Rows) {
        layOutRows(64);
        if (timer.elapsed() >= budget.count())
            break;
    }
    return isLaidOut();
}

bool ReportDocument::layOutPage(int i) const
{
    while (pagesLaidOut() <= i && !isLaidOut())
        layOutMore(std::chrono::milliseconds(50));
    return i < pagesLaidOut();
}

int ReportDocument::pages() const
{
    while (!isLaidOut())
        layOutMore(std::chrono::hours(1));
    return pagesLaidOut();
}

QString ReportDocument::printedText() const
{
    QStringList texts;
    if (m_heading)
        texts << withoutJoiners(m_heading->toPlainText());
    if (m_table)
        texts << m_table->printedText();
    if (m_footing)
        texts << withoutJoiners(m_footing->toPlainText());
    return texts.join(QLatin1Char('\n'));
}

void ReportDocument::drawBody(QPainter &painter, int i) const
{
    if (!layOutPage(i))
        return;
    const PagePlan plan = m_plans.at(size_t(i));
    const QSizeF body = bodyRect(m_page).size();
    const double height = body.height();
    auto drawPart = [&](QTextDocument &part, int page, double top) {
        painter.save();
        painter.translate(0, top - page * height);
        // A line that opens the next page touches this page's bottom edge: the clip stops just
        // short of it, or the line would go into this page's text too (clipped from sight, but
        // still there for a PDF reader to copy).
        part.drawContents(&painter, QRectF(0, page * height, body.width(), height - 1));
        painter.restore();
    };
    if (plan.headingPage >= 0)
        drawPart(*m_heading, plan.headingPage, 0);
    if (plan.rowsFrom >= 0)
        m_table->draw(painter, plan.tableTop, plan.rowsFrom, plan.rowsTo);
    if (plan.footingPage >= 0)
        drawPart(*m_footing, plan.footingPage, plan.footingTop);
}

std::unique_ptr<ReportDocument> buildDocument(const ReportTemplate &tmpl, const QVariantList &rows,
                                              const QString &title)
{
    auto doc = std::make_unique<ReportDocument>(tmpl.page, title);
    if (!tmpl.headingHtml.isEmpty())
        doc->setHeading(tmpl.headingHtml, tmpl.table.present);
    if (tmpl.table.present)
        doc->setTable(std::make_unique<PrintedTable>(tmpl.table, tmpl.page, rows, bodyRect(tmpl.page).width()));
    if (!tmpl.footingHtml.isEmpty())
        doc->setFooting(tmpl.footingHtml);
    return doc;
}

QString pageFooterText(int page, int pageCount)
{
    if (pageCount <= 0)
        return QStringLiteral("صفحه %1").arg(page);
    return QStringLiteral("صفحه %1 از %2").arg(page).arg(pageCount);
}

void preparePrinter(const ReportDocument &doc, QPrinter &printer)
{
    printer.setFullPage(true);
    printer.setPageLayout(doc.pageLayout());
}

void drawPage(QPainter &painter, const ReportDocument &doc, int page)
{
    const QRectF body = bodyRect(doc.pageSetup());
    painter.save();
    painter.setLayoutDirection(Qt::RightToLeft);
    painter.save();
    painter.translate(body.topLeft());
    doc.drawBody(painter, page);
    painter.restore();

    // The page footer: a thin rule and "صفحه n از m" in the bottom margin. The font is given in
    // layout units, so it keeps its size under the painter's scale.
    const QRectF band(body.left(), body.bottom() + mmToUnits(3), body.width(), mmToUnits(6));
    painter.setPen(QPen(QColor(0x8a, 0x96, 0xa3), mmToUnits(0.2)));
    painter.drawLine(QPointF(body.left(), band.top()), QPointF(body.right(), band.top()));
    QFont font = reportFont(7.5);
    font.setPixelSize(int(std::lround(7.5 / 72.0 * LayoutDpi)));
    painter.setFont(font);
    painter.setPen(Qt::black);
    QTextOption option(Qt::AlignHCenter | Qt::AlignVCenter);
    option.setTextDirection(Qt::RightToLeft);
    painter.drawText(band, pageFooterText(page + 1, doc.isLaidOut() ? doc.pages() : 0), option);
    painter.restore();
}

Status paintPages(const ReportDocument &doc, QPagedPaintDevice &device, int from, int to)
{
    if (auto *printer = dynamic_cast<QPrinter *>(&device))
        preparePrinter(doc, *printer);
    else
        device.setPageLayout(doc.pageLayout());
    const int last = to < 0 ? doc.pages() - 1 : std::min(to, doc.pages() - 1);
    from = std::max(0, from);

    QPainter painter;
    if (!painter.begin(&device))
        return Status::failure(cannotPrint(), QStringLiteral("cannot paint on the device"));
    const double scale = device.logicalDpiX() / LayoutDpi;
    painter.scale(scale, scale);
    for (int i = from; i <= last; ++i) {
        if (i > from && !device.newPage()) {
            painter.end();
            return Status::failure(cannotPrint(), QStringLiteral("new page failed"));
        }
        drawPage(painter, doc, i);
    }
    painter.end();
    // A printer that prints to a PDF file: its Persian text searches and copies as typed.
    if (auto *printer = dynamic_cast<QPrinter *>(&device);
        printer && printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty())
        return makeTextTyped(printer->outputFileName());
    return Status::success();
}

} // namespace tavo::report
