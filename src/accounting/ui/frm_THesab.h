#pragma once
// The list of detailed accounts: search as you type, sort, move, add, edit, delete, print, and a
// double click that opens the account's ledger. Keys: the list keys (see setUpListKeys), F2 printing.
#include "accounting/Accounts.h"
#include "core/ui/ScreenRegistry.h"
#include "widgets/ListScreenFrame.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QRadioButton;

namespace tavo::ui {

class AccountListModel;

class frm_THesab : public QDialog {
    Q_OBJECT
public:
    // registry: where the ledger screen is looked up (the program's registry by default).
    explicit frm_THesab(ScreenContext &context, const ScreenRegistry *registry = nullptr);

    QTableView *grid() const { return m_frame.grid(); }
    AccountListModel *model() const { return m_model; }
    // The code of the current row, or 0.
    qint64 currentCode() const;

    // What the add and edit buttons open; tests replace them to drive the forms themselves.
    // Each returns the code saved, or 0 when nothing was saved.
    using FormOpener = std::function<qint64(qint64 code)>;
    void setFormOpeners(FormOpener add, FormOpener edit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reload(qint64 selectCode);
    void applyView(qint64 keepCode);
    void selectCode(qint64 code);
    accounting::AccountSearchField searchField() const;
    void updateButtons();

    void addAccount();
    void editAccount();
    void deleteAccount();
    void printList();
    void openLedger();

    ScreenContext &m_context;
    const ScreenRegistry &m_registry;
    accounting::Accounts m_accounts;
    FormOpener m_openAdd;
    FormOpener m_openEdit;

    widgets::ListScreenFrame m_frame{this, m_context.prompter};
    AccountListModel *m_model;
    QComboBox *m_sort;
    QRadioButton *m_options[4];
    QPushButton *m_add;
    QPushButton *m_edit;
    QPushButton *m_delete;
    QPushButton *m_print;
};

} // namespace tavo::ui
