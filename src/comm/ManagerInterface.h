#pragma once
// Caller ID from a telephone exchange's manager interface (the text protocol over TCP that
// Asterisk-compatible exchanges offer, normally on port 5038), for offices without a serial unit.
//
// The exchange greets with one line ("... Call Manager/<version>"). The secret never travels: the
// program asks for a challenge and answers it with a digest,
//     Action: Challenge / AuthType: MD5                      -> Response: Success / Challenge: <c>
//     Action: Login / AuthType: MD5 / Username: <user> / Key: md5(<c><secret>) / Events: call
// and reads blocks of "Key: Value" lines, each block ended by an empty line. "Response: Success"
// accepts the login, "Response: Error" refuses it; an exchange that offers no challenge is refused
// too rather than sent the secret in clear. An event block "Event: Newchannel" whose channel is
// ringing (ChannelState 4, "Ring"), whose dialplan context is one of the office's incoming contexts
// (the trunks' context; a ringing extension dialling out is in another one) and that carries a
// caller number is an incoming call, on line 1, known by the exchange's Uniqueid.
//
// What comes from the exchange is read within bounds: a line longer than MaxLineLength is dropped
// before it is looked at, a block keeps at most MaxBlockFields fields, and at most MaxWaitingCalls
// calls wait to be taken, so a flood of crafted events costs the window nothing noticeable.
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
#include <QStringList>

namespace tavo::comm {

struct ManagerLogin {
    QString username;
    QString secret;
};

// Reads the login file; refuses a file that is missing, not the user's own, or open to others.
Result<ManagerLogin> readManagerLogin(const QString &path);

class ManagerProtocol {
public:
    enum class State { AwaitingGreeting, Challenging, LoggingIn, LoggedIn, Refused, NoChallenge };

    static constexpr int MaxLineLength = 1024;
    static constexpr int MaxBlockFields = 64;
    static constexpr int MaxWaitingCalls = 16;

    // The contexts of incoming calls; none given means the common default.
    explicit ManagerProtocol(ManagerLogin login, QStringList incomingContexts = {});
    static QStringList defaultIncomingContexts() { return {QStringLiteral("from-pstn")}; }

    // Takes the bytes that arrived; returns what is to be sent back (the login, once).
    QByteArray feed(const QByteArray &bytes);
    // The calls completed by the bytes fed so far, taken out.
    QList<IncomingCall> takeCalls();

    State state() const { return m_state; }
    static QString refusedMessage() { return QStringLiteral("مرکز تلفن نام کاربري يا رمز را نپذيرفت."); }
    static QString noChallengeMessage()
    {
        return QStringLiteral("مرکز تلفن ورود با چالش (MD5) را نمي پذيرد؛ رمز به صورت آشکار فرستاده نمي شود.");
    }
    // The digest that answers a challenge.
    static QByteArray challengeKey(const QByteArray &challenge, const QString &secret);

private:
    void handleLine(const QByteArray &line, QByteArray &reply);
    void handleBlock(const QMap<QString, QString> &block, QByteArray &reply);

    ManagerLogin m_login;
    QStringList m_incomingContexts;
    bool m_overlong = false;   // the current line went past MaxLineLength: dropped up to its end
    State m_state = State::AwaitingGreeting;
    QByteArray m_pending;
    QMap<QString, QString> m_block;
    QList<IncomingCall> m_calls;
};

} // namespace tavo::comm
