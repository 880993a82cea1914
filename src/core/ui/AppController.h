#pragma once
// Leads the program from the splash through the login to the main window, and back to the
// login when the user locks the program. It alone decides when the program ends (quitRequested):
// after a start-up failure, at the login's exit and when the exit screen has done its steps.
#include "core/Prompter.h"
#include "core/Session.h"

#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace tavo::core {
class BackgroundPageCheck;
}

namespace tavo::ui {

class frm_Login;
class frm_Splash;

class AppController : public QObject {
    Q_OBJECT
public:
    AppController(core::DataFolder folder, core::Prompter &prompter, QObject *parent = nullptr);
    ~AppController() override;

    // The splash advances one step of a hundred per tick.
    static constexpr int defaultSplashTickMs = 4;
    void start(int splashTickMs = defaultSplashTickMs);
    core::Session *session() const { return m_session.get(); }
    QWidget *mainWindow() const { return m_main; }

Q_SIGNALS:
    void mainWindowShown();
    void quitRequested(int exitCode);

private:
    void onSplashFinished(bool loginRequired);
    void showLogin();
    frm_Login *makeLogin();
    void showMain(qint64 userId);
    // The exit screen, whenever the main window closes normally.
    void showExit();
    // Once per run, the open year's pages are checked beside the main window.
    void checkPagesInBackground();

    core::DataFolder m_folder;
    core::Prompter &m_prompter;
    QPointer<frm_Splash> m_splash;
    QPointer<QWidget> m_login;
    QPointer<QWidget> m_main;
    QPointer<QWidget> m_exit;
    std::unique_ptr<core::Session> m_session;
    std::unique_ptr<QLockFile> m_lock;
    db::DatabasePtr m_settings;
    QPointer<core::BackgroundPageCheck> m_pageCheck;
    bool m_started = false;
    bool m_quitOnLastWindowClosed = true;
};

} // namespace tavo::ui
