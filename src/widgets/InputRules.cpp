#include "widgets/InputRules.h"

#include "util/TextFold.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace tavo::widgets {

void refuseApostrophe(QLineEdit *edit)
{
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^']*")), edit));
}

void digitsOnly(QLineEdit *edit)
{
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9\u06F0-\u06F9\u0660-\u0669]*")), edit));
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString ascii = textfold::toAsciiDigits(text);
        if (ascii != text) {
            const int pos = edit->cursorPosition();
            edit->setText(ascii);
            edit->setCursorPosition(pos);
        }
    });
}

} // namespace tavo::widgets
