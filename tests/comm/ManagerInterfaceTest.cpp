// Caller ID from a telephone exchange's manager interface: the login file (refused when others may
// read it), the protocol's login and ringing channels, and the client against a small fake manager
// on the loopback address.
#include "comm/ManagerInterface.h"
#include "comm/ui/ManagerClient.h"

#include "fixtures/QtPrinters.h"

#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavo;
using namespace tavo::comm;

namespace tavo::comm {
inline void PrintTo(const IncomingCall &c, std::ostream *os) { *os << c.lineName().toStdString() << ' ' << c.number.toStdString(); }
} // namespace tavo::comm

namespace {

QString loginFile(const QTemporaryDir &dir, const QByteArray &content, QFileDevice::Permissions permissions)
{
    const QString path = dir.filePath(QStringLiteral("manager-login"));
    QFile f(path);
    f.remove();
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    f.setPermissions(permissions);
    return path;
}

constexpr auto OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

const QByteArray ringing = "Event: Newchannel\r\nChannel: SIP/trunk-0001\r\nChannelState: 4\r\n"
                           "ChannelStateDesc: Ring\r\nCallerIDNum: +989121112233\r\n\r\n";

} // namespace

TEST(ManagerInterface, LoginFileIsReadOnlyWhenNoOneElseCanReadIt)
{
    QTemporaryDir dir;
    struct Case { QByteArray content; QFileDevice::Permissions permissions; bool accepted; };
    const Case cases[] = {
        {"username=office\nsecret=s3cret\n", OwnerOnly, true},
        {"# the exchange\nusername = office\nsecret = s3cret\n", QFileDevice::ReadOwner, true},
        {"username=office\nsecret=s3cret\n", OwnerOnly | QFileDevice::ReadGroup, false},
        {"username=office\nsecret=s3cret\n", OwnerOnly | QFileDevice::ReadOther, false},
        {"username=office\nsecret=s3cret\n", OwnerOnly | QFileDevice::WriteOther, false},
        {"username=office\n", OwnerOnly, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.content.toStdString());
        const auto login = readManagerLogin(loginFile(dir, c.content, c.permissions));
        ASSERT_EQ(login.ok(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(login->username, QStringLiteral("office"));
            EXPECT_EQ(login->secret, QStringLiteral("s3cret"));
        } else {
            EXPECT_FALSE(login.message().contains(QStringLiteral("s3cret")));
        }
    }
    EXPECT_FALSE(readManagerLogin(dir.filePath(QStringLiteral("missing"))));
}

TEST(ManagerInterface, LogsInOnceGreetedAndReportsRingingChannelsOnly)
{
    ManagerProtocol p({QStringLiteral("office"), QStringLiteral("s3\r\nAction: Logoff")});
    EXPECT_TRUE(p.feed("noise\r\n").isEmpty());
    const QByteArray login = p.feed("Asterisk Call Manager/5.0.1\r\n");
    // A line break in the secret cannot add a field of its own.
    EXPECT_EQ(login, "Action: Login\r\nUsername: office\r\nSecret: s3Action: Logoff\r\nEvents: call\r\n\r\n");
    EXPECT_TRUE(p.feed(ringing).isEmpty());
    EXPECT_TRUE(p.takeCalls().isEmpty());   // nothing is taken before the login is accepted
    p.feed("Response: Success\r\nMessage: Authentication accepted\r\n\r\n");
    EXPECT_EQ(p.state(), ManagerProtocol::State::LoggedIn);
    p.feed(ringing);
    p.feed("Event: Newchannel\r\nChannelState: 6\r\nChannelStateDesc: Up\r\nCallerIDNum: 02188776655\r\n\r\n");
    p.feed("Event: Newchannel\r\nChannelState: 4\r\nCallerIDNum: <unknown>\r\n\r\n");
    p.feed("Event: Hangup\r\nCallerIDNum: 02188776655\r\n\r\nEvent: Newchannel\r\nChannelState: 4\r\nCaller");
    p.feed("IDNum: 02188776655\r\n\r\n");
    EXPECT_EQ(p.takeCalls(), (QList<IncomingCall>{{1, QStringLiteral("+989121112233")}, {1, QStringLiteral("02188776655")}}));

    ManagerProtocol refused({QStringLiteral("office"), QStringLiteral("wrong")});
    refused.feed("Asterisk Call Manager/5.0.1\r\nResponse: Error\r\nMessage: Authentication failed\r\n\r\n" + ringing);
    EXPECT_EQ(refused.state(), ManagerProtocol::State::Refused);
    EXPECT_TRUE(refused.takeCalls().isEmpty());
}

TEST(ManagerInterface, ClientAgainstAFakeManagerOnLoopback)
{
    QTemporaryDir dir;
    const QString login = loginFile(dir, "username=office\nsecret=s3cret\n", OwnerOnly);
    for (const bool rightSecret : {true, false}) {
        SCOPED_TRACE(rightSecret ? "accepted" : "refused");
        QTcpServer server;
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        QByteArray received;
        QObject::connect(&server, &QTcpServer::newConnection, [&] {
            QTcpSocket *peer = server.nextPendingConnection();
            peer->write("Asterisk Call Manager/5.0.1\r\n");
            QObject::connect(peer, &QTcpSocket::readyRead, [&, peer] {
                received += peer->readAll();
                if (!received.endsWith("\r\n\r\n"))
                    return;
                const bool ok = received.contains("Username: office\r\nSecret: s3cret\r\n") && rightSecret;
                peer->write(ok ? "Response: Success\r\n\r\n" : "Response: Error\r\n\r\n");
                peer->write(ringing);
            });
        });
        ui::ManagerClient client;
        QSignalSpy calls(&client, &ui::ManagerClient::callArrived);
        QSignalSpy failures(&client, &ui::ManagerClient::failed);
        ASSERT_TRUE(client.start(QStringLiteral("127.0.0.1"), server.serverPort(), login));
        ASSERT_TRUE(QTest::qWaitFor([&] { return calls.size() + failures.size() > 0; }, 5000));
        EXPECT_EQ(calls.size(), rightSecret ? 1 : 0);
        EXPECT_EQ(failures.size(), rightSecret ? 0 : 1);
        if (rightSecret) {
            EXPECT_EQ(calls.first().first().value<IncomingCall>().number, QStringLiteral("+989121112233"));
        }
    }
    // A login file others can read is refused before anything is sent.
    QFile::setPermissions(login, OwnerOnly | QFileDevice::ReadOther);
    ui::ManagerClient client;
    EXPECT_FALSE(client.start(QStringLiteral("127.0.0.1"), 1, login));
}
