// The range options the waybill register and the reports by party share: which conditions and
// values each option gives, its words for a title, and the two ways of checking dates. Which
// waybills they select on both engines is tested with the register and the reports.
#include "waybill/WaybillRange.h"

#include <gtest/gtest.h>

using namespace tavo;
using waybill::DateCheck;
using waybill::WaybillRange;
using waybill::WaybillRangeBoxes;

TEST(WaybillRangeTest, EachOptionGivesItsConditionsOrAPersianMessage)
{
    struct Case {
        WaybillRange range;
        WaybillRangeBoxes boxes; // number, fromDate, toDate, fromNumber, toNumber
        DateCheck dates;
        QStringList where;
        QVariantList values;
        QString title;   // or the message when nothing is selected
        bool ok;
    };
    const QString badDate = QStringLiteral("تاريخ وارد شده صحيح نمي باشد.");
    const QString numberOrder = QStringLiteral("(length(ltrim(ID_Barname, '0')), ltrim(ID_Barname, '0'))");
    const Case cases[] = {
        {WaybillRange::All, {QStringLiteral("12")}, DateCheck::Exact, {}, {}, QStringLiteral("کليه بارنامه ها"), true},
        {WaybillRange::Number, {QStringLiteral(" ۱۰۲ ")}, DateCheck::Exact, {QStringLiteral("ID_Barname = ?")},
         {QStringLiteral("102")}, QStringLiteral("بارنامه شماره 102"), true},
        {WaybillRange::Number, {QStringLiteral("  ")}, DateCheck::Exact, {}, {},
         QStringLiteral("شماره بارنامه را وارد کنيد."), false},
        {WaybillRange::Dates, {{}, QStringLiteral("1405/07/01"), QStringLiteral("1405/07/30")}, DateCheck::Exact,
         {QStringLiteral("Tarikh BETWEEN ? AND ?")}, {QStringLiteral("1405/07/01"), QStringLiteral("1405/07/30")},
         QStringLiteral("از تاريخ 1405/07/01 تا تاريخ 1405/07/30"), true},
        // The seventh month has 30 days: a day 31 bounds it as text, but is no date.
        {WaybillRange::Dates, {{}, QStringLiteral("1405/07/01"), QStringLiteral("1405/07/31")}, DateCheck::MonthEndAsText,
         {QStringLiteral("Tarikh BETWEEN ? AND ?")}, {QStringLiteral("1405/07/01"), QStringLiteral("1405/07/31")},
         QStringLiteral("از تاريخ 1405/07/01 تا تاريخ 1405/07/31"), true},
        {WaybillRange::Dates, {{}, QStringLiteral("1405/07/01"), QStringLiteral("1405/07/31")}, DateCheck::Exact, {}, {},
         badDate, false},
        {WaybillRange::Dates, {{}, QStringLiteral("1405/7/1"), QStringLiteral("1405/07/30")}, DateCheck::MonthEndAsText, {},
         {}, badDate, false},
        {WaybillRange::Dates, {{}, QStringLiteral("1405/13/01"), QStringLiteral("1405/13/30")}, DateCheck::MonthEndAsText,
         {}, {}, badDate, false},
        // A number range compares numbers: by the count of digits without leading zeros, then digit by digit.
        {WaybillRange::Numbers, {{}, {}, {}, QStringLiteral("0100"), QStringLiteral("۱۲۰")}, DateCheck::Exact,
         {numberOrder + QStringLiteral(" >= (?, ?)"), numberOrder + QStringLiteral(" <= (?, ?)")},
         {qint64(3), QStringLiteral("100"), qint64(3), QStringLiteral("120")},
         QStringLiteral("از شماره 0100 تا شماره 120"), true},
        {WaybillRange::Numbers, {{}, {}, {}, QStringLiteral("0"), QStringLiteral("9")}, DateCheck::Exact,
         {numberOrder + QStringLiteral(" >= (?, ?)"), numberOrder + QStringLiteral(" <= (?, ?)")},
         {qint64(0), QString(), qint64(1), QStringLiteral("9")}, QStringLiteral("از شماره 0 تا شماره 9"), true},
        {WaybillRange::Numbers, {{}, {}, {}, QStringLiteral("100"), {}}, DateCheck::Exact, {}, {},
         QStringLiteral("شماره بارنامه هاي ابتدا و انتهاي محدوده را وارد کنيد."), false},
        {WaybillRange::Numbers, {{}, {}, {}, QStringLiteral("100"), QStringLiteral("12' OR '1'='1")}, DateCheck::Exact,
         {}, {}, QStringLiteral("شماره بارنامه هاي ابتدا و انتهاي محدوده را وارد کنيد."), false},
    };
    for (const Case &c : cases) {
        const auto got = waybill::rangeConditions(c.range, c.boxes, c.dates);
        const std::string label = c.title.toStdString();
        ASSERT_EQ(got.ok(), c.ok) << label;
        if (!c.ok) {
            EXPECT_EQ(got.message(), c.title) << label;
            continue;
        }
        EXPECT_EQ(got->where, c.where) << label;
        EXPECT_EQ(got->values, c.values) << label;
        EXPECT_EQ(got->title, c.title) << label;
    }
}

