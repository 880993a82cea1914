/*
 * Provides two dialogs: frm_New_Msg writes a new message or edits a stored draft, and frm_View_Msg
 * shows one message read only. frm_New_Msg fills its recipient list in buildUi, then
 * chooseRecipient picks the first user. updateButtons keeps send and draft enabled only while a
 * recipient and non-blank text exist, and both actions pick the new-message or stored-draft call
 * by m_draftId. frm_View_Msg::open reads the message first and builds the viewer only if that
 * succeeds.
 */
#include "comm/ui/MessageForms.h"

#include "util/VisualText.h"
#include "widgets/CommandButton.h"
#include "widgets/FormKeys.h"
#include "widgets/FormParts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavo::ui {

frm_New_Msg::frm_New_Msg(core::Session &session, core::Prompter &prompter, QWidget *parent, qint64 recipientId)
    : QDialog(parent), m_session(session), m_prompter(prompter)
{
    setObjectName(QStringLiteral("frm_New_Msg"));
    setWindowTitle(QStringLiteral("پيام جديد"));
    buildUi();
    // No name is passed, so a recipientId of 0 leaves no recipient chosen.
    chooseRecipient(recipientId, {});
    m_recipient->setFocus();
}

// A nonzero m_draftId makes send and draft act on this stored draft instead of creating a new
// message.
frm_New_Msg::frm_New_Msg(const comm::SentMessage &draft, core::Session &session, core::Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_draftId(draft.id)
{
    setObjectName(QStringLiteral("frm_DRF_Sent"));
    setWindowTitle(QStringLiteral("ارسال پيش نويس"));
    buildUi();
    // A draft names its recipient by user ID; one stored without it is found by name.
    chooseRecipient(draft.recipientId, draft.recipient);
    m_text->setPlainText(draft.text);
    m_text->setFocus();
}

void frm_New_Msg::buildUi()
{
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);

    m_recipient = new QComboBox(this);
    m_recipient->setObjectName(QStringLiteral("DCombo"));
    m_recipient->setMinimumWidth(220);
    // A list that cannot be read is reported and leaves the combo empty, so send and draft can
    // never become enabled.
    if (auto users = comm::Messages(m_session.db(), m_session.userId).recipients()) {
        for (const comm::MessageUser &u : users.value())
            m_recipient->addItem(visualtext::shown(u.name.trimmed()), u.id);
    } else {
        m_prompter.error(users.message());
    }
    // No user is chosen until chooseRecipient picks one.
    m_recipient->setCurrentIndex(-1);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("T1"));
    // Tab moves focus out of the text instead of typing a tab character.
    m_text->setTabChangesFocus(true);
    m_text->setMinimumSize(380, 150);

    auto *grid = new QGridLayout;
    grid->addWidget(widgets::fieldCaption(QStringLiteral(": نام گيرنده"), this), 0, 0);
    grid->addWidget(m_recipient, 0, 1, Qt::AlignLeading);
    grid->addWidget(widgets::fieldCaption(QStringLiteral(": متن پيام"), this), 1, 0, Qt::AlignTop);
    grid->addWidget(m_text, 1, 1);
    grid->setColumnStretch(1, 1);

    m_send = widgets::commandButton(QStringLiteral("cmd_Sent"), QStringLiteral("ارسال پيام"), this);
    m_draft = widgets::commandButton(QStringLiteral("cmd_Draft"), QStringLiteral("پيش نويس"), this);
    auto *cancel = widgets::commandButton(QStringLiteral("cmd_Cancel"), QStringLiteral("انصراف"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {m_send, m_draft, cancel}) {
        b->setMinimumWidth(100);
        buttons->addWidget(b);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 12);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);

    connect(m_recipient, &QComboBox::currentIndexChanged, this, &frm_New_Msg::updateButtons);
    connect(m_text, &QPlainTextEdit::textChanged, this, &frm_New_Msg::updateButtons);
    connect(m_send, &QPushButton::clicked, this, &frm_New_Msg::sendMessage);
    connect(m_draft, &QPushButton::clicked, this, &frm_New_Msg::keepDraft);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    widgets::setUpFormKeys(this, m_send, cancel);
    updateButtons();
}

void frm_New_Msg::chooseRecipient(qint64 userId, const QString &name)
{
    // Example: user 7 stored at index 2 gives 2. A userId of 0, or one not listed, falls back to
    // the name in its shown form; with a blank name the index stays -1 and nothing is chosen.
    int index = userId ? m_recipient->findData(userId) : -1;
    if (index < 0 && !name.trimmed().isEmpty())
        index = m_recipient->findText(visualtext::shown(name.trimmed()));
    m_recipient->setCurrentIndex(index);
}

qint64 frm_New_Msg::recipientId() const
{
    // Index -1 means no choice and yields 0, which every caller reads as no recipient.
    return m_recipient->currentIndex() < 0 ? 0 : m_recipient->currentData().toLongLong();
}

void frm_New_Msg::updateButtons()
{
    // Text made only of whitespace does not count.
    const bool ready = recipientId() != 0 && !m_text->toPlainText().trimmed().isEmpty();
    m_send->setEnabled(ready);
    m_draft->setEnabled(ready);
}

comm::Outgoing frm_New_Msg::outgoing() const
{
    return {recipientId(), m_text->toPlainText()};
}

void frm_New_Msg::sendMessage()
{
    // A call that comes while the button is disabled does nothing.
    if (!m_send->isEnabled())
        return;
    comm::Messages messages(m_session.db(), m_session.userId);
    // A draft is sent through sendDraft with its ID; otherwise a new message is sent. On failure
    // the dialog stays open and the text is kept.
    const Status s = m_draftId ? messages.sendDraft(m_draftId, outgoing()) : messages.send(outgoing()).status();
    if (!s) {
        m_prompter.error(s.message());
        return;
    }
    accept();
}

void frm_New_Msg::keepDraft()
{
    if (!m_draft->isEnabled())
        return;
    comm::Messages messages(m_session.db(), m_session.userId);
    // Stores changes to this draft, or saves a new draft; a failure keeps the dialog open.
    const Status s = m_draftId ? messages.updateDraft(m_draftId, outgoing()) : messages.saveDraft(outgoing()).status();
    if (!s) {
        m_prompter.error(s.message());
        return;
    }
    accept();
}

bool openNewMessage(core::Session &session, core::Prompter &prompter, QWidget *parent, qint64 recipientId)
{
    frm_New_Msg form(session, prompter, parent, recipientId);
    // True only after send or draft succeeded, since only they accept the dialog.
    return form.exec() == QDialog::Accepted;
}

bool frm_View_Msg::open(comm::Folder folder, qint64 id, core::Session &session, core::Prompter &prompter, QWidget *parent)
{
    comm::Messages messages(session.db(), session.userId);
    QString name, when, text;
    // Every folder other than Received is read as a sent message.
    if (folder == comm::Folder::Received) {
        auto m = messages.receivedMessage(id);
        if (!m) {
            prompter.error(m.message());
            return false;
        }
        name = m->sender;
        // Date and time are each trimmed and joined by two spaces, so date D and time T give "D
        // T".
        when = m->date.trimmed() + QStringLiteral("  ") + m->time.trimmed();
        text = m->text;
    } else {
        auto m = messages.sentMessage(id);
        if (!m) {
            prompter.error(m.message());
            return false;
        }
        name = m->recipient;
        when = m->date.trimmed() + QStringLiteral("  ") + m->time.trimmed();
        text = m->text;
    }
    frm_View_Msg view(folder, name, when, text, parent);
    view.exec();
    return true;
}

frm_View_Msg::frm_View_Msg(comm::Folder folder, const QString &name, const QString &when, const QString &text,
                           QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_View_Msg"));
    setWindowTitle(QStringLiteral("نمايش پيام"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);

    const bool received = folder == comm::Folder::Received;
    auto *nameLabel = new QLabel(visualtext::shown(name.trimmed()), this);
    nameLabel->setObjectName(QStringLiteral("LName"));
    nameLabel->setStyleSheet(QStringLiteral("font-weight: bold;"));
    auto *whenLabel = new QLabel(visualtext::leftToRight(when.trimmed()), this);
    whenLabel->setObjectName(QStringLiteral("LDate"));
    auto *body = new QPlainTextEdit(text, this);
    body->setObjectName(QStringLiteral("T1"));
    body->setReadOnly(true);
    body->setMinimumSize(380, 150);

    auto *grid = new QGridLayout;
    // The captions name the sender for received messages and the recipient otherwise.
    grid->addWidget(widgets::fieldCaption(received ? QStringLiteral(": فرستنده") : QStringLiteral(": گيرنده"), this), 0, 0);
    grid->addWidget(nameLabel, 0, 1);
    grid->addWidget(widgets::fieldCaption(received ? QStringLiteral(": زمان دريافت") : QStringLiteral(": زمان ارسال"), this),
                    1, 0);
    grid->addWidget(whenLabel, 1, 1);
    grid->addWidget(body, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    auto *exit = widgets::commandButton(QStringLiteral("cmd_Exit"), QStringLiteral("خروج  (Esc)"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(exit);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 12);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
    // Exit only rejects, so viewing changes nothing.
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    exit->setFocus();
}

} // namespace tavo::ui
