#include "widgets/MoneyEdit.h"

#include "util/TextFold.h"

#include <QRegularExpressionValidator>
#include <QTimer>

namespace tavo::widgets {

namespace {

bool isPoint(QChar c)
{
    return c == u'.' || c == u'\u066B';
}

QString digitsIn(const QString &text)
{
    QString digits;
    for (const QChar c : textfold::toAsciiDigits(text))
        if (c >= u'0' && c <= u'9')
            digits += c;
    return digits;
}

// The whole rials and the fraction of a shown or typed amount: "1,250.75" gives "1250" and "75".
// No leading zeros in the whole part ("007" is 7); at most four decimals.
struct Parts {
    QString whole;
    QString fraction;
    bool point = false;
};

Parts partsOf(const QString &text)
{
    Parts p;
    qsizetype at = -1;
    for (qsizetype i = 0; i < text.size() && at < 0; ++i)
        if (isPoint(text.at(i)))
            at = i;
    p.point = at >= 0;
    p.whole = digitsIn(p.point ? text.left(at) : text);
    p.fraction = p.point ? digitsIn(text.mid(at + 1)).left(4) : QString();
    while (p.whole.size() > 1 && p.whole.front() == u'0')
        p.whole.remove(0, 1);
    return p;
}

// More than twelve whole digits are beyond the largest amount.
bool inRange(const Parts &p)
{
    return p.whole.size() <= QString::number(MoneyEdit::Largest).size();
}

QString grouped(const QString &digits)
{
    QString out;
    for (int i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += u',';
        out += digits.at(i);
    }
    return out;
}

QString shownText(const Parts &p)
{
    return grouped(p.whole) + (p.point ? u'.' + p.fraction : QString());
}

} // namespace

MoneyEdit::MoneyEdit(core::Prompter &prompter, QWidget *parent) : QLineEdit(parent), m_prompter(prompter)
{
    // Digits read left to right whatever the window's direction.
    setLayoutDirection(Qt::LeftToRight);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Whole rials typed; a stored fraction is only ever shown (setValue), never typed.
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9\u06F0-\u06F9\u0660-\u0669,\u066C]*")), this));
    // Whatever set the text last (typing, setValue, setText), an amount within the range is the
    // one a refused edit goes back to.
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) {
        const Parts p = partsOf(text);
        if (inRange(p))
            m_accepted = shownText(p);
    });
    setText(QStringLiteral("0"));
    connect(this, &QLineEdit::textEdited, this, &MoneyEdit::reformat);
}

void MoneyEdit::refuse()
{
    setText(m_accepted);
    m_prompter.error(m_outOfRange);
}

Money MoneyEdit::value() const
{
    const Parts p = partsOf(text());
    const Money whole = p.whole.isEmpty() ? Money() : Money::fromRials(p.whole.toLongLong());
    const Money fraction = Money::fromRaw(p.fraction.leftJustified(4, u'0').toLongLong());
    return whole + fraction;
}

void MoneyEdit::setValue(Money amount)
{
    setText(amount.format());
}

void MoneyEdit::reformat(const QString &typed)
{
    // Keep the caret after the same number of digits, counted from the right end.
    int digitsAfterCaret = 0;
    for (int i = cursorPosition(); i < typed.size(); ++i)
        digitsAfterCaret += typed.at(i).isDigit() ? 1 : 0;
    const Parts p = partsOf(typed);
    if (!inRange(p)) {
        refuse();
        return;
    }
    const QString shown = shownText(p);
    setText(shown);
    int pos = shown.size();
    for (int seen = 0; pos > 0 && seen < digitsAfterCaret; --pos)
        seen += shown.at(pos - 1).isDigit() ? 1 : 0;
    setCursorPosition(pos);
    Q_EMIT valueChanged(value());
}

void MoneyEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    QTimer::singleShot(0, this, &QLineEdit::selectAll);
}

void MoneyEdit::focusOutEvent(QFocusEvent *event)
{
    if (text().trimmed().isEmpty())
        setText(QStringLiteral("0"));
    QLineEdit::focusOutEvent(event);
}

} // namespace tavo::widgets
