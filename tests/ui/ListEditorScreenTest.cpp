// The simple list editor as the user drives it: browse and change states, the keys (Enter, F2,
// F3, Esc), the refused apostrophe, the exact messages and activity-log texts.
#include "db/Query.h"
#include "fixtures/TestSession.h"
#include "records/RecordLists.h"
#include "widgets/SimpleListEditor.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavo;
using widgets::SimpleListEditor;

namespace {

// Sends each character as its own key click, with Qt::Key_unknown and the character as the event
// text. This way the editor's per-keystroke handling (refusing the apostrophe, converting digits,
// live search) sees every character separately.
void type(QWidget *w, const QString &text)
{
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Returns the text of the newest activity-log row, the one with the highest ID in tbl_Process. If
// the query fails or no row exists it returns an empty QString, which the Escape check relies on
// to show that nothing was logged.
QString lastLog(db::Database &db)
{
    db::Query q(db, QStringLiteral("SELECT Sharh FROM tbl_Process ORDER BY ID DESC LIMIT 1"));
    return q.exec() && q.next() ? q.value(0).toString() : QString();
}

} // namespace

// Each test gets a fresh session. The editor exists only after open, so rows added with addRow
// must be written before open for the grid to list them.
class ListEditorScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        t = test::TestSession::create();
        ASSERT_TRUE(t);
    }

    // Builds the editor on the fixture's session and prompter, then shows and activates it. It
    // waits until the window is active because key clicks and the hasFocus checks depend on an
    // active window. Calling open again replaces and destroys the previous editor.
    void open(records::SimpleListConfig config)
    {
        editor = std::make_unique<SimpleListEditor>(std::move(config), t->session(), t->prompter());
        editor->show();
        QApplication::setActiveWindow(editor.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    }
    void addRow(const QString &name)
    {
        // Adds a sender through the service with Tel set to "021". That is why the later tests
        // expect T2 to show "021" for the current row.
        records::SimpleListService s(t->db(), records::senderList(), 1);
        ASSERT_TRUE(s.add({name, {{QStringLiteral("Tel"), QStringLiteral("021")}}}));
    }

    // Looks up a named child of the editor, a QLineEdit unless told otherwise. A missing child
    // records a non-fatal failure naming the widget and returns null.
    template <typename T = QLineEdit>
    T *find(const char *name) const
    {
        T *w = editor->findChild<T *>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    QPushButton *button(const char *name) const { return find<QPushButton>(name); }
    // Joins the enabled command buttons, in this fixed order, into one space-separated string, so
    // a single comparison checks the whole button state. For example, browsing an empty list gives
    // "cmd_Add cmd_Find".
    QString enabledButtons() const
    {
        QStringList on;
        for (const char *n : {"cmd_Add", "cmd_Edit", "cmd_Del", "cmd_Save", "cmd_Cancel", "cmd_Find"})
            if (button(n)->isEnabled())
                on << QString::fromLatin1(n);
        return on.join(QLatin1Char(' '));
    }
    // Counts the rows the grid's model holds right now, so after a search it counts only the
    // matching rows.
    int gridRows() const { return editor->grid()->model()->rowCount(); }
    void key(QWidget *w, Qt::Key k) { QTest::keyClick(w, k); }

    std::unique_ptr<test::TestSession> t;
    std::unique_ptr<SimpleListEditor> editor;
};

TEST_F(ListEditorScreen, BrowseAndChangeStatesEnableTheRightControls)
{
    open(records::senderList());
    EXPECT_EQ(editor->objectName(), QStringLiteral("frm_Frestande"));
    // With no rows there is nothing to edit or delete, so only Add and Find are on, and the name
    // box is locked while browsing.
    EXPECT_EQ(enabledButtons(), QStringLiteral("cmd_Add cmd_Find"));
    EXPECT_FALSE(find("T1")->isEnabled());

    button("cmd_Add")->click();
    EXPECT_EQ(editor->mode(), SimpleListEditor::Mode::Adding);
    // In Adding, Save stays off until the name is valid, and Add, Edit and Del are off.
    EXPECT_EQ(enabledButtons(), QStringLiteral("cmd_Cancel cmd_Find"));
    for (const char *box : {"T1", "T2", "T3", "T4"})
        EXPECT_TRUE(find(box)->isEnabled()) << box;
    // The grid is disabled while adding, so the current row cannot change under the open form.
    EXPECT_FALSE(editor->grid()->isEnabled());

    // Save only while the name holds more than blanks; the apostrophe is not taken.
    type(find("T1"), QStringLiteral("  "));
    // Two blanks alone do not count as a name.
    EXPECT_FALSE(button("cmd_Save")->isEnabled());
    // A lone apostrophe is refused, so the text stays exactly the two blanks.
    type(find("T1"), QStringLiteral("'"));
    EXPECT_EQ(find("T1")->text(), QStringLiteral("  "));
    type(find("T1"), QStringLiteral("باربري 'ايران'"));
    // The apostrophes inside the typed text are dropped and the rest is appended after the two
    // leading blanks; the blanks themselves are kept in the box.
    EXPECT_EQ(find("T1")->text(), QStringLiteral("  باربري ايران"));
    EXPECT_TRUE(button("cmd_Save")->isEnabled());

    // Escape cancels the add: the editor returns to browse with no row saved, nothing logged, and
    // the empty-list buttons.
    key(find("T1"), Qt::Key_Escape);
    EXPECT_EQ(editor->mode(), SimpleListEditor::Mode::Browse);
    EXPECT_EQ(gridRows(), 0);
    EXPECT_EQ(lastLog(t->db()), QString());
    EXPECT_EQ(enabledButtons(), QStringLiteral("cmd_Add cmd_Find"));
}

TEST_F(ListEditorScreen, NewRowIsTypedWithEnterSavedWithF2AndLogged)
{
    addRow(QStringLiteral("قبلي"));
    open(records::senderList());
    // One stored row turns on Edit and Del, and the boxes show that row, so T2 holds its Tel.
    EXPECT_EQ(enabledButtons(), QStringLiteral("cmd_Add cmd_Edit cmd_Del cmd_Find"));
    EXPECT_EQ(find("T2")->text(), QStringLiteral("021"));

    button("cmd_Add")->click();
    // Add clears only the name box.
    EXPECT_TRUE(find("T1")->text().isEmpty());
    // The boxes after the name keep what the previous row showed.
    EXPECT_EQ(find("T2")->text(), QStringLiteral("021"));
    type(find("T1"), QStringLiteral("فرستنده نو"));
    // Return in the name box moves the focus to the next box; it does not save.
    key(find("T1"), Qt::Key_Return);
    EXPECT_TRUE(find("T2")->hasFocus());
    // T3 takes the text directly, whatever has the focus. The non-ASCII digits arrive as ASCII,
    // '+', '-' and the space are kept, and the trailing letter is refused.
    type(find("T3"), QStringLiteral("+۹۸ ۹۱۲-۳۴۵x"));
    EXPECT_EQ(find("T3")->text(), QStringLiteral("+98 912-345")) << "digits in ASCII, the signs kept, letters refused";
    // F2 saves from any box, here from T3.
    key(find("T3"), Qt::Key_F2);

    EXPECT_EQ(editor->mode(), SimpleListEditor::Mode::Browse);
    // The grid now lists two rows, and the current grid row is the new one; T1 shows that row's
    // name.
    EXPECT_EQ(gridRows(), 2);
    EXPECT_EQ(find("T1")->text(), QStringLiteral("فرستنده نو"));
    EXPECT_EQ(editor->grid()->model()->index(editor->grid()->currentIndex().row(), 0).data().toString(),
              QStringLiteral("فرستنده نو"));
    // The activity-log text is compared exactly, including its leading space.
    EXPECT_EQ(lastLog(t->db()), QStringLiteral(" ايجاد فرستنده جديد - نام فرستنده [فرستنده نو]"));
    // Reads back the stored row: Tel holds the "021" kept in T2 from the previous row, and Mobile
    // holds T3's converted text.
    db::Query q(t->db(), QStringLiteral("SELECT Tel, Mobile FROM tbl_Frestande WHERE Frestande = ?"));
    q.bind(QStringLiteral("فرستنده نو"));
    ASSERT_TRUE(q.exec() && q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("021"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("+98 912-345"));
}

TEST_F(ListEditorScreen, EditRenamesFromTheLastBoxAndLogsBothNames)
{
    addRow(QStringLiteral("کهنه"));
    open(records::senderList());
    button("cmd_Edit")->click();
    EXPECT_EQ(editor->mode(), SimpleListEditor::Mode::Editing);
    // Edit selects the whole name, so the typing that follows replaces it rather than appending.
    EXPECT_EQ(find("T1")->selectedText(), QStringLiteral("کهنه"));
    // While editing, Save is on at once, because the existing name is already valid.
    EXPECT_EQ(enabledButtons(), QStringLiteral("cmd_Save cmd_Cancel cmd_Find"));
    type(find("T1"), QStringLiteral("تازه"));
    // Return walks from T1 to T2 to T3 to T4, one box per key.
    for (const char *box : {"T1", "T2", "T3"})
        key(find(box), Qt::Key_Return);
    EXPECT_TRUE(find("T4")->hasFocus());
    // Return in the last box saves while editing.
    key(find("T4"), Qt::Key_Return);
    EXPECT_EQ(editor->mode(), SimpleListEditor::Mode::Browse);
    EXPECT_EQ(find("T1")->text(), QStringLiteral("تازه"));
    // The log holds the old and the new name, with the exact spacing around the middle word.
    EXPECT_EQ(lastLog(t->db()), QStringLiteral(" اصلاح نام فرستنده از [کهنه]  به  [تازه]"));
}

TEST_F(ListEditorScreen, DeleteAsksAndRefusesWhileAWaybillUsesTheRow)
{
    addRow(QStringLiteral("در حال استفاده"));
    records::SimpleListService senders(t->db(), records::senderList(), 1);
    // Takes the ID of the only sender so that a waybill row can point at it.
    const qint64 id = senders.rows()->first().id;
    // A tbl_Barname_Group row whose ID_Frestande is this sender marks the sender as in use.
    auto waybill = db::insertRow(t->db(), QStringLiteral("tbl_Barname_Group"), {{QStringLiteral("ID_Frestande"), id}});
    ASSERT_TRUE(waybill);
    open(records::senderList());

    // The prompter's answer is scripted before the click. Declining the question shows exactly one
    // prompt and leaves the row in place.
    t->prompter().answer(QStringLiteral("خير"));
    button("cmd_Del")->click();
    ASSERT_EQ(t->prompter().shown().size(), 1);
    EXPECT_EQ(t->prompter().lastText(), QStringLiteral("اطلاعات مورد نظر حذف مي شود آيا مطمئن هستيد؟"));
    EXPECT_EQ(t->prompter().shown().last().buttons, QStringList({QStringLiteral("بله"), QStringLiteral("خير")}));
    EXPECT_EQ(gridRows(), 1);

    // Even after confirming, the referencing waybill blocks the delete: an error title and message
    // appear and the grid still has its row.
    t->prompter().answer(QStringLiteral("بله"));
    button("cmd_Del")->click();
    EXPECT_EQ(t->prompter().lastTitle(), QStringLiteral("!خطا"));
    EXPECT_EQ(t->prompter().lastText(), QStringLiteral(".به علت استفاده از اين فيلد در بارنامه نمي توانيد آن را حذف کنيد"));
    EXPECT_EQ(gridRows(), 1);

    // Once the waybill row is gone, a confirmed delete succeeds. It logs the name, returns to the
    // empty-list buttons and clears the name box.
    ASSERT_TRUE(db::deleteRow(t->db(), QStringLiteral("tbl_Barname_Group"), waybill.value()));
    t->prompter().answer(QStringLiteral("بله"));
    button("cmd_Del")->click();
    EXPECT_EQ(gridRows(), 0);
    EXPECT_EQ(lastLog(t->db()), QStringLiteral(" حذف فرستنده [در حال استفاده]"));
    EXPECT_EQ(enabledButtons(), QStringLiteral("cmd_Add cmd_Find"));
    EXPECT_TRUE(find("T1")->text().isEmpty());
}

TEST_F(ListEditorScreen, F3SearchesWithEitherKeyboardsLetters)
{
    // The three names differ in which code points they use for the same-looking letters, so the
    // search has to treat both keyboards' forms alike.
    for (const QString &n : {QStringLiteral("كريمي"), QStringLiteral("کریم زاده"), QStringLiteral("حسيني")})
        addRow(n);
    open(records::senderList());

    // From browsing, F3 opens the search: the grid follows each key, Enter keeps the result.
    key(editor->grid(), Qt::Key_F3);
    EXPECT_EQ(editor->mode(), SimpleListEditor::Mode::Searching);
    EXPECT_TRUE(find("T1")->hasFocus());
    EXPECT_TRUE(find("T1")->text().isEmpty());
    EXPECT_FALSE(find("T2")->isEnabled());
    type(find("T1"), QStringLiteral("کری"));
    // The grid filters on each key, and two of the three rows match the typed start.
    EXPECT_EQ(gridRows(), 2);
    // Enter keeps the filtered grid, returns to browse, and shows the first match's name in T1.
    key(find("T1"), Qt::Key_Return);
    EXPECT_EQ(editor->mode(), SimpleListEditor::Mode::Browse);
    EXPECT_EQ(gridRows(), 2);
    EXPECT_EQ(find("T1")->text(), QStringLiteral("كريمي"));

    // Esc leaves a search with every row back.
    key(editor->grid(), Qt::Key_F3);
    // The search typed with one keyboard's letters finds the single row stored with the other's.
    type(find("T1"), QStringLiteral("حسینی"));
    EXPECT_EQ(gridRows(), 1);
    // Escape drops the filter, so all three rows show again.
    key(find("T1"), Qt::Key_Escape);
    EXPECT_EQ(editor->mode(), SimpleListEditor::Mode::Browse);
    EXPECT_EQ(gridRows(), 3);

    // While adding, F3 in the name box filters the grid and the typing goes on.
    button("cmd_Add")->click();
    type(find("T1"), QStringLiteral("زاده"));
    // In Adding, F3 filters by the name typed so far and stays in Adding with the focus still in
    // the name box.
    key(find("T1"), Qt::Key_F3);
    EXPECT_EQ(editor->mode(), SimpleListEditor::Mode::Adding);
    EXPECT_EQ(gridRows(), 1);
    EXPECT_TRUE(find("T1")->hasFocus());
    // An empty search lists every row.
    find("T1")->clear();
    button("cmd_Find")->click();
    // Find with an empty name box matches every row, bringing back all three.
    EXPECT_EQ(gridRows(), 3);
}

TEST_F(ListEditorScreen, GroupRegisterAppliesTheTelephoneBookKeysAndAClosedYearAllowsNoChange)
{
    {
        records::SimpleListService groups(t->db(), records::telBookGroupList(), 1);
        ASSERT_TRUE(groups.add({QStringLiteral("همکاران"), {}}));
    }
    // granted holds the permission keys given to the session, closed is the closed-year flag, and
    // enabled is the expected button string.
    struct Case {
        QStringList granted;
        bool closed;
        const char *enabled;
    };
    const Case cases[] = {
        {{QStringLiteral("T_Add"), QStringLiteral("T_Edit"), QStringLiteral("T_Del")}, false,
         "cmd_Add cmd_Edit cmd_Del cmd_Find"},
        {{QStringLiteral("T_Add")}, false, "cmd_Add cmd_Find"},
        {{QStringLiteral("T_Edit"), QStringLiteral("T_Del")}, false, "cmd_Edit cmd_Del cmd_Find"},
        {{QStringLiteral("T_Add"), QStringLiteral("T_Edit"), QStringLiteral("T_Del")}, true, "cmd_Find"},
    };
    // Each case changes the shared session and then opens a new editor, which is expected to
    // reflect those settings as it opens.
    for (const Case &c : cases) {
        // Labels any failure with the case's expected button string.
        SCOPED_TRACE(c.enabled);
        t->setPermissions(c.granted);
        t->session().closedYear = c.closed;
        open(records::telBookGroupList());
        EXPECT_EQ(editor->objectName(), QStringLiteral("frm_T_Group"));
        // Add, Edit and Del follow T_Add, T_Edit and T_Del one by one, while a closed year leaves
        // only Find whatever is granted.
        EXPECT_EQ(enabledButtons(), QString::fromLatin1(c.enabled));
    }
}
