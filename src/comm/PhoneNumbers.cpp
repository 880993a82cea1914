/*
 * Reduces phone numbers to comparable digit strings: foreign digits become ASCII, national drops
 * everything but digits and turns a leading +98 or 0098 into the trunk 0, significant strips every
 * leading zero, storedNumbers splits a free-text field into several numbers, and searchKey builds
 * the lookup key from these.
 */
#include "comm/PhoneNumbers.h"

namespace tavo::comm::phone {

namespace {

QChar asciiDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 0x06F0 && u <= 0x06F9)
        return QChar(u'0' + (u - 0x06F0));
    if (u >= 0x0660 && u <= 0x0669)
        return QChar(u'0' + (u - 0x0660));
    return c;
}

bool joins(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char('(')
           || c == QLatin1Char(')') || c == QChar(0x200C) || c == QChar(0x00A0);
}

// One number's digits with the country code made the trunk 0.
QString withTrunk(const QString &digits, bool plus)
{
    // 98 counts as a country code only after a '+': "+98912..." becomes "0912..." while a bare
    // "98..." stays.
    if (plus && digits.startsWith(QLatin1String("98")))
        return QStringLiteral("0") + digits.mid(2);
    if (digits.startsWith(QLatin1String("0098")))
        return QStringLiteral("0") + digits.mid(4);
    return digits;
}

} // namespace

QString national(const QString &received)
{
    QString digits;
    bool plus = false;
    for (const QChar raw : received) {
        const QChar c = asciiDigit(raw);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
        else if (c == QLatin1Char('+') && digits.isEmpty())
            plus = true;
    }
    return withTrunk(digits, plus);
}

QString significant(const QString &number)
{
    QString n = national(number);
    while (n.startsWith(QLatin1Char('0')))
        n.remove(0, 1);
    return n;
}

QStringList storedNumbers(const QString &field)
{
    QStringList numbers;
    QString current;
    auto flush = [&] {
        const QString n = significant(current);
        if (!n.isEmpty())
            numbers << n;
        current.clear();
    };
    for (const QChar raw : field) {
        const QChar c = asciiDigit(raw);
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || joins(c))
            current += c;
        else if (c == QLatin1Char('+'))
            (flush(), current = QStringLiteral("+"));
        else
            flush();
    }
    flush();
    return numbers;
}

bool isMobile(const QString &nationalNumber)
{
    return nationalNumber.startsWith(QLatin1String("09"));
}

QString searchKey(const QString &nationalNumber, const QString &cityPrefix)
{
    QString number = national(nationalNumber);
    if (isMobile(number))
        return significant(number);
    const QString prefix = national(cityPrefix);
    // A prefix given without its own 0 gets one: prefix "21" and number "88123456" become
    // "02188123456".
    if (!number.startsWith(QLatin1Char('0')) && !prefix.isEmpty() && prefix != QLatin1String("0"))
        number = (prefix.startsWith(QLatin1Char('0')) ? prefix : QStringLiteral("0") + prefix) + number;
    // The first three characters are cut as the area code: "02188123456" leaves "88123456".
    const QString cut = number.mid(3).trimmed();
    if (cut.size() < MinimumDigits)
        return {};
    return significant(cut);
}

} // namespace tavo::comm::phone
