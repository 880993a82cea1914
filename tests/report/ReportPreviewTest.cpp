// The preview window: it opens on the first page, moves between pages, saves a PDF, and does not
// open at all when the report cannot be made.
#include "PdfText.h"
#include "fixtures/ScriptedPrompter.h"
#include "report/ReportEngine.h"
#include "widgets/ReportPreview.h"
#include "util/VisualText.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavo;
using namespace tavo::report;

namespace {

// Builds a request for the built-in TelBook layout with the given number of contacts, each with
// its own name and mobile number; for example, i = 1 gives "0912" followed by 1000001.
ReportRequest telephoneBook(int rows)
{
    // The fourth field is the report's title, which the preview shows as its window title.
    ReportRequest r{QStringLiteral("TelBook"), {}, {}, QStringLiteral("دفتر تلفن")};
    for (int i = 1; i <= rows; ++i)
        r.rows << QVariantMap{{QStringLiteral("Full_Name"), QStringLiteral("مخاطب %1").arg(i)},
                              {QStringLiteral("Mobile"), QStringLiteral("0912%1").arg(1000000 + i)}};
    return r;
}

QString pageLabel(const QWidget &w)
{
    // The page indicator is found by its object name; if it were missing, findChild would return
    // null and the test would crash rather than fail.
    return w.findChild<QLabel *>(QStringLiteral("lbl_Page"))->text();
}

} // namespace

TEST(ReportPreviewTest, ShowsPagesOneByOneAndSavesPdf)
{
    test::ScriptedPrompter prompter;
    const ReportEngine engine;
    // openPreview returns null when the report cannot be made; unique_ptr closes and deletes the
    // window at the end of the test.
    std::unique_ptr<widgets::ReportPreview> preview(openPreview(telephoneBook(70), engine, nullptr, prompter));
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("دفتر تلفن"));
    EXPECT_EQ(preview->layoutDirection(), Qt::RightToLeft);
    // Seventy contacts take two pages, and the last contact is on the second page, as the PDF
    // check below confirms.
    ASSERT_EQ(preview->pageCount(), 2);
    EXPECT_EQ(pageLabel(*preview), QStringLiteral("صفحه 1 از 2"));
    EXPECT_FALSE(preview->findChild<QLabel *>(QStringLiteral("Preview"))->pixmap().isNull());

    auto *next = preview->findChild<QPushButton *>(QStringLiteral("cmd_Next"));
    auto *previous = preview->findChild<QPushButton *>(QStringLiteral("cmd_Pre"));
    // The buttons follow the position: previous is disabled on the first page, and next is
    // disabled once the last page is shown.
    EXPECT_FALSE(previous->isEnabled());
    next->click();
    EXPECT_EQ(pageLabel(*preview), QStringLiteral("صفحه 2 از 2"));
    EXPECT_FALSE(next->isEnabled());
    EXPECT_TRUE(previous->isEnabled());

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("book.pdf"));
    EXPECT_TRUE(preview->savePdfTo(pdf));
    EXPECT_TRUE(test::pdfText(pdf, 2).contains(test::folded(QStringLiteral("مخاطب 70"))));
    // A successful save tells the user through the prompter with a notice title.
    EXPECT_EQ(prompter.lastTitle(), core::titles::notice());

    // A folder that does not exist: the user is told, nothing is claimed.
    EXPECT_FALSE(preview->savePdfTo(dir.filePath(QStringLiteral("no/such/folder/book.pdf"))));
    EXPECT_EQ(prompter.lastTitle(), core::titles::error());
    EXPECT_TRUE(visualtext::withoutMarks(prompter.lastText()).contains(QStringLiteral("book.pdf")));
}

TEST(ReportPreviewTest, ALongReportOpensOnItsFirstPageWhileTheRestAreCounted)
{
    test::ScriptedPrompter prompter;
    const ReportEngine engine;
    const ReportRequest book = telephoneBook(12000);
    std::unique_ptr<widgets::ReportPreview> preview(openPreview(book, engine, nullptr, prompter));
    ASSERT_TRUE(preview);
    EXPECT_FALSE(preview->findChild<QLabel *>(QStringLiteral("Preview"))->pixmap().isNull());
    EXPECT_TRUE(pageLabel(*preview).startsWith(QStringLiteral("صفحه 1")));
    // The pages are counted between events; the page label then gives the total.
    for (int i = 0; i < 100000 && !preview->pagesCounted(); ++i)
        QApplication::processEvents();
    ASSERT_TRUE(preview->pagesCounted());
    // The expected total comes from a separate render of the same request, so the label is checked
    // against the engine's own page count.
    const int total = engine.render(book).value()->pages();
    EXPECT_GT(total, 100);
    EXPECT_EQ(pageLabel(*preview), pageFooterText(1, total));
    // cmd_EOF jumps straight to the last page.
    preview->findChild<QPushButton *>(QStringLiteral("cmd_EOF"))->click();
    EXPECT_EQ(pageLabel(*preview), pageFooterText(total, total));
}

TEST(ReportPreviewTest, MissingTemplateOpensNoWindow)
{
    test::ScriptedPrompter prompter;
    const ReportEngine engine;
    // The top-level widgets are counted first, so any window made and left behind by a failed
    // showPreview would raise the count.
    const auto before = QApplication::topLevelWidgets().size();
    EXPECT_FALSE(showPreview({QStringLiteral("Barname-Missing"), {}, {}, {}}, engine, nullptr, prompter,
                             PreviewMode::Modeless));
    EXPECT_EQ(prompter.lastTitle(), core::titles::error());
    EXPECT_EQ(visualtext::withoutMarks(prompter.lastText()), QStringLiteral("فايل گزارش  'Barname-Missing.html'  پيدا نشد."));
    EXPECT_EQ(QApplication::topLevelWidgets().size(), before);
}
