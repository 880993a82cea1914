#pragma once
// Small input rules that many boxes share.
class QLineEdit;

namespace tavo::widgets {

// The box does not take the apostrophe.
void refuseApostrophe(QLineEdit *edit);
// The box takes digits only (Persian and Arabic-Indic digits are stored as ASCII digits).
void digitsOnly(QLineEdit *edit);

} // namespace tavo::widgets
