// The device's lines: both forms of a call, what is ignored, partial lines across reads, noise on the
// wire, and random bytes; then telephone numbers compared by their digits and the number a caller is
// searched by.
#include "comm/CallerLine.h"
#include "comm/PhoneNumbers.h"

#include "fixtures/QtPrinters.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace tavo::comm;

namespace tavo::comm {
inline void PrintTo(const IncomingCall &c, std::ostream *os) { *os << c.lineName().toStdString() << ' ' << c.number.toStdString(); }
} // namespace tavo::comm

TEST(CallerLine, ParsesBothFormsAndIgnoresEverythingElse)
{
    struct Case { const char *line; std::optional<IncomingCall> call; };
    const Case cases[] = {
        {"L3 02188776655", IncomingCall{3, QStringLiteral("02188776655")}},
        {"l8:0912-123 4567", IncomingCall{8, QStringLiteral("09121234567")}},
        {"  L1\t+98 912 123 4567  ", IncomingCall{1, QStringLiteral("+989121234567")}},
        {"LINE=2 DATE=1213 TIME=0745 NMBR=02188776655", IncomingCall{2, QStringLiteral("02188776655")}},
        {"DATE = 1213 NMBR = 09121234567 LINE = 5", IncomingCall{5, QStringLiteral("09121234567")}},
        {"NMBR=88776655", IncomingCall{1, QStringLiteral("88776655")}},   // a one-line unit names no line
        {"L9 02188776655", std::nullopt},                                 // eight lines only
        {"L0 02188776655", std::nullopt},
        {"LINE=12 NMBR=02188776655", std::nullopt},
        {"L3 12", std::nullopt},                                          // too few digits to be a number
        {"L3 123456789012345678901", std::nullopt},                       // too many
        {"L3 0218877abc", std::nullopt},
        {"NMBR=P", std::nullopt},                                         // withheld
        {"NMBR=O", std::nullopt},
        {"RING", std::nullopt},
        {"OK", std::nullopt},
        {"", std::nullopt},
        {"LINE=3", std::nullopt},
        {"= = =", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(parseCallerLine(QString::fromLatin1(c.line)), c.call);
    }
}

TEST(CallerLine, ReaderJoinsPartialLinesDropsNoiseAndOverlongLines)
{
    CallerLineReader reader;
    EXPECT_TRUE(reader.feed("RING\r\nL2 021").isEmpty());          // the rest is still on its way
    EXPECT_TRUE(reader.feed("8877").isEmpty());
    EXPECT_EQ(reader.feed("6655\r\nL4 0912\x01\xff" "1234567\n\n"),
              (QList<IncomingCall>{{2, QStringLiteral("02188776655")}, {4, QStringLiteral("09121234567")}}));
    // A line far too long is dropped whole, up to its end; the next line is read again.
    EXPECT_TRUE(reader.feed("L1 " + QByteArray(400, '5')).isEmpty());
    EXPECT_TRUE(reader.feed(QByteArray(100, '5') + "\r").isEmpty());
    EXPECT_EQ(reader.feed("L5 05133445566\r"), (QList<IncomingCall>{{5, QStringLiteral("05133445566")}}));
}

TEST(CallerLine, RandomBytesNeverBreakTheReader)
{
    QRandomGenerator random(20261213);   // fixed, so a failure can be repeated
    CallerLineReader reader;
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes(int(random.bounded(1, 300)), Qt::Uninitialized);
        for (char &b : bytes)
            b = char(random.bounded(256));
        if (round % 3 == 0)   // lines that look nearly right
            bytes = "L" + QByteArray::number(random.bounded(10)) + " " + bytes.left(int(random.bounded(30)))
                    + (random.bounded(2) ? "\r\n" : "");
        for (const IncomingCall &call : reader.feed(bytes)) {
            EXPECT_GE(call.line, 1);
            EXPECT_LE(call.line, 8);
            EXPECT_FALSE(call.number.isEmpty());
        }
    }
    // Whatever came before, a whole line after a line end is read.
    reader.feed("\n");
    EXPECT_EQ(reader.feed("L7 09351112233\n"), (QList<IncomingCall>{{7, QStringLiteral("09351112233")}}));
}

TEST(PhoneNumbers, SameNumberHoweverWritten)
{
    struct Case { const char *written; const char *national; const char *significant; };
    const Case cases[] = {
        {"09121234567", "09121234567", "9121234567"},
        {"+989121234567", "09121234567", "9121234567"},
        {"+98 912-123 4567", "09121234567", "9121234567"},
        {"00989121234567", "09121234567", "9121234567"},
        {"۰۹۱۲-۱۲۳ ۴۵۶۷", "09121234567", "9121234567"},
        {"٠٢١ ٨٨٧٧٦٦٥٥", "02188776655", "2188776655"},
        {"(021) 88.77.66.55", "02188776655", "2188776655"},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        const QString written = QString::fromUtf8(c.written);
        SCOPED_TRACE(c.written);
        EXPECT_EQ(phone::national(written), QString::fromLatin1(c.national));
        EXPECT_EQ(phone::significant(written), QString::fromLatin1(c.significant));
    }
    EXPECT_EQ(phone::storedNumbers(QStringLiteral(" ۰۲۱-۸۸۷۷۶۶۵۵ / 021 88776656، +98 912 1234567")),
              (QStringList{QStringLiteral("2188776655"), QStringLiteral("2188776656"), QStringLiteral("9121234567")}));
}

TEST(PhoneNumbers, SearchKeyCutsTheAreaCodeOfFixedLinesOnly)
{
    struct Case { const char *number; const char *prefix; const char *key; };
    const Case cases[] = {
        {"09121234567", "0", "9121234567"},     // a mobile whole
        {"+989121234567", "0", "9121234567"},
        {"02188776655", "0", "88776655"},       // a fixed line without its area code
        {"88776655", "021", "88776655"},        // a call of the city arrives without it
        {"88776655", "0", "76655"},             // no prefix set: the first three digits go all the same
        {"0211234", "0", "1234"},               // four digits left: enough
        {"021123", "0", ""},                    // three left: too short to tell anyone
        {"12345", "0", ""},
        {"", "0", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.number) + " / " + c.prefix);
        EXPECT_EQ(phone::searchKey(QString::fromLatin1(c.number), QString::fromLatin1(c.prefix)), QString::fromLatin1(c.key));
    }
}
