#pragma once
// The exit screen, shown whenever the main window closes normally: leave the program, or leave it
// with an automatic backup into the data folder's backup folder. cmd_OK (or F2 released on an
// option or a button) runs the steps along the progress bar: the backup at 26, the clean-up of
// waybill rows left unfinished at 78, the end at 100. cmd_Cancel (or Esc) goes back to the main
// window. The dialog is accepted when the program may end, rejected to go back.
#include "core/Prompter.h"
#include "core/Session.h"

#include <QDateTime>
#include <QDialog>

class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;

namespace tavo::ui {

class frm_Exit : public QDialog {
    Q_OBJECT
public:
    frm_Exit(core::Session &session, core::Prompter &prompter, QWidget *parent = nullptr);

    static constexpr int defaultTickMs = 12;
    void setTickInterval(int ms);
    // The moment the automatic backup is named after (tests fix it).
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }

    static QString title() { return QStringLiteral("خروج از نرم افزار"); }
    static constexpr int BackupStep = 26;
    static constexpr int CleanUpStep = 78;

public Q_SLOTS:
    void confirm();

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void tick();
    void backUp();

    core::Session &m_session;
    core::Prompter &m_prompter;
    QRadioButton *m_exit;
    QRadioButton *m_exitWithBackup;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QProgressBar *m_progress;
    QTimer *m_timer;
    std::function<QDateTime()> m_now = [] { return QDateTime::currentDateTime(); };
    bool m_running = false;
};

} // namespace tavo::ui
