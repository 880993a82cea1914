#include "db/ServerLink.h"

#include "db/Seats.h"
#include "db/ServerSchemas.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <libpq-fe.h>

namespace tavo::db {

namespace {

// A failed reconnect is not tried again sooner than this, unless forced.
constexpr int kRetryGapMs = 4000;

PGconn *connectionOf(QSqlDatabase &db)
{
    if (!db.isValid() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "PGconn*") != 0)
        return nullptr;
    return *static_cast<PGconn *const *>(handle.constData());
}

// A value of a libpq connection string, quoted.
QString quoted(const QString &value)
{
    QString v = value;
    v.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

} // namespace

QString serverUnreachableText()
{
    return QStringLiteral("ارتباط با بانک اطلاعاتي سرور قطع است؛ برنامه خود دوباره وصل مي شود.");
}

QString linkLostSaveText()
{
    return QStringLiteral("ارتباط با بانک اطلاعاتي سرور قطع شد و اطلاعات ذخيره نشد. اطلاعات صفحه سر جاي خود است؛ "
                          "پس از برقراري ارتباط دوباره ذخيره کنيد.");
}

bool serverAnswers(const Location &where)
{
    const auto address = PgAddress::parse(where.address);
    if (!address)
        return false;
    QStringList parts;
    if (!address->host.isEmpty())
        parts << QStringLiteral("host=") + quoted(address->host);
    if (address->port > 0)
        parts << QStringLiteral("port=%1").arg(address->port);
    parts << QStringLiteral("dbname=") + quoted(address->database);
    if (!address->user.isEmpty())
        parts << QStringLiteral("user=") + quoted(address->user);
    for (const QString &option : address->connectOptions().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int eq = option.indexOf(QLatin1Char('='));
        if (eq > 0)
            parts << option.left(eq) + QLatin1Char('=') + quoted(option.mid(eq + 1));
    }
    return PQping(parts.join(QLatin1Char(' ')).toUtf8().constData()) == PQPING_OK;
}

bool Database::noticeBrokenLink()
{
    if (!m_dialect.isPostgres())
        return false;
    if (m_link.broken)
        return true;
    PGconn *connection = m_db.isOpen() ? connectionOf(m_db) : nullptr;
    if (connection && PQstatus(connection) == CONNECTION_OK)
        return false;
    m_link.broken = true;
    clearStatements();
    if (m_link.watcher)
        m_link.watcher(false);
    return true;
}

bool linkLostBy(Database &db, const QSqlError &error)
{
    const QString state = error.nativeErrorCode();
    const bool answered = !state.isEmpty() && !state.startsWith(QLatin1String("08")) && !state.startsWith(QLatin1String("57P"));
    return answered ? db.linkBroken() : db.noticeBrokenLink();
}

Status Database::prepareSession()
{
    execute(QStringLiteral("SET client_min_messages TO warning"));
    identifySeat(*this, m_location.address, m_db.userName());
    if (const QString schema = schemaIn(m_location.address); !schema.isEmpty())
        if (Status s = useSchema(*this, schema); !s)
            return s;
    // Which session on the server is this connection's, so that a reconnect can end it when the
    // server still keeps it after the link was cut.
    QSqlQuery q(m_db);
    if (q.exec(QStringLiteral("SELECT pid, CAST(backend_start AS TEXT) FROM pg_stat_activity WHERE pid = pg_backend_pid()"))
        && q.next()) {
        m_link.backendPid = q.value(0).toLongLong();
        m_link.backendStart = q.value(1).toString();
    }
    return Status::success();
}

Status Database::reconnect(bool force)
{
    if (!m_link.broken)
        return Status::success();
    // A transaction on the lost connection is gone with it; its guard ends it first.
    if (m_depth > 0)
        return Status::failure(linkLostSaveText(), QStringLiteral("reconnect inside a transaction"));
    if (!force && (m_link.reconnectsInBackground || (m_link.lastAttempt.isValid() && m_link.lastAttempt.elapsed() < kRetryGapMs)))
        return Status::failure(serverUnreachableText(), QStringLiteral("waiting before the next attempt"));
    clearStatements();
    const qint64 oldPid = m_link.backendPid;
    const QString oldStart = m_link.backendStart;
    m_db.close();
    auto failed = [this](const QString &detail) {
        m_db.close();
        m_link.broken = true;
        m_link.lastAttempt.start();
        return Status::failure(serverUnreachableText(), detail);
    };
    if (!m_db.open())
        return failed(m_db.lastError().text());
    m_link.broken = false;
    // When the server still keeps the old session (the link died without either end closing it),
    // it is ended now: its unfinished transaction is rolled back and its seat lock freed, so that
    // whatever is read next is settled, never still in flight.
    if (oldPid > 0) {
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity "
                                 "WHERE pid = ? AND CAST(backend_start AS TEXT) = ?"));
        q.addBindValue(oldPid);
        q.addBindValue(oldStart);
        q.exec();
    }
    if (Status s = prepareSession(); !s)
        return failed(s.detail());
    if (Status s = seats::reclaim(*this); !s)
        return failed(s.detail());
    m_link.lastAttempt.invalidate();
    if (m_link.watcher)
        m_link.watcher(true);
    return Status::success();
}

} // namespace tavo::db
