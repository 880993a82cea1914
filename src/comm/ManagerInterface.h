#pragma once
// Caller ID from a telephone exchange's manager interface (the text protocol over TCP that
// Asterisk-compatible exchanges offer, normally on port 5038), for offices without a serial unit.
//
// The exchange greets with one line ("... Call Manager/<version>"); the program logs in with
//     Action: Login / Username: <user> / Secret: <secret> / Events: call
// and reads blocks of "Key: Value" lines, each block ended by an empty line. A block
// "Response: Success" accepts the login, "Response: Error" refuses it; every event block
// "Event: Newchannel" whose channel is ringing (ChannelState 4, "Ring") with a caller number is an
// incoming call, on line 1.
//
// The login comes from a file of the user's own that no one else may read or write:
//     username=<user>
//     secret=<secret>
// A file others can read is refused before anything is sent. The secret is written only to the
// connection itself, never to a log or a message.
#include "comm/CallerLine.h"
#include "util/Result.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

namespace tavo::comm {

struct ManagerLogin {
    QString username;
    QString secret;
};

// Reads the login file; refuses a file that is missing, not the user's own, or open to others.
Result<ManagerLogin> readManagerLogin(const QString &path);

class ManagerProtocol {
public:
    enum class State { AwaitingGreeting, LoggingIn, LoggedIn, Refused };

    explicit ManagerProtocol(ManagerLogin login) : m_login(std::move(login)) {}

    // Takes the bytes that arrived; returns what is to be sent back (the login, once).
    QByteArray feed(const QByteArray &bytes);
    // The calls completed by the bytes fed so far, taken out.
    QList<IncomingCall> takeCalls();

    State state() const { return m_state; }
    static QString refusedMessage() { return QStringLiteral("مرکز تلفن نام کاربري يا رمز را نپذيرفت."); }

private:
    void handleBlock(const QMap<QString, QString> &block);

    ManagerLogin m_login;
    State m_state = State::AwaitingGreeting;
    QByteArray m_pending;
    QMap<QString, QString> m_block;
    QList<IncomingCall> m_calls;
};

} // namespace tavo::comm
