// The cash-flow report on both engines: the total and the waybills each period option selects for a
// column, waybill numbers compared as numbers, a column with nothing positive, refused input, the
// nine columns with their layouts and titles, and the printout read back from PDF.
#include "accounting/CashFunds.h"
#include "db/Query.h"
#include "fixtures/TestDatabase.h"
#include "report/PdfText.h"
#include "report/ReportEngine.h"
#include "report/ReportTable.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavo;
using accounting::CashFunds;

namespace {

// Fixture amounts go through Money::fromRials so they compare directly with the typed amounts the
// report returns.
Money rials(qint64 n)
{
    return Money::fromRials(n);
}

// One waybill: its number, date, sender, insurance and commission.
struct Waybill {
    const char *number;
    const char *date;
    const char *sender;
    qint64 insurance, commission;
};

// Waybill numbers are stored as text, so "9" sorts after "10" as a string and "0102" has a leading
// zero; waybill 10 has no insurance, and 9 and 11 have no commission.
const Waybill kWaybills[] = {
    {"9", "1405/02/01", "شرکت آلفا", 120'000, 0},
    {"10", "1405/02/15", "فروشگاه بتا", 0, 30'000},
    {"11", "1405/03/01", "شرکت گاما", 80'000, 0},
    {"0102", "1405/03/20", "شرکت دلتا", 50'000, 25'000},
};

} // namespace

class CashFundsTest : public ::testing::TestWithParam<db::Engine> {
protected:
    void SetUp() override
    {
        // Each test gets a fresh database of the engine under test, so these four waybills are the
        // only rows the report can see.
        temp = test::TempDatabase::create(GetParam());
        ASSERT_TRUE(temp);
        // Every waybill gets the same Keraye of 1,000,000, so freight never tells cases apart; an
        // ASSERT_TRUE failure inside the loop ends SetUp at the first failed insert.
        for (const Waybill &w : kWaybills)
            ASSERT_TRUE(db::insertRow(temp->db(), QStringLiteral("tbl_Barname_Group"),
                                      {{QStringLiteral("ID_Barname"), QString::fromUtf8(w.number)},
                                       {QStringLiteral("Tarikh"), QString::fromUtf8(w.date)},
                                       {QStringLiteral("Frestande"), QString::fromUtf8(w.sender)},
                                       {QStringLiteral("Keraye"), rials(1'000'000).raw()},
                                       {QStringLiteral("Bime"), rials(w.insurance).raw()},
                                       {QStringLiteral("K_Daryafti"), rials(w.commission).raw()}}));
    }
    // Builds a CashFunds over the test database on each call; index picks one entry of
    // accounting::cashColumns().
    Result<accounting::CashFundsReport> run(int index, PeriodOption option, const PeriodBoxes &boxes)
    {
        return CashFunds(temp->db()).run(index, option, boxes);
    }

    std::unique_ptr<test::TempDatabase> temp;
};

// Runs every TEST_P once per engine from test::engines(), naming each instance after its engine.
INSTANTIATE_TEST_SUITE_P(Engines, CashFundsTest, ::testing::ValuesIn(test::engines()),
                         [](const auto &info) { return test::engineName(info.param).toStdString(); });

TEST_P(CashFundsTest, EachPeriodTotalsTheColumnAndListsItsPositiveWaybills)
{
    // Indices into cashColumns(): 0 is Bime, 5 is K_Daryafti and 7 is D_Payane, which no seeded
    // waybill sets, so that column has nothing positive.
    const int insurance = 0, commission = 5, terminal = 7;
    // One case: the column and period boxes it uses, the waybill numbers expected in order, and
    // the expected total in rials.
    struct Case {
        const char *label;
        int column;
        PeriodOption option;
        PeriodBoxes boxes;
        QStringList numbers;   // ID_Barname of the listed waybills, in order
        qint64 total;
    };
    // Insurance over all waybills is 120,000 + 80,000 + 50,000 = 250,000, with zero-insurance
    // waybill 10 left out. As numbers, 9 to 10 takes waybills 9 and 10, and only 9 has insurance;
    // as text, "9" > "10" would select nothing. "۱۰" to "102" reads as 10 to 102, so 0102 counts
    // as 102 and the total is 80,000 + 50,000 = 130,000.
    const std::vector<Case> cases = {
        {"insurance, every waybill", insurance, PeriodOption::All, {}, {"9", "11", "0102"}, 250'000},
        {"commission, every waybill", commission, PeriodOption::All, {}, {"10", "0102"}, 55'000},
        {"one day", insurance, PeriodOption::One, {.one = "1405/03/01"}, {"11"}, 80'000},
        {"one day without insurance", insurance, PeriodOption::One, {.one = "1405/02/15"}, {}, 0},
        {"dates of the second month", commission, PeriodOption::Dates, {.fromDate = "1405/02/01", .toDate = "1405/02/31"},
         {"10"}, 30'000},
        {"numbers 9 to 10 compare as numbers", insurance, PeriodOption::Numbers, {.fromNumber = "9", .toNumber = "10"},
         {"9"}, 120'000},
        {"numbers 10 to 102, leading zeros and Persian digits", insurance, PeriodOption::Numbers,
         {.fromNumber = "۱۰", .toNumber = "102"}, {"11", "0102"}, 130'000},
        {"a column with nothing positive", terminal, PeriodOption::All, {}, {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        auto report = run(c.column, c.option, c.boxes);
        // The status detail is printed so that a failure on one engine shows its cause.
        ASSERT_TRUE(report) << report.status().detail().toStdString();
        QStringList numbers;
        for (const QVariant &row : report->rows) {
            const QVariantMap values = row.toMap();
            numbers << values.value(QStringLiteral("ID_Barname")).toString();
            // The chosen column's amount travels as Mablag too, typed as money.
            EXPECT_EQ(values.value(QStringLiteral("Mablag")).value<Money>(),
                      values.value(accounting::cashColumns()[std::size_t(c.column)].column).value<Money>());
            // Only strictly positive amounts are listed, which is why waybill 10 never appears
            // under insurance.
            EXPECT_GT(values.value(QStringLiteral("Mablag")).value<Money>(), Money());
        }
        // The whole list is compared, so both which waybills appear and their order are checked.
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_EQ(report->total, rials(c.total));
    }
}

TEST_P(CashFundsTest, BadBoxesAndAColumnOutsideTheListAreRefused)
{
    // Both date failures share this message, and a number range that does not parse gets its own
    // message.
    const QString badDate = QStringLiteral("تاريخ وارد شده صحيح نمي باشد.");
    // Month 7 has 30 days, so 1405/07/31 is refused; an empty upper date and the non-numeric "1x"
    // are refused too.
    const std::vector<std::tuple<PeriodOption, PeriodBoxes, QString>> cases = {
        {PeriodOption::One, {.one = "1405/07/31"}, badDate},
        {PeriodOption::Dates, {.fromDate = "1405/01/01", .toDate = ""}, badDate},
        {PeriodOption::Numbers, {.fromNumber = "9", .toNumber = "1x"},
         QStringLiteral("شماره بارنامه هاي ابتدا و انتهاي محدوده را وارد کنيد.")},
    };
    for (const auto &[option, boxes, message] : cases) {
        auto report = run(0, option, boxes);
        EXPECT_FALSE(report);
        EXPECT_EQ(report.message(), message);
    }
    // With nine columns the valid indices run from 0 to 8, so -1 and 9 both fall outside the list.
    for (const int index : {-1, 9})
        EXPECT_FALSE(run(index, PeriodOption::All, {})) << index;
}

TEST(CashColumns, TheNineColumnsPrintWithTheirLayoutsTitlesAndHeadings)
{
    // The shares are headed as shares: the driver's share never stands under "راننده", the heading
    // of the driver's name beside it.
    const std::vector<std::tuple<QString, QString, QString, QString>> expected = {
        {"Bime", "JVN-Bime", "گزارش جريان وجوه نقد - بيمه", "بيمه"},
        {"Darai", "JVN-Darai", "گزارش جريان وجوه نقد - دارايي", "دارايي"},
        {"H_Peyk", "JVN-Peyk", "گزارش جريان وجوه نقد - پيک", "پيک"},
        {"M_Bargiri", "JVN-Bargiri", "گزارش جريان وجوه نقد - بارگيري", "بارگيري"},
        {"H_Janebi", "JVN-HJanebi", "گزارش جريان وجوه نقد - هزينه هاي جانبي", "هزينه هاي جانبي"},
        {"K_Daryafti", "JVN-Komision", "گزارش جريان وجوه نقد - کميسيون", "کميسيون"},
        {"D_Karag", "JVN-Garagh", "گزارش جريان وجوه نقد - گاراژ", "سهم گاراژ"},
        {"D_Payane", "JVN-Payane", "گزارش جريان وجوه نقد - پايانه", "سهم پايانه"},
        {"D_Ranande", "JVN-Driver", "گزارش جريان وجوه نقد - راننده", "سهم راننده"},
    };
    // The report index is a position in this list, so it must hold exactly these nine columns in
    // this order.
    ASSERT_EQ(accounting::cashColumns().size(), expected.size());
    // Layouts are looked up only in the built-in folder, so each JVN layout has to be found there
    // for render to succeed.
    const report::ReportEngine engine({report::ReportEngine::builtInFolder()}, {});
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto &[column, layout, title, heading] = expected[i];
        EXPECT_EQ(accounting::cashColumns()[i].column, column);
        // Each layout is rendered with an empty report, so the column headings come from the
        // layout alone.
        const report::ReportRequest r = accounting::cashFundsRequest(int(i), {}, QStringLiteral("ريال"));
        EXPECT_EQ(r.name, layout);
        EXPECT_EQ(r.fields.value(QStringLiteral("Name-Hesab")).toString(), title);
        auto doc = engine.render(r);
        ASSERT_TRUE(doc) << layout.toStdString();
        QStringList headings;
        for (const report::ReportColumn &c : doc.value()->table()->layout().columns)
            headings << c.title;
        EXPECT_TRUE(headings.contains(heading)) << layout.toStdString();
        // removeDuplicates returns how many repeats it dropped, so zero means no two columns share
        // a heading.
        EXPECT_EQ(headings.removeDuplicates(), 0) << layout.toStdString();
    }
}

TEST_P(CashFundsTest, ThePrintoutShowsTheTitleWaybillsTotalAndWords)
{
    // Numbers 1 to 200 cover all four waybills, so the printed total is the full 250,000 of
    // insurance.
    auto report = run(0, PeriodOption::Numbers, {.fromNumber = "1", .toNumber = "200"});
    ASSERT_TRUE(report);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("JVN-Bime.pdf"));
    const report::ReportEngine engine({report::ReportEngine::builtInFolder()}, {});
    // The PDF is written into a temporary directory that is removed when dir goes out of scope.
    ASSERT_TRUE(engine.exportPdf(accounting::cashFundsRequest(0, report.value(), QStringLiteral("ريال")), pdf));
    const QString text = test::pdfText(pdf);
    for (const QString &expected :
         {QStringLiteral("گزارش جريان وجوه نقد - بيمه"), QStringLiteral("از شماره 1 تا شماره 200"), QStringLiteral("شرکت آلفا"),
          QStringLiteral("شرکت دلتا"), QStringLiteral("120,000"), QStringLiteral("250,000"),
          QStringLiteral("دويست و پنجاه هزار ريال")})
        EXPECT_TRUE(text.contains(test::folded(expected))) << expected.toStdString();
    // Waybill 10 has no insurance, so its sender must not reach the printout.
    EXPECT_FALSE(text.contains(test::folded(QStringLiteral("فروشگاه بتا")))) << "a waybill without insurance";
}
