#pragma once
// A report or a grid written as a spreadsheet (.xlsx): the title and the heading lines on top, the
// header row, one row for each row of the report or the grid in its order, the totals row, and
// under it the report's footing (a balance, a total in words), as on paper. The sheet reads right
// to left. Amounts are numbers of rials with a thousands format, counts, weights and whole numbers
// read from number columns (a voucher number, a code) are numbers, everything else (names, dates as
// "yyyy/mm/dd", telephone numbers) is text.
//
//   Sheet sheet = sheetOfDocument(doc);
//   Status s = writeXlsx(sheet, path, [&](qsizetype done, qsizetype all) { return !cancelled; });
#include "report/ReportTemplate.h"
#include "util/Result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

class QTextDocument;

namespace tavo::report {

class ReportDocument;

struct Sheet {
    QString title;
    QStringList headingLines;   // under the title: the account, the period, ...
    QStringList columns;        // the header row in reading order (the first is the rightmost)
    // Each row a value per column: Money for an amount, a number for a count or a weight, any
    // other value is written as its text.
    QList<QVariantList> rows;
    QVariantList totals;        // the totals row, same shape as a row; empty for none
    QStringList footingLines;   // under the totals: the report's closing lines, in reading order
};

// The sheet of a report's rows table over the report's own rows (not its drawn pages): the columns'
// titles, their values by the columns' formats, and the totals row when the table sums a column.
Sheet sheetOfReport(const RowsTable &table, const QVariantList &rows, const QString &title,
                    const QStringList &headingLines = {}, const QStringList &footingLines = {});

// The sheet of a filled report: its title, its heading's lines, its rows table and totals, and its
// footing's lines - everything the paper shows but the page footer.
Sheet sheetOfDocument(const ReportDocument &doc);

// The non-empty lines of a rich-text part in reading order: each paragraph a line, each cell of a
// table a line, the cells of a row from the first (rightmost) on.
QStringList readingLines(const QTextDocument &part);

// Told how many rows are written so far out of all; answers false to cancel.
using ExportProgress = std::function<bool(qsizetype done, qsizetype all)>;

// Writes the sheet to path. The file is made under a temporary name in the same folder and takes
// its name only when complete, so a cancelled or failed export leaves whatever was at path as it
// was and no partial file behind. A cancelled export answers exportCancelled().
Status writeXlsx(const Sheet &sheet, const QString &path, const ExportProgress &progress = {});

// The failure a cancelled export gives (its message is the one shown to the user).
bool exportCancelled(const Status &status);

} // namespace tavo::report
