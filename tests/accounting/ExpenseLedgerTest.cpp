// The ledger of one expense heading on both engines: the rows and sums each period option selects,
// the running balance, the balance in words, refused input, and the printout read back from PDF.
#include "accounting/ExpenseLedger.h"
#include "db/Query.h"
#include "fixtures/TestDatabase.h"
#include "report/PdfText.h"
#include "report/ReportEngine.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavo;
using accounting::BalanceFilter;
using accounting::ExpenseLedger;

namespace {

// Fixture amounts go through Money::fromRials so they compare directly with the typed sums and row
// amounts.
Money rials(qint64 n)
{
    return Money::fromRials(n);
}

// One ledger row: its voucher, date, heading (0: a customer's row), debit, credit and description.
struct Row {
    qint64 voucher;
    const char *date;
    qint64 heading;
    qint64 debit, credit;
    const char *text;
};

// Heading 1 "اجاره" has three vouchers (the last paid in part); heading 2 and a customer share
// the dates.
const Row kRows[] = {
    {1, "1404/02/01", 1, 500000, 0, "اجاره ارديبهشت"},
    {1, "1404/02/01", 1, 0, 500000, "پرداخت به صورت نقد بابت سند شماره 1"},
    {2, "1404/02/10", 1, 300000, 0, "تعمير"},
    {3, "1404/03/05", 1, 200000, 0, "آب و برق"},
    {3, "1404/03/05", 1, 0, 150000, "پرداخت به صورت چک بابت سند شماره 3"},
    {4, "1404/02/10", 2, 999, 0, "سوخت"},
    {5, "1404/02/10", 0, 777, 0, "مشتري"},
};

} // namespace

class ExpenseLedgerTest : public ::testing::TestWithParam<db::Engine> {
protected:
    void SetUp() override
    {
        temp = test::TempDatabase::create(GetParam());
        ASSERT_TRUE(temp);
        // A row with heading 0 gets No_THesab instead of ID_Hazine, so it stands for a customer's
        // ledger row that names no expense heading.
        for (const Row &r : kRows) {
            QVariantMap row{{QStringLiteral("ID_Sanad"), r.voucher},
                            {QStringLiteral("Tarikh"), QString::fromUtf8(r.date)},
                            {QStringLiteral("Bed"), rials(r.debit).raw()},
                            {QStringLiteral("Bes"), rials(r.credit).raw()},
                            {QStringLiteral("Sharh_Hazine"), QString::fromUtf8(r.text)}};
            if (r.heading)
                row.insert(QStringLiteral("ID_Hazine"), r.heading);
            else
                row.insert(QStringLiteral("No_THesab"), QStringLiteral("Customer"));
            ASSERT_TRUE(db::insertRow(temp->db(), QStringLiteral("tbl_Moein"), row));
        }
    }
    // Every ledger here is for heading 1, so the heading-2 row and the customer row dated
    // 1404/02/10 must never show.
    Result<accounting::HeadingLedger> ledger(const BalanceFilter &f) { return ExpenseLedger(temp->db()).ledger(1, f); }

    std::unique_ptr<test::TempDatabase> temp;
};

TEST_P(ExpenseLedgerTest, EachPeriodOptionSelectsItsRowsAndSums)
{
    // One case: the period boxes it fills, the descriptions expected in order, the debit and
    // credit sums, the side word and the balance in words.
    struct Case {
        const char *label;
        PeriodOption option;
        PeriodBoxes boxes;
        QStringList texts;       // Sharh_Hazine of the rows, in order
        qint64 debit, credit;
        QString side;
        QString words;
    };
    const QString rent = QStringLiteral("اجاره ارديبهشت"), paid1 = QStringLiteral("پرداخت به صورت نقد بابت سند شماره 1"),
                  repair = QStringLiteral("تعمير"), bills = QStringLiteral("آب و برق"),
                  paid3 = QStringLiteral("پرداخت به صورت چک بابت سند شماره 3");
    // For all rows, debits are 500,000 + 300,000 + 200,000 = 1,000,000 and credits 500,000 +
    // 150,000 = 650,000, leaving 350,000 on the debit side. Voucher 1 alone balances at 500,000
    // each way, so the side word is empty and the words read zero.
    const std::vector<Case> cases = {
        {"all", PeriodOption::All, {}, {rent, paid1, repair, bills, paid3}, 1000000, 650000, "بدهکار",
         "سيصد و پنجاه هزار ريال"},
        {"one day", PeriodOption::One, {.one = "1404/02/10"}, {repair}, 300000, 0, "بدهکار", "سيصد هزار ريال"},
        {"dates", PeriodOption::Dates, {.fromDate = "1404/02/01", .toDate = "1404/02/31"}, {rent, paid1, repair},
         800000, 500000, "بدهکار", "سيصد هزار ريال"},
        {"vouchers", PeriodOption::Numbers, {.fromNumber = "2", .toNumber = "3"}, {repair, bills, paid3}, 500000,
         150000, "بدهکار", "سيصد و پنجاه هزار ريال"},
        {"one voucher, Persian digits", PeriodOption::Numbers, {.fromNumber = "۱", .toNumber = "۱"}, {rent, paid1}, 500000,
         500000, "", "صفر ريال"},
        {"nothing in the period", PeriodOption::Dates, {.fromDate = "1404/04/01", .toDate = "1404/04/31"}, {}, 0, 0, "",
         "صفر ريال"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // The boxes are checked and turned into a BalanceFilter first, so a refused box fails here
        // with its message before any query runs.
        auto filter = accounting::ledgerFilter(c.option, c.boxes);
        ASSERT_TRUE(filter) << filter.message().toStdString();
        auto l = ledger(filter.value());
        ASSERT_TRUE(l) << l.status().detail().toStdString();
        QStringList texts;
        for (const QVariant &row : l->rows)
            texts << row.toMap().value(QStringLiteral("Sharh_Hazine")).toString();
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(l->sums.debit, rials(c.debit));
        EXPECT_EQ(l->sums.credit, rials(c.credit));
        // The side word is empty when debit equals credit, as in the one-voucher and empty-period
        // cases.
        EXPECT_EQ(l->sums.sideWord(), c.side);
        EXPECT_EQ(accounting::balanceInWords(l->sums, QStringLiteral("ريال")), c.words);
    }
}

TEST_P(ExpenseLedgerTest, RowsCarryTypedAmountsAndTheRunningBalance)
{
    // BalanceFilter::none() takes every heading-1 row, and the running balance is built over them
    // in the order shown.
    auto l = ledger(BalanceFilter::none());
    ASSERT_TRUE(l);
    // The balance after each row: 500,000 on the debit side, paid down to 0 with no side, then
    // 300,000, then +200,000 = 500,000, then 150,000 paid leaves 350,000. Payment rows carry a
    // debit of 0.
    const std::vector<std::tuple<qint64, qint64, QString>> expected = {
        {500000, 500000, "بد"}, {0, 0, ""}, {300000, 300000, "بد"}, {200000, 500000, "بد"}, {0, 350000, "بد"}};
    ASSERT_EQ(l->rows.size(), qsizetype(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const QVariantMap row = l->rows[qsizetype(i)].toMap();
        const auto &[debit, balance, side] = expected[i];
        EXPECT_EQ(row.value(QStringLiteral("Bed")).value<Money>(), rials(debit)) << i;
        EXPECT_EQ(row.value(QStringLiteral("Mande")).value<Money>(), rials(balance)) << i;
        EXPECT_EQ(row.value(QStringLiteral("Tashkhis")).toString(), side) << i;
    }
    EXPECT_EQ(l->rows.first().toMap().value(QStringLiteral("ID_Sanad")).toLongLong(), 1);
}

// No database here: ledgerFilter works on the boxes alone.
TEST(ExpenseLedgerPeriod, BadBoxesAreRefusedWithAMessage)
{
    const QString badDate = QStringLiteral("تاريخ وارد شده صحيح نمي باشد.");
    const QString noNumbers = QStringLiteral("شماره سندهاي ابتدا و انتهاي محدوده را وارد کنيد.");
    // Month 13 and a missing day are refused, and month 7 ends at day 30. An empty upper date is
    // refused, and a blank upper number gets the number message instead.
    const std::vector<std::tuple<PeriodOption, PeriodBoxes, QString>> cases = {
        {PeriodOption::One, {.one = "1404/13/01"}, badDate},
        {PeriodOption::One, {.one = "1404/02/"}, badDate},
        {PeriodOption::Dates, {.fromDate = "1404/07/31", .toDate = "1404/08/05"}, badDate},   // month 7 has 30 days
        {PeriodOption::Dates, {.fromDate = "1404/01/01", .toDate = ""}, badDate},
        {PeriodOption::Numbers, {.fromNumber = "3", .toNumber = " "}, noNumbers},
    };
    for (const auto &[option, boxes, message] : cases) {
        auto f = accounting::ledgerFilter(option, boxes);
        EXPECT_FALSE(f);
        EXPECT_EQ(f.message(), message);
    }
    // The boxes an option does not use are not looked at.
    EXPECT_TRUE(accounting::ledgerFilter(PeriodOption::All, {.one = "x", .fromNumber = ""}));
}

TEST_P(ExpenseLedgerTest, ThePrintoutShowsTheHeadingRowsSumsAndBalanceInWords)
{
    // Months 2 and 3 cover every heading-1 row, so the sums match the all case: 1,000,000, 650,000
    // and 350,000.
    auto filter = accounting::ledgerFilter(PeriodOption::Dates, {.fromDate = "1404/02/01", .toDate = "1404/03/31"});
    ASSERT_TRUE(filter);
    auto l = ledger(filter.value());
    ASSERT_TRUE(l);
    // The heading name is passed with spaces around it, and the request's N_THesab field must hold
    // it trimmed.
    const report::ReportRequest request =
        accounting::headingLedgerRequest(QStringLiteral(" اجاره "), filter.value(), l.value(), QStringLiteral("ريال"));
    EXPECT_EQ(request.name, QStringLiteral("Moein-Hazine"));
    EXPECT_EQ(request.fields.value(QStringLiteral("N_THesab")).toString(), QStringLiteral("اجاره"));
    // Mablag-Factor carries the balance of 350,000 rials in words, the same text balanceInWords
    // gives.
    EXPECT_EQ(request.fields.value(QStringLiteral("Mablag-Factor")).toString(), QStringLiteral("سيصد و پنجاه هزار ريال"));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("Moein-Hazine.pdf"));
    const report::ReportEngine engine({report::ReportEngine::builtInFolder()}, {});
    // The PDF is written into the temporary directory, then its text is read back and searched in
    // folded form.
    ASSERT_TRUE(engine.exportPdf(request, pdf));
    const QString text = test::pdfText(pdf);
    for (const QString &expected :
         {QStringLiteral("دفتر معين مرکز هزينه : اجاره"), QStringLiteral("از تاريخ 1404/02/01 تا تاريخ 1404/03/31"),
          QStringLiteral("اجاره ارديبهشت"), QStringLiteral("پرداخت به صورت چک بابت سند شماره 3"),
          QStringLiteral("1,000,000"), QStringLiteral("650,000"), QStringLiteral("350,000"),
          QStringLiteral("سيصد و پنجاه هزار ريال")})
        EXPECT_TRUE(text.contains(test::folded(expected))) << expected.toStdString();
}

// Runs every TEST_P once per engine from test::engines(), naming each instance after its engine.
INSTANTIATE_TEST_SUITE_P(Engines, ExpenseLedgerTest, ::testing::ValuesIn(test::engines()),
                         [](const auto &info) { return test::engineName(info.param).toStdString(); });
