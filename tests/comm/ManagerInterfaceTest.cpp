// Caller ID from a telephone exchange's manager interface: the login file (refused when others may
// read it), the login by challenge, the incoming contexts, events read within bounds, and the client against a small fake manager
// on the loopback address.
#include "comm/ManagerInterface.h"
#include "comm/ui/ManagerClient.h"

#include "fixtures/QtPrinters.h"

#include <QCryptographicHash>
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
// Lets gtest print an IncomingCall in failure output as its line name and number.
inline void PrintTo(const IncomingCall &c, std::ostream *os) { *os << c.lineName().toStdString() << ' ' << c.number.toStdString(); }
} // namespace tavo::comm

namespace {

// Writes a login file under a fixed name in the directory, removing the previous one so each case
// starts fresh. Permissions are set after the content is written, so a read-only case does not
// stop the write.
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

// Read and write for the owner only, the one mode in the cases below that is accepted together
// with owner read alone.
constexpr auto OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

const QByteArray ringing = "Event: Newchannel\r\nChannel: SIP/trunk-0001\r\nChannelState: 4\r\n"
                           "ChannelStateDesc: Ring\r\nCallerIDNum: +989121112233\r\nContext: from-pstn\r\n"
                           "Uniqueid: 1734.55\r\n\r\n";

// A ringing channel in the given context.
QByteArray ringingIn(const QByteArray &context, const QByteArray &number, const QByteArray &id = "1.1")
{
    // A minimal ringing event: state 4 plus the number, context and unique ID. Each event in a
    // flood needs its own ID.
    return "Event: Newchannel\r\nChannelState: 4\r\nCallerIDNum: " + number + "\r\nContext: " + context
           + "\r\nUniqueid: " + id + "\r\n\r\n";
}

// A protocol past the challenge and the login.
void logIn(ManagerProtocol &p)
{
    // Banner, then the challenge answer, then acceptance: the order the protocol needs to reach
    // LoggedIn. An ASSERT here only returns from this helper, and the calling test goes on.
    p.feed("Asterisk Call Manager/5.0.1\r\n");
    p.feed("Response: Success\r\nChallenge: 840415273\r\n\r\n");
    p.feed("Response: Success\r\nMessage: Authentication accepted\r\n\r\n");
    ASSERT_EQ(p.state(), ManagerProtocol::State::LoggedIn);
}

} // namespace

// The login is accepted only when the file's mode gives no one but the owner any access, and the
// file names both a username and a secret.
TEST(ManagerInterface, LoginFileIsReadOnlyWhenNoOneElseCanReadIt)
{
    QTemporaryDir dir;
    struct Case { QByteArray content; QFileDevice::Permissions permissions; bool accepted; };
    // Comments and spaces around "=" are allowed. Any group or other permission, even write only,
    // refuses the file. So does a missing secret.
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
            // Even when the file is refused, the message does not echo the secret it read.
            EXPECT_FALSE(login.message().contains(QStringLiteral("s3cret")));
        }
    }
    // A file that does not exist is refused as well.
    EXPECT_FALSE(readManagerLogin(dir.filePath(QStringLiteral("missing"))));
}

TEST(ManagerInterface, LogsInByChallengeWithoutEverSendingTheSecret)
{
    // The username carries a line break followed by a field of its own, to see how the login
    // request writes it.
    ManagerProtocol p({QStringLiteral("office\r\nAction: Logoff"), QStringLiteral("s3cret")});
    // Text before the banner gets no answer.
    EXPECT_TRUE(p.feed("noise\r\n").isEmpty());
    // The banner is answered with a request for an MD5 challenge.
    EXPECT_EQ(p.feed("Asterisk Call Manager/5.0.1\r\n"), "Action: Challenge\r\nAuthType: MD5\r\n\r\n");
    // An event that arrives before the login is ignored; nothing is sent and no call is queued.
    EXPECT_TRUE(p.feed(ringing).isEmpty());
    // The challenge answer makes the protocol send its login.
    const QByteArray login = p.feed("Response: Success\r\nChallenge: 840415273\r\n\r\n");
    // md5("840415273" "s3cret"); a line break in the name cannot add a field of its own.
    EXPECT_EQ(login, "Action: Login\r\nAuthType: MD5\r\nUsername: officeAction: Logoff\r\nKey: "
                     + ManagerProtocol::challengeKey("840415273", QStringLiteral("s3cret")) + "\r\nEvents: call\r\n\r\n");
    // The key is the hex MD5 of the challenge text followed by the secret.
    EXPECT_EQ(ManagerProtocol::challengeKey("840415273", QStringLiteral("s3cret")),
              QCryptographicHash::hash("840415273s3cret", QCryptographicHash::Md5).toHex());
    EXPECT_FALSE(login.contains("s3cret"));
    EXPECT_TRUE(p.takeCalls().isEmpty());   // nothing is taken before the login is accepted
    p.feed("Response: Success\r\nMessage: Authentication accepted\r\n\r\n");
    EXPECT_EQ(p.state(), ManagerProtocol::State::LoggedIn);

    struct Case { QByteArray answers; ManagerProtocol::State state; };
    // An error answer to the challenge request, or a success without a challenge, leaves
    // NoChallenge. A challenge followed by a failed login leaves Refused. Each answer is followed
    // by a ringing event, which must not become a call.
    const Case refusals[] = {
        {"Response: Error\r\nMessage: Authentication type not supported\r\n\r\n", ManagerProtocol::State::NoChallenge},
        {"Response: Success\r\n\r\n", ManagerProtocol::State::NoChallenge},   // no challenge given
        {"Response: Success\r\nChallenge: 1\r\n\r\nResponse: Error\r\nMessage: Authentication failed\r\n\r\n",
         ManagerProtocol::State::Refused},
    };
    for (const Case &c : refusals) {
        SCOPED_TRACE(c.answers.toStdString());
        ManagerProtocol refused({QStringLiteral("office"), QStringLiteral("s3cret")});
        // Everything the protocol would send across both feeds is kept, so it can be checked for
        // the secret.
        QByteArray sent = refused.feed("Asterisk Call Manager/5.0.1\r\n");
        sent += refused.feed(c.answers + ringing);
        EXPECT_EQ(refused.state(), c.state);
        EXPECT_FALSE(sent.contains("s3cret"));
        EXPECT_TRUE(refused.takeCalls().isEmpty());
    }
}

TEST(ManagerInterface, ReportsRingingChannelsOfTheIncomingContextsOnly)
{
    ManagerProtocol p({QStringLiteral("office"), QStringLiteral("s3cret")});
    logIn(p);
    // Of the events fed below, only two are reported. The Up channel is skipped because it is not
    // ringing, "<unknown>" because it has no number, from-internal because it is not an incoming
    // context, and Hangup because it is not Newchannel.
    p.feed(ringing);
    p.feed("Event: Newchannel\r\nChannelState: 6\r\nChannelStateDesc: Up\r\nCallerIDNum: 02188776655\r\nContext: from-pstn\r\n\r\n");
    p.feed(ringingIn("from-pstn", "<unknown>"));
    p.feed(ringingIn("from-internal", "201"));   // an extension dialling out rings too
    // The second event is cut inside a field name and finished by the next feed; it is still read
    // whole.
    p.feed("Event: Hangup\r\nCallerIDNum: 02188776655\r\n\r\nEvent: Newchannel\r\nChannelState: 4\r\nCaller");
    p.feed("IDNum: 02188776655\r\nContext: from-pstn\r\nUniqueid: 1734.60\r\n\r\n");
    EXPECT_EQ(p.takeCalls(), (QList<IncomingCall>{{1, QStringLiteral("+989121112233"), QStringLiteral("1734.55")},
                                                  {1, QStringLiteral("02188776655"), QStringLiteral("1734.60")}}));

    // An office whose trunks come in elsewhere names its contexts.
    ManagerProtocol office({QStringLiteral("office"), QStringLiteral("s3cret")}, {QStringLiteral("trunk-in"), QStringLiteral("mobile-in")});
    logIn(office);
    office.feed(ringingIn("from-pstn", "02188776655") + ringingIn("trunk-in", "02133334444") + ringingIn("mobile-in", "09121112233"));
    EXPECT_EQ(office.takeCalls().size(), 2);
}

TEST(ManagerInterface, CraftedEventsAreReadWithinBounds)
{
    ManagerProtocol p({QStringLiteral("office"), QStringLiteral("s3cret")});
    logIn(p);
    // A line far longer than the protocol's is dropped whole, in one piece or in many, and the
    // lines after it are read as usual.
    const QByteArray huge(4 * 1024 * 1024, 'x');
    // A single 4 MiB line is dropped, but the event's other fields still give 02188776655.
    p.feed("Event: Newchannel\r\nChannelState: 4\r\nJunk: " + huge + "\r\nCallerIDNum: 02188776655\r\nContext: from-pstn\r\n\r\n");
    p.feed("Event: Newchannel\r\nChannelState: 4\r\nJunk: ");
    // The same length again, this time arriving in 64 pieces of 64 KiB; it is dropped the same
    // way.
    for (int i = 0; i < 64; ++i)
        p.feed(QByteArray(64 * 1024, 'y'));
    p.feed("\r\nCallerIDNum: 09121112233\r\nContext: from-pstn\r\n\r\n");
    // Neither event has a Uniqueid, so both calls are expected without a key.
    EXPECT_EQ(p.takeCalls(), (QList<IncomingCall>{{1, QStringLiteral("02188776655")}, {1, QStringLiteral("09121112233")}}));
    // A line just within the bound is still read.
    const QByteArray longest = "CallerIDNum: 02188776655" + QByteArray(ManagerProtocol::MaxLineLength - 24, ' ');
    p.feed("Event: Newchannel\r\nChannelState: 4\r\nContext: from-pstn\r\n" + longest + "\n\r\n");
    EXPECT_EQ(p.takeCalls().size(), 1);
    // A flood of calls leaves at most a bounded number waiting.
    QByteArray flood;
    // 5000 ringing events, each with its own ID, all in one feed.
    for (int i = 0; i < 5000; ++i)
        flood += ringingIn("from-pstn", "02188776655", QByteArray::number(i));
    p.feed(flood);
    // Only MaxWaitingCalls of them are kept for takeCalls().
    EXPECT_EQ(p.takeCalls().size(), ManagerProtocol::MaxWaitingCalls);
}

TEST(ManagerInterface, ClientAgainstAFakeManagerOnLoopback)
{
    QTemporaryDir dir;
    // An owner-only file, so start() goes on to connect.
    const QString login = loginFile(dir, "username=office\nsecret=s3cret\n", OwnerOnly);
    // The fake manager accepts the login in one run and refuses it in the other, but sends the
    // same ringing event either way.
    for (const bool rightSecret : {true, false}) {
        SCOPED_TRACE(rightSecret ? "accepted" : "refused");
        QTcpServer server;
        // Listens on any free port of the loopback address; serverPort() gives that port to the
        // client.
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        QByteArray received;
        // Sends the banner on connect, then answers each request once a blank line has ended it.
        QObject::connect(&server, &QTcpServer::newConnection, [&] {
            QTcpSocket *peer = server.nextPendingConnection();
            peer->write("Asterisk Call Manager/5.0.1\r\n");
            QObject::connect(peer, &QTcpSocket::readyRead, [&, peer] {
                received += peer->readAll();
                // Bytes may arrive in pieces. Nothing is answered until the buffer ends with the
                // blank line that closes a request.
                if (!received.endsWith("\r\n\r\n"))
                    return;
                // The first request is the challenge request, answered with challenge 71.
                if (!received.contains("Action: Login")) {
                    peer->write("Response: Success\r\nChallenge: 71\r\n\r\n");
                    return;
                }
                const QByteArray key = ManagerProtocol::challengeKey("71", QStringLiteral("s3cret"));
                // Accepts only a login with username office and the MD5 key for challenge 71 and
                // the right secret, and only in the run meant to accept. The ringing event follows
                // either way.
                const bool ok = received.contains("Username: office\r\nKey: " + key + "\r\n") && rightSecret;
                peer->write(ok ? "Response: Success\r\n\r\n" : "Response: Error\r\n\r\n");
                peer->write(ringing);
            });
        });
        ui::ManagerClient client;
        // The spies record every callArrived and failed signal for the counts below.
        QSignalSpy calls(&client, &ui::ManagerClient::callArrived);
        QSignalSpy failures(&client, &ui::ManagerClient::failed);
        ASSERT_TRUE(client.start(QStringLiteral("127.0.0.1"), server.serverPort(), login));
        // Waits up to five seconds for either a call or a failure.
        ASSERT_TRUE(QTest::qWaitFor([&] { return calls.size() + failures.size() > 0; }, 5000));
        EXPECT_EQ(calls.size(), rightSecret ? 1 : 0);
        EXPECT_EQ(failures.size(), rightSecret ? 0 : 1);
        if (rightSecret) {
            // The first argument of the first callArrived signal carries the IncomingCall.
            EXPECT_EQ(calls.first().first().value<IncomingCall>().number, QStringLiteral("+989121112233"));
        }
        // Nothing the fake manager received, whether accepted or refused, holds the secret.
        EXPECT_FALSE(received.contains("s3cret"));
    }
    // A login file others can read is refused before anything is sent.
    QFile::setPermissions(login, OwnerOnly | QFileDevice::ReadOther);
    ui::ManagerClient client;
    // start() returns false for the widened file.
    EXPECT_FALSE(client.start(QStringLiteral("127.0.0.1"), 1, login));
}
