#include "util/Scramble.h"

#include <QRandomGenerator>

namespace modSecurity {

namespace {

// Windows-1256 bytes 0x80..0xFF as Unicode; the lower half is ASCII.
constexpr char16_t UpperHalf[128] = {
    0x20AC, 0x067E, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x02C6, 0x2030, 0x0679, 0x2039, 0x0152, 0x0686, 0x0698, 0x0688, // 0x88
    0x06AF, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x06A9, 0x2122, 0x0691, 0x203A, 0x0153, 0x200C, 0x200D, 0x06BA, // 0x98
    0x00A0, 0x060C, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, // 0xA0
    0x00A8, 0x00A9, 0x06BE, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, // 0xA8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // 0xB0
    0x00B8, 0x00B9, 0x061B, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x061F, // 0xB8
    0x06C1, 0x0621, 0x0622, 0x0623, 0x0624, 0x0625, 0x0626, 0x0627, // 0xC0
    0x0628, 0x0629, 0x062A, 0x062B, 0x062C, 0x062D, 0x062E, 0x062F, // 0xC8
    0x0630, 0x0631, 0x0632, 0x0633, 0x0634, 0x0635, 0x0636, 0x00D7, // 0xD0
    0x0637, 0x0638, 0x0639, 0x063A, 0x0640, 0x0641, 0x0642, 0x0643, // 0xD8
    0x00E0, 0x0644, 0x00E2, 0x0645, 0x0646, 0x0647, 0x0648, 0x00E7, // 0xE0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x0649, 0x064A, 0x00EE, 0x00EF, // 0xE8
    0x064B, 0x064C, 0x064D, 0x064E, 0x00F4, 0x064F, 0x0650, 0x00F7, // 0xF0
    0x0651, 0x00F9, 0x0652, 0x00FB, 0x00FC, 0x200E, 0x200F, 0x06D2, // 0xF8
};

constexpr int MinK = 10, MaxK = 28;
constexpr int Base = 93, FirstDigitCode = 33;

std::optional<QString> scrambleImpl(const QString &text, const std::function<int()> &drawK)
{
    QString out;
    out.reserve(text.size() * 5);
    for (const QChar ch : text) {
        const auto c = toWindows1256(ch);
        if (!c)
            return std::nullopt;
        const int k = drawK();
        if (k < MinK || k > MaxK)
            return std::nullopt;
        const int p = (355 - *c) * k; // 1000 .. 9940: always four digits
        qint64 n = qint64(p / 100) * 10000 + k * 100 + p % 100;

        QString digits; // base 93, least significant first
        while (n > 0) {
            digits.prepend(QChar(char16_t(n % Base + FirstDigitCode)));
            n /= Base;
        }
        out += QChar(char16_t(u'0' + digits.size()));
        out += digits;
    }
    return out;
}

} // namespace

std::optional<uchar> toWindows1256(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return uchar(u);
    for (int i = 0; i < 128; ++i) {
        if (UpperHalf[i] == u)
            return uchar(0x80 + i);
    }
    return std::nullopt;
}

QChar fromWindows1256(uchar code)
{
    return code < 0x80 ? QChar(char16_t(code)) : QChar(UpperHalf[code - 0x80]);
}

QString scrambleWithK(const QString &text, const std::function<int()> &drawK)
{
    return scrambleImpl(text, drawK).value_or(QString());
}

std::optional<QString> tryScramble(const QString &text)
{
    return scrambleImpl(text, [] { return int(QRandomGenerator::global()->bounded(MinK, MaxK + 1)); });
}

QString scramble(const QString &text)
{
    return tryScramble(text).value_or(QString());
}

std::optional<QString> tryUnscramble(const QString &s)
{
    QString out;
    qsizetype pos = 0;
    while (pos < s.size()) {
        const char16_t count = s.at(pos++).unicode();
        if (count < u'1' || count > u'9')
            return std::nullopt;
        const int len = count - u'0';
        if (pos + len > s.size())
            return std::nullopt;
        qint64 n = 0;
        for (int i = 0; i < len; ++i) {
            const int d = s.at(pos++).unicode() - FirstDigitCode;
            if (d < 0 || d >= Base)
                return std::nullopt;
            n = n * Base + d;
        }
        // N holds the first two digits of P, then k, then P's last two digits.
        if (n < 100000 || n > 999999)
            return std::nullopt;
        const int k = int(n / 100 % 100);
        const int p = int(n / 10000 * 100 + n % 100);
        if (k < MinK || k > MaxK || p % k != 0)
            return std::nullopt;
        const int code = 355 - p / k;
        if (code < 0 || code > 255)
            return std::nullopt;
        out += fromWindows1256(uchar(code));
    }
    return out;
}

QString unscramble(const QString &scrambled)
{
    return tryUnscramble(scrambled).value_or(QString());
}

} // namespace modSecurity
