#include "core/BackgroundPageCheck.h"

#include "db/Database.h"

#include <QThread>

namespace tavo::core {

BackgroundPageCheck::BackgroundPageCheck(QObject *parent) : QObject(parent) {}

BackgroundPageCheck::~BackgroundPageCheck()
{
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

QString BackgroundPageCheck::damagedText(const Status &why)
{
    return why.message() + QLatin1Char('\n')
           + QStringLiteral("تا بازيابي آخرين پشتيبان سالم، اطلاعات تازه اي ثبت نکنيد و با پشتيبان گيري فايل پشتيبان سالم را نپوشانيد.");
}

void BackgroundPageCheck::start(const QString &file)
{
    if (m_thread)
        return;
    m_thread = QThread::create([this, file] {
        Status result;
        {
            // A connection belongs to the thread that opens it: this one opens, checks and closes.
            auto db = db::Database::open(db::Location::sqlite(file));
            result = db ? db.value()->quickCheck() : db.status();
            if (db)
                db.value()->close();
        }
        QMetaObject::invokeMethod(this, [this, result] { Q_EMIT finished(result); }, Qt::QueuedConnection);
    });
    m_thread->start(QThread::LowPriority);
}

} // namespace tavo::core
