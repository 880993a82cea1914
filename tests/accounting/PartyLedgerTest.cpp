// The ledger of one party (an account, a driver, an expense heading) on both engines: the rows and
// the period's own sums each period option selects, the balance brought forward when the period
// leaves earlier rows out, the running balance whose last line is the closing balance, the order
// by date and voucher number, a party without rows, the balance in words, refused input, and the
// printouts read back from PDF.
#include "accounting/Journal.h"
#include "accounting/PartyLedger.h"
#include "accounting/Vouchers.h"
#include "db/Query.h"
#include "fixtures/SheetReader.h"
#include "fixtures/TestDatabase.h"
#include "report/PdfText.h"
#include "report/ReportEngine.h"
#include "report/SheetExport.h"
#include "waybill/Settlement.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavo;
using accounting::BalanceFilter;
using accounting::LedgerParty;
using accounting::PartyLedger;

namespace {

// Builds a Money amount from whole rials.
Money rials(qint64 n)
{
    return Money::fromRials(n);
}

// Which ledger a row belongs to: an expense heading through ID_Hazine, or an account or driver
// through No_THesab and ID_THesab.
enum class Whose { Heading, Customer, Driver };

// One ledger row: its voucher, date, party, debit, credit and description.
struct Row {
    qint64 voucher;
    const char *date;
    Whose whose;
    // 0 leaves ID_THesab unset, as for voucher 5's customer, which then belongs to no account.
    qint64 party;
    qint64 debit, credit;
    const char *text;
};

// Heading 1 "اجاره" has three vouchers (the last paid in part); heading 2 and a customer without a
// code share the dates. Account 7 is charged twice and pays twice; driver 3 earns a share and is
// paid it. Account 8 has no rows.
const Row kRows[] = {
    {1, "1404/02/01", Whose::Heading, 1, 500000, 0, "اجاره ارديبهشت"},
    {1, "1404/02/01", Whose::Heading, 1, 0, 500000, "پرداخت به صورت نقد بابت سند شماره 1"},
    {2, "1404/02/10", Whose::Heading, 1, 300000, 0, "تعمير"},
    {3, "1404/03/05", Whose::Heading, 1, 200000, 0, "آب و برق"},
    {3, "1404/03/05", Whose::Heading, 1, 0, 150000, "پرداخت به صورت چک بابت سند شماره 3"},
    {4, "1404/02/10", Whose::Heading, 2, 999, 0, "سوخت"},
    {5, "1404/02/10", Whose::Customer, 0, 777, 0, "مشتري"},
    {10, "1404/01/15", Whose::Customer, 7, 1000000, 0, "بارنامه 100"},
    {10, "1404/01/15", Whose::Driver, 3, 0, 700000, "سهم راننده 100"},
    {11, "1404/01/20", Whose::Customer, 7, 0, 400000, "دريافت نقد"},
    {12, "1404/02/05", Whose::Customer, 7, 250000, 0, "بارنامه 101"},
    {13, "1404/02/20", Whose::Customer, 7, 0, 850000, "دريافت چک"},
    {14, "1404/02/10", Whose::Driver, 3, 700000, 0, "پرداخت به راننده"},
};

// Sharh of the line that carries the balance brought forward; the tests expect a ledger to start
// with it exactly when broughtForward is set.
const QString kForward = QStringLiteral("مانده از قبل");

} // namespace

// Runs once per engine; SetUp adds the ledger rows of kRows to tbl_Moein of a fresh temporary
// database.
class PartyLedgerTest : public ::testing::TestWithParam<db::Engine> {
protected:
    void SetUp() override
    {
        temp = test::TempDatabase::create(GetParam());
        ASSERT_TRUE(temp);
        // Each row's text goes into four description columns with different suffixes, so a
        // printout shows which column it read: Sharh plain, Sharh_Moein with goods, and Moein_Des
        // and Moein_Total with a CR LF and a voucher note.
        for (const Row &r : kRows) {
            const QString text = QString::fromUtf8(r.text);
            QVariantMap row{{QStringLiteral("ID_Sanad"), r.voucher},
                            {QStringLiteral("Tarikh"), QString::fromUtf8(r.date)},
                            {QStringLiteral("Bed"), rials(r.debit).raw()},
                            {QStringLiteral("Bes"), rials(r.credit).raw()},
                            {QStringLiteral("Sharh"), text},
                            {QStringLiteral("Sharh_Moein"), text + QStringLiteral(" با کالا")},
                            {QStringLiteral("Moein_Des"), text + QStringLiteral("\r\nتوضيح سند")},
                            {QStringLiteral("Moein_Total"), text + QStringLiteral(" با کالا\r\nتوضيح سند")}};
            if (r.whose == Whose::Heading) {
                row.insert(QStringLiteral("ID_Hazine"), r.party);
                row.insert(QStringLiteral("Sharh_Hazine"), text);
            } else {
                row.insert(QStringLiteral("No_THesab"), r.whose == Whose::Driver ? QStringLiteral("Driver") : QStringLiteral("Customer"));
                if (r.party)
                    row.insert(QStringLiteral("ID_THesab"), r.party);
            }
            ASSERT_TRUE(db::insertRow(temp->db(), QStringLiteral("tbl_Moein"), row));
        }
    }
    // Reads one party's ledger for a period; every parameterised test goes through this helper.
    Result<accounting::PartyLedgerRows> ledger(const LedgerParty &party, const BalanceFilter &f)
    {
        return PartyLedger::read(temp->db(), party, f);
    }

    std::unique_ptr<test::TempDatabase> temp;
};

TEST_P(PartyLedgerTest, EachPeriodGivesItsRowsBroughtForwardSumsAndARunningBalanceEndingInTheBalance)
{
    struct Case {
        const char *label;
        LedgerParty party;
        PeriodOption option;
        PeriodBoxes boxes;
        QStringList texts;       // Sharh of the lines, in order
        qint64 debit, credit;    // lblBed, lblBes: the sums of the period's own rows
        QString side;            // the closing balance's side and words
        QString words;
    };
    const QString rent = QStringLiteral("اجاره ارديبهشت"), paid1 = QStringLiteral("پرداخت به صورت نقد بابت سند شماره 1"),
                  repair = QStringLiteral("تعمير"), bills = QStringLiteral("آب و برق"),
                  paid3 = QStringLiteral("پرداخت به صورت چک بابت سند شماره 3"), charge1 = QStringLiteral("بارنامه 100"),
                  cash = QStringLiteral("دريافت نقد"), charge2 = QStringLiteral("بارنامه 101"),
                  cheque = QStringLiteral("دريافت چک"), share = QStringLiteral("سهم راننده 100"),
                  paidDriver = QStringLiteral("پرداخت به راننده");
    const LedgerParty rentHeading = LedgerParty::heading(1), account = LedgerParty::account(7),
                      driver = LedgerParty::driver(3), noRows = LedgerParty::account(8);
    // Heading 1 in full: debits 500,000 + 300,000 + 200,000 = 1,000,000 against credits 500,000 +
    // 150,000 = 650,000, leaving 350,000 owed. On 1404/02/10 only the repair falls in the day,
    // voucher 1 nets 0 and comes forward, and voucher 3, dated later, is left out, so the day
    // closes on 300,000. A period after all of heading 1's rows shows only the brought-forward
    // line with 350,000 and zero sums. Account 8 has no rows and gets no lines at all, not even a
    // brought-forward one.
    const std::vector<Case> cases = {
        {"heading, all", rentHeading, PeriodOption::All, {}, {rent, paid1, repair, bills, paid3}, 1000000, 650000,
         "بدهکار", "سيصد و پنجاه هزار ريال"},
        // Voucher 1 before the day is settled: it comes forward as 0.
        {"heading, one day", rentHeading, PeriodOption::One, {.one = "1404/02/10"}, {kForward, repair}, 300000, 0,
         "بدهکار", "سيصد هزار ريال"},
        {"heading, dates from its first row", rentHeading, PeriodOption::Dates,
         {.fromDate = "1404/02/01", .toDate = "1404/02/31"}, {rent, paid1, repair}, 800000, 500000, "بدهکار",
         "سيصد هزار ريال"},
        {"heading, vouchers", rentHeading, PeriodOption::Numbers, {.fromNumber = "2", .toNumber = "3"},
         {kForward, repair, bills, paid3}, 500000, 150000, "بدهکار", "سيصد و پنجاه هزار ريال"},
        {"heading, one voucher in Persian digits", rentHeading, PeriodOption::Numbers, {.fromNumber = "۱", .toNumber = "۱"},
         {rent, paid1}, 500000, 500000, "", "صفر ريال"},
        {"heading, nothing in the period", rentHeading, PeriodOption::Dates, {.fromDate = "1404/04/01", .toDate = "1404/04/31"},
         {kForward}, 0, 0, "بدهکار", "سيصد و پنجاه هزار ريال"},
        {"account, all", account, PeriodOption::All, {}, {charge1, cash, charge2, cheque}, 1250000, 1250000, "", "صفر ريال"},
        {"account, second month: 600,000 owed before it", account, PeriodOption::Dates,
         {.fromDate = "1404/02/01", .toDate = "1404/02/31"}, {kForward, charge2, cheque}, 250000, 850000, "", "صفر ريال"},
        {"account, one day", account, PeriodOption::One, {.one = "1404/02/05"}, {kForward, charge2}, 250000, 0, "بدهکار",
         "هشتصد و پنجاه هزار ريال"},
        {"account, vouchers 11 to 12 (10 comes forward)", account, PeriodOption::Numbers,
         {.fromNumber = "11", .toNumber = "12"}, {kForward, cash, charge2}, 250000, 400000, "بدهکار",
         "هشتصد و پنجاه هزار ريال"},
        {"account, vouchers from its first", account, PeriodOption::Numbers, {.fromNumber = "9", .toNumber = "11"},
         {charge1, cash}, 1000000, 400000, "بدهکار", "ششصد هزار ريال"},
        {"driver, all", driver, PeriodOption::All, {}, {share, paidDriver}, 700000, 700000, "", "صفر ريال"},
        {"driver, second month: a credit comes forward", driver, PeriodOption::Dates,
         {.fromDate = "1404/02/01", .toDate = "1404/02/31"}, {kForward, paidDriver}, 700000, 0, "", "صفر ريال"},
        {"driver, first month", driver, PeriodOption::Dates, {.fromDate = "1404/01/01", .toDate = "1404/01/31"}, {share},
         0, 700000, "بستانکار", "هفتصد هزار ريال"},
        {"account without rows", noRows, PeriodOption::All, {}, {}, 0, 0, "", "صفر ريال"},
        {"account without rows, dates", noRows, PeriodOption::Dates, {.fromDate = "1404/02/01", .toDate = "1404/02/31"}, {},
         0, 0, "", "صفر ريال"},
    };
    // Account 7 by vouchers 11 to 12: voucher 10's 1,000,000 debit comes forward, then 400,000
    // received and 250,000 charged close on 850,000 owed. Vouchers 9 to 11 start at its first row,
    // so nothing comes forward and 1,000,000 − 400,000 leaves 600,000. Driver 3's first month
    // holds only the 700,000 share, a credit.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        auto filter = accounting::ledgerFilter(c.option, c.boxes);
        ASSERT_TRUE(filter) << filter.message().toStdString();
        auto l = ledger(c.party, filter.value());
        ASSERT_TRUE(l) << l.message().toStdString() << l.status().detail().toStdString();
        QStringList texts;
        for (const QVariant &row : l->rows)
            texts << row.toMap().value(QStringLiteral("Sharh")).toString();
        EXPECT_EQ(texts, c.texts);
        // The sums cover the period's own rows only, never the amount brought forward.
        EXPECT_EQ(l->sums.debit, rials(c.debit));
        EXPECT_EQ(l->sums.credit, rials(c.credit));
        EXPECT_EQ(l->closing.sideWord(), c.side);
        // The closing balance in words uses the unit text passed in; a zero balance has an empty
        // side word.
        EXPECT_EQ(accounting::balanceInWords(l->closing, QStringLiteral("ريال")), c.words);
        // A brought-forward balance exists exactly when the first line's Sharh is kForward, and it
        // is set even when that balance is 0, as for voucher 1 before 1404/02/10.
        EXPECT_EQ(l->broughtForward.has_value(), !c.texts.isEmpty() && c.texts.first() == kForward);
        // A missing brought-forward balance counts as zero, so closing equals forward plus period:
        // for account 7's second month, 600,000 + 250,000 − 850,000 = 0.
        const accounting::Balance before = l->broughtForward.value_or(accounting::Balance{});
        EXPECT_EQ(l->closing.net(), before.net() + l->sums.net());
        // The printed columns add up to the period's sums, and the last line's balance is the
        // closing balance.
        Money debit, credit;
        // Summing every line's Bed and Bes, the brought-forward line included, must give the
        // period's sums, so that line has no debit or credit of its own.
        for (const QVariant &row : l->rows) {
            debit += row.toMap().value(QStringLiteral("Bed")).value<Money>();
            credit += row.toMap().value(QStringLiteral("Bes")).value<Money>();
        }
        EXPECT_EQ(debit, l->sums.debit);
        EXPECT_EQ(credit, l->sums.credit);
        if (!l->rows.isEmpty()) {
            const QVariantMap last = l->rows.last().toMap();
            // The last line's running balance is the closing amount without sign, with its side in
            // Tashkhis: the debtor mark, the creditor mark, or empty at zero.
            EXPECT_EQ(last.value(QStringLiteral("Mande")).value<Money>(), l->closing.amount());
            const QString mark = l->closing.isDebtor() ? QStringLiteral("بد") : l->closing.isCreditor() ? QStringLiteral("بس") : QString();
            EXPECT_EQ(last.value(QStringLiteral("Tashkhis")).toString(), mark);
        }
    }
}

TEST_P(PartyLedgerTest, RowsCarryTypedAmountsTheRunningBalanceAndPlainLineBreaks)
{
    auto l = ledger(LedgerParty::heading(1), BalanceFilter::none());
    ASSERT_TRUE(l);
    // Debit and running balance per line: 500,000 owed, the equal payment brings it to 0 with no
    // side mark, then 300,000 and 500,000, and the 150,000 cheque leaves 350,000.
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
    const QVariantMap first = l->rows.first().toMap();
    EXPECT_EQ(first.value(QStringLiteral("ID_Sanad")).toLongLong(), 1);
    // A stored CR LF break comes back as a plain line feed.
    EXPECT_EQ(first.value(QStringLiteral("Moein_Des")).toString(), QStringLiteral("اجاره ارديبهشت\nتوضيح سند"));

    // A creditor brought forward: the first line carries it as its balance, on the credit side,
    // with no debit or credit of its own.
    auto driver = ledger(LedgerParty::driver(3), BalanceFilter::dates(QStringLiteral("1404/02/01"), QStringLiteral("1404/02/31")));
    ASSERT_TRUE(driver);
    const QVariantMap forward = driver->rows.first().toMap();
    // The forward line leaves Bed and Bes empty rather than 0, so both are expected to be invalid
    // QVariants.
    EXPECT_FALSE(forward.value(QStringLiteral("Bes")).isValid());
    EXPECT_FALSE(forward.value(QStringLiteral("Bed")).isValid());
    EXPECT_EQ(forward.value(QStringLiteral("Mande")).value<Money>(), rials(700000));
    EXPECT_EQ(forward.value(QStringLiteral("Tashkhis")).toString(), QStringLiteral("بس"));
    EXPECT_EQ(driver->broughtForward->credit, rials(700000));
}

// Needs no database: the filter is built from the boxes alone, and refused input gives a message
// instead of a value.
TEST(PartyLedgerPeriod, BadBoxesAreRefusedWithAMessage)
{
    const QString badDate = QStringLiteral("تاريخ وارد شده صحيح نمي باشد.");
    const QString noNumbers = QStringLiteral("شماره سندهاي ابتدا و انتهاي محدوده را وارد کنيد.");
    // Refused boxes: month 13, a missing day, day 31 in a 30-day month, an empty end date, and a
    // blank end number.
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
    // The default last days of months 6 and 7 are dates.
    EXPECT_TRUE(accounting::ledgerFilter(PeriodOption::Dates, {.fromDate = "1404/06/01", .toDate = "1404/06/31"}));
    EXPECT_TRUE(accounting::ledgerFilter(PeriodOption::Dates, {.fromDate = "1404/07/01", .toDate = "1404/07/30"}));
}

// Account 7's ledger is read once and printed through all four account and driver layouts, then
// heading 1's ledger through its own layout.
TEST_P(PartyLedgerTest, EveryLayoutPrintsThePartyRowsBroughtForwardAndBalanceInWords)
{
    struct Case {
        LedgerParty::Kind kind;
        bool notes, goods;
        QString layout;
        QString title;
        QString description;   // how the charge of the period reads in this layout
    };
    // ledgerLayout picks the layout from the two flags: notes alone give Des, goods alone give
    // Ware, both give Total; the text of the charge differs per layout.
    const std::vector<Case> cases = {
        {LedgerParty::Kind::Customer, false, false, "Moein", "دفتر معين طرف حساب : رضا کريمي", "بارنامه 101"},
        {LedgerParty::Kind::Customer, true, false, "Moein-Des", "دفتر معين طرف حساب : رضا کريمي", "توضيح سند"},
        {LedgerParty::Kind::Driver, false, true, "Moein-Ware", "دفتر معين راننده : رضا کريمي", "بارنامه 101 با کالا"},
        {LedgerParty::Kind::Driver, true, true, "Moein-Total", "دفتر معين راننده : رضا کريمي", "بارنامه 101 با کالا"},
    };
    // Account 7's second month, printed as an account's and as a driver's ledger.
    const BalanceFilter filter = BalanceFilter::dates(QStringLiteral("1404/02/01"), QStringLiteral("1404/03/31"));
    // Month 3 holds no account-7 rows, so stretching the period to 1404/03/31 leaves the second
    // month's figures unchanged.
    auto l = ledger(LedgerParty::account(7), filter);
    ASSERT_TRUE(l);
    QTemporaryDir dir;
    const report::ReportEngine engine({report::ReportEngine::builtInFolder()}, {});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.layout.toStdString());
        const QString layout = accounting::ledgerLayout(c.notes, c.goods);
        EXPECT_EQ(layout, c.layout);
        const report::ReportRequest request = accounting::partyLedgerRequest(
            c.kind, layout, QStringLiteral(" رضا کريمي "), filter, l.value(), QStringLiteral("ريال"));
        // The request's name is the layout name itself.
        EXPECT_EQ(request.name, c.layout);
        const QString pdf = dir.filePath(c.layout + QStringLiteral(".pdf"));
        ASSERT_TRUE(engine.exportPdf(request, pdf));
        const QString text = test::pdfText(pdf);
        // 600,000 comes forward; the period's sums are 250,000 and 850,000; the closing balance is 0.
        for (const QString &expected : {c.title, QStringLiteral("از تاريخ 1404/02/01 تا تاريخ 1404/03/31"), kForward,
                                        c.description, QStringLiteral("600,000"), QStringLiteral("250,000"),
                                        QStringLiteral("850,000"), QStringLiteral("جمع بدهکار دوره"),
                                        QStringLiteral("جمع بستانکار دوره"), QStringLiteral("مانده پايان دوره"),
                                        QStringLiteral("صفر ريال")})
            EXPECT_TRUE(text.contains(test::folded(expected))) << expected.toStdString();
    }

    // The heading's ledger keeps its own layout.
    auto heading = ledger(LedgerParty::heading(1), filter);
    ASSERT_TRUE(heading);
    // An expense heading given the plain layout gets the name Moein-Hazine, and the party name is
    // stored trimmed in N_THesab.
    const report::ReportRequest request = accounting::partyLedgerRequest(
        LedgerParty::Kind::Expense, QStringLiteral("Moein"), QStringLiteral(" اجاره "), filter, heading.value(), QStringLiteral("ريال"));
    EXPECT_EQ(request.name, QStringLiteral("Moein-Hazine"));
    EXPECT_EQ(request.fields.value(QStringLiteral("N_THesab")).toString(), QStringLiteral("اجاره"));
    const QString pdf = dir.filePath(QStringLiteral("Moein-Hazine.pdf"));
    ASSERT_TRUE(engine.exportPdf(request, pdf));
    // All of heading 1's rows fall between 1404/02/01 and 1404/03/31, so nothing comes forward and
    // 1,000,000 against 650,000 leaves 350,000.
    const QString text = test::pdfText(pdf);
    for (const QString &expected :
         {QStringLiteral("دفتر معين مرکز هزينه : اجاره"), QStringLiteral("اجاره ارديبهشت"),
          QStringLiteral("پرداخت به صورت چک بابت سند شماره 3"), QStringLiteral("1,000,000"), QStringLiteral("650,000"),
          QStringLiteral("350,000"), QStringLiteral("سيصد و پنجاه هزار ريال")})
        EXPECT_TRUE(text.contains(test::folded(expected))) << expected.toStdString();
}

TEST_P(PartyLedgerTest, LedgerAndJournalListRowsByDateThenVoucherNumberThenRow)
{
    // Entered out of order: voucher 100 dated before voucher 9, and 12 after 9 on the same day
    // (as text "12" sorts before "9").
    const struct {
        qint64 voucher;
        const char *date;
        qint64 debit, credit;
        const char *text;
    } entered[] = {
        {12, "1404/06/01", 100, 0, "c"}, {9, "1404/06/01", 200, 0, "a"},
        {100, "1404/05/20", 0, 50, "first"}, {9, "1404/06/01", 0, 20, "b"},
    };
    // Account 9 has no rows in kRows, so these four make up its whole ledger; they are inserted
    // out of the expected order.
    for (const auto &e : entered)
        ASSERT_TRUE(db::insertRow(temp->db(), QStringLiteral("tbl_Moein"),
                                  {{QStringLiteral("ID_Sanad"), e.voucher}, {QStringLiteral("Tarikh"), QString::fromLatin1(e.date)},
                                   {QStringLiteral("No_THesab"), QStringLiteral("Customer")}, {QStringLiteral("ID_THesab"), 9},
                                   {QStringLiteral("Bed"), rials(e.debit).raw()}, {QStringLiteral("Bes"), rials(e.credit).raw()},
                                   {QStringLiteral("Sharh"), QString::fromLatin1(e.text)}}));
    const auto texts = [](const QVariantList &rows) {
        QStringList out;
        for (const QVariant &r : rows)
            out << r.toMap().value(QStringLiteral("Sharh")).toString();
        return out;
    };
    // Sorted by date, then by voucher as a number, then by insertion: voucher 100 on 05/20 first,
    // then voucher 9's rows a and b, then 12.
    auto l = ledger(LedgerParty::account(9), BalanceFilter::none());
    ASSERT_TRUE(l);
    EXPECT_EQ(texts(l->rows), QStringList({"first", "a", "b", "c"}));
    // The running balance follows the order: 50 credit, then 150, 130 and 230 debit.
    QStringList balances;
    for (const QVariant &r : l->rows)
        balances << r.toMap().value(QStringLiteral("Mande")).value<Money>().format() + r.toMap().value(QStringLiteral("Tashkhis")).toString();
    EXPECT_EQ(balances, QStringList({"50بس", "150بد", "130بد", "230بد"}));

    // The journal over months 5 and 6 picks only these rows, since every date in kRows is earlier,
    // and it lists them in the same order.
    auto journal = accounting::journalRows(temp->db(), BalanceFilter::dates(QStringLiteral("1404/05/01"), QStringLiteral("1404/06/31")));
    ASSERT_TRUE(journal);
    EXPECT_EQ(texts(journal.value()), QStringList({"first", "a", "b", "c"}));
}

TEST_P(PartyLedgerTest, TheLayoutsNameTheVoucherAndWaybillNumbersAndOnlyAWaybillsRowsCarryFreight)
{
    // A fresh account and driver, so the posted waybill and receipt give this account its only
    // ledger rows.
    const auto account = db::insertRow(temp->db(), QStringLiteral("tbl_THesab"), {{QStringLiteral("Full_Name"), QStringLiteral("کاوه")}});
    const auto driver = db::insertRow(temp->db(), QStringLiteral("tbl_Driver"), {{QStringLiteral("Full_Name"), QStringLiteral("رحيم")}});
    ASSERT_TRUE(account && driver);
    accounting::Posting posting(temp->db(), 1);

    // A waybill settled with 400,000 cash and the rest on credit, then a receipt by hand.
    waybill::Waybill w;
    w.id = 77;
    w.number = QStringLiteral("4321");
    w.customerId = account.value();
    w.customer = QStringLiteral("کاوه");
    w.driverId = driver.value();
    w.driver = QStringLiteral("رحيم");
    w.description = QStringLiteral("فوري");
    // Freight of 900,000 with a 600,000 driver share; the 1,000,000 total is split into 400,000
    // cash and 600,000 on credit.
    waybill::SettlementFigures f;
    f.charges.freight = rials(900000);
    f.shares.driver = rials(600000);
    f.total = rials(1000000);
    f.split.cash = rials(400000);
    f.split.credit = rials(600000);
    accounting::PostingPlan settled;
    settled.header.party = accounting::PartyKind::Customer;
    settled.header.partyId = account.value();
    settled.header.partyName = w.customer;
    settled.header.waybillId = w.id;
    settled.header.date = QStringLiteral("1404/05/01");
    settled.header.received = f.total;
    settled.header.split = f.split;
    settled.logText = [](qint64) { return QStringLiteral("بارنامه"); };
    // The entries take the voucher number as their argument; the row texts compared below cite it
    // through one.
    settled.entries = [&](qint64 no) {
        return waybill::settlementEntries(w, QStringLiteral("برنج"), f, QStringLiteral("1404/05/01"), {}, no);
    };
    const auto first = posting.post(settled);
    ASSERT_TRUE(first) << first.status().detail().toStdString();

    // A hand receipt of 150,000 in cash from the same account, dated the day after the waybill.
    const accounting::HandVoucher receipt{accounting::HandOption::AccountReceipt, account.value(), rials(150000),
                                          {.cash = rials(150000)}, QStringLiteral("نقدي"), QStringLiteral("1404/05/02")};
    accounting::PostingPlan received;
    received.header.party = accounting::PartyKind::Customer;
    received.header.partyId = account.value();
    received.header.partyName = w.customer;
    received.header.date = receipt.date;
    received.header.received = receipt.amount;
    received.header.split = receipt.split;
    received.logText = [](qint64) { return QStringLiteral("رسيد"); };
    received.entries = [&](qint64 no) { return std::vector{accounting::handVoucherEntry(receipt, w.customer, no)}; };
    const auto second = posting.post(received);
    ASSERT_TRUE(second);
    // The two voucher numbers as text, for building the expected descriptions.
    const QString one = QString::number(first.value()), two = QString::number(second.value());

    auto l = ledger(LedgerParty::account(account.value()), BalanceFilter::none());
    ASSERT_TRUE(l);
    // The account's three lines: the waybill's charge, its 400,000 cash receipt, and the hand
    // receipt.
    ASSERT_EQ(l->rows.size(), 3);
    struct Expected {
        QString sharhMoein, moeinDes, moeinTotal;
        QString freight;   // as printed
    };
    // Both lines that come from the waybill carry its 900,000 freight; the hand receipt's freight
    // cell prints empty.
    const Expected expected[] = {
        {QStringLiteral("براساس بارنامه شماره 4321\nبرنج"), QStringLiteral("براساس بارنامه شماره 4321\nفوري"),
         QStringLiteral("براساس بارنامه شماره 4321\nبرنجفوري"), QStringLiteral("900,000")},
        {QStringLiteral("دريافت بابت بارنامه شماره 4321 به صورت نقد بر اساس سند شماره ") + one,
         QStringLiteral("دريافت به صورت نقد بابت بارنامه شماره 4321\n"),
         QStringLiteral("دريافت بابت بارنامه شماره 4321 به صورت نقد بر اساس سند شماره ") + one + QStringLiteral("\n"),
         QStringLiteral("900,000")},
        {QStringLiteral("دريافت به صورت نقد براساس سند شماره ") + two,
         QStringLiteral("دريافت به صورت نقد براساس سند شماره ") + two + QStringLiteral("\nنقدي"),
         QStringLiteral("دريافت به صورت نقد براساس سند شماره ") + two + QStringLiteral("\nنقدي"), QString()},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QVariantMap row = l->rows[i].toMap();
        EXPECT_EQ(row.value(QStringLiteral("Sharh_Moein")).toString(), expected[i].sharhMoein);
        EXPECT_EQ(row.value(QStringLiteral("Moein_Des")).toString(), expected[i].moeinDes);
        EXPECT_EQ(row.value(QStringLiteral("Moein_Total")).toString(), expected[i].moeinTotal);
        // cellText formats the freight as an amount with thousands separators, giving an empty
        // string for the hand receipt's line.
        EXPECT_EQ(report::cellText(row.value(QStringLiteral("Keraye_Haml")), report::CellFormat::Amount), expected[i].freight);
    }

    // On paper: F4 names the voucher, F5 the waybill and the voucher.
    QTemporaryDir dir;
    const report::ReportEngine engine({report::ReportEngine::builtInFolder()}, {});
    const std::vector<std::pair<QString, QStringList>> layouts = {
        {QStringLiteral("Moein-Des"), {QStringLiteral("براساس سند شماره ") + two, QStringLiteral("براساس بارنامه شماره 4321")}},
        {QStringLiteral("Moein-Ware"),
         {QStringLiteral("براساس سند شماره ") + two, QStringLiteral("براساس بارنامه شماره 4321"), QStringLiteral("900,000")}},
        {QStringLiteral("Moein-Total"), {QStringLiteral("بر اساس سند شماره ") + one, QStringLiteral("براساس بارنامه شماره 4321")}},
    };
    for (const auto &[layout, texts] : layouts) {
        SCOPED_TRACE(layout.toStdString());
        const QString pdf = dir.filePath(layout + QStringLiteral(".pdf"));
        // Each layout is printed for the account over all its rows.
        ASSERT_TRUE(engine.exportPdf(accounting::partyLedgerRequest(LedgerParty::Kind::Customer, layout, w.customer,
                                                                    BalanceFilter::none(), l.value(), QStringLiteral("ريال")),
                                     pdf));
        // A description may wrap in its cell: read it as one run of text.
        const QString text = test::pdfText(pdf).remove(QLatin1Char('\n'));
        for (const QString &t : texts)
            EXPECT_TRUE(text.contains(test::folded(t))) << t.toStdString() << "\n" << text.toStdString();
    }
}

TEST_P(PartyLedgerTest, TheSpreadsheetCopyCarriesThePapersSumsBalancesAndWords)
{
    // Account 7's second month: 600,000 comes forward, 250,000 and 850,000 move, 0 remains.
    const BalanceFilter filter = BalanceFilter::dates(QStringLiteral("1404/02/01"), QStringLiteral("1404/02/31"));
    auto l = ledger(LedgerParty::account(7), filter);
    ASSERT_TRUE(l);
    const report::ReportEngine engine({report::ReportEngine::builtInFolder()}, {});
    QTemporaryDir dir;
    for (const QString &layout : {QStringLiteral("Moein"), QStringLiteral("Moein-Total")}) {
        SCOPED_TRACE(layout.toStdString());
        // The ledger is rendered to a document, turned into a sheet, written as xlsx and read
        // back.
        auto doc = engine.render(accounting::partyLedgerRequest(LedgerParty::Kind::Customer, layout, QStringLiteral("بابک"),
                                                                filter, l.value(), QStringLiteral("ريال")));
        ASSERT_TRUE(doc);
        const QString path = dir.filePath(layout + QStringLiteral(".xlsx"));
        ASSERT_TRUE(report::writeXlsx(report::sheetOfDocument(*doc.value()), path));
        const test::ReadSheet read = test::readSheet(path);
        ASSERT_TRUE(read.read) << read.error.toStdString();

        // Every row below is located relative to the row holding the column headers.
        const int header = read.rowOf(QStringLiteral("رديف"));
        ASSERT_GT(header, 0);
        // The voucher numbers are numbers; the brought-forward line has none.
        EXPECT_FALSE(read.at(header + 1, 2).value.isValid());
        // The next two rows are vouchers 12 and 13, stored as numeric cells.
        for (const auto &[row, voucher] : {std::pair{header + 2, 12.0}, {header + 3, 13.0}}) {
            EXPECT_TRUE(read.at(row, 2).number) << row;
            EXPECT_EQ(read.at(row, 2).value, voucher) << row;
        }
        // The totals row holds the period's sums.
        const int totals = header + 4;
        QList<double> sums;
        // Only the two sums may be numeric cells in the first twelve columns of the totals row,
        // debit before credit.
        for (int c = 1; c <= 12; ++c)
            if (read.at(totals, c).number)
                sums << read.at(totals, c).value.toDouble();
        EXPECT_EQ(sums, QList<double>({250000.0, 850000.0}));
        // Under it the footing of the paper: brought forward, the sums, the closing balance, words.
        QStringList footing;
        // The footing lines are collected from column 1 of the twelve rows below, with whitespace
        // collapsed so the texts compare exactly.
        for (int r = totals + 1; r <= totals + 12; ++r)
            if (read.at(r, 1).value.isValid())
                footing << read.at(r, 1).value.toString().simplified();
        for (const QString &line : {QStringLiteral("مانده از قبل : 600,000 بدهکار"), QStringLiteral("جمع بدهکار دوره : 250,000"),
                                    QStringLiteral("جمع بستانکار دوره : 850,000"), QStringLiteral("مانده پايان دوره : 0"),
                                    QStringLiteral("به حروف : صفر ريال")})
            EXPECT_TRUE(footing.contains(line)) << line.toStdString() << "\n" << footing.join(QLatin1Char('|')).toStdString();
    }
}

// Runs every test once per engine from test::engines(), naming each instance after its engine.
INSTANTIATE_TEST_SUITE_P(Engines, PartyLedgerTest, ::testing::ValuesIn(test::engines()),
                         [](const auto &info) { return test::engineName(info.param).toStdString(); });
