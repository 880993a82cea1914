#include "core/Startup.h"

#include "core/ServerOffice.h"
#include "core/ServerUpgrade.h"
#include "db/Query.h"
#include "db/Schema.h"
#include "util/JalaliDate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace tavo::core {

Startup::Startup(DataFolder folder) : m_folder(std::move(folder)) {}

Status Startup::openSettings()
{
    const QString path = m_folder.settingsDatabase();
    if (!QFileInfo::exists(path)) {
        if (!DataFolder::makePath(QFileInfo(path).absolutePath()))
            return Status::failure(QStringLiteral("امکان ايجاد پوشه اطلاعات برنامه وجود ندارد."), path);
        Status built = dbfile::build(path, {}, [this](db::Database &db) {
            if (Status s = db::Schema::create(db, db::DatabaseKind::Settings); !s)
                return s;
            return FiscalYearRegistry(db, m_folder).saveNetwork({});
        });
        // Another start may have put its own in place meanwhile.
        if (!built && !QFileInfo::exists(path))
            return built;
    }
    auto db = db::Database::open(db::Location::sqlite(path));
    if (!db)
        return db.status();
    m_settings = db.value();
    if (Status s = m_settings->quickCheck(); !s)
        return s;
    return db::Schema::openCheck(*m_settings, db::DatabaseKind::Settings);
}

Result<Startup::Plan> Startup::plan(const QDate &today)
{
    FiscalYearRegistry registry(*m_settings, m_folder);
    auto network = registry.network();
    if (!network)
        return network.status();
    Plan p;
    if (network->enabled) {
        p.kind = Plan::Network;
        p.location = db::Location::fromStoredPath(network->serverPath);
        return p;
    }
    auto years = registry.list();
    if (!years)
        return years.status();
    if (years->isEmpty()) {
        p.kind = Plan::OfferFirstYear;
        p.year = yearOfDate(modDate::toJalali(today));
        return p;
    }
    auto def = registry.defaultYear();
    if (!def)
        return def.status();
    if (!def->has_value()) {
        p.kind = Plan::NoDefaultYear;
        return p;
    }
    if (!(*def)->problem.isEmpty())
        return Status::failure(cannotOpenYearMessage((*def)->year, (*def)->problem));
    p.kind = Plan::OpenYear;
    p.year = (*def)->year;
    p.location = db::Location::sqlite((*def)->databasePath);
    return p;
}

Status Startup::ensureTemplate()
{
    const QString path = m_folder.templateDatabase();
    if (QFileInfo::exists(path)) {
        // Checked from its header: a file that is not ours is refused and left as it was.
        if (Status s = db::Database::checkFile(path); !s)
            return s;
        const auto header = db::SqliteHeader::read(path);
        if (header->applicationId != db::kFiscalYearApplicationId)
            return Status::failure(QStringLiteral("فايل %1 بانک اطلاعاتي الگوي سال مالي نيست؛ اين فايل تغيير داده نشد.")
                                       .arg(db::shownPath(path)));
        if (header->userVersion == db::Schema::currentVersion(db::DatabaseKind::FiscalYear))
            return Status::success();
        dbfile::removeWithJournals(path);   // a template of another version of ours: made anew
    }
    if (!DataFolder::makePath(QFileInfo(path).absolutePath()))
        return Status::failure(QStringLiteral("امکان ايجاد پوشه اطلاعات برنامه وجود ندارد."), path);
    Status built = dbfile::build(path, {}, [](db::Database &db) { return buildYearDatabase(db); });
    if (!built && !QFileInfo::exists(path))
        return Status::failure(QStringLiteral("امکان ايجاد بانک اطلاعاتي الگو وجود ندارد."), built.message());
    return Status::success();
}

Status buildYearDatabase(db::Database &db)
{
    if (Status s = db::Schema::create(db, db::DatabaseKind::FiscalYear); !s)
        return s;
    return db::Schema::seedTemplate(db);
}

Result<FiscalYearEntry> Startup::createYear(const QString &year, const QDate &today, bool makeDefault)
{
    const auto folder = m_folder.yearFolder(year);
    const auto file = m_folder.yearDatabase(year);
    if (!folder || !file)
        return Status::failure(DataFolder::yearRefusal(year));
    FiscalYearRegistry registry(*m_settings, m_folder);
    auto registered = registry.contains(year);
    if (!registered)
        return registered.status();
    if (registered.value())
        return Status::failure(QStringLiteral(".اين سال مالي از قبل وجود دارد"), year);
    if (Status s = ensureTemplate(); !s)
        return s;
    const bool folderExisted = QFileInfo::exists(*folder);
    if (!DataFolder::makePath(*folder) || !m_folder.containsSafely(*file))
        return Status::failure(QStringLiteral("امکان ايجاد پوشه سال مالي وجود ندارد."), *folder);
    auto failed = [&](const Status &s) {
        dbfile::removeLeftovers(*file);
        if (!folderExisted)
            QDir().rmdir(*folder);   // only when empty
        return s;
    };
    if (Status s = m_hook ? m_hook(QStringLiteral("folder")) : Status::success(); !s)
        return failed(s);
    if (QFileInfo::exists(*file)) {
        auto found = examineLeftover(*file, year);
        if (!found)
            return found.status();
        if (found.value() == Leftover::Unstamped)
            dbfile::removeWithJournals(*file);
    }
    if (!QFileInfo::exists(*file)) {
        Status built = dbfile::build(
            *file, m_folder.templateDatabase(),
            [&](db::Database &db) {
                if (Status s = db.quickCheck(); !s)
                    return s;
                return yearstate::stamp(db, year, today);
            },
            m_hook);
        // Once in place the year is whole; if registering fails below, the next try registers it.
        if (!built && !QFileInfo::exists(*file))
            return failed(built);
        if (!built)
            return built;
    }
    return registry.add(year, makeDefault);
}

Result<Startup::Leftover> Startup::examineLeftover(const QString &file, const QString &year)
{
    auto refused = [&](const QString &cause) {
        return Status::failure(QStringLiteral("فايل اطلاعات سال مالي %1 از قبل وجود دارد و به کار گرفته نمي شود:")
                                   .arg(db::shownPath(year))
                                   + QLatin1Char('\n') + cause);
    };
    auto db = openYear(db::Location::sqlite(file));
    if (!db)
        return refused(db.message());
    const QString state = yearstate::state(*db.value());
    const QString sal = yearstate::yearOf(*db.value());
    db.value()->close();
    if (state.isEmpty() && sal.isEmpty())
        return Leftover::Unstamped;
    if (sal == year && (state == yearstate::openState(year) || state == yearstate::closedState()))
        return Leftover::WholeYear;
    return refused(QStringLiteral("فايل %1 بانک اطلاعاتي سال مالي %2 نيست.").arg(db::shownPath(file), db::shownPath(year)));
}

bool Startup::stoppedUncleanly(const QString &file)
{
    return QFileInfo(file + QStringLiteral("-wal")).size() > 0 || QFileInfo::exists(file + QStringLiteral("-journal"));
}

Result<db::DatabasePtr> Startup::openYear(const db::Location &where, PageCheck pages)
{
    // Looked at before the open, which makes a log of its own.
    const bool check = where.engine == db::Engine::SQLite
                       && (pages == PageCheck::Always || (pages == PageCheck::AfterUncleanStop && stoppedUncleanly(where.path)));
    auto db = db::Database::open(where);
    if (!db)
        return db.status();
    if (check) {
        if (Status s = db.value()->quickCheck(); !s)
            return s;
    }
    // On the office's server only an administrator upgrades the tables, for every seat at once.
    if (Status s = office::checkVersion(*db.value()); !s)
        return s;
    if (Status s = db::Schema::openCheck(*db.value(), db::DatabaseKind::FiscalYear); !s)
        return s;
    db::Query probe(*db.value(), QStringLiteral("SELECT ID FROM tbl_Barname WHERE ID = 0"));
    if (!probe.exec())
        return probe.status();
    return db.value();
}

Result<db::Location> Startup::networkYear(const db::Location &server)
{
    if (server.engine != db::Engine::PostgreSQL)
        return server;
    auto place = office::place(server.address);
    if (!place)
        return place.status();
    return place->location;
}

namespace {

// A yes/no setting as it was stored: nothing when the value is missing or not a yes/no value.
std::optional<bool> storedFlag(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::QString: {
        const QString s = v.toString().trimmed().toLower();
        if (s == QLatin1String("0") || s == QLatin1String("f") || s == QLatin1String("false"))
            return false;
        if (s == QLatin1String("1") || s == QLatin1String("t") || s == QLatin1String("true"))
            return true;
        return std::nullopt;
    }
    default: {
        bool isNumber = false;
        const qlonglong n = v.toLongLong(&isNumber);
        if (isNumber && (n == 0 || n == 1))
            return n == 1;
        return std::nullopt;
    }
    }
}

} // namespace

bool Startup::passwordRequired(db::Database &year)
{
    // The login guards the program: only settings that can be read and plainly say "no" skip it.
    db::Query q(year, QStringLiteral("SELECT Password_Check FROM tbl_Setting ORDER BY ID"));
    if (!q.exec())
        return true;
    bool anyRow = false;
    while (q.next()) {
        anyRow = true;
        const auto check = storedFlag(q.value(QStringLiteral("Password_Check")));
        if (!check || *check)
            return true;
    }
    return !anyRow;
}

QString Startup::noDefaultYearMessage()
{
    return QStringLiteral(".سال مالي پيش فرض براي اجراي نرم افزار وجود ندارد");
}

QString Startup::cannotOpenYearMessage(const QString &year, const QString &cause)
{
    QString text = QStringLiteral(".امکان ارتباط با سال مالي   '") + year + QStringLiteral("'   وجود ندارد");
    if (!cause.isEmpty())
        text += QLatin1Char('\n') + cause;
    return text;
}

} // namespace tavo::core
