#pragma once
// The connection to a telephone exchange's manager interface (see comm/ManagerInterface.h): logs in
// with the user's login file and reports each incoming call.
#include "comm/ManagerInterface.h"

#include <QObject>
#include <memory>

class QTcpSocket;

namespace tavo::ui {

class ManagerClient : public QObject {
    Q_OBJECT
public:
    explicit ManagerClient(QObject *parent = nullptr);
    ~ManagerClient() override;

    // Reads the login file (refused when others may read it) and connects; the failure otherwise.
    // Only ringing channels in one of the incoming contexts are calls (none: the protocol's default).
    Status start(const QString &host, quint16 port, const QString &loginFile, const QStringList &incomingContexts = {});
    void stop();
    bool loggedIn() const;

Q_SIGNALS:
    void callArrived(const tavo::comm::IncomingCall &call);
    // The exchange refused the login, or the connection failed.
    void failed(const QString &message);

private:
    static constexpr qint64 ReadChunk = 16 * 1024;
    void readAvailable();

    QTcpSocket *m_socket;
    std::unique_ptr<comm::ManagerProtocol> m_protocol;
};

} // namespace tavo::ui
