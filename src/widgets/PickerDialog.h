#pragma once
// The frame every picker shares: a grid of rows, the search boxes above it and an exit button.
// Enter in a search box moves to the grid; Enter or a double click on a grid row chooses it and
// closes the picker (nothing happens while the grid is empty); cmd_Exit or Esc closes it without
// a choice. A search text matches anywhere in the searched text, letter forms folded.
#include "widgets/RecordTableModel.h"

#include <QDialog>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tavo::widgets {

class PickerDialog : public QDialog {
    Q_OBJECT
public:
    QTableView *grid() const { return m_grid; }
    widgets::RecordTableModel *model() const { return m_model; }
    // The index (into the loaded rows) of the chosen row, or -1 while nothing was chosen.
    int chosenIndex() const { return m_chosen; }
    // Chooses the grid's current row, as Enter on the grid does; false on an empty grid.
    bool chooseCurrent();

protected:
    PickerDialog(const QString &formName, const QString &title, QList<widgets::RecordColumn> columns,
                 QWidget *parent);

    // A search box above the grid: a caption, the apostrophe refused, Enter moves to the grid.
    QLineEdit *addSearchBox(const QString &name, const QString &caption);
    // Shows the loaded rows of these indexes; the values of each come from rowValues().
    void showIndexes(const QList<int> &indexes);
    virtual widgets::RecordRow rowValues(int index) const = 0;
    // Puts the focus in a search box with its text selected.
    static void focusBox(QLineEdit *box);

private:
    widgets::RecordTableModel *m_model;
    QTableView *m_grid;
    QPushButton *m_exit;
    QList<int> m_shown;     // loaded-row index of each grid row
    int m_chosen = -1;
    QHBoxLayout *m_boxes;
};

} // namespace tavo::widgets
