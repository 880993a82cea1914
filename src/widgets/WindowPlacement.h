#pragma once
// Where the program's own windows open. A dialog is centred at the size it has once shown; a notice
// sits in the lower corner of the main window's free area and the call pop-ups cascade from its
// upper corner, so neither covers the menu, the toolbar or the status bar with its clock.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

class QWidget;

namespace tavo::widgets {

// The top-left corner that centres a window of `size` in `area`; a window larger than `area` keeps
// its top-left corner inside it.
QPoint centredIn(const QRect &area, QSize size);

// The top-left corner of a window of `size` in the lower corner of `area` where a line ends (the
// left in a right-to-left program), `margin` from both edges, inside `area` where it fits.
QPoint lowerEndCorner(const QRect &area, QSize size, int margin, Qt::LayoutDirection direction);

// The top-left corner of pop-up number `index` (from 0) of a cascade of windows of `size` that
// starts in the upper corner of `area` where a line starts (the right in a right-to-left program),
// `margin` from both edges: each next one `step` lower and `step` further in. A pop-up that would
// leave `area` starts the cascade again from the first place.
QPoint cascadePosition(const QRect &area, QSize size, int index, int step, int margin, Qt::LayoutDirection direction);

// The available area of the screen `window` is on (of the primary screen for none).
QRect screenArea(const QWidget *window);

// The part of the screen a main window leaves free for its notices and pop-ups: its central widget
// as it stands on the screen (below the menu bar and toolbars, above the status bar), within the
// screen's available area. For another shown window, the window itself within that area; with
// none, the available area of the primary screen.
QRect freeArea(const QWidget *mainWindow);

// Centres `window` in area() when it is next shown, at the size it then has (the one its layout or
// the kept window sizes give it), before it reaches the screen.
void centreWhenShown(QWidget *window, std::function<QRect()> area);

} // namespace tavo::widgets
