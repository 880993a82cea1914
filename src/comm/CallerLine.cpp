/*
 * Turns the caller-ID unit's byte stream into calls. CallerLineReader gathers printable bytes into
 * lines across feed calls, and parseCallerLine reads each finished line either in the short "L3
 * number" form or as named fields. Both forms share lineOf and numberOf, so the line and number
 * rules are the same whichever form arrives.
 */
#include "comm/CallerLine.h"

#include <QRegularExpression>

namespace tavo::comm {

namespace {

constexpr int MinDigits = 3;
constexpr int MaxDigits = 20;
constexpr int Lines = 8;

// Persian and Arabic-Indic digits as ASCII.
QString asciiDigits(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        // Persian digits are U+06F0..U+06F9 and Arabic-Indic digits U+0660..U+0669; U+06F3 becomes
        // '3'.
        if (u >= 0x06F0 && u <= 0x06F9)
            c = QChar(u'0' + (u - 0x06F0));
        else if (u >= 0x0660 && u <= 0x0669)
            c = QChar(u'0' + (u - 0x0660));
    }
    return out;
}

// The number of a field: digits with the allowed separators, and an optional leading "+".
std::optional<QString> numberOf(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^\\+?[0-9][0-9 ().\\-]*$"));
    const QString t = asciiDigits(text.trimmed());
    // The shape check comes first, so "P" or "PRIVATE" fails here. Only the digits are then
    // counted: "+98 912-123 4567" gives "+989121234567", which has 12 digits.
    if (!shape.match(t).hasMatch())
        return std::nullopt;
    QString digits;
    for (const QChar c : t)
        if (c.isDigit())
            digits += c;
    if (digits.size() < MinDigits || digits.size() > MaxDigits)
        return std::nullopt;
    return t.startsWith(QLatin1Char('+')) ? QStringLiteral("+") + digits : digits;
}

std::optional<int> lineOf(const QString &text)
{
    bool ok = false;
    const int line = asciiDigits(text.trimmed()).toInt(&ok);
    if (!ok || line < 1 || line > Lines)
        return std::nullopt;
    return line;
}

// "LINE=3 NMBR=0912..." : named fields.
std::optional<IncomingCall> namedFields(const QString &line)
{
    // Each value runs lazily up to the next word followed by "=" or ":", or to the line end. In
    // "LINE=3 DATE=1213 NMBR=0218", LINE gets "3" and NMBR gets "0218"; names such as DATE are
    // matched but ignored.
    static const QRegularExpression field(
        QStringLiteral("\\b(LINE|NMBR|NUMBER|DATE|TIME|NAME)\\s*[=:]\\s*([^=:]*?)(?=\\s+[A-Z]+\\s*[=:]|$)"),
        QRegularExpression::CaseInsensitiveOption);
    std::optional<int> lineNo;
    std::optional<QString> number;
    bool any = false;
    for (auto it = field.globalMatch(line); it.hasNext();) {
        const auto m = it.next();
        any = true;
        const QString name = m.captured(1).toUpper();
        if (name == QLatin1String("LINE")) {
            lineNo = lineOf(m.captured(2));
            // A LINE field outside 1..8 rejects the whole line. A bad number only leaves the
            // number unset, and a later NMBR field can replace it.
            if (!lineNo)
                return std::nullopt;
        } else if (name == QLatin1String("NMBR") || name == QLatin1String("NUMBER")) {
            number = numberOf(m.captured(2));
        }
    }
    if (!any || !number)
        return std::nullopt;
    return IncomingCall{lineNo.value_or(1), *number};
}

} // namespace

std::optional<IncomingCall> parseCallerLine(const QString &text)
{
    const QString line = text.trimmed();
    if (line.isEmpty())
        return std::nullopt;
    // "L3 0218..." or "L3:0218..."
    static const QRegularExpression short_(QStringLiteral("^L\\s*([0-9])\\s*[ ,:;=\\t]\\s*(.+)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (const auto m = short_.match(line); m.hasMatch()) {
        const auto lineNo = lineOf(m.captured(1));
        const auto number = numberOf(m.captured(2));
        if (lineNo && number)
            return IncomingCall{*lineNo, *number};
        // Once the short form matches, a bad line digit such as L9 or a bad number ends the parse;
        // named fields are not tried.
        return std::nullopt;
    }
    return namedFields(line);
}

QList<IncomingCall> CallerLineReader::feed(const QByteArray &bytes)
{
    QList<IncomingCall> calls;
    for (const char byte : bytes) {
        if (byte == '\r' || byte == '\n') {
            // CR LF ends a line at the CR, and the LF then meets an empty pending line, which is
            // skipped.
            if (!m_overlong && !m_pending.isEmpty()) {
                if (auto call = parseCallerLine(QString::fromLatin1(m_pending)))
                    calls << *call;
            }
            m_pending.clear();
            m_overlong = false;
            continue;
        }
        const auto u = static_cast<unsigned char>(byte);
        if (u < 0x20 || u > 0x7E) {
            if (byte != '\t')
                continue;   // noise on the wire
        }
        if (m_overlong)
            continue;
        // A line of exactly MaxLineLength bytes is kept. The next byte clears it, and the rest up
        // to the line end is dropped.
        if (m_pending.size() >= MaxLineLength) {
            m_pending.clear();
            m_overlong = true;
            continue;
        }
        m_pending.append(byte);
    }
    return calls;
}

} // namespace tavo::comm
