#pragma once
// The splash window and the start-up it drives: one progress step per timer tick, with the
// checks of the start at fixed steps (single copy at 3, the fiscal year at 45, login at 100).
#include "core/Prompter.h"
#include "core/Session.h"
#include "core/Startup.h"

#include <QDate>
#include <QLockFile>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

class QProgressBar;
class QLabel;

namespace tavo::ui {

class frm_Splash : public QWidget {
    Q_OBJECT
public:
    frm_Splash(core::DataFolder folder, core::Prompter &prompter, QWidget *parent = nullptr);
    ~frm_Splash() override;

    // Begins the start-up; ends with finished() (the session is ready) or failed() (the program ends).
    void start(int tickMs = 6);
    void setToday(const QDate &today) { m_today = today; }

    // The session once finished() was emitted; the caller takes it over.
    std::unique_ptr<core::Session> takeSession() { return std::move(m_session); }
    std::unique_ptr<QLockFile> takeLock() { return std::move(m_lock); }
    const db::DatabasePtr &settingsDatabase() const { return m_startup.settingsDatabase(); }

    // Opens the network settings screen on the settings database when the server cannot be used
    // at start-up; tests replace it.
    void setNetworkScreen(std::function<void(db::Database &settings)> open) { m_networkScreen = std::move(open); }

Q_SIGNALS:
    // loginRequired: the year asks for a password before the main window.
    void finished(bool loginRequired);
    void failed();

private:
    void tick();
    bool checkSingleCopy();
    bool openFiscalYear();
    bool openPlannedYear(const core::Startup::Plan &plan);
    // When the server of network mode does not answer: says why and offers to try again, the
    // network settings or exit. Retry: the server or the settings may have changed, plan again.
    enum class ServerAnswer { Usable, Retry, Quit };
    ServerAnswer checkServer(const QString &address);
    void fail(const QString &message);

    core::Startup m_startup;
    core::Prompter &m_prompter;
    std::function<void(db::Database &)> m_networkScreen;
    QTimer m_timer;
    QDate m_today = QDate::currentDate();
    QProgressBar *m_progress;
    QLabel *m_status;
    std::unique_ptr<core::Session> m_session;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace tavo::ui
