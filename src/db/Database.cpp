#include "db/Database.h"

#include "db/Seats.h"
#include "db/ServerLink.h"
#include "db/ServerLogin.h"
#include "db/ServerSchemas.h"
#include "util/OwnerOnlyFiles.h"
#include "util/VisualText.h"

#include <QAtomicInteger>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>
#include <QRegularExpression>

namespace tavo::db {

namespace {
QString nextConnectionName()
{
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("tavo-%1").arg(counter.fetchAndAddRelaxed(1));
}

quint32 bigEndian(const QByteArray &bytes, int at, int size)
{
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

Status leftAsItWas(const QString &path, const QString &why, const QString &detail = {})
{
    return Status::failure(QStringLiteral("فايل %1 %2؛ اين فايل تغيير داده نشد.").arg(shownPath(path), why), detail);
}

bool isOurs(qint64 applicationId)
{
    return applicationId == kFiscalYearApplicationId || applicationId == kSettingsApplicationId;
}

// The application id as committed, write-ahead log included, read through a read-only connection
// (which never checkpoints, so the file stays as it is).
qint64 committedApplicationId(const QString &path)
{
    const QString name = nextConnectionName();
    qint64 id = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=10000"));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("PRAGMA application_id")) && q.next())
                id = q.value(0).toLongLong();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return id;
}

} // namespace

// An existing file is opened only when it is a whole SQLite database of ours. Nothing is written
// before this says yes: reading its header changes nothing.
Status Database::checkFile(const QString &path)
{
    auto header = SqliteHeader::read(path);
    if (!header)
        return header.status();
    const bool wal = QFileInfo::exists(path + QStringLiteral("-wal"));
    // A database in use (or left by a kill) may hold its newest header in its write-ahead log only.
    const qint64 id = !isOurs(header->applicationId) && header->wal && wal ? committedApplicationId(path)
                                                                            : header->applicationId;
    if (!isOurs(id))
        return leftAsItWas(path, QStringLiteral("بانک اطلاعاتي اين نرم افزار نيست"), QStringLiteral("application id %1").arg(id));
    // A journal beside the file may still complete it; without one, the file must hold every page
    // its header counts.
    const bool journal = wal || QFileInfo::exists(path + QStringLiteral("-journal"));
    const qint64 expected = header->pageCount * header->pageSize;
    const qint64 size = QFileInfo(path).size();
    if (!journal && size < expected)
        return Status::failure(QStringLiteral("فايل %1 ناقص است: انتهاي آن از دست رفته است.").arg(shownPath(path)),
                               QStringLiteral("%1 of %2 bytes").arg(size).arg(expected));
    return Status::success();
}

QString shownPath(const QString &path)
{
    return QStringLiteral("'") + visualtext::wholeLeftToRight(withoutPassword(path)) + QStringLiteral("'");
}

QString withoutPassword(const QString &address)
{
    const QString trimmed = address.trimmed();
    if (!trimmed.startsWith(QLatin1String("postgres"), Qt::CaseInsensitive))
        return address;
    QUrl url(trimmed);
    if (!url.isValid())
        return QStringLiteral("postgresql://…");
    url.setPassword({});
    QUrlQuery query(url);
    if (query.hasQueryItem(QStringLiteral("password"))) {
        query.removeAllQueryItems(QStringLiteral("password"));
        url.setQuery(query);
    }
    return url.toString();
}

Result<SqliteHeader> SqliteHeader::read(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Status::failure(QStringLiteral("فايل %1 پيدا نشد.").arg(shownPath(path)));
    if (!info.isFile())
        return Status::failure(QStringLiteral("%1 فايل نيست.").arg(shownPath(path)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Status::failure(QStringLiteral("فايل %1 خوانده نمي شود.").arg(shownPath(path)), file.errorString());
    const QByteArray head = file.read(100);
    if (head.isEmpty())
        return leftAsItWas(path, QStringLiteral("خالي است و بانک اطلاعاتي اين نرم افزار نيست"));
    static const QByteArray magic("SQLite format 3\0", 16);
    if (head.size() < 100 || !head.startsWith(magic))
        return leftAsItWas(path, QStringLiteral("بانک اطلاعاتي نيست"));
    SqliteHeader h;
    h.pageSize = bigEndian(head, 16, 2) == 1 ? 65536 : bigEndian(head, 16, 2);
    // The page count is kept only when the header's change counter says it is current.
    if (bigEndian(head, 92, 4) == bigEndian(head, 24, 4))
        h.pageCount = bigEndian(head, 28, 4);
    h.userVersion = qint32(bigEndian(head, 60, 4));
    h.applicationId = qint32(bigEndian(head, 68, 4));
    h.wal = bigEndian(head, 18, 2) == 0x0202;
    return h;
}

Location Location::fromStoredPath(const QString &stored)
{
    const QString s = stored.trimmed();
    if (s.startsWith(QLatin1String("postgresql://")) || s.startsWith(QLatin1String("postgres://")))
        return postgres(s);
    return sqlite(s);
}

std::optional<PgAddress> PgAddress::parse(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("postgresql") && url.scheme() != QLatin1String("postgres")))
        return std::nullopt;
    if (!url.password().isEmpty())
        return std::nullopt;   // a password in the address would be stored in clear text
    PgAddress a;
    a.host = url.host();
    a.port = url.port(-1);
    a.user = url.userName();
    a.database = url.path().mid(1);
    QStringList extra;
    const QUrlQuery query(url);
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (key == QLatin1String("host")) {
            a.host = value;
        } else if (key == QLatin1String("port")) {
            a.port = value.toInt();
        } else if (key == QLatin1String("user")) {
            a.user = value;
        } else if (key == QLatin1String("dbname")) {
            a.database = value;
        } else if (key == QLatin1String("password")) {
            return std::nullopt;
        } else if (key == QLatin1String("year") || key == QLatin1String("schema")) {
            continue;   // the program's own keys (db/ServerSchemas.h)
        } else {
            static const QRegularExpression safeKey(QStringLiteral("^[a-z_]+$"));
            static const QRegularExpression safeValue(QStringLiteral("^[A-Za-z0-9_./:-]+$"));
            if (!safeKey.match(key).hasMatch() || !safeValue.match(value).hasMatch())
                return std::nullopt;
            extra << key + QLatin1Char('=') + value;
        }
    }
    if (a.database.isEmpty())
        return std::nullopt;
    a.options = extra.join(QLatin1Char(';'));
    return a;
}

QString PgAddress::connectOptions() const
{
    // A server that does not answer is given up after a few seconds. An idle link is probed by TCP
    // keepalives and unanswered data is given up after ten seconds, so a dead server or a cut cable
    // is noticed in seconds rather than after the system's two hours, and no statement waits on a
    // link that is gone.
    QStringList out = {QStringLiteral("connect_timeout=5"), QStringLiteral("keepalives=1"),
                       QStringLiteral("keepalives_idle=5"), QStringLiteral("keepalives_interval=2"),
                       QStringLiteral("keepalives_count=3"), QStringLiteral("tcp_user_timeout=10000")};
    if (!options.isEmpty())
        out << options;
    return out.join(QLatin1Char(';'));
}

QString PgAddress::withDatabase(const QString &address, const QString &database)
{
    QUrl url(address.trimmed());
    QUrlQuery query(url);
    query.removeAllQueryItems(QStringLiteral("dbname"));
    url.setQuery(query);
    url.setPath(QLatin1Char('/') + database);
    return url.toString();
}

Database::Database(QSqlDatabase db, Location where)
    : m_db(std::move(db)), m_dialect(where.engine), m_location(std::move(where))
{
}

Database::~Database()
{
    close();
}

void Database::close()
{
    clearStatements();
    if (!m_db.isValid())
        return;
    seats::release(*this);
    const QString name = m_db.connectionName();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

Result<std::shared_ptr<Database>> Database::open(const Location &where, bool create)
{
    const QString name = nextConnectionName();
    if (where.engine == Engine::SQLite) {
        const bool exists = QFileInfo::exists(where.path);
        if (!exists && !create)
            return Status::failure(QStringLiteral("فايل %1 پيدا نشد.").arg(shownPath(where.path)));
        if (exists)
            if (Status s = checkFile(where.path); !s)
                return s;
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(where.path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        bool opened = false;
        {
            const OwnerOnlyFiles ownerOnly;   // a new file is its owner's only, and so are its journals
            opened = db.open();
        }
        if (!opened) {
            const QString detail = db.lastError().text();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            return Status::failure(QStringLiteral("فايل %1 باز نمي شود.").arg(shownPath(where.path)), detail);
        }
        auto database = std::shared_ptr<Database>(new Database(std::move(db), where));
        // The journal that lets several seats read while one writes.
        {
            QSqlQuery q(database->handle());
            if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !q.next()) {
                const QString detail = q.lastError().text();
                q = QSqlQuery();
                return Status::failure(QStringLiteral("فايل %1 باز نمي شود.").arg(shownPath(where.path)), detail);
            }
            q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
            // A page cache of 32 MB rather than 2: the ledger's indexes of a large year stay in
            // memory while postings add to them, instead of being read again for every row.
            q.exec(QStringLiteral("PRAGMA cache_size=-32768"));
        }
        return database;
    }

    const auto address = PgAddress::parse(where.address);
    if (!address)
        return Status::failure(QStringLiteral("آدرس بانک اطلاعاتي سرور معتبر نيست."), withoutPassword(where.address));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    if (!address->host.isEmpty())
        db.setHostName(address->host);
    if (address->port > 0)
        db.setPort(address->port);
    if (!address->user.isEmpty())
        db.setUserName(address->user);
    // In network mode the user logged in at the login screen is the one who connects.
    if (const auto login = serverlogin::credentialsFor(address->database)) {
        db.setUserName(login->role);
        db.setPassword(login->password);
    }
    db.setDatabaseName(address->database);
    db.setConnectOptions(address->connectOptions());
    if (!db.open()) {
        const QString detail = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        // No password for the user where this computer keeps them, or one the server did not take:
        // said as such, whichever of the client's places was looked in.
        if (detail.contains(QLatin1String("no password supplied")) || detail.contains(QLatin1String("password authentication failed"))) {
            const QString who = address->user.isEmpty() ? QString() : QLatin1Char(' ') + visualtext::leftToRight(address->user);
            return Status::failure(QStringLiteral("امکان برقراري ارتباط با بانک اطلاعاتي سرور وجود ندارد: رمز عبور کاربر%1 "
                                                  "پيدا نشد يا پذيرفته نشد.").arg(who),
                                   detail);
        }
        return Status::failure(QStringLiteral("امکان برقراري ارتباط با بانک اطلاعاتي سرور وجود ندارد"), detail);
    }
    auto database = std::shared_ptr<Database>(new Database(std::move(db), where));
    if (Status s = database->prepareSession(); !s)
        return s;
    return database;
}

std::shared_ptr<Database::CachedStatement> Database::borrowStatement(const QString &sql)
{
    // Texts built on the fly (lists of marks, chosen columns) could fill the cache without end.
    constexpr int kMostStatements = 256;
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        if (m_statements.size() >= kMostStatements || !m_db.isValid())
            return nullptr;
        it = m_statements.insert(sql, std::make_shared<CachedStatement>());
    }
    if (it.value()->busy)
        return nullptr;
    it.value()->busy = true;
    return it.value();
}

void Database::forgetStatement(const QString &sql)
{
    m_statements.remove(sql);
}

void Database::clearStatements()
{
    m_statements.clear();
}

Status Database::execute(const QString &sql)
{
    // A schema change may leave a prepared statement reading columns that are no longer there.
    clearStatements();
    m_link.hasSaveTokens.reset();
    QSqlQuery q(m_db);
    if (!q.exec(sql)) {
        const QString refusal = serverRefusal(q.lastError().nativeErrorCode());
        if (refusal.isEmpty())
            linkLostBy(*this, q.lastError());
        return Status::failure(refusal.isEmpty() ? QStringLiteral("خطا در اجراي دستور بانک اطلاعاتي.") : refusal,
                               q.lastError().text() + QStringLiteral(" — ") + sql);
    }
    return Status::success();
}

bool Database::tableExists(const QString &table)
{
    QSqlQuery q(m_db);
    if (m_dialect.isPostgres()) {
        q.prepare(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() "
                                 "AND table_name = ?"));
        q.addBindValue(Dialect::needsQuotes(table) ? table : table.toLower());
    } else {
        q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
        q.addBindValue(table);
    }
    return q.exec() && q.next();
}

Status Database::quickCheck()
{
    if (m_dialect.isPostgres())
        return Status::success();
    const QString damaged = QStringLiteral("فايل %1 آسيب ديده است (بررسي صفحه هاي بانک اطلاعاتي خطا يافت).")
                                .arg(shownPath(m_location.display()));
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("PRAGMA quick_check")))
        return Status::failure(damaged, q.lastError().text());
    QStringList problems;
    while (q.next() && problems.size() < 5) {
        const QString row = q.value(0).toString();
        if (row != QLatin1String("ok"))
            problems << row;
    }
    if (!problems.isEmpty())
        return Status::failure(damaged, problems.join(QLatin1String("; ")));
    return Status::success();
}

qint64 Database::applicationId()
{
    QSqlQuery q(m_db);
    if (m_dialect.isPostgres()) {
        if (!tableExists(QStringLiteral("tavo_schema")))
            return 0;
        if (q.exec(QStringLiteral("SELECT application_id FROM tavo_schema")) && q.next())
            return q.value(0).toLongLong();
        return 0;
    }
    if (q.exec(QStringLiteral("PRAGMA application_id")) && q.next())
        return q.value(0).toLongLong();
    return 0;
}

int Database::schemaVersion()
{
    QSqlQuery q(m_db);
    if (m_dialect.isPostgres()) {
        if (!tableExists(QStringLiteral("tavo_schema")))
            return 0;
        if (q.exec(QStringLiteral("SELECT version FROM tavo_schema")) && q.next())
            return q.value(0).toInt();
        return 0;
    }
    if (q.exec(QStringLiteral("PRAGMA user_version")) && q.next())
        return q.value(0).toInt();
    return 0;
}

Status Database::setIdentity(qint64 applicationId, int version)
{
    if (m_dialect.isPostgres()) {
        if (Status s = execute(QStringLiteral("CREATE TABLE IF NOT EXISTS tavo_schema "
                                              "(application_id BIGINT NOT NULL, version INTEGER NOT NULL)"));
            !s)
            return s;
        if (Status s = execute(QStringLiteral("DELETE FROM tavo_schema")); !s)
            return s;
        return execute(QStringLiteral("INSERT INTO tavo_schema (application_id, version) VALUES (%1, %2)")
                           .arg(applicationId)
                           .arg(version));
    }
    // Both are whole numbers produced here, never outside text.
    if (Status s = execute(QStringLiteral("PRAGMA application_id = %1").arg(static_cast<qint32>(applicationId))); !s)
        return s;
    return execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

QString describeError(const QSqlError &error)
{
    return error.text();
}

} // namespace tavo::db
