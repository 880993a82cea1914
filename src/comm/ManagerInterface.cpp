/*
 * Speaks the telephone exchange's manager protocol as a state machine that takes bytes in and
 * gives replies out. feed splits incoming bytes into lines, and handleLine collects "key: value"
 * lines into blocks ended by an empty line. handleBlock moves from the greeting through the MD5
 * challenge and login to listening for ringing channels. Replies to send are returned from feed,
 * and recognised calls wait in a capped list until takeCalls drains it. readManagerLogin supplies
 * the user name and secret from a file that only its owner can read or write.
 */
#include "comm/ManagerInterface.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace tavo::comm {

namespace {

constexpr int MaxLineLength = ManagerProtocol::MaxLineLength;

// A value put on one protocol line: no line breaks can slip in another field.
QByteArray oneLine(const QString &value)
{
    QByteArray v = value.toUtf8();
    v.replace('\r', "").replace('\n', "");
    return v;
}

} // namespace

Result<ManagerLogin> readManagerLogin(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return Status::failure(QStringLiteral("فايل ورود به مرکز تلفن پيدا نشد."), path);
    const auto open = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    // Any group or other permission bit, or an owner other than the running user, rejects the file
    // before it is opened.
    if ((info.permissions() & open) || info.ownerId() != ::getuid())
        return Status::failure(
            QStringLiteral("فايل ورود به مرکز تلفن را ديگران هم مي توانند بخوانند؛ آن را فقط براي خودتان خواندني کنيد (chmod 600)."),
            path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Status::failure(QStringLiteral("فايل ورود به مرکز تلفن خوانده نشد."), path);
    ManagerLogin login;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine(MaxLineLength)).trimmed();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Lines starting with "#" and lines without "=" are skipped. Keys compare
        // case-insensitively, and a later line overrides an earlier one with the same key.
        if (line.startsWith(QLatin1Char('#')) || eq < 0)
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        if (key == QLatin1String("username"))
            login.username = line.mid(eq + 1).trimmed();
        else if (key == QLatin1String("secret"))
            login.secret = line.mid(eq + 1).trimmed();
    }
    if (login.username.isEmpty() || login.secret.isEmpty())
        return Status::failure(QStringLiteral("فايل ورود به مرکز تلفن نام کاربري و رمز را ندارد."), path);
    return login;
}

ManagerProtocol::ManagerProtocol(ManagerLogin login, QStringList incomingContexts)
    : m_login(std::move(login)), m_incomingContexts(std::move(incomingContexts))
{
    if (m_incomingContexts.isEmpty())
        m_incomingContexts = defaultIncomingContexts();
}

QByteArray ManagerProtocol::challengeKey(const QByteArray &challenge, const QString &secret)
{
    // The key is the hex MD5 of the challenge text followed by the secret, as the protocol's MD5
    // login expects.
    return QCryptographicHash::hash(challenge + secret.toUtf8(), QCryptographicHash::Md5).toHex();
}

QByteArray ManagerProtocol::feed(const QByteArray &bytes)
{
    QByteArray reply;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', start);
        const qsizetype stop = end < 0 ? bytes.size() : end;
        // Only as much of a line as the protocol can hold is ever kept; the rest of a longer one
        // is skipped unseen up to its end.
        if (!m_overlong) {
            // A segment is dropped when it would take the kept line past MaxLineLength. The rest
            // of that line is then skipped until its newline, which resets the flag.
            if (stop - start > MaxLineLength - m_pending.size()) {
                m_overlong = true;
                m_pending.clear();
            } else {
                m_pending.append(bytes.constData() + start, stop - start);
            }
        }
        // A tail without a newline stays pending for the next feed.
        if (end < 0)
            break;
        start = end + 1;
        if (std::exchange(m_overlong, false))
            continue;
        QByteArray line = std::exchange(m_pending, {});
        if (line.endsWith('\r'))
            line.chop(1);
        handleLine(line, reply);
    }
    return reply;
}

void ManagerProtocol::handleLine(const QByteArray &line, QByteArray &reply)
{
    if (m_state == State::AwaitingGreeting) {
        // Every line is ignored until one containing "Call Manager" arrives; that greeting starts
        // the MD5 challenge.
        if (!line.contains("Call Manager"))
            return;
        m_state = State::Challenging;
        reply += "Action: Challenge\r\nAuthType: MD5\r\n\r\n";
        return;
    }
    if (line.isEmpty()) {
        if (!m_block.isEmpty())
            handleBlock(m_block, reply);
        m_block.clear();
        return;
    }
    const qsizetype colon = line.indexOf(':');
    // Lines without a colon, or starting with one, are ignored, and keys are lowercased. Once a
    // block holds MaxBlockFields keys, further lines of that block are dropped.
    if (colon > 0 && m_block.size() < MaxBlockFields)
        m_block.insert(QString::fromUtf8(line.left(colon)).trimmed().toLower(),
                       QString::fromUtf8(line.mid(colon + 1)).trimmed());
}

void ManagerProtocol::handleBlock(const QMap<QString, QString> &block, QByteArray &reply)
{
    const QString response = block.value(QStringLiteral("response"));
    const bool success = response.compare(QLatin1String("Success"), Qt::CaseInsensitive) == 0;
    if (m_state == State::Challenging && !response.isEmpty()) {
        const QByteArray challenge = oneLine(block.value(QStringLiteral("challenge")));
        // A refused or empty challenge leaves the state at NoChallenge, which no branch here
        // leaves.
        if (!success || challenge.isEmpty()) {
            m_state = State::NoChallenge;
            return;
        }
        m_state = State::LoggingIn;
        reply += "Action: Login\r\nAuthType: MD5\r\nUsername: " + oneLine(m_login.username) + "\r\nKey: "
                 + challengeKey(challenge, m_login.secret) + "\r\nEvents: call\r\n\r\n";
        return;
    }
    if (m_state == State::LoggingIn && !response.isEmpty()) {
        // Any response block while logging in settles the outcome: LoggedIn on Success, Refused
        // otherwise.
        m_state = success ? State::LoggedIn : State::Refused;
        return;
    }
    if (m_state != State::LoggedIn)
        return;
    // A channel counts as ringing by state code 4 or by the description "Ring". Only Newchannel
    // events in a listed context, compared exactly, are taken.
    const bool ringing = block.value(QStringLiteral("channelstate")) == QLatin1String("4")
                         || block.value(QStringLiteral("channelstatedesc")).compare(QLatin1String("Ring"), Qt::CaseInsensitive) == 0;
    if (block.value(QStringLiteral("event")).compare(QLatin1String("Newchannel"), Qt::CaseInsensitive) != 0 || !ringing)
        return;
    if (!m_incomingContexts.contains(block.value(QStringLiteral("context"))))
        return;
    if (m_calls.size() >= MaxWaitingCalls)
        return;
    if (auto call = parseCallerLine(QStringLiteral("NMBR=") + block.value(QStringLiteral("calleridnum")))) {
        call->key = block.value(QStringLiteral("uniqueid")).left(64);
        m_calls << *call;
    }
}

QList<IncomingCall> ManagerProtocol::takeCalls()
{
    return std::exchange(m_calls, {});
}

} // namespace tavo::comm
