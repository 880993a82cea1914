// The pickers as the entry screens use them: each hands back the row chosen with Enter or a
// double click, finds a name from the middle and in either letter form, and does nothing on Enter
// in an empty grid or when it is closed without a choice.
#include "db/Query.h"
#include "fixtures/TestSession.h"
#include "widgets/Pickers.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavo;
using records::LookupTable;

namespace {

qint64 insert(db::Database &db, const QString &table, const QVariantMap &values)
{
    auto id = db::insertRow(db, table, values);
    EXPECT_TRUE(id) << id.status().detail().toStdString();
    return id ? id.value() : 0;
}

void pressEnter(QWidget *w)
{
    QTest::keyClick(w, Qt::Key_Return);
}

int shownRows(const widgets::PickerDialog &picker)
{
    return picker.grid()->model()->rowCount();
}

} // namespace

class Pickers : public ::testing::Test {
protected:
    void SetUp() override
    {
        t = test::TestSession::create();
        ASSERT_TRUE(t);
    }
    db::Database &db() { return t->db(); }
    std::unique_ptr<test::TestSession> t;
};

TEST_F(Pickers, SearchPickerHandsBackTheRowFoundFromTheMiddleOfItsName)
{
    const struct {
        LookupTable table;
        const char *nameColumn;
        bool keyed;   // drivers and accounts are given their code
    } cases[] = {
        {LookupTable::Senders, "Frestande", false}, {LookupTable::Receivers, "Girande", false},
        {LookupTable::Destinations, "Magsad", false}, {LookupTable::Origins, "Mabda", false},
        {LookupTable::Accounts, "Full_Name", true},  {LookupTable::Drivers, "Full_Name", true},
    };
    for (const auto &c : cases) {
        const records::LookupSpec lookup = records::lookupSpec(c.table);
        SCOPED_TRACE(lookup.table.toStdString());
        const QString nameColumn = QString::fromUtf8(c.nameColumn);
        qint64 wanted = 0;
        int code = 0;
        for (const QString &name : {QStringLiteral("شركت حمل يكتا"), QStringLiteral("باربري البرز"), QStringLiteral("يکتا")}) {
            QVariantMap row{{nameColumn, name}, {lookup.searchColumn, QString(QLatin1Char(' ') + name)}};
            if (c.keyed)
                row.insert(QStringLiteral("ID"), ++code);
            const qint64 id = insert(db(), lookup.table, row);
            if (!wanted)
                wanted = id;
        }
        widgets::frm_Search picker(c.table, t->session());
        EXPECT_EQ(picker.grid()->model()->headerData(0, Qt::Horizontal).toString(), lookup.caption.trimmed());
        EXPECT_EQ(shownRows(picker), 3);
        // Typed on a Persian keyboard, stored with Arabic letters, found from the middle.
        picker.searchBox()->setText(QStringLiteral("حمل یک"));
        ASSERT_EQ(shownRows(picker), 1);
        pressEnter(picker.searchBox());
        EXPECT_TRUE(picker.grid()->hasFocus() || !picker.isVisible());
        pressEnter(picker.grid());
        EXPECT_EQ(picker.result(), QDialog::Accepted);
        const auto chosen = picker.chosen();
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->id, wanted);
        EXPECT_EQ(chosen->name, QStringLiteral("شركت حمل يكتا"));
    }
}

TEST_F(Pickers, NothingIsHandedBackFromAnEmptyGridOrWhenClosed)
{
    insert(db(), QStringLiteral("tbl_Frestande"), {{QStringLiteral("Frestande"), QStringLiteral("البرز")},
                                                   {QStringLiteral("V_Frestande"), QStringLiteral(" البرز")}});
    widgets::frm_Search picker(LookupTable::Senders, t->session());
    picker.searchBox()->setText(QStringLiteral("نيست"));
    EXPECT_EQ(shownRows(picker), 0);
    pressEnter(picker.grid());
    QTest::mouseDClick(picker.grid()->viewport(), Qt::LeftButton);
    EXPECT_FALSE(picker.chosen());
    EXPECT_NE(picker.result(), QDialog::Accepted);

    // An empty search lists every row again; closing chooses nothing.
    picker.searchBox()->clear();
    EXPECT_EQ(shownRows(picker), 1);
    picker.findChild<QPushButton *>(QStringLiteral("cmd_Exit"))->click();
    EXPECT_FALSE(picker.chosen());
}

TEST_F(Pickers, AccountSearchGoodsAndVehiclePickersHandBackTheirRows)
{
    insert(db(), QStringLiteral("tbl_THesab"), {{QStringLiteral("ID"), 1}, {QStringLiteral("Full_Name"), QStringLiteral("محمد كريمي")}});
    const qint64 account = insert(db(), QStringLiteral("tbl_THesab"), {{QStringLiteral("ID"), 2}, {QStringLiteral("Full_Name"), QStringLiteral("علي رضايي")}});
    widgets::frm_Search1 accounts(t->session());
    EXPECT_EQ(accounts.objectName(), QStringLiteral("frm_Search1"));
    accounts.searchBox()->setText(QStringLiteral("رضا"));
    pressEnter(accounts.grid());
    ASSERT_TRUE(accounts.chosen());
    EXPECT_EQ(accounts.chosen()->id, account);
    EXPECT_EQ(accounts.chosen()->name, QStringLiteral("علي رضايي"));

    insert(db(), QStringLiteral("tbl_Kala"), {{QStringLiteral("Kala_ID"), QStringLiteral("A-100")}, {QStringLiteral("Kala_Name"), QStringLiteral("سيمان")},
                                              {QStringLiteral("Unit"), QStringLiteral(" کيسه")}});
    const qint64 tiles = insert(db(), QStringLiteral("tbl_Kala"), {{QStringLiteral("Kala_ID"), QStringLiteral("B-200")},
                                                                   {QStringLiteral("Kala_Name"), QStringLiteral("کاشي ديواري")},
                                                                   {QStringLiteral("Unit"), QStringLiteral(" کارتن")}});
    for (const bool byCode : {true, false}) {
        widgets::frm_Select_Kala goods(t->session());
        (byCode ? goods.codeBox() : goods.nameBox())->setText(byCode ? QStringLiteral("200") : QStringLiteral("شی دیو"));
        ASSERT_EQ(shownRows(goods), 1);
        pressEnter(goods.grid());
        ASSERT_TRUE(goods.chosen());
        EXPECT_EQ(goods.chosen()->id, tiles);
        EXPECT_EQ(goods.chosen()->unit, QStringLiteral(" کارتن"));
    }

    insert(db(), QStringLiteral("tbl_Car"), {{QStringLiteral("Car"), QStringLiteral("وانت")}, {QStringLiteral("ID_Car"), QStringLiteral(" 001")}});
    const qint64 truck = insert(db(), QStringLiteral("tbl_Car"), {{QStringLiteral("Car"), QStringLiteral(" تريلي كفي ")},
                                                                  {QStringLiteral("ID_Car"), QStringLiteral(" 002")}});
    widgets::frm_Select_Car cars(t->session());
    cars.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cars));
    cars.searchBox()->setText(QStringLiteral("کف"));
    ASSERT_EQ(shownRows(cars), 1);
    const QPoint cell = cars.grid()->visualRect(cars.grid()->model()->index(0, 0)).center();
    QTest::mouseClick(cars.grid()->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(cars.grid()->viewport(), Qt::LeftButton, {}, cell);
    ASSERT_TRUE(cars.chosen());
    EXPECT_EQ(cars.chosen()->id, truck);
    EXPECT_EQ(cars.chosen()->name, QStringLiteral("تريلي كفي"));
}
