#pragma once
// The rows table of a report, drawn straight onto the page rather than laid out as a rich-text
// table: a long report would otherwise spend its time in the text document's table machinery.
// Each page's part opens with the header row; the totals row follows the last row. A row is
// measured once (the lines of its tallest cell at its column's width) and is never cut in two by
// a page break. Rows are read, measured and drawn only when a page needs them.
#include "report/ReportTemplate.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QTextOption>
#include <QVariantList>
#include <memory>
#include <vector>

class QPainter;
class QTextLayout;

namespace tavo::report {

// The printed texts of one row (rowIndex counts from 0), in column order.
QStringList rowTexts(const RowsTable &table, const QVariantMap &row, int rowIndex);
// The printed totals row: the total of each summed column, empty for the others.
QStringList totalTexts(const RowsTable &table, const QVariantList &rows);

// The printed texts of a whole rows table, in column order.
struct TableTexts {
    QList<QStringList> rows;
    QStringList totals; // empty when no column is summed
};
TableTexts tableTexts(const RowsTable &table, const QVariantList &rows);

class PrintedTable {
public:
    // width: the table's width in layout units (the width of the page body).
    PrintedTable(const RowsTable &layout, const PageSetup &page, QVariantList rows, double width);
    ~PrintedTable();

    const RowsTable &layout() const { return m_layout; }
    int rowCount() const { return int(m_rows.size()); }
    // The report's rows, as the report was given them.
    const QVariantList &rows() const { return m_rows; }
    bool hasTotals() const { return m_hasTotals; }
    // The rows and the totals row together: [0, end()); index rowCount() is the totals row.
    int end() const { return rowCount() + (m_hasTotals ? 1 : 0); }

    double headerHeight() const { return m_headerHeight; }
    // The height of row i (or of the totals row), measured on first use.
    double rowHeight(int i) const;
    // The printed texts of row i (or of the totals row), in reading order.
    const QStringList &texts(int i) const;

    // Draws the header row at top and rows [from, to) under it; returns the bottom of the table.
    double draw(QPainter &painter, double top, int from, int to) const;

    // One cell laid out exactly as it is drawn (row -1: the header row), for checks.
    std::unique_ptr<QTextLayout> cellLayout(int row, int column) const;
    // The header titles, every row and the totals, a cell a line.
    QString printedText() const;

private:
    struct Column {
        double left = 0, right = 0; // the cell's edges, from the table's left
        double textWidth = 0;
        QTextOption option;         // alignment and direction of the cell's text
    };
    enum class Kind { Header, Body, Totals };

    const QFont &fontOf(Kind kind) const { return kind == Kind::Body ? m_font : m_bold; }
    int lineCount(const QString &text, int column, Kind kind) const;
    int lines(const QStringList &cells, Kind kind) const;
    double heightOf(int lines) const;
    void layOut(QTextLayout &layout, int column, Kind kind, int lines) const;
    void drawCells(QPainter &painter, double top, const QStringList &cells, const std::vector<int> &lineCounts,
                   Kind kind) const;
    void drawTotalsCaption(QPainter &painter, double top, double height) const;
    void measureUpTo(int i) const;

    RowsTable m_layout;
    QVariantList m_rows;
    bool m_hasTotals = false;
    int m_lead = 0; // the leading columns without a total, under the totals caption
    std::vector<Column> m_columns;
    double m_width = 0, m_padding = 0, m_border = 0, m_lineHeight = 0;
    QFont m_font, m_bold;
    QFontMetricsF m_metrics, m_boldMetrics;
    QStringList m_headerTexts;
    std::vector<int> m_headerLines;
    double m_headerHeight = 0;

    // Filled as rows are first needed, in order.
    mutable QList<QStringList> m_texts;
    mutable std::vector<quint16> m_lines;
    mutable QStringList m_totals;
    mutable int m_totalsLines = 0;
    mutable QHash<QString, double> m_advances; // widths of body texts already measured
};

} // namespace tavo::report
