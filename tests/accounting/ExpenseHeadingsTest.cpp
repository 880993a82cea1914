// The expense headings on both engines: a new heading with its display code and log text, a rename
// carried into the ledger rows and vouchers that name the heading (all or nothing, no log row when
// the trimmed name stays), and the delete refused while a voucher names the heading.
#include "accounting/ExpenseHeadings.h"
#include "records/RecordsFixture.h"

using namespace tavo;
using namespace tavo::test;
using records::ListEntry;
using records::SimpleListService;

namespace {

qint64 logCount(db::Database &db)
{
    return count(db, QStringLiteral("SELECT COUNT(*) FROM tbl_Process"));
}

} // namespace

class ExpenseHeadings : public RecordsFixture {
protected:
    SimpleListService headings(records::SimpleListConfig config = accounting::expenseHeadingList())
    {
        return SimpleListService(db(), std::move(config), 3);
    }
    // An expense voucher of the heading with its expense and payment rows, as the voucher screens
    // write them: the heading's name in N_THesab and Markaz_Hazine.
    qint64 voucherOf(qint64 heading, const QString &name)
    {
        const qint64 no = insert(db(), QStringLiteral("tbl_Sanad"),
                                 {{QStringLiteral("ID_Hazine"), heading}, {QStringLiteral("N_THesab"), name},
                                  {QStringLiteral("Markaz_Hazine"), name}, {QStringLiteral("Tarikh"), QStringLiteral("1404/02/01")}});
        for (int i = 0; i < 2; ++i)
            insert(db(), QStringLiteral("tbl_Moein"),
                   {{QStringLiteral("ID_Hazine"), heading},
                    {QStringLiteral("Markaz_Hazine"), name}});
        return no;
    }
    // "N_THesab|Markaz_Hazine" of the heading's vouchers, then "Markaz_Hazine" of its ledger rows.
    QStringList copiesOf(qint64 heading)
    {
        QStringList out;
        for (const QString &sql : {QStringLiteral("SELECT N_THesab || '|' || Markaz_Hazine FROM tbl_Sanad WHERE ID_Hazine = ? "
                                                  "ORDER BY Sanad_ID"),
                                   QStringLiteral("SELECT Markaz_Hazine FROM tbl_Moein WHERE ID_Hazine = ? ORDER BY ID")}) {
            db::Query q(db(), sql);
            q.bind(heading);
            EXPECT_TRUE(q.exec());
            while (q.next())
                out << q.value(0).toString();
        }
        return out;
    }
};

TEST_P(ExpenseHeadings, NewHeadingStoresTheTrimmedNameItsDisplayCodeAndLogsIt)
{
    auto list = headings();
    const qint64 id = list.add({QStringLiteral("  اجاره دفتر "), {}}).value();
    const auto row = list.row(id);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->name, QStringLiteral("اجاره دفتر"));
    EXPECT_EQ(text(db(), QStringLiteral("SELECT Name_Hazine FROM tbl_Hazineha WHERE ID = ?"), {id}),
              QStringLiteral("اجاره دفتر"));
    EXPECT_EQ(row->values.value(QStringLiteral("ID_Hazine")).toString(), QStringLiteral(" %1").arg(id, 4, 10, QLatin1Char('0')));
    EXPECT_EQ(lastLog(db()), QStringLiteral(" ايجاد مرکز هزينه جديد - نام هزينه [اجاره دفتر]"));
}

TEST_P(ExpenseHeadings, RenameIsCarriedIntoItsLedgerRowsAndVouchersOnly)
{
    auto list = headings();
    const qint64 rent = list.add({QStringLiteral("اجاره"), {}}).value();
    const qint64 fuel = list.add({QStringLiteral("سوخت"), {}}).value();
    voucherOf(rent, QStringLiteral("اجاره"));
    voucherOf(rent, QStringLiteral("اجاره"));
    voucherOf(fuel, QStringLiteral("سوخت"));

    ASSERT_TRUE(list.rename(rent, {QStringLiteral(" اجاره انبار "), {}}));
    const QString renamed = QStringLiteral("اجاره انبار");
    EXPECT_EQ(copiesOf(rent), (QStringList{renamed + "|" + renamed, renamed + "|" + renamed, renamed, renamed, renamed, renamed}));
    EXPECT_EQ(copiesOf(fuel), (QStringList{QStringLiteral("سوخت|سوخت"), QStringLiteral("سوخت"), QStringLiteral("سوخت")}));
    EXPECT_EQ(list.row(rent)->name, renamed);
    EXPECT_EQ(lastLog(db()), QStringLiteral(" اصلاح نام مرکز هزينه از [اجاره]  به  [اجاره انبار]"));

    // The same name once trimmed: nothing to log.
    const qint64 logs = logCount(db());
    ASSERT_TRUE(list.rename(rent, {QStringLiteral("  اجاره انبار  "), {}}));
    EXPECT_EQ(logCount(db()), logs);
    EXPECT_EQ(list.row(rent)->name, renamed);
}

TEST_P(ExpenseHeadings, ARenameThatFailsPartWayLeavesTheCopiesAsTheyWere)
{
    const qint64 rent = headings().add({QStringLiteral("اجاره"), {}}).value();
    voucherOf(rent, QStringLiteral("اجاره"));
    const qint64 logs = logCount(db());

    // The ledger rows and the vouchers are rewritten first; the copy after them cannot be.
    records::SimpleListConfig broken = accounting::expenseHeadingList();
    broken.copies.append(records::NameCopy{{QStringLiteral("tbl_Missing"), QStringLiteral("ID_Hazine")},
                                           QStringLiteral("Markaz_Hazine")});
    EXPECT_FALSE(headings(broken).rename(rent, {QStringLiteral("اجاره انبار"), {}}));

    EXPECT_EQ(copiesOf(rent), (QStringList{QStringLiteral("اجاره|اجاره"), QStringLiteral("اجاره"), QStringLiteral("اجاره")}));
    EXPECT_EQ(headings().row(rent)->name, QStringLiteral("اجاره"));
    EXPECT_EQ(logCount(db()), logs);
}

TEST_P(ExpenseHeadings, DeleteIsRefusedWhileAVoucherNamesTheHeading)
{
    auto list = headings();
    const qint64 rent = list.add({QStringLiteral("اجاره"), {}}).value();
    const qint64 voucher = voucherOf(rent, QStringLiteral("اجاره"));
    const qint64 logs = logCount(db());

    const Status refused = list.remove(rent);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.message(), QStringLiteral(".به علت ثبت سند به اين مرکز هزينه ، نمي توان آن را حذف کرد"));
    EXPECT_TRUE(list.row(rent));
    EXPECT_EQ(logCount(db()), logs);

    // Once its voucher is gone (with its rows), the heading can go.
    ASSERT_TRUE(db().execute(QStringLiteral("DELETE FROM tbl_Moein")));
    ASSERT_TRUE(db::deleteRow(db(), QStringLiteral("tbl_Sanad"), voucher));
    EXPECT_TRUE(list.remove(rent));
    EXPECT_FALSE(list.row(rent));
    EXPECT_EQ(lastLog(db()), QStringLiteral(" حذف مرکز هزينه [اجاره]"));
}

INSTANTIATE_TEST_SUITE_P(Engines, ExpenseHeadings, ::testing::ValuesIn(engines()), engineCaseName);
