// The journal and the voucher lists on both engines: the rows each period option selects (voucher
// numbers compared as numbers, one voucher by its number), what a journal line and a voucher's
// kind say, refused input, and the printouts read back from PDF.
#include "accounting/Journal.h"
#include "db/Query.h"
#include "fixtures/TestDatabase.h"
#include "report/PdfText.h"
#include "report/ReportEngine.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavo;
using accounting::BalanceFilter;

namespace {

// Voucher i of 1 to 12 is dated 1404/03/i: every fourth a waybill's, then an expense, a receipt and
// a payment of i thousand rials, each with one ledger row.
enum class Kind { Waybill, Expense, Receipt, Payment };
// Maps i % 4 onto the enum's order, so vouchers 4, 8 and 12 are waybills, 1, 5 and 9 expenses, 2,
// 6 and 10 receipts and 3, 7 and 11 payments; the kind list for vouchers 1 to 4 expects exactly
// that sequence.
Kind kindOf(int i)
{
    return Kind(i % 4);
}

QString dateOf(int i)
{
    // Pads the day to two digits, so 9 gives 1404/03/09 and the text order of the dates matches
    // day order; the one-day case spells its box the same way.
    return QStringLiteral("1404/03/%1").arg(i, 2, 10, QLatin1Char('0'));
}

// Reads one column of each row map as a 64-bit integer, keeping row order; a row without that
// column gives 0.
QList<qint64> numbers(const QVariantList &rows, const char *column)
{
    QList<qint64> out;
    for (const QVariant &r : rows)
        out << r.toMap().value(QString::fromLatin1(column)).toLongLong();
    return out;
}

} // namespace

// Runs once per database engine; each test starts from its own temporary database holding vouchers
// 1 to 12 with one ledger row each.
class JournalTest : public ::testing::TestWithParam<db::Engine> {
protected:
    void SetUp() override
    {
        temp = test::TempDatabase::create(GetParam());
        ASSERT_TRUE(temp);
        for (int i = 1; i <= 12; ++i) {
            // Voucher i is worth i thousand rials, so voucher 9 is 9,000 and voucher 10 is 10,000,
            // the figures the printouts look for.
            const Money amount = Money::fromRials(i * 1000);
            const Kind kind = kindOf(i);
            QVariantMap voucher{{QStringLiteral("Tarikh"), dateOf(i)}, {QStringLiteral("Nagd"), amount.raw()},
                                {QStringLiteral("Des"), QStringLiteral("يادداشت %1").arg(i)}};
            // Odd vouchers put their amount in Bes and even ones in Bed, so voucher 2's row reads
            // back as a debit of 2,000 and voucher 9's as a credit.
            QVariantMap row{{QStringLiteral("ID_Sanad"), i}, {QStringLiteral("Tarikh"), dateOf(i)},
                            {QStringLiteral("Sharh"), QStringLiteral("شرح %1").arg(i)},
                            {i % 2 ? QStringLiteral("Bes") : QStringLiteral("Bed"), amount.raw()}};
            // Expense rows carry heading 1 and its name in Markaz_Hazine; the journal is expected
            // to join these with Rozname_Des in the line's description.
            if (kind == Kind::Expense) {
                voucher.insert(QStringLiteral("ID_Hazine"), 1);
                voucher.insert(QStringLiteral("N_THesab"), QStringLiteral("اجاره"));
                voucher.insert(QStringLiteral("Mablag_Pardakht"), amount.raw());
                row.insert(QStringLiteral("ID_Hazine"), 1);
                row.insert(QStringLiteral("Markaz_Hazine"), QStringLiteral("اجاره"));
                row.insert(QStringLiteral("Rozname_Des"), QStringLiteral("پرداخت به صورت نقد"));
            } else {
                voucher.insert(QStringLiteral("No_THesab"), QStringLiteral("Customer"));
                voucher.insert(QStringLiteral("ID_THesab"), 7);
                voucher.insert(QStringLiteral("N_THesab"), QStringLiteral("رضا"));
                // Barname_ID is the voucher's own number for a waybill and 0 otherwise, which is
                // what the kind column is expected to tell apart.
                voucher.insert(QStringLiteral("Barname_ID"), kind == Kind::Waybill ? i : 0);
                // Payments store their amount as paid, receipts and waybills as received; voucher
                // 2's Mablag_Daryaft is read back later as Money.
                voucher.insert(kind == Kind::Payment ? QStringLiteral("Mablag_Pardakht") : QStringLiteral("Mablag_Daryaft"),
                               amount.raw());
                row.insert(QStringLiteral("No_THesab"), QStringLiteral("Customer"));
                row.insert(QStringLiteral("ID_THesab"), 7);
                row.insert(QStringLiteral("Rozname_Des"), QStringLiteral("طرف حساب : رضا"));
                // Stored with a CR LF break; the journal is expected to hand it back in Sharh_Des
                // with a plain line feed.
                row.insert(QStringLiteral("Moein_Des"), QStringLiteral("شرح %1\r\nيادداشت %1").arg(i));
            }
            // The new voucher's key must equal i, because every expected list below names vouchers
            // by the loop index; this needs the table to start empty.
            auto no = db::insertRow(temp->db(), QStringLiteral("tbl_Sanad"), voucher);
            ASSERT_TRUE(no);
            ASSERT_EQ(no.value(), i);
            // The ledger row points at its voucher through ID_Sanad, the number the journal is
            // filtered and listed by.
            ASSERT_TRUE(db::insertRow(temp->db(), QStringLiteral("tbl_Moein"), row));
        }
    }

    std::unique_ptr<test::TempDatabase> temp;
};

TEST_P(JournalTest, EachPeriodSelectsItsLedgerRowsAndVouchers)
{
    // One case drives both filters, the journal's through ledgerFilter and the voucher list's
    // through voucherListFilter, and the two read the One box differently.
    struct Case {
        const char *label;
        PeriodOption option;
        PeriodBoxes boxes;
        QList<qint64> journal;    // ID_Sanad of the journal's rows (T1 a date)
        QList<qint64> vouchers;   // Sanad_ID of the voucher list's rows (T1 a number)
    };
    const QList<qint64> all{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // Compared as text, 9 to 10 would select nothing because 10 sorts before 9; Persian digits 11
    // to 20 select only 11 and 12, as no higher voucher exists.
    const std::vector<Case> cases = {
        {"all", PeriodOption::All, {}, all, all},
        {"one", PeriodOption::One, {.one = "1404/03/09"}, {9}, {}},
        {"one voucher", PeriodOption::One, {.one = "10"}, {}, {10}},
        {"dates", PeriodOption::Dates, {.fromDate = "1404/03/05", .toDate = "1404/03/07"}, {5, 6, 7}, {5, 6, 7}},
        {"numbers 9 to 10 compare as numbers", PeriodOption::Numbers, {.fromNumber = "9", .toNumber = "10"}, {9, 10}, {9, 10}},
        {"numbers in Persian digits", PeriodOption::Numbers, {.fromNumber = "۱۱", .toNumber = "۲۰"}, {11, 12}, {11, 12}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // A One case with an empty journal list holds a voucher number rather than a date, so the
        // journal check is skipped for it; the voucher check below skips the date case the same
        // way.
        if (c.option != PeriodOption::One || !c.journal.isEmpty()) {
            auto filter = accounting::ledgerFilter(c.option, c.boxes);
            ASSERT_TRUE(filter) << filter.message().toStdString();
            auto rows = accounting::journalRows(temp->db(), filter.value());
            ASSERT_TRUE(rows) << rows.status().detail().toStdString();
            EXPECT_EQ(numbers(rows.value(), "ID_Sanad"), c.journal);
        }
        if (c.option != PeriodOption::One || !c.vouchers.isEmpty()) {
            auto filter = accounting::voucherListFilter(c.option, c.boxes);
            ASSERT_TRUE(filter) << filter.message().toStdString();
            auto rows = accounting::voucherRows(temp->db(), filter.value());
            ASSERT_TRUE(rows) << rows.status().detail().toStdString();
            EXPECT_EQ(numbers(rows.value(), "Sanad_ID"), c.vouchers);
        }
    }
    // A One box holding only a space is refused with a message before any query is run.
    EXPECT_EQ(accounting::voucherListFilter(PeriodOption::One, {.one = " "}).message(), QStringLiteral("شماره سند را وارد کنيد."));
}

TEST_P(JournalTest, JournalLinesNameTheirPartyOrHeadingAndVouchersTheirKind)
{
    // Vouchers 1 and 2 are an expense and a receipt, listed in voucher order.
    auto journal = accounting::journalRows(temp->db(), BalanceFilter::vouchers(1, 2));
    ASSERT_TRUE(journal);
    ASSERT_EQ(journal->size(), 2);
    const QVariantMap expense = journal->at(0).toMap(), receipt = journal->at(1).toMap();
    // The expense line joins a heading prefix, Markaz_Hazine and Rozname_Des with a dash, while
    // the receipt line keeps its Rozname_Des as stored.
    EXPECT_EQ(expense.value(QStringLiteral("Rozname_Des")).toString(), QStringLiteral("مرکز هزينه : اجاره - پرداخت به صورت نقد"));
    EXPECT_EQ(expense.value(QStringLiteral("Sharh_Des")).toString(), QStringLiteral("شرح 1"));
    EXPECT_EQ(receipt.value(QStringLiteral("Rozname_Des")).toString(), QStringLiteral("طرف حساب : رضا"));
    EXPECT_EQ(receipt.value(QStringLiteral("Sharh_Des")).toString(), QStringLiteral("شرح 2\nيادداشت 2"));
    // Voucher 2 is even, so its 2,000 sits in Bed and is read back as Money rather than as a raw
    // number.
    EXPECT_EQ(receipt.value(QStringLiteral("Bed")).value<Money>(), Money::fromRials(2000));

    // Vouchers 1 to 4 cover each kind once, in the order kindOf gives: expense, receipt, payment,
    // waybill.
    auto vouchers = accounting::voucherRows(temp->db(), BalanceFilter::vouchers(1, 4));
    ASSERT_TRUE(vouchers);
    QStringList kinds;
    for (const QVariant &v : vouchers.value())
        kinds << v.toMap().value(QStringLiteral("Kind")).toString();
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("هزينه"), QStringLiteral("دريافت"), QStringLiteral("پرداخت"),
                                  QStringLiteral("بارنامه")}));
    EXPECT_EQ(vouchers->at(1).toMap().value(QStringLiteral("Mablag_Daryaft")).value<Money>(), Money::fromRials(2000));
}

TEST_P(JournalTest, TheJournalAndVoucherListsPrintTheirRowsAndTotals)
{
    // Voucher 9 is an expense of 9,000 and voucher 10 a receipt of 10,000; the column layout's
    // total adds them to 19,000.
    const BalanceFilter nineToTen = BalanceFilter::vouchers(9, 10);
    auto journal = accounting::journalRows(temp->db(), nineToTen);
    auto vouchers = accounting::voucherRows(temp->db(), nineToTen);
    ASSERT_TRUE(journal && vouchers);
    using accounting::VoucherListLayout;
    // Each request is paired with texts its PDF must contain; the bool passed to journalRequest
    // picks the layout with notes.
    const std::vector<std::pair<report::ReportRequest, QStringList>> cases = {
        {accounting::journalRequest(nineToTen, journal.value(), false),
         {"دفتر روزنامه", "از سند شماره 9 تا سند شماره 10", "مرکز هزينه : اجاره", "شرح 10", "9,000", "10,000"}},
        {accounting::journalRequest(nineToTen, journal.value(), true), {"دفتر روزنامه", "يادداشت 10", "شرح 9"}},
        {accounting::voucherListRequest(VoucherListLayout::Normal, BalanceFilter::vouchers(10, 10), vouchers.value()),
         {"گزارش اسناد - سند شماره 10", "رضا", "10,000"}},
        {accounting::voucherListRequest(VoucherListLayout::Columns, nineToTen, vouchers.value()),
         {"گزارش اسناد به صورت ستوني", "هزينه", "دريافت", "9,000", "10,000", "19,000", "تعداد اسناد"}},
        {accounting::voucherListRequest(VoucherListLayout::ColumnsWithDescriptions, nineToTen, vouchers.value()),
         {"يادداشت 9", "19,000"}},
    };
    // Request names in the order of the cases above, compared by index.
    const QStringList names{"Rozname", "Rozname-Des", "Sanad", "Sanad-Sotoni", "Sanad-Sotoni-Des"};
    QTemporaryDir dir;
    const report::ReportEngine engine({report::ReportEngine::builtInFolder()}, {});
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto &[request, expected] = cases[i];
        SCOPED_TRACE(request.name.toStdString());
        EXPECT_EQ(request.name, names[qsizetype(i)]);
        // Each PDF is written into the temporary folder and is removed along with dir.
        const QString pdf = dir.filePath(request.name + QStringLiteral(".pdf"));
        ASSERT_TRUE(engine.exportPdf(request, pdf));
        const QString text = test::pdfText(pdf);
        // Each expected text is passed through test::folded before it is searched for in the
        // extracted text.
        for (const QString &e : expected)
            EXPECT_TRUE(text.contains(test::folded(e))) << e.toStdString();
    }
}

// Runs every test once per engine from test::engines(), naming each instance after its engine.
INSTANTIATE_TEST_SUITE_P(Engines, JournalTest, ::testing::ValuesIn(test::engines()),
                         [](const auto &info) { return test::engineName(info.param).toStdString(); });
