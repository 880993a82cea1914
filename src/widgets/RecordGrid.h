#pragma once
// The grid of a record screen: one read-only table with the program's settings, and the small
// questions every screen asks of it (which record is current, make this one current).
#include "widgets/GridRows.h"

#include <QTableView>
#include <functional>

class QAbstractItemModel;
class QWidget;

namespace tavo::widgets {

struct GridLook {
    bool stripes = true;     // alternating row colours
    bool roomyRows = true;   // rows a little taller than their text
};

// A grid named DataGrid over the model: whole rows selected one at a time, cells not editable,
// no row numbers. Column widths are the screen's own.
QTableView *newRecordGrid(QAbstractItemModel *model, QWidget *parent, GridLook look = {});

// Enter on the grid (see onEnterKey) or a double click on a row runs the action: the row is chosen.
void onRowChosen(QTableView *grid, std::function<void()> action);

// The ID of the grid's current row, 0 when there is none. The model finds its rows by at(row),
// which answers null for a row it does not hold, and each row has an id.
template <typename Model>
qint64 currentRowId(const QTableView *grid, const Model &model)
{
    const auto *row = model.at(grid->currentIndex().row());
    return row ? qint64(row->id) : 0;
}

// Makes the row of this ID current; false when the model does not hold it (the current row then
// stays as it was). The model answers rowOf(id) with -1 for an ID it does not hold.
template <typename Model>
bool selectRowOfId(QTableView *grid, const Model &model, qint64 id)
{
    const int row = model.rowOf(id);
    if (row < 0)
        return false;
    selectGridRow(grid, row);
    return true;
}

// The ID of the row that takes the place of this one once it is removed: the next row's, else the
// previous row's, else 0.
template <typename Model>
qint64 idTakingPlaceOf(const Model &model, int row)
{
    const auto *next = model.at(row + 1);
    const auto *previous = model.at(row - 1);
    return next ? qint64(next->id) : previous ? qint64(previous->id) : 0;
}

} // namespace tavo::widgets
