// Finding waybills for editing and reprinting, the register's options, and what the printed
// copies and the register are filled with.
#include "WaybillFixture.h"

#include "accounting/Posting.h"
#include "waybill/WaybillPrint.h"
#include "waybill/WaybillRegister.h"
#include "util/JalaliDate.h"
#include "util/PersianWords.h"

using namespace tavo;
using test::rials;
using waybill::RegisterFilter;
using waybill::RegisterOption;
using waybill::WaybillRegister;

// The expected end dates show the month lengths the defaults follow: month 3 ends on the 31st,
// month 8 on the 30th, and month 12 on the 29th in 1405 but on the 30th in 1403.
TEST(WaybillRegisterDefaults, TheRangeRunsFromTodayToTheLastDayOfTheMonth)
{
    const std::vector<std::pair<QDate, QString>> cases = {
        {modDate::toGregorian(1405, 3, 14), QStringLiteral("1405/03/31")},
        {modDate::toGregorian(1405, 8, 2), QStringLiteral("1405/08/30")},
        {modDate::toGregorian(1405, 12, 5), QStringLiteral("1405/12/29")},
        {modDate::toGregorian(1403, 12, 5), QStringLiteral("1403/12/30")},
    };
    for (const auto &[day, end] : cases) {
        // defaults takes a Gregorian day. The range starts on that same day written as a Jalali
        // date, so each case checks the conversion and the month end together.
        const RegisterFilter f = WaybillRegister::defaults(day);
        EXPECT_EQ(f.fromDate, modDate::toJalali(day));
        EXPECT_EQ(f.toDate, end);
        // All three number boxes start at "1", whatever the day.
        EXPECT_EQ(f.number, QStringLiteral("1"));
        EXPECT_EQ(f.fromNumber, QStringLiteral("1"));
        EXPECT_EQ(f.toNumber, QStringLiteral("1"));
    }
}

// The helpers run against the engine that the suite parameter picked. numbers lists the register's
// waybill numbers as text, in the order rows returns them.
class WaybillRegisterTest : public test::WaybillFixture {
protected:
    QStringList numbers(const RegisterFilter &f)
    {
        // The check is EXPECT rather than ASSERT because gtest's fatal assertions can only be used
        // in functions that return void.
        auto rows = WaybillRegister(db()).rows(f);
        EXPECT_TRUE(rows) << rows.message().toStdString();
        QStringList out;
        for (const QVariant &r : rows.value())
            out << r.toMap().value(QStringLiteral("ID_Barname")).toString();
        return out;
    }
    // A fatal failure here ends only this helper, so the calling test goes on to its next step.
    void setDate(qint64 id, const QString &date)
    {
        ASSERT_TRUE(db::updateRow(db(), QStringLiteral("tbl_Barname_Group"), id, {{QStringLiteral("Tarikh"), date}}));
    }
};

// Each TEST_P below runs once for every engine in test::engines().
INSTANTIATE_TEST_SUITE_P(Engines, WaybillRegisterTest, ::testing::ValuesIn(test::engines()));

// findForEdit matches the whole number and returns the voucher of a settled waybill along with its
// row ID.
TEST_P(WaybillRegisterTest, EditFindsTheExactNumberWithItsVoucher)
{
    const qint64 id = confirmedWaybill(QStringLiteral("1205"));
    auto voucher = waybill::Settlement(db(), 1).settle(paidInCash(id, rials(10'000)));
    ASSERT_TRUE(voucher);
    WaybillRegister reg(db());
    // The number is typed in Persian digits. It still finds the waybill stored as "1205".
    auto found = reg.findForEdit(QStringLiteral("۱۲۰۵"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->waybillId, id);
    EXPECT_EQ(found->voucherNo, voucher.value());
    // "120" is only a prefix of 1205, so findForEdit finds nothing and returns the not-found
    // message.
    EXPECT_EQ(reg.findForEdit(QStringLiteral("120")).message(), QStringLiteral(".بارنامه اي با اين شماره يافت نشد"));
}

// Only the second waybill is settled, so only it has a voucher that a voucher-number search can
// reach.
TEST_P(WaybillRegisterTest, ReprintTakesAVoucherNumberFirstThenAWaybillNumberPrefix)
{
    const qint64 first = confirmedWaybill(QStringLiteral("1205"));
    const qint64 second = confirmedWaybill(QStringLiteral("1299"));
    auto voucher = waybill::Settlement(db(), 1).settle(paidInCash(second, rials(10'000)));
    ASSERT_TRUE(voucher);
    WaybillRegister reg(db());

    // "12": no voucher 12, so the first waybill whose number starts with 12.
    auto byPrefix = reg.findForReprint(QStringLiteral("12"));
    ASSERT_TRUE(byPrefix);
    EXPECT_EQ(byPrefix->waybillId, first);
    // The first waybill was never settled, so it carries no voucher number.
    EXPECT_FALSE(byPrefix->voucherNo);

    // The voucher number as text is tried as a voucher before it is tried as a prefix, so it finds
    // the settled waybill 1299.
    auto byVoucher = reg.findForReprint(QString::number(voucher.value()));
    ASSERT_TRUE(byVoucher);
    EXPECT_EQ(byVoucher->waybillId, second);
    EXPECT_EQ(byVoucher->voucherNo, voucher.value());

    // In this data, "77" matches neither a voucher nor the start of 1205 or 1299.
    EXPECT_EQ(reg.findForReprint(QStringLiteral("77")).message(), QStringLiteral(".بارنامه يا سندي با اين شماره يافت نشد"));
    // Only the failure is checked for the empty box, not its message.
    EXPECT_FALSE(reg.findForReprint(QString())) << "an empty box finds nothing";
}

// Three confirmed waybills plus one started but never confirmed. The register must leave the
// unfinished one out under every option.
TEST_P(WaybillRegisterTest, TheFourOptionsSelectByNumberDatesAndNumberRanges)
{
    const qint64 a = confirmedWaybill(QStringLiteral("9"));
    const qint64 b = confirmedWaybill(QStringLiteral("10"));
    const qint64 c = confirmedWaybill(QStringLiteral("11"));
    // The dates sit on month edges. 1405/01/31 falls just before the range, and 1405/02/31 is its
    // last day, because month 2 has 31 days.
    setDate(a, QStringLiteral("1405/01/31"));
    setDate(b, QStringLiteral("1405/02/01"));
    setDate(c, QStringLiteral("1405/02/31"));
    ASSERT_TRUE(waybill::Waybills(db(), 1).start(QStringLiteral("1405/02/05")));   // still being entered

    RegisterFilter f;
    f.option = RegisterOption::All;
    // All lists exactly the three confirmed waybills, in numeric order. The unfinished row from
    // start is not among them.
    EXPECT_EQ(numbers(f), (QStringList{QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11")}));

    f.option = RegisterOption::Number;
    f.number = QStringLiteral("10");
    EXPECT_EQ(numbers(f), QStringList{QStringLiteral("10")});

    f.option = RegisterOption::Dates;
    f.fromDate = QStringLiteral("1405/02/01");
    f.toDate = QStringLiteral("1405/02/31");
    EXPECT_EQ(numbers(f), (QStringList{QStringLiteral("10"), QStringLiteral("11")}));

    // Numbers compare as numbers (as text, 9 would sort after 10 and 10 between 1 and 2).
    f.option = RegisterOption::Numbers;
    // The bounds are UTF-8 literals, so Persian digits and a bound longer than any 64-bit integer
    // can be written directly.
    const struct {
        const char *from, *to;
        QStringList numbers;
    } ranges[] = {
        {"9", "10", {QStringLiteral("9"), QStringLiteral("10")}},
        {"5", "20", {QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11")}},
        {"1", "2", {}},
        {"10", "11", {QStringLiteral("10"), QStringLiteral("11")}},
        {"0010", "۱۰", {QStringLiteral("10")}},
        {"11", "99999999999999999999999", {QStringLiteral("11")}},
        {"0", "8", {}},
    };
    for (const auto &r : ranges) {
        // fromUtf8 is needed so that a bound such as "۱۰" becomes Persian digits rather than
        // Latin-1 bytes.
        f.fromNumber = QString::fromUtf8(r.from);
        f.toNumber = QString::fromUtf8(r.to);
        // Worked cases: "1" to "2" selects nothing, although as text 10 and 11 would fall between
        // them. "0010" to "۱۰" both reduce to 10. The 23-digit bound is still compared by its
        // digit count, so 11 falls inside it. "0" to "8" excludes 9.
        EXPECT_EQ(numbers(f), r.numbers) << r.from << " to " << r.to;
    }

    // toDate still holds 1405/02/31 from the earlier step. Only the month-13 start makes the
    // filter fail.
    f.option = RegisterOption::Dates;
    f.fromDate = QStringLiteral("1405/13/01");
    EXPECT_FALSE(WaybillRegister(db()).rows(f)) << "a date that cannot be";
}

// Cash of 180,000 plus credit of 1,000,000 gives the total of 1,180,000 that the copy must show in
// figures and in words.
TEST_P(WaybillRegisterTest, TheCopiesCarryTheTotalInWordsTheVoucherAndTheCustomersBalance)
{
    const qint64 id = confirmedWaybill(QStringLiteral("555"), true);
    auto in = settlement(id, rials(1'000'000));
    in.figures.split.cash = rials(180'000);
    in.figures.split.credit = rials(1'000'000);
    auto voucher = waybill::Settlement(db(), 1).settle(in);
    ASSERT_TRUE(voucher);

    // The currency word passed in is the unit that follows the total written in words. The Archive
    // copy uses the Barname-Detail report.
    auto r = waybill::waybillCopyRequest(db(), id, waybill::WaybillCopy::Archive, QStringLiteral("ريال"));
    ASSERT_TRUE(r) << r.status().detail().toStdString();
    EXPECT_EQ(r->name, QStringLiteral("Barname-Detail"));
    EXPECT_EQ(r->fields.value(QStringLiteral("Sanad_ID")).toString(), QString::number(voucher.value()));
    EXPECT_EQ(r->fields.value(QStringLiteral("Mablag-Factor")).toString(),
              modHorof::amountInWordsWithUnit(1'180'000, QStringLiteral("ريال")));
    // The customer owes the credit part, 1,000,000, so the balance carries the debtor word.
    EXPECT_EQ(r->fields.value(QStringLiteral("No_Mande")).toString(), QStringLiteral("بدهکاري"));
    EXPECT_EQ(r->fields.value(QStringLiteral("Mablag_Mande")).value<Money>(), rials(1'000'000));
    EXPECT_EQ(r->fields.value(QStringLiteral("Jame_Kol")).value<Money>(), rials(1'180'000));
    EXPECT_EQ(r->fields.value(QStringLiteral("ID_Barname")).toString(), QStringLiteral("555"));
    // The waybill has two goods lines. The second is tea, and its weight comes through as the text
    // "0.75".
    ASSERT_EQ(r->rows.size(), 2);
    EXPECT_EQ(r->rows[1].toMap().value(QStringLiteral("Kala_Name")).toString(), QStringLiteral("چاي"));
    EXPECT_EQ(r->rows[1].toMap().value(QStringLiteral("Vazn")).toString(), QStringLiteral("0.75"));

    // A customer who paid more than owed is a creditor.
    const qint64 other = confirmedWaybill(QStringLiteral("556"));
    // This credits the customer 1,500,000 under the same voucher. The balance becomes 1,500,000 −
    // 1,000,000 = 500,000 in the customer's favour. It belongs to the customer, so it shows on the
    // copy of waybill 556, which was never settled.
    ASSERT_TRUE(db::insertRow(db(), QStringLiteral("tbl_Moein"),
                              {{QStringLiteral("ID_Sanad"), voucher.value()},
                               {QStringLiteral("No_THesab"), QStringLiteral("Customer")},
                               {QStringLiteral("ID_THesab"), customer},
                               {QStringLiteral("Bes"), rials(1'500'000).raw()}}));
    // The Driver copy uses the Barname report instead of Barname-Detail.
    auto driverCopy = waybill::waybillCopyRequest(db(), other, waybill::WaybillCopy::Driver, QStringLiteral("ريال"));
    ASSERT_TRUE(driverCopy);
    EXPECT_EQ(driverCopy->name, QStringLiteral("Barname"));
    EXPECT_EQ(driverCopy->fields.value(QStringLiteral("No_Mande")).toString(), QStringLiteral("بستانکاري"));
    EXPECT_EQ(driverCopy->fields.value(QStringLiteral("Mablag_Mande")).value<Money>(), rials(500'000));
}

TEST_P(WaybillRegisterTest, TheRegisterReportNamesItsSelection)
{
    confirmedWaybill(QStringLiteral("10"));
    RegisterFilter f;
    f.option = RegisterOption::Numbers;
    f.fromNumber = QStringLiteral("1");
    f.toNumber = QStringLiteral("12");
    auto r = waybill::registerRequest(db(), f);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->name, QStringLiteral("Daftar-Barame"));
    EXPECT_EQ(r->rows.size(), 1);
    // The report title carries the same words that the number range produces for the title, here
    // for 1 to 12.
    EXPECT_TRUE(r->fields.value(QStringLiteral("Name-Gozaresh")).toString().contains(QStringLiteral("از شماره 1 تا شماره 12")));
    for (const char *field : {"Frestande_Girande", "Mabda_Magsad", "Driver_Name"})
        EXPECT_FALSE(r->fields.value(QString::fromLatin1(field)).toString().isEmpty()) << field;
    // The sender and receiver share one cell, separated by a newline. The stored sender has blanks
    // around it, and they do not appear here.
    EXPECT_EQ(r->rows[0].toMap().value(QStringLiteral("Frestande_Girande")).toString(), QStringLiteral("شرکت آلفا\nفروشگاه بتا"));
}

// 101 keeps the fixture driver. 102 moves to another driver, and 103 moves to another month, so
// each option can show what it excludes.
TEST_P(WaybillRegisterTest, ADriversReportTakesOnlyThatDriversWaybills)
{
    confirmedWaybill(QStringLiteral("101"));
    const qint64 other = confirmedWaybill(QStringLiteral("102"));
    const qint64 later = confirmedWaybill(QStringLiteral("103"));
    const qint64 otherDriver = insert(QStringLiteral("tbl_Driver"), {{QStringLiteral("Full_Name"), QStringLiteral("حسن")}});
    ASSERT_TRUE(db::updateRow(db(), QStringLiteral("tbl_Barname_Group"), other, {{QStringLiteral("ID_Driver"), otherDriver}}));
    setDate(later, QStringLiteral("1405/03/01"));

    // The boxes use designated initializers. Every box left unnamed stays empty.
    const std::vector<std::tuple<RegisterOption, waybill::WaybillRangeBoxes, QStringList>> cases = {
        {RegisterOption::All, {}, {"101", "103"}},
        {RegisterOption::Number, {.number = "101"}, {"101"}},
        {RegisterOption::Number, {.number = "102"}, {}},   // another driver's number
        {RegisterOption::Numbers, {.fromNumber = "9", .toNumber = "102"}, {"101"}},
        {RegisterOption::Dates, {.fromDate = "1405/03/01", .toDate = "1405/03/31"}, {"103"}},
    };
    for (const auto &[option, boxes, expected] : cases) {
        RegisterFilter f;
        // RegisterFilter derives from WaybillRangeBoxes. Assigning through the base reference
        // replaces only the box fields, and option is set next.
        static_cast<waybill::WaybillRangeBoxes &>(f) = boxes;
        f.option = option;
        // The driver's name is passed with blanks around it, and the Driver_Name field shows it
        // trimmed after its label.
        auto r = waybill::driverWaybillsRequest(db(), driver, QStringLiteral(" علي كريمي "), f);
        ASSERT_TRUE(r) << r.message().toStdString();
        QStringList numbers;
        for (const QVariant &row : r->rows)
            numbers << row.toMap().value(QStringLiteral("ID_Barname")).toString();
        EXPECT_EQ(numbers, expected) << int(option);
        EXPECT_EQ(r->name, QStringLiteral("Daftar-Barame"));
        EXPECT_EQ(r->fields.value(QStringLiteral("Driver_Name")).toString(), QStringLiteral("نام راننده : علي كريمي"));
    }
    RegisterFilter empty;
    empty.option = RegisterOption::Number;
    empty.number = QStringLiteral(" ");
    // A blank number box is refused in the driver's report as it is in the register.
    EXPECT_FALSE(waybill::driverWaybillsRequest(db(), driver, QStringLiteral("علي"), empty));
}
