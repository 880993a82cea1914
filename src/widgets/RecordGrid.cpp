/*
 * Builds the standard read-only record grid and gives a row-chosen action to both a double click
 * and the Enter key.
 */
#include "widgets/RecordGrid.h"

#include "widgets/ScreenKeys.h"

#include <QHeaderView>

namespace tavo::widgets {

QTableView *newRecordGrid(QAbstractItemModel *model, QWidget *parent, GridLook look)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QStringLiteral("DataGrid"));
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setAlternatingRowColors(look.stripes);
    grid->verticalHeader()->hide();
    if (look.roomyRows)
        grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 10);
    return grid;
}

void onRowChosen(QTableView *grid, std::function<void()> action)
{
    // The lambda keeps its own copy of action, so moving the original into onEnterKey on the next
    // line leaves this handler working.
    QObject::connect(grid, &QTableView::doubleClicked, grid, [action] { action(); });
    onEnterKey(grid, std::move(action));
}

} // namespace tavo::widgets
