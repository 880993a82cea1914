/*
 * Builds the main window around a shared session. Commands reach menus and a toolbar through
 * MainWindowCommands, whose callback run() locks, closes, opens the calculator or hands the target
 * to the screen registry. Three timers drive the window: a one-second clock that refreshes the
 * time and, when the date text changes, the date and the hidden month-day box; a five-second poll
 * that opens a pop-up for each unread message; and a prayer-time tick that PrayerNotices listens
 * to. Settings read from the year's database set the background, the keyboard and whether the
 * prayer timer runs, and are read again after the settings screen. Closing stops every timer and
 * emits exitRequested unless lock() began the close.
 */
#include "core/ui/frm_Main.h"

#include "comm/ui/CallerIdService.h"
#include "core/Authentication.h"
#include "core/Reminders.h"
#include "core/ServerLinkWatch.h"
#include "core/ui/NewPasswordDialog.h"
#include "core/ui/MainBackground.h"
#include "core/ui/MainWindowCommands.h"
#include "core/ui/MainWindowIcons.h"
#include "core/ui/PrayerNotices.h"
#include "util/JalaliDate.h"
#include "widgets/Calculator.h"
#include "widgets/PersianKeyboard.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace tavo::ui {

namespace {

constexpr int ClockIntervalMs = 1000;
constexpr int MessagePollIntervalMs = 5000;
// The watch announces what was crossed since its previous tick, so a slow tick only delays a notice.
constexpr int PrayerWatchIntervalMs = 1000;

// simplified() trims the ends and collapses inner whitespace, so the text that tick() compares
// with the date label does not vary by spacing.
QString todayText(const QDate &today)
{
    return modDate::toJalali(today, 3).simplified();
}

// The selectors match the object names and the role and state properties that buildStatusBar() and
// showLink() set, so renaming one of those drops its look.
const char *const windowStyle = R"(
QToolBar#tbrMain {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #e8eef5);
    border: 0; border-bottom: 1px solid #c3cedb; spacing: 4px; padding: 4px 8px;
}
QToolBar#tbrMain QToolButton {
    color: #1f2d3d; padding: 4px 6px; border: 1px solid transparent; border-radius: 6px;
    min-width: 84px;
}
QToolBar#tbrMain QToolButton:hover { background: #dce8f5; border-color: #b4c9e0; }
QToolBar#tbrMain QToolButton:pressed { background: #c7daee; }
QToolBar#tbrMain QToolButton:disabled { color: #9aa6b2; }
QToolBar#tbrMain::separator { background: #c9d4e0; width: 1px; margin: 8px 6px; }
QMenuBar { background: #f6f8fb; border-bottom: 1px solid #d5dde6; padding: 2px; }
QMenuBar::item { padding: 5px 12px; border-radius: 4px; }
QMenuBar::item:selected { background: #dce8f5; }
QMenu { background: #ffffff; border: 1px solid #c3cedb; padding: 4px 0; }
QMenu::item { padding: 6px 28px 6px 24px; }
QMenu::item:selected { background: #2f6fb3; color: white; }
QMenu::item:disabled { color: #a3adb8; }
QMenu::separator { height: 1px; background: #e1e7ee; margin: 4px 10px; }
QStatusBar { background: #eef2f7; border-top: 1px solid #c3cedb; color: #1f2d3d; }
QStatusBar::item { border: 0; }
QStatusBar QLabel[role="caption"] { color: #5a6b7d; padding-right: 10px; }
QStatusBar QLabel[role="value"] { color: #14283d; font-weight: bold; padding-right: 2px; }
QStatusBar QLabel#LClosed { color: white; background: #c0392b; border-radius: 8px; padding: 1px 10px; }
QStatusBar QLabel#LServer[state="down"], QStatusBar QLabel#LReader { color: white; background: #c0392b; border-radius: 8px; padding: 1px 10px; }
QStatusBar QLabel#LServer[state="up"] { color: white; background: #2e8b57; border-radius: 8px; padding: 1px 10px; }
QStatusBar QToolButton#LKeyboard { border: 1px solid #9fb4ca; border-radius: 4px; padding: 0 6px; background: white; }
QStatusBar QToolButton#LKeyboard:checked { background: #2f6fb3; color: white; border-color: #2f6fb3; }
)";

} // namespace

frm_Main::frm_Main(core::Session &session, db::DatabasePtr settings, core::Prompter &prompter,
                   const ScreenRegistry &screens, QWidget *parent)
    : QMainWindow(parent), m_session(session), m_settings(std::move(settings)), m_prompter(prompter),
      m_screens(screens)
{
    setObjectName(QStringLiteral("frm_Main"));
    // The default asker is named by the session's user; setPasswordAsker() can replace it, and
    // lock() reaches it only through m_askPassword.
    m_askPassword = [this](QWidget *parent) {
        return NewPasswordDialog::ask(m_session.userName, m_prompter, parent, NewPasswordDialog::Purpose::Lock);
    };
    setWindowTitle(captionFor(session.fiscalYear));
    setWindowIcon(programIcon());
    setStyleSheet(QString::fromUtf8(windowStyle));
    resize(1180, 760);

    // Every menu item and toolbar button reports its command to run() through this callback; the
    // commands object must exist before applyPermissions() runs below.
    m_commands = new MainWindowCommands(this, [this](const core::Command &c) { run(c); });
    m_commands->buildMenus(menuBar());
    auto *toolbar = new QToolBar(QStringLiteral("ابزار"), this);
    toolbar->setObjectName(QStringLiteral("tbrMain"));
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setIconSize(QSize(40, 40));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // With its toggle action hidden, the toolbar cannot be switched off by the user.
    toolbar->toggleViewAction()->setVisible(false);
    m_commands->buildToolbar(toolbar);
    addToolBar(Qt::TopToolBarArea, toolbar);
    setContextMenuPolicy(Qt::NoContextMenu);

    m_background = new MainBackground(this);
    m_background->setCaption(core::Session::programTitle(), QStringLiteral("سال مالي ") + session.fiscalYear);
    setCentralWidget(m_background);

    // The keyboard is created before the status bar because the switch built there, and later
    // reloadSettings(), both drive it.
    m_keyboard = new widgets::PersianKeyboard(this);
    buildStatusBar();

    // The hidden box with today's month and day, which the prayer times look up.
    m_monthDay = new QLineEdit(this);
    m_monthDay->setObjectName(QStringLiteral("TShamsi"));
    m_monthDay->hide();

    // The timers are created stopped. The clock and the message poll start at the end of the
    // constructor, and the prayer timer starts only when reloadSettings() finds prayer times on.
    m_clock = new QTimer(this);
    m_clock->setObjectName(QStringLiteral("Timer"));
    m_clock->setInterval(ClockIntervalMs);
    connect(m_clock, &QTimer::timeout, this, &frm_Main::tick);
    m_messages = new QTimer(this);
    m_messages->setObjectName(QStringLiteral("TMessage"));
    m_messages->setInterval(MessagePollIntervalMs);
    connect(m_messages, &QTimer::timeout, this, &frm_Main::pollMessages);
    m_prayer = new QTimer(this);
    m_prayer->setObjectName(QStringLiteral("TOgat"));
    m_prayer->setInterval(PrayerWatchIntervalMs);
    connect(m_prayer, &QTimer::timeout, this, &frm_Main::prayerTimeTick);
    // The notices are driven only by this window's signals: they tick with prayerTimeTick and
    // reload each time the window becomes active again.
    auto *notices = new PrayerNotices(m_session, this);
    connect(this, &frm_Main::prayerTimeTick, notices, &PrayerNotices::tick);
    connect(this, &frm_Main::activated, notices, &PrayerNotices::reload);
    // The caller-identification device of this seat, read while the window runs.
    new CallerIdService(m_session, m_prompter, m_settings, this);
    // The link to the server: said in the status bar while it is cut, and brought back by itself.
    m_linkWatch = new core::ServerLinkWatch(m_session.database(), this);
    // Each linkChanged goes to showLink(). A message from lostSaveSettled is shown as a notice.
    connect(m_linkWatch, &core::ServerLinkWatch::linkChanged, this, &frm_Main::showLink);
    connect(m_linkWatch, &core::ServerLinkWatch::lostSaveSettled, this,
            [this](const QString &message) { m_prompter.notice(message); });

    // The year's state, the user's permissions, name and role; then the currency word.
    core::loadUserIntoSession(m_session);
    // The user is loaded just above so that applyPermissions() and showUser() read a filled
    // session. A currency word that cannot be read keeps whatever the session already held.
    if (const auto word = core::readCurrencyWord(m_session.db()))
        m_session.currencyWord = word.value();
    applyPermissions();
    showUser();
    // Settings come last because they use m_keyboardSwitch, m_keyboard and m_prayer, all built
    // above.
    reloadSettings();

    // The entry time is written once, here; tick() never touches it.
    m_entry->setText(modDate::nowTime());
    // The first tick fills the time and date at once, instead of a second later when the timer
    // first fires.
    tick();
    m_clock->start();
    m_messages->start();
}

frm_Main::~frm_Main() = default;

QString frm_Main::captionFor(const QString &fiscalYear)
{
    return core::Session::programTitle() + QStringLiteral("  -  سال مالي :  ") + fiscalYear;
}

void frm_Main::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setSizeGripEnabled(false);
    // Makes a caption and value pair in one box and adds it as a normal or, when permanent, as a
    // permanent status-bar widget. Only the value label is returned, because it is the one the
    // window writes to later.
    auto field = [this, bar](const QString &caption, const QString &name, bool permanent) {
        auto *box = new QWidget(this);
        auto *layout = new QHBoxLayout(box);
        layout->setContentsMargins(6, 2, 6, 2);
        layout->setSpacing(4);
        auto *label = new QLabel(caption, box);
        label->setProperty("role", QStringLiteral("caption"));
        auto *value = new QLabel(box);
        value->setObjectName(name);
        value->setProperty("role", QStringLiteral("value"));
        layout->addWidget(label);
        layout->addWidget(value);
        if (permanent)
            bar->addPermanentWidget(box);
        else
            bar->addWidget(box);
        return value;
    };
    m_user = field(QStringLiteral("کاربر :"), QStringLiteral("LUser"), false);
    m_role = field(QStringLiteral("سمت :"), QStringLiteral("LPermissions"), false);
    QLabel *year = field(QStringLiteral("سال مالي :"), QStringLiteral("LSal"), false);
    year->setText(m_session.fiscalYear);
    // The year does not change while the window lives, so its label keeps at least the width of
    // its text.
    year->setMinimumWidth(year->sizeHint().width());
    // showUser() shows or hides this badge from the session's closed-year flag.
    m_closedBadge = new QLabel(QStringLiteral("سال مالي بسته شده"), this);
    m_closedBadge->setObjectName(QStringLiteral("LClosed"));
    bar->addWidget(m_closedBadge);
    // Both badges start hidden: showLink() reveals the server badge and reportReader() the failure
    // badge.
    m_link = new QLabel(this);
    m_link->setObjectName(QStringLiteral("LServer"));
    m_link->hide();
    bar->addWidget(m_link);
    m_reader = new QLabel(this);
    m_reader->setObjectName(QStringLiteral("LReader"));
    m_reader->hide();
    bar->addWidget(m_reader);

    m_keyboardSwitch = new QToolButton(this);
    m_keyboardSwitch->setObjectName(QStringLiteral("LKeyboard"));
    m_keyboardSwitch->setCheckable(true);
    m_keyboardSwitch->setText(QStringLiteral("فا"));
    m_keyboardSwitch->setToolTip(QStringLiteral("تايپ فارسي با صفحه کليد لاتين"));
    // Toggling the switch by hand turns the keyboard on or off without touching the stored
    // setting; setPersianKeyboard() sets the switch and the keyboard together.
    connect(m_keyboardSwitch, &QToolButton::toggled, this, [this](bool on) { m_keyboard->setActive(on); });
    bar->addPermanentWidget(m_keyboardSwitch);

    // These permanent fields are added after the switch, so they follow it in the permanent area.
    m_entry = field(QStringLiteral("ساعت ورود :"), QStringLiteral("LVorod"), true);
    m_time = field(QStringLiteral("ساعت :"), QStringLiteral("LTime"), true);
    m_date = field(QStringLiteral("تاريخ :"), QStringLiteral("LDate"), true);
}

void frm_Main::showUser()
{
    m_user->setText(m_session.userName.trimmed());
    m_role->setText(m_session.userRole.trimmed());
    m_closedBadge->setVisible(m_session.closedYear);
}

void frm_Main::applyPermissions()
{
    m_commands->applyPermissions(m_session.permissions);
}

void frm_Main::reloadSettings()
{
    const auto look = core::readMainWindowSettings(m_session.db());
    // A settings read that fails leaves the previous look, picture, keyboard and prayer timer as
    // they were.
    if (!look)
        return;
    m_look = look.value();
    // A picture that cannot be loaded leaves the built-in one.
    if (!setBackgroundPicture(m_look.backgroundPicture()))
        setBackgroundPicture({});
    setPersianKeyboard(m_look.persianKeyboard);
    // The switch is offered only when the setting turns the Persian keyboard on; otherwise it is
    // both hidden and unchecked.
    m_keyboardSwitch->setVisible(m_look.persianKeyboard);
    // The prayer timer runs only while prayer times are on, so PrayerNotices gets no ticks
    // otherwise.
    if (m_look.prayerTimes)
        m_prayer->start();
    else
        m_prayer->stop();
}

bool frm_Main::setBackgroundPicture(const QString &path)
{
    return m_background->setPicture(path);
}

void frm_Main::setPersianKeyboard(bool on)
{
    m_keyboardSwitch->setChecked(on);
    m_keyboard->setActive(on);
}

bool frm_Main::persianKeyboard() const
{
    return m_keyboard->isActive();
}

void frm_Main::tick()
{
    const QDate today = QDate::currentDate();
    m_time->setText(modDate::nowTime());
    const QString date = todayText(today);
    // The label text is compared rather than the day. The hidden month-day box is therefore
    // written on the first tick, while the label is still empty, and afterwards once whenever the
    // date text changes.
    if (m_date->text() != date) {
        m_date->setText(date);
        m_monthDay->setText(core::monthDayOf(modDate::toJalali(today)));
    }
}

void frm_Main::startUp(const QDate &today)
{
    if (m_session.closedYear)
        m_prompter.notice(core::closedYearMessage());
    // The reminders flag lives in the session, not in the window, so a window rebuilt after a lock
    // does not repeat them. It is set before they are shown.
    if (!m_session.remindersShown) {
        m_session.remindersShown = true;
        showReminders(today);
    }
}

void frm_Main::showReminders(const QDate &today)
{
    namespace r = core::reminders;
    // The && chain below means a user without the backup permission is never asked, and the backup
    // screen opens only when the answer is yes.
    const auto settings = r::readSettings(m_session.db());
    if (!settings)
        return;   // settings that cannot be read skip the reminders
    // Only a user who may back up is asked to do it.
    if (r::backupOverdue(*settings, today) && m_session.can(QStringLiteral("P_Backup"))
        && m_prompter.ask(core::titles::warning(), r::backupReminderText(settings->backupDay)))
        openScreen(core::targets::backup());
    // The lists of drivers open where the program has them; the start is not held up otherwise.
    for (const r::InsuranceReminder &reminder : r::insuranceReminders(m_session.db(), *settings, today)) {
        // A reminder whose form the registry lacks is skipped without any message.
        if (m_screens.has(reminder.form))
            openScreen(reminder.form, reminder.limit);
    }
}

void frm_Main::runCommand(const QString &controlName)
{
    // An unknown control name does nothing.
    if (QAction *action = m_commands->action(controlName))
        action->trigger();
}

void frm_Main::run(const core::Command &command)
{
    // Lock, exit and the calculator are handled here. Every other target is a screen name; an
    // empty argument becomes an invalid QVariant, so the screen sees no argument.
    if (command.target == core::targets::lock())
        lock();
    else if (command.target == core::targets::exit())
        close();
    else if (command.target == core::targets::calculator())
        widgets::openCalculator(this);
    else
        openScreen(command.target, command.argument.isEmpty() ? QVariant() : QVariant(command.argument));
}

void frm_Main::openScreen(const QString &formName, const QVariant &argument)
{
    // The context gives the screen the session, the prompter, the settings database, this window
    // as parent, and the argument.
    ScreenContext context{m_session, m_prompter, m_settings, this, argument};
    // A form the registry cannot open gets the not-ready notice instead.
    if (!m_screens.open(formName, context)) {
        m_prompter.notice(notReadyMessage());
        return;
    }
    // The settings screen is modal: its background, keyboard and prayer-time choices apply at once.
    if (formName == QLatin1String("frm_Setting"))
        reloadSettings();
}

void frm_Main::pollMessages()
{
    const QString popup = QStringLiteral("frm_Msg_View");
    // Without the pop-up screen in the registry the poll does nothing, and it reports no read
    // either.
    if (!m_screens.has(popup))
        return;
    const auto unread = core::unreadMessages(m_session.db(), m_session.userId);
    // The status is reported on every poll, so a later successful read hides the failure badge
    // again.
    reportReader(QStringLiteral("پيام هاي رسيده خوانده نشد."), unread.status());
    if (!unread)
        return;
    // m_announced only grows and is never cleared here, so each id opens at most one pop-up while
    // this window lives, even if the message stays unread.
    for (const qint64 id : unread.value()) {
        // The pop-up marks its message as read; one that could not be marked is not announced again.
        if (m_announced.contains(id))
            continue;
        m_announced.insert(id);
        openScreen(popup, id);
    }
}

void frm_Main::reportReader(const QString &what, const Status &status)
{
    // While the server cannot be reached the link's own word says it all.
    const bool failed = !status.ok() && !m_session.db().linkBroken();
    // For example, a read that fails while the link is broken gives failed false: the badge is
    // emptied and hidden, and the server badge alone is shown.
    m_reader->setText(failed ? what : QString());
    m_reader->setToolTip(failed ? status.message() + QLatin1Char('\n') + status.detail() : QString());
    // While shown, the width is held to the text; when hidden, it is released to zero.
    m_reader->setMinimumWidth(failed ? m_reader->sizeHint().width() : 0);
    m_reader->setVisible(failed);
}

void frm_Main::showLink(bool up)
{
    // Each change gets a number, and a pending hide acts only if no later change has come.
    // Example: down makes 1, then up makes 2 and schedules a hide for 2. If the link drops again
    // within fifteen seconds, the count becomes 3, so the hide sees 3 and leaves the down word
    // showing.
    const int change = ++m_linkChanges;
    m_link->setText(up ? core::ServerLinkWatch::backText() : core::ServerLinkWatch::downText());
    m_link->setProperty("state", up ? QStringLiteral("up") : QStringLiteral("down"));
    // Unpolishing and polishing apply the style sheet again, so the new state property takes its
    // colour.
    m_link->style()->unpolish(m_link);
    m_link->style()->polish(m_link);
    m_link->setMinimumWidth(m_link->sizeHint().width());
    m_link->show();
    if (up) {
        // Once the link is back, the reader failure is hidden; the next poll shows it again if
        // reading still fails.
        m_reader->hide();
        // The good news stays a while, unless the link breaks again meanwhile.
        QTimer::singleShot(15000, this, [this, change] {
            if (change == m_linkChanges)
                m_link->hide();
        });
    }
}

void frm_Main::lock()
{
    // The lock opens only with a password: a user who has none sets one first, or stays unlocked.
    // On the office's server every user has one: their role's.
    core::Authentication auth(m_session.db());
    // In network mode the check is skipped and the lock goes ahead without asking. A cancelled or
    // empty answer leaves the window unlocked, and a password that cannot be saved is reported and
    // also stops the lock.
    if (!m_session.networkMode && !auth.hasPassword(m_session.userId)) {
        const auto password = m_askPassword(this);
        if (!password || password->isEmpty())
            return;
        if (Status s = auth.setPassword(m_session.userId, *password); !s) {
            m_prompter.error(s.message());
            return;
        }
    }
    // m_locking must be set before close(), because closeEvent() reads it to withhold
    // exitRequested. lockRequested is emitted before the window closes.
    m_locking = true;
    m_keyboard->setActive(false);
    Q_EMIT lockRequested();
    close();
}

void frm_Main::closeEvent(QCloseEvent *event)
{
    // Every close, whether from exit, from lock or from the window's own close button, stops all
    // three timers and the keyboard. The event is never refused.
    m_clock->stop();
    m_messages->stop();
    m_prayer->stop();
    m_keyboard->setActive(false);
    event->accept();
    if (!m_locking)
        Q_EMIT exitRequested();
}

void frm_Main::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Only becoming active counts, not losing activation. The month-day box is refreshed before
    // activated is emitted, so PrayerNotices reloads against today's date.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        m_monthDay->setText(core::monthDayOf(modDate::toJalali(QDate::currentDate())));
        Q_EMIT activated();
    }
}

} // namespace tavo::ui
