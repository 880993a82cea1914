// The backup, restore and check tasks of the command line, run as an administrator's script runs
// them: the program itself, its exit status and the line it prints.
#include "FileState.h"

#include "core/Backup.h"
#include "core/DataFolder.h"
#include "core/FolderRepair.h"
#include "db/Query.h"
#include "fixtures/ProgramRun.h"

#include <QDir>
#include <QLockFile>
#include <algorithm>
#include <functional>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavo;

using test::ProgramRun;
using test::runProgram;

TEST(BackupCommands, EachTaskPrintsOneLineAndSaysByItsStatusWhetherItWorked)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    const core::DataFolder folder(data);
    // The year is created by the program itself, and the assert stops the test here because every
    // case below needs this year database to exist.
    ASSERT_EQ(runProgram({QStringLiteral("--data-dir"), data, QStringLiteral("--create-year"), QStringLiteral("1405")}).status, 0);
    // The result is dereferenced without a check, which relies on the run above having registered
    // year 1405 in the folder.
    const QString year = *folder.yearDatabase(QStringLiteral("1405"));
    const QString chosen = dir.filePath(QStringLiteral("chosen.bak"));
    // A text file that only has a backup's extension: a backup must refuse to write over it and a
    // restore must refuse to read it, and its bytes are compared at the end.
    const QString text = dir.filePath(QStringLiteral("notes.bak"));
    test::writeFile(text, "my notes\n");
    // A ledger row without its voucher, written into the year after the backups below.
    auto spoil = [&] {
        // The year file is opened directly rather than through the program, so the bad row goes in
        // without any of the program's checks.
        auto db = db::Database::open(db::Location::sqlite(year));
        ASSERT_TRUE(db);
        // The row points at voucher 999, which the freshly created year does not hold, so the last
        // case's check has something to report.
        ASSERT_TRUE(db::insertRow(*db.value(), QStringLiteral("tbl_Moein"),
                                  {{QStringLiteral("ID_Sanad"), 999}, {QStringLiteral("No_THesab"), QStringLiteral("Customer")},
                                   {QStringLiteral("ID_THesab"), 1}}));
    };

    // Each case gives a label for failure output, the arguments that follow --data-dir, the exit
    // status it expects, a text the output must contain, and an optional step run just before the
    // program.
    struct Case {
        const char *what;
        QStringList arguments;
        int status;
        QString says;
        std::function<void()> before = {};
    };
    // All cases share one data folder, so their order matters: the chosen backup is written before
    // it is restored, and the spoiling case comes last so the earlier checks still see a sound
    // year. The first case matches only the start of the file name, because the date and time that
    // follow it change from run to run.
    const Case cases[] = {
        {"backup to the backup folder", {QStringLiteral("--backup")}, 0,
         QStringLiteral("پشتيبان در ") + folder.backupFolder() + QStringLiteral("Transport_Sal1405_")},
        {"backup to a chosen file", {QStringLiteral("--backup"), chosen}, 0, QStringLiteral("پشتيبان در %1 ذخيره شد.").arg(chosen)},
        {"backup over a file that is not ours", {QStringLiteral("--backup"), text}, 1,
         QStringLiteral("پشتيبان اين نرم افزار نيست")},
        {"check of sound years", {QStringLiteral("--check")}, 0, QStringLiteral("1405: سالم")},
        {"restore of a backup", {QStringLiteral("--restore"), chosen}, 0,
         QStringLiteral("%1 بازيابي شد؛ سال مالي پيش از بازيابي در %2Before_Restore_Transport_Sal1405_")
             .arg(chosen, folder.backupFolder())},
        {"restore of a text file", {QStringLiteral("--restore"), text}, 1, QStringLiteral("بررسي نوع فايل")},
        {"check of a year whose ledger is wrong", {QStringLiteral("--check")}, 1,
         QStringLiteral("سند 999 را نام مي برد که وجود ندارد"), spoil},
    };
    for (const Case &c : cases) {
        // Only the last case sets a before step.
        if (c.before)
            c.before();
        // Every run points at the same data folder, so what one case writes is what the next one
        // reads.
        QStringList arguments{QStringLiteral("--data-dir"), data};
        arguments << c.arguments;
        const ProgramRun run = runProgram(arguments);
        // The case label and the whole output are printed with any failure so the failing case can
        // be told apart.
        EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.out.toStdString();
        EXPECT_TRUE(run.out.contains(c.says)) << c.what << "\n" << run.out.toStdString();
        // Only successful backups and restores are held to a single line; the check output and
        // refusals are only searched for their text.
        if (c.status == 0 && c.arguments.first() != QLatin1String("--check")) {
            // Exactly one newline means the program printed exactly one terminated line.
            EXPECT_EQ(run.out.count(QLatin1Char('\n')), 1) << c.what << "\n" << run.out.toStdString();
        }
    }
    // Both the refused backup over it and the refused restore from it must have left the text file
    // byte for byte as it was.
    EXPECT_EQ(test::FileState::of(text).bytes, QByteArray("my notes\n"));
}

// Holding the folder's lock makes the restore fail with status 1 and leaves the year file
// untouched; releasing the lock lets the same restore succeed.
TEST(BackupCommands, RestoreIsRefusedWhileTheProgramRunsOnTheDataFolder)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    const core::DataFolder folder(data);
    // The year and the backup are made before the lock is taken, so these runs cannot meet the
    // refusal.
    ASSERT_EQ(runProgram({QStringLiteral("--data-dir"), data, QStringLiteral("--create-year"), QStringLiteral("1405")}).status, 0);
    const QString chosen = dir.filePath(QStringLiteral("chosen.bak"));
    ASSERT_EQ(runProgram({QStringLiteral("--data-dir"), data, QStringLiteral("--backup"), chosen}).status, 0);
    const QString year = *folder.yearDatabase(QStringLiteral("1405"));
    // Records the year file's state now, so that the refused restore can be shown to have changed
    // nothing.
    const test::FileState before = test::FileState::of(year);

    // If the lock cannot be taken there is nothing to refuse, so the assert ends the test.
    auto running = folder.lockAgainstSecondCopy();   // as the program holds it while it runs
    ASSERT_TRUE(running);
    const ProgramRun refused = runProgram({QStringLiteral("--data-dir"), data, QStringLiteral("--restore"), chosen});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.out.contains(QStringLiteral("برنامه روي پوشه اطلاعات"))) << refused.out.toStdString();
    // Compares the year file's recorded state before and after the refused restore.
    EXPECT_EQ(test::FileState::of(year), before);
    // After the lock is released, the same restore from the same backup succeeds, which shows the
    // refusal came from the lock and not from the backup.
    running.value()->unlock();
    EXPECT_EQ(runProgram({QStringLiteral("--data-dir"), data, QStringLiteral("--restore"), chosen}).status, 0);
}

// Each case spoils a freshly created folder in one way, runs --check, and expects status 1 and
// exactly one output line carrying that case's message.
TEST(BackupCommands, TheCheckNamesEachKindOfDamageOnALineOfItsOwn)
{
    using Spoil = std::function<void(const core::DataFolder &)>;
    // Returns a spoil that holds its own copies of the table and row, because it is called later
    // from the case table, after this call has returned.
    auto insertInto = [](const QString &table, const QVariantMap &row) {
        return [table, row](const core::DataFolder &folder) {
            auto db = db::Database::open(db::Location::sqlite(*folder.yearDatabase(QStringLiteral("1405"))));
            ASSERT_TRUE(db);
            ASSERT_TRUE(db::insertRow(*db.value(), table, row));
        };
    };
    // Creating 1406 through the program gives the folder a second year beside 1405.
    auto createYear = [](const core::DataFolder &folder) {
        ASSERT_EQ(runProgram({QStringLiteral("--data-dir"), folder.root(), QStringLiteral("--create-year"), QStringLiteral("1406")}).status, 0);
    };
    // Writes the intent to create 1406 from 1405 without carrying it out, as a year creation that
    // stopped partway would leave it.
    auto pendingYear = [](const core::DataFolder &folder) {
        core::repair::NewYearIntent intent{QStringLiteral("1405"), QStringLiteral("1406"),
                                           *folder.yearDatabase(QStringLiteral("1405")), *folder.yearDatabase(QStringLiteral("1406")), {}};
        ASSERT_TRUE(core::repair::writeIntent(folder, intent));
    };
    struct Case {
        const char *what;
        Spoil spoil;
        QString says;
        // When true, the test holds the folder lock during the check, as the running program
        // would.
        bool programRunning = false;
    };
    const Case cases[] = {
        {"a voucher of a party that is gone",
         insertInto(QStringLiteral("tbl_Sanad"), {{QStringLiteral("No_THesab"), QStringLiteral("Customer")}, {QStringLiteral("ID_THesab"), 77}}),
         QStringLiteral("tbl_THesab 77 را نام مي برد که وجود ندارد")},
        {"a ledger row of a driver that is gone",
         insertInto(QStringLiteral("tbl_Moein"), {{QStringLiteral("No_THesab"), QStringLiteral("Driver")}, {QStringLiteral("ID_THesab"), 55}}),
         QStringLiteral("tbl_Driver 55 را نام مي برد که وجود ندارد")},
        {"a ledger row of an expense heading that is gone", insertInto(QStringLiteral("tbl_Moein"), {{QStringLiteral("ID_Hazine"), 33}}),
         QStringLiteral("tbl_Hazineha 33 را نام مي برد که وجود ندارد")},
        {"two open years", createYear, QStringLiteral("1405، 1406: بيش از يک سال مالي باز است.")},
        {"a registered year without its file",
         [&](const core::DataFolder &folder) {
             // The year is registered first and its file removed afterwards, so the folder names a
             // year whose database is gone.
             createYear(folder);
             // If the remove fails, the case would test nothing, so it asserts.
             ASSERT_TRUE(QFile::remove(*folder.yearDatabase(QStringLiteral("1406"))));
         },
         QStringLiteral("1406: فايل سال مالي")},
        {"a new year interrupted, put right by the check", pendingYear,
         QStringLiteral("ايجاد سال مالي 1406 نيمه کاره مانده بود و برداشته شد؛ سال مالي 1405 باز و پيش فرض است.")},
        {"a new year interrupted while the program runs", pendingYear,
         QStringLiteral("ايجاد سال مالي 1406 از سال مالي 1405 نيمه کاره مانده است"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own temporary folder, so one case's damage never reaches the next.
        QTemporaryDir dir;
        const core::DataFolder folder(dir.filePath(QStringLiteral("data")));
        ASSERT_EQ(runProgram({QStringLiteral("--data-dir"), folder.root(), QStringLiteral("--create-year"), QStringLiteral("1405")}).status, 0);
        c.spoil(folder);
        std::unique_ptr<QLockFile> running;
        if (c.programRunning)
            running = std::move(folder.lockAgainstSecondCopy().value());
        const ProgramRun run = runProgram({QStringLiteral("--data-dir"), folder.root(), QStringLiteral("--check")});
        // Status 1 is expected even in the case the check repairs.
        EXPECT_EQ(run.status, 1) << run.out.toStdString();
        const QStringList lines = run.out.split(QLatin1Char('\n'));
        // Counting matching lines rather than searching the whole output requires the message to
        // appear once, on a line of its own.
        EXPECT_EQ(std::count_if(lines.cbegin(), lines.cend(), [&](const QString &l) { return l.contains(c.says); }), 1)
            << run.out.toStdString();
    }
}
