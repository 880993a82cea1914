#include "report/ReportDocument.h"

#include "report/ReportFont.h"
#include "report/ReportTable.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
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
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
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

QPageLayout ReportDocument::pageLayout() const
{
    return QPageLayout(QPageSize(m_page.size), m_page.orientation, QMarginsF(0, 0, 0, 0));
}

QTextDocument &ReportDocument::addPart()
{
    auto part = std::make_unique<QTextDocument>();
    prepareDocument(*part, m_page);
    part->setMetaInformation(QTextDocument::DocumentTitle, m_title);
    m_parts.push_back(std::move(part));
    return *m_parts.back();
}

void ReportDocument::layOutParts()
{
    const QSizeF body = bodyRect(m_page).size();
    m_firstPage.clear();
    m_pages = 0;
    for (const auto &part : m_parts) {
        part->setPageSize(body);
        m_firstPage.push_back(m_pages);
        m_pages += part->pageCount();
    }
}

std::pair<QTextDocument *, int> ReportDocument::page(int i) const
{
    const auto it = std::upper_bound(m_firstPage.begin(), m_firstPage.end(), i);
    const size_t part = size_t(std::distance(m_firstPage.begin(), it)) - 1;
    return {m_parts.at(part).get(), i - m_firstPage.at(part)};
}

QString ReportDocument::printedText() const
{
    QStringList texts;
    for (const auto &part : m_parts)
        texts << part->toPlainText();
    return texts.join(QLatin1Char('\n'));
}

std::unique_ptr<ReportDocument> buildDocument(const ReportTemplate &tmpl, const QVariantList &rows,
                                              const QString &title)
{
    auto doc = std::make_unique<ReportDocument>(tmpl.page, title);
    QTextCursor part(&doc->addPart());
    if (!tmpl.headingHtml.isEmpty()) {
        part.insertHtml(tmpl.headingHtml);
        if (tmpl.table.present)
            part.insertBlock();
    }
    if (tmpl.table.present) {
        const TableTexts texts = tableTexts(tmpl.table, rows);
        const TableWriter writer(tmpl.table, tmpl.page.fontPt);
        const RowPages pages = paginateRows(tmpl, writer, texts);
        const int rowCount = int(texts.rows.size());
        const int end = texts.totals.isEmpty() ? rowCount : rowCount + 1;
        for (int k = 0; k < pages.starts.size(); ++k) {
            const int from = pages.starts.at(k);
            const int to = k + 1 < pages.starts.size() ? pages.starts.at(k + 1) : end;
            if (k > 0 || pages.firstOnNewPage)
                part = QTextCursor(&doc->addPart());
            writer.write(part, texts, from, std::min(to, rowCount), to > rowCount);
        }
    }
    if (!tmpl.footingHtml.isEmpty())
        part.insertHtml(tmpl.footingHtml);
    doc->layOutParts();
    return doc;
}

QString pageFooterText(int page, int pageCount)
{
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
    const auto [part, within] = doc.page(page);
    painter.save();
    painter.translate(body.left(), body.top() - within * body.height());
    part->drawContents(&painter, QRectF(0, within * body.height(), body.width(), body.height()));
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
    painter.drawText(band, pageFooterText(page + 1, doc.pages()), option);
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
    return Status::success();
}

} // namespace tavo::report
