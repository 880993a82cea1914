#include "core/ui/frm_Exit.h"

#include "core/ui/BackupRestore.h"
#include "core/Backup.h"
#include "util/VisualText.h"
#include "waybill/Waybills.h"
#include "widgets/FormParts.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tavo::ui {

frm_Exit::frm_Exit(core::Session &session, core::Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_session(session), m_prompter(prompter)
{
    setObjectName(QStringLiteral("frm_Exit"));
    setWindowTitle(visualtext::shown(title()));
    setLayoutDirection(Qt::RightToLeft);

    auto *choices = new QGroupBox(visualtext::shown(QStringLiteral("نحوه خروج از نرم افزار")), this);
    m_exit = new QRadioButton(visualtext::shown(QStringLiteral("خروج از نرم افزار")), choices);
    m_exit->setObjectName(QStringLiteral("Opt1"));
    m_exitWithBackup = new QRadioButton(visualtext::shown(QStringLiteral("خروج همراه با پشتيبان گيري خودکار از اطلاعات")), choices);
    m_exitWithBackup->setObjectName(QStringLiteral("Opt2"));
    m_exit->setChecked(true);
    // A shared server's database is backed up on the server.
    m_exitWithBackup->setEnabled(!session.networkMode && session.db().engine() == db::Engine::SQLite);
    auto *choiceLayout = new QVBoxLayout(choices);
    choiceLayout->addWidget(m_exit);
    choiceLayout->addWidget(m_exitWithBackup);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("PB"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);

    auto buttons = widgets::confirmRow(this, QStringLiteral("تاييد  (F2)"), QStringLiteral("انصراف  (Esc)"), 110);
    m_ok = buttons.confirm;
    m_ok->setObjectName(QStringLiteral("cmd_OK"));
    m_cancel = buttons.cancel;
    m_cancel->setObjectName(QStringLiteral("cmd_Cancel"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &frm_Exit::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &frm_Exit::reject);

    auto *body = new QVBoxLayout;
    body->addWidget(choices);
    body->addWidget(m_progress);
    widgets::frameForm(this, body, buttons.row, QMargins(14, 14, 14, 12), 10);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer"));
    m_timer->setInterval(defaultTickMs);
    connect(m_timer, &QTimer::timeout, this, &frm_Exit::tick);
    setMinimumWidth(380);
}

void frm_Exit::setTickInterval(int ms)
{
    m_timer->setInterval(ms);
}

void frm_Exit::confirm()
{
    if (m_running)
        return;
    m_running = true;
    for (QWidget *w : {static_cast<QWidget *>(m_exit), static_cast<QWidget *>(m_exitWithBackup),
                       static_cast<QWidget *>(m_ok), static_cast<QWidget *>(m_cancel)})
        w->setEnabled(false);
    m_timer->start();
}

void frm_Exit::tick()
{
    const int step = m_progress->value() + 1;
    m_progress->setValue(step);
    if (step == BackupStep && m_exitWithBackup->isChecked()) {
        backUp();
    } else if (step == CleanUpStep) {
        // Waybill rows left unfinished by an interrupted entry (removeUnfinished leaves alone what
        // another seat is entering right now). A failure leaves the rows for the next exit;
        // nothing is lost by it.
        (void)waybill::Waybills::removeUnfinished(m_session.db());
    } else if (step >= 100) {
        m_timer->stop();
        accept();
    }
}

void frm_Exit::backUp()
{
    // The bar follows the backup of a large year from here to just before the clean-up.
    m_timer->stop();
    const int from = m_progress->value();
    const int span = CleanUpStep - 1 - from;
    const Status made = BackupRestore::automaticBackup(
        m_session,
        [this, from, span](int percent) {
            m_progress->setValue(from + span * percent / 100);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        },
        m_now());
    // A failed automatic backup still lets the program finish closing.
    if (!made)
        m_prompter.error(made.message());
    m_timer->start();
}

void frm_Exit::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F2 && !event->isAutoRepeat()) {
        confirm();
        return;
    }
    QDialog::keyReleaseEvent(event);
}

void frm_Exit::reject()
{
    // Once the steps run there is no going back.
    if (!m_running)
        QDialog::reject();
}

void frm_Exit::closeEvent(QCloseEvent *event)
{
    if (m_running && result() != QDialog::Accepted) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace tavo::ui
