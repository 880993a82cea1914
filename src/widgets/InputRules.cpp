#include "widgets/InputRules.h"

#include "util/TextFold.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace tavo::widgets {

void refuseApostrophe(QLineEdit *edit)
{
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^']*")), edit));
}

namespace {

// Persian and Arabic-Indic digits typed into the box become ASCII digits at once.
void storeAsciiDigits(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString ascii = textfold::toAsciiDigits(text);
        if (ascii != text) {
            const int pos = edit->cursorPosition();
            edit->setText(ascii);
            edit->setCursorPosition(pos);
        }
    });
}

} // namespace

void digitsOnly(QLineEdit *edit)
{
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9\u06F0-\u06F9\u0660-\u0669]*")), edit));
    storeAsciiDigits(edit);
}

void telephoneNumber(QLineEdit *edit)
{
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9\u06F0-\u06F9\u0660-\u0669+()/. -]*")), edit));
    storeAsciiDigits(edit);
    edit->setLayoutDirection(Qt::LeftToRight);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter | Qt::AlignAbsolute);
}

} // namespace tavo::widgets
