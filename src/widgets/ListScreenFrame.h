#pragma once
// What a record list screen (drivers, telephone book, accounts) is built around: the search box
// TFind, the grid DataGrid with its navigation buttons, and under the grid the command row that
// ends with the number of rows (LCount), the navigation buttons and the exit button. The screen
// makes the pieces in its own order (that order is the Tab order) and adds its search options,
// its commands and its own keys.
//
// Keys the frame gives: Enter in the search box moves to the grid (to its first row when none is
// current); the exit button closes the screen; setUpKeys() gives the keys of every list screen
// (see setUpListKeys), F3 going to the search box. The command row also carries the export of the
// grid's rows to a spreadsheet (Ctrl+E), titled with the screen's title.
#include "widgets/ScreenKeys.h"

#include <QString>

class QAbstractItemModel;
class QDialog;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QTableView;
class QVBoxLayout;
class QWidget;
template <typename T> class QList;

namespace tavo::core {
class Prompter;
}

namespace tavo::widgets {

class NavigationBar;

class ListScreenFrame {
public:
    // How the exit button stands in the command row.
    enum class ExitPlace { BesideNavigation, AtTheEnd };

    // The prompter tells the user how an export went; it must outlive the screen.
    ListScreenFrame(QDialog *screen, core::Prompter &prompter) : m_screen(screen), m_prompter(prompter) {}

    // The search box, its text cleared by a button; parent: the box it stands in.
    QLineEdit *addFindBox(QWidget *parent);
    // The grid over the model (see newRecordGrid) and the navigation buttons that move through it.
    QTableView *addGrid(QAbstractItemModel *model);
    // The row under the grid: the commands and the export button, then at the far end the count of rows with its caption,
    // the navigation buttons and exit. Without a caption the screen writes the whole count text.
    QHBoxLayout *commandRow(const QList<QPushButton *> &commands, const QString &countCaption, QPushButton *exit,
                            ExitPlace exitPlace = ExitPlace::BesideNavigation);
    // The screen's layout: the search area over the grid (which takes the spare height), the
    // command row under it.
    QVBoxLayout *layOut(QLayout *searchArea, QLayout *commandRow);
    // The list keys for the screen's commands, with the frame's search box and exit button.
    void setUpKeys(ListCommands commands);
    // The focus to the grid; its first row made current when none is.
    void goToGrid();

    QTableView *grid() const { return m_grid; }
    NavigationBar *navigation() const { return m_navigation; }
    QLineEdit *find() const { return m_find; }
    QLabel *count() const { return m_count; }

private:
    QDialog *m_screen;
    core::Prompter &m_prompter;
    QTableView *m_grid = nullptr;
    NavigationBar *m_navigation = nullptr;
    QLineEdit *m_find = nullptr;
    QLabel *m_count = nullptr;
    QPushButton *m_exit = nullptr;
};

} // namespace tavo::widgets
