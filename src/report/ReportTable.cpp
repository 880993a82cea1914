#include "report/ReportTable.h"

#include "report/ReportDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QHash>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>

namespace tavo::report {

namespace {

QTextLength percent(double p)
{
    return QTextLength(QTextLength::PercentageLength, p);
}

// Column widths in percent, in the order of the table's physical columns (reversed).
QList<QTextLength> columnWidths(const std::vector<ReportColumn> &columns)
{
    double given = 0;
    int open = 0;
    for (const ReportColumn &c : columns) {
        given += c.width;
        if (c.width <= 0)
            ++open;
    }
    const double scale = given > 100 ? 100 / given : 1;
    const double share = open ? std::max(0.0, 100 - given * scale) / open : 0;
    QList<QTextLength> out;
    for (auto it = columns.rbegin(); it != columns.rend(); ++it)
        out << percent(it->width > 0 ? it->width * scale : share);
    return out;
}

Qt::Alignment visualAlignment(Qt::Alignment a)
{
    // The cells read right to left: leading is the right edge.
    if (a & Qt::AlignHCenter)
        return Qt::AlignHCenter;
    if (a & Qt::AlignTrailing)
        return Qt::AlignLeft | Qt::AlignAbsolute;
    return Qt::AlignRight | Qt::AlignAbsolute;
}

// The face's own line spacing (over twice its size, room for every mark above and below) would
// make rows needlessly tall; table lines get one and a half times the size instead. In pixels
// of 1/96 inch, as block formats take it.
double tableLineHeight(double fontPt)
{
    return fontPt * 96.0 / 72.0 * 1.5;
}

} // namespace

TableTexts tableTexts(const RowsTable &table, const QVariantList &rows)
{
    TableTexts out;
    out.rows.reserve(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        const QVariantMap row = rows.at(r).toMap();
        QStringList cells;
        cells.reserve(qsizetype(table.columns.size()));
        for (const ReportColumn &c : table.columns)
            cells << cellText(row.value(c.field), c.format, r);
        out.rows << cells;
    }
    if (table.hasTotals()) {
        for (const ReportColumn &c : table.columns) {
            if (!c.sum) {
                out.totals << QString();
                continue;
            }
            out.totals << columnTotal(c, rows);
        }
    }
    return out;
}

TableWriter::TableWriter(const RowsTable &table, double fontPt) : m_spec(table), m_columns(int(table.columns.size()))
{
    m_format.setWidth(percent(100));
    m_format.setCellSpacing(0);
    m_format.setCellPadding(3);
    m_format.setBorder(1); // a fraction of a pixel draws no border at all
    m_format.setBorderBrush(QColor(0x9a, 0xa5, 0xb1));
    m_format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    m_format.setBorderCollapse(true);
    // Each page gets a table of its own; should one still run over, its header repeats.
    m_format.setHeaderRowCount(1);
    m_format.setColumnWidthConstraints(columnWidths(table.columns));

    m_bold.setFontWeight(QFont::Bold);
    m_headCell.setBackground(table.headBackground);
    m_totalCell.setBackground(table.headBackground);
    if (table.zebra.isValid())
        m_zebraCell.setBackground(table.zebra);
    const double lineHeight = tableLineHeight(fontPt);
    for (const ReportColumn &c : table.columns) {
        QTextBlockFormat b;
        b.setAlignment(visualAlignment(c.align));
        b.setLineHeight(lineHeight, QTextBlockFormat::FixedHeight);
        m_blocks << b;
    }
    m_center.setAlignment(Qt::AlignHCenter);
    m_center.setLineHeight(lineHeight, QTextBlockFormat::FixedHeight);
}

// Logical column i is written into physical column (n - 1 - i): the first column is the rightmost.
void TableWriter::put(QTextTable *table, int row, int logical, const QString &text, const QTextBlockFormat &block,
                      const QTextCharFormat &chars, const QTextTableCellFormat *cellFormat) const
{
    QTextTableCell cell = table->cellAt(row, m_columns - 1 - logical);
    if (cellFormat)
        cell.setFormat(*cellFormat);
    QTextCursor c = cell.firstCursorPosition();
    c.setBlockFormat(block);
    if (!text.isEmpty())
        c.insertText(text, chars);
}

void TableWriter::write(QTextCursor &cursor, const TableTexts &texts, int from, int to, bool withTotals) const
{
    const int bodyRows = to - from;
    QTextTable *table = cursor.insertTable(1 + bodyRows + (withTotals ? 1 : 0), m_columns, m_format);
    for (int i = 0; i < m_columns; ++i)
        put(table, 0, i, m_spec.columns[size_t(i)].title, m_center, m_bold, &m_headCell);
    for (int r = from; r < to; ++r) {
        // Every second row of the whole report is shaded, across pages.
        const QTextTableCellFormat *shade = m_spec.zebra.isValid() && r % 2 == 1 ? &m_zebraCell : nullptr;
        const QStringList &cells = texts.rows.at(r);
        for (int i = 0; i < m_columns; ++i)
            put(table, 1 + r - from, i, cells.at(i), m_blocks.at(i), m_plain, shade);
    }
    if (withTotals)
        writeTotals(table, 1 + bodyRows, texts.totals);
    cursor.movePosition(QTextCursor::End);
}

void TableWriter::writeTotals(QTextTable *table, int row, const QStringList &totals) const
{
    // The caption spans the leading columns that carry no total.
    int lead = 0;
    while (lead < m_columns && !m_spec.columns[size_t(lead)].sum)
        ++lead;
    for (int i = lead; i < m_columns; ++i)
        put(table, row, i, totals.value(i), m_blocks.at(i), m_bold, &m_totalCell);
    if (lead > 0) {
        put(table, row, 0, m_spec.totalLabel, m_center, m_bold, &m_totalCell);
        for (int i = 1; i < lead; ++i)
            table->cellAt(row, m_columns - 1 - i).setFormat(m_totalCell);
        table->mergeCells(row, m_columns - lead, 1, lead);
    }
}

namespace {

// Where the rows of a table fall, read from a small sample laid out exactly like the report.
struct TableMetrics {
    double firstHeaderY = 0; // the header row on the first page, under the heading
    double pageHeaderY = 0;  // the header row of a table opening a later page, from the page top
    double headerPitch = 0;  // from the header row to the first row
    double rowPitch = 0;     // from a one-line row to the next
    double lineStep = 0;     // what each further line adds
    double tail = 0;         // from a one-line last row to the bottom of the table
    QList<double> widths;    // text width of each logical column
};

QTextTable *lastTable(QTextDocument &doc)
{
    QTextTable *found = nullptr;
    for (QTextFrame *f : doc.rootFrame()->childFrames()) {
        if (auto *t = qobject_cast<QTextTable *>(f))
            found = t;
    }
    return found;
}

// A sample: the header, a one-line row, a two-line row, a one-line row.
std::unique_ptr<QTextDocument> sample(const ReportTemplate &tmpl, const TableWriter &writer, bool withHeading)
{
    auto doc = std::make_unique<QTextDocument>();
    prepareDocument(*doc, tmpl.page);
    QTextCursor cursor(doc.get());
    if (withHeading && !tmpl.headingHtml.isEmpty()) {
        cursor.insertHtml(tmpl.headingHtml);
        cursor.insertBlock();
    }
    const int n = int(tmpl.table.columns.size());
    TableTexts texts;
    const QString one(QLatin1Char('x')), two = QStringLiteral("x") + QChar(QChar::LineSeparator) + QStringLiteral("x");
    texts.rows = {QStringList(n, one), QStringList(n, two), QStringList(n, one)};
    writer.write(cursor, texts, 0, 3, false);
    doc->setPageSize(bodyRect(tmpl.page).size());
    return doc;
}

double rowY(QTextDocument &doc, QTextTable *table, int row)
{
    return doc.documentLayout()->blockBoundingRect(table->cellAt(row, 0).firstCursorPosition().block()).top();
}

TableMetrics measure(const ReportTemplate &tmpl, const TableWriter &writer)
{
    TableMetrics m;
    auto top = sample(tmpl, writer, false);
    QTextTable *t = lastTable(*top);
    const double y0 = rowY(*top, t, 0), y1 = rowY(*top, t, 1), y2 = rowY(*top, t, 2), y3 = rowY(*top, t, 3);
    m.pageHeaderY = y0;
    m.headerPitch = y1 - y0;
    m.rowPitch = y2 - y1;
    m.lineStep = (y3 - y2) - m.rowPitch;
    m.tail = top->documentLayout()->blockBoundingRect(top->lastBlock()).bottom() - y3;
    const int n = int(tmpl.table.columns.size());
    for (int i = 0; i < n; ++i) {
        const QTextBlock b = t->cellAt(1, n - 1 - i).firstCursorPosition().block();
        m.widths << top->documentLayout()->blockBoundingRect(b).width();
    }
    m.firstHeaderY = y0;
    if (!tmpl.headingHtml.isEmpty()) {
        auto headed = sample(tmpl, writer, true);
        m.firstHeaderY = rowY(*headed, lastTable(*headed), 0);
    }
    return m;
}

// Counts the lines of cell texts as the document will lay them out.
class LineCounter {
public:
    LineCounter(const QTextDocument &doc, const QList<double> &widths) : m_widths(widths)
    {
        m_font = doc.defaultFont();
        m_bold = m_font;
        m_bold.setBold(true);
        m_option = doc.defaultTextOption();
    }

    int lines(const QStringList &cells, bool bold)
    {
        int most = 1;
        for (int i = 0; i < cells.size() && i < m_widths.size(); ++i)
            most = std::max(most, count(i, cells.at(i), bold));
        return most;
    }

private:
    int count(int column, const QString &text, bool bold)
    {
        if (text.isEmpty())
            return 1;
        // Reports repeat values a lot (groups, places, dates): each is measured once per column.
        const QString key = QString::number(column) + (bold ? QLatin1Char('b') : QLatin1Char('r')) + text;
        const auto hit = m_cache.constFind(key);
        if (hit != m_cache.constEnd())
            return *hit;
        QTextLayout layout(text, bold ? m_bold : m_font, layoutDevice());
        layout.setTextOption(m_option);
        layout.beginLayout();
        int n = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(m_widths.at(column));
            ++n;
        }
        layout.endLayout();
        n = std::max(n, 1);
        m_cache.insert(key, n);
        return n;
    }

    QList<double> m_widths;
    QFont m_font, m_bold;
    QTextOption m_option;
    QHash<QString, int> m_cache;
};

} // namespace

RowPages paginateRows(const ReportTemplate &tmpl, const TableWriter &writer, const TableTexts &texts)
{
    RowPages pages;
    pages.starts << 0;
    const TableMetrics m = measure(tmpl, writer);
    QTextDocument probe;
    prepareDocument(probe, tmpl.page);
    LineCounter counter(probe, m.widths);

    const double pageHeight = bodyRect(tmpl.page).height();
    // Room kept free at the foot of a page: a line is moved on when its natural height (taller
    // than the table's line spacing) would cross the page end, and a millimetre to spare.
    const QFontMetricsF natural(probe.defaultFont(), layoutDevice());
    const double slack = std::max(0.0, natural.height() - m.lineStep) + LayoutDpi / 25.4;

    const int rowCount = int(texts.rows.size());
    const int last = texts.totals.isEmpty() ? rowCount : rowCount + 1;
    int page = 0;
    double y = m.firstHeaderY + m.headerPitch;
    bool pageHasRows = false;
    for (int i = 0; i < last; ++i) {
        const bool isTotals = i == rowCount;
        const int lines = counter.lines(isTotals ? texts.totals : texts.rows.at(i), isTotals);
        const double extra = (lines - 1) * m.lineStep;
        const double limit = (page + 1) * pageHeight - slack;
        if (y + m.tail + extra > limit && !(pageHasRows == false && page > 0)) {
            // The row does not fit: it opens the next page (a row taller than a whole page stays
            // where it is and runs over).
            if (pageHasRows)
                pages.starts << i;
            else
                pages.firstOnNewPage = true; // the heading left no room on the first page
            ++page;
            y = page * pageHeight + m.pageHeaderY + m.headerPitch;
        }
        y += m.rowPitch + extra;
        pageHasRows = true;
    }
    return pages;
}

} // namespace tavo::report
