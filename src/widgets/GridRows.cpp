#include "widgets/GridRows.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

namespace tavo::widgets {

void selectGridRow(QTableView *grid, int row)
{
    QAbstractItemModel *model = grid->model();
    QItemSelectionModel *selection = grid->selectionModel();
    if (!model || !selection)
        return;
    if (row < 0 || row >= model->rowCount(grid->rootIndex())) {
        selection->clear();
        return;
    }
    // The first column the user sees, whichever way the window runs.
    int column = 0;
    const QHeaderView *header = grid->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical)) {
            column = logical;
            break;
        }
    }
    const QModelIndex index = model->index(row, column, grid->rootIndex());
    selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid->scrollTo(index);
}

} // namespace tavo::widgets
