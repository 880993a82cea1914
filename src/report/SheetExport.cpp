/*
 * Builds a spreadsheet from a printed report and writes it as an .xlsx workbook through
 * libxlsxwriter. sheetOfReport turns a RowsTable and its rows into a Sheet of typed values (Money,
 * doubles, text) plus a totals row. sheetOfDocument does the same from a ReportDocument and also
 * reads its heading and footing documents back into lines of text. writeXlsx writes a Sheet
 * through Writer and fill into a temporary file beside the target. It renames that file to the
 * target only after writing has finished without cancellation, so a partly written file never
 * takes the target's name.
 */
#include "report/SheetExport.h"

#include "report/ReportDocument.h"
#include "report/ReportTable.h"
#include "report/ReportTemplate.h"
#include "report/ReportValues.h"
#include "util/Money.h"
#include "util/VisualText.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace tavo::report {

namespace {

// The detail of the cancellation Status; exportCancelled compares against this same constant, so
// both sides must use it.
const QString kCancelledDetail = QStringLiteral("export cancelled");

// A count or a weight as printed ("1,250", "12.5") back to its number; the text when it is none.
QVariant numberOrText(const QString &printed)
{
    QString bare = printed;
    bare.remove(QLatin1Char(','));
    bool ok = false;
    const double d = bare.toDouble(&ok);
    // Only commas are removed, so "1,250" gives 1250.0 and "12.5" gives 12.5; a text with any
    // other non-numeric character, or an empty one, stays text.
    return ok && !bare.isEmpty() ? QVariant(d) : QVariant(printed);
}

QVariant amountOrText(const QVariant &value)
{
    // An amount becomes a Money value, which Writer stores as a number; anything else goes to the
    // sheet as its Text cell.
    if (const auto m = moneyOf(value))
        return QVariant::fromValue(*m);
    return cellText(value, CellFormat::Text);
}

QVariant sheetValue(const ReportColumn &column, const QVariant &value, int rowIndex)
{
    switch (column.format) {
    case CellFormat::Amount:
        return amountOrText(value);
    case CellFormat::Number:
    case CellFormat::RowNumber:
        // The value is printed first and then parsed back. This turns a row number into rowIndex +
        // 1 and reads a text number with its digits folded: "12.5" ends up as 12.5.
        return numberOrText(cellText(value, column.format, rowIndex));
    case CellFormat::LeftToRight:
        // The raw trimmed string, without the visualtext::leftToRight treatment that cellText
        // gives it for print.
        return value.toString().trimmed();
    case CellFormat::Text:
        // A whole number read from a number column (a voucher number, a code) stays a number.
        if (isNumber(value) && value.metaType().id() != QMetaType::Double && value.metaType().id() != QMetaType::Float)
            return value;
        break;
    }
    // A Text value, or a double or float in a Text column, ends here as its printed text.
    return cellText(value, CellFormat::Text, rowIndex);
}

QVariantList totalsRow(const RowsTable &table, const QVariantList &rows)
{
    QVariantList out;
    bool captioned = false;
    for (const ReportColumn &c : table.columns) {
        if (!c.sum) {
            // The caption lands only in the first column, and only when that column is not summed.
            // For columns [#, name, amount(sum)] the row is [label, "", total]; if the first
            // column is summed, no caption appears at all.
            out.append(captioned ? QString() : table.totalLabel);
            captioned = true;
            continue;
        }
        captioned = true;
        const QString total = columnTotal(c, rows);
        // An empty total (the rows differ in the sumOnlyWhenSame field) leaves the cell blank.
        // Amount totals are parsed back into Money, and other totals into a double, from their
        // printed text.
        if (total.isEmpty())
            out.append(QString());
        else if (c.format == CellFormat::Amount)
            out.append(amountOrText(total));
        else
            out.append(numberOrText(total));
    }
    return out;
}

// The text as a cell holds it: in reading order, without the marks that keep a value left to right
// on screen (the spreadsheet has its own way of showing them).
// A cell's text as the sheet keeps it. A NUL would end the text where it stands, so it is dropped
// and the rest kept.
QByteArray textOf(const QVariant &v)
{
    QString text = v.toString();
    text.remove(QChar(0));
    return visualtext::withoutMarks(visualtext::shown(text.trimmed())).toUtf8();
}

// Owns one libxlsxwriter workbook with a single right-to-left sheet named Sheet1 and writes rows
// top to bottom, with m_row as the next row. It creates five formats once: bold text, and whole or
// fractional numbers, each plain or bold. close() reports whether saving worked; the destructor
// closes a workbook that is still open, but its error is lost.
class Writer {
public:
    explicit Writer(const QString &path)
    {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE; // rows go straight to disk: a long list needs little memory
        m_path = QFile::encodeName(path);
        m_book = workbook_new_opt(m_path.constData(), &options);
        // On failure m_sheet stays null, which opened() reports; the caller checks it before
        // writing anything.
        if (!m_book)
            return;
        m_sheet = workbook_add_worksheet(m_book, "Sheet1");
        worksheet_right_to_left(m_sheet);
        m_bold = workbook_add_format(m_book);
        format_set_bold(m_bold);
        m_whole = workbook_add_format(m_book);
        format_set_num_format(m_whole, "#,##0");
        m_fraction = workbook_add_format(m_book);
        // Whole values show as #,##0; fractional ones show from one to four decimals.
        format_set_num_format(m_fraction, "#,##0.0###");
        m_boldWhole = workbook_add_format(m_book);
        format_set_bold(m_boldWhole);
        format_set_num_format(m_boldWhole, "#,##0");
        m_boldFraction = workbook_add_format(m_book);
        format_set_bold(m_boldFraction);
        format_set_num_format(m_boldFraction, "#,##0.0###");
    }
    ~Writer()
    {
        if (m_book)
            workbook_close(m_book);
    }
    bool opened() const { return m_sheet != nullptr; }

    void widths(int columns)
    {
        // Every column gets width 18; with no columns nothing is set, because there is no last
        // column to name.
        if (columns > 0)
            worksheet_set_column(m_sheet, 0, lxw_col_t(columns - 1), 18, nullptr);
    }

    void row(const QVariantList &values, bool bold = false)
    {
        for (int c = 0; c < values.size(); ++c)
            cell(lxw_col_t(c), values.at(c), bold);
        // Advanced even for an empty list, so row({}) leaves a blank row just as skip() does.
        ++m_row;
    }
    void skip() { ++m_row; }

    // Closes the file; false with the library's reason when it could not be written.
    bool close(QString &reason)
    {
        const lxw_error e = workbook_close(m_book);
        // Cleared so that the destructor does not close the workbook a second time.
        m_book = nullptr;
        if (e == LXW_NO_ERROR)
            return true;
        reason = QString::fromUtf8(lxw_strerror(e));
        return false;
    }

private:
    void cell(lxw_col_t c, const QVariant &v, bool bold)
    {
        if (v.metaType() == QMetaType::fromType<Money>()) {
            const Money m = v.value<Money>();
            // When raw() is a multiple of Money::Scale the amount has no fraction and gets the
            // #,##0 format; otherwise it gets the decimal one.
            const bool whole = m.raw() % Money::Scale == 0;
            lxw_format *f = bold ? (whole ? m_boldWhole : m_boldFraction) : (whole ? m_whole : m_fraction);
            worksheet_write_number(m_sheet, m_row, c, m.toDouble(), f);
        } else if (isNumber(v)) {
            const double d = v.toDouble();
            const bool whole = d == std::floor(d);
            lxw_format *f = bold ? (whole ? m_boldWhole : m_boldFraction) : (whole ? m_whole : m_fraction);
            worksheet_write_number(m_sheet, m_row, c, d, f);
        } else {
            const QByteArray text = textOf(v);
            // Empty text writes no cell at all, so the cell stays blank instead of holding an
            // empty string.
            if (!text.isEmpty())
                worksheet_write_string(m_sheet, m_row, c, text.constData(), bold ? m_bold : nullptr);
        }
    }

    QByteArray m_path;
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_bold = nullptr, *m_whole = nullptr, *m_fraction = nullptr;
    lxw_format *m_boldWhole = nullptr, *m_boldFraction = nullptr;
    lxw_row_t m_row = 0;
};

Status cannotSave(const QString &path, const QString &detail)
{
    // The message shows only the file name, kept left to right inside the Persian sentence; the
    // technical reason goes in the detail.
    return Status::failure(QStringLiteral("امکان ذخيره فايل  '%1'  وجود ندارد.").arg(visualtext::wholeLeftToRight(QFileInfo(path).fileName())), detail);
}

// Fills the workbook; false when the user cancelled.
bool fill(Writer &out, const Sheet &sheet, const ExportProgress &progress)
{
    // Order: an optional bold title, the heading lines, one blank row if either was written, the
    // bold header, the rows, bold totals, then a blank row and the footing lines if there are any.
    out.widths(int(sheet.columns.size()));
    if (!sheet.title.isEmpty())
        out.row({sheet.title}, true);
    for (const QString &line : sheet.headingLines)
        out.row({line});
    if (!sheet.title.isEmpty() || !sheet.headingLines.isEmpty())
        out.skip();
    QVariantList header;
    for (const QString &c : sheet.columns)
        header.append(c);
    out.row(header, true);
    const qsizetype all = sheet.rows.size();
    constexpr qsizetype kStep = 200; // rows between two reports of progress
    for (qsizetype i = 0; i < all; ++i) {
        // progress is asked at rows 0, 200, 400 and so on; when it returns false, writing stops
        // and writeXlsx discards the partial file.
        if (progress && i % kStep == 0 && !progress(i, all))
            return false;
        out.row(sheet.rows.at(i));
    }
    if (!sheet.totals.isEmpty())
        out.row(sheet.totals, true);
    if (!sheet.footingLines.isEmpty())
        out.skip();
    for (const QString &line : sheet.footingLines)
        out.row({line});
    // A last call with all of all reports completion and can still cancel.
    return !progress || progress(all, all);
}

} // namespace

Sheet sheetOfReport(const RowsTable &table, const QVariantList &rows, const QString &title,
                    const QStringList &headingLines, const QStringList &footingLines)
{
    Sheet sheet;
    sheet.title = title;
    sheet.headingLines = headingLines;
    sheet.footingLines = footingLines;
    for (const ReportColumn &c : table.columns)
        sheet.columns.append(c.title);
    sheet.rows.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const QVariantMap row = rows.at(i).toMap();
        QVariantList values;
        values.reserve(qsizetype(table.columns.size()));
        for (const ReportColumn &c : table.columns)
            values.append(sheetValue(c, row.value(c.field), i));
        sheet.rows.append(std::move(values));
    }
    if (table.hasTotals())
        sheet.totals = totalsRow(table, rows);
    return sheet;
}

namespace {

// Declared ahead because it and addTableLines call each other for nested tables and frames.
void addCellLines(const QTextFrame &frame, QStringList &out);

void addBlockLine(const QTextBlock &block, QStringList &out)
{
    const QString line = block.text().trimmed();
    // Blank paragraphs are dropped, so they do not become empty lines in the sheet.
    if (!line.isEmpty())
        out.append(line);
}

// The cells of each row from the rightmost: the template wrote them in reading order and the
// engine turned them round for the rich-text table, which lays them out left to right.
void addTableLines(const QTextTable &table, QStringList &out)
{
    for (int r = 0; r < table.rows(); ++r) {
        for (int c = table.columns() - 1; c >= 0; --c) {
            const QTextTableCell cell = table.cellAt(r, c);
            // A cell spanning columns is met once, at its own first column.
            if (cell.row() != r || cell.column() + cell.columnSpan() - 1 != c)
                continue;
            // A cell may hold a nested table or frame, which recurses; each of its paragraphs
            // becomes one line.
            for (auto it = cell.begin(); !it.atEnd(); ++it) {
                if (const QTextFrame *inner = it.currentFrame())
                    addCellLines(*inner, out);
                else
                    addBlockLine(it.currentBlock(), out);
            }
        }
    }
}

void addCellLines(const QTextFrame &frame, QStringList &out)
{
    // A table is a kind of frame, so it is recognised first to get its right-to-left cell order;
    // any other frame is walked in document order.
    if (const auto *table = qobject_cast<const QTextTable *>(&frame)) {
        addTableLines(*table, out);
        return;
    }
    for (auto it = frame.begin(); !it.atEnd(); ++it) {
        if (const QTextFrame *inner = it.currentFrame())
            addCellLines(*inner, out);
        else
            addBlockLine(it.currentBlock(), out);
    }
}

} // namespace

QStringList readingLines(const QTextDocument &part)
{
    QStringList out;
    addCellLines(*part.rootFrame(), out);
    for (QString &line : out)
        line = withoutJoiners(line);   // the printed heading's figures carry joiners that keep them whole
    return out;
}

Sheet sheetOfDocument(const ReportDocument &doc)
{
    // A document without a heading or footing contributes no lines for it.
    const QStringList heading = doc.heading() ? readingLines(*doc.heading()) : QStringList();
    const QStringList footing = doc.footing() ? readingLines(*doc.footing()) : QStringList();
    if (const PrintedTable *table = doc.table())
        return sheetOfReport(table->layout(), table->rows(), doc.title(), heading, footing);
    // Without a table the sheet has only a title, heading and footing; fill still advances past an
    // empty header row.
    Sheet s;
    s.title = doc.title();
    s.headingLines = heading;
    s.footingLines = footing;
    return s;
}

Status writeXlsx(const Sheet &sheet, const QString &path, const ExportProgress &progress)
{
    const QFileInfo target(path);
    // Made in the target's own folder so that the final rename stays on one file system;
    // "report.xlsx" gets a name such as ".report-XXXXXX.part" with the Xs filled in.
    QTemporaryFile part(target.absoluteDir().filePath(QStringLiteral(".%1-XXXXXX.part").arg(target.completeBaseName())));
    if (!part.open())
        return cannotSave(path, part.errorString());
    const QString partPath = part.fileName();
    part.close(); // the name stays ours; the workbook writes into it

    QString reason;
    bool complete = false;
    {
        // Scoped so that the Writer is gone before the rename.
        Writer out(partPath);
        if (!out.opened())
            return cannotSave(path, QStringLiteral("workbook not created"));
        complete = fill(out, sheet, progress);
        // The workbook is closed even after a cancel, so a close error is reported ahead of the
        // cancellation.
        if (!out.close(reason))
            return cannotSave(path, reason);
    }
    if (!complete)
        return Status::failure(QStringLiteral("ذخيره فايل لغو شد."), kCancelledDetail);

    std::error_code error;
    // A target that already exists is replaced.
    std::filesystem::rename(QFile::encodeName(partPath).toStdString(), QFile::encodeName(target.absoluteFilePath()).toStdString(),
                            error);
    if (error)
        return cannotSave(path, QString::fromStdString(error.message()));
    // Auto-removal is turned off only after a successful rename; on every earlier return the
    // QTemporaryFile deletes the part file.
    part.setAutoRemove(false);
    return Status::success();
}

bool exportCancelled(const Status &status)
{
    // Only a failure whose detail is kCancelledDetail counts as a cancel; every other failure is
    // an error.
    return !status.ok() && status.detail() == kCancelledDetail;
}

} // namespace tavo::report
