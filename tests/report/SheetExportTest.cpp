// A report's rows written as a spreadsheet and opened again by another reader: every cell with its
// kind and number format, the totals, the sheet's direction; a cancelled or failed export leaves
// the folder as it was.
#include "fixtures/SheetReader.h"
#include "report/Report.h"
#include "report/SheetExport.h"
#include "util/VisualText.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavo;
using namespace tavo::report;

namespace {

// A rows table with six columns: the row-number column has no field, and only the weight and
// amount columns are summed.
RowsTable waybillTable()
{
    RowsTable t;
    t.present = true;
    t.totalLabel = QStringLiteral("جمع");
    // Appends one column to t; sum defaults to false.
    auto column = [&t](QString field, QString title, CellFormat format, bool sum = false) {
        ReportColumn c;
        c.field = std::move(field);
        c.title = std::move(title);
        c.format = format;
        c.sum = sum;
        t.columns.push_back(c);
    };
    column({}, QStringLiteral("رديف"), CellFormat::RowNumber);
    column(QStringLiteral("Tarikh"), QStringLiteral("تاريخ"), CellFormat::Text);
    column(QStringLiteral("Sharh"), QStringLiteral("شرح"), CellFormat::Text);
    column(QStringLiteral("Tel"), QStringLiteral("تلفن"), CellFormat::LeftToRight);
    column(QStringLiteral("Vazn"), QStringLiteral("وزن"), CellFormat::Number, true);
    column(QStringLiteral("Mablag"), QStringLiteral("مبلغ"), CellFormat::Amount, true);
    return t;
}

QVariantMap row(const char *date, const QString &text, const char *tel, const QVariant &weight, const QVariant &amount)
{
    return {{QStringLiteral("Tarikh"), QString::fromLatin1(date)},
            {QStringLiteral("Sharh"), text},
            {QStringLiteral("Tel"), QString::fromLatin1(tel)},
            {QStringLiteral("Vazn"), weight},
            {QStringLiteral("Mablag"), amount}};
}

// Whole values get kWhole and values with a fraction get kFraction, chosen for each cell: in the
// weight column, 12.5 uses kFraction while 1200 uses kWhole.
const QString kWhole = QStringLiteral("#,##0");
const QString kFraction = QStringLiteral("#,##0.0###");

} // namespace

TEST(SheetExportTest, ReportRowsBecomeTypedCellsOfARightToLeftSheet)
{
    const QVariantList rows = {
        row("1403/01/05", QStringLiteral("بارنامه يک"), "021-5555", 12.5, amount(Money::fromRials(1250000))),
        row("1403/02/10", QStringLiteral("  بار دوم  "), "", QStringLiteral("1200"), amount(Money::fromRaw(27500))),
        // A NUL inside a text is dropped, never the rest of the text after it.
        row("1403/12/29", QStringLiteral("ك و") + QChar(0) + QStringLiteral(" ي"), "0912 000", 3, QStringLiteral("3,000,000")),
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.xlsx"));
    // The title and the one heading line fill sheet rows 1 and 2.
    const Sheet sheet = sheetOfReport(waybillTable(), rows, QStringLiteral("دفتر بارنامه"), {QStringLiteral("از 1403/01/01")});
    const Status written = writeXlsx(sheet, path);
    ASSERT_TRUE(written) << written.detail().toStdString();

    const test::ReadSheet read = test::readSheet(path);
    ASSERT_TRUE(read.read) << read.error.toStdString();
    EXPECT_TRUE(read.rightToLeft);

    // Rows and columns are 1-based sheet positions; number is true when the reader sees a numeric
    // cell rather than text.
    struct Expected {
        int row, column;
        QVariant value;
        bool number;
        QString format;
    };
    // Text cells, header cells included, carry the General format.
    const QString text = QStringLiteral("General");
    // Title, heading line, a blank row, the header, three rows, the totals.
    const Expected cells[] = {
        {1, 1, QStringLiteral("دفتر بارنامه"), false, text},
        {2, 1, QStringLiteral("از 1403/01/01"), false, text},
        {4, 1, QStringLiteral("رديف"), false, text},
        {4, 6, QStringLiteral("مبلغ"), false, text},
        {5, 1, 1.0, true, kWhole},
        {5, 2, QStringLiteral("1403/01/05"), false, text},
        {5, 3, QStringLiteral("بارنامه يک"), false, text},
        {5, 4, QStringLiteral("021-5555"), false, text},
        {5, 5, 12.5, true, kFraction},
        {5, 6, 1250000.0, true, kWhole},
        {6, 3, QStringLiteral("بار دوم"), false, text},
        {6, 5, 1200.0, true, kWhole},
        {6, 6, 2.75, true, kFraction},
        {7, 1, 3.0, true, kWhole},
        {7, 2, QStringLiteral("1403/12/29"), false, text},
        {7, 3, QStringLiteral("ك و ي"), false, text},
        {7, 6, 3000000.0, true, kWhole},
        {8, 1, QStringLiteral("جمع"), false, text},
        {8, 5, 1215.5, true, kFraction},
        {8, 6, 4250002.75, true, kFraction},
    };
    for (const Expected &e : cells) {
        // Labels any failure inside this loop with the cell position it came from.
        SCOPED_TRACE(testing::Message() << "row " << e.row << " column " << e.column);
        const test::SheetCell c = read.at(e.row, e.column);
        EXPECT_EQ(c.number, e.number);
        EXPECT_EQ(c.value, e.value) << c.value.toString().toStdString();
        EXPECT_EQ(c.format, e.format);
    }
    // The second row's empty phone text writes no cell at all, not an empty string.
    EXPECT_FALSE(read.at(6, 4).value.isValid()); // an empty value leaves the cell empty
    // The header and totals rows are bold; data rows are not.
    EXPECT_TRUE(read.at(4, 2).bold);
    EXPECT_TRUE(read.at(8, 6).bold);
    EXPECT_FALSE(read.at(5, 6).bold);
}

TEST(SheetExportTest, ALongExportReportsItsProgressAndACancelledOneLeavesTheFolderAsItWas)
{
    Sheet sheet;
    sheet.columns = {QStringLiteral("نام"), QStringLiteral("مبلغ")};
    // A thousand rows under a header, with no title or heading lines, so the data starts at sheet
    // row 2.
    for (int i = 0; i < 1000; ++i)
        sheet.rows.append({QStringLiteral("طرف %1").arg(i), QVariant::fromValue(Money::fromRials(i))});

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.xlsx"));
    QList<qsizetype> reported;
    // The callback receives rows done out of all rows; returning true lets the export go on.
    ASSERT_TRUE(writeXlsx(sheet, path, [&](qsizetype done, qsizetype all) {
        EXPECT_EQ(all, 1000);
        reported.append(done);
        return true;
    }));
    ASSERT_GE(reported.size(), 2);
    // Progress starts at 0, ends at the full count and never goes backwards.
    EXPECT_EQ(reported.first(), 0);
    EXPECT_EQ(reported.last(), 1000);
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    const test::ReadSheet read = test::readSheet(path);
    ASSERT_TRUE(read.read) << read.error.toStdString();
    // The last row, i = 999, sits on sheet row 1001 because the header takes row 1.
    EXPECT_EQ(read.at(1001, 2).value, 999.0);

    // Cancelled half way: the earlier file keeps every byte, nothing else is left in the folder.
    QFile earlier(path);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    const QByteArray before = earlier.readAll();
    earlier.close();
    // Returns false once done reaches 500, which cancels the export midway.
    const Status cancelled = writeXlsx(sheet, path, [](qsizetype done, qsizetype) { return done < 500; });
    // exportCancelled tells a cancellation apart from a failed write.
    EXPECT_TRUE(exportCancelled(cancelled));
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), before);
    // Hidden files are listed too, so a hidden temporary file left by the export would also fail
    // this check.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("list.xlsx")});
}

TEST(SheetExportTest, AFolderThatDoesNotExistGivesAMessageNamingTheFile)
{
    QTemporaryDir dir;
    // An empty sheet is enough here: the failure comes from the folder, not from the content.
    const Status s = writeXlsx(Sheet{}, dir.filePath(QStringLiteral("no/such/folder/list.xlsx")));
    EXPECT_FALSE(s);
    // A failure to write is not reported as a cancellation, and its message names the file.
    EXPECT_FALSE(exportCancelled(s));
    EXPECT_TRUE(visualtext::withoutMarks(s.message()).contains(QStringLiteral("list.xlsx")));
}
