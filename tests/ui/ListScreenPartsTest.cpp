// The pieces the list screens share: the Enter hook, the frame's move from the search box to the
// grid, the kept sort choice, and how grid cells show their values.
#include "fixtures/ScriptedPrompter.h"
#include "util/Money.h"
#include "util/VisualText.h"
#include "widgets/ListScreenFrame.h"
#include "widgets/RecordTableModel.h"
#include "widgets/ScreenKeys.h"
#include "widgets/SortChoice.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavo;

// The hook must run on Return and on keypad Enter, with Shift or the keypad modifier too, and must
// swallow the event. Any other key passes through to the box.
TEST(ListScreenParts, EnterHookTakesEitherEnterKeyAndStopsIt)
{
    struct Case {
        const char *what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool hooked;
    };
    const Case cases[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier, true},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, true},
        {"Shift+Return", Qt::Key_Return, Qt::ShiftModifier, true},
        {"a letter", Qt::Key_A, Qt::NoModifier, false},
    };
    for (const Case &c : cases) {
        QLineEdit box;
        int actions = 0, returnPressed = 0;
        widgets::onEnterKey(&box, [&] { ++actions; });
        QObject::connect(&box, &QLineEdit::returnPressed, [&] { ++returnPressed; });
        // Only the letter event carries text, so an unhooked key inserts "a" into the box.
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, c.key == Qt::Key_A ? QStringLiteral("a") : QString());
        QCoreApplication::sendEvent(&box, &press);
        EXPECT_EQ(actions, c.hooked ? 1 : 0) << c.what;
        EXPECT_EQ(returnPressed, 0) << c.what;   // the box itself never saw an Enter
        // A hooked Enter leaves the box empty, while the letter is typed normally.
        EXPECT_EQ(box.text(), c.hooked ? QString() : QStringLiteral("a")) << c.what;
    }
}

// Enter in the find box moves the focus to the grid. With no current row it takes row 0; otherwise
// it keeps the current row.
TEST(ListScreenParts, EnterInTheSearchBoxGoesToTheGridOnAFirstOrTheCurrentRow)
{
    QDialog screen;
    test::ScriptedPrompter prompter;
    widgets::ListScreenFrame frame(&screen, prompter);
    // One column, Name, and two rows with IDs 7 and 9, so row positions and IDs differ.
    widgets::RecordTableModel model({{QStringLiteral("Name"), QStringLiteral("نام")}});
    model.setRows({{7, {{QStringLiteral("Name"), QStringLiteral("الف")}}},
                   {9, {{QStringLiteral("Name"), QStringLiteral("ب")}}}});
    QLineEdit *find = frame.addFindBox(&screen);
    QTableView *grid = frame.addGrid(&model);
    auto *search = new QHBoxLayout;
    search->addWidget(find);
    frame.layOut(search, frame.commandRow({}, QStringLiteral(": تعداد"), new QPushButton(&screen)));
    screen.show();
    screen.activateWindow();
    // The window must be exposed before focus moves can be checked.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));

    for (int current : {-1, 1}) {
        // QItemSelectionModel::clear also resets the current index, which leaves no current row
        // for the -1 case.
        if (current < 0)
            grid->selectionModel()->clear();
        else
            grid->setCurrentIndex(model.index(current, 0));
        find->setFocus();
        QTest::keyClick(find, Qt::Key_Return);
        EXPECT_TRUE(grid->hasFocus()) << current;
        EXPECT_EQ(grid->currentIndex().row(), current < 0 ? 0 : current);
    }
}

namespace {

// The values equal the combo box indices 0 to 2, so an index and a Sort convert directly.
enum class Sort { None = 0, Code = 1, Name = 2 };

// A three-item combo box wired to keepSortChoice. stored records each value handed to the store
// callback, and shown counts calls of the last callback.
struct SortBox {
    QComboBox box;
    test::ScriptedPrompter prompter;
    QList<Sort> stored;
    int shown = 0;

    // kept is either the stored Sort or a failure when it could not be read.
    explicit SortBox(const Result<Sort> &kept)
    {
        box.addItems({QStringLiteral("-"), QStringLiteral("کد"), QStringLiteral("نام")});
        widgets::keepSortChoice(
            &box, kept,
            [this](Sort s) {
                stored << s;
                // Storing Code fails with a message, to exercise the failure path; the other
                // values store.
                return s == Sort::Code ? Status::failure(QStringLiteral("ذخيره نشد")) : Status::success();
            },
            prompter, [this] { ++shown; });
    }
};

} // namespace

TEST(ListScreenParts, SortChoiceOpensQuietlyOnTheKeptOneAndStoresEachNewOne)
{
    SortBox opened(Sort::Name);
    // The kept Name selects index 2, and opening calls neither the store nor the other callback.
    EXPECT_EQ(opened.box.currentIndex(), 2);
    EXPECT_TRUE(opened.stored.isEmpty());   // opening neither stores nor shows
    EXPECT_EQ(opened.shown, 0);

    opened.box.setCurrentIndex(0);
    opened.box.setCurrentIndex(1);   // storing fails: said, and the list still follows the choice
    // Both changes are stored, in order. shown counts both of them, including the failed store.
    EXPECT_EQ(opened.stored, (QList<Sort>{Sort::None, Sort::Code}));
    EXPECT_EQ(opened.shown, 2);
    // Only the failed store is reported, once, with its own message.
    EXPECT_EQ(opened.prompter.texts(), QStringList{QStringLiteral("ذخيره نشد")});

    SortBox unread(Status::failure(QStringLiteral("خوانده نشد")));
    // A kept value that cannot be read opens on index 0 and reports nothing.
    EXPECT_EQ(unread.box.currentIndex(), 0);
    EXPECT_TRUE(unread.prompter.texts().isEmpty());
}

TEST(ListScreenParts, GridCellsShowTextsAmountsAndNumbersAsTheyAreRead)
{
    // The third field, true, is set only on the Mobile column, and only that column's cell goes
    // through visualtext::leftToRight.
    widgets::RecordTableModel model({{QStringLiteral("Name"), QStringLiteral(": نام")},
                                     {QStringLiteral("Share"), QStringLiteral("سهم")},
                                     {QStringLiteral("Mobile"), QStringLiteral("همراه"), true}});
    model.setRows({{1, {{QStringLiteral("Name"), QStringLiteral(" .ثبت نشده")},
                        {QStringLiteral("Share"), QVariant::fromValue(Money::fromRaw(27'500))},
                        {QStringLiteral("Mobile"), QStringLiteral(" +98 912 555-1234")}}}});
    const auto cell = [&](int column) { return model.index(0, column).data().toString(); };
    // The header's leading ": " is moved to the end as " :".
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("نام :"));
    // The leading space is dropped and the leading period is moved to the end.
    EXPECT_EQ(cell(0), QStringLiteral("ثبت نشده."));
    // The raw amount 27500 shows as "2.75", that is the raw value divided by 10000 with trailing
    // zeros left off.
    EXPECT_EQ(cell(1), QStringLiteral("2.75"));
    // The Mobile cell has its leading space removed and is wrapped left to right, so the number
    // reads in order inside a right-to-left grid.
    EXPECT_EQ(cell(2), visualtext::leftToRight(QStringLiteral("+98 912 555-1234")));
    // Every value starts at the reading side of its own cell, under its own header.
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(model.index(0, column).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
                  int(Qt::AlignLeading));
}
