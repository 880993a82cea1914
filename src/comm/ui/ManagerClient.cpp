/*
 * Passes what the exchange sends to a ManagerProtocol, writes the protocol's replies back and
 * emits each call it yields. start first drops any earlier connection and protocol, then creates
 * the new protocol before connecting, so readAvailable has one whenever data can arrive. Reads are
 * capped at ReadChunk per pass, and whatever remains is read on a queued call.
 */
#include "comm/ui/ManagerClient.h"

#include <QTcpSocket>

namespace tavo::ui {

ManagerClient::ManagerClient(QObject *parent) : QObject(parent), m_socket(new QTcpSocket(this))
{
    // What the exchange sends is taken in bounded pieces, each handled before the next is read.
    m_socket->setReadBufferSize(ReadChunk);
    connect(m_socket, &QTcpSocket::readyRead, this, &ManagerClient::readAvailable);
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this] {
        Q_EMIT failed(QStringLiteral("اتصال به مرکز تلفن برقرار نشد."));
    });
}

ManagerClient::~ManagerClient() = default;

Status ManagerClient::start(const QString &host, quint16 port, const QString &loginFile,
                            const QStringList &incomingContexts)
{
    stop();
    auto login = comm::readManagerLogin(loginFile);
    // A login file that cannot be read ends here, with the earlier connection already aborted and
    // no protocol left.
    if (!login)
        return login.status();
    m_protocol = std::make_unique<comm::ManagerProtocol>(login.value(), incomingContexts);
    m_socket->connectToHost(host, port);
    return Status::success();
}

void ManagerClient::stop()
{
    m_socket->abort();
    m_protocol.reset();
}

bool ManagerClient::loggedIn() const
{
    return m_protocol && m_protocol->state() == comm::ManagerProtocol::State::LoggedIn;
}

void ManagerClient::readAvailable()
{
    if (!m_protocol)
        return;
    // Whatever the protocol asks to send back is written at once.
    const QByteArray reply = m_protocol->feed(m_socket->read(ReadChunk));
    if (!reply.isEmpty())
        m_socket->write(reply);
    using State = comm::ManagerProtocol::State;
    // On a refused login or a missing challenge, the connection is dropped before failed is
    // emitted, and calls taken in this pass are not emitted.
    if (const State state = m_protocol->state(); state == State::Refused || state == State::NoChallenge) {
        stop();
        Q_EMIT failed(state == State::Refused ? comm::ManagerProtocol::refusedMessage()
                                              : comm::ManagerProtocol::noChallengeMessage());
        return;
    }
    for (const comm::IncomingCall &call : m_protocol->takeCalls())
        Q_EMIT callArrived(call);
    // A piece was left in the socket's buffer: it is read on the next turn of the event loop.
    if (m_socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &ManagerClient::readAvailable, Qt::QueuedConnection);
}

} // namespace tavo::ui
