#pragma once
// The pop-up that announces a newly arrived message: the sender (LFerestande), the text, the
// chime, and the envelope Pic_MSG blinking while it is open. cmd_New (reply, with the user's
// M_Sent) closes it and opens a new message to the sender; cmd_Exit closes it.
//
// It opens only for the seat that marked the message shown (see announce()): one user logged in
// on two seats sees each message once.
#include "comm/Messages.h"
#include "core/Prompter.h"
#include "core/Session.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QTimer;

namespace tavo::ui {

class frm_Msg_View : public QDialog {
    Q_OBJECT
public:
    frm_Msg_View(const comm::ReceivedMessage &message, core::Session &session, core::Prompter &prompter,
                 QWidget *parent = nullptr);

    // Marks the message shown and, when this seat's mark changed it, opens a pop-up for it (not
    // waiting; it closes itself). Null when another seat showed it first or it could not be
    // marked (the reason is told through the prompter).
    static frm_Msg_View *announce(qint64 messageId, core::Session &session, core::Prompter &prompter,
                                  QWidget *parent);

    // What reply does after the pop-up closed; tests replace it. Gets the sender's user ID (0 when
    // no user has that name any more).
    std::function<void(qint64 senderId)> reply;

private:
    void replyToSender();

    comm::ReceivedMessage m_message;
    core::Session &m_session;
    core::Prompter &m_prompter;
    QLabel *m_envelope;     // Pic_MSG
    QTimer *m_blink;
    QPushButton *m_reply;   // cmd_New
};

} // namespace tavo::ui
