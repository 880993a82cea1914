#pragma once
// The main window's prayer-time notices: each time the window becomes active the city of the
// settings is read again; on each tick of the watch the events crossed since the previous tick are
// announced, each once.
#include "core/Session.h"
#include "util/PrayerTimes.h"

#include <QDateTime>
#include <QObject>
#include <functional>
#include <memory>

class QWidget;

namespace tavo::ui {

class PrayerNotices : public QObject {
    Q_OBJECT
public:
    PrayerNotices(core::Session &session, QWidget *mainWindow);

    // What the clock says (tests move it).
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    QString city() const { return m_city; }

public Q_SLOTS:
    // Reads the city again; no city of that name stops the notices.
    void reload();
    void tick();

private:
    core::Session &m_session;
    QWidget *m_mainWindow;
    QString m_city;
    std::unique_ptr<modOghat::PrayerWatch> m_watch;
};

} // namespace tavo::ui
