#include "widgets/MoneyEdit.h"

#include "util/TextFold.h"

#include <QRegularExpressionValidator>
#include <QTimer>

namespace tavo::widgets {

namespace {

QString digitsOf(const QString &text)
{
    QString digits;
    for (const QChar c : textfold::toAsciiDigits(text))
        if (c >= u'0' && c <= u'9')
            digits += c;
    // No leading zeros: "007" is 7.
    while (digits.size() > 1 && digits.front() == u'0')
        digits.remove(0, 1);
    return digits;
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

} // namespace

MoneyEdit::MoneyEdit(QWidget *parent) : QLineEdit(parent)
{
    // Digits read left to right whatever the window's direction.
    setLayoutDirection(Qt::LeftToRight);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9\u06F0-\u06F9\u0660-\u0669,\u066C]*")), this));
    setText(QStringLiteral("0"));
    connect(this, &QLineEdit::textEdited, this, &MoneyEdit::reformat);
}

Money MoneyEdit::value() const
{
    const QString digits = digitsOf(text());
    return digits.isEmpty() ? Money() : Money::fromRials(digits.toLongLong());
}

void MoneyEdit::setValue(Money amount)
{
    const qint64 rials = amount.wholeRials();
    setText(rials < 0 ? u'-' + grouped(QString::number(-rials)) : grouped(QString::number(rials)));
}

void MoneyEdit::reformat(const QString &typed)
{
    // Keep the caret after the same number of digits, counted from the right end.
    int digitsAfterCaret = 0;
    for (int i = cursorPosition(); i < typed.size(); ++i)
        digitsAfterCaret += typed.at(i).isDigit() ? 1 : 0;
    QString digits = digitsOf(typed).left(MaxDigits);
    const QString shown = grouped(digits);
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
