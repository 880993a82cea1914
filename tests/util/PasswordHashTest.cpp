#include "util/PasswordHash.h"

#include "fixtures/QtPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(PasswordHash, VerifiesOnlyTheRightPassword)
{
    const QString passwords[] = {u"secret"_s, u"رمز عبور ۱۲۳"_s, QString()};
    for (const QString &pw : passwords) {
        SCOPED_TRACE(pw.toStdString());
        const QString h = passwordhash::hash(pw);
        ASSERT_TRUE(passwordhash::isHash(h));
        EXPECT_TRUE(passwordhash::verify(h, pw));
        EXPECT_FALSE(passwordhash::verify(h, pw + u'x'));
        // Cost at least two passes over 19 MiB.
        const auto params = QStringView(h).split(u'$').at(3);
        EXPECT_TRUE(params.startsWith(u"m=65536,t=2,")) << params.toString().toStdString();
    }
}

TEST(PasswordHash, SaltMakesEveryHashDifferent)
{
    const QString a = passwordhash::hash(u"1234"_s), b = passwordhash::hash(u"1234"_s);
    EXPECT_NE(a, b);
    EXPECT_TRUE(passwordhash::verify(a, u"1234"_s));
    EXPECT_TRUE(passwordhash::verify(b, u"1234"_s));
}

TEST(PasswordHash, RecognisesOnlyHashes)
{
    struct Case { QString stored; bool hash; };
    const Case cases[] = {
        {u"$argon2id$v=19$m=65536,t=2,p=1$c29tZXNhbHQ$aGFzaA"_s, true},
        {u"3B]$3d;A"_s, false},   // an older scrambled value
        {u"$argon2i$v=19$m=4096,t=3,p=1$x$y"_s, false},
        {QString(), false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(passwordhash::isHash(c.stored), c.hash) << c.stored.toStdString();
        // Nothing that is not a proper hash verifies, whatever password is offered.
        EXPECT_FALSE(passwordhash::verify(c.stored, u"1234"_s));
        EXPECT_FALSE(passwordhash::verify(c.stored, c.stored));
    }
}
