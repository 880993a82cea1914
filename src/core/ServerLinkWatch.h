#pragma once
// Watches the seat's link to its server for the main window: told by the connection when the link
// breaks, it asks the server in the background every few seconds whether it answers again (the
// window never waits on a server that is gone), reconnects once it does, and settles a save whose
// COMMIT lost its answer meanwhile. A SQLite year never breaks, so there it stays silent.
#include "db/Database.h"

#include <QObject>
#include <QTimer>
#include <atomic>
#include <memory>

class QThread;

namespace tavo::core {

class ServerLinkWatch : public QObject {
    Q_OBJECT
public:
    explicit ServerLinkWatch(db::DatabasePtr db, QObject *parent = nullptr);
    ~ServerLinkWatch() override;

    bool up() const { return !m_db->linkBroken(); }
    // The gap between two tries while the server does not answer.
    void setRetryInterval(int ms) { m_retry.setInterval(ms); }

    static QString downText();   // for the status bar while the server cannot be reached
    static QString backText();   // once it answers again

Q_SIGNALS:
    void linkChanged(bool up);
    // A save whose COMMIT lost its answer was found saved or not saved: what to tell the user.
    void lostSaveSettled(const QString &message);

private:
    void changed(bool up);
    void tryAgain();
    void settle();

    db::DatabasePtr m_db;
    QTimer m_retry;
    QThread *m_ping = nullptr;
    std::shared_ptr<std::atomic<bool>> m_answered = std::make_shared<std::atomic<bool>>(false);
};

} // namespace tavo::core
