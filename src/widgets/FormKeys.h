#pragma once
// The keyboard of every form: Enter in a box moves to the next field (a focused button still
// presses on Enter), F2 confirms, Esc cancels (while a drop-down list is open, Esc closes only
// the list).
class QAbstractButton;
class QWidget;

namespace tavo::widgets {

// Call once the form's boxes exist. cancel may be null: Esc then closes a dialog as usual.
void setUpFormKeys(QWidget *form, QAbstractButton *confirm, QAbstractButton *cancel = nullptr);

} // namespace tavo::widgets
