// The backup and restore commands as the user meets them (the dialogs, the questions and the
// messages), and the exit screen frm_Exit: its options, the automatic backup, the clean-up of
// unfinished waybill rows, Cancel, Esc and F2.
#include "core/Backup.h"
#include "core/FiscalYears.h"
#include "core/Restore.h"
#include "core/ui/BackupRestore.h"
#include "core/ui/frm_Exit.h"
#include "db/Query.h"
#include "fixtures/TestSession.h"

#include <QDir>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavo;
namespace backup = core::backup;
namespace restore = core::restore;

namespace {

// Answers the file dialogs from a script and records how they were opened.
class ScriptedChooser : public ui::FileChooser {
public:
    // One record per dialog opened: its title, the starting folder, the proposed file name and the
    // filter.
    struct Opened {
        QString title, folder, proposed, filter;
    };
    QString answer;
    QList<Opened> opened;

    QString save(QWidget *, const QString &title, const QString &folder, const QString &proposed, const QString &filter) override
    {
        // Both dialog kinds record how they were opened and return the same scripted answer, so a
        // test sets the answer once before the call.
        opened.append({title, folder, proposed, filter});
        return answer;
    }
    QString open(QWidget *, const QString &title, const QString &folder, const QString &proposed, const QString &filter) override
    {
        opened.append({title, folder, proposed, filter});
        return answer;
    }
};

class BackupScreensTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        t = test::TestSession::create();
        ASSERT_TRUE(t);
    }
    // Each call builds new commands that share the fixture's chooser, so chooser.opened
    // accumulates across calls within a test.
    ui::BackupRestore commands() { return ui::BackupRestore(t->session(), t->prompter(), nullptr, chooser); }
    qint64 count(db::Database &db, const QString &sql, const QVariantList &values = {})
    {
        // On a failed query the failure and its detail are recorded, and -1 is returned.
        auto n = db::scalar(db, sql, values);
        EXPECT_TRUE(n) << n.status().detail().toStdString();
        return n ? n.value() : -1;
    }
    qint64 waybills(const QString &file, const QString &number)
    {
        // Opens the given SQLite file directly, either the live database or a backup, and counts
        // its waybill rows with the given number. It returns -1 if the file cannot be opened.
        auto db = db::Database::open(db::Location::sqlite(file));
        EXPECT_TRUE(db);
        return db ? count(*db.value(), QStringLiteral("SELECT COUNT(*) FROM tbl_Barname_Group WHERE ID_Barname = ?"), {number}) : -1;
    }
    void addWaybill(const QString &number)
    {
        // Inserts a waybill group row with only its number, to mark the live data so a test can
        // tell which copy it is reading.
        ASSERT_TRUE(db::insertRow(t->db(), QStringLiteral("tbl_Barname_Group"), {{QStringLiteral("ID_Barname"), number}}));
    }

    std::unique_ptr<test::TestSession> t;
    ScriptedChooser chooser;
    QTemporaryDir dir;
};

} // namespace

TEST_F(BackupScreensTest, BackupProposesItsNameInTheBackupFolderAndReportsAndLogsIt)
{
    // A fixed time is passed in, so the proposed file name is the same on every run.
    const QDateTime now(QDate(2026, 5, 1), QTime(9, 15));
    // Last_Backup is set to an old value, so its update by a successful backup can be seen below.
    ASSERT_TRUE(db::Query(t->db(), QStringLiteral("UPDATE tbl_Setting SET Last_Backup = '2000-01-01'")).exec());

    // Cancelling the dialog does nothing.
    EXPECT_FALSE(commands().backUp(now));
    ASSERT_EQ(chooser.opened.size(), 1);
    EXPECT_EQ(chooser.opened[0].title, QStringLiteral("پشتيبان گيري از اطلاعات"));
    // With no Backup_Path set, the dialog starts in the session's backup folder.
    EXPECT_EQ(chooser.opened[0].folder, t->session().folder().backupFolder());
    EXPECT_EQ(chooser.opened[0].proposed, QStringLiteral("Transport_Sal1405_14050211_0915"));
    EXPECT_EQ(chooser.opened[0].filter, QStringLiteral("(*.Tavo Database Backup) (*.bak)"));
    EXPECT_TRUE(t->prompter().shown().isEmpty());
    const QString logged = QStringLiteral("SELECT COUNT(*) FROM tbl_Process WHERE Sharh = ?");
    EXPECT_EQ(count(t->db(), logged, {backup::logText()}), 0);

    // The folder of Backup_Path, when there is one.
    ASSERT_TRUE(db::Query(t->db(), QStringLiteral("UPDATE tbl_Setting SET Backup_Path = ?")).bind(dir.path() + QLatin1Char('/')).exec());
    chooser.answer = dir.filePath(QStringLiteral("Transport_Sal1405_14050211_0915.bak"));
    EXPECT_TRUE(commands().backUp(now));
    // With Backup_Path set, the dialog starts in exactly that string, trailing slash included.
    EXPECT_EQ(chooser.opened[1].folder, dir.path() + QLatin1Char('/'));
    EXPECT_EQ(t->prompter().lastTitle(), QStringLiteral("پشتيبان گيري"));
    EXPECT_EQ(t->prompter().lastText(), QStringLiteral(".عمليات پشتيبان گيري با موفقيت انجام شد"));
    // The success log row's text carries a leading space, and Last_Backup now holds the day of the
    // given time.
    EXPECT_EQ(count(t->db(), logged, {QStringLiteral(" پشتيبان گيري از اطلاعات")}), 1);
    EXPECT_EQ(count(t->db(), QStringLiteral("SELECT COUNT(*) FROM tbl_Setting WHERE Last_Backup = '2026-05-01'")), 1);
    // The written file passes the backup check.
    EXPECT_TRUE(backup::verify(chooser.answer));

    // A file of another kind at the chosen name is not replaced.
    chooser.answer = dir.filePath(QStringLiteral("letter.bak"));
    QFile letter(chooser.answer);
    ASSERT_TRUE(letter.open(QIODevice::WriteOnly));
    letter.write("Dear sir");
    letter.close();
    // An existing file that is not a backup is left in place. The failure message starts with its
    // own line followed by a newline, and the log count stays at one.
    EXPECT_FALSE(commands().backUp(now));
    EXPECT_TRUE(t->prompter().lastText().startsWith(QStringLiteral(".عمليات پشتيبان گيري با مشکل مواجه شده است\n")));
    EXPECT_EQ(count(t->db(), logged, {backup::logText()}), 1);
}

TEST_F(BackupScreensTest, RestoreAsksChecksKeepsTheYearAndReplacesIt)
{
    const QString saved = dir.filePath(QStringLiteral("saved.bak"));
    // The snapshot is taken before waybill 601 is added, so the backup lacks it and the live
    // database has it.
    ASSERT_TRUE(backup::snapshot(t->session().databasePath, saved));
    addWaybill(QStringLiteral("601"));

    // "خير" to the question stops before the dialog.
    t->prompter().answer(QStringLiteral("خير"));
    EXPECT_FALSE(commands().restore());
    ASSERT_EQ(t->prompter().shown().size(), 1);
    EXPECT_EQ(t->prompter().shown()[0].text, restore::questionText());
    EXPECT_EQ(t->prompter().shown()[0].defaultCaption(), QStringLiteral("خير"));
    EXPECT_TRUE(chooser.opened.isEmpty());

    // A file that is not a backup: its check's message, and the year goes on as it was.
    chooser.answer = dir.filePath(QStringLiteral("notes.bak"));
    QFile notes(chooser.answer);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("notes");
    notes.close();
    t->prompter().clear();
    // A file that is not a backup fails its check. The message begins with the failure text and
    // the check's line, and the live database still holds 601.
    EXPECT_FALSE(commands().restore());
    ASSERT_EQ(chooser.opened.size(), 1);
    EXPECT_EQ(chooser.opened[0].title, QStringLiteral("بازيابي اطلاعات"));
    EXPECT_EQ(chooser.opened[0].proposed, QStringLiteral("Transport_"));
    EXPECT_TRUE(t->prompter().lastText().startsWith(restore::failedMessage() + QStringLiteral("\nبررسي نوع فايل")));
    EXPECT_EQ(count(t->db(), QStringLiteral("SELECT COUNT(*) FROM tbl_Barname_Group WHERE ID_Barname = '601'")), 1);

    chooser.answer = saved;
    t->prompter().clear();
    // Restoring the real backup succeeds and replaces the live data, so 601 is gone.
    ASSERT_TRUE(commands().restore());
    EXPECT_EQ(t->prompter().lastTitle(), QStringLiteral("بازيابي اطلاعات پشتيبان"));
    EXPECT_EQ(t->prompter().lastText(), restore::succeededMessage());
    EXPECT_EQ(waybills(t->session().databasePath, QStringLiteral("601")), 0);
    // The restore keeps the replaced data as exactly one Before_Restore_*.bak in the backup
    // folder, and that copy still holds 601.
    const QStringList kept = QDir(t->session().folder().backupFolder()).entryList({QStringLiteral("Before_Restore_*.bak")});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(waybills(t->session().folder().backupFolder() + kept[0], QStringLiteral("601")), 1);
}

TEST_F(BackupScreensTest, ABackupOfAnotherYearIsRestoredOnlyWhenTheUserConfirmsThatYear)
{
    const QString other = dir.filePath(QStringLiteral("1404.bak"));
    ASSERT_TRUE(backup::snapshot(t->session().databasePath, other));
    {
        // The copy is changed to another fiscal year. Switching its journal mode to DELETE before
        // the handle closes leaves the change in the single file that restore reads.
        auto db = db::Database::open(db::Location::sqlite(other));
        ASSERT_TRUE(db);
        ASSERT_TRUE(db.value()->execute(QStringLiteral("UPDATE tbl_Sal_Mali SET Sal = '1404'")));
        ASSERT_TRUE(db.value()->execute(QStringLiteral("PRAGMA journal_mode=DELETE")));
    }
    chooser.answer = other;
    // The answers are used in order: "yes" to the first question, then "no" to the other-year
    // question.
    t->prompter().answer(QStringLiteral("بله"));
    t->prompter().answer(QStringLiteral("خير"));
    EXPECT_FALSE(commands().restore());
    // Three prompts are expected: the first question, the other-year question with "no" as its
    // default, and a refusal that names the file and both years. The live year is unchanged.
    ASSERT_EQ(t->prompter().shown().size(), 3);
    EXPECT_EQ(t->prompter().shown()[1].text, restore::otherYearQuestion(QStringLiteral("1404"), QStringLiteral("1405")));
    EXPECT_EQ(t->prompter().shown()[1].defaultCaption(), QStringLiteral("خير"));
    EXPECT_EQ(t->prompter().shown()[2].text, restore::otherYearRefusal(other, QStringLiteral("1404"), QStringLiteral("1405")));
    EXPECT_EQ(core::yearstate::yearOf(t->db()), QStringLiteral("1405"));

    t->prompter().clear();
    // Two "yes" answers get through both questions, and the live database then carries the
    // backup's year.
    t->prompter().answer(QStringLiteral("بله"));
    t->prompter().answer(QStringLiteral("بله"));
    ASSERT_TRUE(commands().restore());
    auto restored = db::Database::open(db::Location::sqlite(t->session().databasePath));
    ASSERT_TRUE(restored);
    EXPECT_EQ(core::yearstate::yearOf(*restored.value()), QStringLiteral("1404"));
}

class ExitScreenTest : public ::testing::TestWithParam<db::Engine> {
protected:
    void SetUp() override
    {
        // Each test runs once for each database engine, through the parameter.
        t = test::TestSession::create(GetParam());
        ASSERT_TRUE(t);
        screen = std::make_unique<ui::frm_Exit>(t->session(), t->prompter());
        // A zero tick interval and a fixed clock make the exit steps run without waiting, and make
        // the automatic backup's name the same on every run.
        screen->setTickInterval(0);
        screen->setClock([] { return QDateTime(QDate(2026, 5, 1), QTime(17, 45)); });
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    }
    template <typename T>
    T *control(const char *name)
    {
        auto *w = screen->findChild<T *>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    // Waybill rows left by an interrupted entry, and one finished waybill.
    void leaveUnfinishedRows()
    {
        ASSERT_TRUE(db::insertRow(t->db(), QStringLiteral("tbl_Barname_Group"), {{QStringLiteral("Tarikh"), QStringLiteral("1405/02/10")}}));
        ASSERT_TRUE(db::insertRow(t->db(), QStringLiteral("tbl_Barname_Group"), {{QStringLiteral("ID_Barname"), QStringLiteral("7")}}));
    }
    qint64 waybillRows()
    {
        auto n = db::scalar(t->db(), QStringLiteral("SELECT COUNT(*) FROM tbl_Barname_Group"));
        // Returns -1 if the count query fails, so that case cannot be mistaken for an empty table.
        return n ? n.value() : -1;
    }
    QStringList backups() const
    {
        // Lists only .bak files in the backup folder.
        return QDir(t->session().folder().backupFolder()).entryList({QStringLiteral("*.bak")}, QDir::Files);
    }

    std::unique_ptr<test::TestSession> t;
    std::unique_ptr<ui::frm_Exit> screen;
};

// The engines come from test::engines, and each one gets its own instance of every test.
INSTANTIATE_TEST_SUITE_P(Engines, ExitScreenTest, ::testing::ValuesIn(test::engines()));

TEST_P(ExitScreenTest, ExitWithAutomaticBackupRunsTheStepsAndEnds)
{
    // Only the SQLite engine has a local file to back up.
    const bool local = GetParam() == db::Engine::SQLite;
    leaveUnfinishedRows();
    auto *withBackup = control<QRadioButton>("Opt2");
    ASSERT_TRUE(withBackup);
    // A shared server's database is not backed up from a seat.
    EXPECT_EQ(withBackup->isEnabled(), local);
    EXPECT_TRUE(control<QRadioButton>("Opt1")->isChecked());
    withBackup->setChecked(true);
    QSignalSpy accepted(screen.get(), &QDialog::accepted);
    QTest::mouseClick(control<QPushButton>("cmd_OK"), Qt::LeftButton);
    // While the steps run Cancel is disabled. The test waits up to 30 seconds for the dialog to
    // accept.
    EXPECT_FALSE(control<QPushButton>("cmd_Cancel")->isEnabled());
    ASSERT_TRUE(accepted.wait(30000));
    // The progress bar ends at 100, and of the two waybill rows only the one with a number
    // remains.
    EXPECT_EQ(control<QProgressBar>("PB")->value(), 100);
    EXPECT_EQ(waybillRows(), 1);   // the unfinished row went; the finished waybill stays
    if (local) {
        // On SQLite exactly one automatic backup is written, its name built from the fixed clock,
        // and no message is shown.
        EXPECT_EQ(backups(), QStringList{QStringLiteral("Auto_Transport_Sal1405_14050211_1745.bak")});
        EXPECT_TRUE(t->prompter().shown().isEmpty());
    }
}

TEST_P(ExitScreenTest, CancelAndEscGoBackAndF2OnAnOptionExits)
{
    leaveUnfinishedRows();
    QSignalSpy rejected(screen.get(), &QDialog::rejected);
    QTest::mouseClick(control<QPushButton>("cmd_Cancel"), Qt::LeftButton);
    // Cancel rejects the dialog at once.
    EXPECT_EQ(rejected.size(), 1);

    screen->show();
    QTest::keyClick(screen.get(), Qt::Key_Escape);
    EXPECT_EQ(rejected.size(), 2);
    // Esc also rejects. Neither run the steps, so both waybill rows are still there.
    EXPECT_EQ(waybillRows(), 2);

    screen->show();
    QSignalSpy accepted(screen.get(), &QDialog::accepted);
    auto *exitOnly = control<QRadioButton>("Opt1");
    exitOnly->setFocus();
    // Only the key release of F2 is sent, with the exit-only option focused, and the dialog is
    // still accepted.
    QTest::keyRelease(exitOnly, Qt::Key_F2);
    ASSERT_TRUE(accepted.wait(30000));
    // Exit without a backup writes no .bak file.
    EXPECT_TRUE(backups().isEmpty());
    // Once the steps run, Esc no longer goes back.
    EXPECT_EQ(rejected.size(), 2);
}
