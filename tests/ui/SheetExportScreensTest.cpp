// The spreadsheet export of the screens: the same button and Ctrl+E on a list screen, on a simple
// register and in the report preview write the rows the screen shows, read back by another reader.
#include "fixtures/SheetReader.h"
#include "fixtures/TestSession.h"
#include "records/RecordLists.h"
#include "records/SimpleList.h"
#include "records/TelBook.h"
#include "records/ui/frm_Telbook.h"
#include "report/ReportEngine.h"
#include "widgets/ReportPreview.h"
#include "widgets/SheetExporter.h"
#include "widgets/SimpleListEditor.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavo;

namespace {

void activate(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

// Sends the key to the given widget rather than to the screen, so the shortcut has to reach the
// screen from whichever child holds the focus.
void pressCtrlE(QWidget *screen)
{
    QTest::keyClick(screen, Qt::Key_E, Qt::ControlModifier);
}

} // namespace

// Each test gets a fresh session, its own temporary folder and a path chooser that opens no
// dialog: it records the name the export suggests and always answers with the same file in the
// temporary folder.
class SheetExportScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        t = test::TestSession::create();
        ASSERT_TRUE(t);
        path = dir.filePath(QStringLiteral("export.xlsx"));
        // Each export that asks for a path appends one suggestion, so the size of suggestions
        // counts how many times the export ran.
        widgets::setSheetPathChooser([this](QWidget *, const QString &suggested) {
            suggestions << suggested;
            return path;
        });
    }
    // Resets the chooser so that no later code calls a lambda holding this fixture's destroyed
    // this pointer.
    void TearDown() override { widgets::setSheetPathChooser({}); }

    // Reads the written file with the separate reader; EXPECT rather than ASSERT lets the caller
    // still report which cells differ, and every export must come out right-to-left.
    test::ReadSheet exported()
    {
        test::ReadSheet read = test::readSheet(path);
        EXPECT_TRUE(read.read) << read.error.toStdString();
        EXPECT_TRUE(read.rightToLeft);
        return read;
    }

    std::unique_ptr<test::TestSession> t;
    QTemporaryDir dir;
    QString path;
    QStringList suggestions;
};

TEST_F(SheetExportScreens, AListScreenWritesTheRowsItShowsUnderItsHeaders)
{
    records::TelBook book(t->db(), 1);
    // Two of the three phone numbers contain 021; the third one does not.
    for (const auto &[name, tel] : {std::pair{"يوسف", "021-55"}, {"بهرام", "0311"}, {"کاوه", "021-99"}}) {
        records::Contact c;
        c.fullName = QString::fromUtf8(name);
        c.tel1 = QString::fromLatin1(tel);
        ASSERT_TRUE(book.add(c));
    }
    ui::frm_Telbook list(t->session(), t->prompter());
    activate(&list);
    // Only the rows the search leaves.
    list.findChild<QComboBox *>(QStringLiteral("Cbo"))->setCurrentIndex(2);
    list.findChild<QLineEdit *>(QStringLiteral("TFind"))->setText(QStringLiteral("021"));
    ASSERT_EQ(list.shown().size(), 2);

    // From the search box, where the cursor stands: the box does not keep the key for itself.
    list.findChild<QLineEdit *>(QStringLiteral("TFind"))->setFocus();
    ASSERT_TRUE(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
    pressCtrlE(QApplication::focusWidget());
    // Exactly one path was asked for, so Ctrl+E typed in the line edit reached the export once and
    // was not swallowed or run twice.
    ASSERT_EQ(suggestions.size(), 1);
    EXPECT_TRUE(suggestions.first().endsWith(QStringLiteral("دفتر تلفن.xlsx")));
    EXPECT_EQ(t->prompter().lastTitle(), core::titles::notice());
    const test::ReadSheet read = exported();
    // Layout of the sheet: the title in row 1, the headers in row 3, the shown rows from row 4.
    // Row 6 being empty proves that the filtered-out contact was not written.
    EXPECT_EQ(read.at(1, 1).value, QStringLiteral("دفتر تلفن"));
    EXPECT_EQ(read.at(3, 1).value, QStringLiteral("نام و نام خانوادگي"));
    EXPECT_EQ(read.at(3, 2).value, QStringLiteral("تلفن 1"));
    EXPECT_EQ(read.at(4, 1).value, QStringLiteral("يوسف"));
    EXPECT_EQ(read.at(4, 2).value, QStringLiteral("021-55")); // as written, without the screen's marks
    EXPECT_EQ(read.at(5, 1).value, QStringLiteral("کاوه"));
    EXPECT_FALSE(read.at(6, 1).value.isValid());
}

TEST_F(SheetExportScreens, ASimpleRegisterHasTheSameButton)
{
    records::SimpleListService senders(t->db(), records::senderList(), 1);
    ASSERT_TRUE(senders.add({QStringLiteral("شرکت نمونه"), {{QStringLiteral("Tel"), QStringLiteral("021")}}}));
    widgets::SimpleListEditor editor(records::senderList(), t->session(), t->prompter());
    activate(&editor);
    // Here the export is started by the button instead of the key.
    editor.findChild<QPushButton *>(QStringLiteral("cmd_Excel"))->click();
    const test::ReadSheet read = exported();
    // The title row takes the register's window title.
    EXPECT_EQ(read.at(1, 1).value, editor.windowTitle());
    EXPECT_EQ(read.at(4, 1).value, QStringLiteral("شرکت نمونه"));
}

TEST_F(SheetExportScreens, TheReportPreviewWritesTheReportsRowsAmountsAsNumbersAndItsTotal)
{
    report::ReportRequest request{QStringLiteral("Bedehkar-THesab"),
                                  {{QStringLiteral("Period"), QStringLiteral("از تاريخ 1405/01/01 تا 1405/12/29")}},
                                  {},
                                  QStringLiteral("ليست بدهکاران")};
    // The second row has no Mobile value, and both amounts go through report::amount, so the
    // export must turn them back into numbers.
    request.rows << QVariantMap{{QStringLiteral("ID"), 12},
                                {QStringLiteral("Full_Name"), QStringLiteral("علي رضايي")},
                                {QStringLiteral("Mobile"), QStringLiteral("0912 111 2233")},
                                {QStringLiteral("Mande_Bed"), report::amount(Money::fromRials(1250000))}}
                 << QVariantMap{{QStringLiteral("ID"), 15},
                                {QStringLiteral("Full_Name"), QStringLiteral("حسن کريمي")},
                                {QStringLiteral("Mande_Bed"), report::amount(Money::fromRials(30000))}};
    const report::ReportEngine engine;
    // The preview has no parent widget; the unique_ptr owns it and deletes it at the end of the
    // test.
    std::unique_ptr<widgets::ReportPreview> preview(report::openPreview(request, engine, nullptr, t->prompter()));
    ASSERT_TRUE(preview);
    activate(preview.get());
    pressCtrlE(preview.get());

    const test::ReadSheet read = exported();
    EXPECT_EQ(read.at(1, 1).value, QStringLiteral("ليست بدهکاران"));
    // The report's titles and the period may land on any row below the first, so they are found by
    // their text and not by a fixed position.
    EXPECT_GT(read.rowOf(QStringLiteral("ليست بدهکاران - طرف حساب ها")), 1);
    EXPECT_GT(read.rowOf(QStringLiteral("از تاريخ 1405/01/01 تا 1405/12/29")), 1);
    // The header row is found by the text of its row-number column; the amounts are in column 7,
    // under that column's header.
    const int header = read.rowOf(QStringLiteral("رديف"));
    ASSERT_GT(header, 0);
    EXPECT_EQ(read.at(header, 7).value, QStringLiteral("مانده"));
    EXPECT_EQ(read.at(header + 1, 3).value, QStringLiteral("علي رضايي"));
    EXPECT_EQ(read.at(header + 1, 6).value, QStringLiteral("0912 111 2233"));
    // The third row after the header is the total: 1250000 + 30000 = 1280000. All three cells must
    // be real numbers shown with thousands separators, not text.
    for (const auto &[row, amount] : {std::pair{header + 1, 1250000.0}, {header + 2, 30000.0}, {header + 3, 1280000.0}}) {
        const test::SheetCell cell = read.at(row, 7);
        EXPECT_TRUE(cell.number) << row;
        EXPECT_EQ(cell.value, amount) << row;
        EXPECT_EQ(cell.format, QStringLiteral("#,##0")) << row;
    }
    EXPECT_EQ(read.at(header + 3, 1).value, QStringLiteral("جمع کل"));
}
