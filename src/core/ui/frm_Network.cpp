/*
 * Edits and checks whether this seat works against a PostgreSQL server and at which address, as
 * kept by the fiscal-year registry. The checkbox enables the address field and both server
 * buttons. The test button and confirm share runTest(), which shows a tick or cross sign with the
 * outcome text and puts the driver's detail in the tooltip. Setting up a server checks the
 * address, asks for a new password and builds the office on an empty database. Confirm refuses a
 * bad address, warns about one that does not answer and about leaving network mode, then saves and
 * accepts.
 */
#include "core/ui/frm_Network.h"

#include "core/FiscalYears.h"
#include "core/ServerConnection.h"
#include "core/ServerOffice.h"
#include "core/Startup.h"
#include "core/ui/NewPasswordDialog.h"
#include "util/JalaliDate.h"
#include "util/VisualText.h"
#include "widgets/FormKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tavo::ui {

namespace {

// A round sign: a white tick on green, or a white cross on red.
QPixmap outcomeSign(bool ok, int size = 36)
{
    // The pixmap is made in device pixels and tagged with the ratio so it stays sharp: size 36 at
    // a ratio of 2 gives a 72 by 72 image shown at 36. Without an application the ratio is 1.
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(QSize(size, size) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ok ? QColor(0x2e, 0x7d, 0x32) : QColor(0xc6, 0x28, 0x28));
    // The one-pixel inset keeps the antialiased edge inside the pixmap. The stroke width is
    // size/9, which is 4 for the default 36.
    p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    QPen pen(Qt::white, size / 9.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    const qreal s = size;
    if (ok) {
        QPainterPath tick;
        // Every point is a fraction of the size, so the tick and the cross scale with it.
        tick.moveTo(s * 0.28, s * 0.52);
        tick.lineTo(s * 0.44, s * 0.68);
        tick.lineTo(s * 0.72, s * 0.36);
        p.drawPath(tick);
    } else {
        p.drawLine(QPointF(s * 0.33, s * 0.33), QPointF(s * 0.67, s * 0.67));
        p.drawLine(QPointF(s * 0.67, s * 0.33), QPointF(s * 0.33, s * 0.67));
    }
    return pixmap;
}

} // namespace

frm_Network::frm_Network(db::Database &settings, core::Session &session, core::Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_settings(settings), m_session(session), m_prompter(prompter)
{
    setObjectName(QStringLiteral("frm_Network"));
    setWindowTitle(QStringLiteral("تنظيمات شبکه"));
    setMinimumWidth(560);
    // Each call opens the new-password dialog; a cancelled dialog leads setUpServer() to stop.
    m_askPassword = [this] {
        return NewPasswordDialog::ask(QStringLiteral("مدير"), m_prompter, this);
    };

    auto *user = new QLabel(QStringLiteral("کاربر جاري : ") + session.userName.trimmed(), this);
    user->setObjectName(QStringLiteral("lblUser"));
    user->setVisible(!session.userName.trimmed().isEmpty());   // at start-up nobody has logged in yet
    m_connect = new QCheckBox(QStringLiteral("ارتباط با پايگاه داده سرور"), this);
    m_connect->setObjectName(QStringLiteral("chkConnect"));
    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("T1"));
    m_path->setLayoutDirection(Qt::LeftToRight);
    m_path->setPlaceholderText(QStringLiteral("postgresql://server/tavo"));
    m_setUp = new QPushButton(QStringLiteral("آماده سازي سرور"), this);
    m_setUp->setObjectName(QStringLiteral("cmd_Init"));
    m_setUp->setToolTip(QStringLiteral("بانک اطلاعاتي خالي را که مدير سرور ساخته است، سرور دفتر مي کند."));
    m_test = new QPushButton(QStringLiteral("آزمايش ارتباط"), this);
    m_test->setObjectName(QStringLiteral("cmd_Test"));
    m_ok = new QLabel(this);
    m_ok->setObjectName(QStringLiteral("imgOK"));
    m_ok->setPixmap(outcomeSign(true));
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("imgError"));
    m_error->setPixmap(outcomeSign(false));
    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("lblState"));
    m_state->setWordWrap(true);
    m_ok->hide();
    m_error->hide();

    auto *help = new QLabel(helpText(), this);
    help->setWordWrap(true);
    help->setStyleSheet(QStringLiteral("color: #5b6570;"));

    auto *group = new QGroupBox(QStringLiteral("پايگاه داده سرور"), this);
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(new QLabel(QStringLiteral("آدرس :"), group));
    pathRow->addWidget(m_path, 1);
    auto *outcome = new QHBoxLayout;
    outcome->addWidget(m_test);
    outcome->addWidget(m_setUp);
    outcome->addSpacing(8);
    outcome->addWidget(m_ok);
    outcome->addWidget(m_error);
    outcome->addStretch();
    // The outcome's text on a row of its own: a reason of several lines is read whole.
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_connect);
    groupLayout->addLayout(pathRow);
    groupLayout->addWidget(help);
    groupLayout->addLayout(outcome);
    groupLayout->addWidget(m_state);

    auto *okButton = new QPushButton(QStringLiteral("F2  تاييد"), this);
    okButton->setObjectName(QStringLiteral("cmd_OK"));
    auto *cancel = new QPushButton(QStringLiteral("Esc  انصراف"), this);
    cancel->setObjectName(QStringLiteral("cmd_Cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(user);
    layout->addWidget(group);
    layout->addLayout(buttons);

    connect(m_connect, &QCheckBox::toggled, this, &frm_Network::updateEnabled);
    connect(m_setUp, &QPushButton::clicked, this, &frm_Network::setUpServer);
    connect(m_test, &QPushButton::clicked, this, &frm_Network::testConnection);
    connect(okButton, &QPushButton::clicked, this, &frm_Network::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // A registry read that fails is reported, and leaves the box unchecked and the address empty.
    core::FiscalYearRegistry registry(m_settings, session.folder());
    auto network = registry.network();
    if (network) {
        m_connect->setChecked(network->enabled);
        m_path->setText(network->serverPath);
    } else {
        m_prompter.error(network.message());
    }
    // setChecked fires toggled only on a change, so this call also covers a box that stays
    // unchecked. When the box is checked, the test below is deferred until the event loop runs.
    updateEnabled();
    // A seat in network mode sees at once whether the server answers (after the window shows).
    if (m_connect->isChecked())
        QTimer::singleShot(0, this, &frm_Network::testConnection);
    widgets::setUpFormKeys(this, okButton, cancel);
}

QString frm_Network::helpText()
{
    return QStringLiteral("چند رايانه روي يک سرور PostgreSQL با هم کار مي کنند. آدرس سرور به شکل %1 نوشته مي شود. "
                          "هر کاربر با نام و رمز عبور خودش وارد مي شود و رمز عبور در آدرس نوشته نمي شود. فايل مشترک "
                          "در پوشه شبکه پذيرفته نمي شود، چون با چند رايانه خراب مي شود. بانک اطلاعاتي خالي را يک بار "
                          "با دکمه «آماده سازي سرور» آماده کنيد.")
        .arg(visualtext::wholeLeftToRight(QStringLiteral("postgresql://server/tavo")));
}

void frm_Network::updateEnabled()
{
    // With network mode off, the address and both server buttons are disabled, yet confirm still
    // checks any address typed.
    const bool on = m_connect->isChecked();
    m_path->setEnabled(on);
    m_setUp->setEnabled(on);
    m_test->setEnabled(on);
}

bool frm_Network::setUpServer()
{
    namespace server = core::serverconnection;
    const QString address = m_path->text().trimmed();
    // A refused address stops before any connection is tried.
    if (const QString refusal = server::addressRefusal(address); !refusal.isEmpty()) {
        m_prompter.warning(refusal);
        return false;
    }
    // Each blocking call is wrapped in a wait cursor, and every override is matched by a restore.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const server::Outcome found = server::check(address);
    QApplication::restoreOverrideCursor();
    // A server that already passes the check is reported as set up, and false is returned because
    // nothing was done.
    if (found.ok()) {
        showOutcome(true, alreadySetUpText());
        return false;
    }
    // Only an empty database may be set up. A database holding something else gets the not-empty
    // message, and any other problem gets its own message, with the detail in the tooltip.
    if (found.problem != server::Problem::Empty) {
        showOutcome(false, found.problem == server::Problem::NotOurs ? core::office::notEmptyMessage() : found.status.message());
        m_state->setToolTip(found.status.detail());
        return false;
    }
    const auto password = m_askPassword();
    // Cancelling the password dialog returns false without touching the server.
    if (!password)
        return false;
    const QDate today = QDate::currentDate();
    // The first year comes from today's Jalali date.
    const QString year = core::Startup::yearOfDate(modDate::toJalali(today));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Status done = core::office::setUp(address, year, *password, today);
    QApplication::restoreOverrideCursor();
    if (!done) {
        showOutcome(false, done.message());
        m_state->setToolTip(done.detail());
        return false;
    }
    // The only path that returns true, reached after the office was set up.
    showOutcome(true, setUpText(year));
    return true;
}

void frm_Network::showOutcome(bool ok, const QString &text)
{
    // After any outcome, exactly one of the two signs is visible.
    m_ok->setVisible(ok);
    m_error->setVisible(!ok);
    m_state->setText(text);
    m_state->setStyleSheet(ok ? QStringLiteral("color: #2e7d32;") : QStringLiteral("color: #c62828;"));
}

bool frm_Network::testConnection()
{
    // The bool form serves the button and the deferred start-up test; confirm needs the Status
    // itself.
    return runTest().ok();
}

Status frm_Network::runTest()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The outcome is shown whether the test passes or fails.
    const Status s = core::serverconnection::test(m_path->text());
    QApplication::restoreOverrideCursor();
    showOutcome(s.ok(), s.ok() ? core::serverconnection::succeededText() : s.message());
    // The driver's own words, for whoever looks after the server.
    m_state->setToolTip(s.detail());
    return s;
}

void frm_Network::confirm()
{
    const QString path = m_path->text().trimmed();
    // An address is checked before it is kept, even while network mode is off: a password must
    // never be stored in the table.
    if (m_connect->isChecked() || !path.isEmpty()) {
        // For example, a box that is off with an empty address skips this check, while a box that
        // is off with an address typed still checks it.
        if (const QString refusal = core::serverconnection::addressRefusal(path); !refusal.isEmpty()) {
            m_prompter.warning(refusal);
            m_path->setFocus();
            return;
        }
    }
    // An address that does not answer may still be kept (the server may be down for now), but not
    // unawares: every start stops at the server's error until it answers.
    if (m_connect->isChecked()) {
        // A failing test has already shown its cross; the address is kept only if the user answers
        // yes.
        const Status s = runTest();
        if (!s && !m_prompter.ask(core::titles::warning(), s.message() + QStringLiteral("\n\n") + unusableAddressQuestion()))
            return;
    }
    core::FiscalYearRegistry registry(m_settings, m_session.folder());
    // Leaving network mode is a deliberate act: local work never reaches the office.
    if (!m_connect->isChecked()) {
        // The warning comes only when the stored setting had network mode on; a stored setting
        // that cannot be read gives no warning.
        const auto stored = registry.network();
        if (stored && stored->enabled
            && !m_prompter.askBeforeLosing(core::titles::warning(), core::serverconnection::leavingNetworkWarning()))
            return;
    }
    // The address is saved even with network mode off.
    if (Status s = registry.saveNetwork({m_connect->isChecked(), path}); !s) {
        m_prompter.error(s.message());
        return;
    }
    // The notice comes before accept() closes the dialog.
    m_prompter.notice(savedMessage());
    accept();
}

} // namespace tavo::ui
