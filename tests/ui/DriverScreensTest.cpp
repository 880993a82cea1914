// The driver screens driven from the keyboard: the Enter order with the vehicle code lookup, the
// plate typed as read, the namesake question, and the list's pick mode, permissions and export.
#include "core/ui/ScreenRegistry.h"
#include "db/Query.h"
#include "fixtures/TestSession.h"
#include "fixtures/VisualOrder.h"
#include "records/DriverExport.h"
#include "records/ui/DriverForm.h"
#include "records/ui/frm_Ranandegan.h"
#include "report/ReportEngine.h"
#include "report/ReportTable.h"
#include "report/ReportTemplate.h"
#include "util/VisualText.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace tavo;

namespace {

// Sends each character as its own key click carrying that character as text, so per-key handlers
// on the widget run as they would for a typist. This is unlike setText, which skips them. An empty
// string sends nothing.
void typeInto(QWidget *w, const QString &text)
{
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Keyboard focus and QApplication::focusWidget only follow the active window, so the form must be
// shown, exposed and made active before any key click. An ASSERT_TRUE failing inside this void
// helper returns from the helper only; the calling test goes on.
void show(QWidget &w)
{
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QApplication::setActiveWindow(&w);
}

QString focused()
{
    QWidget *w = QApplication::focusWidget();
    if (!w)
        return QStringLiteral("<none>");
    // The date boxes' inner line edit stands for its date box.
    if (w->objectName() == QLatin1String("txtDate") && w->parentWidget())
        return w->parentWidget()->objectName();
    return w->objectName();
}

} // namespace

// Each test gets its own TestSession. SetUp seeds one vehicle type, ID 7, whose name is padded
// with spaces, so the lookup test can see that the form shows the name trimmed.
class DriverScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        t = test::TestSession::create();
        ASSERT_TRUE(t);
        ASSERT_TRUE(db::insertRow(t->db(), QStringLiteral("tbl_Car"), {{QStringLiteral("ID"), 7}, {QStringLiteral("Car"), QStringLiteral(" کاميون ")}}));
    }
    // Finds a control by objectName among all descendants of the form, not only its direct
    // children. It gives nullptr when no child has that name and type.
    template <typename T>
    T *child(QWidget &w, const char *name)
    {
        return w.findChild<T *>(QString::fromLatin1(name));
    }
    // Owns the session for one test. It supplies the database, the session and the scripted
    // prompter that every screen in these tests is built on.
    std::unique_ptr<test::TestSession> t;
};

// Walks a new driver form from opening to saving, using only Enter, typed text and the Return key
// on the save button.
TEST_F(DriverScreens, EnterWalksTheFormLooksUpTheVehicleAndArrangesThePlate)
{
    ui::frm_R_Add form(t->session(), t->prompter());
    show(form);
    // The next free code is 1, and it is shown zero-padded to four digits.
    EXPECT_EQ(child<QLineEdit>(form, "T1")->text(), QStringLiteral("0001")) << "as the list shows the code";
    EXPECT_EQ(child<QLineEdit>(form, "T17")->text(), QStringLiteral("0"));
    // Save stays disabled until a name is typed into T2, as the check right after typing confirms.
    EXPECT_FALSE(child<QPushButton>(form, "cmd_Save")->isEnabled());

    ASSERT_EQ(focused(), QStringLiteral("T2"));
    typeInto(QApplication::focusWidget(), QStringLiteral("رضا"));
    EXPECT_TRUE(child<QPushButton>(form, "cmd_Save")->isEnabled());
    // Each Return moves focus exactly one step in this order. The walk ends on cmd_Car rather than
    // the code box, which is why T8 is then focused directly.
    for (const char *next : {"T3", "T4", "T5", "T6", "T7", "cmd_Car"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(focused(), QString::fromLatin1(next));
    }

    // A code that names no type clears the name and keeps the box; a known one moves on.
    QLineEdit *code = child<QLineEdit>(form, "T8");
    code->setFocus();
    // Only ID 7 exists in tbl_Car, so code 9 finds nothing. The box keeps focus and T9 is left
    // empty.
    typeInto(code, QStringLiteral("9"));
    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_EQ(focused(), QStringLiteral("T8"));
    EXPECT_TRUE(child<QLineEdit>(form, "T9")->text().isEmpty());
    code->clear();
    // Typed as a Persian digit seven, the code still finds ID 7. T9 receives the seeded name
    // without its padding spaces, and focus moves on to the plate box T10.
    typeInto(code, QStringLiteral("۷"));
    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_EQ(child<QLineEdit>(form, "T9")->text(), QStringLiteral("کاميون"));
    ASSERT_EQ(focused(), QStringLiteral("T10"));

    // The plate is typed in reading order, 12 ب 345. Return stores it rearranged as 345ب12.
    typeInto(QApplication::focusWidget(), QStringLiteral("12ب345"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(child<QLineEdit>(form, "T10")->text(), QStringLiteral("345ب12"));
    EXPECT_EQ(focused(), QStringLiteral("T11"));
    // Passing through the plate again leaves it as it is.
    child<QLineEdit>(form, "T10")->setFocus();
    // A second Return on the already arranged plate must not rearrange it again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(child<QLineEdit>(form, "T10")->text(), QStringLiteral("345ب12"));

    // From T11, Return continues through T17 and lands on the save button, so one more Return
    // presses it.
    for (const char *next : {"T12", "T13", "T14", "T15", "T16", "T17", "cmd_Save"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(focused(), QString::fromLatin1(next));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);   // presses save
    // The saved code equals the code shown when the form opened, because no other driver was added
    // meanwhile.
    EXPECT_EQ(form.savedCode(), 1);
    auto stored = records::Drivers(t->db(), 1).load(1);
    ASSERT_TRUE(stored);
    // The vehicle is stored as the text "7", and the plate is stored in its arranged form.
    EXPECT_EQ(stored->fields.carId, QStringLiteral("7"));
    EXPECT_EQ(stored->fields.plate, QStringLiteral("345ب12"));
}

// The stored name uses a different form of the final letter than the name typed in T2, and the
// typed text is only the surname. The question still appears, showing the stored full name.
TEST_F(DriverScreens, ANamesakeIsAskedAboutAndOnlyYesSaves)
{
    ASSERT_TRUE(records::Drivers(t->db(), 1).add([] {
        records::DriverFields f;
        f.fullName = QStringLiteral("علي احمدي");
        return f;
    }()));
    // Each pass builds a fresh form. The first answer leaves the driver unsaved, so savedCode is
    // 0. The yes answer saves under code 2, because code 1 already holds the namesake.
    for (const char *answer : {"خير", "بله"}) {
        ui::frm_R_Add form(t->session(), t->prompter());
        child<QLineEdit>(form, "T2")->setText(QStringLiteral("احمدی"));
        // Clearing the prompter first means shown() counts only this pass's prompts, so exactly
        // one question is expected.
        t->prompter().clear();
        t->prompter().answer(QString::fromUtf8(answer));
        child<QPushButton>(form, "cmd_Save")->click();
        ASSERT_EQ(t->prompter().shown().size(), 1);
        EXPECT_EQ(t->prompter().lastText(), QStringLiteral(".اطلاعات مورد نظر با مشخصات   'علي احمدي\n'   مطابقت دارد"));
        EXPECT_EQ(form.savedCode(), QString::fromUtf8(answer) == QStringLiteral("بله") ? 2 : 0);
    }
}

// The form shows code 1 when it opens, but another add takes code 1 before save. Saving then uses
// code 2 and tells the user about the change.
TEST_F(DriverScreens, ANewDriverWhoseShownCodeWasTakenMeanwhileIsToldItsCode)
{
    ui::frm_R_Add form(t->session(), t->prompter());
    EXPECT_EQ(child<QLineEdit>(form, "T1")->text(), QStringLiteral("0001"));
    records::DriverFields other;   // another seat takes code 1 while the form is open
    other.fullName = QStringLiteral("حسن");
    ASSERT_TRUE(records::Drivers(t->db(), 1).add(other));
    child<QLineEdit>(form, "T2")->setText(QStringLiteral("رضا"));
    child<QPushButton>(form, "cmd_Save")->click();
    EXPECT_EQ(form.savedCode(), 2);
    // The message is built by the form's own static helper from the shown code 1, the given code 2
    // and the record kind, so its wording is checked only for those arguments.
    EXPECT_EQ(t->prompter().lastText(), ui::frm_R_Add::otherCodeMessage(1, 2, QStringLiteral("راننده")));
}

// Covers pick mode, export to a text file including a path that cannot be written, disabling on an
// empty search, and permission-based disabling.
TEST_F(DriverScreens, ListPicksExportsAndFollowsPermissions)
{
    records::Drivers drivers(t->db(), 1);
    for (const char *name : {"رضا", "حسن"}) {
        records::DriverFields f;
        f.fullName = QString::fromUtf8(name);
        // nextCode is read before each add, so the first mobile becomes 09120000001 and the second
        // 09120000002.
        f.mobile = QStringLiteral("0912000000") + QString::number(drivers.nextCode().value());
        ASSERT_TRUE(drivers.add(f));
    }

    // Pick mode: Enter on a row hands the driver back.
    {
        // In Pick mode, Enter on the selected row fills chosen() with the whole record and accepts
        // the dialog.
        ui::frm_Ranandegan list(t->session(), t->prompter(), nullptr, ui::frm_Ranandegan::Mode::Pick);
        ASSERT_TRUE(list.selectDriver(2));
        QTest::keyClick(list.grid(), Qt::Key_Return);
        ASSERT_TRUE(list.chosen());
        EXPECT_EQ(list.chosen()->id, 2);
        EXPECT_EQ(list.chosen()->fields.fullName, QStringLiteral("حسن"));
        EXPECT_EQ(list.result(), QDialog::Accepted);
    }

    QTemporaryDir dir;
    ui::frm_Ranandegan list(t->session(), t->prompter());
    QString path = dir.filePath(QStringLiteral("drivers.txt"));
    // The lambda captures path by reference, so reassigning path below redirects the next export
    // without installing the hook again.
    list.chooseExportFile = [&path](QWidget *) { return path; };
    list.findChild<QAction *>(QStringLiteral("itmtxt"))->trigger();
    EXPECT_EQ(t->prompter().lastText(), QStringLiteral(".ذخيره اطلاعات با موفقيت انجام شد"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file holds exactly what mobileExportContent makes of both mobiles, in code order.
    EXPECT_EQ(file.readAll(), records::mobileExportContent({QStringLiteral("09120000001"), QStringLiteral("09120000002")}));
    path = dir.path();   // a folder cannot be written as a file
    list.findChild<QAction *>(QStringLiteral("itmtxt"))->trigger();
    EXPECT_EQ(t->prompter().lastText(), QStringLiteral(".امکان ذخيره اطلاعات در اين مسير وجود ندارد"));

    // Searching for nothing found leaves edit, delete, print and export disabled.
    list.findChild<QLineEdit *>(QStringLiteral("TFind"))->setText(QStringLiteral("ناموجود"));
    // Every one of these buttons is off while the search matches no row.
    for (const char *name : {"cmd_Edit", "cmd_Del", "cmd_Print", "cmd_Export"})
        EXPECT_FALSE(list.findChild<QPushButton *>(QString::fromLatin1(name))->isEnabled()) << name;
    list.findChild<QLineEdit *>(QStringLiteral("TFind"))->clear();
    // Clearing the search brings the rows back, and Delete is enabled again.
    EXPECT_TRUE(list.findChild<QPushButton *>(QStringLiteral("cmd_Del"))->isEnabled());

    // Only add and edit rights are granted. A list built after this change enables Edit but
    // disables Delete, Print, Export and the itmTel action.
    t->setPermissions({QStringLiteral("D_Add"), QStringLiteral("D_Edit")});
    ui::frm_Ranandegan restricted(t->session(), t->prompter());
    EXPECT_TRUE(restricted.findChild<QPushButton *>(QStringLiteral("cmd_Edit"))->isEnabled());
    for (const char *name : {"cmd_Del", "cmd_Print", "cmd_Export"})
        EXPECT_FALSE(restricted.findChild<QPushButton *>(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_FALSE(restricted.findChild<QAction *>(QStringLiteral("itmTel"))->isEnabled());
}

// Checks that plates and mobiles appear on screen in written order in the edit form, the list grid
// and the printed table.
TEST_F(DriverScreens, PlatesAndMobilesReadAsWrittenInTheFormTheListAndTheirPrintout)
{
    // One plate as the form stores it, one in the written layout of older rows.
    records::Drivers drivers(t->db(), 1);
    // One plate is in the stored arrangement and one in the older written layout. The edit form
    // shows both as 345ع12.
    for (const char *plate : {"345ع12", "12ع345"}) {
        records::DriverFields f;
        f.fullName = QStringLiteral("رضا");
        f.plate = QString::fromUtf8(plate);
        f.mobile = QStringLiteral("+98 912 555-1234");
        f.hullExpiry = QStringLiteral("1405/03/01");
        f.liabilityExpiry = QStringLiteral("1405/09/01");
        ASSERT_TRUE(drivers.add(f));
    }
    const QString written = QStringLiteral("12ع345");
    for (qint64 code : {1, 2}) {
        ui::frm_R_Edit form(t->session(), t->prompter(), code);
        auto *plate = child<QLineEdit>(form, "T10");
        EXPECT_EQ(plate->text(), QStringLiteral("345ع12"));
        // leftToRightOrder gives the characters in the order they appear on screen for the given
        // direction, and both codes must read 12ع345.
        EXPECT_EQ(test::leftToRightOrder(plate->text(), plate->layoutDirection()), written) << code;
    }

    ui::frm_Ranandegan list(t->session(), t->prompter());
    QAbstractItemModel *model = list.grid()->model();
    // The header titles are collected so columns can be found by title, not by position.
    QStringList headers;
    for (int c = 0; c < model->columnCount(); ++c)
        headers << model->headerData(c, Qt::Horizontal).toString();
    for (int row = 0; row < 2; ++row) {
        // If a title is missing, indexOf gives -1, the model index is invalid and its data is
        // empty, so the comparison fails instead of reading a wrong column.
        const QString plate = model->index(row, int(headers.indexOf(QStringLiteral("شماره ماشين")))).data().toString();
        const QString mobile = model->index(row, int(headers.indexOf(QStringLiteral("شماره همراه")))).data().toString();
        EXPECT_EQ(test::leftToRightOrder(plate, list.grid()->layoutDirection()), written) << row;
        EXPECT_EQ(test::leftToRightOrder(mobile, list.grid()->layoutDirection()), QStringLiteral("+98 912 555-1234"));
    }

    // The printout: the plate as written, and its columns in the order the list shows them.
    std::optional<report::ReportRequest> printed;
    // The hook captures the report request instead of showing it, so the request can be rendered
    // and inspected here.
    list.showReport = [&printed](const report::ReportRequest &r) { printed = r; };
    child<QPushButton>(list, "cmd_Print")->click();
    ASSERT_TRUE(printed);
    auto doc = report::ReportEngine().render(*printed);
    ASSERT_TRUE(doc);
    int plates = 0;
    const report::PrintedTable *table = doc.value()->table();
    ASSERT_TRUE(table);
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->texts(row).size(); ++column) {
            auto cell = table->cellLayout(row, column);
            // A cell counts as a plate when its text, with marks removed, equals the written form.
            // The order check then uses the cell's own layout.
            if (visualtext::withoutMarks(cell->text()) == written) {
                ++plates;
                EXPECT_EQ(test::leftToRightOrder(*cell, cell->text()), written);
            }
        }
    }
    // There must be one printed plate per driver.
    EXPECT_EQ(plates, 2);
    // The request's template is filled with its own fields and rows to get the printed column
    // order. Only titles that also appear in the grid headers are compared.
    const report::TemplateLibrary library({report::ReportEngine::builtInFolder()});
    const auto source = library.source(printed->name);
    ASSERT_TRUE(source);
    const auto filled = report::fillTemplate(printed->name, source.value(), printed->fields, printed->rows,
                                             library.partials(source.value()).value());
    ASSERT_TRUE(filled);
    QStringList printedOrder;
    for (const report::ReportColumn &c : filled->table.columns)
        if (headers.contains(c.title))
            printedOrder << c.title;
    QStringList shownOrder;
    for (const QString &h : headers)
        if (printedOrder.contains(h))
            shownOrder << h;
    // shownOrder is the grid header order restricted to the printed titles, so equality means the
    // printout keeps the list's column order.
    EXPECT_EQ(printedOrder, shownOrder);
    EXPECT_LT(printedOrder.indexOf(QStringLiteral("اتمام بيمه بدنه")), printedOrder.indexOf(QStringLiteral("اتمام بيمه ش. ثالث")));
}

// Each of these screen names must be registered in the screen registry that the main window opens
// screens from.
TEST(RecordScreens, DriversGoodsVehiclesAndRemindersOpenFromTheMainWindow)
{
    for (const char *form : {"frm_Ranandegan", "frm_Kala", "frm_K_Group", "frm_K_Vahed", "frm_V_Nagliye",
                             "frm_Bime_Badane", "frm_Bime_Sales"})
        EXPECT_TRUE(ui::allScreens().has(QString::fromLatin1(form))) << form;
}
