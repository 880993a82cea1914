#pragma once
// Keys of a screen that do the screen's own thing.
#include <QKeySequence>
#include <functional>

class QAbstractButton;
class QWidget;

namespace tavo::widgets {

// Enter on this control (choosing the grid's row, moving from a search box to the grid). Either
// Enter key counts, whatever modifier is held; the key then goes no further (the control's own
// handling and the dialog's default button never see it). The action lives as long as the widget.
void onEnterKey(QWidget *widget, std::function<void()> action);
// Space without a modifier on this control, the same way: a list opens its search picker.
void onSpaceKey(QWidget *widget, std::function<void()> action);

// The key presses the button (which does nothing while it is disabled): anywhere in the window of
// `where`, or only while `where` has the focus.
enum class KeyScope { Window, Widget };
void pressOnKey(QWidget *where, const QKeySequence &key, QAbstractButton *button, KeyScope scope = KeyScope::Window);

} // namespace tavo::widgets
