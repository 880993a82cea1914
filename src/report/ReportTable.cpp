#include "report/ReportTable.h"

#include "report/ReportDocument.h"
#include "report/ReportFont.h"

#include <QPainter>
#include <QTextLayout>
#include <algorithm>

namespace tavo::report {

namespace {

// Column widths in percent, in reading order; columns without a width share what is left.
std::vector<double> columnPercents(const std::vector<ReportColumn> &columns)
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
    std::vector<double> out;
    for (const ReportColumn &c : columns)
        out.push_back(c.width > 0 ? c.width * scale : share);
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

// Lengths of the table in pixels of 1/96 inch, as rich-text tables take them.
constexpr double kPaddingPx = 3;
constexpr double kBorderPx = 1;
// Where a line's baseline sits in its line box, from the top.
constexpr double kBaseline = 0.8;
// Reports repeat values a lot (names, places, dates): the widths of this many texts are kept.
constexpr qsizetype kMostRemembered = 20000;
// A text measured this close to its column's width is laid out line by line to be sure.
constexpr double kFitTolerance = 2;

// The face's own line spacing (over twice its size, room for every mark above and below) would
// make rows needlessly tall; table lines get one and a half times the size instead.
double lineHeightPx(double fontPt)
{
    return fontPt * 96.0 / 72.0 * 1.5;
}

// The number of lines a text breaks into at the given width.
int wrappedLines(const QString &text, const QFont &font, QTextOption option, double width)
{
    QTextLayout layout(text, font, layoutDevice());
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int n = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++n;
    }
    layout.endLayout();
    return std::max(n, 1);
}

} // namespace

QStringList rowTexts(const RowsTable &table, const QVariantMap &row, int rowIndex)
{
    QStringList cells;
    cells.reserve(qsizetype(table.columns.size()));
    for (const ReportColumn &c : table.columns)
        cells << cellText(row.value(c.field), c.format, rowIndex);
    return cells;
}

QStringList totalTexts(const RowsTable &table, const QVariantList &rows)
{
    QStringList totals;
    for (const ReportColumn &c : table.columns)
        totals << (c.sum ? columnTotal(c, rows) : QString());
    return totals;
}

TableTexts tableTexts(const RowsTable &table, const QVariantList &rows)
{
    TableTexts out;
    out.rows.reserve(rows.size());
    for (int r = 0; r < rows.size(); ++r)
        out.rows << rowTexts(table, rows.at(r).toMap(), r);
    if (table.hasTotals())
        out.totals = totalTexts(table, rows);
    return out;
}

PrintedTable::PrintedTable(const RowsTable &layout, const PageSetup &page, QVariantList rows, double width)
    : m_layout(layout), m_rows(std::move(rows)), m_hasTotals(layout.hasTotals()), m_width(width),
      m_font(reportFont(page.fontPt)), m_bold(reportFont(page.fontPt, true)), m_metrics(m_font, layoutDevice()),
      m_boldMetrics(m_bold, layoutDevice())
{
    const double unit = LayoutDpi / 96.0;
    m_padding = kPaddingPx * unit;
    m_border = kBorderPx * unit;
    m_lineHeight = lineHeightPx(page.fontPt) * unit;

    const std::vector<double> percents = columnPercents(m_layout.columns);
    double right = m_width;
    for (size_t i = 0; i < m_layout.columns.size(); ++i) {
        Column c;
        c.right = right;
        c.left = right - percents[i] / 100.0 * m_width;
        c.textWidth = std::max(1.0, c.right - c.left - 2 * m_padding - m_border);
        c.option.setTextDirection(Qt::RightToLeft);
        c.option.setAlignment(visualAlignment(m_layout.columns[i].align));
        m_columns.push_back(c);
        right = c.left;
    }
    while (m_lead < int(m_layout.columns.size()) && !m_layout.columns[size_t(m_lead)].sum)
        ++m_lead;

    for (const ReportColumn &c : m_layout.columns)
        m_headerTexts << c.title;
    int most = 1;
    for (int i = 0; i < int(m_columns.size()); ++i) {
        m_headerLines.push_back(lineCount(m_headerTexts.at(i), i, Kind::Header));
        most = std::max(most, m_headerLines.back());
    }
    m_headerHeight = heightOf(most);
}

PrintedTable::~PrintedTable() = default;

double PrintedTable::heightOf(int lines) const
{
    return lines * m_lineHeight + 2 * m_padding + m_border;
}

int PrintedTable::lineCount(const QString &text, int column, Kind kind) const
{
    if (text.isEmpty())
        return 1;
    const Column &c = m_columns[size_t(column)];
    if (!text.contains(QChar::LineSeparator)) {
        // Most cells fit on one line: their width alone tells, without breaking them into lines.
        double advance = 0;
        if (kind == Kind::Body) {
            const auto hit = m_advances.constFind(text);
            if (hit != m_advances.constEnd()) {
                advance = *hit;
            } else {
                advance = m_metrics.horizontalAdvance(text);
                if (m_advances.size() < kMostRemembered)
                    m_advances.insert(text, advance);
            }
        } else {
            advance = m_boldMetrics.horizontalAdvance(text);
        }
        if (advance <= c.textWidth - kFitTolerance)
            return 1;
    }
    QTextOption option = c.option;
    if (kind == Kind::Header)
        option.setAlignment(Qt::AlignHCenter);
    return wrappedLines(text, fontOf(kind), option, c.textWidth);
}

int PrintedTable::lines(const QStringList &cells, Kind kind) const
{
    int most = 1;
    for (int i = 0; i < cells.size() && i < int(m_columns.size()); ++i) {
        if (kind == Kind::Totals && i < m_lead)
            continue;
        most = std::max(most, lineCount(cells.at(i), i, kind));
    }
    if (kind == Kind::Totals && m_lead > 0) {
        const double width = m_columns[0].right - m_columns[size_t(m_lead - 1)].left - 2 * m_padding - m_border;
        QTextOption option;
        option.setTextDirection(Qt::RightToLeft);
        option.setAlignment(Qt::AlignHCenter);
        most = std::max(most, wrappedLines(m_layout.totalLabel, m_bold, option, width));
    }
    return most;
}

void PrintedTable::measureUpTo(int i) const
{
    const int last = std::min(i, rowCount() - 1);
    while (int(m_texts.size()) <= last) {
        const int r = int(m_texts.size());
        const QStringList cells = rowTexts(m_layout, m_rows.at(r).toMap(), r);
        m_lines.push_back(quint16(std::min(lines(cells, Kind::Body), 0xffff)));
        m_texts << cells;
    }
    if (i >= rowCount() && m_hasTotals && m_totals.isEmpty()) {
        m_totals = totalTexts(m_layout, m_rows);
        m_totalsLines = lines(m_totals, Kind::Totals);
    }
}

double PrintedTable::rowHeight(int i) const
{
    measureUpTo(i);
    return heightOf(i < rowCount() ? m_lines[size_t(i)] : m_totalsLines);
}

const QStringList &PrintedTable::texts(int i) const
{
    measureUpTo(i);
    return i < rowCount() ? m_texts.at(i) : m_totals;
}

void PrintedTable::layOut(QTextLayout &layout, int column, Kind kind, int lines) const
{
    QTextOption option = m_columns[size_t(column)].option;
    if (kind == Kind::Header)
        option.setAlignment(Qt::AlignHCenter);
    // A row of one line is drawn without breaking, exactly as it was measured.
    option.setWrapMode(lines > 1 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    int k = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine(), ++k) {
        line.setLineWidth(m_columns[size_t(column)].textWidth);
        line.setPosition(QPointF(0, (k + kBaseline) * m_lineHeight - line.ascent()));
    }
    layout.endLayout();
}

std::unique_ptr<QTextLayout> PrintedTable::cellLayout(int row, int column) const
{
    const bool header = row < 0;
    const Kind kind = header ? Kind::Header : row < rowCount() ? Kind::Body : Kind::Totals;
    const QString text = header ? m_headerTexts.value(column) : texts(row).value(column);
    const int rowLines = header ? *std::max_element(m_headerLines.begin(), m_headerLines.end())
                                : row < rowCount() ? m_lines[size_t(row)] : m_totalsLines;
    auto layout = std::make_unique<QTextLayout>(text, fontOf(kind), layoutDevice());
    layOut(*layout, column, kind, rowLines);
    return layout;
}

void PrintedTable::drawCells(QPainter &painter, double top, const QStringList &cells,
                             const std::vector<int> &lineCounts, Kind kind) const
{
    const int rowLines = lineCounts.empty() ? 1 : *std::max_element(lineCounts.begin(), lineCounts.end());
    const double textTop = top + m_border / 2 + m_padding;
    for (int i = 0; i < cells.size() && i < int(m_columns.size()); ++i) {
        const QString &text = cells.at(i);
        if (text.isEmpty() || (kind == Kind::Totals && i < m_lead))
            continue;
        QTextLayout layout(text, fontOf(kind), layoutDevice());
        layOut(layout, i, kind, rowLines);
        layout.draw(&painter, QPointF(m_columns[size_t(i)].left + m_border / 2 + m_padding, textTop));
    }
}

void PrintedTable::drawTotalsCaption(QPainter &painter, double top, double height) const
{
    if (m_lead == 0 || m_layout.totalLabel.isEmpty())
        return;
    const QRectF span(QPointF(m_columns[size_t(m_lead - 1)].left + m_border / 2 + m_padding,
                              top + m_border / 2 + m_padding),
                      QPointF(m_columns[0].right - m_border / 2 - m_padding, top + height));
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    option.setAlignment(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextLayout layout(m_layout.totalLabel, m_bold, layoutDevice());
    layout.setTextOption(option);
    layout.beginLayout();
    int k = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine(), ++k) {
        line.setLineWidth(span.width());
        line.setPosition(QPointF(0, (k + kBaseline) * m_lineHeight - line.ascent()));
    }
    layout.endLayout();
    layout.draw(&painter, span.topLeft());
}

double PrintedTable::draw(QPainter &painter, double top, int from, int to) const
{
    to = std::min(to, end());
    measureUpTo(to - 1);
    const bool withTotals = to > rowCount();
    const int bodyTo = std::min(to, rowCount());

    // Row tops: the header, the rows, the totals row, then the bottom.
    std::vector<double> tops{top, top + m_headerHeight};
    for (int r = from; r < to; ++r)
        tops.push_back(tops.back() + rowHeight(r));
    const double bottom = tops.back();
    const double bodyBottom = withTotals ? tops[tops.size() - 2] : bottom;

    painter.save();
    painter.setPen(Qt::NoPen);
    painter.fillRect(QRectF(0, tops[0], m_width, m_headerHeight), m_layout.headBackground);
    for (int r = from; r < bodyTo; ++r) {
        if (m_layout.zebra.isValid() && r % 2 == 1) // every second row of the whole report
            painter.fillRect(QRectF(0, tops[size_t(r - from + 1)], m_width, rowHeight(r)), m_layout.zebra);
    }
    if (withTotals)
        painter.fillRect(QRectF(0, bodyBottom, m_width, bottom - bodyBottom), m_layout.headBackground);

    painter.setPen(Qt::black);
    drawCells(painter, tops[0], m_headerTexts, m_headerLines, Kind::Header);
    for (int r = from; r < to; ++r) {
        const Kind kind = r < rowCount() ? Kind::Body : Kind::Totals;
        const int n = r < rowCount() ? m_lines[size_t(r)] : m_totalsLines;
        drawCells(painter, tops[size_t(r - from + 1)], texts(r), {n}, kind);
    }
    if (withTotals)
        drawTotalsCaption(painter, bodyBottom, bottom - bodyBottom);

    // The grid: a line under and over every row, one down every column edge (the totals caption
    // spans its columns).
    QPen pen(QColor(0x9a, 0xa5, 0xb1), m_border);
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    for (double y : tops)
        painter.drawLine(QPointF(0, y), QPointF(m_width, y));
    painter.drawLine(QPointF(m_width, top), QPointF(m_width, bottom));
    for (int i = 0; i < int(m_columns.size()); ++i) {
        const double x = m_columns[size_t(i)].left;
        const bool inCaption = i < m_lead - 1;
        painter.drawLine(QPointF(x, top), QPointF(x, withTotals && inCaption ? bodyBottom : bottom));
    }
    painter.restore();
    return bottom;
}

QString PrintedTable::printedText() const
{
    QStringList out = m_headerTexts;
    for (int r = 0; r < end(); ++r) {
        if (r == rowCount() && m_lead > 0)
            out << m_layout.totalLabel;
        for (int i = 0; i < texts(r).size(); ++i) {
            if (!texts(r).at(i).isEmpty())
                out << texts(r).at(i);
        }
    }
    return out.join(QLatin1Char('\n'));
}

} // namespace tavo::report
