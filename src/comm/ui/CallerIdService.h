#pragma once
// The main window's caller identification: it owns the serial reader (and, where the office has one,
// the telephone exchange's manager connection), opens the seat's port at start and opens a pop-up
// for every call that arrives.
#include "comm/CallerId.h"
#include "comm/CallerLine.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "db/Database.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class QWidget;

namespace tavo::ui {

class CallerIdReader;
class frm_CallerID;
class ManagerClient;

class CallerIdService : public QObject {
    Q_OBJECT
public:
    CallerIdService(core::Session &session, core::Prompter &prompter, db::DatabasePtr settings, QWidget *mainWindow);

    // The service of a main window, or nullptr.
    static CallerIdService *of(QWidget *mainWindow);
    // The folder of the seat's own settings (beside the settings database).
    static QString seatFolder(const core::Session &session);

    CallerIdReader *reader() const { return m_reader; }
    // Opens the seat's configured port; false when there is none or it cannot be opened.
    bool openConfiguredPort();
    // Connects to the seat's telephone exchange, when one is configured; false when none is or its
    // login file is refused (the reason is shown).
    bool connectConfiguredExchange();
    ManagerClient *manager() const { return m_manager; }

    // What the clock says when a call arrives (tests fix it).
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    // A call whose log row could not be written: kept, reported in the status bar, and logged by
    // itself every RetryMs until the database takes it.
    void keepUnlogged(const comm::CallRecord &call, const Status &why);
    int unloggedCount() const { return int(m_unlogged.size()); }
    // Tries the calls kept so far now; true when none is left.
    bool logKeptCalls();
    // What the service last said in the status bar.
    QString lastReport() const { return m_lastReport; }

    static constexpr int RetryMs = 15000;

public Q_SLOTS:
    // Opens the pop-up of one call.
    void announce(const tavo::comm::IncomingCall &call);

private:
    static constexpr int PopUpStep = 36;
    static constexpr int PopUpMargin = 12;

    core::Session &m_session;
    core::Prompter &m_prompter;
    db::DatabasePtr m_settings;
    QWidget *m_mainWindow;
    CallerIdReader *m_reader;
    ManagerClient *m_manager;
    void report(const QString &text);

    QList<QPointer<frm_CallerID>> m_popups;
    QList<comm::CallRecord> m_unlogged;
    QTimer *m_retry;
    QString m_lastReport;   // by place in the cascade; a closed one leaves its place free
};

} // namespace tavo::ui
