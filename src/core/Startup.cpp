#include "core/Startup.h"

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
    const bool fresh = !QFileInfo::exists(path);
    if (fresh && !DataFolder::makePath(QFileInfo(path).absolutePath()))
        return Status::failure(QStringLiteral("امکان ايجاد پوشه اطلاعات برنامه وجود ندارد."), path);
    auto db = db::Database::open(db::Location::sqlite(path), fresh);
    if (!db)
        return db.status();
    m_settings = db.value();
    if (fresh || m_settings->applicationId() == 0) {
        if (Status s = db::Schema::create(*m_settings, db::DatabaseKind::Settings); !s)
            return s;
        FiscalYearRegistry registry(*m_settings, m_folder);
        if (Status s = registry.saveNetwork({}); !s)
            return s;
        return Status::success();
    }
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
    p.kind = Plan::OpenYear;
    p.year = (*def)->year;
    p.location = db::Location::sqlite((*def)->databasePath);
    return p;
}

Status Startup::ensureTemplate()
{
    const QString path = m_folder.templateDatabase();
    if (QFileInfo::exists(path)) {
        auto existing = db::Database::open(db::Location::sqlite(path));
        if (existing && existing.value()->applicationId() == db::kFiscalYearApplicationId
            && existing.value()->schemaVersion() == db::Schema::currentVersion(db::DatabaseKind::FiscalYear))
            return Status::success();
    }
    if (!DataFolder::makePath(QFileInfo(path).absolutePath()))
        return Status::failure(QStringLiteral("امکان ايجاد پوشه اطلاعات برنامه وجود ندارد."), path);
    // Build beside the final place and move it in only when complete.
    const QString building = path + QStringLiteral(".new");
    QFile::remove(building);
    {
        auto db = db::Database::open(db::Location::sqlite(building), true);
        if (!db)
            return db.status();
        if (Status s = buildYearDatabase(*db.value()); !s) {
            db.value()->close();
            QFile::remove(building);
            return s;
        }
        // A plain file, so copies of it need no journal beside them.
        db.value()->execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
        db.value()->close();
    }
    QFile::remove(building + QStringLiteral("-wal"));
    QFile::remove(building + QStringLiteral("-shm"));
    QFile::remove(path);
    if (!QFile::rename(building, path))
        return Status::failure(QStringLiteral("امکان ايجاد بانک اطلاعاتي الگو وجود ندارد."), path);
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
    if (Status s = ensureTemplate(); !s)
        return s;
    const QString folder = m_folder.yearFolder(year);
    const QString file = m_folder.yearDatabase(year);
    if (QFileInfo::exists(file))
        return Status::failure(QStringLiteral(".فايل اطلاعات اين سال مالي از قبل وجود دارد"), file);
    const bool folderExisted = QFileInfo::exists(folder);
    if (!DataFolder::makePath(folder))
        return Status::failure(QStringLiteral("امکان ايجاد پوشه سال مالي وجود ندارد."), folder);
    auto cleanUp = [&] {
        QFile::remove(file);
        QFile::remove(file + QStringLiteral("-wal"));
        QFile::remove(file + QStringLiteral("-shm"));
        if (!folderExisted)
            QDir().rmdir(folder);
    };
    if (!QFile::copy(m_folder.templateDatabase(), file)) {
        cleanUp();
        return Status::failure(QStringLiteral("امکان کپي بانک اطلاعاتي الگو وجود ندارد."), file);
    }
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    {
        auto db = db::Database::open(db::Location::sqlite(file));
        Status stamped = db ? yearstate::stamp(*db.value(), year, today) : db.status();
        if (!stamped) {
            if (db)
                db.value()->close();
            cleanUp();
            return stamped;
        }
    }
    FiscalYearRegistry registry(*m_settings, m_folder);
    auto entry = registry.add(year, makeDefault);
    if (!entry)
        cleanUp();
    return entry;
}

Result<db::DatabasePtr> Startup::openYear(const db::Location &where)
{
    auto db = db::Database::open(where);
    if (!db)
        return db.status();
    if (Status s = db::Schema::openCheck(*db.value(), db::DatabaseKind::FiscalYear); !s)
        return s;
    db::Query probe(*db.value(), QStringLiteral("SELECT ID FROM tbl_Barname WHERE ID = 0"));
    if (!probe.exec())
        return probe.status();
    return db.value();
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

QString Startup::cannotOpenYearMessage(const QString &year)
{
    return QStringLiteral(".امکان ارتباط با سال مالي   '") + year + QStringLiteral("'   وجود ندارد");
}

} // namespace tavo::core
