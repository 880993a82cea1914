#include "comm/ui/ManagerClient.h"

#include <QTcpSocket>

namespace tavo::ui {

ManagerClient::ManagerClient(QObject *parent) : QObject(parent), m_socket(new QTcpSocket(this))
{
    connect(m_socket, &QTcpSocket::readyRead, this, &ManagerClient::readAvailable);
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this] {
        Q_EMIT failed(QStringLiteral("اتصال به مرکز تلفن برقرار نشد."));
    });
}

ManagerClient::~ManagerClient() = default;

Status ManagerClient::start(const QString &host, quint16 port, const QString &loginFile)
{
    stop();
    auto login = comm::readManagerLogin(loginFile);
    if (!login)
        return login.status();
    m_protocol = std::make_unique<comm::ManagerProtocol>(login.value());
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
    const QByteArray reply = m_protocol->feed(m_socket->readAll());
    if (!reply.isEmpty())
        m_socket->write(reply);
    if (m_protocol->state() == comm::ManagerProtocol::State::Refused) {
        stop();
        Q_EMIT failed(comm::ManagerProtocol::refusedMessage());
        return;
    }
    for (const comm::IncomingCall &call : m_protocol->takeCalls())
        Q_EMIT callArrived(call);
}

} // namespace tavo::ui
