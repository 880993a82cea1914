// Every list screen has the same keys, each written on its button: Ins new, Enter on the grid or F4
// edit, Del on the grid delete (asking first, "خير" the default), F3 find, F2 print where the screen
// prints, Esc close.
#include "accounting/Accounts.h"
#include "accounting/ui/ReportPrinting.h"
#include "accounting/ui/frm_THesab.h"
#include "core/ui/frm_Sal_Mali.h"
#include "core/ui/frm_User.h"
#include "db/Query.h"
#include "fixtures/TestSession.h"
#include "records/GoodsAndVehicleLists.h"
#include "records/RecordLists.h"
#include "records/ui/frm_Ranandegan.h"
#include "records/ui/frm_Telbook.h"
#include "widgets/SimpleListEditor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tavo;

namespace {

// What a list screen has besides new, edit, delete and exit.
struct ListScreen {
    const char *form;
    // Builds the screen on a session and first stores at least one row, so the grid has a first
    // row and Edit and Delete have a target.
    std::function<std::unique_ptr<QDialog>(test::TestSession &)> open;
    // edits marks screens with a cmd_Edit reached by Enter and F4, finds marks screens with F3,
    // and prints marks screens with cmd_Print on F2. The defaults (true, true, false) fit the
    // simple list editors, whose entries give only the form and the opener.
    bool edits = true;
    bool finds = true;
    bool prints = false;
};

// Wraps a ScreenContext in a QObject so the context can be parented to the screen and deleted
// together with it.
struct ContextHolder : QObject {
    explicit ContextHolder(test::TestSession &t) : context{t.session(), t.prompter(), t.settings()} {}
    ui::ScreenContext context;
};

// Stores two rows through the list's service before the editor opens, so the grid starts with rows
// and Edit and Del are on.
std::unique_ptr<QDialog> simpleList(test::TestSession &t, records::SimpleListConfig config)
{
    records::SimpleListService service(t.db(), config, 1);
    EXPECT_TRUE(service.add({QStringLiteral("رديف اول"), {}}));
    EXPECT_TRUE(service.add({QStringLiteral("رديف دوم"), {}}));
    return std::make_unique<widgets::SimpleListEditor>(std::move(config), t.session(), t.prompter());
}

// The list is built once, on the first call, and the parameterised suite takes its values from it.
const QList<ListScreen> &listScreens()
{
    static const QList<ListScreen> screens = {
        {"frm_Ranandegan",
         [](test::TestSession &t) -> std::unique_ptr<QDialog> {
             EXPECT_TRUE(db::insertRow(t.db(), QStringLiteral("tbl_Driver"),
                                       {{QStringLiteral("Full_Name"), QStringLiteral("علي کريمي")}}));
             auto s = std::make_unique<ui::frm_Ranandegan>(t.session(), t.prompter());
             // Stub callbacks return 0 and open nothing, so pressing Add, Edit or Print returns at
             // once.
             s->addDriver = [](ui::frm_Ranandegan &) { return qint64(0); };
             s->editDriver = [](ui::frm_Ranandegan &, qint64) { return qint64(0); };
             s->showReport = [](const report::ReportRequest &) {};
             return s;
         },
         true, true, true},
        {"frm_Telbook",
         [](test::TestSession &t) -> std::unique_ptr<QDialog> {
             EXPECT_TRUE(db::insertRow(t.db(), QStringLiteral("tbl_TelBook"),
                                       {{QStringLiteral("Full_Name"), QStringLiteral(" مينا رضايي")}}));
             auto s = std::make_unique<ui::frm_Telbook>(t.session(), t.prompter());
             s->addContact = [](ui::frm_Telbook &) { return qint64(0); };
             s->editContact = [](ui::frm_Telbook &, const records::Contact &) { return qint64(0); };
             s->showReport = [](const report::ReportRequest &) {};
             return s;
         },
         true, true, true},
        {"frm_THesab",
         [](test::TestSession &t) -> std::unique_ptr<QDialog> {
             EXPECT_TRUE(accounting::Accounts(t.db(), 1).add({QStringLiteral("رضا احمدي"), {}, {}, {}, {}, {}}));
             // The screen keeps the context it is given: it lives as long as the screen.
             auto *context = new ContextHolder(t);
             // The static registry has nothing registered and outlives every screen given its
             // address.
             static const ui::ScreenRegistry none;
             auto s = std::make_unique<ui::frm_THesab>(context->context, &none);
             // Parenting the holder to the screen deletes the context when the screen is deleted.
             context->setParent(s.get());
             s->setFormOpeners([](qint64) { return qint64(0); }, [](qint64) { return qint64(0); });
             return s;
         },
         true, true, true},
        {"frm_Frestande", [](test::TestSession &t) { return simpleList(t, records::senderList()); }},
        {"frm_Girande", [](test::TestSession &t) { return simpleList(t, records::receiverList()); }},
        {"frm_Mabda", [](test::TestSession &t) { return simpleList(t, records::originList()); }},
        {"frm_Magsad", [](test::TestSession &t) { return simpleList(t, records::destinationList()); }},
        {"frm_T_Group", [](test::TestSession &t) { return simpleList(t, records::telBookGroupList()); }},
        {"frm_K_Vahed", [](test::TestSession &t) { return simpleList(t, records::unitList()); }},
        {"frm_V_Nagliye", [](test::TestSession &t) { return simpleList(t, records::vehicleTypeList()); }},
        {"frm_User",
         [](test::TestSession &t) -> std::unique_ptr<QDialog> {
             // The user list edits but has neither a find nor a print command.
             return std::make_unique<ui::frm_User>(t.session(), t.prompter());
         },
         true, false, false},
        {"frm_Sal_Mali",
         [](test::TestSession &t) -> std::unique_ptr<QDialog> {
             // The fiscal-year list takes only Insert and Delete among the grid keys, and Esc.
             return std::make_unique<ui::frm_Sal_Mali>(*t.settings(), t.session(), t.prompter());
         },
         false, false, false},
    };
    return screens;
}

// The forms, menus and previews a command opens are closed as soon as they show, so a key that
// opens one comes back.
class CloseWhatOpens {
public:
    // Every 20 ms, closes the active popup and any active modal widget other than the screen
    // itself. A dialog or menu that a key opens therefore returns, and keyClick comes back. The
    // timer stops when the object is destroyed, so scope it around the key press.
    explicit CloseWhatOpens(QWidget *screen)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [screen] {
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
            if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != screen)
                modal->close();
        });
        m_timer.start(20);
    }

private:
    QTimer m_timer;
};

// Returns the named child, or null without recording a failure; callers assert on the result
// themselves.
template <typename T = QAbstractButton>
T *child(QWidget *screen, const char *name)
{
    return screen->findChild<T *>(QString::fromLatin1(name));
}

} // namespace

class ListKeys : public ::testing::TestWithParam<ListScreen> {
protected:
    void SetUp() override
    {
        t = test::TestSession::create();
        ASSERT_TRUE(t);
        // Print requests go to a no-op, so F2 shows no preview. TearDown passes an empty function
        // to undo the diversion.
        ui::divertReports([](const report::ReportRequest &) {});
    }
    void TearDown() override { ui::divertReports({}); }

    // A fresh screen, on the screen and active, the focus on its grid's first row.
    std::unique_ptr<QDialog> open()
    {
        auto screen = GetParam().open(*t);
        screen->show();
        QApplication::setActiveWindow(screen.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        auto *grid = child<QTableView>(screen.get(), "DataGrid");
        EXPECT_TRUE(grid);
        if (grid) {
            grid->setFocus();
            grid->setCurrentIndex(grid->model()->index(0, 0));
        }
        return screen;
    }

    std::unique_ptr<test::TestSession> t;
};

TEST_P(ListKeys, EachKeyPressesItsButtonWhichShowsTheKey)
{
    const ListScreen &s = GetParam();
    struct Key {
        Qt::Key key;
        const char *button;
        const char *shown;
        bool present;
    };
    // Enter and F4 are both expected to press cmd_Edit, whose caption shows "(F4)". A false
    // present skips the key on screens without that command.
    const Key keys[] = {
        {Qt::Key_Insert, "cmd_Add", "(Ins)", true},
        {Qt::Key_Return, "cmd_Edit", "(F4)", s.edits},
        {Qt::Key_F4, "cmd_Edit", "(F4)", s.edits},
        {Qt::Key_Delete, "cmd_Del", "(Del)", true},
        {Qt::Key_F2, "cmd_Print", "(F2)", s.prints},
    };
    for (const Key &k : keys) {
        if (!k.present)
            continue;
        // Each key gets a fresh screen, because a key such as Delete or Insert may leave the
        // screen in another state.
        auto screen = open();
        auto *button = child(screen.get(), k.button);
        ASSERT_TRUE(button) << k.button;
        EXPECT_TRUE(button->text().contains(QLatin1String(k.shown))) << k.button << " " << button->text().toStdString();
        ASSERT_TRUE(button->isEnabled()) << k.button;
        QSignalSpy pressed(button, &QAbstractButton::clicked);
        // Clears earlier prompts and scripts the declining answer, so Delete's question refuses
        // and no row is removed.
        t->prompter().clear();
        t->prompter().answer(QStringLiteral("خير"));
        {
            CloseWhatOpens closer(screen.get());
            // The key goes to the grid, which has the focus, while the closer dismisses whatever
            // the command opens.
            QTest::keyClick(QApplication::focusWidget(), k.key);
        }
        // Exactly one clicked signal proves the key went through the button rather than around it.
        EXPECT_EQ(pressed.count(), 1) << k.button << " by key " << k.key;
        if (k.key == Qt::Key_Delete) {
            ASSERT_EQ(t->prompter().shown().size(), 1);
            // Delete asks exactly once, and the question's default button is the declining one.
            EXPECT_EQ(t->prompter().shown().last().defaultCaption(), QStringLiteral("خير"));
        }
    }
}

TEST_P(ListKeys, F3FindsAndEscCloses)
{
    const ListScreen &s = GetParam();
    if (s.finds) {
        auto screen = open();
        // Screens with a cmd_Find button must click it on F3. Screens without one must instead
        // have a TFind box whose placeholder shows "(F3)" and which takes the focus.
        if (auto *findButton = child(screen.get(), "cmd_Find")) {
            EXPECT_TRUE(findButton->text().contains(QLatin1String("(F3)")));
            QSignalSpy pressed(findButton, &QAbstractButton::clicked);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
            EXPECT_EQ(pressed.count(), 1);
        } else {
            auto *box = child<QLineEdit>(screen.get(), "TFind");
            ASSERT_TRUE(box);
            EXPECT_TRUE(box->placeholderText().contains(QLatin1String("(F3)")));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
            EXPECT_TRUE(box->hasFocus());
        }
    }
    // A separate fresh screen for Esc, so the find step's state does not matter. Esc must hide the
    // screen through cmd_Exit, whose caption shows "(Esc)".
    auto screen = open();
    auto *exit = child(screen.get(), "cmd_Exit");
    ASSERT_TRUE(exit);
    EXPECT_TRUE(exit->text().contains(QLatin1String("(Esc)"))) << exit->text().toStdString();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(screen->isVisible());
}

// Each instance is named after its form, for example ListKeys.F3FindsAndEscCloses/frm_User; form
// names use only characters that gtest accepts in names.
INSTANTIATE_TEST_SUITE_P(EveryListScreen, ListKeys, ::testing::ValuesIn(listScreens()),
                         [](const ::testing::TestParamInfo<ListScreen> &info) { return std::string(info.param.form); });
