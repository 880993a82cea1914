#pragma once
// First / previous / next / last buttons (cmd_BOF, cmd_Pre, cmd_Next, cmd_EOF) that move the
// current row of a grid. First and previous are disabled on the first row, next and last on the
// last row, all four when the grid is empty.
#include <QWidget>

class QPushButton;
class QTableView;

namespace tavo::widgets {

class NavigationBar : public QWidget {
    Q_OBJECT
public:
    explicit NavigationBar(QTableView *grid, QWidget *parent = nullptr);

    void updateButtons();

private:
    void moveTo(int row);

    QTableView *m_grid;
    QPushButton *m_first;
    QPushButton *m_previous;
    QPushButton *m_next;
    QPushButton *m_last;
};

} // namespace tavo::widgets
