#include "util/PersianWords.h"

#include <cmath>

namespace modHorof {

namespace {

// Index 0 is unused so that an entry's index is its value.
constexpr const char16_t *Ones[20] = {
    u"",        u"يك ",     u"دو ",     u"سه ",      u"چهار ",   u"پنج ",     u"شش ",
    u"هفت ",    u"هشت ",    u"نه ",     u"ده ",      u"يازده ",  u"دوازده ",  u"سيزده ",
    u"چهارده ", u"پانزده ", u"شانزده ", u"هفده ",    u"هيجده ",  u"نوزده ",
};
// Tens 1 ("ده", without a blank) is never reached: 10 to 19 come from the ones table.
constexpr const char16_t *Tens[10] = {
    u"", u"ده", u"بيست ", u"سي ", u"چهل ", u"پنجاه ", u"شصت ", u"هفتاد ", u"هشتاد ", u"نود ",
};
constexpr const char16_t *Hundreds[10] = {
    u"", u"يكصد ", u"دويست ", u"سيصد ", u"چهارصد ", u"پانصد ", u"ششصد ", u"هفتصد ", u"هشتصد ", u"نهصد ",
};
// Scale words of the groups of three digits, from the units group up.
constexpr const char16_t *Scales[4] = {u"", u"هزار ", u"ميليون ", u"ميليارد "};

constexpr char16_t Joiner[] = u"و ";
constexpr char16_t Zero[] = u"صفر ";
constexpr char16_t OutOfRange[] = u"عدد وارد شده خارج از محدوده مي باشد ";

constexpr double Largest = double(LargestAmount);

void appendPart(QString &text, const char16_t *part)
{
    if (!text.isEmpty())
        text += QStringView(Joiner);
    text += QStringView(part);
}

} // namespace

QString threeDigitsInWords(int n)
{
    if (n <= 0 || n > 999)
        return {};
    const int h = n / 100, r = n % 100, u = n % 10;
    QString text;
    if (h > 0)
        appendPart(text, Hundreds[h]);
    if (r >= 20) {
        appendPart(text, Tens[(r - u) / 10]);
        if (u > 0)
            appendPart(text, Ones[u]);
    } else if (r > 0) {
        appendPart(text, Ones[r]);
    }
    return text;
}

QString amountInWords(double x)
{
    if (std::isnan(x) || x < 0)
        return {};
    if (x > Largest)
        return outOfRangeText();
    qint64 n = qint64(std::floor(x));
    if (n == 0)
        return x == 0 ? QString::fromUtf16(Zero) : QString();

    // Groups of three digits, units first; joined from the largest group down, zero groups left out.
    int groups[4] = {};
    for (int i = 0; i < 4 && n > 0; ++i, n /= 1000)
        groups[i] = int(n % 1000);
    QString text;
    for (int i = 3; i >= 0; --i) {
        if (groups[i] == 0)
            continue;
        if (!text.isEmpty())
            text += QStringView(Joiner);
        text += threeDigitsInWords(groups[i]) + QStringView(Scales[i]).toString();
    }
    return text;
}

QString amountInWordsWithUnit(double x, const QString &unitWord)
{
    const QString words = amountInWords(x);
    if (words.isEmpty() || words == QStringView(OutOfRange))
        return words;
    return words + unitWord;
}

QString moneyInWords(Money amount)
{
    if (amount < Money())
        return {};
    const qint64 whole = amount.raw() / Money::Scale;
    QString fraction = QString::number(amount.raw() % Money::Scale).rightJustified(4, u'0');
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    const QString wholeWords = amountInWords(double(whole));
    if (fraction.isEmpty() || wholeWords == QStringView(OutOfRange))
        return wholeWords;
    // Tenths, hundredths, thousandths or ten-thousandths, by the number of decimals shown.
    static const char16_t *const parts[] = {u"دهم ", u"صدم ", u"هزارم ", u"ده هزارم "};
    const QString fractionWords = amountInWords(fraction.toDouble()) + QString::fromUtf16(parts[fraction.size() - 1]);
    return whole == 0 ? fractionWords : wholeWords + QStringLiteral("و ") + fractionWords;
}

QString moneyInWordsWithUnit(Money amount, const QString &unitWord)
{
    const QString words = moneyInWords(amount);
    if (words.isEmpty() || words == QStringView(OutOfRange))
        return words;
    return words + unitWord;
}

QString outOfRangeText()
{
    return QString::fromUtf16(OutOfRange);
}

} // namespace modHorof
