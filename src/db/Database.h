#pragma once
// One open database: a fiscal-year database or the settings database, on SQLite or PostgreSQL.
#include "db/Dialect.h"
#include "util/Result.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace tavo::db {

// The application ids that mark a SQLite file (or a server database) as one of ours.
inline constexpr qint64 kFiscalYearApplicationId = 0x5441564F; // "TAVO"
inline constexpr qint64 kSettingsApplicationId = 0x54415653;   // "TAVS"

// A file or server address as a message shows it: quoted, kept left to right inside the sentence.
QString shownPath(const QString &path);
// A server address without any password written into it (user:password@, password=...), for
// messages and logs; other text is returned as it is.
QString withoutPassword(const QString &address);

// What the first 100 bytes of a SQLite file say, read without opening it as a database.
struct SqliteHeader {
    qint64 applicationId = 0;
    int userVersion = 0;
    qint64 pageSize = 0;
    qint64 pageCount = 0;   // 0 when the header does not keep it
    bool wal = false;       // the file is in write-ahead-log mode
    // Fails, naming the file, when it is missing, unreadable, empty or not a SQLite database.
    static Result<SqliteHeader> read(const QString &path);
};

// Where a database lives: a SQLite file, or a PostgreSQL database named by a connection address
// ("postgresql://host:port/dbname?host=/socket/dir"). Credentials never live here: they come from
// the standard PostgreSQL places (~/.pgpass, a service file, the environment).
struct Location {
    Engine engine = Engine::SQLite;
    QString path;      // SQLite file
    QString address;   // PostgreSQL connection address

    static Location sqlite(const QString &file) { return {Engine::SQLite, file, {}}; }
    static Location postgres(const QString &address) { return {Engine::PostgreSQL, {}, address}; }
    // A stored path: a postgresql:// address, otherwise a SQLite file.
    static Location fromStoredPath(const QString &stored);
    QString display() const { return engine == Engine::SQLite ? path : address; }
};

// The parts of a PostgreSQL connection address, as the Qt driver takes them.
struct PgAddress {
    QString host;
    int port = -1;
    QString database;
    QString user;
    QString options;   // further libpq keys, "key=value;key=value"
    static std::optional<PgAddress> parse(const QString &address);
    // The libpq options of every connection to the server, the address's own keys last.
    QString connectOptions() const;
    // The same address naming another database on the same server.
    static QString withDatabase(const QString &address, const QString &database);
};

class Database {
public:
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens an existing database. A SQLite file that does not exist is an error, unless create is set
    // (a new file is created owner-only). An existing SQLite file is checked before anything is
    // written to it: it must be a whole SQLite database carrying one of our application ids; any
    // other file is left byte for byte as it was, and the message names it and says why.
    static Result<std::shared_ptr<Database>> open(const Location &where, bool create = false);
    // The check open makes of an existing SQLite file, without opening it.
    static Status checkFile(const QString &path);

    QSqlDatabase &handle() { return m_db; }
    const Dialect &dialect() const { return m_dialect; }
    Engine engine() const { return m_dialect.engine(); }
    const Location &location() const { return m_location; }

    // Runs one statement without values (schema, pragmas). For anything with values use Query.
    Status execute(const QString &sql);

    // Schema bookkeeping: application id and schema version.
    qint64 applicationId();
    int schemaVersion();
    Status setIdentity(qint64 applicationId, int version);

    bool tableExists(const QString &table);

    // SQLite's quick check of every page; fails with a message that names the damaged file.
    // PostgreSQL keeps its own pages whole, so there it always succeeds.
    Status quickCheck();

    // Transaction depth, kept by Transaction; nested guards join the outer transaction.
    int &transactionDepth() { return m_depth; }
    bool &rollbackOnly() { return m_rollbackOnly; }

    void close();

    // Prepared statements that Query borrows and gives back, so that a statement run again and
    // again (each ledger row of every posting) is prepared once per connection rather than once
    // per row. A statement in use is not lent twice; schema statements (execute) and close()
    // empty the cache.
    struct CachedStatement {
        QSqlQuery query;
        bool prepared = false;
        bool busy = false;
    };
    // The statement of this text, marked busy; none when it is in use or the cache is full.
    std::shared_ptr<CachedStatement> borrowStatement(const QString &sql);
    // Drops a statement that cannot be lent again as it is (its preparation failed, or values
    // were bound and never run).
    void forgetStatement(const QString &sql);
    void clearStatements();

    // The link to a server (db/ServerLink.cpp). A SQLite file is never cut off, so there these do
    // nothing. A connection found broken after a failed statement stays marked until reconnect()
    // opens it again with the same location, schema and seat; statements prepared on the old one
    // are dropped. Outside a transaction, Query and Transaction reconnect by themselves.
    bool linkBroken() const { return m_link.broken; }
    // After a failed statement: whether the connection itself is gone (then it is marked broken).
    bool noticeBrokenLink();
    // Opens a broken connection again. A failed attempt is not repeated within a few seconds
    // unless forced, so a seat whose server is gone does not wait on every statement.
    Status reconnect(bool force = false);
    // Told when the link breaks (false) and when it is back (true).
    void setLinkWatcher(std::function<void(bool up)> watcher) { m_link.watcher = std::move(watcher); }
    // The save of this connection whose COMMIT got no answer and could not be settled yet
    // (db/Transaction.h), and whether the next save must be refused because it was saved after all.
    struct LinkState {
        bool broken = false;
        qint64 backendPid = 0;     // the server session of the connection, to end a half-open one
        QString backendStart;
        QElapsedTimer lastAttempt; // of a reconnect that failed
        QString pendingToken;
        bool refuseNextSave = false;
        std::optional<bool> hasSaveTokens;   // whether the year has the save-token table
        QString linkId;            // the connection's own row of the save-token table
        std::function<void(bool)> watcher;
        // A window brings the link back from the background (core/ServerLinkWatch.h): statements
        // then fail at once while it is cut instead of each waiting for the server.
        bool reconnectsInBackground = false;
    };
    LinkState &link() { return m_link; }

private:
    // What every new server session is given: quiet notices, the address's schema, its own identity.
    Status prepareSession();
    Database(QSqlDatabase db, Location where);
    QHash<QString, std::shared_ptr<CachedStatement>> m_statements;
    QSqlDatabase m_db;
    Dialect m_dialect;
    Location m_location;
    int m_depth = 0;
    bool m_rollbackOnly = false;
    LinkState m_link;
};

using DatabasePtr = std::shared_ptr<Database>;

// The text shown when a statement fails: the user's message plus the driver's detail.
QString describeError(const QSqlError &error);

} // namespace tavo::db
