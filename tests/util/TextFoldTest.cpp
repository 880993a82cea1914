#include "util/TextFold.h"

#include "fixtures/QtPrinters.h"

#include <gtest/gtest.h>

using namespace textfold;
using namespace Qt::StringLiterals;

TEST(TextFold, DigitsBecomeAscii)
{
    struct Case { QString in, out; };
    const Case cases[] = {
        {u"۰۱۲۳۴۵۶۷۸۹"_s, u"0123456789"_s},
        {u"٠١٢٣٤٥٦٧٨٩"_s, u"0123456789"_s},
        {u"بارنامه ۱۲۳-٤5"_s, u"بارنامه 123-45"_s},
        {u"abc"_s, u"abc"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(toAsciiDigits(c.in), c.out);
}

TEST(TextFold, SearchFindsEitherKeyboardsForms)
{
    struct Case { QString haystack, needle; bool found; };
    const Case cases[] = {
        {u"علي كريمي"_s, u"علی کریمی"_s, true},    // Arabic yeh and kaf against Persian
        {u"علی کریمی"_s, u"علي كريمي"_s, true},
        {u"مصطفى"_s, u"مصطفی"_s, true},             // alef maksura
        {u"شركة حمل"_s, u"شرکه"_s, true},           // teh marbuta
        {u"خانۀ ما"_s, u"خانه"_s, true},
        {u"تلفن ۰۹۱۲"_s, u"0912"_s, true},
        {u"0912 345"_s, u"٠٩١٢"_s, true},
        {u"می‌شود"_s, u"مي شود"_s, true},           // zero-width non-joiner against a blank
        {u"مي  شود"_s, u"می‌شود"_s, true},          // runs of blanks
        {u"تهـــران"_s, u"تهران"_s, true},          // tatweel
        {u"Tehran Cargo"_s, u"cargo"_s, true},
        {u"شیراز"_s, u"تهران"_s, false},
        {u"علی"_s, u"علیرضا"_s, false},
        {u"any"_s, QString(), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString(c.haystack + QStringLiteral(" / ") + c.needle).toStdString());
        EXPECT_EQ(containsFolded(c.haystack, c.needle), c.found);
    }
    EXPECT_TRUE(startsWithFolded(u"كرج"_s, u"کر"_s));
    EXPECT_FALSE(startsWithFolded(u"ساري"_s, u"ری"_s));
}

TEST(TextFold, DisplayCopies)
{
    EXPECT_EQ(trimmedView(u"  علی  "_s), u" علی"_s);
    EXPECT_EQ(trimmedView(QString()), u" "_s);
    struct Case { qint64 id; int width; const char *code; };
    const Case cases[] = {{7, 4, " 0007"}, {1234, 4, " 1234"}, {12345, 4, " 12345"}, {42, 6, " 000042"}};
    for (const Case &c : cases)
        EXPECT_EQ(zeroFilledCode(c.id, c.width), QString::fromLatin1(c.code));
}
