#pragma once
// The list of fiscal years: choose the default year, delete a year, open the new-year screen.
#include "core/FiscalYearList.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "widgets/ItemListModel.h"

#include <QDialog>

class QPushButton;
class QTableView;

namespace tavo::ui {

using FiscalYearModel = widgets::ItemListModel<core::FiscalYearEntry>;

class frm_Sal_Mali : public QDialog {
    Q_OBJECT
public:
    frm_Sal_Mali(db::Database &settings, core::Session &session, core::Prompter &prompter,
                 QWidget *parent = nullptr);

    QTableView *grid() const { return m_grid; }

Q_SIGNALS:
    // The default year changed (chosen here, or a new year made): the program must end and be
    // started again.
    void restartRequired();

private:
    void reload(qint64 selectId = 0);
    const core::FiscalYearEntry *selected() const;
    void makeDefault();
    void deleteYear();
    void openNewYear();
    void updateButtons();

    db::Database &m_settings;
    core::FiscalYearList m_list;
    core::Session &m_session;
    core::Prompter &m_prompter;
    FiscalYearModel *m_model;
    QTableView *m_grid;
    QPushButton *m_add;
    QPushButton *m_default;
    QPushButton *m_delete;
};

} // namespace tavo::ui
