/*
 * Reads and rewrites the program's own query keys in a server address, and switches a PostgreSQL
 * connection's search_path to a checked schema name. It also names each connection
 * "tavo:<pid>:<schema>:<user>", so that seatSchemaOf can read the schema back from the server's
 * session list. Two SQLSTATE codes are turned into messages for the user.
 */
#include "db/ServerSchemas.h"

#include "db/Query.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace tavo::db {

QString addressInSchema(const QString &address, const QString &schema)
{
    QUrl url(address.trimmed());
    QUrlQuery query(url);
    // Every schema item is removed first, so "…?schema=a&schema=b" given "year_b" becomes
    // "…?schema=year_b", and an empty name leaves no schema item at all.
    query.removeAllQueryItems(QStringLiteral("schema"));
    if (!schema.isEmpty())
        query.addQueryItem(QStringLiteral("schema"), schema);
    url.setQuery(query);
    return url.toString();
}

QString ownKey(const QString &address, const QString &key)
{
    return QUrlQuery(QUrl(address.trimmed())).queryItemValue(key, QUrl::FullyDecoded);
}

QString schemaIn(const QString &address)
{
    return ownKey(address, QStringLiteral("schema"));
}

Status useSchema(Database &db, const QString &schema)
{
    const Status refused = Status::failure(QStringLiteral("خطا در اجراي دستور بانک اطلاعاتي."), QStringLiteral("schema %1").arg(schema));
    if (!db.dialect().isPostgres())
        return refused;
    // A name of one to 63 characters starting with a lower-case letter: "year_a" passes, while
    // "Year_a" and "1a" are refused.
    static const QRegularExpression plain(QStringLiteral("^[a-z][a-z0-9_]{0,62}$"));
    if (!schema.isEmpty() && !plain.match(schema).hasMatch())
        return refused;
    // The name was checked above: lower-case letters, digits and underscores only.
    return db.execute(schema.isEmpty() ? QStringLiteral("RESET search_path") : QStringLiteral("SET search_path TO %1").arg(schema));
}

namespace {

// Letters, digits and a few marks: what a name part may keep.
QString namePart(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'
                           || c == u'-' || c == u'.';
        // Every other character, ':' included, becomes '_', so "acct 01:x" gives "acct_01_x".
        // Keeping ':' out lets seatSchemaOf split the name back into its parts.
        out += plain ? c : QChar(u'_');
    }
    return out.left(20);
}

} // namespace

QString seatApplicationPrefix()
{
    return QStringLiteral("tavo:%1:").arg(QCoreApplication::applicationPid());
}

QString seatApplicationName(const QString &address, const QString &user)
{
    const QString schema = schemaIn(address);
    QString who = user;
    if (who.isEmpty())
        who = qEnvironmentVariable("PGUSER", qEnvironmentVariable("USER"));
    // The whole name is cut to 63 characters to fit PostgreSQL's application_name limit.
    return (seatApplicationPrefix() + namePart(schema) + QLatin1Char(':') + namePart(who)).left(63);
}

QString seatSchemaOf(const QString &applicationName)
{
    const QStringList parts = applicationName.split(QLatin1Char(':'));
    // "tavo:4242:year_a:acct_01" splits into four parts and yields "year_a". A name with fewer
    // parts or another first part yields empty.
    if (parts.size() < 4 || parts.first() != QLatin1String("tavo"))
        return {};
    return parts.at(2);
}

Status identifySeat(Database &db, const QString &address, const QString &user)
{
    // The false argument makes the setting last for the whole session, not only the current
    // transaction.
    Query q(db, QStringLiteral("SELECT set_config('application_name', ?, false)"));
    q.bind(seatApplicationName(address, user));
    if (!q.exec())
        return q.status();
    // Steps onto set_config's single result row; its value is not needed.
    q.next();
    return Status::success();
}

QString closedYearMessage()
{
    return QStringLiteral("اين سال مالي روي سرور دفتر بسته شده است و سرور ديگر چيزي در آن ثبت نمي کند؛ آنچه "
                          "ذخيره مي کرديد ثبت نشد. سال مالي جديد دفتر را باز کنيد: از نرم افزار خارج شويد و "
                          "دوباره آن را اجرا کنيد تا سال مالي جاري دفتر باز شود، و کار را در آن ثبت کنيد.");
}

QString serverRefusal(const QString &sqlState)
{
    if (sqlState == QLatin1String("TVY01"))
        return closedYearMessage();
    // 42501 is PostgreSQL's insufficient_privilege code. TVY01 is checked first.
    if (sqlState == QLatin1String("42501"))
        return QStringLiteral("سرور دفتر اين کار را براي کاربر شما نمي پذيرد؛ چيزي تغيير نکرد.");
    return {};
}

} // namespace tavo::db
