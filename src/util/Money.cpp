#include "util/Money.h"

#include "util/TextFold.h"

#include <cmath>
#include <limits>

namespace {

// Quotient of a / b rounded to the nearest integer, halves away from zero (b > 0).
__int128 divideRounded(__int128 a, __int128 b)
{
    __int128 q = a / b;
    const __int128 r = a % b;
    if (2 * (r < 0 ? -r : r) >= b)
        q += a < 0 ? -1 : 1;
    return q;
}

bool fitsInQint64(__int128 v)
{
    return v >= std::numeric_limits<qint64>::min() && v <= std::numeric_limits<qint64>::max();
}

bool isGroupSeparator(QChar c)
{
    return c == u',' || c == u'\u066C';
}

bool isDecimalPoint(QChar c)
{
    return c == u'.' || c == u'\u066B';
}

} // namespace

Money Money::fromDouble(double rials)
{
    if (std::isnan(rials))
        return Money();
    const double scaled = rials * Scale;
    if (scaled >= 9.2e18 || scaled <= -9.2e18)
        return Money(scaled > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min());
    return Money(qint64(std::llround(scaled)));
}

std::optional<Money> Money::parse(const QString &text)
{
    const QString s = textfold::toAsciiDigits(text.trimmed());
    qsizetype i = 0;
    const bool negative = s.startsWith(u'-');
    if (negative)
        ++i;

    // Whole part: digits, optionally in groups of three after a first group of one to three.
    __int128 whole = 0;
    int digitsInGroup = 0;
    bool grouped = false;
    for (; i < s.size() && !isDecimalPoint(s.at(i)); ++i) {
        const QChar c = s.at(i);
        if (isGroupSeparator(c)) {
            if (digitsInGroup == 0 || digitsInGroup > 3 || (grouped && digitsInGroup != 3))
                return std::nullopt;
            grouped = true;
            digitsInGroup = 0;
            continue;
        }
        if (c < u'0' || c > u'9')
            return std::nullopt;
        whole = whole * 10 + (c.unicode() - u'0');
        if (whole > std::numeric_limits<qint64>::max())
            return std::nullopt;
        ++digitsInGroup;
    }
    if (digitsInGroup == 0 || (grouped && digitsInGroup != 3))
        return std::nullopt;

    // Fraction: one to four digits after the point.
    __int128 fraction = 0;
    if (i < s.size()) {
        ++i; // the point
        const qsizetype decimals = s.size() - i;
        if (decimals < 1 || decimals > 4)
            return std::nullopt;
        for (qsizetype d = 0; d < 4; ++d) {
            int digit = 0;
            if (i + d < s.size()) {
                const QChar c = s.at(i + d);
                if (c < u'0' || c > u'9')
                    return std::nullopt;
                digit = c.unicode() - u'0';
            }
            fraction = fraction * 10 + digit;
        }
    }

    __int128 raw = whole * Scale + fraction;
    if (negative)
        raw = -raw;
    if (!fitsInQint64(raw))
        return std::nullopt;
    return Money(qint64(raw));
}

qint64 Money::wholeRials() const
{
    return qint64(divideRounded(m_raw, Scale));
}

Money Money::percent(double pct) const
{
    // The percentage in millionths of a percent keeps usual rates such as 12.5 or 0.3 exact.
    if (!std::isfinite(pct) || std::abs(pct) > 1e12)
        return Money();
    const __int128 micro = std::llround(pct * 1e6);
    const __int128 raw = divideRounded(__int128(m_raw) * micro, __int128(100) * 1'000'000);
    if (!fitsInQint64(raw))
        return Money(raw < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max());
    return Money(qint64(raw));
}

Money Money::percentInWholeRials(double pct) const
{
    if (!std::isfinite(pct) || std::abs(pct) > 1e12)
        return Money();
    const __int128 micro = std::llround(pct * 1e6);
    const __int128 rials = divideRounded(__int128(m_raw) * micro, __int128(100) * 1'000'000 * Scale);
    const __int128 raw = rials * Scale;
    if (!fitsInQint64(raw))
        return Money(raw < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max());
    return Money(qint64(raw));
}

QString Money::format() const
{
    const quint64 magnitude = m_raw < 0 ? 0 - quint64(m_raw) : quint64(m_raw);
    QString digits = QString::number(magnitude / quint64(Scale));
    for (qsizetype pos = digits.size() - 3; pos > 0; pos -= 3)
        digits.insert(pos, u',');
    if (const quint64 fraction = magnitude % quint64(Scale)) {
        QString decimals = QString::number(fraction).rightJustified(4, u'0');
        while (decimals.endsWith(u'0'))
            decimals.chop(1);
        digits += u'.' + decimals;
    }
    return m_raw < 0 ? u'-' + digits : digits;
}
