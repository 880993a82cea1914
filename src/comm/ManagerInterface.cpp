#include "comm/ManagerInterface.h"

#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace tavo::comm {

namespace {

constexpr int MaxLineLength = 1024;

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

QByteArray ManagerProtocol::feed(const QByteArray &bytes)
{
    QByteArray reply;
    m_pending += bytes;
    qsizetype end;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        QByteArray line = m_pending.left(end);
        m_pending.remove(0, end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        if (m_state == State::AwaitingGreeting) {
            if (!line.contains("Call Manager"))
                continue;
            m_state = State::LoggingIn;
            reply += "Action: Login\r\nUsername: " + oneLine(m_login.username) + "\r\nSecret: "
                     + oneLine(m_login.secret) + "\r\nEvents: call\r\n\r\n";
            continue;
        }
        if (line.isEmpty()) {
            if (!m_block.isEmpty())
                handleBlock(m_block);
            m_block.clear();
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && m_block.size() < 64)
            m_block.insert(QString::fromUtf8(line.left(colon)).trimmed().toLower(),
                           QString::fromUtf8(line.mid(colon + 1)).trimmed());
    }
    if (m_pending.size() > MaxLineLength)
        m_pending.clear();   // not a line of this protocol
    return reply;
}

void ManagerProtocol::handleBlock(const QMap<QString, QString> &block)
{
    const QString response = block.value(QStringLiteral("response"));
    if (m_state == State::LoggingIn && !response.isEmpty()) {
        m_state = response.compare(QLatin1String("Success"), Qt::CaseInsensitive) == 0 ? State::LoggedIn : State::Refused;
        return;
    }
    if (m_state != State::LoggedIn)
        return;
    const bool ringing = block.value(QStringLiteral("channelstate")) == QLatin1String("4")
                         || block.value(QStringLiteral("channelstatedesc")).compare(QLatin1String("Ring"), Qt::CaseInsensitive) == 0;
    if (block.value(QStringLiteral("event")).compare(QLatin1String("Newchannel"), Qt::CaseInsensitive) != 0 || !ringing)
        return;
    if (auto call = parseCallerLine(QStringLiteral("NMBR=") + block.value(QStringLiteral("calleridnum"))))
        m_calls << *call;
}

QList<IncomingCall> ManagerProtocol::takeCalls()
{
    return std::exchange(m_calls, {});
}

} // namespace tavo::comm
