// The typed row reader on both engines: every money column of the voucher and ledger tables, read
// row by row or added up, comes back as rials, never as the stored 1/10,000-rial integer; the other
// columns keep their types under the schema's names; a sum of anything but money is refused.
#include "db/Query.h"
#include "db/TypedRows.h"
#include "fixtures/TestDatabase.h"
#include "report/ReportValues.h"

#include <gtest/gtest.h>

using namespace tavo;

namespace {

Money rials(qint64 n)
{
    return Money::fromRials(n);
}

} // namespace

class TypedRowsTest : public ::testing::TestWithParam<db::Engine> {
protected:
    void SetUp() override
    {
        temp = test::TempDatabase::create(GetParam());
        ASSERT_TRUE(temp) << "cannot create a database on " << test::engineName(GetParam()).toStdString();
    }
    db::Database &db() { return temp->db(); }

    static QStringList moneyColumns(const QString &table)
    {
        QStringList out;
        for (const db::ColumnDef &c : db::findTable(table)->columns)
            if (c.type == db::ColType::Money)
                out << c.name;
        return out;
    }

    std::unique_ptr<test::TempDatabase> temp;
};

INSTANTIATE_TEST_SUITE_P(Engines, TypedRowsTest, ::testing::ValuesIn(test::engines()));

TEST_P(TypedRowsTest, MoneyColumnsOfVouchersAndLedgerRowsReadAndAddUpAsRials)
{
    for (const QString &table : {QStringLiteral("tbl_Sanad"), QStringLiteral("tbl_Moein")}) {
        SCOPED_TRACE(table.toStdString());
        const QStringList money = moneyColumns(table);
        ASSERT_GE(money.size(), 3);
        // Party 7: 1,250,000 + i and 3.5 rials in column i; party 8: 40 rials.
        const auto amounts = [&](Money base, qint64 step) {
            QVariantMap values;
            for (int i = 0; i < money.size(); ++i)
                values.insert(money[i], (base + rials(step * i)).raw());
            return values;
        };
        for (const auto &[party, values] :
             {std::pair{7, amounts(rials(1'250'000), 1)}, std::pair{7, amounts(*Money::parse(QStringLiteral("3.5")), 0)},
              std::pair{8, amounts(rials(40), 0)}}) {
            QVariantMap row = values;
            row.insert(QStringLiteral("ID_THesab"), party);
            ASSERT_TRUE(db::insertRow(db(), table, row));
        }

        auto rows = db::readRows(db(), {table, money, QStringLiteral("ID_THesab = ?"), {7}, db::keyColumnOf(table)});
        ASSERT_TRUE(rows) << rows.status().detail().toStdString();
        ASSERT_EQ(rows->size(), 2u);
        for (int i = 0; i < money.size(); ++i) {
            SCOPED_TRACE(money[i].toStdString());
            const QVariant v = rows->front().value(money[i]);
            EXPECT_EQ(v.metaType(), QMetaType::fromType<Money>());
            EXPECT_EQ(rows->front().money(money[i]), rials(1'250'000 + i));
            // What a report prints from the row: rials, not 12,500,000,000.
            EXPECT_EQ(report::cellText(v, report::CellFormat::Amount), rials(1'250'000 + i).format());
            EXPECT_EQ(report::fieldText(v), rials(1'250'000 + i).format());
        }

        auto total = db::readSums(db(), {table, money});
        ASSERT_TRUE(total) << total.status().detail().toStdString();
        ASSERT_EQ(total->size(), 1u);
        EXPECT_EQ(total->front().money(money[0]), *Money::parse(QStringLiteral("1250043.5")));
        EXPECT_EQ(total->front().money(money[2]), *Money::parse(QStringLiteral("1250045.5")));

        auto byParty = db::readSums(db(), {table, money, {QStringLiteral("ID_THesab")}});
        ASSERT_TRUE(byParty) << byParty.status().detail().toStdString();
        ASSERT_EQ(byParty->size(), 2u);
        EXPECT_EQ(byParty->at(0).integer(QStringLiteral("ID_THesab")), 7);
        EXPECT_EQ(byParty->at(0).money(money[1]), *Money::parse(QStringLiteral("1250004.5")));
        EXPECT_EQ(byParty->at(1).integer(QStringLiteral("ID_THesab")), 8);
        EXPECT_EQ(byParty->at(1).money(money[1]), rials(40));

        auto none = db::readSums(db(), {table, money, {}, QStringLiteral("ID_THesab = ?"), {99}});
        ASSERT_TRUE(none);
        ASSERT_EQ(none->size(), 1u);
        EXPECT_EQ(none->front().value(money[0]).metaType(), QMetaType::fromType<Money>()) << "no rows add up to 0";
        EXPECT_EQ(none->front().money(money[0]), Money());
    }
}

TEST_P(TypedRowsTest, OtherColumnsKeepTheirTypesAndNamesAndOnlyMoneyIsSummed)
{
    ASSERT_TRUE(db::insertRow(db(), QStringLiteral("tbl_Moein"),
                              {{QStringLiteral("ID_Sanad"), 12},
                               {QStringLiteral("No_THesab"), QStringLiteral("Driver")},
                               {QStringLiteral("ID_THesab"), 4},
                               {QStringLiteral("Sharh"), QStringLiteral("پرداخت به صورت نقد")}}));
    auto row = db::readFirst(db(), {QStringLiteral("tbl_Moein"), {}, QStringLiteral("ID_THesab = ?"), {4}});
    ASSERT_TRUE(row) << row.status().detail().toStdString();
    ASSERT_TRUE(row.value());
    const db::TypedRow &r = *row.value();
    QStringList schemaNames;
    for (const db::ColumnDef &c : db::findTable(QStringLiteral("tbl_Moein"))->columns)
        schemaNames << c.name;
    EXPECT_EQ(r.values().size(), schemaNames.size());
    for (const QString &name : schemaNames)
        EXPECT_TRUE(r.values().contains(name)) << name.toStdString() << " under the schema's spelling";
    EXPECT_EQ(r.value(QStringLiteral("ID_Sanad")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(r.integer(QStringLiteral("ID_Sanad")), 12);
    EXPECT_EQ(r.text(QStringLiteral("Sharh")), QStringLiteral("پرداخت به صورت نقد"));
    EXPECT_TRUE(r.isNull(QStringLiteral("ID_Hazine")));
    EXPECT_EQ(r.money(QStringLiteral("Bed")), Money()) << "a money column defaults to 0";

    EXPECT_FALSE(db::readSums(db(), {QStringLiteral("tbl_Moein"), {QStringLiteral("ID_THesab")}}))
        << "a whole number is no amount";
    EXPECT_FALSE(db::readSums(db(), {QStringLiteral("tbl_Moein"), {QStringLiteral("Bed")}, {QStringLiteral("Nothing")}}));
    EXPECT_FALSE(db::readRows(db(), {QStringLiteral("tbl_Moein"), {QStringLiteral("Bed"), QStringLiteral("Nothing")}}));
}
