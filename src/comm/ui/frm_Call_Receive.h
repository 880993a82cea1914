#pragma once
// The log of received calls: searched by caller name, number or date, one call or the whole log
// deleted, and printed.
#include "comm/CallLog.h"
#include "core/ui/ScreenRegistry.h"
#include "report/Report.h"
#include "widgets/ListScreenFrame.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QPushButton;
class QTableView;

namespace tavo::widgets {
class RecordTableModel;
}

namespace tavo::ui {

class frm_Call_Receive : public QDialog {
    Q_OBJECT
public:
    explicit frm_Call_Receive(ScreenContext &context);

    // The printout of the listed calls; tests write it to PDF instead of showing it.
    std::function<void(const report::ReportRequest &)> showReport;
    report::ReportRequest printRequest() const;

private:
    void buildUi();
    void reload(qint64 selectId = 0);
    void updateButtons();
    void removeCall();
    void removeAll();
    qint64 currentId() const;

    core::Session &m_session;
    core::Prompter &m_prompter;
    comm::CallLog m_log;
    QList<comm::LoggedCall> m_calls;
    widgets::ListScreenFrame m_frame{this, m_prompter};
    widgets::RecordTableModel *m_model = nullptr;
    QComboBox *m_field = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_deleteAll = nullptr;
    QPushButton *m_print = nullptr;
};

} // namespace tavo::ui
