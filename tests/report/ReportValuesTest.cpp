// How row values become printed cells and totals.
#include "fixtures/QtPrinters.h"
#include "report/Report.h"
#include "report/ReportValues.h"

#include <gtest/gtest.h>

using namespace tavo::report;

TEST(ReportValuesTest, CellTexts)
{
    struct Case {
        QVariant value;
        CellFormat format;
        QString expected;
    };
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
    };
    for (const Case &c : cases)
        EXPECT_EQ(cellText(c.value, c.format), c.expected) << c.value.toString().toStdString();
    EXPECT_EQ(cellText(QVariant(), CellFormat::RowNumber, 6), QStringLiteral("7"));
}

TEST(ReportValuesTest, TotalsAddUpExactlyAndPrintLikeTheirColumn)
{
    const QVariantList rows = {
        QVariantMap{{QStringLiteral("Bed"), amount(Money::fromRaw(1))}, {QStringLiteral("Vazn"), 0.1}},
        QVariantMap{{QStringLiteral("Bed"), QStringLiteral("1,000,000")}, {QStringLiteral("Vazn"), 0.2}},
        QVariantMap{{QStringLiteral("Bed"), qlonglong(2000000)}, {QStringLiteral("Vazn"), QStringLiteral("2.5")}},
        QVariantMap{{QStringLiteral("Bed"), QString()}},
    };
    EXPECT_EQ(totalText(rows, QStringLiteral("Bed"), CellFormat::Amount), QStringLiteral("3,000,000"));
    // Weights stay weights: not rounded to whole rials.
    EXPECT_EQ(totalText(rows, QStringLiteral("Vazn"), CellFormat::Number), QStringLiteral("2.8"));
    EXPECT_EQ(totalText({}, QStringLiteral("Bed"), CellFormat::Amount), QStringLiteral("0"));
}
