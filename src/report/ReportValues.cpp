#include "report/ReportValues.h"

#include "util/TextFold.h"

#include <QLocale>
#include <cmath>

namespace tavo::report {

namespace {

bool isMoney(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<Money>();
}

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

QString plainText(const QVariant &v)
{
    QString s = v.toString().trimmed();
    // One block per cell: a line break becomes a break inside the paragraph.
    s.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    s.replace(QLatin1Char('\n'), QChar::LineSeparator);
    s.replace(QLatin1Char('\r'), QChar::LineSeparator);
    return s;
}

QString numberText(const QVariant &v)
{
    static const QLocale english(QLocale::English);
    bool ok = false;
    double d = isNumber(v) ? v.toDouble(&ok) : textfold::toAsciiDigits(v.toString().trimmed()).remove(QLatin1Char(',')).toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return plainText(v);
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

std::optional<Money> moneyOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (isMoney(value))
        return value.value<Money>();
    if (isNumber(value)) {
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
        return QString::number(rowIndex + 1);
    case CellFormat::Amount:
        if (const auto m = moneyOf(value))
            return m->format();
        return plainText(value);
    case CellFormat::Number:
        if (isMoney(value))
            return value.value<Money>().format();
        return numberText(value);
    case CellFormat::Text:
        if (isMoney(value))
            return value.value<Money>().format();
        return plainText(value);
    }
    return plainText(value);
}

QString fieldText(const QVariant &value)
{
    if (isMoney(value))
        return value.value<Money>().format();
    return value.toString();
}

} // namespace tavo::report
