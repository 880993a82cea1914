#include "util/Scramble.h"

#include "fixtures/QtPrinters.h"

#include <QStringDecoder>
#include <gtest/gtest.h>

using namespace modSecurity;
using namespace Qt::StringLiterals;

namespace {

// A source of k that repeats the given values.
std::function<int()> fixedK(std::vector<int> ks)
{
    return [ks = std::move(ks), i = size_t(0)]() mutable { return ks[i++ % ks.size()]; };
}

} // namespace

TEST(Scramble, RoundTrips)
{
    const QString texts[] = {
        u"Sal-1399"_s, u"Geir-Faal"_s, u"password 123!"_s, u"0123456789"_s,
        u"مدير سيستم"_s,                 // Arabic yeh, as Windows-1256 writes it
        u"پژوهش گچ"_s,                   // the Persian letters of the code page's upper half
        u"€ é ×\u200C"_s, QString(QChar(0x7F)) + QChar(0x01), QString(),
    };
    for (const QString &t : texts) {
        SCOPED_TRACE(t.toStdString());
        const auto s = tryScramble(t);
        ASSERT_TRUE(s.has_value());
        EXPECT_EQ(unscramble(*s), t);
        EXPECT_EQ(unscramble(scramble(t)), t);
    }
}

TEST(Scramble, EveryCodeOfTheCodePageRoundTripsWithEveryK)
{
    for (int code = 0; code < 256; ++code) {
        const QString one(fromWindows1256(uchar(code)));
        ASSERT_EQ(toWindows1256(one.at(0)), uchar(code)) << code;
        for (int k = 10; k <= 28; ++k) {
            const QString s = scrambleWithK(one, fixedK({k}));
            // One digit, then that many characters (three or four) from '!' to '}'.
            ASSERT_TRUE(s.size() == 4 || s.size() == 5) << code << ' ' << k;
            ASSERT_EQ(s.at(0).unicode() - u'0', s.size() - 1);
            for (qsizetype i = 1; i < s.size(); ++i)
                ASSERT_TRUE(s.at(i) >= u'!' && s.at(i) <= u'}');
            ASSERT_EQ(unscramble(s), one) << code << ' ' << k;
        }
    }
}

TEST(Scramble, CodePageTableMatchesTheSystemCodec)
{
    QStringDecoder decoder("windows-1256");
    if (!decoder.isValid())
        GTEST_SKIP() << "no Windows-1256 codec in this Qt build";
    for (int code = 0; code < 256; ++code) {
        const char byte = char(code);
        const QString decoded = decoder.decode(QByteArrayView(&byte, 1));
        EXPECT_EQ(QString(fromWindows1256(uchar(code))), decoded) << code;
    }
}

TEST(Scramble, KnownResults)
{
    // 'A' (65), k = 10: P = 2900, N = 291000 = 33*93^2 + 60*93 + 3 -> "B]$".
    // 'پ' (0x81 = 129), k = 28: P = 6328, N = 632828 -> "j0Y".
    // '0' (48), k = 19: P = 5833, N = 581933 -> "d;A".
    struct Case { QString text; std::vector<int> ks; QString scrambled; };
    const Case cases[] = {
        {u"A"_s, {10}, u"3B]$"_s},
        {u"پ"_s, {28}, u"3j0Y"_s},
        {u"A0"_s, {10, 19}, u"3B]$3d;A"_s},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(scrambleWithK(c.text, fixedK(c.ks)), c.scrambled);
        EXPECT_EQ(unscramble(c.scrambled), c.text);
    }
}

TEST(Scramble, TwoScramblesDiffer)
{
    const QString text = u"Sal-1403"_s;
    const QString a = scramble(text), b = scramble(text);
    EXPECT_NE(a, b);
    EXPECT_EQ(unscramble(a), text);
    EXPECT_EQ(unscramble(b), text);
}

TEST(Scramble, RefusesCharactersOutsideTheCodePage)
{
    // Persian yeh (U+06CC) and Persian digits have no Windows-1256 code; the Arabic forms do.
    const QString texts[] = {u"ñ"_s, u"中"_s, u"abc ی"_s, u"۱۲۳"_s, u"😀"_s};
    for (const QString &t : texts) {
        SCOPED_TRACE(t.toStdString());
        EXPECT_FALSE(tryScramble(t).has_value());
        EXPECT_TRUE(scramble(t).isEmpty());
    }
    EXPECT_TRUE(scrambleWithK(u"A"_s, fixedK({9})).isEmpty());
    EXPECT_TRUE(scrambleWithK(u"A"_s, fixedK({29})).isEmpty());
}

TEST(Scramble, MalformedInputUnscramblesToNothing)
{
    const QString inputs[] = {
        u"3B]"_s,       // fewer characters than announced
        u"B]$"_s,       // no count digit
        u"0"_s,         // a count of zero
        u"3B] "_s,      // a character below '!'
        u"3B]~"_s,      // a character above '}'
        u"2B]"_s,       // N too small for six digits
        u"4}}}}"_s,     // N too large
        u"3B]%"_s,      // P not a multiple of k
        u"3!!!"_s,      // zero
        u"3B[z"_s,      // k = 9
        u"4\"6Ws"_s,    // k = 10, P = 9990: no character has code 355 - 999
        u"3B]$3B]"_s,   // a good character, then a truncated one
        u"3B]$x"_s,     // trailing garbage
        u"\u06F33B]$"_s // a Persian digit as the count
    };
    for (const QString &s : inputs) {
        SCOPED_TRACE(s.toStdString());
        EXPECT_FALSE(tryUnscramble(s).has_value());
        EXPECT_TRUE(unscramble(s).isEmpty());
    }
}
