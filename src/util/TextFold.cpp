#include "util/TextFold.h"

namespace textfold {

namespace {

// The ASCII digit for a Persian or Arabic-Indic digit, or 0 if c is not one.
char16_t asciiDigit(char16_t c)
{
    if (c >= 0x06F0 && c <= 0x06F9)
        return u'0' + (c - 0x06F0);
    if (c >= 0x0660 && c <= 0x0669)
        return u'0' + (c - 0x0660);
    return 0;
}

bool isDropped(char16_t c)
{
    return c == 0x0640                      // tatweel
        || (c >= 0x064B && c <= 0x065F)     // vowel marks and other combining marks
        || c == 0x0670                      // superscript alef
        || c == 0x200D                      // zero-width joiner
        || c == 0x200E || c == 0x200F;      // left-to-right and right-to-left marks
}

char16_t foldLetter(char16_t c)
{
    switch (c) {
    case 0x064A: // Arabic yeh
    case 0x0649: // alef maksura
        return 0x06CC; // Persian yeh
    case 0x0643: // Arabic kaf
        return 0x06A9; // keheh
    case 0x0629: // teh marbuta
    case 0x06C0: // heh with yeh above
    case 0x06C1: // heh goal
        return 0x0647; // heh
    case 0x200C: // zero-width non-joiner
        return u' ';
    default:
        return c;
    }
}

} // namespace

QString toAsciiDigits(const QString &s)
{
    QString out = s;
    for (QChar &c : out) {
        if (const char16_t d = asciiDigit(c.unicode()))
            c = QChar(d);
    }
    return out;
}

QString foldForSearch(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (const QChar ch : s) {
        char16_t c = ch.unicode();
        if (isDropped(c))
            continue;
        if (const char16_t d = asciiDigit(c))
            c = d;
        c = foldLetter(c);
        if (QChar::isSpace(c)) {
            if (!out.isEmpty() && out.back() == u' ')
                continue;
            c = u' ';
        }
        out += QChar(c);
    }
    return out.toCaseFolded();
}

bool containsFolded(const QString &haystack, const QString &needle)
{
    return foldForSearch(haystack).contains(foldForSearch(needle));
}

bool startsWithFolded(const QString &haystack, const QString &needle)
{
    return foldForSearch(haystack).startsWith(foldForSearch(needle));
}

QString trimmedView(const QString &v)
{
    return u' ' + v.trimmed();
}

QString zeroFilledCode(qint64 id, int width)
{
    return u' ' + QStringLiteral("%1").arg(id, width, 10, QLatin1Char('0'));
}

} // namespace textfold
