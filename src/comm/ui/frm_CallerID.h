#pragma once
// The pop-up of one incoming call: the line (its caption on a band of its colour), the number, who
// called, the date and time; it rings when the settings say so, logs the call when it opens, and
// offers a new account for an unknown number or the caller's record and ledger for a known one.
#include "comm/CallerId.h"
#include "core/ui/ScreenRegistry.h"

#include <QPoint>
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;

namespace tavo::ui {

class frm_CallerID : public QWidget {
    Q_OBJECT
public:
    frm_CallerID(ScreenContext context, const comm::IncomingCall &call, const QDateTime &at,
                 const ScreenRegistry &screens = allScreens());

    const comm::CallRecord &record() const { return m_record; }
    qint64 loggedId() const { return m_loggedId; }
    int ringsPlayed() const { return m_rings; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void display(const comm::CallRecord &record, quint32 colour);
    // Logs the call, or hands it to the seat's caller identification to log later.
    void logCall(const Status &lookup);
    void ring();
    void addAccount();
    void editCaller();
    void openLedger();

    ScreenContext m_context;
    const ScreenRegistry &m_screens;
    comm::CallRecord m_record;
    qint64 m_loggedId = 0;
    int m_rings = 0;
    int m_ringTicks = 0;
    QPoint m_dragFrom;

    QFrame *m_band;
    QLabel *m_line;
    QLabel *m_tel;
    QLabel *m_name;
    QLabel *m_company;
    QLabel *m_date;
    QLabel *m_time;
    QPushButton *m_add;
    QPushButton *m_edit;
    QPushButton *m_ledger;
    QTimer *m_ringTimer;
};

} // namespace tavo::ui
