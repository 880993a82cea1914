// The users, permissions, settings, print settings, network and calendar screens driven through
// their controls, as a user would.
#include "core/Authentication.h"
#include "core/FiscalYears.h"
#include "core/OfficeSettings.h"
#include "core/ServerConnection.h"
#include "core/ServerOffice.h"
#include "core/Startup.h"
#include "util/JalaliDate.h"
#include "util/VisualText.h"
#include "core/Users.h"
#include "core/ui/UserForms.h"
#include "core/ui/frm_Calander.h"
#include "core/ui/frm_Network.h"
#include "core/ui/frm_Permissions.h"
#include "core/ui/frm_Print_Setting.h"
#include "core/ui/frm_Setting.h"
#include "core/ui/frm_User.h"
#include "db/Permissions.h"
#include "db/Query.h"
#include "fixtures/TestSession.h"
#include "widgets/JalaliCalendarWidget.h"
#include "widgets/MoneyEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavo;

namespace {

template <typename T>
T *child(QWidget *parent, const char *name)
{
    T *w = parent->findChild<T *>(QString::fromLatin1(name));
    EXPECT_TRUE(w) << "no control " << name;
    return w;
}

void click(QWidget *parent, const char *button)
{
    if (auto *b = child<QPushButton>(parent, button))
        b->click();
}

void typeInto(QWidget *w, const QString &text)
{
    w->setFocus();
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

class Screens : public ::testing::Test {
protected:
    void SetUp() override
    {
        t = test::TestSession::create();
        ASSERT_TRUE(t);
    }
    core::Session &session() { return t->session(); }
    test::ScriptedPrompter &prompter() { return t->prompter(); }
    core::OfficeSettings settings()
    {
        auto s = core::OfficeSettings::load(t->db());
        EXPECT_TRUE(s);
        return s ? s.value() : core::OfficeSettings();
    }
    qint64 addUser(const QString &name)
    {
        auto id = core::Users(session()).create(name, QStringLiteral("pw"));
        EXPECT_TRUE(id) << id.message().toStdString();
        return id ? id.value() : 0;
    }
    std::unique_ptr<test::TestSession> t;
};

// ---- users ----------------------------------------------------------------------------------

TEST_F(Screens, UserDeletionRefusalsShowTheirMessagesExactly)
{
    const qint64 second = addUser(QStringLiteral("دوم"));
    struct Case {
        const char *what;
        qint64 currentUser;
        qint64 selected;
        QString message;
    };
    const Case cases[] = {
        {"administrator", second, core::Users::AdministratorId, QStringLiteral(".امکان حذف کاربر   'مدير'   وجود ندارد")},
        {"current user", second, second, QStringLiteral(".امکان حذف کاربر جاري وجود ندارد")},
    };
    for (const Case &c : cases) {
        session().userId = c.currentUser;
        ui::frm_User screen(session(), prompter());
        ASSERT_TRUE(screen.selectUser(c.selected)) << c.what;
        prompter().clear();
        prompter().answer(QStringLiteral("بله"));
        click(&screen, "cmd_Del");
        ASSERT_EQ(prompter().shown().size(), 2) << c.what;
        EXPECT_EQ(prompter().shown().at(0).title, QStringLiteral("حذف كاربر")) << c.what;
        EXPECT_EQ(prompter().shown().at(1).text, c.message) << c.what;
        EXPECT_EQ(screen.model()->rowCount(), 2) << c.what;
    }

    // The last user: a year whose only user is not the administrator.
    db::Query q(t->db(), QStringLiteral("DELETE FROM tbl_Users WHERE ID <> ?"));
    q.bind(second);
    ASSERT_TRUE(q.exec());
    session().userId = second;
    ui::frm_User screen(session(), prompter());
    prompter().clear();
    prompter().answer(QStringLiteral("بله"));
    click(&screen, "cmd_Del");
    EXPECT_EQ(prompter().lastText(), QStringLiteral(".كـاربـر گرامي؛  شما بايد حداقل يـك كاربر داشته بـاشيد"));
}

TEST_F(Screens, UserDeletionAsksFirstAndDeletesOnYes)
{
    const qint64 gone = addUser(QStringLiteral("رفتني"));
    ui::frm_User screen(session(), prompter());
    ASSERT_TRUE(screen.selectUser(gone));
    prompter().answer(QStringLiteral("خير"));
    click(&screen, "cmd_Del");
    EXPECT_EQ(screen.model()->rowCount(), 2);

    prompter().answer(QStringLiteral("بله"));
    click(&screen, "cmd_Del");
    EXPECT_EQ(screen.model()->rowCount(), 1);
    EXPECT_FALSE(core::Users(session()).find(gone));
    // The selection goes back to the user who is working.
    EXPECT_EQ(screen.selectedId(), session().userId);
}

TEST_F(Screens, NewUserFormSavesAndTheListSelectsTheNewUser)
{
    ui::frm_User screen(session(), prompter());
    click(&screen, "cmd_Add");
    auto *form = screen.findChild<ui::frm_New_User *>();
    ASSERT_TRUE(form);
    click(form, "cmd_Save");
    EXPECT_EQ(prompter().lastText(), QStringLiteral(".نوشتن نام کاربري و کلمه عبور اجباري مي باشد"));
    EXPECT_TRUE(form->isVisible());

    typeInto(child<QLineEdit>(form, "T1"), QStringLiteral("سارا"));
    typeInto(child<QLineEdit>(form, "T2"), QStringLiteral("s3cret"));
    click(form, "cmd_Save");
    QCoreApplication::processEvents();
    ASSERT_EQ(screen.model()->rowCount(), 2);
    const auto *selected = screen.model()->at(screen.grid()->currentIndex().row());
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->displayName, QStringLiteral(" سارا"));
    EXPECT_TRUE(core::Authentication(t->db()).login(QStringLiteral("سارا"), QStringLiteral("s3cret")));
}

TEST_F(Screens, EditUserFormNeverShowsThePasswordAndAnEmptyBoxKeepsIt)
{
    const qint64 id = addUser(QStringLiteral("حسن"));
    ui::frm_Edit_User form(id, session(), prompter());
    auto *name = child<QLineEdit>(&form, "T1");
    auto *password = child<QLineEdit>(&form, "T2");
    EXPECT_EQ(name->text(), QStringLiteral("حسن"));
    EXPECT_TRUE(password->text().isEmpty());
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    name->setText(QStringLiteral("حسن کريمي"));
    click(&form, "cmd_Save");
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(core::Authentication(t->db()).login(QStringLiteral("حسن کريمي"), QStringLiteral("pw")));
}

// ---- permissions -------------------------------------------------------------------------------

TEST_F(Screens, PermissionBoxesCarryTheirCaptionsAndOneClearedBoxRestrictsTheUser)
{
    const qint64 id = addUser(QStringLiteral("محدود"));
    ui::frm_Permissions screen(id, session(), prompter());
    const QStringList &captions = db::permissionCaptions();
    for (int i = 0; i < captions.size(); ++i) {
        auto *box = screen.findChild<QCheckBox *>(QStringLiteral("Chk%1").arg(i + 1));
        ASSERT_TRUE(box) << i + 1;
        EXPECT_EQ(box->text(), captions.at(i)) << i + 1;
        EXPECT_TRUE(box->isChecked()) << i + 1;
    }
    EXPECT_EQ(screen.roleText(), QStringLiteral(" مدير سيستم"));

    child<QCheckBox>(&screen, "Chk20")->click();   // P_D&P
    EXPECT_EQ(screen.roleText(), QStringLiteral(" کاربر محدود"));
    click(&screen, "cmd_Save");
    EXPECT_EQ(core::Users(session()).find(id)->role, QStringLiteral(" کاربر محدود"));
    auto granted = core::Users(session()).permissions(id);
    ASSERT_TRUE(granted);
    EXPECT_FALSE(granted->at(19));
    EXPECT_EQ(std::count(granted->begin(), granted->end(), false), 1);

    ui::frm_Permissions again(id, session(), prompter());
    EXPECT_FALSE(child<QCheckBox>(&again, "Chk20")->isChecked());
    click(&again, "cmd_ClearAll");
    EXPECT_EQ(again.roleText(), QStringLiteral(" کاربر محدود"));
    click(&again, "cmd_SelectAll");
    EXPECT_EQ(again.roleText(), QStringLiteral(" مدير سيستم"));
    click(&again, "cmd_Save");
    EXPECT_EQ(core::Users(session()).find(id)->role, QStringLiteral(" مدير سيستم"));
}

TEST_F(Screens, PermissionCancelWritesNothing)
{
    const qint64 id = addUser(QStringLiteral("بي تغيير"));
    ui::frm_Permissions screen(id, session(), prompter());
    click(&screen, "cmd_ClearAll");
    click(&screen, "cmd_Cancel");
    EXPECT_EQ(core::Users(session()).find(id)->role, QStringLiteral(" مدير سيستم"));
}

// ---- general settings ---------------------------------------------------------------------------

TEST_F(Screens, PremiumListEntriesEditTheirOwnColumnsAndTheLastIsTheSeventeenth)
{
    ui::frm_Setting screen(session(), prompter());
    auto *list = child<QComboBox>(&screen, "CboBime");
    auto *amount = child<widgets::MoneyEdit>(&screen, "M_Bime");
    ASSERT_EQ(list->count(), 17);
    EXPECT_EQ(list->itemText(16), QStringLiteral("ارزش کالا تا 1/000/000/000"));

    list->setCurrentIndex(16);
    amount->selectAll();
    typeInto(amount, QStringLiteral("۲۵۰۰۰۰"));   // Persian digits
    EXPECT_EQ(amount->text(), QStringLiteral("250,000"));
    list->setCurrentIndex(0);
    amount->selectAll();
    typeInto(amount, QStringLiteral("12000"));
    list->setCurrentIndex(16);
    EXPECT_EQ(amount->value(), Money::fromRials(250'000));
    list->setCurrentIndex(0);
    EXPECT_EQ(amount->value(), Money::fromRials(12'000));

    click(&screen, "cmd_OK");
    db::Query q(t->db(), QStringLiteral("SELECT \"K_1/000/000/000\" AS Last, \"K_200/000/000\" AS First, "
                                        "\"K_950/000/000\" AS Other FROM tbl_Setting"));
    ASSERT_TRUE(q.exec());
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.money(QStringLiteral("Last")), Money::fromRials(250'000));
    EXPECT_EQ(q.money(QStringLiteral("First")), Money::fromRials(12'000));
    EXPECT_EQ(q.money(QStringLiteral("Other")), Money());
}

TEST_F(Screens, CheckBoxesEnableTheirFields)
{
    ui::frm_Setting screen(session(), prompter());
    const struct {
        const char *check;
        QStringList fields;
    } cases[] = {
        {"chkBackup", {QStringLiteral("Backup_Day")}},
        {"chkBadane", {QStringLiteral("Bime_Badane_Day")}},
        {"chkSales", {QStringLiteral("Bime_Sales_Day")}},
        {"chkPic", {QStringLiteral("T4"), QStringLiteral("cmd_Pic")}},
        {"chkOgat", {QStringLiteral("CboCity")}},
    };
    for (const auto &c : cases) {
        auto *check = child<QCheckBox>(&screen, c.check);
        for (bool on : {true, false}) {
            check->setChecked(on);
            for (const QString &field : c.fields)
                EXPECT_EQ(screen.findChild<QWidget *>(field)->isEnabled(), on) << c.check << " " << field.toStdString();
        }
    }
}

TEST_F(Screens, EveryGeneralFieldIsWrittenOnOkAndNothingOnCancel)
{
    {
        ui::frm_Setting screen(session(), prompter());
        child<QCheckBox>(&screen, "chkBadane")->setChecked(true);
        child<QLineEdit>(&screen, "Bime_Badane_Day")->setText(QStringLiteral("30"));
        child<QCheckBox>(&screen, "chkOgat")->setChecked(true);
        auto *city = child<QComboBox>(&screen, "CboCity");
        ASSERT_GT(city->count(), 2);
        city->setCurrentIndex(2);
        child<QLineEdit>(&screen, "D_Karag")->setText(QStringLiteral("7.5"));
        child<widgets::MoneyEdit>(&screen, "M_Darai")->setValue(Money::fromRials(5'000'000));
        click(&screen, "cmd_Cancel");
    }
    EXPECT_EQ(settings().bodyInsuranceDays, 15);

    ui::frm_Setting screen(session(), prompter());
    child<QCheckBox>(&screen, "chkBadane")->setChecked(true);
    child<QLineEdit>(&screen, "Bime_Badane_Day")->setText(QStringLiteral("30"));
    child<QCheckBox>(&screen, "chkOgat")->setChecked(true);
    auto *city = child<QComboBox>(&screen, "CboCity");
    city->setCurrentIndex(2);
    const QString chosenCity = city->currentText();
    child<QLineEdit>(&screen, "D_Karag")->setText(QStringLiteral("7.5"));
    child<QLineEdit>(&screen, "D_Payane")->setText(QStringLiteral("2"));
    child<widgets::MoneyEdit>(&screen, "M_Darai")->setValue(Money::fromRials(5'000'000));
    child<QCheckBox>(&screen, "chkLang")->setChecked(true);
    click(&screen, "cmd_OK");
    EXPECT_EQ(screen.result(), QDialog::Accepted);
    const core::OfficeSettings s = settings();
    EXPECT_TRUE(s.bodyInsuranceWarning);
    EXPECT_EQ(s.bodyInsuranceDays, 30);
    EXPECT_TRUE(s.prayerTimes);
    EXPECT_EQ(s.prayerCity, chosenCity);
    EXPECT_DOUBLE_EQ(s.garagePercent, 7.5);
    EXPECT_DOUBLE_EQ(s.terminalPercent, 2);
    EXPECT_EQ(s.assetAmount, Money::fromRials(5'000'000));
    EXPECT_TRUE(s.persianKeyboard);
}

TEST_F(Screens, BadNumbersAreRefusedAndNothingIsWritten)
{
    const struct {
        const char *box;
        const char *text;
        const char *check;
    } cases[] = {
        {"Backup_Day", "0", "chkBackup"},
        {"Bime_Sales_Day", "", "chkSales"},
        {"D_Karag", "150", nullptr},
        {"D_Payane", "100.5", nullptr},
    };
    for (const auto &c : cases) {
        ui::frm_Setting screen(session(), prompter());
        if (c.check)
            child<QCheckBox>(&screen, c.check)->setChecked(true);
        child<QLineEdit>(&screen, c.box)->setText(QString::fromUtf8(c.text));
        prompter().clear();
        click(&screen, "cmd_OK");
        EXPECT_EQ(prompter().shown().size(), 1) << c.box;
        EXPECT_NE(screen.result(), QDialog::Accepted) << c.box;
    }
    EXPECT_DOUBLE_EQ(settings().garagePercent, 0);
}

TEST_F(Screens, ChosenBackupFolderGetsATrailingSeparator)
{
    ui::frm_Setting screen(session(), prompter());
    screen.setAskers({[](QWidget *) { return QStringLiteral("/media/usb/پشتيبان"); }, {}, {}});
    click(&screen, "cmd_Backup");
    EXPECT_EQ(child<QLineEdit>(&screen, "Backup_Path")->text(), QStringLiteral("/media/usb/پشتيبان/"));
    child<QLineEdit>(&screen, "Backup_Path")->setText(QStringLiteral("/srv/typed"));
    click(&screen, "cmd_OK");
    EXPECT_EQ(settings().backupPath, QStringLiteral("/srv/typed/"));
}

TEST_F(Screens, APictureThatCannotBeLoadedIsReportedAndTheSettingsAreStillSaved)
{
    QTemporaryDir dir;
    const QString broken = dir.path() + QStringLiteral("/broken.jpg");
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();

    ui::frm_Setting screen(session(), prompter());
    screen.setAskers({{}, [&](QWidget *) { return broken; }, {}});
    QSignalSpy background(&screen, &ui::frm_Setting::backgroundChanged);
    child<QCheckBox>(&screen, "chkPic")->setChecked(true);
    click(&screen, "cmd_Pic");
    EXPECT_EQ(child<QLineEdit>(&screen, "T4")->text(), broken);
    click(&screen, "cmd_OK");
    EXPECT_EQ(prompter().lastText(), QStringLiteral(".امکان بارگذاري تصوير از مسير مورد نظر وجود ندارد"));
    EXPECT_TRUE(settings().backgroundChange);
    EXPECT_EQ(settings().backgroundPath, broken);
    ASSERT_EQ(background.size(), 1);
    EXPECT_TRUE(background.first().first().toString().isEmpty());   // the default picture

    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    const QString good = dir.path() + QStringLiteral("/good.png");
    ASSERT_TRUE(picture.save(good));
    ui::frm_Setting again(session(), prompter());
    QSignalSpy changed(&again, &ui::frm_Setting::backgroundChanged);
    child<QLineEdit>(&again, "T4")->setText(good);
    prompter().clear();
    click(&again, "cmd_OK");
    EXPECT_TRUE(prompter().shown().isEmpty());
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.first().first().toString(), good);
}

TEST_F(Screens, TurningOnTheLoginCheckWithoutAPasswordAsksForOneFirst)
{
    core::Authentication auth(t->db());
    ASSERT_FALSE(auth.hasPassword(session().userId));
    {
        ui::frm_Setting screen(session(), prompter());
        screen.setAskers({{}, {}, [](QWidget *) { return std::optional<QString>(); }});
        auto *check = child<QCheckBox>(&screen, "chkPassword");
        check->click();
        EXPECT_FALSE(check->isChecked());   // refused: the box stays off
    }
    ui::frm_Setting screen(session(), prompter());
    int asked = 0;
    screen.setAskers({{}, {}, [&](QWidget *) {
                          ++asked;
                          return std::optional<QString>(QStringLiteral("رمز تازه"));
                      }});
    auto *check = child<QCheckBox>(&screen, "chkPassword");
    check->click();
    EXPECT_TRUE(check->isChecked());
    check->click();
    check->click();   // asked once only
    EXPECT_EQ(asked, 1);
    click(&screen, "cmd_OK");
    EXPECT_TRUE(settings().passwordCheck);
    EXPECT_TRUE(auth.login(QStringLiteral("مدير"), QStringLiteral("رمز تازه")));
}

TEST_F(Screens, RunAtStartWritesAndRemovesTheAutostartEntry)
{
    QTemporaryDir config;
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    const QString entry = config.path() + QStringLiteral("/autostart/tavo-transport.desktop");
    for (bool on : {true, false}) {
        ui::frm_Setting screen(session(), prompter());
        child<QCheckBox>(&screen, "chk_Start")->setChecked(on);
        click(&screen, "cmd_OK");
        EXPECT_EQ(settings().autoStart, on);
        EXPECT_EQ(QFile::exists(entry), on);
        if (on) {
            QFile f(entry);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            // The test session's data folder is not the default one, so it is named.
            EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral(" --data-dir ") + t->dataRoot()));
        }
    }
    if (saved.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", saved);
}

// ---- print settings and network -------------------------------------------------------------------

TEST_F(Screens, PrintSettingsOkSetsTheCurrencyWord)
{
    ui::frm_Print_Setting screen(session(), prompter());
    auto *unit = child<QLineEdit>(&screen, "T6");
    EXPECT_EQ(unit->text(), QStringLiteral("ريال"));
    unit->setText(QStringLiteral("تومان"));
    child<QLineEdit>(&screen, "Header1")->setText(QStringLiteral("باربري نمونه"));
    click(&screen, "cmd_OK");
    EXPECT_EQ(session().currencyWord, QStringLiteral("تومان"));
    auto p = core::PrintSettings::load(t->db());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->currencyWord, QStringLiteral("تومان"));
    EXPECT_EQ(p->header1, QStringLiteral("باربري نمونه"));
}

TEST_F(Screens, EnterMovesToTheNextBoxAndF2Confirms)
{
    ui::frm_Print_Setting screen(session(), prompter());
    screen.show();
    QApplication::setActiveWindow(&screen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    auto *unit = child<QLineEdit>(&screen, "T6");
    auto *header = child<QLineEdit>(&screen, "Header1");
    unit->setFocus();
    QTest::keyClick(unit, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), header);
    EXPECT_TRUE(screen.isVisible());   // Enter did not press a button
    header->setText(QStringLiteral("سطر تازه"));
    QTest::keyClick(header, Qt::Key_F2);
    EXPECT_EQ(screen.result(), QDialog::Accepted);
    EXPECT_EQ(core::PrintSettings::load(t->db())->header1, QStringLiteral("سطر تازه"));
}

TEST_F(Screens, NetworkScreenTestsTheAddressAndRefusesAPasswordInIt)
{
    ui::frm_Network screen(*t->settings(), session(), prompter());
    auto *connect = child<QCheckBox>(&screen, "chkConnect");
    auto *path = child<QLineEdit>(&screen, "T1");
    EXPECT_FALSE(path->isEnabled());
    connect->setChecked(true);
    EXPECT_TRUE(path->isEnabled());
    EXPECT_TRUE(child<QPushButton>(&screen, "cmd_Test")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(&screen, "cmd_Init")->isEnabled());
    // The help's example address reads left to right, as one piece, inside the Persian text.
    const QString example = visualtext::wholeLeftToRight(QStringLiteral("postgresql://server/tavo"));
    bool helped = false;
    for (const QLabel *label : screen.findChildren<QLabel *>())
        helped = helped || label->text().contains(example);
    EXPECT_TRUE(helped);

    auto *ok = child<QLabel>(&screen, "imgOK");
    auto *error = child<QLabel>(&screen, "imgError");
    auto *state = child<QLabel>(&screen, "lblState");
    // A file, even a fiscal year of ours, is not a server.
    path->setText(session().databasePath);
    click(&screen, "cmd_Test");
    EXPECT_TRUE(ok->isHidden());
    EXPECT_FALSE(error->isHidden());
    EXPECT_EQ(state->text(), core::serverconnection::sharedFileRefusal());

    path->setText(QStringLiteral("postgresql://office:secret@server/tavo"));
    click(&screen, "cmd_OK");
    EXPECT_EQ(prompter().lastText(), core::serverconnection::addressRefusal(path->text()));
    core::FiscalYearRegistry registry(*t->settings(), session().folder());
    EXPECT_FALSE(registry.network()->enabled);

    // An address that does not answer is kept only when the user says so after the warning.
    path->setText(QStringLiteral("postgresql://server/tavo"));
    prompter().clear();
    prompter().answer(QStringLiteral("خير"));
    click(&screen, "cmd_OK");
    ASSERT_EQ(prompter().shown().size(), 1);
    EXPECT_EQ(prompter().lastTitle(), core::titles::warning());
    EXPECT_TRUE(prompter().lastText().startsWith(core::serverconnection::failedText()));
    EXPECT_TRUE(prompter().lastText().endsWith(ui::frm_Network::unusableAddressQuestion()));
    EXPECT_FALSE(registry.network()->enabled);
    EXPECT_NE(screen.result(), QDialog::Accepted);

    prompter().answer(QStringLiteral("بله"));
    click(&screen, "cmd_OK");
    EXPECT_EQ(prompter().lastText(), ui::frm_Network::savedMessage());
    EXPECT_TRUE(registry.network()->enabled);
    EXPECT_EQ(registry.network()->serverPath, QStringLiteral("postgresql://server/tavo"));
}

// The administrator points the screen at the empty database made for the office and sets it up;
// the screen then finds it ready, and refuses a database that holds anything else.
TEST_F(Screens, NetworkScreenSetsUpAnEmptyServerAndRefusesAnyOther)
{
    if (test::pgServer().isEmpty())
        GTEST_SKIP() << "needs a PostgreSQL server (TAVO_TEST_PG)";
    auto empty = test::TempDatabase::create(db::Engine::PostgreSQL, test::TempDatabase::Content::Empty);
    auto other = test::TempDatabase::create(db::Engine::PostgreSQL, test::TempDatabase::Content::Empty);
    ASSERT_TRUE(empty && other);
    ASSERT_TRUE(other->db().execute(QStringLiteral("CREATE TABLE invoices (n INTEGER)")));

    ui::frm_Network screen(*t->settings(), session(), prompter());
    int asked = 0;
    screen.setPasswordAsker([&]() -> std::optional<QString> {
        ++asked;
        return QStringLiteral("secret");
    });
    child<QCheckBox>(&screen, "chkConnect")->setChecked(true);
    auto *path = child<QLineEdit>(&screen, "T1");
    auto *state = child<QLabel>(&screen, "lblState");

    path->setText(other->location().address);
    click(&screen, "cmd_Init");
    EXPECT_EQ(state->text(), core::office::notEmptyMessage());
    EXPECT_EQ(asked, 0);

    path->setText(empty->location().address);
    click(&screen, "cmd_Test");
    EXPECT_EQ(state->text(), core::office::emptyMessage());
    click(&screen, "cmd_Init");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(state->text(), ui::frm_Network::setUpText(core::Startup::yearOfDate(modDate::toJalali(QDate::currentDate()))));
    EXPECT_FALSE(child<QLabel>(&screen, "imgOK")->isHidden());
    click(&screen, "cmd_Test");
    EXPECT_EQ(state->text(), core::serverconnection::succeededText());
    click(&screen, "cmd_Init");
    EXPECT_EQ(state->text(), ui::frm_Network::alreadySetUpText());
    EXPECT_EQ(asked, 1);
}

// Leaving network mode is deliberate: the screen warns that local work never reaches the office,
// and Enter (or "no") keeps the seat on the server.
TEST_F(Screens, LeavingNetworkModeIsAskedWithAWarning)
{
    const QString server = QStringLiteral("postgresql://127.0.0.1:1/tavo");   // nobody answers there
    core::FiscalYearRegistry registry(*t->settings(), session().folder());
    for (const bool agreed : {false, true}) {
        ASSERT_TRUE(registry.saveNetwork({true, server}));
        prompter().clear();
        prompter().answer(agreed ? QStringLiteral("بله") : QStringLiteral("خير"));
        ui::frm_Network screen(*t->settings(), session(), prompter());
        child<QCheckBox>(&screen, "chkConnect")->setChecked(false);
        click(&screen, "cmd_OK");
        ASSERT_FALSE(prompter().shown().isEmpty());
        const auto &asked = prompter().shown().first();
        EXPECT_EQ(asked.text, core::serverconnection::leavingNetworkWarning());
        EXPECT_EQ(asked.defaultButton, 1) << "Enter keeps network mode";
        EXPECT_EQ(registry.network()->enabled, !agreed);
        EXPECT_EQ(registry.network()->serverPath, server);
    }
    // Network mode already off: nothing to warn about.
    prompter().clear();
    ui::frm_Network screen(*t->settings(), session(), prompter());
    click(&screen, "cmd_OK");
    EXPECT_FALSE(prompter().texts().contains(core::serverconnection::leavingNetworkWarning()));
}

// On the office's server the login stays on: the settings screen refuses to turn it off.
TEST_F(Screens, TheLoginCannotBeTurnedOffInNetworkMode)
{
    session().networkMode = true;
    ui::frm_Setting screen(session(), prompter());
    auto *check = child<QCheckBox>(&screen, "chkPassword");
    check->setChecked(true);
    check->click();
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(prompter().lastText(), core::OfficeSettings::loginAlwaysOnInNetwork());
    session().networkMode = false;
}

TEST_F(Screens, NetworkScreenInNetworkModeTestsAtOnce)
{
    if (test::pgServer().isEmpty())
        GTEST_SKIP() << "needs a PostgreSQL server (TAVO_TEST_PG)";
    auto office = test::TempDatabase::create(db::Engine::PostgreSQL, test::TempDatabase::Content::Empty);
    ASSERT_TRUE(office);
    ASSERT_TRUE(core::office::setUp(office->location().address, QStringLiteral("1405"), QStringLiteral("pw"), QDate(2026, 5, 1)));
    core::FiscalYearRegistry registry(*t->settings(), session().folder());
    ASSERT_TRUE(registry.saveNetwork({true, office->location().address}));
    ui::frm_Network screen(*t->settings(), session(), prompter());
    QCoreApplication::processEvents();
    EXPECT_FALSE(child<QLabel>(&screen, "imgOK")->isHidden());
}

// ---- calendar ----------------------------------------------------------------------------------

TEST_F(Screens, CalendarShowsTheOccasionOfTheChosenDayAndHidesItOtherwise)
{
    ui::frm_Calander screen(session());
    EXPECT_EQ(screen.calendar()->selectedDate(), modDate::today());
    auto *title = child<QLabel>(&screen, "LOnvan");
    auto *occasion = child<QLabel>(&screen, "LMonasebat");
    ASSERT_TRUE(screen.calendar()->setSelectedDate(QStringLiteral("1405/01/13")));
    EXPECT_FALSE(title->isHidden());
    EXPECT_EQ(occasion->text(), QStringLiteral("روز طبيعت (تعطيل)"));
    EXPECT_TRUE(screen.calendar()->isHoliday(13));
    ASSERT_TRUE(screen.calendar()->setSelectedDate(QStringLiteral("1405/01/14")));
    EXPECT_TRUE(title->isHidden());
    EXPECT_TRUE(occasion->isHidden());
}

} // namespace
