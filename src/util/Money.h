#pragma once
// An amount of rials in fixed point: a 64-bit count of 1/10,000 rial. All arithmetic and
// comparisons of money go through this type, so totals add up and compare exactly.
#include <QMetaType>
#include <QString>
#include <compare>
#include <optional>

class Money {
public:
    static constexpr qint64 Scale = 10000; // raw units per rial

    constexpr Money() = default;
    static constexpr Money fromRaw(qint64 tenThousandths) { return Money(tenThousandths); }
    static constexpr Money fromRials(qint64 rials) { return Money(rials * Scale); }
    // Nearest 1/10,000 rial, halves away from zero; NaN gives zero, values beyond the range saturate.
    static Money fromDouble(double rials);
    // "1234", "1,234,567", "-12.5", "۱٬۲۳۴" ...: optional leading '-', digits (ASCII, Persian or
    // Arabic-Indic) grouped by three with ',' or '٬' or not grouped at all, then optionally '.' (or
    // '٫') and one to four decimals. Surrounding blanks are ignored. nullopt for anything else,
    // including a value too large for the type.
    static std::optional<Money> parse(const QString &text);

    constexpr qint64 raw() const { return m_raw; }
    // Whole rials, halves rounded away from zero.
    qint64 wholeRials() const;
    double toDouble() const { return double(m_raw) / Scale; }
    constexpr bool isZero() const { return m_raw == 0; }

    // pct percent of this amount, rounded to 1/10,000 rial with halves away from zero. The
    // percentage is taken to six decimals; a non-finite one gives zero, a result beyond the range
    // saturates.
    Money percent(double pct) const;
    // The same rounded once, straight to a whole rial (halves away from zero): 3.3333 percent of
    // 15 rials (0.499995) is 0, not the 1 that rounding to 1/10,000 first would give.
    Money percentInWholeRials(double pct) const;

    // The one way an amount is shown and printed: rials with thousands separators and, only where
    // there is one, the fraction without trailing zeros: "0", "1,234,567", "-1,234", "2.75",
    // "1,650.0001". Parts shown this way always add up to their shown total.
    QString format() const;

    constexpr Money operator-() const { return Money(-m_raw); }
    constexpr Money &operator+=(Money o) { m_raw += o.m_raw; return *this; }
    constexpr Money &operator-=(Money o) { m_raw -= o.m_raw; return *this; }
    friend constexpr Money operator+(Money a, Money b) { return a += b; }
    friend constexpr Money operator-(Money a, Money b) { return a -= b; }
    // A quantity times a price.
    friend constexpr Money operator*(Money a, qint64 n) { return Money(a.m_raw * n); }
    friend constexpr Money operator*(qint64 n, Money a) { return Money(a.m_raw * n); }

    friend constexpr auto operator<=>(Money, Money) = default;
    friend constexpr bool operator==(Money, Money) = default;

private:
    constexpr explicit Money(qint64 raw) : m_raw(raw) {}
    qint64 m_raw = 0;
};

Q_DECLARE_METATYPE(Money)
