#pragma once
// The main window: the menus and toolbar of every command, enabled by the user's permissions;
// the date, time, user and role in the status bar; the start-up reminders; the clock, the message
// poll and the prayer-time watch. Every other screen is opened from here through the registry.
#include "core/CommandTable.h"
#include "core/MainWindowLogic.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "core/ui/ScreenRegistry.h"

#include <QDate>
#include <QMainWindow>
#include <QSet>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;

namespace tavo::core {
class ServerLinkWatch;
}

namespace tavo::widgets {
class PersianKeyboard;
}

namespace tavo::ui {

class MainBackground;
class MainWindowCommands;

class frm_Main : public QMainWindow {
    Q_OBJECT
public:
    frm_Main(core::Session &session, db::DatabasePtr settings, core::Prompter &prompter,
             const ScreenRegistry &screens = allScreens(), QWidget *parent = nullptr);
    ~frm_Main() override;

    static QString captionFor(const QString &fiscalYear);
    static QString notReadyMessage() { return QStringLiteral("اين بخش در نسخه بعدي فعال مي شود."); }

    // What the window does once it is on the screen: the closed-year message, and the start-up
    // reminders unless they were given already in this run (the window opens again after a lock).
    void startUp(const QDate &today = QDate::currentDate());

    bool persianKeyboard() const;

    // Asks a user without a password for one before the lock; tests replace it.
    using PasswordAsker = std::function<std::optional<QString>(QWidget *)>;
    void setPasswordAsker(PasswordAsker asker) { m_askPassword = std::move(asker); }

public Q_SLOTS:
    // Runs the command of a menu item or toolbar button, as a click on it does.
    void runCommand(const QString &controlName);
    // Enables the commands by the permission table of the run state.
    void applyPermissions();
    // Applies the background picture and keyboard settings again (after the settings screen).
    void reloadSettings();
    // Shows a picture file as the background; an empty path shows the built-in picture. False when
    // the file cannot be loaded (the background stays as it was).
    bool setBackgroundPicture(const QString &path);
    void setPersianKeyboard(bool on);
    // One tick of the message poll: opens a pop-up for every unread message of the user. A poll
    // that fails says so in the status bar (the link to the server has its own word there).
    void pollMessages();
    // A reader driven by a timer (the message poll, ...) reports its failure, or that it reads again.
    void reportReader(const QString &what, const Status &status);

Q_SIGNALS:
    // The lock button: the login window comes back; this window closes without the exit screen.
    void lockRequested();
    // The user leaves the program.
    void exitRequested();
    // The prayer-time watch ticks (only while prayer times are switched on).
    void prayerTimeTick();
    // The window became the active window again.
    void activated();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void run(const core::Command &command);
    void openScreen(const QString &formName, const QVariant &argument = {});
    void lock();
    void showReminders(const QDate &today);
    void buildStatusBar();
    void showUser();
    void tick();
    void showLink(bool up);

    core::Session &m_session;
    db::DatabasePtr m_settings;
    core::Prompter &m_prompter;
    const ScreenRegistry &m_screens;
    core::MainWindowSettings m_look;

    MainWindowCommands *m_commands;
    MainBackground *m_background;
    widgets::PersianKeyboard *m_keyboard;
    QLabel *m_date;
    QLabel *m_time;
    QLabel *m_entry;
    QLabel *m_user;
    QLabel *m_role;
    QLabel *m_closedBadge;
    QLabel *m_link;      // the server cannot be reached / is back
    QLabel *m_reader;    // a timer-driven reader that failed
    core::ServerLinkWatch *m_linkWatch;
    int m_linkChanges = 0;
    QToolButton *m_keyboardSwitch;
    QLineEdit *m_monthDay;
    QTimer *m_clock;
    QTimer *m_messages;
    QTimer *m_prayer;
    PasswordAsker m_askPassword;
    QSet<qint64> m_announced;   // messages whose pop-up was opened by this window
    bool m_locking = false;
};

} // namespace tavo::ui
