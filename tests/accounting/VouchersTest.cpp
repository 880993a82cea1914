// Vouchers written by hand on both engines: the receipt and payment rows and texts for each option
// and payment kind, the expense voucher's two rows, the refusals, correction in place and deletion
// with their log texts, finding a voucher's editor by its number, a voucher deleted by another seat
// meanwhile, every save interrupted halfway leaving the books as they were, and the printed voucher.
#include "accounting/LedgerCheck.h"
#include "accounting/Vouchers.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "fixtures/TestDatabase.h"
#include "report/PdfText.h"
#include "report/ReportEngine.h"
#include "util/PersianWords.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavo;
using accounting::ExpenseVoucher;
using accounting::HandOption;
using accounting::HandVoucher;
using accounting::PaymentSplit;
using accounting::VoucherSort;
using accounting::Vouchers;

namespace {

Money rials(qint64 n)
{
    return Money::fromRials(n);
}

// Log texts separate the amount from the party with 25 spaces after a post or correction, and with
// 11 after a deletion.
const QString kGap25(25, QLatin1Char(' '));
const QString kGap11(11, QLatin1Char(' '));

} // namespace

class VouchersTest : public ::testing::TestWithParam<db::Engine> {
protected:
    void SetUp() override
    {
        temp = test::TempDatabase::create(GetParam());
        ASSERT_TRUE(temp) << "cannot create a database on " << test::engineName(GetParam()).toStdString();
        // Both the account and the driver get id 7. A voucher's kind therefore has to come from
        // its option, not from the id.
        account = insert(QStringLiteral("tbl_THesab"), {{QStringLiteral("ID"), 7}, {QStringLiteral("Full_Name"), QStringLiteral("رضا احمدي")}});
        driver = insert(QStringLiteral("tbl_Driver"), {{QStringLiteral("ID"), 7}, {QStringLiteral("Full_Name"), QStringLiteral("علي کريمي")}});
        // The code is stored with a leading space. The row id that insert returns, not this code,
        // is used as the heading of expense vouchers.
        heading = insert(QStringLiteral("tbl_Hazineha"), {{QStringLiteral("ID_Hazine"), QStringLiteral(" 0001")},
                                                          {QStringLiteral("Name_Hazine"), QStringLiteral("اجاره دفتر")}});
    }
    db::Database &db() { return temp->db(); }

    // Returns 0 when the insert fails, after a non-fatal failure is recorded.
    qint64 insert(const QString &table, const QVariantMap &values)
    {
        auto id = db::insertRow(db(), table, values);
        EXPECT_TRUE(id) << id.status().detail().toStdString();
        return id ? id.value() : 0;
    }
    qint64 count(const QString &sql, const QVariantList &values = {})
    {
        auto n = db::scalar(db(), sql, values);
        EXPECT_TRUE(n) << n.status().detail().toStdString();
        return n ? n.value() : -1;
    }
    // Every row of a query as text, columns joined by '|', rows in the order of the query.
    QStringList rows(const QString &sql, const QVariantList &values = {})
    {
        db::Query q(db(), sql);
        for (const QVariant &v : values)
            q.bind(v);
        EXPECT_TRUE(q.exec()) << q.status().detail().toStdString();
        QStringList out;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
            out << cells.join(u'|');
        }
        return out;
    }
    // With no log rows, value(0) gives an empty QString.
    QString lastLog() { return rows(QStringLiteral("SELECT Sharh FROM tbl_Process ORDER BY ID DESC")).value(0); }

    // The whole state of the books, to compare before and after a save that must change nothing.
    QStringList books()
    {
        // Headers, ledger rows and log, each in a fixed order. Two snapshots compare equal only
        // when nothing in the three tables changed.
        return rows(QStringLiteral("SELECT Sanad_ID, No_THesab, ID_THesab, N_THesab, Tarikh, Mablag_Daryaft, Mablag_Pardakht, "
                                   "Nagd, Cheq, Takhfif, Des, Mablag_Hazine FROM tbl_Sanad ORDER BY Sanad_ID"))
               + rows(QStringLiteral("SELECT ID_Sanad, No_THesab, ID_THesab, ID_Hazine, Bed, Bes, Sharh, Moein_Des "
                                     "FROM tbl_Moein ORDER BY ID"))
               + rows(QStringLiteral("SELECT Sharh FROM tbl_Process ORDER BY ID"));
    }

    void expectBooksConsistent()
    {
        auto problems = accounting::ledgerProblems(db());
        ASSERT_TRUE(problems) << problems.status().detail().toStdString();
        EXPECT_EQ(problems.value(), QStringList());
    }

    HandVoucher receipt(Money amount = rials(1'000), const QString &description = QStringLiteral("قسط اول"))
    {
        // Fields in order: option, party, amount, split, description, date. The whole amount is
        // paid in cash.
        return {HandOption::AccountReceipt, account, amount, {amount, {}, {}, {}}, description, QStringLiteral("1405/03/01")};
    }
    ExpenseVoucher expense(Money amount = rials(250'000))
    {
        // Fields in order: heading, expense amount, paid amount, split, description, date. By
        // default the expense is paid in full, in cash.
        return {heading, amount, amount, {amount, {}, {}, {}}, QStringLiteral("اجاره خرداد"), QStringLiteral("1405/03/02")};
    }

    std::unique_ptr<test::TempDatabase> temp;
    qint64 account = 0, driver = 0, heading = 0;
};

INSTANTIATE_TEST_SUITE_P(Engines, VouchersTest, ::testing::ValuesIn(test::engines()));

TEST_P(VouchersTest, AReceiptOrPaymentWritesItsVoucherOneLedgerRowAndTheLogWithTheTextsOfItsOptionAndKinds)
{
    struct Case {
        HandOption option;
        PaymentSplit split;
        QString description;
        QString kindText, party, journal;
    };
    const QString account = QStringLiteral("رضا احمدي"), driver = QStringLiteral("علي کريمي");
    // The descriptions are empty, padded, and spaces only. Des keeps each exactly as typed. The
    // journal trims it and adds " - " plus the text only when something is left.
    const std::vector<Case> cases = {
        {HandOption::AccountReceipt, {rials(600'000), rials(400'000), {}, {}}, QStringLiteral(""),
         QStringLiteral("دريافت به صورت نقد + چک"), account, QStringLiteral("طرف حساب : رضا احمدي")},
        {HandOption::AccountPayment, {rials(400), {}, {}, rials(100)}, QStringLiteral(" بابت قسط "),
         QStringLiteral("پرداخت به صورت نقد + تخفيف"), account, QStringLiteral("طرف حساب : رضا احمدي - بابت قسط")},
        {HandOption::DriverReceipt, {{}, rials(70'000), {}, {}}, QStringLiteral("چک صيادي"),
         QStringLiteral("دريافت به صورت چک"), driver, QStringLiteral("نام راننده : علي کريمي - چک صيادي")},
        {HandOption::DriverPayment, {{}, {}, {}, rials(5)}, QStringLiteral("   "),
         QStringLiteral("پرداخت به صورت تخفيف"), driver, QStringLiteral("نام راننده : علي کريمي")},
        {HandOption::DriverPayment, {rials(1), rials(2), {}, rials(3)}, QStringLiteral("همه"),
         QStringLiteral("پرداخت به صورت نقد + چک + تخفيف"), driver, QStringLiteral("نام راننده : علي کريمي - همه")},
    };
    for (const Case &c : cases) {
        const bool received = accounting::isReceipt(c.option);
        const QString kind = accounting::partyKindOf(c.option) == accounting::PartyKind::Customer ? QStringLiteral("Customer")
                                                                                                   : QStringLiteral("Driver");
        SCOPED_TRACE(c.kindText.toStdString());
        const Money amount = c.split.sum();
        // The date is typed in Persian digits. Header and row store it in Latin digits, as
        // 1405/03/01.
        HandVoucher v{c.option, 7, amount, c.split, c.description, QStringLiteral("۱۴۰۵/۰۳/۰۱")};
        auto no = Vouchers(db(), 3).post(v);
        ASSERT_TRUE(no) << no.status().detail().toStdString();
        const QString n = QString::number(no.value());
        const QString amountText = QString::number(amount.wholeRials());
        // A receipt fills the header's received column and leaves paid at zero; a payment does the
        // reverse.
        const QString in = QString::number((received ? amount : Money()).raw());
        const QString out = QString::number((received ? Money() : amount).raw());

        // Expected header: party id, kind, name, no waybill (0), no heading (NULL), date,
        // received, paid, cash, cheque, zero credit, discount, description.
        const QStringList header{QStringLiteral("7"), kind, c.party, QStringLiteral("0"), QStringLiteral("NULL"),
                                 QStringLiteral("1405/03/01"), in, out, QString::number(c.split.cash.raw()),
                                 QString::number(c.split.cheque.raw()), QStringLiteral("0"),
                                 QString::number(c.split.discount.raw()), c.description};
        EXPECT_EQ(rows(QStringLiteral("SELECT ID_THesab, No_THesab, N_THesab, Barname_ID, ID_Hazine, Tarikh, Mablag_Daryaft, "
                                      "Mablag_Pardakht, Nagd, Cheq, Nesiye, Takhfif, Des FROM tbl_Sanad WHERE Sanad_ID = ?"),
                       {no.value()}),
                  QStringList{header.join(u'|')});

        const QString sharhMoein = c.kindText + QStringLiteral(" براساس سند شماره");
        // The ledger row mirrors the header. A receipt lands in Bes and a payment in Bed, and its
        // link is the voucher number.
        const QStringList row{n, QStringLiteral("0"), kind, QStringLiteral("7"), QStringLiteral("NULL"),
                              QStringLiteral("1405/03/01"), out, in, QStringLiteral("0"), c.kindText, sharhMoein,
                              sharhMoein + QStringLiteral("\r\n") + c.description,
                              sharhMoein + QStringLiteral("\r\n") + c.description, c.journal};
        EXPECT_EQ(rows(QStringLiteral("SELECT ID_Sanad_Barname, Barname_ID, No_THesab, ID_THesab, ID_Hazine, Tarikh, Bed, Bes, "
                                      "Keraye_Haml, Sharh, Sharh_Moein, Moein_Des, Moein_Total, Rozname_Des "
                                      "FROM tbl_Moein WHERE ID_Sanad = ?"),
                       {n}),
                  QStringList{row.join(u'|')});
        // The log gives the amount in whole rials and uses the same party label for a driver as
        // for an account.
        EXPECT_EQ(lastLog(), QStringLiteral(" ثبت سند جديد به شماره ") + n + QStringLiteral(" و تاريخ 1405/03/01\r\n مبلغ : ")
                                 + amountText + kGap25 + QStringLiteral("طرف حساب : ") + c.party);
        expectBooksConsistent();
    }
}

TEST_P(VouchersTest, AnExpenseVoucherWritesTheExpenseRowAndItsEqualPaymentRow)
{
    ExpenseVoucher v = expense(rials(250'000));
    // 200,000 in cash plus 50,000 discount equals the 250,000 paid.
    v.split = {rials(200'000), {}, {}, rials(50'000)};
    auto no = Vouchers(db(), 3).post(v);
    ASSERT_TRUE(no) << no.status().detail().toStdString();
    const QString n = QString::number(no.value());
    const QString amount = QString::number(rials(250'000).raw());
    // An expense has no party: the account columns are NULL. The heading's name appears both as
    // the name and as the cost centre, and the amount is both the expense and the payment.
    EXPECT_EQ(rows(QStringLiteral("SELECT No_THesab, ID_THesab, N_THesab, Barname_ID, ID_Hazine, Name_Hazine, Markaz_Hazine, "
                                  "Mablag_Hazine, Mablag_Pardakht, Mablag_Daryaft, Nagd, Cheq, Nesiye, Takhfif, Des "
                                  "FROM tbl_Sanad WHERE Sanad_ID = ?"),
                   {no.value()}),
              QStringList{QStringLiteral("NULL|NULL|اجاره دفتر|0|%1|اجاره دفتر|اجاره دفتر|%2|%2|0|%3|0|0|%4|اجاره خرداد")
                              .arg(heading)
                              .arg(amount, QString::number(rials(200'000).raw()), QString::number(rials(50'000).raw()))});
    const QString paid = QStringLiteral("پرداخت به صورت نقد + تخفيف");
    // Two rows under the heading. The first debits the expense amount with the description. The
    // second credits what was paid, and its text names the voucher number.
    EXPECT_EQ(rows(QStringLiteral("SELECT ID_Sanad_Barname, No_THesab, ID_THesab, ID_Hazine, Markaz_Hazine, Tarikh, Bed, Bes, "
                                  "Sharh, Sharh_Hazine, Rozname_Des FROM tbl_Moein WHERE ID_Sanad = ? ORDER BY ID"),
                   {n}),
              (QStringList{
                  QStringLiteral("%1|NULL|NULL|%2|اجاره دفتر|1405/03/02|%3|0|اجاره خرداد|اجاره خرداد|%4").arg(n).arg(heading).arg(amount, paid),
                  QStringLiteral("%1|NULL|NULL|%2|اجاره دفتر|1405/03/02|0|%3|%4 بابت سند شماره %1|%4 بابت سند شماره %1|%4")
                      .arg(n)
                      .arg(heading)
                      .arg(amount, paid),
              }));
    EXPECT_EQ(lastLog(), QStringLiteral(" ثبت سند جديد به شماره ") + n
                             + QStringLiteral(" و تاريخ 1405/03/02\r\n مبلغ : 250000") + kGap25
                             + QStringLiteral("مرکز هزينه : اجاره دفتر"));
    expectBooksConsistent();
}

TEST_P(VouchersTest, AVoucherDatedOutsideTheOpenYearIsRefusedNamingItsFirstAndLastDay)
{
    // Sets the open fiscal year to 1405, so the first and last days of 1405 bound the accepted
    // dates.
    ASSERT_TRUE(db().execute(QStringLiteral("UPDATE tbl_Sal_Mali SET Sal = '1405'")));
    const QString refusal = Vouchers::outsideYearMessage(QStringLiteral("1405"), QStringLiteral("1405/01/01"),
                                                         QStringLiteral("1405/12/29"));
    EXPECT_EQ(refusal, QStringLiteral("تاريخ سند بايد در سال مالي 1405 باشد، از 1405/01/01 تا 1405/12/29."));
    // The first and last day are accepted; the day before and the day after are not, nor a date
    // years earlier.
    const std::pair<QString, bool> dates[] = {{QStringLiteral("1399/01/01"), false}, {QStringLiteral("1404/12/29"), false},
                                              {QStringLiteral("1405/01/01"), true},  {QStringLiteral("1405/12/29"), true},
                                              {QStringLiteral("1406/01/01"), false}};
    for (const auto &[date, taken] : dates) {
        SCOPED_TRACE(date.toStdString());
        HandVoucher h = receipt();
        h.date = date;
        ExpenseVoucher e = expense();
        e.date = date;
        Vouchers vouchers(db(), 1);
        const QStringList before = books();
        // A hand voucher and an expense voucher must both be refused, or both accepted, on the
        // same date.
        for (const Result<qint64> &r : {vouchers.post(h), vouchers.post(e)}) {
            EXPECT_EQ(bool(r), taken);
            if (!taken) {
                EXPECT_EQ(r.message(), refusal);
            }
        }
        if (!taken) {
            // A refusal writes nothing: header, rows and log are as before.
            EXPECT_EQ(books(), before);
        }
    }
}

TEST_P(VouchersTest, APartlyPaidExpenseLeavesTheRestOwedUnderItsHeading)
{
    struct Case {
        const char *name;
        qint64 expense, paid;
        QStringList rows;   // Bed|Bes|Rozname_Des
    };
    const QString cash = QStringLiteral("پرداخت به صورت نقد");
    const std::vector<Case> cases = {
        {"part paid", 250'000, 100'000,
         {QStringLiteral("250000|0|%1").arg(cash), QStringLiteral("0|100000|%1").arg(cash)}},
        {"nothing paid", 250'000, 0, {QStringLiteral("250000|0|پرداخت نشده")}},
    };
    for (const Case &c : cases) {
        // expense() sets both amounts to what was paid; the next line raises only the expense
        // amount.
        ExpenseVoucher v = expense(rials(c.paid));
        v.expenseAmount = rials(c.expense);
        Vouchers vouchers(db(), 1);
        auto no = vouchers.post(v);
        ASSERT_TRUE(no) << c.name << ": " << no.status().detail().toStdString();
        QStringList stored;
        for (const QString &row : rows(QStringLiteral("SELECT Bed, Bes, Rozname_Des FROM tbl_Moein WHERE ID_Sanad = ? ORDER BY ID"),
                                       {QString::number(no.value())})) {
            QStringList cells = row.split(u'|');
            // Raw stored amounts are divided by one rial's raw value, so the expectations read in
            // whole rials.
            cells[0] = QString::number(cells[0].toLongLong() / rials(1).raw());
            cells[1] = QString::number(cells[1].toLongLong() / rials(1).raw());
            stored << cells.join(u'|');
        }
        EXPECT_EQ(stored, c.rows) << c.name;
        EXPECT_EQ(count(QStringLiteral("SELECT Mablag_Pardakht FROM tbl_Sanad WHERE Sanad_ID = ?"), {no.value()}),
                  rials(c.paid).raw()) << c.name;
        // Loading the voucher back returns both amounts as they were saved, plus the snapshot a
        // correction needs.
        auto back = vouchers.loadExpense(no.value());
        ASSERT_TRUE(back) << c.name;
        EXPECT_EQ(back->voucher.expenseAmount, rials(c.expense)) << c.name;
        EXPECT_EQ(back->voucher.amount, rials(c.paid)) << c.name;
        expectBooksConsistent();

        // Paid in full later: the correction replaces the rows and nothing is owed.
        v.amount = v.expenseAmount;
        v.split = {v.expenseAmount, {}, {}, {}};
        ASSERT_TRUE(vouchers.save(back->seen, v)) << c.name;
        // After full payment, debits minus credits over the voucher's rows is zero.
        EXPECT_EQ(count(QStringLiteral("SELECT SUM(Bed) - SUM(Bes) FROM tbl_Moein WHERE ID_Sanad = ?"), {QString::number(no.value())}), 0)
            << c.name;
        expectBooksConsistent();
    }
}

TEST_P(VouchersTest, WhatCannotBePostedIsRefusedWithItsMessageAndNothingIsWritten)
{
    struct Case {
        const char *name;
        std::function<Result<qint64>(Vouchers &)> post;
        QString message;
    };
    // One message covers a zero amount, parts that do not sum to the amount, and any credit part
    // on a hand voucher.
    const QString splitMessage = QStringLiteral("مبلغ سند بايد بيشتر از صفر و برابر با جمع نقد، چک و تخفيف باشد.");
    const std::vector<Case> cases = {
        {"zero amount", [&](Vouchers &v) { return v.post(receipt(Money())); }, splitMessage},
        {"parts short", [&](Vouchers &v) {
             HandVoucher h = receipt(rials(500));
             // Parts sum to 300 + 100 = 400, against an amount of 500.
             h.split = {rials(300), {}, {}, rials(100)};
             return v.post(h);
         }, splitMessage},
        {"credit on a hand voucher", [&](Vouchers &v) {
             HandVoucher h = receipt(rials(500));
             h.split = {{}, {}, rials(500), {}};
             return v.post(h);
         }, splitMessage},
        {"bad date", [&](Vouchers &v) {
             HandVoucher h = receipt();
             h.date = QStringLiteral("1405/13/01");
             return v.post(h);
         }, QStringLiteral("تاريخ ثبت سند صحيح نمي باشد.")},
        {"beyond the words", [&](Vouchers &v) { return v.post(receipt(rials(1'000'000'000'000))); }, modHorof::outOfRangeText()},
        {"no such party", [&](Vouchers &v) {
             HandVoucher h = receipt();
             h.option = HandOption::DriverPayment;
             h.partyId = 99;
             return v.post(h);
         }, QStringLiteral("راننده انتخاب شده يافت نشد.")},
        {"expense overpaid", [&](Vouchers &v) {
             ExpenseVoucher e = expense(rials(1'100));
             e.expenseAmount = rials(1'000);
             // Paid 1,100 against an expense of 1,000.
             return v.post(e);
         }, Vouchers::overpaidExpenseMessage()},
        {"expense paid in kinds that do not add up", [&](Vouchers &v) {
             ExpenseVoucher e = expense(rials(1'000));
             // The paid amount is 600, but the split from expense(1,000) still holds 1,000 cash.
             // That mismatch gets the same message as overpaying.
             e.amount = rials(600);
             return v.post(e);
         }, Vouchers::overpaidExpenseMessage()},
        {"expense of nothing", [&](Vouchers &v) {
             ExpenseVoucher e = expense(rials(0));
             return v.post(e);
         }, Vouchers::emptyExpenseMessage()},
        {"expense beyond the words", [&](Vouchers &v) { return v.post(expense(rials(1'000'000'000'000))); },
         Vouchers::expenseOutOfRangeMessage()},
        {"no such heading", [&](Vouchers &v) {
             ExpenseVoucher e = expense();
             e.headingId = 99;
             return v.post(e);
         }, QStringLiteral("مرکز هزينه انتخاب شده يافت نشد.")},
    };
    for (const Case &c : cases) {
        Vouchers vouchers(db(), 1);
        auto r = c.post(vouchers);
        ASSERT_FALSE(r) << c.name;
        EXPECT_EQ(r.message(), c.message) << c.name;
        // The fixture writes no vouchers, so an empty snapshot proves each refusal wrote no
        // header, row or log.
        EXPECT_EQ(books(), QStringList()) << c.name;
    }
}

TEST_P(VouchersTest, ACorrectionKeepsTheNumberAndReplacesTheRowsADeletionTakesRowsAndHeader)
{
    Vouchers vouchers(db(), 1);
    const qint64 hand = vouchers.post(receipt(rials(1'000))).value();
    const qint64 cost = vouchers.post(expense(rials(300))).value();
    const QString h = QString::number(hand), c = QString::number(cost);

    // A receipt turned into a payment to the driver, with a new amount and description.
    HandVoucher changed{HandOption::DriverPayment, driver, rials(2'500), {rials(2'000), rials(500), {}, {}},
                        QStringLiteral("تسويه"), QStringLiteral("1405/03/04")};
    ASSERT_TRUE(vouchers.save(vouchers.loadHand(hand)->seen, changed));
    EXPECT_EQ(lastLog(), QStringLiteral(" اصلاح سند شماره ") + h + QStringLiteral(" به تاريخ 1405/03/04\r\n مبلغ : 2500")
                             + kGap25 + QStringLiteral("طرف حساب : علي کريمي"));
    EXPECT_EQ(rows(QStringLiteral("SELECT No_THesab, N_THesab, Mablag_Daryaft, Mablag_Pardakht FROM tbl_Sanad WHERE Sanad_ID = ?"), {hand}),
              QStringList{QStringLiteral("Driver|علي کريمي|0|%1").arg(rials(2'500).raw())});
    // The same single row now debits the driver, and its link still carries the unchanged voucher
    // number.
    EXPECT_EQ(rows(QStringLiteral("SELECT No_THesab, ID_Sanad_Barname, Bed, Bes, Sharh FROM tbl_Moein WHERE ID_Sanad = ?"), {h}),
              QStringList{QStringLiteral("Driver|%1|%2|0|پرداخت به صورت نقد + چک").arg(h).arg(rials(2'500).raw())});
    auto loaded = vouchers.loadHand(hand);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->voucher.option, HandOption::DriverPayment);
    EXPECT_EQ(loaded->voucher.partyId, driver);
    EXPECT_EQ(loaded->voucher.amount, rials(2'500));
    EXPECT_EQ(loaded->voucher.split.cheque, rials(500));
    EXPECT_EQ(loaded->voucher.description, QStringLiteral("تسويه"));
    EXPECT_EQ(loaded->partyName, QStringLiteral("علي کريمي"));

    ExpenseVoucher dearer = expense(rials(450));
    dearer.split = {{}, rials(450), {}, {}};
    ASSERT_TRUE(vouchers.save(vouchers.loadExpense(cost)->seen, dearer));
    EXPECT_EQ(lastLog(), QStringLiteral(" اصلاح سند شماره ") + c + QStringLiteral(" و تاريخ 1405/03/02\r\n مبلغ : 450") + kGap25
                             + QStringLiteral("مرکز هزينه : اجاره دفتر"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Bed, Bes FROM tbl_Moein WHERE ID_Sanad = ? ORDER BY ID"), {c}),
              (QStringList{QStringLiteral("%1|0").arg(rials(450).raw()), QStringLiteral("0|%1").arg(rials(450).raw())}));
    EXPECT_EQ(vouchers.loadExpense(cost)->voucher.amount, rials(450));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Sanad")), 2);
    // One row for the hand voucher and two for the expense.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Moein")), 3);
    expectBooksConsistent();

    ASSERT_TRUE(vouchers.removeHand(vouchers.loadHand(hand)->seen));
    // Both deletion logs use the 11-space gap and the same connector before the date.
    EXPECT_EQ(lastLog(), QStringLiteral(" حذف سند شماره ") + h + QStringLiteral(" به تاريخ 1405/03/04\r\n مبلغ : 2500") + kGap11
                             + QStringLiteral("طرف حساب : علي کريمي"));
    ASSERT_TRUE(vouchers.removeExpense(vouchers.loadExpense(cost)->seen));
    EXPECT_EQ(lastLog(), QStringLiteral(" حذف سند شماره ") + c + QStringLiteral(" به تاريخ 1405/03/02\r\n مبلغ : 450") + kGap11
                             + QStringLiteral("مرکز هزينه : اجاره دفتر"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Sanad")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Moein")), 0);
    expectBooksConsistent();
}

TEST_P(VouchersTest, AVoucherNumberFindsItsEditorAndEachEditorOnlyItsOwnKind)
{
    Vouchers vouchers(db(), 1);
    const qint64 hand = vouchers.post(receipt()).value();
    const qint64 cost = vouchers.post(expense()).value();
    // A waybill group row. The voucher on the next line points at its row id.
    const qint64 waybill = insert(QStringLiteral("tbl_Barname_Group"), {{QStringLiteral("ID_Barname"), QStringLiteral("1001")}});
    const qint64 settled = insert(QStringLiteral("tbl_Sanad"), {{QStringLiteral("Barname_ID"), waybill}});
    // This voucher points at a waybill id that does not exist, so looking it up finds nothing.
    const qint64 orphan = insert(QStringLiteral("tbl_Sanad"), {{QStringLiteral("Barname_ID"), waybill + 100}});

    struct Case {
        QString typed;
        std::optional<VoucherSort> sort;   // none: not found
        qint64 waybillId;
    };
    // A leading space is trimmed before the lookup. An unknown number, an empty entry and text
    // that is no number all give the not-found message.
    const std::vector<Case> cases = {
        {QString::number(hand), VoucherSort::Hand, 0},
        {QStringLiteral(" ") + QString::number(cost), VoucherSort::Expense, 0},
        {QString::number(settled), VoucherSort::Waybill, waybill},
        {QString::number(orphan), std::nullopt, 0},
        {QStringLiteral("99999"), std::nullopt, 0},
        {QString(), std::nullopt, 0},
        {QStringLiteral("۱x"), std::nullopt, 0},
    };
    for (const Case &c : cases) {
        auto found = vouchers.find(c.typed);
        if (!c.sort) {
            EXPECT_EQ(found.message(), Vouchers::notFoundMessage()) << c.typed.toStdString();
            continue;
        }
        ASSERT_TRUE(found) << c.typed.toStdString();
        EXPECT_EQ(found->sort, *c.sort) << c.typed.toStdString();
        EXPECT_EQ(found->waybillId, c.waybillId) << c.typed.toStdString();
    }
    // Persian digits find the voucher too.
    EXPECT_EQ(vouchers.find(QString::number(hand).replace(u'1', QChar(0x06F1)))->number, hand);

    // Each editor refuses a voucher of another sort as not found. The save on the waybill voucher
    // is refused the same way, and the count shows nothing was deleted.
    EXPECT_EQ(vouchers.loadHand(cost).message(), Vouchers::notFoundMessage());
    EXPECT_EQ(vouchers.loadExpense(hand).message(), Vouchers::notFoundMessage());
    EXPECT_EQ(vouchers.save(accounting::VoucherSeen{settled}, receipt()).message(), Vouchers::notFoundMessage());
    EXPECT_EQ(vouchers.removeHand(accounting::VoucherSeen{cost}).message(), Vouchers::notFoundMessage());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbl_Sanad")), 4);
}

TEST_P(VouchersTest, AVoucherThatAnotherSeatDeletedMeanwhileGetsTheMessageAndNothingIsWritten)
{
    auto other = db::Database::open(temp->location());
    ASSERT_TRUE(other) << other.status().detail().toStdString();
    Vouchers seatA(db(), 1), seatB(*other.value(), 2);
    const qint64 hand = seatA.post(receipt()).value();
    const qint64 cost = seatA.post(expense()).value();

    // Seat A has both open in their editors; seat B deletes them.
    const auto handSeen = seatA.loadHand(hand)->seen;
    const auto costSeen = seatA.loadExpense(cost)->seen;
    ASSERT_TRUE(seatB.removeHand(seatB.loadHand(hand)->seen));
    ASSERT_TRUE(seatB.removeExpense(seatB.loadExpense(cost)->seen));
    const QStringList before = books();

    // Unlike Posting, Vouchers reports a save or delete on a vanished voucher with its plain
    // not-found message.
    EXPECT_EQ(seatA.save(handSeen, receipt(rials(5))).message(), Vouchers::notFoundMessage());
    EXPECT_EQ(seatA.save(costSeen, expense(rials(5))).message(), Vouchers::notFoundMessage());
    EXPECT_EQ(seatA.removeHand(handSeen).message(), Vouchers::notFoundMessage());
    EXPECT_EQ(seatA.removeExpense(costSeen).message(), Vouchers::notFoundMessage());
    EXPECT_EQ(books(), before);
    expectBooksConsistent();
}

TEST_P(VouchersTest, EverySaveInterruptedAtAnyStepLeavesTheBooksAsTheyWere)
{
    Vouchers setup(db(), 1);
    const qint64 hand = setup.post(receipt()).value();
    const qint64 cost = setup.post(expense()).value();
    // These snapshots are taken once and reused. Every interrupted attempt below must leave the
    // voucher unchanged, so they stay current.
    const auto handSeen = setup.loadHand(hand)->seen;
    const auto costSeen = setup.loadExpense(cost)->seen;

    struct Writer {
        const char *name;
        std::function<Status(Vouchers &)> write;
    };
    const std::vector<Writer> writers = {
        {"post receipt", [&](Vouchers &v) { return v.post(receipt(rials(9))).status(); }},
        {"save receipt", [&](Vouchers &v) { return v.save(handSeen, receipt(rials(9))); }},
        {"delete receipt", [&](Vouchers &v) { return v.removeHand(handSeen); }},
        {"post expense", [&](Vouchers &v) { return v.post(expense(rials(9))).status(); }},
        {"save expense", [&](Vouchers &v) { return v.save(costSeen, expense(rials(9))); }},
        {"delete expense", [&](Vouchers &v) { return v.removeExpense(costSeen); }},
    };
    for (const Writer &w : writers) {
        // The steps this save goes through, found by running it inside a transaction that is
        // then rolled back.
        QStringList steps;
        {
            // The outer transaction is rolled back at the end of the block, so the dry run leaves
            // nothing behind except the recorded step names.
            db::Transaction outer(db());
            Vouchers dryRun(db(), 1);
            dryRun.setStepHook([&](const QString &step) {
                steps << step;
                return Status::success();
            });
            ASSERT_TRUE(w.write(dryRun)) << w.name;
        }
        // Each writer must pass through at least four hooked steps, so stopping at each one is a
        // real test of the rollback.
        EXPECT_GE(steps.size(), 4) << w.name;
        for (int stopAt = 0; stopAt < steps.size(); ++stopAt) {
            const QStringList before = books();
            Vouchers vouchers(db(), 1);
            int reached = 0;
            vouchers.setStepHook([&](const QString &) {
                // The counter stops the write at exactly one position, stopAt. The hook's step
                // name is not needed for that.
                return reached++ == stopAt ? Status::failure(QStringLiteral("interrupted")) : Status::success();
            });
            EXPECT_FALSE(w.write(vouchers)) << w.name << " at " << steps.at(stopAt).toStdString();
            // Whichever step fails, the books must equal the snapshot taken just before.
            EXPECT_EQ(books(), before) << w.name << " at " << steps.at(stopAt).toStdString();
            expectBooksConsistent();
        }
    }
}

TEST(VoucherPrint, OneVoucherPrintsItsRowTheAmountInWordsAndTheSignatureBoxes)
{
    // Runs on SQLite only. The printed voucher is not checked per engine.
    auto temp = test::TempDatabase::create(db::Engine::SQLite);
    ASSERT_TRUE(temp);
    ASSERT_TRUE(db::insertRow(temp->db(), QStringLiteral("tbl_Driver"),
                              {{QStringLiteral("ID"), 2}, {QStringLiteral("Full_Name"), QStringLiteral("حسن رسولي")}}));
    // 1,000,000 cash + 200,000 cheque + 50,000 discount = 1,250,000, the amount printed both in
    // digits and in words.
    const HandVoucher v{HandOption::DriverReceipt, 2, rials(1'250'000), {rials(1'000'000), rials(200'000), {}, rials(50'000)},
                        QStringLiteral("بابت قسط دوم"), QStringLiteral("1405/02/01")};
    auto no = Vouchers(temp->db(), 1).post(v);
    ASSERT_TRUE(no);
    // The currency word passed here is what ends the amount written in words.
    auto request = accounting::voucherPrintRequest(temp->db(), no.value(), QStringLiteral("ريال"));
    ASSERT_TRUE(request) << request.status().detail().toStdString();
    EXPECT_EQ(request->name, QStringLiteral("Sanad"));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sanad.pdf"));
    ASSERT_TRUE(report::ReportEngine().exportPdf(request.value(), pdf));
    const QString text = test::pdfText(pdf);
    // Each expected text is passed through test::folded before it is searched for in the PDF's
    // extracted text.
    for (const QString &expected :
         {QStringLiteral("سند دريافت شماره ") + QString::number(no.value()), QStringLiteral("حسن رسولي"),
          QStringLiteral("1405/02/01"), QStringLiteral("1,250,000"), QStringLiteral("1,000,000"), QStringLiteral("200,000"),
          QStringLiteral("50,000"), QStringLiteral("بابت قسط دوم"), QStringLiteral("يك ميليون و دويست و پنجاه هزار ريال"),
          QStringLiteral("نقد + چک + تخفيف"), QStringLiteral("امضاء تحويل گيرنده")})
        EXPECT_TRUE(text.contains(test::folded(expected))) << expected.toStdString();
}
