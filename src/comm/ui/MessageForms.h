#pragma once
// Writing and reading one message:
//   frm_New_Msg   a new message: the recipient DCombo, the text T1, cmd_Sent "ارسال پيام",
//                 cmd_Draft "پيش نويس", cmd_Cancel "انصراف". Send and draft are enabled only while
//                 a recipient is chosen and the text is not empty.
//   frm_DRF_Sent  the same form on a stored draft: send sends it, draft stores the changes.
//   frm_View_Msg  one message of the mailbox, read only: the recipient (sent, drafts) or the
//                 sender (received) and the text. Reading it there does not mark it shown.
#include "comm/Messages.h"
#include "core/Prompter.h"
#include "core/Session.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tavo::ui {

class frm_New_Msg : public QDialog {
    Q_OBJECT
public:
    // A new message, to the given user when recipientId is not 0.
    frm_New_Msg(core::Session &session, core::Prompter &prompter, QWidget *parent = nullptr, qint64 recipientId = 0);
    // The stored draft (frm_DRF_Sent).
    frm_New_Msg(const comm::SentMessage &draft, core::Session &session, core::Prompter &prompter,
                QWidget *parent = nullptr);

    // The user chosen in DCombo, 0 when none.
    qint64 recipientId() const;

public Q_SLOTS:
    void sendMessage();   // cmd_Sent
    void keepDraft();     // cmd_Draft

private:
    void buildUi();
    void chooseRecipient(qint64 userId, const QString &name);
    void updateButtons();
    comm::Outgoing outgoing() const;

    core::Session &m_session;
    core::Prompter &m_prompter;
    qint64 m_draftId = 0;
    QComboBox *m_recipient;   // DCombo
    QPlainTextEdit *m_text;   // T1
    QPushButton *m_send;      // cmd_Sent
    QPushButton *m_draft;     // cmd_Draft
};

// Opens frm_New_Msg and waits for it; true when something was sent or kept as a draft.
bool openNewMessage(core::Session &session, core::Prompter &prompter, QWidget *parent, qint64 recipientId = 0);

class frm_View_Msg : public QDialog {
    Q_OBJECT
public:
    // Reads the message of the folder; false (after telling why) when it cannot be read.
    static bool open(comm::Folder folder, qint64 id, core::Session &session, core::Prompter &prompter, QWidget *parent);

    frm_View_Msg(comm::Folder folder, const QString &name, const QString &when, const QString &text,
                 QWidget *parent = nullptr);
};

} // namespace tavo::ui
