#pragma once
// The telephone book list: search by one of five fields, sort (kept in tbl_Setting.TelBook_Sort),
// browse with the navigation buttons, add, edit, delete, the groups and the two printouts. Keys: the
// list keys (see setUpListKeys), F2 opening the choice of printout.
#include "core/Prompter.h"
#include "core/Session.h"
#include "records/TelBook.h"
#include "report/Report.h"
#include "widgets/ListScreenFrame.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QPushButton;

namespace tavo::widgets {
class RecordTableModel;
} // namespace tavo::widgets

namespace tavo::ui {

enum class TelBookLayout;

class frm_Telbook : public QDialog {
    Q_OBJECT
public:
    frm_Telbook(core::Session &session, core::Prompter &prompter, QWidget *parent = nullptr);

    QTableView *grid() const { return m_frame.grid(); }
    qint64 currentId() const;
    // The contacts as the list shows them now, in its order.
    const QList<records::Contact> &shown() const { return m_contacts; }

    // What the contact dialogs and the group register do; tests replace them with their own.
    std::function<qint64(frm_Telbook &)> addContact;                      // returns the saved ID or 0
    std::function<qint64(frm_Telbook &, const records::Contact &)> editContact;
    std::function<void(frm_Telbook &)> openGroups;
    std::function<void(const report::ReportRequest &)> showReport;

private:
    void buildUi();
    void reload(qint64 selectId = 0);
    void updateButtons();
    void add();
    void edit();
    void removeContact();
    void groups();
    void print(TelBookLayout layout);

    records::TelBook m_book;
    core::Session &m_session;
    core::Prompter &m_prompter;
    QList<records::Contact> m_contacts;

    widgets::ListScreenFrame m_frame{this, m_prompter};
    widgets::RecordTableModel *m_model = nullptr;
    QComboBox *m_field = nullptr;    // Cbo
    QComboBox *m_sort = nullptr;     // Cbo1
    QPushButton *m_add = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_groups = nullptr;
    QPushButton *m_print = nullptr;
};

} // namespace tavo::ui
