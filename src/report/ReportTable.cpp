#include "report/ReportTable.h"

#include "report/ReportDocument.h"
#include "report/ReportFont.h"

#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <utility>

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
// Room kept beside a measured text, in layout units, against rounding between measuring and
// drawing.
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

bool isFigure(CellFormat format)
{
    return format != CellFormat::Text;
}

bool isBreak(QChar c)
{
    return c == QChar::LineSeparator || c == QLatin1Char('\n');
}

// The words of one line of text: [start, end) without the blanks after them. A value isolated
// from the text around it (a plate, a telephone: U+2066..U+2069) is one word, blanks and all.
template<typename F>
void forEachWord(const QString &text, qsizetype from, qsizetype to, F &&f)
{
    qsizetype i = from;
    while (i < to) {
        while (i < to && text.at(i).isSpace() && !isBreak(text.at(i)))
            ++i;
        if (i >= to)
            break;
        const qsizetype start = i;
        int isolates = 0;
        while (i < to) {
            const ushort u = text.at(i).unicode();
            if (u >= 0x2066 && u <= 0x2068)
                ++isolates;
            else if (u == 0x2069 && isolates > 0)
                --isolates;
            else if (isolates == 0 && text.at(i).isSpace())
                break;
            ++i;
        }
        f(start, i);
    }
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
      m_metrics(QFont(), layoutDevice()), m_boldMetrics(QFont(), layoutDevice())
{
    const double unit = LayoutDpi / 96.0;
    m_padding = kPaddingPx * unit;
    m_border = kBorderPx * unit;
    for (const ReportColumn &c : m_layout.columns) {
        Column column;
        column.whole = isFigure(c.format);
        column.option.setTextDirection(Qt::RightToLeft);
        column.option.setAlignment(visualAlignment(c.align));
        m_columns.push_back(column);
        m_headerTexts << c.title;
    }
    while (m_lead < int(m_layout.columns.size()) && !m_layout.columns[size_t(m_lead)].sum)
        ++m_lead;

    // Every text is read once: the widths depend on the widest of them.
    m_texts.reserve(m_rows.size());
    for (int r = 0; r < m_rows.size(); ++r)
        m_texts << rowTexts(m_layout, m_rows.at(r).toMap(), r);
    if (m_hasTotals)
        m_totals = totalTexts(m_layout, m_rows);

    const std::vector<double> percents = columnPercents(m_layout.columns);
    double pt = page.fontPt;
    for (;;) {
        setType(pt);
        measureWidest();
        if (fitColumns(percents) || pt <= kSmallestPt)
            break;
        // Smaller type by the share the columns are short of, a quarter point at least.
        double needed = 0;
        for (const Column &c : m_columns)
            needed += c.widest + 2 * m_padding + m_border + kFitTolerance;
        const double scaled = std::floor(pt * m_width / needed * 4) / 4;
        pt = std::max(kSmallestPt, std::min(pt - 0.25, scaled));
    }

    int most = 1;
    for (int i = 0; i < int(m_columns.size()); ++i) {
        m_headerLines.push_back(lineCount(m_headerTexts.at(i), i, Kind::Header));
        most = std::max(most, m_headerLines.back());
    }
    m_headerHeight = heightOf(most);
}

PrintedTable::~PrintedTable() = default;

void PrintedTable::setType(double pt)
{
    m_fontPt = pt;
    m_font = reportFont(pt);
    m_bold = reportFont(pt, true);
    m_metrics = QFontMetricsF(m_font, layoutDevice());
    m_boldMetrics = QFontMetricsF(m_bold, layoutDevice());
    m_lineHeight = lineHeightPx(pt) * LayoutDpi / 96.0;
    m_advances.clear();
    m_boldAdvances.clear();
    m_charWidths.assign(0x10000, -1.0f);
}

double PrintedTable::advance(const QString &text, Kind kind) const
{
    QHash<QString, double> &cache = kind == Kind::Body ? m_advances : m_boldAdvances;
    const auto hit = cache.constFind(text);
    if (hit != cache.constEnd())
        return *hit;
    const double width = (kind == Kind::Body ? m_metrics : m_boldMetrics).horizontalAdvance(text);
    if (cache.size() < kMostRemembered)
        cache.insert(text, width);
    return width;
}

double PrintedTable::widestUnit(const QString &text, bool whole, Kind kind) const
{
    double widest = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isBreak(text.at(i)))
            continue;
        if (whole) {
            widest = std::max(widest, advance(text.mid(start, i - start), kind));
        } else {
            forEachWord(text, start, i, [&](qsizetype from, qsizetype to) {
                widest = std::max(widest, advance(text.mid(from, to - from), kind));
            });
        }
        start = i + 1;
    }
    return widest;
}

std::pair<double, double> PrintedTable::guess(QStringView text) const
{
    double width = 0;
    bool joined = false;
    for (QChar ch : text) {
        float &known = m_charWidths[ch.unicode()];
        if (known < 0)
            known = float(m_metrics.horizontalAdvance(ch));
        width += known;
        joined = joined || ch.unicode() >= 0x0600;
    }
    return {width, joined ? 1.5 : 1.05};
}

// Most texts are told apart from the widest by their guessed widths alone; only those that may
// be the widest are measured. A text's cell keeps its guess (stored negative) for its line count.
void PrintedTable::measureWidest()
{
    const size_t n = m_columns.size();
    m_cellWidths.assign(size_t(m_texts.size()) * n, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        Column &c = m_columns[i];
        c.widest = widestUnit(m_headerTexts.at(qsizetype(i)), false, Kind::Header);
        if (i < size_t(m_totals.size()) && (int(i) >= m_lead || !m_hasTotals))
            c.widest = std::max(c.widest, widestUnit(m_totals.at(qsizetype(i)), c.whole, Kind::Totals));
        // The units (a whole figure, or a word) with their guesses, of the texts that may be widest.
        double least = c.widest; // no unit is narrower than this and still the widest
        auto units = [&](const QString &text, auto &&visit) {
            qsizetype start = 0;
            for (qsizetype k = 0; k <= text.size(); ++k) {
                if (k < text.size() && !isBreak(text.at(k)))
                    continue;
                if (c.whole)
                    visit(start, k);
                else
                    forEachWord(text, start, k, visit);
                start = k + 1;
            }
        };
        for (int pass = 0; pass < 2; ++pass) {
            for (qsizetype r = 0; r < m_texts.size(); ++r) {
                const QString &text = m_texts.at(r).at(qsizetype(i));
                if (text.isEmpty())
                    continue;
                const auto [whole, off] = guess(text);
                if (pass == 0)
                    m_cellWidths[size_t(r) * n + i] = -float(whole * off);
                if (whole * off < least)
                    continue; // none of its units can be the widest
                units(text, [&](qsizetype from, qsizetype to) {
                    const auto [g, f] = guess(QStringView(text).mid(from, to - from));
                    if (pass == 0)
                        least = std::max(least, g / f);
                    else if (g * f >= least)
                        c.widest = std::max(c.widest, advance(text.mid(from, to - from), Kind::Body));
                });
            }
        }
    }
}

// The columns' widths: each at least its widest value; the others keep their share of the rest
// in the layout's proportions. False when the body is too narrow for every widest value.
bool PrintedTable::fitColumns(const std::vector<double> &percents)
{
    const size_t n = m_columns.size();
    std::vector<double> need(n), width(n);
    double needed = 0;
    for (size_t i = 0; i < n; ++i) {
        need[i] = m_columns[i].widest + 2 * m_padding + m_border + kFitTolerance;
        needed += need[i];
    }
    const bool fits = needed <= m_width;
    std::vector<bool> atNeed(n, false);
    for (bool changed = true; changed;) {
        changed = false;
        double rest = m_width, share = 0;
        int open = 0;
        for (size_t i = 0; i < n; ++i) {
            if (atNeed[i]) {
                rest -= need[i];
            } else {
                share += percents[i];
                ++open;
            }
        }
        for (size_t i = 0; i < n; ++i) {
            if (atNeed[i])
                continue;
            width[i] = share > 0 ? rest * percents[i] / share : rest / open;
            if (width[i] < need[i] && fits) {
                atNeed[i] = true;
                changed = true;
            }
        }
    }
    double right = m_width;
    for (size_t i = 0; i < n; ++i) {
        Column &c = m_columns[i];
        c.right = right;
        c.left = right - (atNeed[i] ? need[i] : width[i]);
        c.textWidth = std::max(1.0, c.right - c.left - 2 * m_padding - m_border);
        right = c.left;
    }
    return fits;
}

double PrintedTable::heightOf(int lines) const
{
    return lines * m_lineHeight + 2 * m_padding + m_border;
}

std::vector<int> PrintedTable::lineLengths(const QString &text, int column, Kind kind) const
{
    const Column &c = m_columns[size_t(column)];
    const bool whole = c.whole && kind != Kind::Header;
    std::vector<int> lengths;
    const double space = advance(QStringLiteral(" "), kind);
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isBreak(text.at(i)))
            continue;
        const qsizetype end = std::min(i + 1, text.size()); // the break stays on its line
        if (whole) {
            lengths.push_back(int(end - start));
        } else {
            // Words are added to a line while they fit; a line holds one word at least.
            qsizetype lineStart = start;
            double used = -1;
            forEachWord(text, start, i, [&](qsizetype from, qsizetype to) {
                const double w = advance(text.mid(from, to - from), kind);
                if (used >= 0 && used + space + w > c.textWidth - kFitTolerance) {
                    lengths.push_back(int(from - lineStart));
                    lineStart = from;
                    used = -1;
                }
                used = used < 0 ? w : used + space + w;
            });
            lengths.push_back(int(end - lineStart));
        }
        start = i + 1;
    }
    return lengths;
}

int PrintedTable::lineCount(const QString &text, int column, Kind kind, double knownAdvance) const
{
    if (text.isEmpty())
        return 1;
    const Column &c = m_columns[size_t(column)];
    const bool breaks = std::any_of(text.begin(), text.end(), isBreak);
    // Most cells fit on one line: their width alone tells.
    if (!breaks && ((c.whole && kind != Kind::Header)
                    || (knownAdvance >= 0 ? knownAdvance : advance(text, kind)) <= c.textWidth - kFitTolerance))
        return 1;
    return int(lineLengths(text, column, kind).size());
}

int PrintedTable::lines(const QStringList &cells, Kind kind, int row) const
{
    int most = 1;
    const size_t n = m_columns.size();
    for (int i = 0; i < cells.size() && i < int(n); ++i) {
        if (kind == Kind::Totals && i < m_lead)
            continue;
        // A guess that fits tells the cell fits; one that does not is measured.
        const double guessed = row >= 0 ? -double(m_cellWidths[size_t(row) * n + size_t(i)]) : -1;
        const double known = guessed >= 0 && guessed <= m_columns[size_t(i)].textWidth - kFitTolerance ? guessed : -1;
        most = std::max(most, lineCount(cells.at(i), i, kind, known));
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
    while (int(m_lines.size()) <= last) {
        const int r = int(m_lines.size());
        m_lines.push_back(quint16(std::min(lines(m_texts.at(r), Kind::Body, r), 0xffff)));
    }
    if (i >= rowCount() && m_hasTotals && m_totalsLines == 0)
        m_totalsLines = lines(m_totals, Kind::Totals);
}

double PrintedTable::rowHeight(int i) const
{
    measureUpTo(i);
    return heightOf(i < rowCount() ? m_lines[size_t(i)] : m_totalsLines);
}

const QStringList &PrintedTable::texts(int i) const
{
    return i < rowCount() ? m_texts.at(i) : m_totals;
}

QStringList PrintedTable::cellLines(const QString &text, int column, Kind kind, int rowLines) const
{
    const Column &c = m_columns[size_t(column)];
    if (rowLines <= 1
        || (!std::any_of(text.begin(), text.end(), isBreak)
            && ((c.whole && kind != Kind::Header) || advance(text, kind) <= c.textWidth - kFitTolerance)))
        return {text};
    QStringList out;
    qsizetype from = 0;
    for (int length : lineLengths(text, column, kind)) {
        QString line = text.mid(from, length);
        while (!line.isEmpty() && (isBreak(line.back()) || line.back().isSpace()))
            line.chop(1);
        out << line;
        from += length;
    }
    return out;
}

void PrintedTable::layOutLine(QTextLayout &layout, int column, Kind kind, int k) const
{
    const Column &c = m_columns[size_t(column)];
    QTextOption option = c.option;
    if (kind == Kind::Header)
        option.setAlignment(Qt::AlignHCenter);
    // Each line is drawn without breaking, exactly as it was measured.
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(c.textWidth);
        line.setPosition(QPointF(0, (k + kBaseline) * m_lineHeight - line.ascent()));
    }
    layout.endLayout();
}

std::unique_ptr<QTextLayout> PrintedTable::cellLayout(int row, int column) const
{
    const bool header = row < 0;
    const Kind kind = header ? Kind::Header : row < rowCount() ? Kind::Body : Kind::Totals;
    const QString text = header ? m_headerTexts.value(column) : texts(row).value(column);
    if (!header)
        measureUpTo(row);
    const int rowLines = header ? *std::max_element(m_headerLines.begin(), m_headerLines.end())
                                : row < rowCount() ? m_lines[size_t(row)] : m_totalsLines;
    auto layout =
        std::make_unique<QTextLayout>(cellLines(text, column, kind, rowLines).value(0), fontOf(kind), layoutDevice());
    layOutLine(*layout, column, kind, 0);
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
        const QStringList lines = cellLines(text, i, kind, rowLines);
        for (int k = 0; k < lines.size(); ++k) {
            QTextLayout layout(lines.at(k), fontOf(kind), layoutDevice());
            layOutLine(layout, i, kind, k);
            layout.draw(&painter, QPointF(m_columns[size_t(i)].left + m_border / 2 + m_padding, textTop));
        }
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
