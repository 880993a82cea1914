// The files of the data folder: a fiscal year's creation interrupted at every step, years that are
// not four digits, paths kept relative to the data folder, files that are not ours, failures that
// say why, and owner-only permissions.
#include "core/AdminTasks.h"
#include "core/Authentication.h"
#include "core/BackgroundPageCheck.h"
#include "core/FiscalYearList.h"
#include "core/Startup.h"
#include "db/Query.h"
#include "util/VisualText.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tavo;
using namespace tavo::core;

namespace {

const QDate kToday = QDate(2020, 6, 1);   // 1399/03/12

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Copies a folder as it is on disk at this moment: what a kill now would leave behind.
void copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::copy(path, target);
    }
}

QStringList treeOf(const QString &root)
{
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next().mid(root.size());
    out.sort();
    return out;
}

// A SQLite database of some other program: one table, the given application id, plain journal.
// With openLog, a write-ahead-log database as a kill leaves it: its newest rows in the log beside it.
void makeForeignDatabase(const QString &path, int applicationId, bool openLog = false)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QTemporaryDir live;
    const QString file = openLog ? live.path() + QStringLiteral("/live.db") : path;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        if (openLog) {
            ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA journal_mode=WAL")));
        }
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE notes (x TEXT)")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO notes VALUES ('mine')")));
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA application_id = %1").arg(applicationId)));
        if (openLog) {
            ASSERT_TRUE(QFile::copy(file, path));
            ASSERT_TRUE(QFile::copy(file + QStringLiteral("-wal"), path + QStringLiteral("-wal")));
        }
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
}

// A file as it was, with its journals: their bytes and modification times (set in the past, so
// that any write shows).
struct Untouched {
    explicit Untouched(const QString &path) : path(path)
    {
        for (const QString &p : files()) {
            QFile f(p);
            if (f.open(QIODevice::ReadWrite)) {
                f.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime);
                f.close();
            }
        }
        state = now();
    }
    QStringList files() const
    {
        return {path, path + QStringLiteral("-wal"), path + QStringLiteral("-journal")};
    }
    QList<QPair<QByteArray, QDateTime>> now() const
    {
        QList<QPair<QByteArray, QDateTime>> out;
        for (const QString &p : files())
            out.append({bytesOf(p), QFileInfo(p).lastModified()});
        return out;
    }
    bool stillSo() const { return now() == state; }
    QString path;
    QList<QPair<QByteArray, QDateTime>> state;
};

QString secondLine(const QString &message)
{
    return message.section(QLatin1Char('\n'), 1);
}

class DataFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(startup.openSettings()); }
    FiscalYearRegistry registry() { return FiscalYearRegistry(startup.settings(), folder); }
    // A registry row written as an earlier version or a crafted settings file would hold it.
    void addRow(const QString &year, const QString &viewPath, const QString &savePath, bool isDefault)
    {
        ASSERT_TRUE(db::insertRow(startup.settings(), QStringLiteral("tbl_Sal_Mali"),
                                  {{QStringLiteral("Sal"), year},
                                   {QStringLiteral("Sal_View"), FiscalYearRegistry::yearView(year)},
                                   {QStringLiteral("Sal_Jari"), isDefault ? QStringLiteral("OK") : QStringLiteral("---")},
                                   {QStringLiteral("Sal_Jari_View"), FiscalYearRegistry::notDefaultView()},
                                   {QStringLiteral("View_Path"), viewPath},
                                   {QStringLiteral("Save_Path"), savePath}}));
    }
    FiscalYearEntry entry(const QString &year)
    {
        for (const auto &e : registry().list().value())
            if (e.year == year)
                return e;
        return {};
    }
    QString yearFile(const QString &year) const { return *folder.yearDatabase(year); }

    QTemporaryDir dir;
    DataFolder folder{dir.path() + QStringLiteral("/data")};
    Startup startup{folder};
};

} // namespace

// ---- A kill during the creation of a year ----------------------------------------------------

TEST_F(DataFiles, AKillAtAnyStepOfAYearsCreationLeavesNoYearOrAWholeOneAndANewTrySucceeds)
{
    for (const char *stepName : {"folder", "copy", "fill", "place"}) {
        const QString step = QString::fromLatin1(stepName);
        SCOPED_TRACE(step.toStdString());
        QTemporaryDir work;
        const DataFolder original(work.path() + QStringLiteral("/data"));
        const DataFolder killed(work.path() + QStringLiteral("/killed"));
        {
            Startup first(original);
            ASSERT_TRUE(first.openSettings());
            first.setStepHook([&](const QString &reached) {
                if (reached != step)
                    return Status::success();
                copyTree(original.root(), killed.root());
                return Status::failure(QStringLiteral("stopped"));
            });
            EXPECT_FALSE(first.createYear(QStringLiteral("1399"), kToday, true));
            // A failed step leaves no year; after the rename the year is whole, and waits to be registered.
            EXPECT_EQ(QFileInfo::exists(*original.yearDatabase(QStringLiteral("1399"))), step == QLatin1String("place"));
            EXPECT_EQ(QFileInfo::exists(*original.yearFolder(QStringLiteral("1399"))), step == QLatin1String("place"));
        }
        ASSERT_TRUE(QFileInfo::exists(killed.settingsDatabase()));

        Startup again(killed);
        ASSERT_TRUE(again.openSettings());
        EXPECT_TRUE(FiscalYearRegistry(again.settings(), killed).list()->isEmpty());
        auto created = again.createYear(QStringLiteral("1399"), kToday, true);
        ASSERT_TRUE(created) << created.message().toStdString();
        auto plan = again.plan(kToday);
        ASSERT_TRUE(plan);
        ASSERT_EQ(plan->kind, Startup::Plan::OpenYear);
        auto year = Startup::openYear(plan->location);
        ASSERT_TRUE(year) << year.message().toStdString();
        EXPECT_EQ(yearstate::state(*year.value()), yearstate::openState(QStringLiteral("1399")));
        year.value()->close();
        EXPECT_EQ(QDir(*killed.yearFolder(QStringLiteral("1399"))).entryList(QDir::Files | QDir::Hidden),
                  QStringList{DataFolder::databaseFileName()});
    }
}

TEST_F(DataFiles, WhatIsFoundInAYearsPlaceIsTakenUpReplacedOrLeftAlone)
{
    ASSERT_TRUE(startup.createYear(QStringLiteral("1398"), kToday, true));
    const QString file = yearFile(QStringLiteral("1399"));
    auto copyInPlace = [&](const QString &from) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        ASSERT_TRUE(QFile::copy(from, file));
    };
    auto markRow = [&] {
        auto db = db::Database::open(db::Location::sqlite(file));
        ASSERT_TRUE(db);
        ASSERT_TRUE(db::insertRow(*db.value(), QStringLiteral("tbl_Process"), {{QStringLiteral("Sharh"), QStringLiteral("kept")}}));
    };
    struct Case {
        const char *name;
        std::function<void()> prepare;
        bool registered;      // the year is created, or taken up
        QString yearInFile;   // for a database of ours: the year it holds afterwards, with its rows
    };
    const Case cases[] = {
        {"a copy of the template never stamped (an earlier version's interrupted creation)",
         [&] { copyInPlace(folder.templateDatabase()); }, true, QStringLiteral("1399")},
        {"a whole year of that Sal that lost its row",
         [&] {
             ASSERT_TRUE(startup.createYear(QStringLiteral("1399"), kToday, false));
             markRow();
             ASSERT_TRUE(registry().removeRow(entry(QStringLiteral("1399")).id));
         },
         true, QStringLiteral("1399")},
        {"the year of another Sal",
         [&] {
             copyInPlace(yearFile(QStringLiteral("1398")));
             markRow();
         },
         false, QStringLiteral("1398")},
        {"another program's database", [&] { makeForeignDatabase(file, 0); }, false, {}},
        {"a text file", [&] { writeFile(file, "not a database at all"); }, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        const Untouched before(file);
        const bool marked = bytesOf(file).contains("kept");
        auto created = startup.createYear(QStringLiteral("1399"), kToday, false);
        EXPECT_EQ(created.ok(), c.registered) << created.message().toStdString();
        EXPECT_EQ(registry().contains(QStringLiteral("1399")).value(), c.registered);
        if (!c.registered) {
            EXPECT_TRUE(visualtext::withoutMarks(created.message()).contains(file)) << created.message().toStdString();
        }
        if (c.yearInFile.isEmpty()) {
            EXPECT_TRUE(before.stillSo());
        } else {
            auto db = Startup::openYear(db::Location::sqlite(file));
            ASSERT_TRUE(db);
            EXPECT_EQ(yearstate::state(*db.value()), yearstate::openState(c.yearInFile));
            auto kept = db::scalar(*db.value(), QStringLiteral("SELECT COUNT(*) FROM tbl_Process WHERE Sharh = 'kept'"));
            EXPECT_EQ(kept.value(), marked ? 1 : 0);
        }
        if (c.registered) {
            ASSERT_TRUE(registry().removeRow(entry(QStringLiteral("1399")).id));
        }
        QDir(*folder.yearFolder(QStringLiteral("1399"))).removeRecursively();
    }
}

// ---- A year is four digits -------------------------------------------------------------------

TEST_F(DataFiles, AYearThatIsNotFourDigitsBuildsNoPathAndDeletesNothing)
{
    ASSERT_TRUE(startup.createYear(QStringLiteral("1404"), kToday, true));
    QDir().mkpath(folder.reportFolder());
    QDir().mkpath(folder.backupFolder());
    writeFile(folder.reportFolder() + QStringLiteral("Own.html"), "<p>own</p>");
    const QStringList tree = treeOf(folder.root());

    const QString crafted[] = {
        QStringLiteral("/../Setting"), QStringLiteral("/../../Report"), QStringLiteral("/../../DataBase"),
        QStringLiteral(".."), QStringLiteral("1399/.."), QStringLiteral(""), QStringLiteral("139"),
        QStringLiteral("13999"), QStringLiteral("1399 "), QStringLiteral("۱۳۹۹"), QStringLiteral("/tmp"),
        QStringLiteral("1399\n"),
    };
    FiscalYearList list(startup.settings(), folder);
    for (const QString &sal : crafted) {
        SCOPED_TRACE(sal.toStdString());
        EXPECT_FALSE(folder.yearFolder(sal));
        EXPECT_FALSE(folder.yearDatabase(sal));
        auto created = startup.createYear(sal, kToday, false);
        ASSERT_FALSE(created);
        EXPECT_EQ(created.message(), DataFolder::yearRefusal(sal));
        EXPECT_FALSE(createYearNonInteractive(folder, sal, kToday));

        // A row as an earlier version would have written it for that text, and in the relative form.
        const QString view = QStringLiteral("Database/Data") + sal;
        for (const QString &path : {folder.root() + QLatin1Char('/') + view, view}) {
            addRow(sal, path, path + QStringLiteral("/tavo-transport.db"), false);
            const FiscalYearEntry e = entry(sal);
            EXPECT_EQ(e.problem, DataFolder::yearRefusal(sal));
            EXPECT_TRUE(e.folder.isEmpty() && e.databasePath.isEmpty());
            EXPECT_FALSE(list.remove(e));
            EXPECT_FALSE(list.makeDefault(e));
            // Even a forged entry carrying the path is refused for its year.
            FiscalYearEntry forged = e;
            forged.folder = folder.root() + QLatin1Char('/') + view;
            forged.problem.clear();
            EXPECT_FALSE(list.remove(forged));
            EXPECT_EQ(treeOf(folder.root()), tree);
            ASSERT_TRUE(registry().removeRow(e.id));
        }
    }

    // A crafted default row stops the start with the reason, before any path is built.
    addRow(QStringLiteral("/../Setting"), QStringLiteral("Database/Setting"), QStringLiteral("Database/Setting/tavo-setting.db"), false);
    ASSERT_TRUE(registry().makeDefault(entry(QStringLiteral("/../Setting")).id));
    auto plan = startup.plan(kToday);
    ASSERT_FALSE(plan);
    EXPECT_EQ(plan.message(), Startup::cannotOpenYearMessage(QStringLiteral("/../Setting"),
                                                              DataFolder::yearRefusal(QStringLiteral("/../Setting"))));
    EXPECT_EQ(treeOf(folder.root()), tree);
}

// ---- Paths relative to the data folder -------------------------------------------------------

TEST_F(DataFiles, TheSettingsKeepPathsRelativeSoACopiedDataFolderWorksOnItself)
{
    ASSERT_TRUE(createYearNonInteractive(folder, QStringLiteral("1404"), kToday));
    db::Query raw(startup.settings(), QStringLiteral("SELECT View_Path, Save_Path FROM tbl_Sal_Mali"));
    ASSERT_TRUE(raw.exec() && raw.next());
    EXPECT_EQ(raw.text(QStringLiteral("View_Path")), QStringLiteral("Database/Data1404"));
    EXPECT_EQ(raw.text(QStringLiteral("Save_Path")), QStringLiteral("Database/Data1404/tavo-transport.db"));
    ASSERT_TRUE(resetAdministratorPassword(folder, QStringLiteral("original")));

    const DataFolder copy(dir.path() + QStringLiteral("/copy"));
    copyTree(folder.root(), copy.root());
    ASSERT_TRUE(resetAdministratorPassword(copy, QStringLiteral("in-the-copy")));

    auto canLogIn = [](const DataFolder &f, const QString &password) {
        auto db = Startup::openYear(db::Location::sqlite(*f.yearDatabase(QStringLiteral("1404"))));
        return db && Authentication(*db.value()).login(QStringLiteral("مدير"), password).ok();
    };
    EXPECT_TRUE(canLogIn(folder, QStringLiteral("original")));
    EXPECT_FALSE(canLogIn(folder, QStringLiteral("in-the-copy")));
    EXPECT_TRUE(canLogIn(copy, QStringLiteral("in-the-copy")));
}

TEST_F(DataFiles, OldAbsolutePathsAreReadInsideTheDataFolderAndRefusedOutsideIt)
{
    QTemporaryDir elsewhere;
    const DataFolder other(elsewhere.path() + QStringLiteral("/data"));
    ASSERT_TRUE(createYearNonInteractive(other, QStringLiteral("1403"), kToday));
    ASSERT_TRUE(startup.createYear(QStringLiteral("1404"), kToday, false));
    const QString root = folder.root();
    struct Case {
        const char *name;
        QString view, save;
        const char *refusal;   // nullptr: the row is usable
    };
    const Case cases[] = {
        {"absolute, inside", root + QStringLiteral("/Database/Data1404"),
         root + QStringLiteral("/Database/Data1404/tavo-transport.db"), nullptr},
        {"absolute, another data folder", *other.yearFolder(QStringLiteral("1403")),
         *other.yearDatabase(QStringLiteral("1403")), "بيرون از پوشه اطلاعات برنامه"},
        {"relative, climbing out", QStringLiteral("../../Database/Data1404"),
         QStringLiteral("../../Database/Data1404/tavo-transport.db"), "بيرون از پوشه اطلاعات برنامه"},
        {"inside, another year's file", QStringLiteral("Database/Data1404"),
         QStringLiteral("Database/Setting/tavo-setting.db"), "پوشه خود اين سال"},
    };
    const QByteArray otherBytes = bytesOf(*other.yearDatabase(QStringLiteral("1403")));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(registry().removeRow(entry(QStringLiteral("1404")).id));
        addRow(QStringLiteral("1404"), c.view, c.save, true);
        const FiscalYearEntry e = entry(QStringLiteral("1404"));
        auto plan = startup.plan(kToday);
        if (!c.refusal) {
            EXPECT_TRUE(e.problem.isEmpty());
            EXPECT_EQ(e.databasePath, yearFile(QStringLiteral("1404")));
            ASSERT_TRUE(plan);
            EXPECT_EQ(plan->location.path, yearFile(QStringLiteral("1404")));
            continue;
        }
        EXPECT_TRUE(e.problem.contains(QString::fromUtf8(c.refusal))) << e.problem.toStdString();
        ASSERT_FALSE(plan);
        EXPECT_EQ(plan.message(), Startup::cannotOpenYearMessage(QStringLiteral("1404"), e.problem));
        EXPECT_FALSE(resetAdministratorPassword(folder, QStringLiteral("x")));
        EXPECT_FALSE(FiscalYearList(startup.settings(), folder).remove(e));
    }
    EXPECT_EQ(bytesOf(*other.yearDatabase(QStringLiteral("1403"))), otherBytes);
    EXPECT_TRUE(QFileInfo::exists(folder.settingsDatabase()));
}

// ---- Files that are not ours -----------------------------------------------------------------

TEST(DataFilesPlaces, ASettingsOrTemplateFileThatIsNotOursIsLeftAsItWas)
{
    struct Kind {
        const char *name;
        std::function<void(const QString &)> make;
        const char *why;
    };
    const Kind kinds[] = {
        {"empty", [](const QString &p) { writeFile(p, {}); }, "خالي است"},
        {"text", [](const QString &p) { writeFile(p, "office notes"); }, "بانک اطلاعاتي نيست"},
        {"foreign database", [](const QString &p) { makeForeignDatabase(p, 0); }, "بانک اطلاعاتي اين نرم افزار نيست"},
        {"foreign database with its write-ahead log", [](const QString &p) { makeForeignDatabase(p, 7, true); },
         "بانک اطلاعاتي اين نرم افزار نيست"},
    };
    for (const Kind &k : kinds) {
        SCOPED_TRACE(k.name);
        {
            QTemporaryDir dir;
            const DataFolder folder(dir.path() + QStringLiteral("/data"));
            k.make(folder.settingsDatabase());
            const Untouched before(folder.settingsDatabase());
            for (int start = 0; start < 2; ++start) {   // every start says the same, and writes nothing
                Startup startup(folder);
                const Status s = startup.openSettings();
                ASSERT_FALSE(s);
                EXPECT_TRUE(visualtext::withoutMarks(s.message()).contains(folder.settingsDatabase()));
                EXPECT_TRUE(s.message().contains(QString::fromUtf8(k.why))) << s.message().toStdString();
                EXPECT_TRUE(before.stillSo());
            }
        }
        {
            QTemporaryDir dir;
            const DataFolder folder(dir.path() + QStringLiteral("/data"));
            Startup startup(folder);
            ASSERT_TRUE(startup.openSettings());
            k.make(folder.templateDatabase());
            const Untouched before(folder.templateDatabase());
            auto created = startup.createYear(QStringLiteral("1399"), kToday, true);
            ASSERT_FALSE(created);
            EXPECT_TRUE(visualtext::withoutMarks(created.message()).contains(folder.templateDatabase()));
            EXPECT_TRUE(before.stillSo());
            EXPECT_FALSE(QFileInfo::exists(*folder.yearFolder(QStringLiteral("1399"))));
        }
    }
}

// ---- Failures that say why -------------------------------------------------------------------

TEST_F(DataFiles, AYearThatCannotBeOpenedSaysWhyOnItsSecondLine)
{
    ASSERT_TRUE(startup.createYear(QStringLiteral("1404"), kToday, true));
    ASSERT_TRUE(startup.createYear(QStringLiteral("1405"), kToday, false));
    const QString file = yearFile(QStringLiteral("1405"));
    const QByteArray whole = bytesOf(file);
    const qint64 pageSize = db::SqliteHeader::read(file)->pageSize;
    qint64 usersPage = 0;
    {
        auto db = db::Database::open(db::Location::sqlite(file));
        ASSERT_TRUE(db);
        usersPage = db::scalar(*db.value(), QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'tbl_Users'")).value();
    }
    struct Case {
        const char *name;
        std::function<void()> spoil;
        const char *why;
    };
    const Case cases[] = {
        {"missing", [&] { QFile::remove(file); }, "پيدا نشد"},
        {"not a database", [&] { writeFile(file, "not a database"); }, "بانک اطلاعاتي نيست"},
        {"not ours", [&] { QFile::remove(file); makeForeignDatabase(file, 0); }, "بانک اطلاعاتي اين نرم افزار نيست"},
        {"truncated", [&] { writeFile(file, whole.left(whole.size() / 2)); }, "ناقص است"},
        {"a page zeroed",
         [&] {
             QByteArray spoilt = whole;
             spoilt.replace((usersPage - 1) * pageSize, pageSize, QByteArray(pageSize, '\0'));
             writeFile(file, spoilt);
         },
         "آسيب ديده است"},
        {"a newer version",
         [&] {
             writeFile(file, whole);
             auto db = db::Database::open(db::Location::sqlite(file));
             ASSERT_TRUE(db);
             ASSERT_TRUE(db.value()->execute(QStringLiteral("PRAGMA user_version = 99")));
         },
         "نسخه جديدتري"},
        {"the settings database", [&] { writeFile(file, bytesOf(folder.settingsDatabase())); },
         "بانک اطلاعاتي سال مالي اين نرم افزار نيست"},
    };
    FiscalYearList list(startup.settings(), folder);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        auto opened = Startup::openYear(db::Location::sqlite(file), Startup::PageCheck::Always);
        ASSERT_FALSE(opened);
        EXPECT_TRUE(opened.message().contains(QString::fromUtf8(c.why))) << opened.message().toStdString();
        EXPECT_TRUE(visualtext::withoutMarks(opened.message()).contains(file));

        // The year list's change of the default keeps the quoted text and adds the cause.
        const Status s = list.makeDefault(entry(QStringLiteral("1405")));
        ASSERT_FALSE(s);
        EXPECT_EQ(s.message().section(QLatin1Char('\n'), 0, 0), Startup::cannotOpenYearMessage(QStringLiteral("1405")));
        EXPECT_EQ(secondLine(s.message()), opened.message());
        EXPECT_TRUE(entry(QStringLiteral("1404")).isDefault());
        writeFile(file, whole);
        QFile::remove(file + QStringLiteral("-wal"));
        QFile::remove(file + QStringLiteral("-shm"));
    }
    EXPECT_TRUE(Startup::openYear(db::Location::sqlite(file)));
}

TEST_F(DataFiles, APageCheckCostsTheOpenNothingUnlessTheLastRunStoppedUncleanlyAndRunsBesideTheProgram)
{
    ASSERT_TRUE(startup.createYear(QStringLiteral("1405"), kToday, true));
    const QString file = yearFile(QStringLiteral("1405"));
    const qint64 pageSize = db::SqliteHeader::read(file)->pageSize;
    qint64 usersPage = 0;
    {
        auto db = db::Database::open(db::Location::sqlite(file));
        ASSERT_TRUE(db);
        usersPage = db::scalar(*db.value(), QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'tbl_Users'")).value();
    }
    QByteArray spoilt = bytesOf(file);
    spoilt.replace((usersPage - 1) * pageSize, pageSize, QByteArray(pageSize, '\0'));
    writeFile(file, spoilt);

    // Closed cleanly: the year opens at once, and the check beside the program finds the damage.
    EXPECT_FALSE(Startup::stoppedUncleanly(file));
    EXPECT_TRUE(Startup::openYear(db::Location::sqlite(file)));
    core::BackgroundPageCheck check;
    std::optional<Status> heard;
    QObject::connect(&check, &core::BackgroundPageCheck::finished, [&](const Status &s) { heard = s; });
    check.start(file);
    QElapsedTimer waited;
    waited.start();
    while (!heard && waited.elapsed() < 30'000) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    ASSERT_TRUE(heard.has_value());
    EXPECT_FALSE(*heard);
    EXPECT_TRUE(core::BackgroundPageCheck::damagedText(*heard).contains(QStringLiteral("آسيب ديده است")));

    // A log left beside it by a run that stopped: the open checks the pages first.
    writeFile(file + QStringLiteral("-journal"), QByteArray());
    EXPECT_TRUE(Startup::stoppedUncleanly(file));
    auto opened = Startup::openYear(db::Location::sqlite(file));
    ASSERT_FALSE(opened);
    EXPECT_TRUE(opened.message().contains(QStringLiteral("آسيب ديده است"))) << opened.message().toStdString();
}

// ---- Permissions ------------------------------------------------------------------------------

TEST(DataFilesPermissions, AFirstStartMakesEveryFolderAndFileOwnerOnly)
{
    const mode_t previous = ::umask(022);   // the usual mask, under which Qt and SQLite make 0755 and 0644
    QTemporaryDir dir;
    const DataFolder folder(dir.path() + QStringLiteral("/home/share/data"));
    auto lock = folder.lockAgainstSecondCopy();
    ASSERT_TRUE(lock) << lock.message().toStdString();
    EXPECT_FALSE(folder.lockAgainstSecondCopy());
    Startup startup(folder);
    ASSERT_TRUE(startup.openSettings());
    ASSERT_TRUE(startup.createYear(QStringLiteral("1399"), kToday, true));
    auto year = Startup::openYear(db::Location::sqlite(*folder.yearDatabase(QStringLiteral("1399"))));
    ASSERT_TRUE(year);
    ASSERT_TRUE(db::insertRow(*year.value(), QStringLiteral("tbl_Process"), {{QStringLiteral("Sharh"), QStringLiteral("x")}}));
    ::umask(previous);

    QStringList seen;
    QDirIterator it(dir.path() + QStringLiteral("/home"), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const auto userBits = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    auto permissionsOf = [&](const QString &path) { return QFileInfo(path).permissions() & ~userBits; };
    for (const QString &level : {dir.path() + QStringLiteral("/home"), dir.path() + QStringLiteral("/home/share")})
        EXPECT_EQ(permissionsOf(level), ownerOnly | QFileDevice::ExeOwner) << level.toStdString();
    while (it.hasNext()) {
        const QString path = it.next();
        seen << it.fileName();
        const auto expected = it.fileInfo().isDir() ? ownerOnly | QFileDevice::ExeOwner : ownerOnly;
        EXPECT_EQ(permissionsOf(path), expected) << path.toStdString();
    }
    for (const char *name : {"tavo-transport.lock", "Database", "Setting", "tavo-setting.db", "Data.NUL", "Data1399",
                             "tavo-transport.db", "tavo-transport.db-wal", "tavo-transport.db-shm"})
        EXPECT_TRUE(seen.contains(QString::fromLatin1(name))) << name;
}

// ---- Backups of earlier versions ------------------------------------------------------------

TEST(DataFilesBackups, BackupsUnderTheEarlierSpellingMoveIntoTheBackupFolderOnFirstStart)
{
    struct Case {
        const char *name;
        QStringList earlier, current;   // file names under DataBase/Backup and Database/Backup before
        QStringList moved, left;        // after: under Database/Backup, still under DataBase/Backup
    };
    const std::vector<Case> cases = {
        {"only the earlier folder", {"a.bak", "b.bak"}, {}, {"a.bak", "b.bak"}, {}},
        {"both folders", {"a.bak"}, {"c.bak"}, {"a.bak", "c.bak"}, {}},
        {"a name in both", {"a.bak", "d.bak"}, {"a.bak"}, {"a.bak", "d.bak"}, {"a.bak"}},
        {"neither", {}, {}, {}, {}},
    };
    const auto names = [](const QString &folder) {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const DataFolder folder(dir.path());
        const QString earlier = dir.path() + QStringLiteral("/DataBase/Backup/");
        for (const QString &n : c.earlier)
            writeFile(earlier + n, "earlier " + n.toUtf8());
        for (const QString &n : c.current)
            writeFile(folder.backupFolder() + n, "current " + n.toUtf8());
        auto lock = folder.lockAgainstSecondCopy();
        ASSERT_TRUE(lock) << lock.message().toStdString();
        EXPECT_EQ(folder.backupFolder(), dir.path() + QStringLiteral("/Database/Backup/"));
        EXPECT_EQ(names(folder.backupFolder()), c.moved);
        EXPECT_EQ(names(earlier), c.left);
        EXPECT_EQ(QFileInfo::exists(dir.path() + QStringLiteral("/DataBase")), !c.left.isEmpty())
            << "the earlier folder goes once it is empty";
        for (const QString &n : c.current) {
            QFile f(folder.backupFolder() + n);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), "current " + n.toUtf8()) << "a backup already there is never replaced";
        }
    }
}

TEST(DataFilesBackups, AnEarlierBackupFolderThatIsALinkOutsideIsLeftAlone)
{
    QTemporaryDir dir, outside;
    writeFile(outside.path() + QStringLiteral("/Backup/x.bak"), "outside");
    ASSERT_TRUE(QDir().mkpath(dir.path() + QStringLiteral("/DataBase")));
    ASSERT_TRUE(QFile::link(outside.path() + QStringLiteral("/Backup"), dir.path() + QStringLiteral("/DataBase/Backup")));
    const DataFolder folder(dir.path());
    ASSERT_TRUE(folder.lockAgainstSecondCopy());
    EXPECT_TRUE(QFileInfo::exists(outside.path() + QStringLiteral("/Backup/x.bak")));
    EXPECT_FALSE(QFileInfo::exists(folder.backupFolder() + QStringLiteral("x.bak")));
}
