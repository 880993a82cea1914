#pragma once
// Small input rules that many boxes share.
class QLineEdit;

namespace tavo::widgets {

// The box does not take the apostrophe.
void refuseApostrophe(QLineEdit *edit);
// The box takes digits only (Persian and Arabic-Indic digits are stored as ASCII digits).
void digitsOnly(QLineEdit *edit);
// A telephone number: digits as above and what people write between them, + - ( ) / . and
// blanks, all kept; the box reads left to right.
void telephoneNumber(QLineEdit *edit);

} // namespace tavo::widgets
