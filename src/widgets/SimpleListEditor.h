#pragma once
// The editor screen of every one-table register (senders, receivers, origins, destinations, units,
// vehicle types, telephone-book groups): a name box T1 and up to three more boxes, a grid of the
// rows and the buttons new / edit / delete / save / cancel / search / exit. What differs between
// the registers is the SimpleListConfig it is given.
//
// Browsing: the boxes show the current grid row and are disabled. Adding or editing: the boxes are
// enabled, only save and cancel act (save while T1 holds a name), F3 in T1 filters the grid by the
// name typed. Searching (search pressed while browsing): T1 takes the text and the grid follows
// each key; Enter keeps the result, Esc brings every row back. Keys: the list keys (Ins new, Enter on
// the grid or F4 edit, Del on the grid delete, F3 search); in the boxes Enter moves to the next box
// and saves from the last one; F2 saves; Esc cancels a change or closes the screen.
#include "core/Prompter.h"
#include "core/Session.h"
#include "records/SimpleList.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableView;

namespace tavo::widgets {

class RecordTableModel;

class SimpleListEditor : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Browse, Adding, Editing, Searching };

    SimpleListEditor(records::SimpleListConfig config, core::Session &session, core::Prompter &prompter,
                     QWidget *parent = nullptr);

    Mode mode() const { return m_mode; }
    QTableView *grid() const { return m_grid; }
    // The ID of the grid's current row, 0 when there is none.
    qint64 currentId() const;
    // Makes the row of this ID current (browsing only); false when it is not listed.
    bool selectId(qint64 id);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void reload(qint64 selectId = 0);
    void showRows(const QList<records::ListRow> &rows, qint64 selectId);
    void showCurrentRow();
    void setMode(Mode mode);
    void updateButtons();
    QList<QLineEdit *> enabledBoxes() const;
    records::ListEntry entry() const;
    bool can(const QString &key) const;

    void startAdd();
    void startEdit();
    void save();
    void cancelChange();
    void removeRow();
    void find();
    void filterBy(const QString &text);
    void finishSearch();

    records::SimpleListService m_service;
    core::Session &m_session;
    core::Prompter &m_prompter;
    Mode m_mode = Mode::Browse;
    qint64 m_editingId = 0;

    RecordTableModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
    QLineEdit *m_name = nullptr;
    QList<QLineEdit *> m_boxes;   // T2.. in the order of the configuration
    QPushButton *m_add = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_find = nullptr;
    QPushButton *m_exit = nullptr;
};

} // namespace tavo::widgets
