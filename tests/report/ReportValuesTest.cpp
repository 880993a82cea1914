// How row values become printed cells and totals.
#include "fixtures/QtPrinters.h"
#include "report/Report.h"
#include "report/ReportTemplate.h"
#include "report/ReportValues.h"

#include <gtest/gtest.h>

using namespace tavo::report;

// Each case turns one value and column format into the printed cell text.
TEST(ReportValuesTest, CellTexts)
{
    struct Case {
        QVariant value;
        CellFormat format;
        QString expected;
    };
    // Raw money units are ten-thousandths of a rial, as the fromRaw cases show: 27'500 raw is 2.75
    // and 12'345'678'900 raw is 1,234,567.89. Amount cells print the fraction only when there is
    // one.
    const Case cases[] = {
        {amount(Money::fromRials(1250000)), CellFormat::Amount, QStringLiteral("1,250,000")},
        {qlonglong(2500000), CellFormat::Amount, QStringLiteral("2,500,000")},   // whole rials
        {QStringLiteral(" 1250000"), CellFormat::Amount, QStringLiteral("1,250,000")},
        {QStringLiteral("۱٬۲۵۰٬۰۰۰"), CellFormat::Amount, QStringLiteral("1,250,000")},
        {QStringLiteral("-75000"), CellFormat::Amount, QStringLiteral("-75,000")},
        {QStringLiteral("نقدي"), CellFormat::Amount, QStringLiteral("نقدي")},     // not an amount: as given
        {QVariant(), CellFormat::Amount, QString()},
        {12.5, CellFormat::Number, QStringLiteral("12.5")},
        {QStringLiteral("1234567"), CellFormat::Number, QStringLiteral("1,234,567")},
        {QStringLiteral(" شرکت 'آريا' "), CellFormat::Text, QStringLiteral("شرکت 'آريا'")},
        {QStringLiteral("برنج\nروغن"), CellFormat::Text, QStringLiteral("برنج") + QChar(QChar::LineSeparator) + QStringLiteral("روغن")},
        {amount(Money::fromRials(900)), CellFormat::Text, QStringLiteral("900")},
        {amount(Money::fromRaw(27'500)), CellFormat::Amount, QStringLiteral("2.75")},   // a share's fraction
        {amount(Money::fromRaw(12'345'678'900)), CellFormat::Amount, QStringLiteral("1,234,567.89")},
        // Texts pass the display path: a quoted text shows its full stop at the end.
        {QStringLiteral(".کالايي درج نشده است"), CellFormat::Text, QStringLiteral("کالايي درج نشده است.")},
        {QStringLiteral(": نام\r\n.دوم"), CellFormat::Text,
         QStringLiteral("نام :") + QChar(QChar::LineSeparator) + QStringLiteral("دوم.")},
        {QStringLiteral(" +98 21 555-1234 "), CellFormat::LeftToRight,
         QChar(0x2066) + QStringLiteral("+98 21 555-1234") + QChar(0x2069)},
        {QString(), CellFormat::LeftToRight, QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cellText(c.value, c.format), c.expected) << c.value.toString().toStdString();
    // RowNumber ignores the value and prints the row index plus one, so index 6 prints "7".
    EXPECT_EQ(cellText(QVariant(), CellFormat::RowNumber, 6), QStringLiteral("7"));
}

TEST(ReportValuesTest, TotalsAddUpExactlyAndPrintLikeTheirColumn)
{
    // The fourth row has an empty Bed text and no Vazn key at all; neither one adds to its total.
    const QVariantList rows = {
        QVariantMap{{QStringLiteral("Bed"), amount(Money::fromRaw(1))}, {QStringLiteral("Vazn"), 0.1}},
        QVariantMap{{QStringLiteral("Bed"), QStringLiteral("1,000,000")}, {QStringLiteral("Vazn"), 0.2}},
        QVariantMap{{QStringLiteral("Bed"), qlonglong(2000000)}, {QStringLiteral("Vazn"), QStringLiteral("2.5")}},
        QVariantMap{{QStringLiteral("Bed"), QString()}},
    };
    // 1 raw unit is 0.0001 rial, so 0.0001 + 1,000,000 + 2,000,000 gives 3,000,000.0001, with the
    // text "1,000,000" read as an amount.
    EXPECT_EQ(totalText(rows, QStringLiteral("Bed"), CellFormat::Amount), QStringLiteral("3,000,000.0001"));
    // Weights stay weights: not rounded to whole rials.
    EXPECT_EQ(totalText(rows, QStringLiteral("Vazn"), CellFormat::Number), QStringLiteral("2.8"));
    // With no rows, the total prints "0" rather than an empty text.
    EXPECT_EQ(totalText({}, QStringLiteral("Bed"), CellFormat::Amount), QStringLiteral("0"));
}

TEST(ReportValuesTest, ACountIsTotalledOnlyOverLinesOfOneUnit)
{
    ReportColumn count;
    count.field = QStringLiteral("Tedad");
    count.format = CellFormat::Number;
    count.sum = true;
    // sumOnlyWhenSame names a field that every row must share for the total to be printed.
    count.sumOnlyWhenSame = QStringLiteral("Vahed");
    auto line = [](int n, const QString &unit) {
        return QVariantMap{{QStringLiteral("Tedad"), n}, {QStringLiteral("Vahed"), unit}};
    };
    const struct {
        QVariantList rows;
        QString total;
    } cases[] = {
        {{line(200, QStringLiteral("کيسه")), line(1, QStringLiteral("تن"))}, QString()},
        {{line(200, QStringLiteral("کيسه")), line(5, QStringLiteral(" کیسه "))}, QStringLiteral("205")},   // one unit, two spellings
        {{line(7, QStringLiteral("کارتن"))}, QStringLiteral("7")},
        {{}, QStringLiteral("0")},
    };
    // Mixed units give an empty total, so no total prints; an empty row list still gives "0". Unit
    // texts that differ only by surrounding spaces and letter forms count as one unit.
    for (const auto &c : cases)
        EXPECT_EQ(columnTotal(count, c.rows), c.total);
    count.sumOnlyWhenSame.clear();
    // Without the condition the mixed units are simply added: 200 + 1 = 201.
    EXPECT_EQ(columnTotal(count, cases[0].rows), QStringLiteral("201"));
}
