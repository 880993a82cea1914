#pragma once
// The insurance reminder windows: frm_Bime_Badane (hull insurance) and frm_Bime_Sales (liability
// insurance) list the drivers whose insurance expires by the limit date, expired ones included.
#include "core/Session.h"
#include "records/InsuranceReminders.h"

#include <QDialog>

class QLabel;
class QTableView;

namespace tavo::widgets {
class RecordTableModel;
}

namespace tavo::ui {

class InsuranceReminderWindow : public QDialog {
    Q_OBJECT
public:
    // limit: the last expiry date listed, "yyyy/mm/dd".
    InsuranceReminderWindow(records::Insurance kind, const QString &limit, core::Session &session,
                            QWidget *parent = nullptr);

    QTableView *grid() const { return m_grid; }
    const QList<records::InsuranceDue> &drivers() const { return m_due; }

private:
    QList<records::InsuranceDue> m_due;
    widgets::RecordTableModel *m_model;
    QTableView *m_grid;
};

} // namespace tavo::ui
