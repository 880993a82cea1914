// Restore: every file that fails a check is refused with the message of that check and leaves the
// open year byte for byte as it was; a sound file replaces the year, which is first kept as a
// safety copy; a year still open elsewhere is not replaced.
#include "FileState.h"

#include "core/Backup.h"
#include "core/FiscalYears.h"
#include "core/Restore.h"
#include "core/Startup.h"
#include "db/Query.h"
#include "db/Schema.h"
#include "fixtures/TestSession.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavo;
namespace restore = core::restore;

namespace {

const QString kYear = QStringLiteral("1405");

class RestoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        t = test::TestSession::create();
        ASSERT_TRUE(t);
        live = t->session().databasePath;
        backupFolder = t->session().folder().backupFolder();
        ASSERT_TRUE(core::DataFolder::makePath(backupFolder));
        good = dir.filePath(QStringLiteral("good.bak"));
        ASSERT_TRUE(core::backup::snapshot(live, good));
    }

    // A copy of the good backup changed by `change`, run on it as an open database.
    QString changedBackup(const QString &name, const std::function<void(db::Database &)> &change)
    {
        const QString path = dir.filePath(name);
        QFile::copy(good, path);
        auto db = db::Database::open(db::Location::sqlite(path));
        EXPECT_TRUE(db);
        if (db) {
            change(*db.value());
            db.value()->execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
        }
        return path;
    }

    static void run(db::Database &db, const QString &sql)
    {
        const Status s = db.execute(sql);
        EXPECT_TRUE(s) << s.detail().toStdString();
    }

    // A waybill the year has now and the backup has not.
    void addWaybill(const QString &number)
    {
        ASSERT_TRUE(db::insertRow(t->db(), QStringLiteral("tbl_Barname_Group"),
                                  {{QStringLiteral("ID_Barname"), number}, {QStringLiteral("Tarikh"), QStringLiteral("1405/02/10")}}));
    }
    static qint64 waybills(const QString &file, const QString &number)
    {
        auto db = db::Database::open(db::Location::sqlite(file));
        EXPECT_TRUE(db);
        auto n = db ? db::scalar(*db.value(), QStringLiteral("SELECT COUNT(*) FROM tbl_Barname_Group WHERE ID_Barname = ?"), {number})
                    : Result<qint64>(Status::failure(QString()));
        return n ? n.value() : -1;
    }

    QStringList leftBesideTheYear() const
    {
        return QFileInfo(live).dir().entryList({QStringLiteral("*.restore-*"), QStringLiteral("*-wal"), QStringLiteral("*-shm")},
                                              QDir::Files | QDir::Hidden);
    }

    std::unique_ptr<test::TestSession> t;
    QTemporaryDir dir;
    QString live, backupFolder, good;
};

} // namespace

TEST_F(RestoreTest, EachUnsoundFileIsRefusedByItsCheckAndTheYearStaysAsItWas)
{
    QSqlDatabase foreignDb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
    const QString foreign = dir.filePath(QStringLiteral("foreign.bak"));
    foreignDb.setDatabaseName(foreign);
    ASSERT_TRUE(foreignDb.open());
    QSqlQuery(foreignDb).exec(QStringLiteral("CREATE TABLE notes (text TEXT)"));
    QSqlQuery(foreignDb).exec(QStringLiteral("INSERT INTO notes VALUES ('a note')"));
    foreignDb.close();
    foreignDb = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("foreign"));

    const QString empty = dir.filePath(QStringLiteral("empty.bak"));
    test::writeFile(empty, {});
    const QString text = dir.filePath(QStringLiteral("text.bak"));
    test::writeFile(text, QByteArray("Transport backup of 1405\n").repeated(200));
    const QString truncated = dir.filePath(QStringLiteral("truncated.bak"));
    {
        QFile whole(good);
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        test::writeFile(truncated, whole.readAll().left(int(whole.size() / 2)));
    }
    const QString otherYear = changedBackup(QStringLiteral("1404.bak"), [](db::Database &db) {
        run(db, QStringLiteral("UPDATE tbl_Sal_Mali SET Sal = '1404'"));
    });
    const QString newer = changedBackup(QStringLiteral("newer.bak"), [](db::Database &db) {
        run(db, QStringLiteral("PRAGMA user_version = %1").arg(db::Schema::currentVersion(db::DatabaseKind::FiscalYear) + 1));
    });
    const QString ledger = changedBackup(QStringLiteral("ledger.bak"), [](db::Database &db) {
        // A ledger row whose voucher is not there.
        ASSERT_TRUE(db::insertRow(db, QStringLiteral("tbl_Moein"),
                                  {{QStringLiteral("ID_Sanad"), 999}, {QStringLiteral("No_THesab"), QStringLiteral("Customer")},
                                   {QStringLiteral("ID_THesab"), 1}, {QStringLiteral("Tarikh"), QStringLiteral("1405/02/10")}}));
    });
    // A damaged page: the table of the settings overwritten in the middle of the file.
    const QString damaged = changedBackup(QStringLiteral("damaged.bak"), [](db::Database &) {});
    {
        auto db = db::Database::open(db::Location::sqlite(damaged));
        ASSERT_TRUE(db);
        auto root = db::scalar(*db.value(), QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'tbl_Setting'"));
        ASSERT_TRUE(root);
        const qint64 pageSize = db::SqliteHeader::read(damaged)->pageSize;
        db.value()->close();
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek((root.value() - 1) * pageSize);
        f.write(QByteArray(int(pageSize), '\x5a'));
    }
    const QString inUse = changedBackup(QStringLiteral("in-use.bak"), [](db::Database &) {});
    test::writeFile(inUse + QStringLiteral("-wal"), QByteArray(64, '\0'));

    struct Case {
        const char *what;
        QString file;
        QString check;   // the check the message names
    };
    const Case cases[] = {
        {"an empty file", empty, QStringLiteral("بررسي نوع فايل: فايل %1 خالي است.")},
        {"a text file", text, QStringLiteral("بررسي نوع فايل: فايل %1 بانک اطلاعاتي SQLite نيست.")},
        {"a truncated database", truncated, QStringLiteral("بررسي کامل بودن فايل: فايل %1 ناقص است")},
        {"another program's database", foreign, QStringLiteral("بررسي شناسه برنامه: فايل %1 بانک اطلاعاتي سال مالي اين نرم افزار نيست.")},
        {"the settings database", t->session().folder().settingsDatabase(), QStringLiteral("بررسي شناسه برنامه: ")},
        {"a newer version of ours", newer, QStringLiteral("بررسي نسخه بانک اطلاعاتي: فايل %1 با نسخه جديدتري")},
        {"a file still in use", inUse, QStringLiteral("بررسي استفاده از فايل: فايل %1 در حال استفاده است")},
        {"a damaged page", damaged, QStringLiteral("بررسي سلامت صفحه هاي فايل (integrity_check): فايل %1 آسيب ديده است.")},
        {"ledger rows that do not match their vouchers", ledger, QStringLiteral("بررسي دفتر معين: ثبت هاي دفتر معين فايل %1 با اسناد آن نمي خواند.")},
        {"another fiscal year, not confirmed", otherYear, QStringLiteral("بررسي سال مالي: فايل %1 پشتيبان سال مالي 1404 است، نه سال مالي باز 1405.")},
    };
    addWaybill(QStringLiteral("501"));
    ASSERT_TRUE(t->db().execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
    const test::FileState year = test::FileState::of(live);
    const test::FileState log = test::FileState::of(live + QStringLiteral("-wal"));
    QSet<QString> messages;
    for (const Case &c : cases) {
        const test::FileState chosen = test::FileState::of(c.file);
        auto restored = restore::restoreYear(c.file, live, kYear, {}, backupFolder);
        ASSERT_FALSE(restored) << c.what;
        const QString expected = c.check.contains(QStringLiteral("%1")) ? c.check.arg(db::shownPath(c.file)) : c.check;
        EXPECT_TRUE(restored.message().startsWith(restore::failedMessage() + QLatin1Char('\n') + expected))
            << c.what << "\n" << restored.message().toStdString();
        messages.insert(restored.message());
        EXPECT_EQ(test::FileState::of(live), year) << c.what;
        EXPECT_EQ(test::FileState::of(live + QStringLiteral("-wal")), log) << c.what;
        EXPECT_EQ(test::FileState::of(c.file), chosen) << c.what << ": the chosen file is only read";
        EXPECT_EQ(QDir(backupFolder).entryList(QDir::Files), QStringList()) << c.what;
        EXPECT_EQ(leftBesideTheYear(), QStringList({QFileInfo(live).fileName() + QStringLiteral("-shm"),
                                                    QFileInfo(live).fileName() + QStringLiteral("-wal")}))
            << c.what;
    }
    EXPECT_EQ(messages.size(), int(std::size(cases)));
    EXPECT_EQ(waybills(live, QStringLiteral("501")), 1);
}

TEST_F(RestoreTest, ASoundBackupReplacesTheYearWhichIsKeptAsASafetyCopy)
{
    addWaybill(QStringLiteral("502"));
    // A backup made by the previous version of the schema is brought up to date.
    const QString older = changedBackup(QStringLiteral("older.bak"), [](db::Database &db) {
        run(db, QStringLiteral("PRAGMA user_version = 1"));
    });
    t->session().database()->close();   // the program closes its connections first

    const QDateTime now(QDate(2026, 5, 1), QTime(9, 15, 30));
    auto safety = restore::restoreYear(older, live, kYear, {}, backupFolder, now);
    ASSERT_TRUE(safety) << safety.message().toStdString() << safety.status().detail().toStdString();
    EXPECT_EQ(QFileInfo(safety.value()).fileName(), QStringLiteral("Before_Restore_Transport_Sal1405_14050211_091530.bak"));
    EXPECT_EQ(leftBesideTheYear(), QStringList());
    EXPECT_EQ(db::SqliteHeader::read(live)->userVersion, db::Schema::currentVersion(db::DatabaseKind::FiscalYear));

    EXPECT_EQ(waybills(live, QStringLiteral("502")), 0);
    EXPECT_EQ(waybills(safety.value(), QStringLiteral("502")), 1);
    auto year = core::Startup::openYear(db::Location::sqlite(live));
    ASSERT_TRUE(year);
    auto logged = db::scalar(*year.value(), QStringLiteral("SELECT COUNT(*) FROM tbl_Process WHERE Sharh = ?"),
                             {restore::logText(older)});
    ASSERT_TRUE(logged);
    EXPECT_EQ(logged.value(), 1);
}

TEST_F(RestoreTest, AnotherYearIsRestoredOnlyWhenConfirmedByItsName)
{
    const QString otherYear = changedBackup(QStringLiteral("1404.bak"), [](db::Database &db) {
        run(db, QStringLiteral("UPDATE tbl_Sal_Mali SET Sal = '1404'"));
    });
    t->session().database()->close();
    EXPECT_FALSE(restore::restoreYear(otherYear, live, kYear, QStringLiteral("1403"), backupFolder));
    ASSERT_TRUE(restore::restoreYear(otherYear, live, kYear, QStringLiteral("1404"), backupFolder));
    auto year = core::Startup::openYear(db::Location::sqlite(live));
    ASSERT_TRUE(year);
    EXPECT_EQ(core::yearstate::yearOf(*year.value()), QStringLiteral("1404"));
}

TEST_F(RestoreTest, AYearStillOpenOnAnotherConnectionIsNotReplaced)
{
    addWaybill(QStringLiteral("503"));
    auto prepared = restore::Prepared::prepare(good, live);
    ASSERT_TRUE(prepared) << prepared.message().toStdString();
    // The session's connection stays open, as another program's would.
    const Status placed = prepared.value()->putInPlace(dir.filePath(QStringLiteral("safety.bak")), {});
    ASSERT_FALSE(placed);
    EXPECT_TRUE(placed.message().contains(QStringLiteral("برنامه ديگري هم باز کرده است"))) << placed.message().toStdString();
    EXPECT_EQ(waybills(live, QStringLiteral("503")), 1);
    EXPECT_EQ(waybills(t->session().databasePath, QStringLiteral("503")), 1);
    prepared = Status::failure(QString());   // its copy goes with it
    EXPECT_EQ(QFileInfo(live).dir().entryList({QStringLiteral("*.restore-*")}, QDir::Files), QStringList());
}
