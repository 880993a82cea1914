/*
 * Keeps one process-wide login (a database name with its role and password) behind a single mutex,
 * and hands it out only to callers asking for that exact database. set replaces the login, clear
 * wipes the password before dropping it, and credentialsFor and roleFor read it under the lock.
 * ping and scramVerifier use libpq directly and read no stored state.
 */
#include "db/ServerLogin.h"

#include <QMutex>
#include <QSqlDriver>
#include <libpq-fe.h>

namespace tavo::db::serverlogin {

namespace {

struct Held {
    QString database;
    Credentials credentials;
};

// Function-local statics are built on first use, thread-safely under C++11, so the order of static
// initialisation across files does not matter.
QMutex &guard()
{
    static QMutex mutex;
    return mutex;
}

std::optional<Held> &held()
{
    static std::optional<Held> value;
    return value;
}

} // namespace

void set(const QString &database, const QString &role, const QString &password)
{
    QMutexLocker lock(&guard());
    held() = Held{database, {role, password}};
}

void clear()
{
    QMutexLocker lock(&guard());
    if (held())
        held()->credentials.password.fill(QChar(u'\0'));
    held().reset();
}

std::optional<Credentials> credentialsFor(const QString &database)
{
    QMutexLocker lock(&guard());
    // The match is exact and case-sensitive, so a login set for one database is never handed to a
    // connection to another.
    if (!held() || held()->database != database)
        return std::nullopt;
    return held()->credentials;
}

std::optional<QString> roleFor(const QString &database)
{
    // Locks only through credentialsFor: QMutex is not recursive, so locking here as well would
    // deadlock.
    const auto c = credentialsFor(database);
    if (!c)
        return std::nullopt;
    return c->role;
}

Reach ping(const QString &address)
{
    const auto a = PgAddress::parse(address);
    if (!a)
        return Reach::BadAddress;
    // Only where the server is: no user, no password.
    QList<QByteArray> keys{"dbname", "connect_timeout"};
    // libpq reads connect_timeout in seconds, which bounds how long the ping blocks.
    QList<QByteArray> values{a->database.toUtf8(), "5"};
    if (!a->host.isEmpty()) {
        keys << "host";
        values << a->host.toUtf8();
    }
    if (a->port > 0) {
        keys << "port";
        values << QByteArray::number(a->port);
    }
    // Extra options are key=value parts split on ';'. For "sslmode=require;;=x", sslmode is added,
    // the empty part is skipped, and "=x" is dropped because its '=' is at position 0.
    for (const QString &option : a->options.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = option.indexOf(QLatin1Char('='));
        if (eq > 0) {
            keys << option.left(eq).toUtf8();
            values << option.mid(eq + 1).toUtf8();
        }
    }
    // libpq takes NULL-terminated arrays of C strings. These pointers stay valid because keys and
    // values live until the function returns.
    std::vector<const char *> k, v;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        k.push_back(keys.at(i).constData());
        v.push_back(values.at(i).constData());
    }
    k.push_back(nullptr);
    v.push_back(nullptr);
    // A zero third argument keeps libpq from reading dbname as a full connection string.
    switch (PQpingParams(k.data(), v.data(), 0)) {
    case PQPING_OK:
        return Reach::Accepting;
    case PQPING_REJECT:
        return Reach::Rejecting;
    case PQPING_NO_ATTEMPT:
        return Reach::BadAddress;
    case PQPING_NO_RESPONSE:
        break;
    }
    return Reach::NoAnswer;
}

Result<QString> scramVerifier(Database &db, const QString &role, const QString &password)
{
    if (!db.dialect().isPostgres() || !db.handle().driver())
        return Status::failure(QStringLiteral("رمز عبور کاربر فقط روي سرور دفتر تعيين مي شود."));
    const QVariant handle = db.handle().driver()->handle();
    // The driver's own handle, as its documentation reads it.
    PGconn *conn = handle.isValid() && (qstrcmp(handle.typeName(), "PGconn*") == 0 || qstrcmp(handle.typeName(), "pg_conn*") == 0)
                       ? *static_cast<PGconn *const *>(handle.constData())
                       : nullptr;
    if (!conn)
        return Status::failure(QStringLiteral("امکان برقراري ارتباط با بانک اطلاعاتي سرور وجود ندارد"));
    QByteArray clear = password.toUtf8();
    // The role's temporary UTF-8 buffer lives to the end of this statement, which is long enough
    // for the call. The clear-text copy is zeroed right after.
    char *secret = PQencryptPasswordConn(conn, clear.constData(), role.toUtf8().constData(), "scram-sha-256");
    clear.fill('\0');
    if (!secret)
        return Status::failure(QStringLiteral("رمز عبور آماده نشد."), QString::fromUtf8(PQerrorMessage(conn)));
    const QString verifier = QString::fromLatin1(secret);
    // The string was allocated by libpq and must be released with PQfreemem.
    PQfreemem(secret);
    return verifier;
}

} // namespace tavo::db::serverlogin
