/*
 * Vets, tries and, when needed, gives up a server address for network mode. addressRefusal screens
 * the typed text without connecting. reach asks only whether the server answers. check opens the
 * database, lets office::examine sort it into an office, a single year, an empty database or
 * another program's, and then runs inspect on the year a seat would open. test runs reach and then
 * check. useLocalMode writes the stored network setting back with only its enabled flag turned
 * off.
 */
#include "core/ServerConnection.h"

#include "core/FiscalYears.h"
#include "core/ServerOffice.h"
#include "core/Startup.h"
#include "db/Query.h"
#include "db/Schema.h"
#include "db/ServerLogin.h"

#include <QUrl>
#include <QUrlQuery>

namespace tavo::core::serverconnection {

namespace {

bool carriesPassword(const QString &address)
{
    const QUrl url(address.trimmed());
    return !url.password().isEmpty() || QUrlQuery(url).hasQueryItem(QStringLiteral("password"));
}

Outcome failed(Problem kind, const QString &message, const QString &detail = {})
{
    return {kind, Status::failure(message, detail)};
}

QString unreachableReason()
{
    return QStringLiteral("سرور پيدا نشد، پاسخ نداد يا اتصال را نپذيرفت (نام کاربر يا نام بانک اطلاعاتي را هم "
                          "بررسي کنيد).");
}

// The database answers, but it holds another program's tables.
Outcome notOurs(qint64 applicationId)
{
    // The foreign id goes only into the detail, so the user sees the plain message while the
    // driver-level text still records what was found.
    return failed(Problem::NotOurs,
                  QStringLiteral("ارتباط با سرور برقرار شد، ولي جدول هاي برنامه در اين بانک اطلاعاتي نيست: بانک "
                                 "اطلاعاتي به برنامه ديگري تعلق دارد."),
                  QStringLiteral("application id %1").arg(applicationId));
}

// Whether the open database is a fiscal year of ours that reads; changes nothing.
Outcome inspect(db::Database &db)
{
    const QString connected = QStringLiteral("ارتباط با سرور برقرار شد، ولي ");
    const qint64 id = db.applicationId();
    // The application id is checked before the schema version, because a version number only means
    // something for a database of our own kind.
    if (id != db::Schema::applicationId(db::DatabaseKind::FiscalYear))
        return notOurs(id);
    const int version = db.schemaVersion();
    // Only a version above the current one fails; an equal or lower version is not refused here.
    if (version > db::Schema::currentVersion(db::DatabaseKind::FiscalYear))
        return failed(Problem::Newer,
                       connected + QStringLiteral("اين بانک اطلاعاتي با نسخه جديدتري از نرم افزار ساخته شده است."),
                       QStringLiteral("schema version %1").arg(version));
    // The probe asks for ID 0, so no row needs to exist: only whether the statement runs counts. A
    // role without read rights fails at exec, while an empty table still passes.
    db::Query q(db, QStringLiteral("SELECT ID FROM tbl_Shamsi WHERE ID = ?"));
    q.bind(qint64(0));
    if (!q.exec())
        return failed(Problem::Unreadable,
                       connected + QStringLiteral("جدول هاي برنامه خوانده نمي شوند؛ دسترسي هاي کاربر بانک "
                                                  "اطلاعاتي را بررسي کنيد."),
                       q.status().detail());
    return {};
}

} // namespace

QString sharedFileRefusal()
{
    return QStringLiteral("يک فايل مشترک سرور نيست: قفل هاي SQLite روي پوشه شبکه اطمينان ندارند و چند رايانه با هم "
                          "فايل را خراب مي کنند. براي کار چند رايانه يک سرور PostgreSQL آماده کنيد و آدرس آن را به شکل "
                          "postgresql://server/tavo بنويسيد.");
}

QString addressRefusal(const QString &path)
{
    // The checks run in a fixed order: empty text, then engine, then password, then parse. A file
    // path gets the shared-file refusal and not "invalid address", and a password is named even
    // when the address would otherwise parse.
    const QString p = path.trimmed();
    if (p.isEmpty())
        return QStringLiteral("آدرس بانک اطلاعاتي سرور را بنويسيد.");
    const db::Location where = db::Location::fromStoredPath(p);
    if (where.engine != db::Engine::PostgreSQL)
        return sharedFileRefusal();
    if (carriesPassword(p))
        return QStringLiteral("رمز عبور را در آدرس سرور ننويسيد؛ اين آدرس بدون رمز نگهداري مي شود.\n"
                              "هر کاربر رمز عبور خودش را هنگام ورود به برنامه مي نويسد.");
    if (!db::PgAddress::parse(p))
        return QStringLiteral("آدرس بانک اطلاعاتي سرور معتبر نيست. نمونه درست: postgresql://server/tavo");
    return {};
}

Outcome check(const QString &path)
{
    if (const QString refusal = addressRefusal(path); !refusal.isEmpty())
        return failed(Problem::AddressRefused, refusal);
    const QString address = path.trimmed();
    auto opened = db::Database::open(db::Location::postgres(address));
    if (!opened)
        return failed(Problem::Unreachable,
                      opened.message() == failedText() ? failedText() + u'\n' + unreachableReason() : opened.message(),
                      opened.status().detail());
    auto content = office::examine(*opened.value());
    if (!content)
        return failed(Problem::Unreadable, content.message(), content.status().detail());
    switch (content.value()) {
    case office::Content::Empty:
        return failed(Problem::Empty, office::emptyMessage());
    case office::Content::Other:
        return notOurs(opened.value()->applicationId());
    // A single year in the database itself is inspected on this same connection, and the outcome
    // is kept before the connection is closed.
    case office::Content::OneYear: {
        Outcome outcome = inspect(*opened.value());
        opened.value()->close();
        return outcome;
    }
    case office::Content::Office:
        break;
    }
    // Only an office reaches this point. Its connection is closed before the year's own connection
    // is opened, so a check never holds two open at once.
    opened.value()->close();
    // The office's year that the seat opens.
    auto place = office::place(address);
    if (!place)
        return failed(Problem::Unreadable, place.message(), place.status().detail());
    // place->location is the address narrowed to the year's schema: the current year, or the one
    // named by year= in the address.
    auto year = db::Database::open(place->location);
    if (!year)
        return failed(Problem::Unreadable, year.message(), year.status().detail());
    Outcome outcome = inspect(*year.value());
    year.value()->close();
    return outcome;
}

Outcome reach(const QString &path)
{
    if (const QString refusal = addressRefusal(path); !refusal.isEmpty())
        return failed(Problem::AddressRefused, refusal);
    // ping is given the trimmed address, the same text addressRefusal accepted, and needs no user
    // or password.
    switch (db::serverlogin::ping(path.trimmed())) {
    case db::serverlogin::Reach::Accepting:
        return {};
    case db::serverlogin::Reach::BadAddress:
        return failed(Problem::AddressRefused, QStringLiteral("آدرس بانک اطلاعاتي سرور معتبر نيست. نمونه درست: postgresql://server/tavo"));
    case db::serverlogin::Reach::Rejecting:
        return failed(Problem::Unreachable, failedText() + u'\n'
                                                + QStringLiteral("سرور پاسخ داد ولي هنوز اتصال نمي پذيرد (در حال راه اندازي "
                                                                 "يا توقف است)."));
    case db::serverlogin::Reach::NoAnswer:
        break;
    }
    // NoAnswer breaks out of the switch and ends here, with advice about power, network and
    // address instead of the start-up wording.
    return failed(Problem::Unreachable, failedText() + u'\n'
                                            + QStringLiteral("سرور پيدا نشد يا پاسخ نداد (روشن بودن سرور، شبکه و آدرس را "
                                                             "بررسي کنيد)."));
}

Status test(const QString &path)
{
    const Outcome reached = reach(path);
    if (!reached.ok())
        return reached.status;
    // Whatever this computer may log in as (the user logged in, or an administrator's own
    // credentials) says more; a seat where nobody has logged in yet only learns that it answers.
    const Outcome checked = check(path);
    // Reach already succeeded, so an Unreachable from check only means this computer has no login
    // the server accepts yet. That counts as success; every other problem is reported.
    if (checked.problem == Problem::Unreachable)
        return Status::success();
    return checked.status;
}

QString startupFailureText(const QString &address, const Status &why)
{
    return Startup::cannotOpenYearMessage(address) + u'\n' + why.message()
           + QStringLiteral("\n\nپس از رفع مشکل دوباره تلاش کنيد، يا تنظيمات شبکه را اصلاح کنيد.");
}

QString leavingNetworkWarning()
{
    return QStringLiteral("با خاموش کردن حالت شبکه، اين رايانه از اجراي بعدي با سال مالي محلي خودش کار مي کند. هر چه از آن "
                          "پس در اين رايانه ثبت شود هرگز به سرور دفتر نمي رسد و ساير کاربران آن را نمي بينند.\n\n"
                          "آيا حالت شبکه خاموش شود؟");
}

Status useLocalMode(db::Database &settings, const DataFolder &folder)
{
    FiscalYearRegistry registry(settings, folder);
    auto network = registry.network();
    if (!network)
        return network.status();
    // The whole stored setting is copied and only enabled is changed, so the server address
    // survives for turning network mode on again.
    NetworkSetting local = network.value();
    local.enabled = false;
    return registry.saveNetwork(local);
}

} // namespace tavo::core::serverconnection
