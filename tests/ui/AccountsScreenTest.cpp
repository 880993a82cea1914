// The account screens driven as a user would: the list with its search, sort, buttons and
// permissions, the delete question and refusal, the new-account and edit forms, the printed list,
// and the ledger opened by a double click.
#include "accounting/Accounts.h"
#include "accounting/ui/AccountForm.h"
#include "accounting/ui/AccountListModel.h"
#include "accounting/ui/ReportPrinting.h"
#include "accounting/ui/frm_THesab.h"
#include "db/Query.h"
#include "report/ReportEngine.h"
#include "fixtures/TestSession.h"
#include "report/PdfText.h"
#include "util/VisualText.h"
#include "widgets/GridRows.h"
#include "widgets/PhotoBox.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavo;

namespace {

// Sends each character as its own key click with Qt::Key_unknown and the character as text, so the
// widget's per-key input handling and any search-as-you-type run once per character, as they would
// for a user; setText would skip both.
void typeInto(QWidget *w, const QString &text)
{
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Shows the window and waits until it has the keyboard, so shortcuts and focus behave as on a desk.
void showActive(QWidget *w)
{
    w->show();
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
}

template <typename T>
T *child(QWidget *parent, const char *name)
{
    // A missing control is recorded as a failure but null is still returned, so a test that goes
    // on to use the widget checks it with ASSERT_TRUE first where it matters.
    T *w = parent->findChild<T *>(QString::fromLatin1(name));
    EXPECT_TRUE(w) << "no control " << name;
    return w;
}

} // namespace

// Each test gets its own session and database, so account codes start again from 1 and the tests
// can name rows by code.
class AccountScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fixture creates a fresh test session, and ASSERT_TRUE ends the test at once if that
        // fails, so nothing later touches a null session.
        t = test::TestSession::create();
        ASSERT_TRUE(t);
        // One context is built from the session, its prompter and settings, and every screen
        // opened in the test shares it, so queued prompter answers and permissions apply to all of
        // them.
        context = std::make_unique<ui::ScreenContext>(ui::ScreenContext{t->session(), t->prompter(), t->settings()});
    }
    // Clears any report diversion, so a capture installed by a print test does not reach the next
    // test.
    void TearDown() override { ui::divertReports({}); }

    // Returns a fresh Accounts object over the test database on each call, so loads always read
    // what is stored now.
    accounting::Accounts accounts() { return accounting::Accounts(t->db(), 1); }
    // Adds an account with only a name and, optionally, a mobile, and returns the new code from
    // value(). Codes follow insertion order, so three calls give 1, 2 and 3, which the expected
    // lists below rely on.
    qint64 add(const QString &name, const QString &mobile = {})
    {
        return accounts().add({name, {}, {}, mobile, {}, {}}).value();
    }
    std::unique_ptr<ui::frm_THesab> openList(const ui::ScreenRegistry *registry = nullptr)
    {
        // Without a registry the screen gets the fixture's empty one, so opening another screen
        // from the list finds nothing unless a test passes its own.
        auto screen = std::make_unique<ui::frm_THesab>(*context, registry ? registry : &empty);
        // The list is shown and made active before it is returned, so key clicks and focus checks
        // reach it.
        showActive(screen.get());
        return screen;
    }
    // The codes the grid shows, top to bottom.
    static QList<qint64> shown(ui::frm_THesab &screen)
    {
        QList<qint64> out;
        // Reads the model row by row, so the result reflects the current filter and sort rather
        // than the table's contents.
        for (int r = 0; r < screen.model()->rowCount(); ++r)
            out << screen.model()->at(r)->id;
        return out;
    }

    std::unique_ptr<test::TestSession> t;
    std::unique_ptr<ui::ScreenContext> context;
    ui::ScreenRegistry empty;
};

TEST_F(AccountScreens, TheListCarriesItsControlsAndTexts)
{
    add(QStringLiteral("الف"));
    auto screen = openList();
    // The title is compared exactly, leading spaces included.
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("  ليست طرف حساب ها"));
    for (const char *name : {"DataGrid", "TFind", "Cbo", "cmd_BOF", "cmd_Pre", "cmd_Next", "cmd_EOF", "cmd_Add",
                             "cmd_Edit", "cmd_Del", "cmd_Print", "cmd_Exit"})
        EXPECT_TRUE(screen->findChild<QWidget *>(QString::fromLatin1(name))) << name;
    const QStringList options = {": جستجو بر اساس کد طرف حساب", ": جستجو بر اساس نام و نام خانوادگي",
                                 ": جستجو بر اساس تلفن همراه", ": جستجو بر اساس آدرس"};
    // Opt1 to Opt4 are looked up by a name built from the index. Each label is compared with
    // visualtext::shown of the logical text, because the radio buttons hold the form that is
    // displayed.
    for (int i = 0; i < 4; ++i) {
        auto *option = child<QRadioButton>(screen.get(), QStringLiteral("Opt%1").arg(i + 1).toLatin1().constData());
        ASSERT_TRUE(option);
        EXPECT_EQ(option->text(), visualtext::shown(options[i]));
    }
    auto *sort = child<QComboBox>(screen.get(), "Cbo");
    // Exactly three sort choices: none, by code, and by name.
    ASSERT_EQ(sort->count(), 3);
    EXPECT_EQ(sort->itemText(0), QStringLiteral("<--بدون انتخاب-->"));
    EXPECT_EQ(sort->itemText(1), QStringLiteral("کد طرف حساب"));
    EXPECT_EQ(sort->itemText(2), QStringLiteral("نام و نام خانوادگي"));
    const QStringList headers = {"کد طرف حساب", "نام و نام خانوادگي", "آدرس", "تلفن همراه"};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(screen->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), headers[c]);
    // The code column shows the code padded to four digits after a leading space, so account 1
    // appears as " 0001".
    EXPECT_EQ(screen->model()->data(screen->model()->index(0, 0), Qt::DisplayRole).toString(), QStringLiteral(" 0001"));
}

TEST_F(AccountScreens, EachPermissionKeyEnablesItsButtonAndAnEmptyListDisablesTheRest)
{
    const std::vector<std::pair<QString, const char *>> keys = {
        {"TH_Add", "cmd_Add"}, {"TH_Edit", "cmd_Edit"}, {"TH_Del", "cmd_Del"}, {"TH_Print", "cmd_Print"}};
    add(QStringLiteral("الف"));
    // For each key, the list is opened with every other key granted. Exactly the matching button
    // must then be disabled while the other three stay enabled.
    for (const auto &[withheld, button] : keys) {
        QStringList granted;
        for (const auto &[key, b] : keys)
            if (key != withheld)
                granted << key;
        t->setPermissions(granted);
        // A new screen is opened for each permission set, because the buttons are checked when a
        // screen is created.
        auto screen = openList();
        for (const auto &[key, b] : keys)
            EXPECT_EQ(child<QPushButton>(screen.get(), b)->isEnabled(), key != withheld) << withheld.toStdString() << " " << b;
    }

    t->setPermissions({"TH_Add", "TH_Edit", "TH_Del", "TH_Print"});
    // Removes the only account added above, so the list opens empty with every right granted.
    ASSERT_TRUE(accounts().remove(1));
    auto screen = openList();
    EXPECT_TRUE(child<QPushButton>(screen.get(), "cmd_Add")->isEnabled());
    // With no rows only Add stays usable: edit, delete, print and all four navigation buttons need
    // a current row.
    for (const char *b : {"cmd_Edit", "cmd_Del", "cmd_Print", "cmd_BOF", "cmd_Pre", "cmd_Next", "cmd_EOF"})
        EXPECT_FALSE(child<QPushButton>(screen.get(), b)->isEnabled()) << b;
}

TEST_F(AccountScreens, SearchAsYouTypeFoldsLettersAndNavigationFollowsTheRows)
{
    // The stored name uses Arabic letter forms, while the search below is typed with Persian
    // forms, so a match shows that both sides are folded.
    add(QStringLiteral("علي كريمي"), QStringLiteral("0912"));   // Arabic yeh and kaf
    add(QStringLiteral("مريم"), QStringLiteral("0935"));
    add(QStringLiteral("کريم"), QStringLiteral("0912"));
    auto screen = openList();
    auto *find = child<QLineEdit>(screen.get(), "TFind");
    // Search by name is the default option when the list opens.
    ASSERT_TRUE(child<QRadioButton>(screen.get(), "Opt2")->isChecked());

    typeInto(find, QStringLiteral("کریم"));   // Persian keheh and yeh
    // The typed text matches accounts 1 and 3 but not 2, and the first match becomes current.
    EXPECT_EQ(shown(*screen), (QList<qint64>{1, 3}));
    EXPECT_EQ(screen->currentCode(), 1);
    // On the first row the buttons that move to the first and previous rows are disabled.
    EXPECT_FALSE(child<QPushButton>(screen.get(), "cmd_BOF")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(screen.get(), "cmd_Pre")->isEnabled());
    // Moving to the last row lands on code 3; there Next turns off and Pre turns back on.
    child<QPushButton>(screen.get(), "cmd_EOF")->click();
    EXPECT_EQ(screen->currentCode(), 3);
    EXPECT_FALSE(child<QPushButton>(screen.get(), "cmd_Next")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(screen.get(), "cmd_Pre")->isEnabled());

    // Switches the search to the mobile column, then clears the box so the next text is a fresh
    // search.
    child<QRadioButton>(screen.get(), "Opt3")->click();
    find->clear();
    // Persian digits typed here match the stored Latin digits of account 2 only. With a single
    // row, all four navigation buttons are off.
    typeInto(find, QStringLiteral("۰۹۳"));
    EXPECT_EQ(shown(*screen), QList<qint64>{2});
    for (const char *b : {"cmd_BOF", "cmd_Pre", "cmd_Next", "cmd_EOF"})
        EXPECT_FALSE(child<QPushButton>(screen.get(), b)->isEnabled()) << b;
    // Appending a 9 leaves no match. An empty grid also disables Edit.
    typeInto(find, QStringLiteral("9"));
    EXPECT_TRUE(shown(*screen).isEmpty());
    EXPECT_FALSE(child<QPushButton>(screen.get(), "cmd_Edit")->isEnabled());
}

TEST_F(AccountScreens, TheSortChoiceIsStoredAtOnceAndRestored)
{
    add(QStringLiteral("تهمينه"));
    add(QStringLiteral("بهرام"));
    add(QStringLiteral("پروين"));
    {
        auto screen = openList();
        // Unsorted, the list follows the codes.
        EXPECT_EQ(shown(*screen), (QList<qint64>{1, 2, 3}));
        child<QComboBox>(screen.get(), "Cbo")->setCurrentIndex(2);
        // Sorting by name (index 2) puts account 2 first, then 3, then 1, following the letter
        // order of the three names.
        EXPECT_EQ(shown(*screen), (QList<qint64>{2, 3, 1}));
        // The choice is already in tbl_Setting while the first screen is still open, so it is
        // written when the choice changes, not when the screen closes.
        EXPECT_EQ(db::scalar(t->db(), QStringLiteral("SELECT THesab_Sort FROM tbl_Setting")).value(), 2);
    }
    // The first screen is destroyed at the end of the block, so this list reads the stored choice
    // and opens with it and with the same order.
    auto again = openList();
    EXPECT_EQ(child<QComboBox>(again.get(), "Cbo")->currentIndex(), 2);
    EXPECT_EQ(shown(*again), (QList<qint64>{2, 3, 1}));
}

TEST_F(AccountScreens, DeleteAsksThenRefusesAnAccountInUseAndRemovesAFreeOne)
{
    const qint64 used = add(QStringLiteral("با بارنامه"));
    add(QStringLiteral("آزاد"));
    // A waybill row that points at the first account makes that account in use.
    ASSERT_TRUE(db::insertRow(t->db(), QStringLiteral("tbl_Barname_Group"), {{"ID_THesab", used}}));
    auto screen = openList();
    auto *del = child<QPushButton>(screen.get(), "cmd_Del");

    // Answers are queued before the click. A "no" leaves the list as it was after exactly one
    // question, with its title, text and two buttons checked.
    t->prompter().answer(QStringLiteral("خير"));
    del->click();
    ASSERT_EQ(t->prompter().shown().size(), 1);
    EXPECT_EQ(t->prompter().lastTitle(), QStringLiteral("  پرســـش؟  "));
    EXPECT_EQ(t->prompter().lastText(), QStringLiteral("اطلاعات مورد نظر حذف مي شود آيا مطمئن هستيد؟"));
    EXPECT_EQ(t->prompter().shown().last().buttons, (QStringList{"بله", "خير"}));

    // After a "yes", the account in use is refused with an error and both rows remain.
    t->prompter().answer(QStringLiteral("بله"));
    del->click();
    EXPECT_EQ(t->prompter().lastTitle(), QStringLiteral("!خطا"));
    EXPECT_EQ(t->prompter().lastText(), QStringLiteral(".به علت درج اطلاعات به اين طرف حساب ، نمي توان آن را حذف کرد"));
    EXPECT_EQ(shown(*screen), (QList<qint64>{1, 2}));

    // Moves to the last row, the free account 2, and deletes it. The list keeps account 1, and
    // that row becomes current.
    child<QPushButton>(screen.get(), "cmd_EOF")->click();
    t->prompter().answer(QStringLiteral("بله"));
    del->click();
    EXPECT_EQ(shown(*screen), QList<qint64>{1});
    EXPECT_EQ(screen->currentCode(), 1);
}

TEST_F(AccountScreens, ReturningFromAnAddOrEditShowsTheSavedRow)
{
    add(QStringLiteral("الف"));
    auto screen = openList();
    qint64 edited = 0;
    // Replaces the two forms with lambdas. The add lambda stores an account and returns its code,
    // and the edit lambda records the code it was given, so the test can see what the list does
    // with each result.
    screen->setFormOpeners([this](qint64) { return add(QStringLiteral("ب")); },
                           [&edited](qint64 code) { return edited = code; });
    child<QComboBox>(screen.get(), "Cbo")->setCurrentIndex(2);
    child<QPushButton>(screen.get(), "cmd_Add")->click();
    // With the name sort active the new account is listed after account 1, and the list moves to
    // the saved row.
    EXPECT_EQ(shown(*screen), (QList<qint64>{1, 2}));
    EXPECT_EQ(screen->currentCode(), 2);
    child<QPushButton>(screen.get(), "cmd_BOF")->click();
    // Enter on the grid opens the edit form for the current row, here code 1, and the row stays
    // current afterwards.
    QTest::keyClick(screen->grid(), Qt::Key_Return);   // Enter on a row edits it
    EXPECT_EQ(edited, 1);
    EXPECT_EQ(screen->currentCode(), 1);
}

TEST_F(AccountScreens, PrintHandsTheListedRowsInTheirOrderToTheAccountReport)
{
    add(QStringLiteral("تقي"), QStringLiteral("0912"));
    add(QStringLiteral("بابک"), QStringLiteral("0935"));
    report::ReportRequest printed;
    // The print request is captured here instead of reaching a printer or viewer; TearDown removes
    // the capture.
    ui::divertReports([&printed](const report::ReportRequest &r) { printed = r; });
    auto screen = openList();
    child<QComboBox>(screen.get(), "Cbo")->setCurrentIndex(2);
    child<QPushButton>(screen.get(), "cmd_Print")->click();
    // The request names the account layout and carries the rows in the grid's name order, so
    // account 2 comes first with its padded code " 0002", and the second row is account 1 with its
    // mobile.
    EXPECT_EQ(printed.name, QStringLiteral("THesab"));
    ASSERT_EQ(printed.rows.size(), 2);
    EXPECT_EQ(printed.rows[0].toMap().value("Full_Name").toString(), QStringLiteral("بابک"));
    EXPECT_EQ(printed.rows[0].toMap().value("V_ID").toString(), QStringLiteral(" 0002"));
    EXPECT_EQ(printed.rows[1].toMap().value("Mobile").toString(), QStringLiteral("0912"));

    // The account layout prints what the list handed over.
    QTemporaryDir dir;
    // The captured request is then run through the report engine into a PDF in a temporary folder,
    // to check that the layout accepts these fields.
    const QString pdf = dir.filePath(QStringLiteral("THesab.pdf"));
    const Status written = report::ReportEngine::forSession(t->session()).exportPdf(printed, pdf);
    ASSERT_TRUE(written) << written.message().toStdString() << written.detail().toStdString();
    // Text is taken from the PDF and both sides go through test::folded before comparing, so the
    // check looks for the same folded text on both sides.
    const QString text = test::folded(test::pdfText(pdf));
    for (const QString &expected : {QStringLiteral("بابک"), QStringLiteral("0935"), QStringLiteral("ليست طرف حساب ها")})
        EXPECT_TRUE(text.contains(test::folded(expected))) << expected.toStdString();
}

TEST_F(AccountScreens, ADoubleClickOpensTheLedgerOfTheRowForAUserWithLedgerRights)
{
    add(QStringLiteral("الف"));
    const qint64 code = add(QStringLiteral("ب"));
    QVariantList opened;
    ui::ScreenRegistry registry;
    // The ledger screen is registered under its form name, and its factory only records the
    // argument the list passes in the context.
    registry.add(QStringLiteral("frm_Moein"), [&opened](ui::ScreenContext &c) { opened << c.argument; });
    // The run without R_Dafater comes first, so a double click without the right must not open the
    // ledger, and the run with it must open it once.
    for (const bool allowed : {false, true}) {
        t->setPermissions(allowed ? QStringList{"R_Dafater"} : QStringList{});
        auto screen = openList(&registry);
        // The cell is the centre of row 1, column 1, which is the second account, code.
        const QPoint cell = screen->grid()->visualRect(screen->model()->index(1, 1)).center();
        // A double click as the window system delivers it: a click, then the second press.
        QTest::mouseClick(screen->grid()->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(screen->grid()->viewport(), Qt::LeftButton, {}, cell);
        // opened keeps growing across both runs, so after the run without the right it must still
        // be empty, and after the run with it it must hold one entry.
        EXPECT_EQ(opened.size(), allowed ? 1 : 0);
    }
    ASSERT_EQ(opened.size(), 1);
    // The single ledger opened was given the code of the row that was double-clicked.
    EXPECT_EQ(opened.first().toLongLong(), code);
}

TEST_F(AccountScreens, TheNewAccountFormProposesTheCodeAsksAboutSimilarNamesAndSaves)
{
    add(QStringLiteral("محمد رضايي"));
    ui::frm_THesab_Add form(t->session(), t->prompter());
    showActive(&form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("  طرف حساب جديد"));
    // The form proposes the next code, 0002, without the leading space the list column adds.
    EXPECT_EQ(child<QLineEdit>(&form, "T1")->text(), QStringLiteral("0002")) << "as the list shows the code";
    auto *name = child<QLineEdit>(&form, "T2");
    auto *save = child<QPushButton>(&form, "cmd_Save");
    for (const char *b : {"cmd_Cancel", "cmd_Pic", "cmd_Del"})
        EXPECT_TRUE(form.findChild<QPushButton *>(QString::fromLatin1(b))) << b;
    // Save stays disabled until a name is entered.
    EXPECT_FALSE(save->isEnabled());

    // The apostrophe is dropped as it is typed, so the field ends up with the name without it.
    typeInto(name, QStringLiteral("رضا'يي"));   // the apostrophe is not taken
    EXPECT_EQ(name->text(), QStringLiteral("رضايي"));
    EXPECT_TRUE(save->isEnabled());
    typeInto(child<QLineEdit>(&form, "T5"), QStringLiteral("0912"));

    // The new name resembles the existing account's name, so saving asks first. A "no" saves
    // nothing (the table still has one row) and leaves the form open.
    t->prompter().answer(QStringLiteral("خير"));
    save->click();
    EXPECT_EQ(t->prompter().lastText(),
              QStringLiteral(".اطلاعات مورد نظر با مشخصات   'محمد رضايي'   مطابقت دارد\r\nآيا مايل به ادامه عمليات ثبت هستيد؟"));
    EXPECT_EQ(db::scalar(t->db(), QStringLiteral("SELECT COUNT(*) FROM tbl_THesab")).value(), 1);
    EXPECT_TRUE(form.isVisible());

    t->prompter().answer(QStringLiteral("بله"));
    // With a "yes" queued, F2 in the name field saves just as the button does. The dialog is
    // accepted with code 2, and the stored fields are checked.
    QTest::keyClick(name, Qt::Key_F2);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.savedCode(), 2);
    auto stored = accounts().load(2);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->fields.fullName, QStringLiteral("رضايي"));
    EXPECT_EQ(stored->fields.mobile, QStringLiteral("0912"));
}

TEST_F(AccountScreens, ANewAccountWhoseShownCodeWasTakenMeanwhileIsToldItsCode)
{
    ui::frm_THesab_Add form(t->session(), t->prompter());
    // The form proposes 0001 when it is built, and the add below takes that code before the save.
    EXPECT_EQ(child<QLineEdit>(&form, "T1")->text(), QStringLiteral("0001"));
    add(QStringLiteral("حسن"));   // another seat takes code 1 while the form is open
    child<QLineEdit>(&form, "T2")->setText(QStringLiteral("رضا"));
    // Saving stores the account under the next free code, 2, and tells the user with the message
    // built by otherCodeMessage from the shown code, the saved code and the word for the kind of
    // record.
    child<QPushButton>(&form, "cmd_Save")->click();
    EXPECT_EQ(form.savedCode(), 2);
    EXPECT_EQ(t->prompter().lastText(), ui::frm_THesab_Add::otherCodeMessage(1, 2, QStringLiteral("طرف حساب")));
    EXPECT_EQ(t->prompter().lastText(),
              QStringLiteral("کد 1 در همين فاصله از سيستم ديگري به طرف حساب ديگري داده شد؛ اين طرف حساب با کد 2 ثبت شد."));
}

TEST_F(AccountScreens, TheEditFormAsksOnlyWhenTheNameChangesAndEnterMovesOn)
{
    add(QStringLiteral("سعيد"));
    const qint64 code = add(QStringLiteral("سعيدي"), QStringLiteral("0912"));
    {
        // The form is created in its own block, so it is destroyed before the stored row is loaded
        // again below.
        ui::frm_THesab_Edit form(t->session(), t->prompter(), code);
        showActive(&form);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("  ويرايش مشخصات طرف حساب"));
        EXPECT_EQ(child<QLineEdit>(&form, "T2")->text(), QStringLiteral("سعيدي"));
        EXPECT_EQ(child<QLineEdit>(&form, "T5")->text(), QStringLiteral("0912"));
        auto *name = child<QLineEdit>(&form, "T2");
        name->setFocus();
        // Enter in the name field moves focus to the next field, T3, instead of saving.
        QTest::keyClick(name, Qt::Key_Return);
        EXPECT_TRUE(child<QLineEdit>(&form, "T3")->hasFocus());
        typeInto(child<QLineEdit>(&form, "T3"), QStringLiteral("شرکت"));
        child<QPushButton>(&form, "cmd_Save")->click();
        // A save that changes only the company asks nothing and accepts the dialog.
        EXPECT_TRUE(t->prompter().shown().isEmpty());
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    EXPECT_EQ(accounts().load(code)->fields.company, QStringLiteral("شرکت"));

    ui::frm_THesab_Edit form(t->session(), t->prompter(), code);
    form.show();
    auto *name = child<QLineEdit>(&form, "T2");
    // Renaming to the other account's name triggers the similar-name question. A "no" keeps the
    // stored name unchanged.
    name->setText(QStringLiteral("سعيد"));
    t->prompter().answer(QStringLiteral("خير"));
    child<QPushButton>(&form, "cmd_Save")->click();
    EXPECT_EQ(t->prompter().shown().size(), 1);
    EXPECT_EQ(accounts().load(code)->fields.fullName, QStringLiteral("سعيدي"));
}

TEST_F(AccountScreens, ThePictureFallsBackToTheDefaultImage)
{
    ui::frm_THesab_Add form(t->session(), t->prompter());
    form.show();
    auto *picture = child<widgets::PhotoBox>(&form, "Pic");
    // A new form starts with the default picture.
    EXPECT_TRUE(picture->showsDefault());
    // The chooser returns a path that does not exist. The picture stays the default, and the saved
    // account has an empty pic field.
    form.setPictureChooser([](QWidget *) { return QStringLiteral("/no/such/picture.jpg"); });
    child<QPushButton>(&form, "cmd_Pic")->click();
    typeInto(child<QLineEdit>(&form, "T2"), QStringLiteral("نو"));
    child<QPushButton>(&form, "cmd_Save")->click();
    EXPECT_EQ(accounts().load(form.savedCode())->fields.pic, QString());

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("face.png"));
    // A small real image is written so the edit form can show it and store its path.
    QImage(20, 20, QImage::Format_RGB32).save(file);
    ui::frm_THesab_Edit edit(t->session(), t->prompter(), form.savedCode());
    edit.setPictureChooser([file](QWidget *) { return file; });
    child<QPushButton>(&edit, "cmd_Pic")->click();
    EXPECT_FALSE(child<widgets::PhotoBox>(&edit, "Pic")->showsDefault());
    child<QPushButton>(&edit, "cmd_Save")->click();
    // The stored value is the chosen file path.
    EXPECT_EQ(accounts().load(form.savedCode())->fields.pic, file);

    // A stored picture that is gone shows the default one; cmd_Del returns to the default for good.
    QFile::remove(file);
    // The file is removed before this form is built. The form falls back to the default picture,
    // and cmd_Del followed by a save clears the stored path.
    ui::frm_THesab_Edit again(t->session(), t->prompter(), form.savedCode());
    EXPECT_TRUE(child<widgets::PhotoBox>(&again, "Pic")->showsDefault());
    child<QPushButton>(&again, "cmd_Del")->click();
    child<QPushButton>(&again, "cmd_Save")->click();
    EXPECT_EQ(accounts().load(form.savedCode())->fields.pic, QString());
}
