// The period boxes of the report screens on opening: today, the last day of today's Jalali month
// (29 or 30 in the last month, as the year has it), and "1" in the number boxes.
#include "util/JalaliDate.h"
#include "util/ReportPeriod.h"

#include <gtest/gtest.h>

using namespace tavo;

TEST(ReportPeriod, DefaultsRunFromTodayToTheEndOfItsMonth)
{
    const std::vector<std::tuple<QDate, bool, PeriodBoxes>> cases = {
        {modDate::toGregorian(1405, 1, 1), true, {"1405/01/01", "1405/01/01", "1405/01/31", "1", "1"}},
        {modDate::toGregorian(1405, 6, 31), true, {"1405/06/31", "1405/06/31", "1405/06/31", "1", "1"}},
        {modDate::toGregorian(1405, 7, 9), false, {"1", "1405/07/09", "1405/07/30", "1", "1"}},
        {modDate::toGregorian(1404, 12, 5), false, {"1", "1404/12/05", "1404/12/29", "1", "1"}},
        {modDate::toGregorian(1403, 12, 5), true, {"1403/12/05", "1403/12/05", "1403/12/30", "1", "1"}},   // leap year
    };
    for (const auto &[today, oneIsDate, expected] : cases) {
        const PeriodBoxes b = periodDefaults(oneIsDate, today);
        SCOPED_TRACE(b.fromDate.toStdString());
        EXPECT_EQ(b.one, expected.one);
        EXPECT_EQ(b.fromDate, expected.fromDate);
        EXPECT_EQ(b.toDate, expected.toDate);
        EXPECT_EQ(b.fromNumber, expected.fromNumber);
        EXPECT_EQ(b.toNumber, expected.toNumber);
    }
}
