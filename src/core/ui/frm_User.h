#pragma once
// The users of the office: a grid over tbl_Users with new, edit, delete and permissions. After any
// of them the selection returns to the user last worked on.
#include "core/Prompter.h"
#include "core/Session.h"
#include "core/Users.h"
#include "widgets/ItemListModel.h"

#include <QDialog>

class QPushButton;
class QTableView;

namespace tavo::ui {

using UserListModel = widgets::ItemListModel<core::UserSummary>;

class frm_User : public QDialog {
    Q_OBJECT
public:
    frm_User(core::Session &session, core::Prompter &prompter, QWidget *parent = nullptr);

    QTableView *grid() const { return m_grid; }
    UserListModel *model() const { return m_model; }
    // The selected user's ID, 0 when none.
    qint64 selectedId() const;
    bool selectUser(qint64 id);
    qint64 lastWorkedOn() const { return m_lastWorkedOn; }

private:
    void reload();
    void addUser();
    void editUser();
    void deleteUser();
    void editPermissions();
    // Shows a form of this screen (window-modal) and comes back to the list when it closes.
    void openForm(QDialog *form, qint64 userId);
    void updateButtons();

    core::Session &m_session;
    core::Prompter &m_prompter;
    UserListModel *m_model;
    QTableView *m_grid;
    QList<QPushButton *> m_rowButtons;
    qint64 m_lastWorkedOn = 0;
};

} // namespace tavo::ui
