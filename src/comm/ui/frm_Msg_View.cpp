/*
 * Pops up one newly received message with its sender, time and text, plays a sound, and blinks an
 * envelope picture until it is closed. announce marks the message as shown through comm::Messages
 * and builds the pop-up only when a message came back. The reply button looks up the sender's user
 * ID by name, closes the pop-up, and then opens a new message to that user through the stored
 * reply function.
 */
#include "comm/ui/frm_Msg_View.h"

#include "comm/ui/MessageForms.h"
#include "comm/ui/Sounds.h"
#include "core/ui/MainWindowIcons.h"
#include "util/VisualText.h"
#include "widgets/CommandButton.h"
#include "widgets/FormParts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tavo::ui {

namespace {

constexpr int BlinkIntervalMs = 500;

} // namespace

frm_Msg_View::frm_Msg_View(const comm::ReceivedMessage &message, core::Session &session, core::Prompter &prompter,
                           QWidget *parent)
    : QDialog(parent), m_message(message), m_session(session), m_prompter(prompter)
{
    setObjectName(QStringLiteral("frm_Msg_View"));
    setWindowTitle(QStringLiteral("پيام جديد"));
    setLayoutDirection(Qt::RightToLeft);
    // It must take clicks even while another screen waits for its answer.
    setWindowModality(Qt::ApplicationModal);
    // With this attribute, close() is what frees the pop-up that announce created with new.
    setAttribute(Qt::WA_DeleteOnClose);

    m_envelope = new QLabel(this);
    m_envelope->setObjectName(QStringLiteral("Pic_MSG"));
    m_envelope->setPixmap(commandIcon(QStringLiteral("cmd_MSG")).pixmap(48, 48));
    m_envelope->setFixedSize(52, 52);
    // The envelope keeps its place while it is hidden.
    QSizePolicy keep = m_envelope->sizePolicy();
    // Without this, hiding the envelope on every blink would collapse its place in the layout and
    // shift the labels back and forth.
    keep.setRetainSizeWhenHidden(true);
    m_envelope->setSizePolicy(keep);

    auto *sender = new QLabel(visualtext::shown(message.sender.trimmed()), this);
    sender->setObjectName(QStringLiteral("LFerestande"));
    sender->setStyleSheet(QStringLiteral("font-weight: bold;"));
    auto *when = new QLabel(visualtext::leftToRight(message.date.trimmed() + QStringLiteral("  ") + message.time.trimmed()), this);
    when->setObjectName(QStringLiteral("LDate"));

    auto *text = new QPlainTextEdit(message.text, this);
    text->setObjectName(QStringLiteral("T1"));
    text->setReadOnly(true);
    text->setMinimumSize(340, 130);

    auto *head = new QGridLayout;
    head->addWidget(m_envelope, 0, 0, 2, 1);
    head->addWidget(widgets::fieldCaption(QStringLiteral(": فرستنده"), this), 0, 1);
    head->addWidget(sender, 0, 2);
    head->addWidget(widgets::fieldCaption(QStringLiteral(": زمان دريافت"), this), 1, 1);
    head->addWidget(when, 1, 2);
    head->setColumnStretch(2, 1);

    m_reply = widgets::commandButton(QStringLiteral("cmd_New"), QStringLiteral("پاسخ"), this);
    auto *exit = widgets::commandButton(QStringLiteral("cmd_Exit"), QStringLiteral("خروج"), this);
    m_reply->setEnabled(!session.closedYear && session.can(QStringLiteral("M_Sent")));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_reply);
    buttons->addWidget(exit);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(text, 1);
    layout->addLayout(buttons);

    m_blink = new QTimer(this);
    m_blink->setObjectName(QStringLiteral("Timer1"));
    m_blink->setInterval(BlinkIntervalMs);
    // Each 500 ms tick flips the envelope's visibility, so it shows for half a second and hides
    // for half a second.
    connect(m_blink, &QTimer::timeout, this, [this] { m_envelope->setVisible(!m_envelope->isVisible()); });
    m_blink->start();

    // Runs after the pop-up has closed, so it keeps what it needs rather than the pop-up itself.
    reply = [&session, &prompter, owner = QPointer<QWidget>(parent)](qint64 senderId) {
        openNewMessage(session, prompter, owner, senderId);
    };
    connect(m_reply, &QPushButton::clicked, this, &frm_Msg_View::replyToSender);
    connect(exit, &QPushButton::clicked, this, &QDialog::close);
    exit->setFocus();
    playSound(QStringLiteral("Message"), this);
}

frm_Msg_View *frm_Msg_View::announce(qint64 messageId, core::Session &session, core::Prompter &prompter, QWidget *parent)
{
    // Fails on a read error; succeeds with nothing when there is no message to show, and then no
    // pop-up is made and nothing is reported.
    auto marked = comm::Messages(session.db(), session.userId).markShown(messageId);
    if (!marked) {
        prompter.error(marked.message());
        return nullptr;
    }
    if (!marked.value())
        return nullptr;
    // The pop-up frees itself when closed, so the returned pointer is valid only until then.
    auto *popup = new frm_Msg_View(*marked.value(), session, prompter, parent);
    popup->show();
    popup->raise();
    popup->activateWindow();
    return popup;
}

void frm_Msg_View::replyToSender()
{
    if (!m_reply->isEnabled())
        return;
    // The sender by name: the received copy keeps the name only.
    qint64 senderId = 0;
    // Matches on the trimmed name and stops at the first match; when no user matches or the list
    // cannot be read, the reply goes out with ID 0.
    if (auto users = comm::Messages(m_session.db(), m_session.userId).recipients())
        for (const comm::MessageUser &u : users.value())
            if (u.name.trimmed() == m_message.sender.trimmed()) {
                senderId = u.id;
                break;
            }
    // A copy of the function is taken before close(), so the call below relies on nothing held by
    // this pop-up.
    auto answer = reply;
    close();
    answer(senderId);
}

} // namespace tavo::ui
