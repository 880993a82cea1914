/*
 * Shows incoming calls from a serial caller ID reader and, where the seat configures one, a
 * telephone exchange connection, opening one cascaded pop-up per call. The constructor connects
 * both sources to announce before opening them, and each source is read from the seat folder
 * beside the settings database. Call log rows that could not be written queue in m_unlogged:
 * keepUnlogged starts the retry timer, and logKeptCalls drains the queue in order and stops the
 * timer once it is empty. Every message goes through report, which remembers it and shows it on a
 * QMainWindow's status bar.
 */
#include "comm/ui/CallerIdService.h"

#include "comm/CallerIdDevice.h"
#include "comm/ui/CallerIdReader.h"
#include "comm/ui/ManagerClient.h"
#include "comm/ui/frm_CallerID.h"
#include "widgets/WindowPlacement.h"

#include <QFileInfo>
#include <QMainWindow>
#include <QStatusBar>
#include <QWidget>

namespace tavo::ui {

CallerIdService::CallerIdService(core::Session &session, core::Prompter &prompter, db::DatabasePtr settings,
                                 QWidget *mainWindow)
    : QObject(mainWindow), m_session(session), m_prompter(prompter), m_settings(std::move(settings)),
      m_mainWindow(mainWindow), m_reader(new CallerIdReader(this)), m_manager(new ManagerClient(this)),
      m_retry(new QTimer(this))
{
    // The timer repeats every RetryMs until logKeptCalls stops it, and only keepUnlogged starts
    // it.
    m_retry->setInterval(RetryMs);
    connect(m_retry, &QTimer::timeout, this, &CallerIdService::logKeptCalls);
    // of looks the service up by this name among the main window's direct children, so the name
    // must be set and the main window must be the parent.
    setObjectName(QStringLiteral("CallerIdService"));
    connect(m_reader, &CallerIdReader::callArrived, this, &CallerIdService::announce);
    connect(m_manager, &ManagerClient::callArrived, this, &CallerIdService::announce);
    connect(m_manager, &ManagerClient::failed, this, [this](const QString &message) {
        report(message);
        m_prompter.error(message);
    });
    // Both sources are opened only after every signal is connected, so no early call or failure is
    // lost; a port that is missing or will not open is not reported here.
    openConfiguredPort();
    connectConfiguredExchange();
}

bool CallerIdService::connectConfiguredExchange()
{
    const comm::CallerIdSource source = comm::readCallerIdSource(seatFolder(m_session));
    // With no manager host there is no exchange, so this returns false without a message.
    if (source.managerHost.isEmpty())
        return false;
    if (Status s = m_manager->start(source.managerHost, quint16(source.managerPort), source.managerLoginFile,
                                     source.managerIncomingContexts); !s) {
        m_prompter.error(s.message());
        return false;
    }
    return true;
}

void CallerIdService::keepUnlogged(const comm::CallRecord &call, const Status &why)
{
    m_unlogged << call;
    report(QStringLiteral("تماس %1 در ساعت %2 در ليست تماس ها ثبت نشد؛ پس از برقراري ارتباط با بانک اطلاعاتي ثبت مي شود. (%3)")
               .arg(call.number, call.time, why.message()));
    // Calling start on a running QTimer restarts it, so the first retry comes RetryMs after the
    // latest kept call.
    m_retry->start();
}

bool CallerIdService::logKeptCalls()
{
    while (!m_unlogged.isEmpty()) {
        // Calls are written oldest first, and each is removed only once it is written, so a
        // failure keeps it and every later call for the next tick.
        if (!comm::logCall(m_session.db(), m_unlogged.first()))
            return false;   // still unreachable: the timer tries again
        m_unlogged.removeFirst();
    }
    // Also reached with nothing kept: the timer stops and the success report still shows.
    m_retry->stop();
    report(QStringLiteral("تماس هاي ثبت نشده در ليست تماس ها ثبت شدند."));
    return true;
}

void CallerIdService::report(const QString &text)
{
    m_lastReport = text;
    // The text is remembered even when the main window is not a QMainWindow and has no status bar.
    if (auto *window = qobject_cast<QMainWindow *>(m_mainWindow))
        window->statusBar()->showMessage(text);
}

CallerIdService *CallerIdService::of(QWidget *mainWindow)
{
    return mainWindow ? mainWindow->findChild<CallerIdService *>(QStringLiteral("CallerIdService"),
                                                                Qt::FindDirectChildrenOnly)
                      : nullptr;
}

QString CallerIdService::seatFolder(const core::Session &session)
{
    return QFileInfo(session.folder().settingsDatabase()).absolutePath();
}

bool CallerIdService::openConfiguredPort()
{
    const QString port = comm::readCallerIdSource(seatFolder(m_session)).serialPort;
    // The source is read again on each call, so a changed setting is picked up; an empty port
    // skips open.
    return !port.isEmpty() && m_reader->open(port);
}

void CallerIdService::announce(const comm::IncomingCall &call)
{
    auto *popup = new frm_CallerID(ScreenContext{m_session, m_prompter, m_settings, m_mainWindow}, call, now());
    // One below the other from the top of the main window's free area, clear of its menu and
    // toolbar; the place of a closed pop-up is taken again.
    qsizetype place = m_popups.indexOf(nullptr);
    if (place < 0) {
        place = m_popups.size();
        m_popups.append(nullptr);
    }
    m_popups[place] = popup;
    // The size must be final before cascadePosition uses it.
    popup->adjustSize();
    popup->move(widgets::cascadePosition(widgets::freeArea(m_mainWindow), popup->size(), int(place), PopUpStep,
                                         PopUpMargin, popup->layoutDirection()));
    popup->show();
    popup->raise();
}

} // namespace tavo::ui
