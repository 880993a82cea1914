#pragma once
// Making a grid row current. QTableView::selectRow() does nothing in a right-to-left window with
// Qt 6.4 (it looks for the first column one pixel past the viewport's edge and finds none), so
// every grid of the program moves its current row through here.
class QTableView;

namespace tavo::widgets {

// Makes the row current and selected (the whole row) and scrolls it into view; a row outside the
// model clears the current row.
void selectGridRow(QTableView *grid, int row);

} // namespace tavo::widgets
