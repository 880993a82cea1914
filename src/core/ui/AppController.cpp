#include "core/ui/AppController.h"

#include "core/BackgroundPageCheck.h"

#include "core/Authentication.h"
#include "core/FiscalYears.h"
#include "core/NetworkLogin.h"
#include "core/ui/frm_Exit.h"
#include "core/ui/frm_Login.h"
#include "core/ui/frm_Main.h"
#include "core/ui/frm_Splash.h"
#include "widgets/WindowPlacement.h"

#include <QGuiApplication>
#include <QPointer>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>
#include <QWidget>

namespace tavo::ui {

namespace {
// Centred on the screen at the size the window has once shown (before that it has none of its own).
void centre(QWidget *w, QPointer<QWidget> onScreenOf = nullptr)
{
    widgets::centreWhenShown(w, [onScreenOf] { return widgets::screenArea(onScreenOf); });
}
} // namespace

AppController::AppController(core::DataFolder folder, core::Prompter &prompter, QObject *parent)
    : QObject(parent), m_folder(std::move(folder)), m_prompter(prompter)
{
}

AppController::~AppController()
{
    delete m_exit;
    delete m_main;
    delete m_login;
    delete m_splash;
    if (m_started)
        QGuiApplication::setQuitOnLastWindowClosed(m_quitOnLastWindowClosed);
}

void AppController::start(int splashTickMs)
{
    // The program ends when this controller says so (quitRequested), never because a window
    // closed: the splash does not count as a window for Qt, so closing the first message box in
    // front of it would otherwise end the program.
    if (!m_started) {
        m_quitOnLastWindowClosed = QGuiApplication::quitOnLastWindowClosed();
        QGuiApplication::setQuitOnLastWindowClosed(false);
        m_started = true;
    }
    m_splash = new frm_Splash(m_folder, m_prompter);
    connect(m_splash, &frm_Splash::finished, this, &AppController::onSplashFinished);
    connect(m_splash, &frm_Splash::failed, this, [this] { Q_EMIT quitRequested(1); });
    centre(m_splash);
    m_splash->show();
    m_splash->start(splashTickMs);
}

void AppController::onSplashFinished(bool loginRequired)
{
    m_session = m_splash->takeSession();
    m_lock = m_splash->takeLock();
    m_settings = m_splash->settingsDatabase();
    m_splash->deleteLater();
    if (loginRequired)
        showLogin();
    else
        showMain(1);
}

frm_Login *AppController::makeLogin()
{
    if (!m_session->networkMode)
        return new frm_Login(m_session->db(), m_prompter);
    // Network mode: the user connects to the office's server as themselves, and the year opens
    // through that connection.
    const QString address = m_session->databasePath;
    auto check = [this, address](const QString &name, const QString &password) -> Result<core::UserIdentity> {
        auto in = core::networklogin::logIn(*m_settings, address, name, password);
        if (!in)
            return in.status();
        m_session->setDatabase(in->year);
        m_session->fiscalYear = core::yearstate::yearOf(*in->year);
        m_session->closedYear = core::yearstate::isClosed(*in->year);
        return in->user;
    };
    auto find = [this, address](const QString &name) -> std::optional<core::UserIdentity> {
        const auto a = db::PgAddress::parse(address);
        auto known = core::networklogin::knownUsers(*m_settings, address);
        if (!a || !known)
            return std::nullopt;
        const auto id = core::networklogin::userFor(known.value(), a->database, name);
        if (!id)
            return std::nullopt;
        return core::UserIdentity{*id, name, name, {}};
    };
    auto *login = new frm_Login(check, find, m_prompter);
    login->setForgottenText([address](const core::UserIdentity &user) {
        const auto a = db::PgAddress::parse(address);
        return core::networklogin::forgottenPasswordText(user.id == 1, a ? a->database : QString());
    });
    return login;
}

void AppController::showLogin()
{
    auto *login = makeLogin();
    m_login = login;
    connect(login, &frm_Login::loggedIn, this, [this](const core::UserIdentity &user) {
        m_login->deleteLater();
        showMain(user.id);
    });
    connect(login, &frm_Login::exitRequested, this, [this] { Q_EMIT quitRequested(0); });
    centre(login);
    login->show();
    login->activateWindow();
}

void AppController::showExit()
{
    auto *exit = new frm_Exit(*m_session, m_prompter);
    exit->setAttribute(Qt::WA_DeleteOnClose);
    m_exit = exit;
    connect(exit, &QDialog::accepted, this, [this] { Q_EMIT quitRequested(0); });
    // Cancel: back to the main window, without the start-up reminders.
    connect(exit, &QDialog::rejected, this, [this] { showMain(m_session->userId); });
    centre(exit, m_main);
    exit->show();
    exit->activateWindow();
}

void AppController::showMain(qint64 userId)
{
    m_session->userId = userId;
    core::Authentication auth(m_session->db());
    if (const auto user = auth.findById(userId)) {
        m_session->userName = user->displayName;
        m_session->userRole = user->role;
    }
    auto *main = new frm_Main(*m_session, m_settings, m_prompter);
    main->setAttribute(Qt::WA_DeleteOnClose);
    m_main = main;
    // The lock closes the main window (without the exit screen) and brings the login back; the
    // next main window skips the start-up reminders.
    connect(main, &frm_Main::lockRequested, this, &AppController::showLogin);
    connect(main, &frm_Main::exitRequested, this, &AppController::showExit);
    main->showMaximized();
    // The closed-year message and the reminders come once the window is on the screen.
    QTimer::singleShot(0, main, [main] { main->startUp(); });
    checkPagesInBackground();
    Q_EMIT mainWindowShown();
}

void AppController::checkPagesInBackground()
{
    if (m_pageCheck || m_session->db().engine() != db::Engine::SQLite)
        return;
    m_pageCheck = new core::BackgroundPageCheck(this);
    connect(m_pageCheck, &core::BackgroundPageCheck::finished, this, [this](const Status &result) {
        if (!result) {
            m_prompter.error(core::BackgroundPageCheck::damagedText(result));
            return;
        }
        if (auto *window = qobject_cast<QMainWindow *>(m_main.data()))
            window->statusBar()->showMessage(core::BackgroundPageCheck::soundText(), 15000);
    });
    m_pageCheck->start(m_session->db().location().path);
}

} // namespace tavo::ui
