#include "core/ServerLinkWatch.h"

#include "db/ServerLink.h"
#include "db/Transaction.h"

#include <QPointer>
#include <QThread>

namespace tavo::core {

ServerLinkWatch::ServerLinkWatch(db::DatabasePtr db, QObject *parent) : QObject(parent), m_db(std::move(db))
{
    m_retry.setInterval(3000);
    connect(&m_retry, &QTimer::timeout, this, &ServerLinkWatch::tryAgain);
    // Told in the middle of a statement: acted on once that statement is over.
    m_db->link().reconnectsInBackground = true;
    QPointer<ServerLinkWatch> self(this);
    m_db->setLinkWatcher([self](bool up) {
        if (self)
            QMetaObject::invokeMethod(self.data(), [self, up] { if (self) self->changed(up); }, Qt::QueuedConnection);
    });
}

ServerLinkWatch::~ServerLinkWatch()
{
    // The watcher stays: a window opened after this one may have set its own, and this one's
    // does nothing once this is gone. Until then statements reconnect by themselves again.
    m_db->link().reconnectsInBackground = false;
    if (m_ping) {
        m_ping->wait();
        delete m_ping;
    }
}

QString ServerLinkWatch::downText()
{
    return QStringLiteral("ارتباط با سرور قطع است؛ دوباره وصل مي شود.");
}

QString ServerLinkWatch::backText()
{
    return QStringLiteral("ارتباط با سرور دوباره برقرار شد.");
}

void ServerLinkWatch::changed(bool up)
{
    // A queued word may be older than what the connection knows now.
    if (up != this->up())
        return;
    if (up) {
        m_retry.stop();
        settle();
    } else if (!m_retry.isActive()) {
        m_retry.start();
    }
    Q_EMIT linkChanged(up);
}

void ServerLinkWatch::tryAgain()
{
    if (up()) {
        m_retry.stop();
        return;
    }
    if (m_ping)
        return;   // the previous ask is still on its way
    const db::Location where = m_db->location();
    auto answered = m_answered;
    answered->store(false);
    m_ping = QThread::create([where, answered] { answered->store(db::serverAnswers(where)); });
    connect(m_ping, &QThread::finished, this, [this] {
        m_ping->deleteLater();
        m_ping = nullptr;
        // Reconnecting tells the watcher, which reports the link back.
        if (!up() && m_answered->load())
            m_db->reconnect(true);
    });
    m_ping->start();
}

void ServerLinkWatch::settle()
{
    if (m_db->link().pendingToken.isEmpty())
        return;
    const auto settled = db::settleLostSave(*m_db);
    if (!settled || settled.value() == db::LostSave::None)
        return;
    // Found saved: the next save (the user trying again) is refused once, so nothing is saved twice.
    m_db->link().refuseNextSave = settled.value() == db::LostSave::Saved;
    Q_EMIT lostSaveSettled(db::lostSaveText(settled.value()));
}

} // namespace tavo::core
