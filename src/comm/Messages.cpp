/*
 * Implements the mailbox over shared tables: every read, delete and update is filtered by m_userId
 * in the ID1 column, so another user's row behaves as absent. Each write opens a db::Transaction
 * first, checks permission (and, for outgoing text, the recipient) inside it, then writes and
 * commits only when every step succeeded; any early return skips tx.commit(). Sending writes the
 * sender's row, calls step("sent"), writes the recipient's row and calls step("received"), so a
 * failing hook drops both.
 */
#include "comm/Messages.h"

#include "db/Query.h"
#include "db/Transaction.h"
#include "util/JalaliDate.h"

namespace tavo::comm {

namespace {

// Stored date form: one blank, then the Jalali rendering of now's date, as S_Date and R_Date hold
// it.
QString blankDate(const QDateTime &now)
{
    return QLatin1Char(' ') + modDate::toJalali(now.date());
}

// Same leading blank for the time, with two-digit fields: 9:05:07 is stored as " 09:05:07".
QString blankTime(const QDateTime &now)
{
    return QLatin1Char(' ') + now.time().toString(QStringLiteral("hh:mm:ss"));
}

// Shared by every SELECT, so sentFrom and receivedFrom always find the columns they read by name.
const QString sentColumns = QStringLiteral("ID, ID_Girande, Frestande, Girande, S_Date, S_Time, Matn, Draft");
const QString receivedColumns = QStringLiteral("ID, Frestande, Girande, Matn, M_State, R_Date, R_Time");

SentMessage sentFrom(const db::Query &q)
{
    return {q.integer(QStringLiteral("ID")),     q.integer(QStringLiteral("ID_Girande")),
            q.text(QStringLiteral("Frestande")), q.text(QStringLiteral("Girande")),
            q.text(QStringLiteral("S_Date")),    q.text(QStringLiteral("S_Time")),
            q.text(QStringLiteral("Matn")),      q.boolean(QStringLiteral("Draft"))};
}

// Any nonzero M_State counts as shown; 0 is unread.
ReceivedMessage receivedFrom(const db::Query &q)
{
    return {q.integer(QStringLiteral("ID")),           q.text(QStringLiteral("Frestande")),
            q.text(QStringLiteral("Girande")),         q.text(QStringLiteral("Matn")),
            q.integer(QStringLiteral("M_State")) != 0, q.text(QStringLiteral("R_Date")),
            q.text(QStringLiteral("R_Time"))};
}

} // namespace

// Reads every user with no permission filter, the current user included; an empty table gives an
// empty list, not a failure.
Result<QList<MessageUser>> Messages::recipients() const
{
    db::Query q(m_db, QStringLiteral("SELECT ID, User_Name FROM tbl_Users ORDER BY ID"));
    if (!q.exec())
        return q.status();
    QList<MessageUser> users;
    while (q.next())
        users.append({q.integer(QStringLiteral("ID")), q.text(QStringLiteral("User_Name"))});
    return users;
}

// The column name must be spliced into the SQL because a column cannot be a bound parameter; only
// the user ID is bound. A missing user row and a false column both refuse, with the key named only
// in the log detail.
Status Messages::requirePermission(const QString &key, const QString &refusal)
{
    // The key comes from this file, never from typed text.
    db::Query q(m_db, QStringLiteral("SELECT %1 FROM tbl_Users WHERE ID = ?").arg(db::Dialect::ident(key)));
    q.bind(m_userId);
    if (!q.exec())
        return q.status();
    if (!q.next() || !q.boolean(key))
        return Status::failure(refusal, QStringLiteral("user %1 lacks %2").arg(m_userId).arg(key));
    return Status::success();
}

// Cheapest check first: a blank text fails before any query. One query then fetches both parties;
// when the user writes to himself the IN list repeats the ID and the single row fills both sender
// and recipient.
Result<Messages::Parties> Messages::checkOutgoing(const Outgoing &message)
{
    if (message.text.trimmed().isEmpty())
        return Status::failure(emptyTextMessage());
    if (Status s = requirePermission(QStringLiteral("M_Sent"), mayNotSendMessage()); !s)
        return s;
    Parties parties;
    db::Query q(m_db, QStringLiteral("SELECT ID, User_Name FROM tbl_Users WHERE ID IN (?, ?)"));
    q.bind(m_userId).bind(message.recipientId);
    if (!q.exec())
        return q.status();
    bool recipientFound = false;
    while (q.next()) {
        const qint64 id = q.integer(QStringLiteral("ID"));
        const QString name = q.text(QStringLiteral("User_Name"));
        if (id == m_userId)
            parties.sender = QLatin1Char(' ') + name.trimmed();
        if (id == message.recipientId) {
            parties.recipient = {id, name};
            recipientFound = true;
        }
    }
    // Only the recipient needs checking here, since requirePermission has already refused a user
    // whose row cannot be read.
    if (!recipientFound)
        return Status::failure(noRecipientMessage(), QStringLiteral("no user %1").arg(message.recipientId));
    return parties;
}

Result<qint64> Messages::insertSent(const Parties &parties, const QString &text, bool draft, const QDateTime &now)
{
    return db::insertRow(m_db, QStringLiteral("tbl_Message_Sent"),
                         {{QStringLiteral("ID1"), m_userId},
                          {QStringLiteral("Frestande"), parties.sender},
                          {QStringLiteral("Girande"), parties.recipient.name},
                          {QStringLiteral("ID_Girande"), parties.recipient.id},
                          {QStringLiteral("S_Date"), blankDate(now)},
                          {QStringLiteral("S_Time"), blankTime(now)},
                          {QStringLiteral("Matn"), text},
                          {QStringLiteral("Draft"), draft}});
}

Status Messages::insertReceived(const Parties &parties, const QString &text)
{
    // Written without reading its key back: on the office's server the recipient's copy is the
    // recipient's alone to read, its sender included.
    db::Query q(m_db, QStringLiteral("INSERT INTO tbl_Message_Receive (ID1, Frestande, Girande, Matn, M_State, R_Date, R_Time) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    // ID1 is the recipient's ID, so this row belongs to the recipient; it starts unread (M_State
    // 0) with empty R_Date and R_Time until markShown fills them.
    q.bind(parties.recipient.id).bind(parties.sender).bind(parties.recipient.name).bind(text).bind(0).bind(QString()).bind(QString());
    return q.exec() ? Status::success() : q.status();
}

Status Messages::rewriteDraft(qint64 draftId, const Parties &parties, const QString &text, bool draft, const QDateTime &now)
{
    // Only a draft of this user that is still a draft; a seat that sent or deleted it first wins.
    db::Query q(m_db, QStringLiteral("UPDATE tbl_Message_Sent SET Frestande = ?, Girande = ?, ID_Girande = ?, S_Date = ?, "
                                     "S_Time = ?, Matn = ?, Draft = ? WHERE ID = ? AND ID1 = ? AND Draft = ?"));
    q.bind(parties.sender).bind(parties.recipient.name).bind(parties.recipient.id).bind(blankDate(now)).bind(blankTime(now))
        .bind(text).bind(draft).bind(draftId).bind(m_userId).bind(true);
    if (!q.exec())
        return q.status();
    // Zero rows means a wrong ID, another user's row, or a row no longer a draft; returning here
    // skips the commit.
    if (q.rowsAffected() != 1)
        return Status::failure(draftGoneMessage(), QStringLiteral("draft %1 is no longer a draft of user %2").arg(draftId).arg(m_userId));
    return Status::success();
}

// checkOutgoing runs inside the transaction so the permission and recipient are read together with
// the writes. The returned ID is the sender's row, not the recipient's.
Result<qint64> Messages::send(const Outgoing &message, const QDateTime &now)
{
    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    auto parties = checkOutgoing(message);
    if (!parties)
        return parties.status();
    auto id = insertSent(parties.value(), message.text, false, now);
    if (!id)
        return id.status();
    if (Status s = step(QStringLiteral("sent")); !s)
        return s;
    if (Status s = insertReceived(parties.value(), message.text); !s)
        return s;
    if (Status s = step(QStringLiteral("received")); !s)
        return s;
    if (Status s = tx.commit(); !s)
        return s;
    return id.value();
}

// Same checks as send, M_Sent included, but only the sender's row is written, with Draft true, and
// no step hook runs.
Result<qint64> Messages::saveDraft(const Outgoing &message, const QDateTime &now)
{
    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    auto parties = checkOutgoing(message);
    if (!parties)
        return parties.status();
    auto id = insertSent(parties.value(), message.text, true, now);
    if (!id)
        return id.status();
    if (Status s = tx.commit(); !s)
        return s;
    return id.value();
}

Status Messages::updateDraft(qint64 draftId, const Outgoing &message, const QDateTime &now)
{
    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    auto parties = checkOutgoing(message);
    if (!parties)
        return parties.status();
    if (Status s = rewriteDraft(draftId, parties.value(), message.text, true, now); !s)
        return s;
    return tx.commit();
}

// The draft row itself becomes the sent row (Draft false, new date and time), so the draft's ID is
// now the sent message's ID; the recipient's row follows as in send.
Status Messages::sendDraft(qint64 draftId, const Outgoing &message, const QDateTime &now)
{
    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    auto parties = checkOutgoing(message);
    if (!parties)
        return parties.status();
    if (Status s = rewriteDraft(draftId, parties.value(), message.text, false, now); !s)
        return s;
    if (Status s = step(QStringLiteral("sent")); !s)
        return s;
    if (Status s = insertReceived(parties.value(), message.text); !s)
        return s;
    if (Status s = step(QStringLiteral("received")); !s)
        return s;
    return tx.commit();
}

Result<QList<ReceivedMessage>> Messages::received() const
{
    db::Query q(m_db, QStringLiteral("SELECT %1 FROM tbl_Message_Receive WHERE ID1 = ? ORDER BY R_Date, R_Time, ID").arg(receivedColumns));
    q.bind(m_userId);
    if (!q.exec())
        return q.status();
    QList<ReceivedMessage> rows;
    while (q.next())
        rows.append(receivedFrom(q));
    return rows;
}

// Folder::Drafts binds Draft true; any other value binds false and lists sent rows.
Result<QList<SentMessage>> Messages::sent(Folder folder) const
{
    db::Query q(m_db, QStringLiteral("SELECT %1 FROM tbl_Message_Sent WHERE Draft = ? AND ID1 = ? ORDER BY S_Date, S_Time, ID")
                          .arg(sentColumns));
    q.bind(folder == Folder::Drafts).bind(m_userId);
    if (!q.exec())
        return q.status();
    QList<SentMessage> rows;
    while (q.next())
        rows.append(sentFrom(q));
    return rows;
}

Result<ReceivedMessage> Messages::receivedMessage(qint64 id) const
{
    db::Query q(m_db, QStringLiteral("SELECT %1 FROM tbl_Message_Receive WHERE ID = ? AND ID1 = ?").arg(receivedColumns));
    q.bind(id).bind(m_userId);
    if (!q.exec())
        return q.status();
    if (!q.next())
        return Status::failure(notFoundMessage(), QStringLiteral("received message %1 of user %2").arg(id).arg(m_userId));
    return receivedFrom(q);
}

Result<SentMessage> Messages::sentMessage(qint64 id) const
{
    db::Query q(m_db, QStringLiteral("SELECT %1 FROM tbl_Message_Sent WHERE ID = ? AND ID1 = ?").arg(sentColumns));
    q.bind(id).bind(m_userId);
    if (!q.exec())
        return q.status();
    if (!q.next())
        return Status::failure(notFoundMessage(), QStringLiteral("sent message %1 of user %2").arg(id).arg(m_userId));
    return sentFrom(q);
}

// Sent and draft rows are also matched on Draft, so a request for Sent cannot delete a row that is
// still a draft. Only this user's copy goes.
Status Messages::remove(Folder folder, qint64 id)
{
    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    if (Status s = requirePermission(QStringLiteral("M_Del"), mayNotDeleteMessage()); !s)
        return s;
    const bool receivedSide = folder == Folder::Received;
    db::Query q(m_db, receivedSide ? QStringLiteral("DELETE FROM tbl_Message_Receive WHERE ID = ? AND ID1 = ?")
                                   : QStringLiteral("DELETE FROM tbl_Message_Sent WHERE ID = ? AND ID1 = ? AND Draft = ?"));
    q.bind(id).bind(m_userId);
    if (!receivedSide)
        q.bind(folder == Folder::Drafts);
    if (!q.exec())
        return q.status();
    if (q.rowsAffected() != 1)
        return Status::failure(notFoundMessage(), QStringLiteral("message %1 of user %2").arg(id).arg(m_userId));
    return tx.commit();
}

// The UPDATE matches only while M_State is 0, so of two seats racing on one message only one sees
// rowsAffected 1; the other gets an empty optional. The winner rereads the row inside the same
// transaction so the result carries the new date and time.
Result<std::optional<ReceivedMessage>> Messages::markShown(qint64 id, const QDateTime &now)
{
    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    db::Query mark(m_db, QStringLiteral("UPDATE tbl_Message_Receive SET M_State = ?, R_Date = ?, R_Time = ? "
                                        "WHERE ID = ? AND ID1 = ? AND M_State = ?"));
    mark.bind(1).bind(blankDate(now)).bind(blankTime(now)).bind(id).bind(m_userId).bind(0);
    if (!mark.exec())
        return mark.status();
    if (mark.rowsAffected() != 1)
        return std::optional<ReceivedMessage>();
    auto message = receivedMessage(id);
    if (!message)
        return message.status();
    if (Status s = tx.commit(); !s)
        return s;
    return std::optional<ReceivedMessage>(message.value());
}

// Drafts falls through to the final return, which also covers any value outside the three.
QString folderTitle(Folder folder)
{
    switch (folder) {
    case Folder::Received:
        return QStringLiteral("پيام هاي دريافت شده");
    case Folder::Sent:
        return QStringLiteral("پيام هاي ارسال شده");
    case Folder::Drafts:
        break;
    }
    return QStringLiteral("پيش نويس ها");
}

// Sent and Drafts both print on "Message-Sent" from the sent list, ignoring received; the stored
// leading blanks are trimmed while the text passes as is.
report::ReportRequest folderReport(Folder folder, const QList<ReceivedMessage> &received, const QList<SentMessage> &sent,
                                   const QString &userName)
{
    report::ReportRequest r;
    r.title = folderTitle(folder);
    r.fields.insert(QStringLiteral("Folder"), folderTitle(folder));
    r.fields.insert(QStringLiteral("N_User"), userName.trimmed());
    if (folder == Folder::Received) {
        r.name = QStringLiteral("Message-Receive");
        for (const ReceivedMessage &m : received)
            r.rows.append(QVariantMap{{QStringLiteral("Frestande"), m.sender.trimmed()},
                                      {QStringLiteral("R_Date"), m.date.trimmed()},
                                      {QStringLiteral("R_Time"), m.time.trimmed()},
                                      {QStringLiteral("Matn"), m.text}});
    } else {
        r.name = QStringLiteral("Message-Sent");
        for (const SentMessage &m : sent)
            r.rows.append(QVariantMap{{QStringLiteral("Girande"), m.recipient.trimmed()},
                                      {QStringLiteral("S_Date"), m.date.trimmed()},
                                      {QStringLiteral("S_Time"), m.time.trimmed()},
                                      {QStringLiteral("Matn"), m.text}});
    }
    return r;
}

} // namespace tavo::comm
