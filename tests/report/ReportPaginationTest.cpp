// How a report is shared out over its pages, read back from the PDF: every row once and in order,
// never cut in two, the header row on every page that has rows, the totals once after the last
// row, the heading first and the footing last whatever their length, and every page numbered
// "صفحه n از m" with m the real page count.
#include "PdfText.h"
#include "fixtures/QtPrinters.h"
#include "report/ReportEngine.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

using namespace tavo;
using namespace tavo::report;
using tavo::test::folded;
using tavo::test::pdfText;

namespace {

struct Shape {
    const char *what;
    int headingLines;
    int rows;
    int footingLines;
};

void PrintTo(const Shape &s, std::ostream *os)
{
    *os << s.what;
}

QString headingLine(int k)
{
    return QStringLiteral("سرآغاز %1 متن").arg(k);
}

QString footingLine(int k)
{
    return QStringLiteral("پايان نامه %1 متن").arg(k);
}

QString rowName(int i)
{
    return QStringLiteral("مشتري %1 ثبت").arg(i);
}

// Every ninth row has a second line.
QString rowSecondLine(int i)
{
    return i % 9 == 0 ? QStringLiteral("ادامه %1 سطر").arg(i) : QString();
}

// A layout of the given shape: the office heading and date, then numbered lines, the rows table
// with a summed column, then numbered closing lines.
QString layout(const Shape &s)
{
    QString html = QStringLiteral("<meta name=\"font-size\" content=\"9\"><p>{{Header}} تاريخ {{Date}}</p>");
    for (int k = 1; k <= s.headingLines; ++k)
        html += QStringLiteral("<p>") + headingLine(k) + QStringLiteral("</p>");
    html += QStringLiteral("<table class=\"rows\" total-label=\"جمع کل\">"
                           "<col format=\"row-number\" title=\"رديف\" width=\"8\">"
                           "<col field=\"Name\" title=\"نام مشتري\" width=\"52\">"
                           "<col field=\"Amount\" title=\"مبلغ بدهي\" width=\"40\" format=\"amount\" total=\"sum\">"
                           "</table>");
    for (int k = 1; k <= s.footingLines; ++k)
        html += QStringLiteral("<p>") + footingLine(k) + QStringLiteral("</p>");
    return html;
}

QVariantList rowsOf(const Shape &s)
{
    QVariantList rows;
    for (int i = 1; i <= s.rows; ++i) {
        const QString second = rowSecondLine(i);
        rows << QVariantMap{{QStringLiteral("Name"), second.isEmpty() ? rowName(i) : rowName(i) + QLatin1Char('\n') + second},
                            {QStringLiteral("Amount"), amount(Money::fromRials(qint64(i) * 1000))}};
    }
    return rows;
}

QString totalOf(const Shape &s)
{
    return QLocale(QLocale::English).toString(qint64(s.rows) * (s.rows + 1) / 2 * 1000);
}

class ReportPaginationTest : public ::testing::TestWithParam<Shape> {
protected:
    // The PDF of the shape's report, one text per page.
    QStringList printedPages(const Shape &s)
    {
        EXPECT_TRUE(m_dir.isValid());
        QFile f(m_dir.filePath(QStringLiteral("Paged.html")));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(layout(s).toUtf8());
        f.close();
        PrintHeadings h;
        h.header1 = QStringLiteral("باربري نمونه تهران");
        const ReportEngine engine({m_dir.path(), ReportEngine::builtInFolder()}, h);
        const QString pdf = m_dir.filePath(QStringLiteral("paged.pdf"));
        const Status written = engine.exportPdf(
            {QStringLiteral("Paged"), {{QStringLiteral("Date"), QStringLiteral("1405/03/21")}}, rowsOf(s), {}}, pdf);
        EXPECT_TRUE(written) << written.detail().toStdString();
        QStringList pages;
        const int count = test::pdfPageCount(pdf);
        for (int p = 1; p <= count; ++p)
            pages << pdfText(pdf, p, true);
        return pages;
    }

    QTemporaryDir m_dir;
};

// The page (0-based) that holds a text, -1 when none does.
int pageOf(const QStringList &pages, const QString &text)
{
    for (int p = 0; p < pages.size(); ++p) {
        if (pages.at(p).contains(folded(text)))
            return p;
    }
    return -1;
}

} // namespace

TEST_P(ReportPaginationTest, EveryPartPrintsOnceInOrderOnNumberedPages)
{
    const Shape s = GetParam();
    const QStringList pages = printedPages(s);
    ASSERT_FALSE(pages.isEmpty());
    const QString all = pages.join(QLatin1Char('\n'));

    // Heading, rows, totals and footing each once, in this order.
    QStringList order = {QStringLiteral("باربري نمونه تهران"), QStringLiteral("1405/03/21")};
    for (int k = 1; k <= s.headingLines; ++k)
        order << headingLine(k);
    for (int i = 1; i <= s.rows; ++i)
        order << rowName(i);
    order << QStringLiteral("جمع کل");
    for (int k = 1; k <= s.footingLines; ++k)
        order << footingLine(k);
    qsizetype at = 0;
    for (const QString &part : order) {
        const QString f = folded(part);
        EXPECT_EQ(all.count(f), 1) << part.toStdString();
        const qsizetype found = all.indexOf(f, at);
        EXPECT_GE(found, at) << part.toStdString() << " is out of order";
        at = std::max(at, found);
    }
    EXPECT_EQ(pageOf(pages, QStringLiteral("باربري نمونه تهران")), 0);
    // The total stands in the totals row.
    if (s.rows > 0) {
        EXPECT_EQ(all.count(folded(totalOf(s))), 1);
        EXPECT_FALSE(all.split(QLatin1Char('\n')).filter(folded(QStringLiteral("جمع کل"))).filter(folded(totalOf(s))).isEmpty());
    }

    // A row of two lines keeps them on one page.
    for (int i = 1; i <= s.rows; ++i) {
        if (!rowSecondLine(i).isEmpty()) {
            EXPECT_EQ(pageOf(pages, rowName(i)), pageOf(pages, rowSecondLine(i))) << i;
        }
    }
    // Closing lines that fit on a page stay together.
    if (s.footingLines <= 20) {
        EXPECT_EQ(pageOf(pages, footingLine(1)), pageOf(pages, footingLine(s.footingLines)));
    }

    const int count = int(pages.size());
    for (int p = 0; p < count; ++p) {
        const QString &text = pages.at(p);
        // The header row opens the table's part of every page that has one.
        bool hasRows = text.contains(folded(QStringLiteral("جمع کل")));
        for (int i = 1; i <= s.rows && !hasRows; ++i)
            hasRows = text.contains(folded(rowName(i)));
        EXPECT_EQ(text.count(folded(QStringLiteral("نام مشتري"))), hasRows ? 1 : 0) << "page " << p + 1;
        EXPECT_TRUE(text.contains(folded(pageFooterText(p + 1, count)))) << "page " << p + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ReportPaginationTest,
    ::testing::Values(Shape{"OnePage", 1, 10, 1}, Shape{"ManyPages", 1, 250, 2}, Shape{"NoRows", 1, 0, 1},
                      Shape{"HeadingLongerThanAPage", 70, 20, 1}, Shape{"FootingMovesToANewPage", 1, 30, 20},
                      Shape{"FootingLongerThanAPage", 1, 5, 120}),
    [](const auto &info) { return std::string(info.param.what); });
