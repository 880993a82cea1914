// Caller identification as the office meets it: lines written to a pseudo-terminal (socat) open the
// pop-up naming the right caller and log the call; the pop-up's buttons by permission, its ring and
// its ledger; the call log's search, deletes and printout; the device settings and the device check.
#include "comm/CallLog.h"
#include "comm/CallerIdDevice.h"
#include "comm/ui/CallerIdReader.h"
#include "comm/ui/CallerIdService.h"
#include "comm/ui/frm_CallerID.h"
#include "comm/ui/frm_Call_Receive.h"
#include "comm/ui/frm_Setting_Call_ID.h"
#include "fixtures/TestSession.h"
#include "records/RecordsFixture.h"
#include "report/PdfText.h"
#include "report/ReportEngine.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tavo;

namespace {

template <typename T = QWidget>
T *child(const QObject *parent, const char *name)
{
    T *w = parent->findChild<T *>(QString::fromLatin1(name));
    EXPECT_TRUE(w) << name;
    return w;
}

// Two linked pseudo-terminals made by socat: the program reads one end, the test writes the other.
class PseudoTerminal {
public:
    PseudoTerminal()
    {
        const QString socat = QStandardPaths::findExecutable(QStringLiteral("socat"));
        if (socat.isEmpty())
            return;
        m_process.start(socat, {QStringLiteral("pty,raw,echo=0,link=") + m_dir.filePath(QStringLiteral("device")),
                                QStringLiteral("pty,raw,echo=0,link=") + m_dir.filePath(QStringLiteral("line"))});
        (void)QTest::qWaitFor([this] { return QFileInfo::exists(linePath()) && QFileInfo::exists(m_dir.filePath(QStringLiteral("device"))); },
                        10000);
    }
    ~PseudoTerminal()
    {
        m_process.terminate();
        m_process.waitForFinished(3000);
    }
    bool ready() const { return QFileInfo::exists(linePath()); }
    // The device end as the system names it (/dev/pts/N).
    QString devicePath() const { return QFileInfo(m_dir.filePath(QStringLiteral("device"))).symLinkTarget(); }
    QString linePath() const { return m_dir.filePath(QStringLiteral("line")); }
    void write(const QByteArray &bytes) const
    {
        QFile f(linePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        f.write(bytes);
        f.close();
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
};

// A registry that remembers which screen was opened with which argument.
struct OpenedScreens {
    ui::ScreenRegistry registry;
    QStringList opened;
    OpenedScreens()
    {
        for (const char *form : {"frm_Moein", "frm_Moein_Driver"}) {
            const QString name = QString::fromLatin1(form);
            registry.add(name, [this, name](ui::ScreenContext &c) {
                opened << name + QLatin1Char(':') + QString::number(c.argument.toLongLong());
            });
        }
    }
};

} // namespace

class CallerIdScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("TAVO_SILENT", "1");
        t = test::TestSession::create();
        ASSERT_TRUE(t);
        shop = test::insert(t->db(), QStringLiteral("tbl_THesab"),
                            {{QStringLiteral("Full_Name"), QStringLiteral("فروشگاه آلفا")}, {QStringLiteral("Tel"), QStringLiteral("021-88776655")}});
        trader = test::insert(t->db(), QStringLiteral("tbl_THesab"),
                              {{QStringLiteral("Full_Name"), QStringLiteral("بازرگاني بتا")}, {QStringLiteral("Mobile"), QStringLiteral("۰۹۱۲ ۱۱۱ ۲۲۳۳")}});
        driver = test::insert(t->db(), QStringLiteral("tbl_Driver"),
                              {{QStringLiteral("Full_Name"), QStringLiteral("حسن رضايي")}, {QStringLiteral("Mobile"), QStringLiteral("09354445566")}});
    }
    ui::ScreenContext context(QWidget *parent = nullptr)
    {
        return ui::ScreenContext{t->session(), t->prompter(), t->settings(), parent};
    }
    std::unique_ptr<ui::frm_CallerID> popup(const QString &number, const ui::ScreenRegistry &screens = ui::allScreens())
    {
        auto p = std::make_unique<ui::frm_CallerID>(context(), comm::IncomingCall{1, number},
                                                    QDateTime(QDate(2026, 3, 21), QTime(10, 0)), screens);
        p->setAttribute(Qt::WA_DeleteOnClose, false);
        return p;
    }
    std::unique_ptr<test::TestSession> t;
    qint64 shop = 0, trader = 0, driver = 0;
};

TEST_F(CallerIdScreens, LinesOnThePseudoTerminalOpenThePopUpOfTheRightCaller)
{
    PseudoTerminal pty;
    if (!pty.ready())
        GTEST_SKIP() << "socat is not available";
    comm::CallerIdSource source;
    source.serialPort = pty.devicePath();
    ASSERT_TRUE(comm::writeCallerIdSource(ui::CallerIdService::seatFolder(t->session()), source));
    EXPECT_EQ(QFileInfo(comm::callerIdSourceFile(ui::CallerIdService::seatFolder(t->session()))).permissions()
                  & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());

    QWidget mainWindow;
    auto *service = new ui::CallerIdService(t->session(), t->prompter(), t->settings(), &mainWindow);
    ASSERT_TRUE(service->reader()->isOpen());
    service->now = [] { return QDateTime(QDate(2026, 3, 21), QTime(10, 15, 30)); };

    struct Case { QByteArray bytes; const char *line; const char *name; const char *number; };
    const Case cases[] = {
        {"L2 02188776655\r\n", "خط شماره 2", "فروشگاه آلفا", "02188776655"},            // account telephone
        {"RING\r\nLINE=3 NMBR=+989121112233\r\n", "خط شماره 3", "بازرگاني بتا", "09121112233"},   // account mobile
        {"\x07\xfeL4 0935", "خط شماره 4", "حسن رضايي", "09354445566"},                  // a driver, in two pieces
        {"L5 09350000000\n", "خط شماره 5", "ناشناس", "09350000000"},                    // no one
        {"L6 021776\n", "خط شماره 6", "ناشناس", "021776"},                              // too short to tell
    };
    QStringList expectedNames;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        for (QWidget *w : mainWindow.findChildren<ui::frm_CallerID *>())
            delete w;
        pty.write(c.bytes);
        if (c.bytes.endsWith("0935")) {   // the rest of a partial line follows
            QTest::qWait(100);
            EXPECT_TRUE(mainWindow.findChildren<ui::frm_CallerID *>().isEmpty());
            pty.write("4445566\r");
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !mainWindow.findChildren<ui::frm_CallerID *>().isEmpty(); }, 5000));
        const auto popups = mainWindow.findChildren<ui::frm_CallerID *>();
        ASSERT_EQ(popups.size(), 1);
        const ui::frm_CallerID *p = popups.first();
        EXPECT_EQ(child<QLabel>(p, "LLine")->text(), QString::fromUtf8(c.line));
        EXPECT_EQ(child<QLabel>(p, "LName")->text(), QString::fromUtf8(c.name));
        EXPECT_TRUE(child<QLabel>(p, "LTel")->text().contains(QString::fromLatin1(c.number)));
        EXPECT_EQ(child<QLabel>(p, "LTime")->text(), QStringLiteral("10:15:30"));
        EXPECT_GT(p->loggedId(), 0);
        expectedNames << (QString::fromUtf8(c.name) == QStringLiteral("ناشناس") ? QStringLiteral("----") : QString::fromUtf8(c.name));
    }
    QStringList logged;
    for (const comm::LoggedCall &c : comm::CallLog(t->db()).calls().value())
        logged << c.callerName;
    EXPECT_EQ(logged, expectedNames);
}

TEST_F(CallerIdScreens, ACallTheDatabaseDoesNotTakeIsKeptReportedAndLoggedLater)
{
    QWidget mainWindow;
    auto *service = new ui::CallerIdService(t->session(), t->prompter(), t->settings(), &mainWindow);
    service->now = [] { return QDateTime(QDate(2026, 3, 21), QTime(10, 15, 30)); };
    // The log cannot be written for a while, as when the server's link is down.
    ASSERT_TRUE(t->db().execute(QStringLiteral("ALTER TABLE tbl_Call_Receive RENAME TO tbl_Call_Away")));
    service->announce(comm::IncomingCall{1, QStringLiteral("02188776655"), QStringLiteral("1734.55")});
    service->announce(comm::IncomingCall{2, QStringLiteral("09350000000")});
    EXPECT_EQ(service->unloggedCount(), 2);
    EXPECT_TRUE(service->lastReport().contains(QStringLiteral("09350000000"))) << service->lastReport().toStdString();
    EXPECT_FALSE(service->logKeptCalls());
    EXPECT_EQ(service->unloggedCount(), 2);

    ASSERT_TRUE(t->db().execute(QStringLiteral("ALTER TABLE tbl_Call_Away RENAME TO tbl_Call_Receive")));
    EXPECT_TRUE(service->logKeptCalls());
    EXPECT_EQ(service->unloggedCount(), 0);
    QStringList logged;
    for (const comm::LoggedCall &c : comm::CallLog(t->db()).calls().value())
        logged << c.number + u' ' + c.time;
    EXPECT_EQ(logged, (QStringList{QStringLiteral("02188776655 10:15:30"), QStringLiteral("09350000000 10:15:30")}));
}

TEST_F(CallerIdScreens, ButtonsFollowTheCallerAndThePermissions)
{
    struct Case { const char *number; QStringList granted; bool add, edit, ledger; };
    const Case cases[] = {
        {"09350000000", {QStringLiteral("TH_Add")}, true, false, false},
        {"09350000000", {}, false, false, false},
        {"02188776655", {QStringLiteral("TH_Edit"), QStringLiteral("R_Dafater")}, false, true, true},
        {"02188776655", {QStringLiteral("D_Edit")}, false, false, false},
        {"09354445566", {QStringLiteral("D_Edit")}, false, true, true},   // the driver ledger has no key
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.number) + " " + c.granted.join(QLatin1Char(',')).toStdString());
        t->setPermissions(c.granted);
        auto p = popup(QString::fromLatin1(c.number));
        const bool known = QString::fromLatin1(c.number) != QStringLiteral("09350000000");
        EXPECT_EQ(child<QPushButton>(p.get(), "cmd_Add")->isVisibleTo(p.get()), !known);
        EXPECT_EQ(child<QPushButton>(p.get(), "cmd_Edit")->isVisibleTo(p.get()), known);
        EXPECT_EQ(child<QPushButton>(p.get(), "cmd_Add")->isEnabled(), c.add);
        EXPECT_EQ(child<QPushButton>(p.get(), "cmd_Edit")->isEnabled(), c.edit);
        EXPECT_EQ(child<QPushButton>(p.get(), "cmd_Moein")->isEnabled(), c.ledger);
    }
}

TEST_F(CallerIdScreens, LedgerButtonOpensTheCallersLedger)
{
    OpenedScreens screens;
    for (const char *number : {"02188776655", "09121112233", "09354445566"})
        QTest::mouseClick(child<QPushButton>(popup(QString::fromLatin1(number), screens.registry).get(), "cmd_Moein"), Qt::LeftButton);
    EXPECT_EQ(screens.opened, (QStringList{QStringLiteral("frm_Moein:%1").arg(shop), QStringLiteral("frm_Moein:%1").arg(trader),
                                           QStringLiteral("frm_Moein_Driver:%1").arg(driver)}));
}

TEST_F(CallerIdScreens, NewAccountFormIsPrefilledWithTheNumber)
{
    for (const auto &[number, box] : {std::pair{"09350000000", "T5"}, std::pair{"0511234567", "T4"}}) {
        auto p = popup(QString::fromLatin1(number));
        QString seen;
        QTimer::singleShot(0, [&] {
            QWidget *form = QApplication::activeModalWidget();
            ASSERT_TRUE(form);
            seen = child<QLineEdit>(form, box)->text();
            form->close();
        });
        QTest::mouseClick(child<QPushButton>(p.get(), "cmd_Add"), Qt::LeftButton);
        EXPECT_EQ(seen, QString::fromLatin1(number)) << box;
    }
}

TEST_F(CallerIdScreens, RingsTwiceWhenTheSettingsSaySoAndNeverOtherwise)
{
    for (const bool sound : {true, false}) {
        comm::CallerIdSettings s = comm::readCallerIdSettings(t->db()).value();
        s.playSound = sound;
        ASSERT_TRUE(comm::writeCallerIdSettings(t->db(), s));
        auto p = popup(QStringLiteral("02188776655"));
        auto *ring = child<QTimer>(p.get(), "TRing");
        EXPECT_EQ(ring->isActive(), sound);
        EXPECT_EQ(p->ringsPlayed(), sound ? 1 : 0);
        ring->setInterval(1);
        QTest::qWait(50);
        EXPECT_FALSE(ring->isActive());
        EXPECT_EQ(p->ringsPlayed(), sound ? 2 : 0);
    }
}

TEST_F(CallerIdScreens, CallLogSearchesDeletesAndPrints)
{
    for (const char *number : {"02188776655", "09354445566", "09350000000"})
        popup(QString::fromLatin1(number));
    auto ctx = context();
    ui::frm_Call_Receive log(ctx);
    auto *count = child<QLabel>(&log, "LCount");
    auto *find = child<QLineEdit>(&log, "TFind");
    auto *by = child<QComboBox>(&log, "Cbo");
    EXPECT_EQ(count->text(), QStringLiteral("3"));
    by->setCurrentIndex(int(comm::CallSearch::ByNumber));
    find->setText(QStringLiteral("۰۹۳۵"));
    EXPECT_EQ(count->text(), QStringLiteral("2"));
    by->setCurrentIndex(int(comm::CallSearch::ByName));
    find->setText(QStringLiteral("رضايي"));
    EXPECT_EQ(count->text(), QStringLiteral("1"));
    find->clear();

    report::ReportRequest printed;
    log.showReport = [&](const report::ReportRequest &r) { printed = r; };
    QTest::mouseClick(child<QPushButton>(&log, "cmd_Print"), Qt::LeftButton);
    EXPECT_EQ(printed.name, QStringLiteral("Call-Receive"));
    ASSERT_EQ(printed.rows.size(), 3);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("calls.pdf"));
    ASSERT_TRUE(report::ReportEngine::forSession(t->session()).exportPdf(printed, pdf));
    const QString text = test::pdfText(pdf);
    for (const QString &expected : {QStringLiteral("حسن رضايي"), QStringLiteral("02188776655"), QStringLiteral("ليست تماس هاي دريافتي")})
        EXPECT_TRUE(text.contains(test::folded(expected))) << expected.toStdString();

    t->prompter().answer(QStringLiteral("خير"));
    QTest::mouseClick(child<QPushButton>(&log, "cmd_Del"), Qt::LeftButton);
    EXPECT_EQ(count->text(), QStringLiteral("3"));
    t->prompter().answer(QStringLiteral("بله"));
    QTest::mouseClick(child<QPushButton>(&log, "cmd_Del"), Qt::LeftButton);
    EXPECT_EQ(count->text(), QStringLiteral("2"));
    t->prompter().answer(QStringLiteral("بله"));
    QTest::mouseClick(child<QPushButton>(&log, "cmd_Del_List"), Qt::LeftButton);
    EXPECT_EQ(count->text(), QStringLiteral("0"));
    for (const char *name : {"cmd_Del", "cmd_Del_List", "cmd_Print"})
        EXPECT_FALSE(child<QPushButton>(&log, name)->isEnabled()) << name;
}

TEST_F(CallerIdScreens, SettingsAreStoredAndTheDeviceChecked)
{
    PseudoTerminal pty;
    QWidget mainWindow;
    auto *service = new ui::CallerIdService(t->session(), t->prompter(), t->settings(), &mainWindow);
    auto ctx = context(&mainWindow);
    {
        ui::frm_Setting_Call_ID screen(ctx);
        child<QLineEdit>(&screen, "T3")->setText(QString());
        child<QLineEdit>(&screen, "T7")->setText(QStringLiteral("خط فروش"));
        child<QCheckBox>(&screen, "Sound_Play")->setChecked(false);
        screen.chooseColour = [](const QColor &, QWidget *) { return QColor(0x12, 0x34, 0x56); };
        QTest::mouseClick(child<QPushButton>(&screen, "C3"), Qt::LeftButton);
        auto *port = child<QComboBox>(&screen, "T4");
        auto *state = child<QLabel>(&screen, "lbl_State");

        port->setCurrentText(QStringLiteral("/dev/no-such-port"));
        QTest::mouseClick(child<QPushButton>(&screen, "cmd_Check"), Qt::LeftButton);
        EXPECT_TRUE(state->text().contains(QStringLiteral("دستگاه يافت نشد")));
        if (pty.ready()) {
            port->setCurrentText(pty.devicePath());
            QTest::mouseClick(child<QPushButton>(&screen, "cmd_Check"), Qt::LeftButton);
            EXPECT_TRUE(state->text().contains(QStringLiteral("دستگاه متصل است")));
            EXPECT_TRUE(service->reader()->isOpen());   // the main window's port taken again
        }
        QTest::mouseClick(child<QPushButton>(&screen, "cmd_OK"), Qt::LeftButton);
        EXPECT_EQ(screen.result(), QDialog::Accepted);
    }
    const comm::CallerIdSettings s = comm::readCallerIdSettings(t->db()).value();
    EXPECT_EQ(s.cityPrefix, QStringLiteral("0"));
    EXPECT_EQ(s.captions[2], QStringLiteral("خط فروش"));
    EXPECT_EQ(s.colours[2], 0x123456u);
    EXPECT_FALSE(s.playSound);
    if (pty.ready()) {
        EXPECT_EQ(comm::readCallerIdSource(ui::CallerIdService::seatFolder(t->session())).serialPort, pty.devicePath());
    }

    // Only a device path is kept as the port.
    ui::frm_Setting_Call_ID screen(ctx);
    child<QComboBox>(&screen, "T4")->setCurrentText(QStringLiteral("/etc/passwd"));
    QTest::mouseClick(child<QPushButton>(&screen, "cmd_OK"), Qt::LeftButton);
    EXPECT_NE(screen.result(), QDialog::Accepted);
    EXPECT_FALSE(t->prompter().texts().isEmpty());
}
