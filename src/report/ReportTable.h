#pragma once
// The rows table of a report, drawn straight onto the page rather than laid out as a rich-text
// table: a long report would otherwise spend its time in the text document's table machinery.
// Each page's part opens with the header row; the totals row follows the last row. A row is
// measured once (the lines of its tallest cell at its column's width) and is never cut in two by
// a page break.
//
// Column widths: a figure (an amount, a number, a row number, a left-to-right value such as a
// telephone or a plate) is never broken, nor is a word: every column is at least as wide as its
// widest figure or word, header and totals included (the texts are read and measured once, when
// the table is made). The widths the layout gives are kept where they leave room for that; the
// columns that need more take it from the others in proportion, and text wraps only between
// words. When the body is too narrow for every column's widest value even so, the table is set
// in smaller type, down to kSmallestPt, until it fits.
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

    // The smallest type a table is set in to fit its figures.
    static constexpr double kSmallestPt = 5;

    const RowsTable &layout() const { return m_layout; }
    // The size of the table's type: the layout's, or smaller when its figures need the room.
    double fontPt() const { return m_fontPt; }
    // The edges of column i (reading order) from the table's left.
    double columnLeft(int i) const { return m_columns[size_t(i)].left; }
    double columnRight(int i) const { return m_columns[size_t(i)].right; }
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

    // A cell's first line laid out exactly as it is drawn (row -1: the header row), for checks.
    std::unique_ptr<QTextLayout> cellLayout(int row, int column) const;
    // The header titles, every row and the totals, a cell a line.
    QString printedText() const;

private:
    struct Column {
        double left = 0, right = 0; // the cell's edges, from the table's left
        double textWidth = 0;
        QTextOption option;         // alignment and direction of the cell's text
        bool whole = false;         // a figure column: a cell is never broken but at its line breaks
        double widest = 0;          // the widest figure or word of the column, header and totals included
    };
    enum class Kind { Header, Body, Totals };

    const QFont &fontOf(Kind kind) const { return kind == Kind::Body ? m_font : m_bold; }
    void setType(double pt);
    void measureWidest();
    bool fitColumns(const std::vector<double> &percents);
    double advance(const QString &text, Kind kind) const;
    // A quick guess of a body text's width from its characters' widths alone, and how far off
    // it may be (a factor): exact but for kerning with digits and marks, looser with joined letters.
    std::pair<double, double> guess(QStringView text) const;
    double widestUnit(const QString &text, bool whole, Kind kind) const;
    // The number of characters on each line of a cell: its line breaks, then before any word that
    // would pass the column's width.
    std::vector<int> lineLengths(const QString &text, int column, Kind kind) const;
    // knownAdvance: the text's width when already measured, else negative.
    int lineCount(const QString &text, int column, Kind kind, double knownAdvance = -1) const;
    // row: the row the cells are of, for the widths measured with the texts; -1 for none.
    int lines(const QStringList &cells, Kind kind, int row = -1) const;
    double heightOf(int lines) const;
    // The printed lines of a cell in a row of the given number of lines.
    QStringList cellLines(const QString &text, int column, Kind kind, int rowLines) const;
    // Lays out line k of a cell (its text already in the layout) on one line.
    void layOutLine(QTextLayout &layout, int column, Kind kind, int k) const;
    void drawCells(QPainter &painter, double top, const QStringList &cells, const std::vector<int> &lineCounts,
                   Kind kind) const;
    void drawTotalsCaption(QPainter &painter, double top, double height) const;
    void measureUpTo(int i) const;

    RowsTable m_layout;
    QVariantList m_rows;
    bool m_hasTotals = false;
    int m_lead = 0; // the leading columns without a total, under the totals caption
    std::vector<Column> m_columns;
    double m_width = 0, m_padding = 0, m_border = 0, m_lineHeight = 0, m_fontPt = 0;
    QFont m_font, m_bold;
    QFontMetricsF m_metrics, m_boldMetrics;
    QStringList m_headerTexts;
    std::vector<int> m_headerLines;
    double m_headerHeight = 0;

    QList<QStringList> m_texts; // every row's printed texts
    std::vector<float> m_cellWidths; // at most the width of every row's cells (stored negative), a row after the other
    QStringList m_totals;

    // Filled as rows are first needed, in order.
    mutable std::vector<quint16> m_lines;
    mutable int m_totalsLines = 0;
    mutable QHash<QString, double> m_advances, m_boldAdvances; // widths of texts already measured
    mutable std::vector<float> m_charWidths; // widths of single characters, -1 not yet known
};

} // namespace tavo::report
