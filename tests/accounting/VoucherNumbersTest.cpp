// Voucher numbers compare as numbers: a voucher range "5" to "20" takes vouchers 5 to 20 and "1"
// to "2" only 1 and 2, on both engines, in a new year and in a year stored before ledger rows kept
// their voucher number as a number (it is upgraded when it is opened, keeping every row, index and
// key counter). A stored year whose ledger names a voucher by something that is no number is
// refused and left as it was.
#include "accounting/LedgerCheck.h"
#include "accounting/Posting.h"
#include "core/Startup.h"
#include "db/Query.h"
#include "db/Schema.h"
#include "db/SchemaMigrations.h"
#include "fixtures/TestDatabase.h"

#include <gtest/gtest.h>

using namespace tavo;
using accounting::BalanceFilter;
using accounting::EntryScope;
using accounting::PartyKind;
using accounting::Posting;
using accounting::PostingPlan;

namespace {

enum class Year { New, StoredBeforeTheUpgrade };

Money rials(qint64 n)
{
    return Money::fromRials(n);
}

// A receipt from customer 5 of the given amount with its one ledger row.
PostingPlan receipt(Money amount)
{
    PostingPlan p;
    p.header.party = PartyKind::Customer;
    p.header.partyId = 5;
    p.header.partyName = QStringLiteral("رضا");
    p.header.date = QStringLiteral("1405/03/01");
    p.header.received = amount;
    p.header.split.cash = amount;
    p.entries = [=](qint64 no) {
        accounting::LedgerEntry e;
        e.link = QString::number(no);
        e.party = PartyKind::Customer;
        e.partyId = 5;
        e.date = QStringLiteral("1405/03/01");
        e.credit = amount;
        return std::vector<accounting::LedgerEntry>{e};
    };
    return p;
}

qint64 count(db::Database &db, const QString &sql, const QVariantList &values = {})
{
    auto n = db::scalar(db, sql, values);
    EXPECT_TRUE(n) << n.status().detail().toStdString();
    return n ? n.value() : -1;
}

// How the engine stores tbl_Moein.ID_Sanad: "integer" or "text" on SQLite (per value), "bigint" or
// "text" on PostgreSQL (per column).
QString storedType(db::Database &db)
{
    db::Query q(db, db.dialect().isPostgres()
                        ? QStringLiteral("SELECT data_type FROM information_schema.columns "
                                         "WHERE table_name = 'tbl_moein' AND column_name = 'id_sanad'")
                        : QStringLiteral("SELECT DISTINCT typeof(ID_Sanad) FROM tbl_Moein"));
    EXPECT_TRUE(q.exec()) << q.status().detail().toStdString();
    QStringList types;
    while (q.next())
        types << q.value(0).toString();
    return types.join(u',');
}

qint64 indexCount(db::Database &db)
{
    // On PostgreSQL the primary key has an index of its own.
    return db.dialect().isPostgres()
               ? count(db, QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE tablename = 'tbl_moein'")) - 1
               : count(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' "
                                          "AND tbl_name = 'tbl_Moein' AND sql IS NOT NULL"));
}

// Turns a year of this version back into the shape version 1 stored: voucher numbers as text.
void makeVersionOne(db::Database &db)
{
    ASSERT_TRUE(db::changeColumnType(db, QStringLiteral("tbl_Moein"), QStringLiteral("ID_Sanad"), db::ColType::Text));
    ASSERT_TRUE(db.setIdentity(db::kFiscalYearApplicationId, 1));
    ASSERT_EQ(storedType(db), QStringLiteral("text"));
}

} // namespace

class VoucherNumbers : public ::testing::TestWithParam<std::tuple<db::Engine, Year>> {
protected:
    void SetUp() override
    {
        temp = test::TempDatabase::create(std::get<0>(GetParam()));
        ASSERT_TRUE(temp) << "cannot create a database on " << test::engineName(std::get<0>(GetParam())).toStdString();
        test::addParties(temp->db(), 8);
    }

    std::unique_ptr<test::TempDatabase> temp;
};

INSTANTIATE_TEST_SUITE_P(EnginesAndYears, VoucherNumbers,
                         ::testing::Combine(::testing::ValuesIn(test::engines()),
                                            ::testing::Values(Year::New, Year::StoredBeforeTheUpgrade)),
                         [](const auto &info) {
                             return test::engineName(std::get<0>(info.param)).toStdString()
                                    + (std::get<1>(info.param) == Year::New ? "_NewYear" : "_StoredYear");
                         });

TEST_P(VoucherNumbers, ARangeTakesTheVouchersBetweenItsNumbers)
{
    // Vouchers 1 to 25, each receiving its own number in rials; the last is deleted again, so the
    // highest ledger key is no longer in use.
    Posting posting(temp->db(), 1);
    for (qint64 n = 1; n <= 25; ++n) {
        auto no = posting.post(receipt(rials(n)));
        ASSERT_TRUE(no) << no.status().detail().toStdString();
        ASSERT_EQ(no.value(), n);
    }
    const qint64 lastRow = count(temp->db(), QStringLiteral("SELECT MAX(ID) FROM tbl_Moein"));
    auto seen = posting.look(25);
    ASSERT_TRUE(seen && seen.value());
    ASSERT_TRUE(posting.remove(*seen.value(), EntryScope::ofVoucher(25), {}));
    const qint64 indexes = indexCount(temp->db());
    ASSERT_EQ(indexes, qint64(db::findTable(QStringLiteral("tbl_Moein"))->indexes.size()));

    if (std::get<1>(GetParam()) == Year::StoredBeforeTheUpgrade) {
        makeVersionOne(temp->db());
        // What the text column did: "5" to "20" takes nothing, "1" to "2" takes 1, 2 and 10 to 19.
        const QString range = QStringLiteral("SELECT COUNT(*) FROM tbl_Moein WHERE ID_Sanad >= ? AND ID_Sanad <= ?");
        EXPECT_EQ(count(temp->db(), range, {QStringLiteral("5"), QStringLiteral("20")}), 0);
        EXPECT_EQ(count(temp->db(), range, {QStringLiteral("1"), QStringLiteral("2")}), 12);
    }

    // Opened as the program opens a stored year.
    auto opened = core::Startup::openYear(temp->location());
    ASSERT_TRUE(opened) << opened.message().toStdString() << " " << opened.status().detail().toStdString();
    db::Database &year = *opened.value();
    EXPECT_EQ(year.schemaVersion(), db::Schema::currentVersion(db::DatabaseKind::FiscalYear));
    EXPECT_EQ(storedType(year), year.dialect().isPostgres() ? QStringLiteral("bigint") : QStringLiteral("integer"));
    EXPECT_EQ(indexCount(year), indexes) << "the ledger keeps its indexes";
    EXPECT_EQ(count(year, QStringLiteral("SELECT COUNT(*) FROM tbl_Moein")), 24);

    struct Case {
        qint64 from, to;
        qint64 credit;   // the sum of the numbers in the range
        qint64 rows;
    };
    for (const Case &c : {Case{5, 20, 200, 16}, Case{1, 2, 3, 2}, Case{9, 10, 19, 2}, Case{24, 30, 24, 1}, Case{30, 40, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        const BalanceFilter range = BalanceFilter::vouchers(c.from, c.to);
        auto one = accounting::balanceOf(year, PartyKind::Customer, 5, range);
        ASSERT_TRUE(one) << one.status().detail().toStdString();
        EXPECT_EQ(one->credit, rials(c.credit));
        auto all = accounting::balancesOf(year, PartyKind::Customer, range);
        ASSERT_TRUE(all) << all.status().detail().toStdString();
        EXPECT_EQ(all->value(5).credit, rials(c.credit));
        EXPECT_EQ(all->size(), c.rows ? 1 : 0);
    }
    auto problems = accounting::ledgerProblems(year);
    ASSERT_TRUE(problems) << problems.status().detail().toStdString();
    EXPECT_EQ(problems.value(), QStringList());

    // The next voucher takes the next numbers, and no ledger key is given twice.
    auto next = Posting(year, 1).post(receipt(rials(26)));
    ASSERT_TRUE(next) << next.status().detail().toStdString();
    EXPECT_EQ(next.value(), 26);
    EXPECT_GT(count(year, QStringLiteral("SELECT MAX(ID) FROM tbl_Moein")), lastRow);
    EXPECT_EQ(accounting::balanceOf(year, PartyKind::Customer, 5, BalanceFilter::vouchers(26, 26))->credit, rials(26));
    EXPECT_EQ(accounting::ledgerProblems(year).value(), QStringList());
}

class StoredYearUpgrade : public ::testing::TestWithParam<db::Engine> {};

INSTANTIATE_TEST_SUITE_P(Engines, StoredYearUpgrade, ::testing::ValuesIn(test::engines()),
                         [](const auto &info) { return test::engineName(info.param).toStdString(); });

TEST_P(StoredYearUpgrade, AVoucherNumberThatIsNoNumberKeepsTheYearAsItWas)
{
    auto temp = test::TempDatabase::create(GetParam());
    ASSERT_TRUE(temp);
    ASSERT_TRUE(Posting(temp->db(), 1).post(receipt(rials(7))));
    makeVersionOne(temp->db());
    ASSERT_TRUE(db::insertRow(temp->db(), QStringLiteral("tbl_Moein"), {{QStringLiteral("ID_Sanad"), QStringLiteral("12a")}}));

    auto opened = core::Startup::openYear(temp->location());
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.message(), QStringLiteral("شماره سند رديف 2 دفتر معين عدد نيست و سال مالي به نسخه جديد برنامه منتقل نشد."));
    EXPECT_EQ(temp->db().schemaVersion(), 1);
    EXPECT_EQ(storedType(temp->db()), QStringLiteral("text"));
    EXPECT_EQ(count(temp->db(), QStringLiteral("SELECT COUNT(*) FROM tbl_Moein WHERE ID_Sanad IN ('1', '12a')")), 2);
}
