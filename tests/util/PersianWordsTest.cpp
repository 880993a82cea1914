#include "util/PersianWords.h"

#include "fixtures/QtPrinters.h"

#include <gtest/gtest.h>
#include <limits>

using namespace modHorof;
using namespace Qt::StringLiterals;

TEST(PersianWords, Amounts)
{
    const QString outOfRange = u"عدد وارد شده خارج از محدوده مي باشد "_s;
    struct Case { double x; QString words; };
    const Case cases[] = {
        {0, u"صفر "_s},
        {1, u"يك "_s},
        {10, u"ده "_s},
        {19, u"نوزده "_s},
        {20, u"بيست "_s},
        {21, u"بيست و يك "_s},
        {100, u"يكصد "_s},
        {110, u"يكصد و ده "_s},
        {305, u"سيصد و پنج "_s},
        {999, u"نهصد و نود و نه "_s},
        {1'000, u"يك هزار "_s},
        {1'001, u"يك هزار و يك "_s},
        {999'999, u"نهصد و نود و نه هزار و نهصد و نود و نه "_s},
        {2'000'000, u"دو ميليون "_s},
        {2'000'005, u"دو ميليون و پنج "_s},
        {2'030'000, u"دو ميليون و سي هزار "_s},
        {12'345'678, u"دوازده ميليون و سيصد و چهل و پنج هزار و ششصد و هفتاد و هشت "_s},
        {1'000'000'001, u"يك ميليارد و يك "_s},
        {5'000'000'000, u"پنج ميليارد "_s},
        {999'999'999'999,
         u"نهصد و نود و نه ميليارد و نهصد و نود و نه ميليون و نهصد و نود و نه هزار و نهصد و نود و نه "_s},
        {1'000'000'000'000, outOfRange},
        {std::numeric_limits<double>::infinity(), outOfRange},
        {1'000.75, u"يك هزار "_s}, // a fraction is dropped
        {0.5, QString()},
        {-1, QString()},
        {std::numeric_limits<double>::quiet_NaN(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::number(c.x, 'f', 2).toStdString());
        EXPECT_EQ(amountInWords(c.x), c.words);
    }
    EXPECT_EQ(outOfRangeText(), outOfRange);
}

TEST(PersianWords, ThreeDigits)
{
    struct Case { int n; QString words; };
    const Case cases[] = {
        {0, QString()},      {7, u"هفت "_s},         {15, u"پانزده "_s},
        {40, u"چهل "_s},     {58, u"پنجاه و هشت "_s}, {200, u"دويست "_s},
        {712, u"هفتصد و دوازده "_s}, {860, u"هشتصد و شصت "_s}, {1000, QString()}, {-5, QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(threeDigitsInWords(c.n), c.words) << c.n;
}

TEST(PersianWords, CurrencyWordFollowsOnlyAWordedAmount)
{
    const QString rial = u"ريال"_s;
    struct Case { double x; QString expected; };
    const Case cases[] = {
        {1'000, u"يك هزار ريال"_s},
        {0, u"صفر ريال"_s},
        {1e12, u"عدد وارد شده خارج از محدوده مي باشد "_s},
        {-3, QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(amountInWordsWithUnit(c.x, rial), c.expected) << c.x;
}

// An amount in words says the figure shown: a whole amount as before, a fraction of a rial (a row
// stored with one) in tenths, hundredths, thousandths or ten-thousandths as it is shown.
TEST(PersianWords, MoneyInWordsSaysTheFigureShown)
{
    const QString rial = u"ريال"_s;
    struct Case { const char *shown; QString expected; };
    const Case cases[] = {
        {"64", u"شصت و چهار ريال"_s},
        {"64.9", u"شصت و چهار و نه دهم ريال"_s},
        {"2.75", u"دو و هفتاد و پنج صدم ريال"_s},
        {"0.5", u"پنج دهم ريال"_s},
        {"1,000.0001", u"يك هزار و يك ده هزارم ريال"_s},
        {"0", u"صفر ريال"_s},
        {"999,999,999,999", amountInWordsWithUnit(999'999'999'999.0, rial)},
        {"1,000,000,000,000", u"عدد وارد شده خارج از محدوده مي باشد "_s},
        {"-1", QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(moneyInWordsWithUnit(*Money::parse(QString::fromLatin1(c.shown)), rial), c.expected) << c.shown;
}
