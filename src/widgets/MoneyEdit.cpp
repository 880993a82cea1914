#include "widgets/MoneyEdit.h"

#include "util/TextFold.h"
#include "widgets/QtPrompter.h"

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

// Digits without leading zeros: more than twelve of them are beyond the largest amount.
bool inRange(const QString &digits)
{
    return digits.size() <= QString::number(MoneyEdit::Largest).size();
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

MoneyEdit::MoneyEdit(core::Prompter &prompter, QWidget *parent) : MoneyEdit(parent)
{
    m_prompter = &prompter;
}

MoneyEdit::~MoneyEdit() = default;

MoneyEdit::MoneyEdit(QWidget *parent) : QLineEdit(parent)
{
    // Digits read left to right whatever the window's direction.
    setLayoutDirection(Qt::LeftToRight);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9\u06F0-\u06F9\u0660-\u0669,\u066C]*")), this));
    // Whatever set the text last (typing, setValue, setText), an amount within the range is the
    // one a refused edit goes back to.
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) {
        const QString digits = digitsOf(text);
        if (inRange(digits))
            m_acceptedDigits = digits;
    });
    setText(QStringLiteral("0"));
    connect(this, &QLineEdit::textEdited, this, &MoneyEdit::reformat);
}

core::Prompter &MoneyEdit::prompter()
{
    if (m_prompter)
        return *m_prompter;
    if (!m_ownPrompter)
        m_ownPrompter = std::make_unique<QtPrompter>(this);
    return *m_ownPrompter;
}

void MoneyEdit::refuse()
{
    setText(grouped(m_acceptedDigits));
    prompter().error(modHorof::outOfRangeText());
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
    const QString digits = digitsOf(typed);
    if (!inRange(digits)) {
        refuse();
        return;
    }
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
