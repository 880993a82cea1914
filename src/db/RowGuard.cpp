#include "db/RowGuard.h"

#include "db/Query.h"
#include "db/SchemaModel.h"

#include <QCryptographicHash>
#include <QSqlRecord>

namespace tavo::db {

namespace {

// PostgreSQL's row locks (SQLite's writing transaction already holds the whole file): an edit that
// keeps the row's key does not wait for seats that only name the row, and they do not wait for it;
// a delete waits for both.
QString editLock(const Database &db)
{
    return db.dialect().isPostgres() ? QStringLiteral(" FOR NO KEY UPDATE") : QString();
}

QString namingLock(const Database &db)
{
    return db.dialect().isPostgres() ? QStringLiteral(" FOR KEY SHARE") : QString();
}

} // namespace

RowStamp stampOf(const Query &q, qint64 id)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i) {
        const QVariant v = q.value(i);
        // A mark before each value keeps NULL, an empty text and neighbouring values apart.
        hash.addData(v.isNull() ? QByteArrayView("\x1eN") : QByteArrayView("\x1eV"));
        if (!v.isNull())
            hash.addData(v.toString().toUtf8());
    }
    return {id, hash.result()};
}

QString changedMeanwhileMessage()
{
    return QStringLiteral("اين اطلاعات در همين فاصله از سيستم ديگري تغيير کرده است و چيزي ثبت نشد. "
                          "آن را دوباره باز کنيد تا تغييرات را ببينيد.");
}

Status refuseIfChanged(Database &db, const QString &select, const RowStamp &loaded, const QString &gone)
{
    Query q(db, select + editLock(db));
    q.bind(loaded.id);
    if (!q.exec())
        return q.status();
    if (!q.next())
        return Status::failure(gone, QStringLiteral("row %1 is gone").arg(loaded.id));
    if (stampOf(q, loaded.id) != loaded)
        return Status::failure(changedMeanwhileMessage(), QStringLiteral("row %1 changed").arg(loaded.id));
    return Status::success();
}

namespace {
Status lockRow(Database &db, const QString &table, qint64 id, const QString &lock, const QString &gone)
{
    const QString key = Dialect::ident(keyColumnOf(table));
    Query q(db, QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(key, Dialect::ident(table)) + lock);
    q.bind(id);
    if (!q.exec())
        return q.status();
    if (!q.next())
        return Status::failure(gone, QStringLiteral("%1 %2 is gone").arg(table).arg(id));
    return Status::success();
}
} // namespace

Status holdNamed(Database &db, const QString &table, qint64 id, const QString &gone)
{
    return lockRow(db, table, id, namingLock(db), gone);
}

Status lockForDelete(Database &db, const QString &table, qint64 id, const QString &gone)
{
    return lockRow(db, table, id, db.dialect().lockRows(), gone);
}

} // namespace tavo::db
