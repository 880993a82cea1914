#include "report/ReportDocument.h"

#include "report/ReportFont.h"
#include "report/ReportTable.h"

#include <QAbstractTextDocumentLayout>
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
    return mm / kMmPerInch * ReportDocument::LayoutDpi;
}

} // namespace

ReportDocument::ReportDocument(const PageSetup &page, QObject *parent)
    : QTextDocument(parent), m_page(page), m_layoutDevice(1, 1, QImage::Format_RGB32)
{
    const int dotsPerMeter = int(std::lround(LayoutDpi / 0.0254));
    m_layoutDevice.setDotsPerMeterX(dotsPerMeter);
    m_layoutDevice.setDotsPerMeterY(dotsPerMeter);
    setUndoRedoEnabled(false);
    setDocumentMargin(0);
    setDefaultFont(reportFont(page.fontPt));
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setDefaultTextOption(option);
    documentLayout()->setPaintDevice(&m_layoutDevice);
    // A null page size keeps the layout idle while the document is filled; paginate() lays it
    // out once.
    setPageSize(QSizeF(0, 0));
}

QSizeF ReportDocument::paperSize() const
{
    const QSizeF mm = QPageSize(m_page.size).size(QPageSize::Millimeter);
    const QSizeF portrait(mmToUnits(mm.width()), mmToUnits(mm.height()));
    return m_page.orientation == QPageLayout::Landscape ? portrait.transposed() : portrait;
}

QRectF ReportDocument::bodyRect() const
{
    const QSizeF paper = paperSize();
    const QMarginsF &m = m_page.marginsMm;
    return QRectF(QPointF(mmToUnits(m.left()), mmToUnits(m.top())),
                  QPointF(paper.width() - mmToUnits(m.right()), paper.height() - mmToUnits(m.bottom())));
}

QPageLayout ReportDocument::pageLayout() const
{
    return QPageLayout(QPageSize(m_page.size), m_page.orientation, QMarginsF(0, 0, 0, 0));
}

void ReportDocument::paginate()
{
    setPageSize(bodyRect().size());
}

std::unique_ptr<ReportDocument> buildDocument(const ReportTemplate &tmpl, const QVariantList &rows,
                                              const QString &title)
{
    auto doc = std::make_unique<ReportDocument>(tmpl.page);
    doc->setMetaInformation(QTextDocument::DocumentTitle, title);
    QTextCursor cursor(doc.get());
    if (!tmpl.headingHtml.isEmpty()) {
        cursor.insertHtml(tmpl.headingHtml);
        if (tmpl.table.present)
            cursor.insertBlock();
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
            writer.write(cursor, texts, from, std::min(to, rowCount), to > rowCount,
                         k > 0 || pages.firstOnNewPage);
        }
    }
    if (!tmpl.footingHtml.isEmpty())
        cursor.insertHtml(tmpl.footingHtml);
    doc->paginate();
    return doc;
}

QString pageFooterText(int page, int pageCount)
{
    return QStringLiteral("صفحه %1 از %2").arg(page).arg(pageCount);
}

void preparePrinter(const QTextDocument &doc, QPrinter &printer)
{
    printer.setFullPage(true);
    if (const auto *report = dynamic_cast<const ReportDocument *>(&doc))
        printer.setPageLayout(report->pageLayout());
}

Status paintPages(QTextDocument &doc, QPagedPaintDevice &device)
{
    const auto *report = dynamic_cast<const ReportDocument *>(&doc);
    if (!report)
        return Status::failure(QStringLiteral("امکان چاپ گزارش وجود ندارد."), QStringLiteral("not a report document"));
    if (auto *printer = dynamic_cast<QPrinter *>(&device))
        preparePrinter(doc, *printer);
    else
        device.setPageLayout(report->pageLayout());

    QPainter painter;
    if (!painter.begin(&device))
        return Status::failure(QStringLiteral("امکان چاپ گزارش وجود ندارد."), QStringLiteral("cannot paint on the device"));
    const double scale = device.logicalDpiX() / ReportDocument::LayoutDpi;
    painter.scale(scale, scale);
    painter.setLayoutDirection(Qt::RightToLeft);

    const QRectF body = report->bodyRect();
    const int pages = doc.pageCount();
    // The footer font is given in layout units, so it keeps its size under the painter's scale.
    QFont footerFont = reportFont(7.5);
    footerFont.setPixelSize(int(std::lround(7.5 / 72.0 * ReportDocument::LayoutDpi)));
    const QRectF footerBand(body.left(), body.bottom() + mmToUnits(3), body.width(), mmToUnits(6));
    QTextOption footerOption(Qt::AlignHCenter | Qt::AlignVCenter);
    footerOption.setTextDirection(Qt::RightToLeft);
    const QPen rule(QColor(0x8a, 0x96, 0xa3), mmToUnits(0.2));

    for (int page = 0; page < pages; ++page) {
        if (page > 0 && !device.newPage()) {
            painter.end();
            return Status::failure(QStringLiteral("امکان چاپ گزارش وجود ندارد."), QStringLiteral("new page failed"));
        }
        painter.save();
        painter.translate(body.left(), body.top() - page * body.height());
        doc.drawContents(&painter, QRectF(0, page * body.height(), body.width(), body.height()));
        painter.restore();

        painter.setPen(rule);
        painter.drawLine(QPointF(body.left(), footerBand.top()), QPointF(body.right(), footerBand.top()));
        painter.setPen(Qt::black);
        painter.setFont(footerFont);
        painter.drawText(footerBand, pageFooterText(page + 1, pages), footerOption);
    }
    painter.end();
    return Status::success();
}

} // namespace tavo::report
