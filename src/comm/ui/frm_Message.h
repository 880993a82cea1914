#pragma once
// The mailbox: the folders received (LD/PD "دريافت شده"), sent (LE/PE "ارسال شده") and drafts
// (LP/PP "پيش نويس"), chosen by a click on the caption or the picture (the chosen caption is
// highlighted); received messages in DataGrid, sent messages and drafts in DataGrid1. Commands:
// cmd_New (with M_Sent), cmd_View, cmd_Sent (drafts only: opens frm_DRF_Sent), cmd_Del (with
// M_Del; this side's copy only) and cmd_Print (the folder's list). View, send, delete and print
// need a row in the shown folder. The mailbox reads its folder again whenever it becomes active,
// so a message that arrives meanwhile is listed.
#include "comm/Messages.h"
#include "core/Prompter.h"
#include "core/Session.h"

#include <QDialog>
#include <array>

class QLabel;
class QPushButton;
class QTableView;

namespace tavo::widgets {
class RecordTableModel;
}

namespace tavo::ui {

class frm_Message : public QDialog {
    Q_OBJECT
public:
    frm_Message(core::Session &session, core::Prompter &prompter, QWidget *parent = nullptr);

    comm::Folder folder() const { return m_folder; }
    QTableView *receivedGrid() const { return m_receivedGrid; }   // DataGrid
    QTableView *sentGrid() const { return m_sentGrid; }           // DataGrid1
    // The ID of the shown folder's current row, 0 when there is none.
    qint64 currentId() const;

public Q_SLOTS:
    void showFolder(comm::Folder folder);
    // Reads the shown folder again; a folder that cannot be read is told (unless quiet) and shown empty.
    void reload(bool quiet = false);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildUi();
    void updateButtons();
    void newMessage();
    void viewMessage();
    void sendDraft();
    void deleteMessage();
    void printFolder();
    QTableView *shownGrid() const;
    widgets::RecordTableModel *shownModel() const;

    core::Session &m_session;
    core::Prompter &m_prompter;
    comm::Folder m_folder = comm::Folder::Received;
    QList<comm::ReceivedMessage> m_received;
    QList<comm::SentMessage> m_sent;   // of the sent or the drafts folder, whichever is shown

    std::array<QLabel *, 3> m_captions{};   // LD, LE, LP
    std::array<QLabel *, 3> m_pictures{};   // PD, PE, PP
    widgets::RecordTableModel *m_receivedModel = nullptr;
    widgets::RecordTableModel *m_sentModel = nullptr;
    QTableView *m_receivedGrid = nullptr;
    QTableView *m_sentGrid = nullptr;
    QLabel *m_count = nullptr;
    QPushButton *m_new = nullptr;
    QPushButton *m_view = nullptr;
    QPushButton *m_send = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_print = nullptr;
};

} // namespace tavo::ui
