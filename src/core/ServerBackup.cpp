#include "core/ServerBackup.h"

#include "core/ServerOffice.h"
#include "core/ServerPrivileges.h"
#include "core/Startup.h"
#include "db/Query.h"
#include "db/Schema.h"
#include "db/ServerSchemas.h"
#include "db/Transaction.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>

namespace tavo::core::serverbackup {

namespace {

QString toolPath(const QString &name)
{
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty()) {
        QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        std::sort(versions.begin(), versions.end(), [](const QString &a, const QString &b) { return a.toInt() > b.toInt(); });
        for (const QString &v : versions) {
            const QString candidate = QStringLiteral("/usr/lib/postgresql/%1/bin/%2").arg(v, name);
            if (QFileInfo(candidate).isExecutable())
                return candidate;
        }
    }
    return found;
}

// Runs a PostgreSQL tool; its standard output, or why it failed.
Result<QString> runTool(const QString &name, const QStringList &arguments)
{
    const QString program = toolPath(name);
    if (program.isEmpty())
        return Status::failure(QStringLiteral("برنامه %1 روي اين رايانه نصب نيست (بسته postgresql-client).").arg(name));
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.start();
    if (!process.waitForStarted(10'000) || !process.waitForFinished(-1))
        return Status::failure(QStringLiteral("برنامه %1 اجرا نشد.").arg(name), process.errorString());
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return Status::failure(QStringLiteral("برنامه %1 با خطا پايان يافت.").arg(name),
                               QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// The one year a backup file holds, from its table of contents.
Result<QString> yearInBackup(const QString &file)
{
    auto listing = runTool(QStringLiteral("pg_restore"), {QStringLiteral("--list"), file});
    if (!listing)
        return Status::failure(QStringLiteral("فايل %1 پشتيبان سرور نيست.").arg(db::shownPath(file)), listing.status().detail());
    static const QRegularExpression schemaLine(QStringLiteral("^\\d+; \\d+ \\d+ SCHEMA - (\\S+) "), QRegularExpression::MultilineOption);
    QStringList schemas;
    for (auto it = schemaLine.globalMatch(listing.value()); it.hasNext();)
        schemas << it.next().captured(1);
    static const QRegularExpression yearSchema(QStringLiteral("^y(\\d{4})$"));
    const auto match = schemas.size() == 1 ? yearSchema.match(schemas.first()) : QRegularExpressionMatch();
    if (!match.hasMatch())
        return Status::failure(QStringLiteral("فايل %1 پشتيبان يک سال مالي سرور نيست.").arg(db::shownPath(file)),
                               schemas.join(QLatin1Char(',')));
    return match.captured(1);
}

Status run(db::Database &db, const QString &sql)
{
    return db.execute(sql);
}

// The owner's role when the session may take it (an administrator), else none.
Result<QString> ownerRoleFor(const QString &address)
{
    auto opened = db::Database::open(db::Location::postgres(db::addressInSchema(address, {})));
    if (!opened)
        return opened.status();
    auto may = serverprivileges::mayActAsOwner(*opened.value());
    if (!may)
        return may.status();
    if (!may.value())
        return QString();
    auto roles = serverprivileges::rolesOf(*opened.value());
    if (!roles)
        return roles.status();
    return roles->owner;
}

// The restored year opens as a year of ours, brought up to this version. An administrator checks
// it in the owner's role: the year's users get their rights only once it passed.
Status checkRestored(const db::Location &where, bool asOwner)
{
    if (!asOwner) {
        auto restored = Startup::openYear(where);
        return restored ? Status::success() : restored.status();
    }
    auto restored = db::Database::open(where);
    if (!restored)
        return restored.status();
    db::Database &year = *restored.value();
    if (Status s = serverprivileges::actAsOwner(year); !s)
        return s;
    db::Transaction tx(year);
    if (!tx.active())
        return tx.status();
    // A backup of a closed year is upgraded as the office's upgrade does it.
    if (Status s = serverprivileges::allowMaintenance(year); !s)
        return s;
    if (Status s = db::Schema::openCheck(year, db::DatabaseKind::FiscalYear); !s)
        return s;
    db::Query probe(year, QStringLiteral("SELECT ID FROM tbl_Barname WHERE ID = 0"));
    if (!probe.exec())
        return probe.status();
    return tx.commit();
}

} // namespace

QString toolAddress(const QString &address)
{
    QUrl url(address.trimmed());
    QUrlQuery query(url);
    query.removeAllQueryItems(QStringLiteral("year"));
    query.removeAllQueryItems(QStringLiteral("schema"));
    url.setQuery(query);
    return url.toString();
}

QStringList dumpArguments(const QString &address, const QString &schema, const QString &file, const QString &role)
{
    QStringList out = {QStringLiteral("--format=custom"), QStringLiteral("--schema=") + schema, QStringLiteral("--file=") + file};
    if (!role.isEmpty())
        out << QStringLiteral("--role=") + role;
    return out << QStringLiteral("--dbname=") + toolAddress(address);
}

QStringList restoreArguments(const QString &address, const QString &file, const QString &role)
{
    QStringList out = {QStringLiteral("--single-transaction"), QStringLiteral("--exit-on-error"), QStringLiteral("--no-owner"),
                       QStringLiteral("--no-privileges")};
    if (!role.isEmpty())
        out << QStringLiteral("--role=") + role;
    return out << QStringLiteral("--dbname=") + toolAddress(address) << file;
}

Status backup(const QString &address, const QString &file)
{
    if (QFileInfo::exists(file))
        return Status::failure(QStringLiteral("فايل %1 از قبل وجود دارد؛ پشتيبان روي فايل ديگري نوشته نمي شود.").arg(db::shownPath(file)));
    auto place = office::place(address);
    if (!place)
        return place.status();
    const QString schema = db::schemaIn(place->location.address);
    if (schema.isEmpty())
        return Status::failure(QStringLiteral("اين بانک اطلاعاتي سرور دفتر نيست و سال هاي مالي در آن نگهداري نمي شود."));
    auto role = ownerRoleFor(address);
    if (!role)
        return role.status();
    auto done = runTool(QStringLiteral("pg_dump"), dumpArguments(address, schema, file, role.value()));
    if (!done) {
        QFile::remove(file);   // a part written by the tool that failed; made by this run
        return Status::failure(QStringLiteral(".عمليات پشتيبان گيري با مشکل مواجه شده است"), done.status().detail());
    }
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return Status::success();
}

Result<QString> restore(const QString &address, const QString &file, bool force)
{
    const QString failedText = QStringLiteral(".عمليات بازيابي اطلاعات پشتيبان با مشکل مواجه شده است");
    auto year = yearInBackup(file);
    if (!year)
        return year.status();
    auto opened = db::Database::open(db::Location::postgres(db::addressInSchema(address, {})));
    if (!opened)
        return opened.status();
    db::Database &db = *opened.value();
    auto content = office::examine(db);
    if (!content)
        return content.status();
    if (content.value() != office::Content::Office)
        return Status::failure(QStringLiteral("اين بانک اطلاعاتي سرور دفتر نيست و سال هاي مالي در آن نگهداري نمي شود."));
    auto years = office::years(db);
    if (!years)
        return years.status();
    bool registered = false;
    for (const office::Year &y : years.value())
        registered = registered || y.year == year.value();
    // Seats still working in the year would write on under tables replaced beneath them.
    if (Status s = office::refuseWhileSeatsOpen(db, year.value(), force); !s)
        return s;
    // What the restore makes belongs to the owner's role, as the rest of the office.
    auto role = ownerRoleFor(address);
    if (!role)
        return role.status();
    if (!role->isEmpty())
        if (Status s = serverprivileges::actAsOwner(db); !s)
            return s;

    // The year as it is now is kept aside; the names are made here from checked digits.
    const QString schema = office::schemaOf(year.value());
    const QString aside = schema + QStringLiteral("_before_") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
    auto schemaExists = db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM pg_namespace WHERE nspname = ?"), {schema});
    if (!schemaExists)
        return schemaExists.status();
    if (schemaExists.value() > 0)
        if (Status s = run(db, QStringLiteral("ALTER SCHEMA %1 RENAME TO %2").arg(schema, aside)); !s)
            return s;
    auto putBack = [&](const Status &why) -> Status {
        run(db, QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema));
        if (schemaExists.value() > 0)
            run(db, QStringLiteral("ALTER SCHEMA %1 RENAME TO %2").arg(aside, schema));
        return why;
    };
    // One transaction: the backup comes back whole or not at all.
    if (auto done = runTool(QStringLiteral("pg_restore"), restoreArguments(address, file, role.value())); !done)
        return putBack(Status::failure(failedText, done.status().detail()));
    if (Status s = checkRestored(db::Location::postgres(db::addressInSchema(address, schema)), !role->isEmpty()); !s)
        return putBack(Status::failure(failedText, s.message()));
    if (!registered) {
        db::Transaction tx(db);
        db::Query add(db, QStringLiteral("INSERT INTO public.tavo_office_years (sal, schema_name, is_current) VALUES (?, ?, "
                                         "NOT EXISTS (SELECT 1 FROM public.tavo_office_years WHERE is_current))"));
        add.bind(year.value()).bind(schema);
        if (!add.exec() || !tx.commit())
            return putBack(Status::failure(failedText, add.status().detail()));
    }
    // The restored year takes the office's rules again: the backup carries none of its grants.
    if (!role->isEmpty())
        if (Status s = serverprivileges::apply(db); !s)
            return putBack(Status::failure(failedText, s.message() + QStringLiteral(" ") + s.detail()));
    return schemaExists.value() > 0 ? aside : QString();
}

} // namespace tavo::core::serverbackup
