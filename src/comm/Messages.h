#pragma once
// Messages between the users of the office. Every seat works on the same database: a message is
// delivered by writing its rows, and the recipient's seat finds it on its next poll.
//
// A sent message is two rows written in one transaction: the sender's copy in tbl_Message_Sent and
// the recipient's in tbl_Message_Receive. A draft is a sender's row only (Draft true); it keeps its
// recipient's user ID as well as the name. Each side deletes only its own copy.
//
// Every call acts for one user (the one logged in on this seat) and touches that user's rows only:
// a row of another user is "not found". Sending needs the user's M_Sent and deleting M_Del, both
// read from the user's row inside the same transaction (a row that cannot be read refuses).
//
// The arrival pop-up marks its message shown with one conditional update: of two seats of the same
// user polling at the same moment, only the one whose update changed the row shows the message.
#include "db/Database.h"
#include "report/Report.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace tavo::comm {

// A user as the recipient list shows it: User_Name (one blank + the name) and the key.
struct MessageUser {
    qint64 id = 0;
    QString name;
};

// One tbl_Message_Sent row; texts as stored.
struct SentMessage {
    qint64 id = 0;
    qint64 recipientId = 0;   // ID_Girande; 0 when no user of that name was known
    QString sender;           // Frestande: one blank + the sender's name
    QString recipient;        // Girande: the recipient's User_Name
    QString date;             // S_Date: one blank + "yyyy/mm/dd"
    QString time;             // S_Time: one blank + "hh:mm:ss"
    QString text;             // Matn
    bool draft = false;
};

// One tbl_Message_Receive row; texts as stored.
struct ReceivedMessage {
    qint64 id = 0;
    QString sender;           // Frestande
    QString recipient;        // Girande
    QString text;             // Matn
    bool shown = false;       // M_State 1
    QString date;             // R_Date: one blank + "yyyy/mm/dd", empty until shown
    QString time;             // R_Time
};

// The mailbox's folders.
enum class Folder { Received, Sent, Drafts };

// What the new-message form hands over: the chosen recipient and the text.
struct Outgoing {
    qint64 recipientId = 0;
    QString text;
};

class Messages {
public:
    Messages(db::Database &db, qint64 userId) : m_db(db), m_userId(userId) {}

    // Every user, in the order of their keys (a user may write to himself).
    Result<QList<MessageUser>> recipients() const;

    // Sends: the sender's row and the recipient's unread row, both or neither. Returns the sent
    // row's ID.
    Result<qint64> send(const Outgoing &message, const QDateTime &now = QDateTime::currentDateTime());
    // Keeps a draft (the sender's row only). Returns its ID.
    Result<qint64> saveDraft(const Outgoing &message, const QDateTime &now = QDateTime::currentDateTime());
    // Stores the changed draft again.
    Status updateDraft(qint64 draftId, const Outgoing &message, const QDateTime &now = QDateTime::currentDateTime());
    // Sends the draft: its row becomes the sent row (new recipient, text, date and time) and the
    // recipient's row is written, both or neither. A draft that another seat of the same user sent
    // or deleted meanwhile is refused.
    Status sendDraft(qint64 draftId, const Outgoing &message, const QDateTime &now = QDateTime::currentDateTime());

    // The folder's rows: received by R_Date, sent by S_Date (then by time and number).
    Result<QList<ReceivedMessage>> received() const;
    Result<QList<SentMessage>> sent(Folder folder) const;   // Folder::Sent or Folder::Drafts
    Result<ReceivedMessage> receivedMessage(qint64 id) const;
    Result<SentMessage> sentMessage(qint64 id) const;

    // Deletes this user's row of the folder; the other side's copy stays.
    Status remove(Folder folder, qint64 id);

    // Marks the message shown, with the date and time, when it is this user's and still unshown.
    // The message when this call marked it; nothing when another seat did so first.
    Result<std::optional<ReceivedMessage>> markShown(qint64 id, const QDateTime &now = QDateTime::currentDateTime());

    static QString deleteQuestion() { return QStringLiteral("کليـه اطلاعات اين پيام حذف مي شود آيا مطمئن هستيد؟"); }
    static QString notFoundMessage() { return QStringLiteral("اين پيام پيدا نشد؛ شايد از سيستم ديگري حذف شده باشد."); }
    static QString draftGoneMessage()
    {
        return QStringLiteral("اين پيش نويس در همين فاصله از سيستم ديگري ارسال يا حذف شده است و چيزي ثبت نشد.");
    }
    static QString noRecipientMessage() { return QStringLiteral("گيرنده پيام در فهرست کاربران پيدا نشد."); }
    static QString emptyTextMessage() { return QStringLiteral("متن پيام را بنويسيد."); }
    static QString mayNotSendMessage() { return QStringLiteral("شما اجازه ارسال پيام نداريد."); }
    static QString mayNotDeleteMessage() { return QStringLiteral("شما اجازه حذف پيام نداريد."); }

    // Tests interrupt a save between its rows: the hook runs after each step ("sent", "received")
    // and a failure it returns rolls the whole save back.
    using StepHook = std::function<Status(const QString &step)>;
    void setStepHook(StepHook hook) { m_hook = std::move(hook); }

private:
    struct Parties {
        QString sender;      // one blank + the trimmed sender's name
        MessageUser recipient;
    };
    // Inside the save's transaction: the user may send, the recipient exists, the text is not empty.
    Result<Parties> checkOutgoing(const Outgoing &message);
    Status requirePermission(const QString &key, const QString &refusal);
    Result<qint64> insertSent(const Parties &parties, const QString &text, bool draft, const QDateTime &now);
    Status insertReceived(const Parties &parties, const QString &text);
    Status rewriteDraft(qint64 draftId, const Parties &parties, const QString &text, bool draft, const QDateTime &now);
    Status step(const QString &name) { return m_hook ? m_hook(name) : Status::success(); }

    db::Database &m_db;
    qint64 m_userId;
    StepHook m_hook;
};

// The mailbox's list print: the folder's rows as the grid shows them, on the layout
// "Message-Receive" (received) or "Message-Sent" (sent and drafts).
report::ReportRequest folderReport(Folder folder, const QList<ReceivedMessage> &received,
                                   const QList<SentMessage> &sent, const QString &userName);
QString folderTitle(Folder folder);

} // namespace tavo::comm
