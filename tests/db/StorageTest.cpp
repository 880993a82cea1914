// The storage layer on both engines: every table and column, money and Yes/No values, quoted
// names, the transaction guard, the unique waybill number and the schema stamp.
#include "db/Query.h"
#include "db/Schema.h"
#include "db/Transaction.h"
#include "fixtures/TestDatabase.h"

#include <gtest/gtest.h>

using namespace tavo;
using tavo::test::TempDatabase;

class Storage : public ::testing::TestWithParam<db::Engine> {
protected:
    void SetUp() override
    {
        temp = TempDatabase::create(GetParam());
        ASSERT_TRUE(temp) << "cannot create a database on " << test::engineName(GetParam()).toStdString();
    }
    db::Database &db() { return temp->db(); }
    std::unique_ptr<TempDatabase> temp;
};

TEST_P(Storage, EveryTableHasEveryColumnOfItsDefinition)
{
    for (const db::TableDef &table : db::fiscalYearTables()) {
        QStringList cols;
        for (const auto &c : table.columns)
            cols << db::Dialect::ident(c.name);
        db::Query q(db(), QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0")
                              .arg(cols.join(QLatin1String(", ")), db::Dialect::ident(table.name)));
        EXPECT_TRUE(q.exec()) << table.name.toStdString() << ": " << q.status().detail().toStdString();
    }
}

TEST_P(Storage, DatabaseIsStampedAndANewerOneIsRefused)
{
    EXPECT_EQ(db().applicationId(), db::kFiscalYearApplicationId);
    EXPECT_EQ(db().schemaVersion(), db::Schema::currentVersion(db::DatabaseKind::FiscalYear));
    EXPECT_TRUE(db::Schema::openCheck(db(), db::DatabaseKind::FiscalYear));
    EXPECT_FALSE(db::Schema::openCheck(db(), db::DatabaseKind::Settings));
    ASSERT_TRUE(db().setIdentity(db::kFiscalYearApplicationId, 99));
    EXPECT_FALSE(db::Schema::openCheck(db(), db::DatabaseKind::FiscalYear));
}

TEST_P(Storage, MoneyKeepsEveryDigitThroughStorageAndSums)
{
    const Money large = *Money::parse(QStringLiteral("999,999,999,999.9999"));
    const Money fraction = *Money::parse(QStringLiteral("0.0001"));
    for (const Money m : {large, fraction, Money::fromRials(200000000)}) {
        auto id = db::insertRow(db(), QStringLiteral("tbl_Moein"), {{QStringLiteral("Bed"), m.raw()}});
        ASSERT_TRUE(id) << id.status().detail().toStdString();
    }
    db::Query q(db(), QStringLiteral("SELECT SUM(Bed) AS Bd, MAX(Bed) AS Mx FROM tbl_Moein"));
    ASSERT_TRUE(q.exec());
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.money(QStringLiteral("Bd")), large + fraction + Money::fromRials(200000000));
    EXPECT_EQ(q.money(QStringLiteral("Mx")), large);
}

TEST_P(Storage, YesNoAndQuotedColumnsRoundTrip)
{
    db::Query upd(db(), QStringLiteral("UPDATE tbl_Setting SET Password_Check = ?, \"K_1/000/000/000\" = ?"));
    upd.bind(true).bind(Money::fromRials(123456));
    ASSERT_TRUE(upd.exec()) << upd.status().detail().toStdString();
    db::Query q(db(), QStringLiteral("SELECT Password_Check, \"K_1/000/000/000\" FROM tbl_Setting WHERE Password_Check = ?"));
    q.bind(true);
    ASSERT_TRUE(q.exec()) << q.status().detail().toStdString();
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.boolean(QStringLiteral("Password_Check")));
    EXPECT_EQ(q.money(QStringLiteral("K_1/000/000/000")), Money::fromRials(123456));

    db::Query perm(db(), QStringLiteral("SELECT \"P_D&P\" FROM tbl_Users WHERE ID = 1"));
    ASSERT_TRUE(perm.exec()) << perm.status().detail().toStdString();
    ASSERT_TRUE(perm.next());
    EXPECT_TRUE(perm.boolean(QStringLiteral("P_D&P")));
}

TEST_P(Storage, TransactionGuardWritesAllOrNothing)
{
    auto count = [&] { return db::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM tbl_Process")).value(); };
    const qint64 before = count();
    {
        db::Transaction tx(db());
        ASSERT_TRUE(tx.active());
        ASSERT_TRUE(db::insertRow(db(), QStringLiteral("tbl_Process"), {{QStringLiteral("Sharh"), QStringLiteral("a")}}));
        // destroyed without commit: rolled back
    }
    EXPECT_EQ(count(), before);
    {
        db::Transaction outer(db());
        ASSERT_TRUE(db::insertRow(db(), QStringLiteral("tbl_Process"), {{QStringLiteral("Sharh"), QStringLiteral("b")}}));
        {
            db::Transaction inner(db());
            ASSERT_TRUE(db::insertRow(db(), QStringLiteral("tbl_Process"), {{QStringLiteral("Sharh"), QStringLiteral("c")}}));
            // inner step fails: not committed
        }
        EXPECT_FALSE(outer.commit());   // the whole save fails
    }
    EXPECT_EQ(count(), before);
    {
        db::Transaction outer(db());
        ASSERT_TRUE(db::insertRow(db(), QStringLiteral("tbl_Process"), {{QStringLiteral("Sharh"), QStringLiteral("d")}}));
        db::Transaction inner(db());
        ASSERT_TRUE(db::insertRow(db(), QStringLiteral("tbl_Process"), {{QStringLiteral("Sharh"), QStringLiteral("e")}}));
        ASSERT_TRUE(inner.commit());
        ASSERT_TRUE(outer.commit());
    }
    EXPECT_EQ(count(), before + 2);
}

TEST_P(Storage, WaybillNumberIsUniqueOnlyWhereSet)
{
    auto add = [&](const QVariant &number) {
        return db::insertRow(db(), QStringLiteral("tbl_Barname_Group"), {{QStringLiteral("ID_Barname"), number}});
    };
    EXPECT_TRUE(add(QVariant()));          // unfinished waybills carry no number
    EXPECT_TRUE(add(QVariant()));
    EXPECT_TRUE(add(QStringLiteral("000125")));
    EXPECT_FALSE(add(QStringLiteral("000125")));
}

TEST_P(Storage, KeysContinueAfterSeededRows)
{
    auto id = db::insertRow(db(), QStringLiteral("tbl_Users"), {{QStringLiteral("U_Name"), QStringLiteral("x")}});
    ASSERT_TRUE(id) << id.status().detail().toStdString();
    EXPECT_GT(id.value(), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, Storage, ::testing::ValuesIn(test::engines()),
                         [](const auto &info) { return test::engineName(info.param).toStdString(); });

TEST(PgAddress, ParsesAddressesAndRefusesPasswordsAndOddOptions)
{
    struct Case {
        const char *address;
        bool ok;
        const char *host;
        int port;
        const char *database;
        const char *user;
    };
    const Case cases[] = {
        {"postgresql://server/office", true, "server", -1, "office", ""},
        {"postgresql://clerk@server:5433/office", true, "server", 5433, "office", "clerk"},
        {"postgresql://postgres@/postgres?host=/tmp/pg", true, "/tmp/pg", -1, "postgres", "postgres"},
        {"postgresql://clerk:secret@server/office", false, "", 0, "", ""},
        {"postgresql://server/office?password=x", false, "", 0, "", ""},
        {"postgresql://server/office?options=a%20b", false, "", 0, "", ""},
        {"postgresql://server/", false, "", 0, "", ""},
        {"/home/office/tavo.db", false, "", 0, "", ""},
    };
    for (const Case &c : cases) {
        const auto a = db::PgAddress::parse(QString::fromUtf8(c.address));
        ASSERT_EQ(a.has_value(), c.ok) << c.address;
        if (!a)
            continue;
        EXPECT_EQ(a->host, QString::fromUtf8(c.host)) << c.address;
        EXPECT_EQ(a->port, c.port) << c.address;
        EXPECT_EQ(a->database, QString::fromUtf8(c.database)) << c.address;
        EXPECT_EQ(a->user, QString::fromUtf8(c.user)) << c.address;
    }
    EXPECT_EQ(db::PgAddress::parse(db::PgAddress::withDatabase(QStringLiteral("postgresql://s/a?host=/x"),
                                                               QStringLiteral("b")))->database,
              QStringLiteral("b"));
}
