// The telephone book screens as the user drives them: the list's search, sort, count and
// navigation, the delete question, the contact dialogs' keys and the printouts handed over.
#include "db/Query.h"
#include "fixtures/TestSession.h"
#include "records/RecordLists.h"
#include "records/ui/frm_Tel_Contact.h"
#include "records/ui/frm_Telbook.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavo;

namespace {

// Sends each character as its own key click carrying that character as text, so the box's key
// handling and input filter judge every character in turn, unlike setText. This is how the tests
// can see a refused character, such as the apostrophe, never reach the box.
void type(QWidget *w, const QString &text)
{
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Key and focus checks need the window shown and active. ASSERT_TRUE inside a void helper returns
// only from the helper, so a window that never becomes active records a failure but the calling
// test goes on.
void activate(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

// Finds a descendant by object name. When none is found, the failure message carries the name so
// the test output says which widget is absent, and null is returned.
template <typename T = QWidget>
T *child(const QWidget *parent, const char *name)
{
    T *w = parent->findChild<T *>(QString::fromLatin1(name));
    EXPECT_TRUE(w) << name;
    return w;
}

// Reads the text of the tbl_Process row with the highest ID, which is the newest log entry.
// Returns an empty string when the query fails or the table has no rows.
QString lastLog(db::Database &db)
{
    db::Query q(db, QStringLiteral("SELECT Sharh FROM tbl_Process ORDER BY ID DESC LIMIT 1"));
    return q.exec() && q.next() ? q.value(0).toString() : QString();
}

} // namespace

// Each test builds a fresh session with its own database, so contacts, stored sort and permissions
// never carry over from another test.
class TelBookScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        t = test::TestSession::create();
        ASSERT_TRUE(t);
    }
    // Inserts through records::TelBook rather than through a screen, so the contacts exist before
    // a list is built and loads them. Calling value() takes the insert as successful and yields
    // the new contact's ID.
    qint64 addContact(const QString &name, const QString &group = {}, const QString &tel1 = {})
    {
        records::TelBook book(t->db(), 1);
        records::Contact c;
        c.fullName = name;
        c.group = group;
        c.tel1 = tel1;
        return book.add(c).value();
    }
    // Keeps the order that shown() gives, so a comparison checks the row order as well as which
    // contacts are listed.
    QStringList shownNames(const ui::frm_Telbook &list) const
    {
        QStringList out;
        for (const records::Contact &c : list.shown())
            out << c.fullName;
        return out;
    }
    std::unique_ptr<test::TestSession> t;
};

TEST_F(TelBookScreen, SearchSortCountAndNavigationFollowTheList)
{
    // Insertion order is not name order, so the first check shows the unsorted order and the later
    // check shows that the sort changed it.
    addContact(QStringLiteral("يوسف"), QStringLiteral("مشتري"), QStringLiteral("02155"));
    addContact(QStringLiteral("بهرام"), QStringLiteral("راننده"), QStringLiteral("0311"));
    addContact(QStringLiteral("کاوه"), QStringLiteral("مشتري"), QStringLiteral("0219"));
    ui::frm_Telbook list(t->session(), t->prompter());
    activate(&list);
    auto *count = child<QLabel>(&list, "LCount");
    EXPECT_EQ(count->text(), QStringLiteral("3"));
    EXPECT_EQ(shownNames(list), QStringList({QStringLiteral("يوسف"), QStringLiteral("بهرام"), QStringLiteral("کاوه")}));

    // First row: only next and last move.
    auto enabled = [&] {
        QString s;
        for (const char *n : {"cmd_BOF", "cmd_Pre", "cmd_Next", "cmd_EOF"})
            s += child<QPushButton>(&list, n)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    };
    // One character per button, in the order first, previous, next, last. On row 0, first and
    // previous are off.
    EXPECT_EQ(enabled(), QStringLiteral("0011"));
    child<QPushButton>(&list, "cmd_Next")->click();
    // On row 1 of 3, every button can move.
    EXPECT_EQ(enabled(), QStringLiteral("1111"));
    child<QPushButton>(&list, "cmd_EOF")->click();
    // On the last row, next and last are off.
    EXPECT_EQ(enabled(), QStringLiteral("1100"));
    EXPECT_EQ(list.grid()->currentIndex().row(), 2);

    // The sort is applied at once and kept for the next time.
    child<QComboBox>(&list, "Cbo1")->setCurrentIndex(1);
    // A fresh TelBook reads the sort back from the database, which shows that choosing it in the
    // combo box stored it at once.
    EXPECT_EQ(shownNames(list), QStringList({QStringLiteral("بهرام"), QStringLiteral("کاوه"), QStringLiteral("يوسف")}));
    EXPECT_EQ(records::TelBook(t->db(), 1).storedSort().value(), records::TelBookSort::ByName);

    // Search by the first telephone; the apostrophe is not taken.
    child<QComboBox>(&list, "Cbo")->setCurrentIndex(2);
    // Cbo index 2 searches the first telephone. The text is typed in Persian digits yet matches
    // the stored 02155 and 0219 but not 0311, and the two matches stay in the name order chosen
    // above.
    type(child<QLineEdit>(&list, "TFind"), QStringLiteral("'۰۲۱"));
    EXPECT_EQ(child<QLineEdit>(&list, "TFind")->text(), QStringLiteral("۰۲۱"));
    EXPECT_EQ(shownNames(list), QStringList({QStringLiteral("کاوه"), QStringLiteral("يوسف")}));
    EXPECT_EQ(count->text(), QStringLiteral("2"));
    child<QLineEdit>(&list, "TFind")->clear();
    // Clearing the search brings back all three contacts and the count.
    EXPECT_EQ(count->text(), QStringLiteral("3"));

    // A new screen starts with the stored sort, both in its combo box and in its first row.
    ui::frm_Telbook again(t->session(), t->prompter());
    EXPECT_EQ(child<QComboBox>(&again, "Cbo1")->currentIndex(), 1);
    EXPECT_EQ(shownNames(again).first(), QStringLiteral("بهرام"));
}

TEST_F(TelBookScreen, DeleteAsksThenLogsAndKeysFollowPermissions)
{
    addContact(QStringLiteral("اول"));
    addContact(QStringLiteral("دوم"));
    ui::frm_Telbook list(t->session(), t->prompter());
    // The prompter gives scripted answers. This first answer refuses, so nothing is deleted. The
    // second answer accepts and the row goes.
    t->prompter().answer(QStringLiteral("خير"));
    child<QPushButton>(&list, "cmd_Del")->click();
    EXPECT_EQ(t->prompter().lastText(), QStringLiteral("کليـه اطلاعات اين مخاطب حذف مي شود آيا مطمئن هستيد؟"));
    EXPECT_EQ(list.shown().size(), 2);
    t->prompter().answer(QStringLiteral("بله"));
    child<QPushButton>(&list, "cmd_Del")->click();
    EXPECT_EQ(list.shown().size(), 1);
    // The log entry names the contact that was current, which is the first row when the screen
    // opens.
    EXPECT_EQ(lastLog(t->db()), QStringLiteral(" حذف مخاطب از دفتر تلفن - نام مخاطب [اول]"));
    // After a deletion the current contact moves to the first row that is left.
    EXPECT_EQ(list.currentId(), list.shown().first().id);

    // Permissions are read when a screen is built, so a new screen is made. With only T_Edit
    // granted, Edit is the only one of these four keys enabled.
    t->setPermissions({QStringLiteral("T_Edit")});
    ui::frm_Telbook limited(t->session(), t->prompter());
    EXPECT_FALSE(child<QPushButton>(&limited, "cmd_Add")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(&limited, "cmd_Edit")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(&limited, "cmd_Del")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(&limited, "cmd_Print")->isEnabled());
}

TEST_F(TelBookScreen, ListRefindsTheSavedContactAndPrintsWhatItShows)
{
    addContact(QStringLiteral("الف"));
    ui::frm_Telbook list(t->session(), t->prompter());
    qint64 added = 0;
    // Replaces the add dialog with a hook that inserts a contact and returns its ID. The list must
    // reload and select that ID after the click.
    list.addContact = [&](ui::frm_Telbook &) { return added = addContact(QStringLiteral("ب")); };
    child<QPushButton>(&list, "cmd_Add")->click();
    EXPECT_EQ(list.currentId(), added);

    QList<report::ReportRequest> printed;
    // Captures report requests instead of printing them.
    list.showReport = [&](const report::ReportRequest &r) { printed << r; };
    // Cbo index 0 searches by name. Typing the new name narrows the list to one row, and both
    // printouts must carry only that filtered row.
    child<QComboBox>(&list, "Cbo")->setCurrentIndex(0);
    type(child<QLineEdit>(&list, "TFind"), QStringLiteral("ب"));
    for (const char *item : {"itmP", "itmL"})
        child<QAction>(&list, item)->trigger();
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(printed.at(0).name, QStringLiteral("TelBook"));
    EXPECT_EQ(printed.at(1).name, QStringLiteral("TelBook-Landscape"));
    ASSERT_EQ(printed.at(0).rows.size(), 1);
    EXPECT_EQ(printed.at(0).rows.first().toMap().value(QStringLiteral("Full_Name")).toString(), QStringLiteral("ب"));
}

TEST_F(TelBookScreen, ContactDialogsSaveWithF2AndEditTheChosenContact)
{
    {
        // Scoped so the group service is gone before the dialog is built. The dialog must then
        // load the new group into its list.
        records::SimpleListService groups(t->db(), records::telBookGroupList(), 1);
        ASSERT_TRUE(groups.add({QStringLiteral("مشتريان"), {}}));
    }
    ui::frm_Tel_Add add(t->session(), t->prompter());
    activate(&add);
    auto *save = child<QPushButton>(&add, "cmd_Save");
    // Save stays off while the name is empty.
    EXPECT_FALSE(save->isEnabled());
    // Index 1 picks the group just added, as the stored group shows below.
    child<QComboBox>(&add, "Cbo_Group")->setCurrentIndex(1);
    auto *name = child<QLineEdit>(&add, "T1");
    // Both apostrophes are dropped from the name as it is typed.
    type(name, QStringLiteral("شرکت 'نمونه'"));
    EXPECT_EQ(name->text(), QStringLiteral("شرکت نمونه"));
    EXPECT_TRUE(save->isEnabled());
    // Return moves focus from the name to the next field.
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(child<QLineEdit>(&add, "T2")->hasFocus());
    // Digits typed in Persian into T9 come back as code1 in Latin digits.
    type(child<QLineEdit>(&add, "T9"), QStringLiteral("۰۲۱"));
    // A telephone keeps what people write in it: + - ( ) and blanks; letters are refused.
    type(child<QLineEdit>(&add, "T2"), QStringLiteral("+98 (21) 88a-77"));
    EXPECT_EQ(child<QLineEdit>(&add, "T2")->text(), QStringLiteral("+98 (21) 88-77"));
    // F2 saves from whichever field has focus, accepts the dialog and logs the new contact's name.
    QTest::keyClick(child<QLineEdit>(&add, "T2"), Qt::Key_F2);
    EXPECT_EQ(add.result(), QDialog::Accepted);
    ASSERT_NE(add.savedId(), 0);
    EXPECT_EQ(lastLog(t->db()), QStringLiteral(" ايجاد مخاطب جديد در دفتر تلفن - نام مخاطب [شرکت نمونه]"));

    records::TelBook book(t->db(), 1);
    const records::Contact stored = book.contact(add.savedId()).value();
    EXPECT_EQ(stored.group, QStringLiteral("مشتريان"));
    EXPECT_EQ(stored.code1, QStringLiteral("021"));
    EXPECT_EQ(stored.tel1, QStringLiteral("+98 (21) 88-77"));

    // The edit dialog is filled from the stored contact.
    ui::frm_Tel_Edit edit(stored, t->session(), t->prompter());
    activate(&edit);
    EXPECT_EQ(child<QLineEdit>(&edit, "T1")->text(), QStringLiteral("شرکت نمونه"));
    EXPECT_EQ(child<QComboBox>(&edit, "Cbo_Group")->currentText(), QStringLiteral("مشتريان"));
    child<QLineEdit>(&edit, "T1")->clear();
    // Clearing the name turns Save off again, as in the add dialog.
    EXPECT_FALSE(child<QPushButton>(&edit, "cmd_Save")->isEnabled());
    type(child<QLineEdit>(&edit, "T1"), QStringLiteral("نام تازه"));
    // Escape rejects the dialog from any field, and the typed new name is never written.
    QTest::keyClick(child<QLineEdit>(&edit, "T8"), Qt::Key_Escape);
    EXPECT_EQ(edit.result(), QDialog::Rejected);
    EXPECT_EQ(book.contact(add.savedId())->fullName, QStringLiteral("شرکت نمونه"));
}
