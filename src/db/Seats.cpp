#include "db/Seats.h"

#include "db/Query.h"

#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

namespace tavo::db::seats {

namespace {

// The advisory lock keys of the program: a seat is one 64-bit key (its token); the code locks use
// the pair form, which PostgreSQL keeps apart from the single keys.
constexpr qint32 kCodeLockClass = 0x54415643; // "TAVC"

// The registers below live as long as the process: a database kept in a static of its own is closed
// (and its seat released) during the exit handlers, after ordinary statics are gone.
QMutex &liveMutex()
{
    static auto *m = new QMutex;
    return *m;
}
// The seat of each connection that claimed one, by the connection's name.
QHash<QString, QString> &seatOfConnection()
{
    static auto *s = new QHash<QString, QString>;
    return *s;
}
// SQLite: the seats of this program.
QSet<QString> &liveSeats()
{
    static auto *s = new QSet<QString>;
    return *s;
}

bool isToken(const QString &token)
{
    static const QRegularExpression digits(QStringLiteral("^[1-9][0-9]{0,18}$"));
    return digits.match(token).hasMatch();
}

Status seatFailure(const QString &detail)
{
    return Status::failure(QStringLiteral("شناسه اين رايانه در بانک اطلاعاتي ثبت نشد."), detail);
}

} // namespace

QString seatOf(Database &db)
{
    QMutexLocker lock(&liveMutex());
    return seatOfConnection().value(db.handle().connectionName());
}

Result<QString> claim(Database &db)
{
    if (const QString own = seatOf(db); !own.isEmpty())
        return own;
    const qint64 key = qint64(QRandomGenerator::global()->generate64() >> 2) + 1;   // positive, 62 bits
    const QString token = QString::number(key);
    if (db.dialect().isPostgres()) {
        // Held by the session: a rollback does not give it up, the end of the connection does.
        Query q(db, QStringLiteral("SELECT pg_advisory_lock(?)"));
        q.bind(key);
        if (!q.exec())
            return seatFailure(q.status().detail());
    }
    QMutexLocker lock(&liveMutex());
    if (!db.dialect().isPostgres())
        liveSeats().insert(token);
    seatOfConnection().insert(db.handle().connectionName(), token);
    return token;
}

Result<bool> alive(Database &db, const QString &token)
{
    if (token == seatOf(db))
        return true;
    if (!isToken(token))
        return false;   // not a token of ours: no seat holds it
    if (!db.dialect().isPostgres()) {
        QMutexLocker lock(&liveMutex());
        return liveSeats().contains(token);
    }
    // Taking the seat's lock succeeds only when no session holds it: the seat is gone.
    Query q(db, QStringLiteral("SELECT CASE WHEN pg_try_advisory_lock(?) THEN 1 ELSE 0 END"));
    q.bind(token.toLongLong());
    if (!q.exec() || !q.next())
        return seatFailure(q.status().detail());
    if (q.value(0).toInt() == 0)
        return true;
    Query unlock(db, QStringLiteral("SELECT pg_advisory_unlock(?)"));
    unlock.bind(token.toLongLong());
    if (!unlock.exec())
        return seatFailure(unlock.status().detail());
    return false;
}

void release(Database &db)
{
    // A server ends the seat's lock with the session.
    QMutexLocker lock(&liveMutex());
    const QString token = seatOfConnection().take(db.handle().connectionName());
    if (!token.isEmpty())
        liveSeats().remove(token);
}

Status lockNewCodes(Database &db, const QString &table)
{
    if (!db.dialect().isPostgres())
        return Status::success();
    if (db.transactionDepth() == 0)
        return Status::failure(QStringLiteral("ذخيره اطلاعات انجام نشد."), QStringLiteral("code lock outside a transaction"));
    Query q(db, QStringLiteral("SELECT pg_advisory_xact_lock(?, hashtext(?))"));
    q.bind(kCodeLockClass).bind(table);
    if (!q.exec())
        return q.status();
    return Status::success();
}

} // namespace tavo::db::seats
