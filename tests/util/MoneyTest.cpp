#include "util/Money.h"

#include "fixtures/QtPrinters.h"

#include <QVariant>
#include <gtest/gtest.h>
#include <limits>

using namespace Qt::StringLiterals;

TEST(Money, ParsesTypedAmounts)
{
    struct Case { QString text; std::optional<qint64> raw; };
    const Case cases[] = {
        {u"0"_s, 0},
        {u"1234"_s, 12'340'000},
        {u"1,234,567"_s, 12'345'670'000},
        {u"-1,234"_s, -12'340'000},
        {u"12.5"_s, 125'000},
        {u"0.0001"_s, 1},
        {u"-0.5"_s, -5'000},
        {u"1234.5678"_s, 12'345'678},
        {u"  42 "_s, 420'000},
        {u"۱٬۲۳۴"_s, 12'340'000},           // Persian digits, Arabic thousands separator
        {u"٠٫٥"_s, 5'000},                  // Arabic-Indic digits, Arabic decimal separator
        {u"922337203685477.5807"_s, std::numeric_limits<qint64>::max()},
        {u"-922337203685477.5808"_s, std::numeric_limits<qint64>::min()},
        {u"922337203685477.5808"_s, std::nullopt},
        {u"99999999999999999999"_s, std::nullopt},
        {QString(), std::nullopt},
        {u"-"_s, std::nullopt},
        {u"abc"_s, std::nullopt},
        {u"+1"_s, std::nullopt},
        {u"--1"_s, std::nullopt},
        {u"1 234"_s, std::nullopt},
        {u"1,23"_s, std::nullopt},
        {u"1234,567"_s, std::nullopt},
        {u"12,345,67"_s, std::nullopt},
        {u"12,34,567"_s, std::nullopt},
        {u",123"_s, std::nullopt},
        {u"123,"_s, std::nullopt},
        {u"1,,234"_s, std::nullopt},
        {u"1."_s, std::nullopt},
        {u".5"_s, std::nullopt},
        {u"1.23456"_s, std::nullopt},
        {u"1.2.3"_s, std::nullopt},
        {u"1.2a"_s, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const auto m = Money::parse(c.text);
        ASSERT_EQ(m.has_value(), c.raw.has_value());
        if (m) {
            EXPECT_EQ(m->raw(), *c.raw);
        }
    }
}

TEST(Money, WholeRialsAndDisplayWithTheFractionWhereThereIsOne)
{
    struct Case { qint64 raw; qint64 rials; const char *shown; };
    const Case cases[] = {
        {0, 0, "0"},
        {1, 0, "0.0001"},
        {4'999, 0, "0.4999"},
        {5'000, 1, "0.5"},
        {-4'999, 0, "-0.4999"},
        {-5'000, -1, "-0.5"},
        {14'999, 1, "1.4999"},
        {15'000, 2, "1.5"},
        {-15'000, -2, "-1.5"},
        {27'500, 3, "2.75"},          // 5 percent of 55
        {16'500, 2, "1.65"},          // 3 percent of 55
        {55'000, 6, "5.5"},           // 10 percent of 55
        {9'990'000, 999, "999"},
        {10'000'000, 1'000, "1,000"},
        {16'500'001, 1'650, "1,650.0001"},
        {1'000'000'000, 100'000, "100,000"},
        {12'345'670'000, 1'234'567, "1,234,567"},
        {-12'340'000, -1'234, "-1,234"},
        {-12'345'678'900, -1'234'568, "-1,234,567.89"},
        {std::numeric_limits<qint64>::max(), 922'337'203'685'478, "922,337,203,685,477.5807"},
        {std::numeric_limits<qint64>::min(), -922'337'203'685'478, "-922,337,203,685,477.5808"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.raw);
        const Money m = Money::fromRaw(c.raw);
        EXPECT_EQ(m.wholeRials(), c.rials);
        EXPECT_EQ(m.format(), QString::fromLatin1(c.shown));
        EXPECT_EQ(m.isZero(), c.raw == 0);
        // What is shown reads back as the same amount.
        EXPECT_EQ(Money::parse(m.format()), m);
    }
}

TEST(Money, Percentages)
{
    struct Case { Money base; double pct; qint64 raw; };
    const Case cases[] = {
        {Money::fromRials(1'000), 10, 1'000'000},
        {Money::fromRials(200'000), 12.5, 250'000'000},
        {Money::fromRials(123'457), 0.3, 3'703'710},  // 370.371 rials, exact
        {Money::fromRials(1), 0.5, 50},
        {Money::fromRials(100), -10, -100'000},
        {Money::fromRaw(1), 50, 1},                   // half of the smallest unit rounds up ...
        {Money::fromRaw(-1), 50, -1},                 // ... and away from zero when negative
        {Money::fromRaw(3), 50, 2},
        {Money::fromRaw(1), 49.9999, 0},
        {Money::fromRials(999'999'999'999), 100, 9'999'999'999'990'000},
        {Money::fromRials(1), std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pct);
        EXPECT_EQ(c.base.percent(c.pct).raw(), c.raw);
    }
}

// A waybill's shares are whole rials, rounded once from the exact percentage, halves away from zero.
TEST(Money, PercentagesInWholeRials)
{
    struct Case { Money base; double pct; qint64 rials; };
    const Case cases[] = {
        {Money::fromRials(55), 10, 6},               // 5.5
        {Money::fromRials(55), 5, 3},                // 2.75
        {Money::fromRials(55), 3, 2},                // 1.65
        {Money::fromRials(15), 3.3333, 0},           // 0.499995: not rounded to 0.5 on the way
        {Money::fromRials(1'499'900), 0.0001, 1},    // 1.4999
        {Money::fromRials(1), 10, 0},
        {Money::fromRials(-55), 10, -6},
        {Money::fromRials(999'999'999'999), 100, 999'999'999'999},
        {Money::fromRials(1), std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pct);
        EXPECT_EQ(c.base.percentInWholeRials(c.pct), Money::fromRials(c.rials));
    }
}

TEST(Money, ArithmeticAndOrder)
{
    const Money a = *Money::parse(u"1,000.25"_s);
    const Money b = Money::fromRials(400);
    EXPECT_EQ((a + b).raw(), 14'002'500);
    EXPECT_EQ((a - b).raw(), 6'002'500);
    EXPECT_EQ((-a).raw(), -10'002'500);
    EXPECT_EQ((b * 3).raw(), 12'000'000);
    EXPECT_EQ((3 * b), b * 3);

    // Shares that carry fractions still add back to the total exactly.
    const Money total = Money::fromRials(100'001);
    const Money garage = total.percent(33.3333), terminal = total.percent(33.3333);
    const Money driver = total - garage - terminal;
    EXPECT_EQ(garage + terminal + driver, total);

    Money running;
    running += a;
    running -= b;
    EXPECT_EQ(running, a - b);

    EXPECT_LT(Money::fromRaw(-1), Money());
    EXPECT_LT(b, a);
    EXPECT_EQ(Money::fromRials(1), Money::fromRaw(10'000));
    EXPECT_NE(Money::fromRials(1), Money::fromRaw(10'001));
}

TEST(Money, ConversionsAndVariant)
{
    struct Case { double rials; qint64 raw; };
    const Case cases[] = {{0.5, 5'000}, {2.25, 22'500}, {-2.25, -22'500}, {1234567, 12'345'670'000},
                          {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const Case &c : cases)
        EXPECT_EQ(Money::fromDouble(c.rials).raw(), c.raw) << c.rials;
    EXPECT_DOUBLE_EQ(Money::fromRaw(12'345).toDouble(), 1.2345);

    const QVariant v = QVariant::fromValue(Money::fromRials(7));
    ASSERT_TRUE(v.canConvert<Money>());
    EXPECT_EQ(v.value<Money>(), Money::fromRials(7));
}
