#include "core/ServerConnection.h"

#include "db/Database.h"
#include "db/Query.h"

#include <QUrl>
#include <QUrlQuery>

namespace tavo::core::serverconnection {

namespace {

bool carriesPassword(const QString &address)
{
    const QUrl url(address.trimmed());
    return !url.password().isEmpty() || QUrlQuery(url).hasQueryItem(QStringLiteral("password"));
}

} // namespace

QString addressRefusal(const QString &path)
{
    const QString p = path.trimmed();
    if (p.isEmpty())
        return QStringLiteral("آدرس بانک اطلاعاتي سرور را بنويسيد.");
    const db::Location where = db::Location::fromStoredPath(p);
    if (where.engine != db::Engine::PostgreSQL)
        return {};
    if (carriesPassword(p))
        return QStringLiteral("رمز عبور را در آدرس سرور ننويسيد؛ اين آدرس بدون رمز نگهداري مي شود.\n"
                              "رمز عبور کاربر بانک اطلاعاتي را در پرونده ‎~/.pgpass‎ اين رايانه (فقط قابل خواندن براي "
                              "خود کاربر) بنويسيد.");
    if (!db::PgAddress::parse(p))
        return QStringLiteral("آدرس بانک اطلاعاتي سرور معتبر نيست. نمونه درست: postgresql://server/tavo");
    return {};
}

Status test(const QString &path)
{
    if (const QString refusal = addressRefusal(path); !refusal.isEmpty())
        return Status::failure(refusal);
    auto opened = db::Database::open(db::Location::fromStoredPath(path.trimmed()));
    if (!opened)
        return Status::failure(failedText(), opened.status().detail());
    Status result = Status::success();
    {
        db::Query q(*opened.value(), QStringLiteral("SELECT ID FROM tbl_Shamsi WHERE ID = ?"));
        q.bind(qint64(0));
        if (!q.exec())
            result = Status::failure(failedText(), q.status().detail());
    }
    opened.value()->close();
    return result;
}

} // namespace tavo::core::serverconnection
