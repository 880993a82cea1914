#pragma once
// Keys of a screen that do the screen's own thing.
#include <QKeySequence>
#include <QString>
#include <functional>

class QAbstractButton;
class QAbstractItemView;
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

// A caption with the key that does the same, as the buttons show it: "جديد  (Ins)".
QString withKey(const QString &caption, const QString &key);

// The keys of every list screen. Each presses its command's button (so a disabled command stays
// undone) and is written on that button:
//   Ins new, Enter on the grid or F4 edit, Del on the grid delete, F3 find (the focus to the search
//   box, or the search button pressed), F2 print, Esc close.
// Esc is the dialog's own key, which rejects it as the exit button does. A screen leaves out (null)
// what it does not have; Enter on the grid goes on to the screen's own handling while the edit
// button is disabled (a picking list chooses the row with it).
struct ListCommands {
    QAbstractButton *add = nullptr;
    QAbstractButton *edit = nullptr;
    QAbstractButton *remove = nullptr;
    QWidget *find = nullptr;   // the search box or the search button
    QAbstractButton *print = nullptr;
    QAbstractButton *exit = nullptr;
};
void setUpListKeys(QWidget *screen, QAbstractItemView *grid, const ListCommands &commands);

} // namespace tavo::widgets
