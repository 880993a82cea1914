/*
 * Turns row and field values into printed cell text and column totals. Money values print through
 * Money::format(), plain numbers through an English locale with thousands separators and at most
 * three decimals, and anything else as its shown text. cellText chooses among these by the
 * column's CellFormat. totalText adds a column up either as Money or as doubles, depending on the
 * format. A value that cannot be read the way its format asks falls back to its text rather than
 * to a blank cell.
 */
#include "report/ReportValues.h"

#include "util/TextFold.h"
#include "util/VisualText.h"

#include <QLocale>
#include <cmath>

namespace tavo::report {

namespace {

// Compares the exact meta-type, so a number or a text that holds an amount is not Money here;
// moneyOf reads those.
bool isMoney(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<Money>();
}

QString plainText(const QVariant &v)
{
    QString s = v.toString().trimmed();
    // CRLF is replaced before a lone CR so that one Windows break becomes one newline, not two:
    // "a\r\nb" becomes "a\nb", and then a line separator inside the paragraph.
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // One block per cell: a line break becomes a break inside the paragraph.
    return visualtext::shown(s).replace(QLatin1Char('\n'), QChar::LineSeparator);
}

std::optional<double> numberOf(const QVariant &v)
{
    bool ok = false;
    // A true number is read directly. A text has its digits folded to ASCII and its commas
    // removed, so "1,250.5" reads as 1250.5. NaN and infinity count as not a number.
    const double d = isNumber(v) ? v.toDouble(&ok)
                                 : textfold::toAsciiDigits(v.toString().trimmed()).remove(QLatin1Char(',')).toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

QString numberText(const QVariant &v)
{
    static const QLocale english(QLocale::English);
    const auto number = numberOf(v);
    if (!number)
        return plainText(v);
    const double d = *number;
    // Whole values below 9e15 print through qint64, exactly and without a decimal part: 1250.0
    // prints "1,250". Other values get three decimals, then trailing zeros and a bare point are
    // cut: 12.5 becomes "12.500" and then "12.5".
    if (d == std::floor(d) && std::fabs(d) < 9e15)
        return english.toString(qint64(d));
    QString s = english.toString(d, 'f', 3);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

} // namespace

bool isNumber(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

std::optional<Money> moneyOf(const QVariant &value)
{
    // An invalid or null value gives nullopt before any conversion, so an absent field is not read
    // as zero rials.
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (isMoney(value))
        return value.value<Money>();
    if (isNumber(value)) {
        // Floating-point values go through Money::fromDouble; integer types are taken as whole
        // rials.
        if (value.metaType().id() == QMetaType::Double || value.metaType().id() == QMetaType::Float)
            return Money::fromDouble(value.toDouble());
        return Money::fromRials(value.toLongLong());
    }
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return Money::parse(text);
}

QString cellText(const QVariant &value, CellFormat format, int rowIndex)
{
    switch (format) {
    case CellFormat::RowNumber:
        // The value itself is ignored; rowIndex counts from zero, so the first row prints 1.
        return QString::number(rowIndex + 1);
    case CellFormat::Amount:
        if (const auto m = moneyOf(value))
            return m->format();
        // A text that is not an amount prints as written rather than blank.
        return plainText(value);
    case CellFormat::Number:
        if (isMoney(value))
            return value.value<Money>().format();
        return numberText(value);
    case CellFormat::Text:
        if (isMoney(value))
            return value.value<Money>().format();
        return plainText(value);
    case CellFormat::LeftToRight:
        return visualtext::leftToRight(value.toString().trimmed());
    }
    return plainText(value);
}

QString totalText(const QVariantList &rows, const QString &field, CellFormat format)
{
    if (format == CellFormat::Number) {
        double total = 0;
        for (const QVariant &row : rows) {
            const QVariant v = row.toMap().value(field);
            if (isMoney(v))
                total += v.value<Money>().toDouble();
            else if (const auto d = numberOf(v))
                total += *d;
        }
        // Rounded to the three decimals the cells show, so 0.1 + 0.2 prints as 0.3.
        return numberText(std::round(total * 1000) / 1000);
    }
    // Every other format, Amount included, adds as Money, so values that are not amounts are
    // skipped; with no rows the total is a default-constructed Money.
    Money total;
    for (const QVariant &row : rows) {
        if (const auto m = moneyOf(row.toMap().value(field)))
            total += *m;
    }
    return total.format();
}

QString fieldText(const QVariant &value)
{
    if (isMoney(value))
        return value.value<Money>().format();
    return visualtext::shown(value.toString());
}

} // namespace tavo::report
