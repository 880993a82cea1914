#pragma once
// Enter on one control of a screen doing the screen's own thing: choosing the grid's row, moving
// from a search box to the grid. Either Enter key counts, whatever modifier is held; the key then
// goes no further (the control's own handling and the dialog's default button never see it).
#include <functional>

class QWidget;

namespace tavo::widgets {

// The action lives as long as the widget does.
void onEnterKey(QWidget *widget, std::function<void()> action);

} // namespace tavo::widgets
