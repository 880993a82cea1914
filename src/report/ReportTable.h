#pragma once
// The rows of a report as tables: one table per page, each opening with the header row, so a row
// is never cut in two by a page break. The rows are measured first (line counts of every cell at
// its column's width) and shared out over the pages; then each page's table is written.
#include "report/ReportTemplate.h"

#include <QList>
#include <QStringList>
#include <QTextFormat>

class QTextCursor;
class QTextTable;

namespace tavo::report {

// The printed texts of a rows table, in column order.
struct TableTexts {
    QList<QStringList> rows;
    QStringList totals; // empty when no column is summed
};
TableTexts tableTexts(const RowsTable &table, const QVariantList &rows);

// The formats of a rows table and the writing of one page's part of it.
class TableWriter {
public:
    TableWriter(const RowsTable &table, double fontPt);

    // Writes the header row, rows [from, to) and, when asked, the totals row as one table at the
    // cursor.
    void write(QTextCursor &cursor, const TableTexts &texts, int from, int to, bool withTotals) const;

    const RowsTable &table() const { return m_spec; }

private:
    void put(QTextTable *table, int row, int logical, const QString &text, const QTextBlockFormat &block,
             const QTextCharFormat &chars, const QTextTableCellFormat *cell) const;
    void writeTotals(QTextTable *table, int row, const QStringList &totals) const;

    const RowsTable &m_spec;
    int m_columns = 0;
    QTextTableFormat m_format;
    QList<QTextBlockFormat> m_blocks; // per logical column
    QTextBlockFormat m_center;
    QTextCharFormat m_plain, m_bold;
    QTextTableCellFormat m_headCell, m_totalCell, m_zebraCell;
};

// Where each page's table starts: indexes into the rows; the totals row counts as row
// rows.size(). The first entry is 0. firstOnNewPage tells whether the heading left no room
// for any row on the first page.
struct RowPages {
    QList<int> starts;
    bool firstOnNewPage = false;
};

// Measures the table as it will be laid out, under the heading on the first page and at the top
// of every further page, and shares the rows out over the pages.
RowPages paginateRows(const ReportTemplate &tmpl, const TableWriter &writer, const TableTexts &texts);

} // namespace tavo::report
