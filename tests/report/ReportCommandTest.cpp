// The accounting reports written from the command line, as a script writes them: the program
// itself on a small office, its exit status and line, the PDF read back through pdftotext and the
// spreadsheet through another reader; and what it refuses, writing nothing.
#include "PdfText.h"

#include "accounting/Accounts.h"
#include "accounting/ExpenseHeadings.h"
#include "accounting/Vouchers.h"
#include "db/Query.h"
#include "fixtures/ProgramRun.h"
#include "fixtures/SheetReader.h"
#include "fixtures/TestSession.h"
#include "records/Drivers.h"
#include "records/SimpleList.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tavo;

namespace {

Money rials(qint64 n)
{
    return Money::fromRials(n);
}

using test::ProgramRun;

// Starts the program with the test process's environment minus QT_QPA_PLATFORM, DISPLAY and
// WAYLAND_DISPLAY, so the child has no display to open.
ProgramRun runProgram(const QStringList &arguments)
{
    // No display: the report is written all the same.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return test::runProgram(arguments, env);
}

// Whether the sheet holds the number in some cell.
bool sheetHoldsNumber(const test::ReadSheet &sheet, double n)
{
    // Only cells flagged as numbers are checked, so an amount written into the sheet as text does
    // not count. The equality is exact, which holds for these whole-rial amounts: each is far
    // below the range where a double loses integers.
    for (auto it = sheet.cells.cbegin(); it != sheet.cells.cend(); ++it) {
        if (it.value().number && it.value().value.toDouble() == n)
            return true;
    }
    return false;
}

// Whether some cell's text, letter forms folded, holds the text.
bool sheetHoldsText(const test::ReadSheet &sheet, const QString &text)
{
    // Both sides are folded, so blanks and letter shapes do not matter, and the match is a
    // substring within one text cell. Number cells are skipped.
    const QString wanted = test::folded(text);
    for (auto it = sheet.cells.cbegin(); it != sheet.cells.cend(); ++it) {
        if (!it.value().number && test::folded(it.value().value.toString()).contains(wanted))
            return true;
    }
    return false;
}

} // namespace

// A small office of 1405: two accounts, a driver, an expense heading, their vouchers, and three
// waybills with insurance and commission.
class ReportCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The cases below rely on the order of the adds here. The first account, alfa, is party 1,
        // the driver is driver 1, and the heading is heading 1.
        t = test::TestSession::create();
        ASSERT_TRUE(t);
        db::Database &db = t->db();
        accounting::Accounts accounts(db, 1);
        const auto alfa = accounts.add({.fullName = QStringLiteral("شرکت آلفا ترابر")});
        const auto beta = accounts.add({.fullName = QStringLiteral("بازرگاني بتا")});
        ASSERT_TRUE(alfa && beta);
        records::DriverFields driver;
        driver.fullName = QStringLiteral("رضا کاشاني");
        ASSERT_TRUE(records::Drivers(db, 1).add(driver));
        ASSERT_TRUE(records::SimpleListService(db, accounting::expenseHeadingList(), 1).add({QStringLiteral("اجاره دفتر"), {}}));

        using accounting::HandOption;
        accounting::Vouchers vouchers(db, 1);
        // Each hand voucher puts its whole amount in the first of the four parts. Alfa is paid
        // 3,000,000 and later pays back 1,250,000, leaving the balance of 1,750,000 that the
        // ledger and debtor cases look for. Beta's single receipt of 900,000 makes it the
        // creditor.
        const accounting::HandVoucher hand[] = {
            {HandOption::AccountPayment, alfa.value(), rials(3'000'000), {rials(3'000'000), {}, {}, {}}, {}, QStringLiteral("1405/02/10")},
            {HandOption::AccountReceipt, beta.value(), rials(900'000), {rials(900'000), {}, {}, {}}, {}, QStringLiteral("1405/03/01")},
            {HandOption::AccountReceipt, alfa.value(), rials(1'250'000), {rials(1'250'000), {}, {}, {}}, {}, QStringLiteral("1405/04/05")},
            {HandOption::DriverPayment, 1, rials(600'000), {rials(600'000), {}, {}, {}}, {}, QStringLiteral("1405/05/01")},
        };
        for (const auto &v : hand)
            ASSERT_TRUE(vouchers.post(v));
        // Expense heading 1 gets 2,400,000. The expense-heading case expects to find this amount
        // in its report.
        ASSERT_TRUE(vouchers.post(accounting::ExpenseVoucher{1, rials(2'400'000), rials(2'400'000),
                                                             {rials(2'400'000), {}, {}, {}}, QStringLiteral("اجاره خرداد"),
                                                             QStringLiteral("1405/06/01")}));

        // The waybills are written straight into the table, each with a Keraye of 1,000,000.
        // Insurance totals 120,000 + 80,000 = 200,000, because waybill 23 has none. Waybill 23 is
        // dated 1405/07/01, so it falls outside the commission period of the cash-funds case.
        const struct {
            const char *number, *date;
            qint64 insurance, commission;
        } waybills[] = {{"21", "1405/02/01", 120'000, 0}, {"22", "1405/03/01", 80'000, 30'000}, {"23", "1405/07/01", 0, 45'000}};
        for (const auto &w : waybills)
            ASSERT_TRUE(db::insertRow(db, QStringLiteral("tbl_Barname_Group"),
                                      {{QStringLiteral("ID_Barname"), QString::fromLatin1(w.number)},
                                       {QStringLiteral("Tarikh"), QString::fromLatin1(w.date)},
                                       {QStringLiteral("Keraye"), rials(1'000'000).raw()},
                                       {QStringLiteral("Bime"), rials(w.insurance).raw()},
                                       {QStringLiteral("K_Daryafti"), rials(w.commission).raw()}}));
    }

    ProgramRun report(const QStringList &arguments)
    {
        // --data-dir always comes first, ahead of the case's own arguments.
        return runProgram(QStringList{QStringLiteral("--data-dir"), t->dataRoot()} << arguments);
    }
    // Output files go in the parent of the data root, next to the office's data rather than inside
    // it.
    QString file(const QString &name) const { return t->dataRoot() + QStringLiteral("/../") + name; }

    std::unique_ptr<test::TestSession> t;
};

// Each report is written twice, once as a PDF and once as an .xlsx. Every text and amount of a
// case must appear in both files.
TEST_F(ReportCommand, EachReportIsWrittenAsAPdfAndASpreadsheetWithItsTotals)
{
    struct Case {
        const char *what;
        QStringList arguments;
        QStringList texts;          // in the PDF and in the sheet: names, headings
        QList<qint64> amounts;      // in the PDF with separators, and as numbers in the sheet
    };
    // Worked numbers for these cases. The voucher list up to 1405/03/31 holds only the 1405/02/10
    // payment of 3,000,000 and the 1405/03/01 receipt of 900,000. Commission from 1405/03/01 to
    // 1405/06/31 takes only waybill 22's 30,000, since waybill 23 is dated 1405/07/01. The period
    // ledger's start date is given unpadded as 1405/3/1, yet 1405/03/01 is expected in the output.
    const Case cases[] = {
        {"the ledger of an account", {"--report", "ledger", "--party", "1"}, {"شرکت آلفا ترابر"}, {3'000'000, 1'250'000, 1'750'000}},
        {"the ledger over a period brings the earlier rows forward",
         {"--report", "ledger", "--party", "1", "--from", "1405/3/1", "--to", "1405/12/29"},
         {"شرکت آلفا ترابر", "1405/03/01"}, {3'000'000, 1'250'000}},
        {"the journal", {"--report", "journal"}, {"شرکت آلفا ترابر", "رضا کاشاني", "اجاره دفتر"}, {6'000'000, 4'550'000}},
        {"the voucher list", {"--report", "vouchers", "--to", "1405/03/31"}, {"بازرگاني بتا"}, {3'000'000, 900'000}},
        {"the debtors", {"--report", "debtors"}, {"شرکت آلفا ترابر"}, {1'750'000}},
        {"the creditors", {"--report", "creditors"}, {"بازرگاني بتا"}, {900'000}},
        {"the cash funds of insurance", {"--report", "cash-funds"}, {"بيمه"}, {120'000, 80'000, 200'000}},
        {"the cash funds of commission over a period",
         {"--report", "cash-funds", "--column", "commission", "--from", "1405/03/01", "--to", "1405/06/31"},
         {"کميسيون"}, {30'000}},
        {"the account of a driver", {"--report", "driver-account", "--party", "1"}, {"رضا کاشاني"}, {600'000}},
        {"the ledger of an expense heading", {"--report", "expense-heading", "--party", "1"}, {"اجاره دفتر"}, {2'400'000}},
    };
    for (const Case &c : cases) {
        for (const char *suffix : {".pdf", ".xlsx"}) {
            // The file is named after the report, so both ledger cases write ledger.pdf. Removing
            // the file before each run keeps a file left by an earlier case from passing the
            // checks.
            const QString out = file(c.arguments.at(1) + QString::fromLatin1(suffix));
            QFile::remove(out);
            const ProgramRun run = report(QStringList(c.arguments) << QStringLiteral("--out") << out);
            const std::string where = std::string(c.what) + " " + suffix + "\n" + run.out.toStdString();
            // Status 0 means the report was written. Without it, the file checks that follow would
            // say nothing.
            ASSERT_EQ(run.status, 0) << where;
            EXPECT_TRUE(run.out.contains(QStringLiteral("گزارش در فايل %1 ذخيره شد.").arg(out))) << where;
            if (QString::fromLatin1(suffix) == QLatin1String(".pdf")) {
                const QString text = test::pdfText(out);
                for (const QString &expected : c.texts)
                    EXPECT_TRUE(text.contains(test::folded(expected))) << where << " lacks " << expected.toStdString();
                // In the PDF an amount is looked for as Money::format() prints it. In the sheet it
                // must be a number cell.
                for (qint64 amount : c.amounts)
                    EXPECT_TRUE(text.contains(rials(amount).format())) << where << " lacks " << amount;
            } else {
                const test::ReadSheet sheet = test::readSheet(out);
                ASSERT_TRUE(sheet.read) << where << sheet.error.toStdString();
                for (const QString &expected : c.texts)
                    EXPECT_TRUE(sheetHoldsText(sheet, expected)) << where << " lacks " << expected.toStdString();
                for (qint64 amount : c.amounts)
                    EXPECT_TRUE(sheetHoldsNumber(sheet, double(amount))) << where << " lacks " << amount;
            }
        }
    }
}

TEST_F(ReportCommand, ABadNamePeriodPartyOrFileIsRefusedAndNothingIsWritten)
{
    // No case is ever meant to create this file. It is checked after every case to prove that a
    // refusal writes nothing.
    const QString pdf = file(QStringLiteral("refused.pdf"));
    struct Case {
        const char *what;
        QStringList arguments;
        QString says;
    };
    const Case cases[] = {
        {"an unknown report", {"--report", "ledgers", "--out", pdf}, QStringLiteral("گزارشي به نام «ledgers» وجود ندارد")},
        {"a date that does not exist", {"--report", "journal", "--from", "1405/13/01", "--out", pdf},
         QStringLiteral("تاريخ «1405/13/01» صحيح نمي باشد")},
        {"a date that is no date", {"--report", "journal", "--to", "yesterday", "--out", pdf}, QStringLiteral("صحيح نمي باشد")},
        {"a period that ends before it starts", {"--report", "journal", "--from", "1405/06/01", "--to", "1405/02/01", "--out", pdf},
         QStringLiteral("بعد از تاريخ انتهاي آن")},
        {"a date of another year", {"--report", "vouchers", "--from", "1399/01/01", "--out", pdf},
         QStringLiteral("تاريخ 1399/01/01 در سال مالي 1405 نيست؛ سال مالي از 1405/01/01 تا 1405/12/29 است.")},
        {"a ledger without its party", {"--report", "ledger", "--out", pdf}, QStringLiteral("کد طرف حساب")},
        {"a driver's account without its driver", {"--report", "driver-account", "--out", pdf}, QStringLiteral("کد راننده")},
        {"a party code that names nobody", {"--report", "ledger", "--party", "99", "--out", pdf},
         QStringLiteral("طرف حساب با کد 99 يافت نشد.")},
        {"a heading code that names nobody", {"--report", "expense-heading", "--party", "7", "--out", pdf},
         QStringLiteral("مرکز هزينه با کد 7 يافت نشد.")},
        {"a party code that is no number", {"--report", "ledger", "--party", "alfa", "--out", pdf}, QStringLiteral("بايد عدد باشد")},
        {"a party given to a list", {"--report", "debtors", "--party", "1", "--out", pdf}, QStringLiteral("--party را حذف کنيد")},
        {"an unknown cash column", {"--report", "cash-funds", "--column", "tax", "--out", pdf}, QStringLiteral("ستوني به نام «tax»")},
        {"no file to write", {"--report", "journal"}, QStringLiteral("--out")},
        {"a file of another kind", {"--report", "journal", "--out", file(QStringLiteral("refused.txt"))}, QStringLiteral(".pdf")},
        {"a report option without a report", {"--party", "1"}, QStringLiteral("--party تنها همراه --report")},
        {"an option the program does not know", {"--reports", "journal"}, QStringLiteral("خط فرمان خوانده نشد")},
    };
    for (const Case &c : cases) {
        const ProgramRun run = report(c.arguments);
        // Exit status 2 marks a refusal, as against the 0 of a written report.
        EXPECT_EQ(run.status, 2) << c.what << "\n" << run.out.toStdString();
        EXPECT_TRUE(run.out.contains(c.says)) << c.what << "\n" << run.out.toStdString();
        // In the case with a .txt output, only this PDF path is checked here.
        EXPECT_FALSE(QFile::exists(pdf)) << c.what;
    }
}
