#include "db/ServerSchemas.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace tavo::db {

QString addressInSchema(const QString &address, const QString &schema)
{
    QUrl url(address.trimmed());
    QUrlQuery query(url);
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
    static const QRegularExpression plain(QStringLiteral("^[a-z][a-z0-9_]{0,62}$"));
    if (!schema.isEmpty() && !plain.match(schema).hasMatch())
        return refused;
    // The name was checked above: lower-case letters, digits and underscores only.
    return db.execute(schema.isEmpty() ? QStringLiteral("RESET search_path") : QStringLiteral("SET search_path TO %1").arg(schema));
}

} // namespace tavo::db
