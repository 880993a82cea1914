#include "db/Query.h"

#include "db/ServerSchemas.h"
#include "db/ServerLink.h"

#include <QSqlError>

namespace tavo::db {

Query::Query(Database &db, const QString &sql) : m_query(&m_own), m_db(db), m_sql(sql)
{
    // A connection found broken is opened again first (outside a transaction), so that no
    // statement is lent from the cache of the old one.
    if (Status s = db.reconnect(); !s) {
        m_status = s;
        return;
    }
    m_cached = db.borrowStatement(sql);
    if (m_cached) {
        m_query = &m_cached->query;
        if (m_cached->prepared)
            return;
    }
    *m_query = QSqlQuery(db.handle());
    m_query->setForwardOnly(true);
    m_query->setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!m_query->prepare(sql)) {
        const QString detail = m_query->lastError().text() + QStringLiteral(" — ") + sql;
        m_status = db.noticeBrokenLink()
                       ? Status::failure(db.transactionDepth() > 0 ? linkLostSaveText() : serverUnreachableText(), detail)
                       : Status::failure(QStringLiteral("خطا در آماده سازي دستور بانک اطلاعاتي."), detail);
        return;
    }
    if (m_cached)
        m_cached->prepared = true;
}

Query::~Query()
{
    if (!m_cached)
        return;
    // Given back finished: no open result keeps a read lock or a server cursor.
    m_query->finish();
    m_cached->busy = false;
    if (!m_status.ok() || m_unrun > 0)
        m_db.forgetStatement(m_sql);
}

Query &Query::bind(const QVariant &value)
{
    m_query->addBindValue(value);
    ++m_unrun;
    return *this;
}

Query &Query::bind(bool value)
{
    return bind(m_db.dialect().boolValue(value));
}

bool Query::exec()
{
    if (!m_status.ok())
        return false;
    m_unrun = 0;
    if (!m_query->exec()) {
        const QString detail = m_query->lastError().text() + QStringLiteral(" — ") + m_sql;
        // A refusal of the server's own rules came over a working link.
        const QString refusal = serverRefusal(m_query->lastError().nativeErrorCode());
        if (!refusal.isEmpty())
            m_status = Status::failure(refusal, detail);
        else if (linkLostBy(m_db, m_query->lastError()))
            m_status = Status::failure(m_db.transactionDepth() > 0 ? linkLostSaveText() : serverUnreachableText(), detail);
        else
            m_status = Status::failure(QStringLiteral("خطا در ذخيره يا خواندن اطلاعات."), detail);
        return false;
    }
    return true;
}

bool Query::boolean(const QString &column) const
{
    const QVariant v = m_query->value(column);
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().toLower();
        return s == QLatin1String("1") || s == QLatin1String("t") || s == QLatin1String("true");
    }
    return v.toBool();
}

Money Query::money(const QString &column) const
{
    return moneyFromStored(m_query->value(column));
}

Money moneyFromStored(const QVariant &stored)
{
    if (stored.isNull())
        return Money();
    bool ok = false;
    qint64 raw = stored.toLongLong(&ok);
    if (!ok) {
        // An aggregate of whole numbers may come back as a decimal text on PostgreSQL.
        const QString s = stored.toString();
        const int dot = s.indexOf(QLatin1Char('.'));
        raw = (dot < 0 ? s : s.left(dot)).toLongLong();
    }
    return Money::fromRaw(raw);
}

Result<qint64> insertRow(Database &db, const QString &table, const QVariantMap &values)
{
    QStringList columns, marks;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns << Dialect::ident(it.key());
        marks << QStringLiteral("?");
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                            .arg(Dialect::ident(table), columns.join(QLatin1String(", ")),
                                 marks.join(QLatin1String(", ")), Dialect::ident(keyColumnOf(table)));
    Query q(db, sql);
    for (const QVariant &v : values)
        q.bind(v.typeId() == QMetaType::Bool ? db.dialect().boolValue(v.toBool()) : v);
    if (!q.exec())
        return q.status();
    if (!q.next())
        return Status::failure(QStringLiteral("خطا در ذخيره اطلاعات."), QStringLiteral("no key returned: ") + sql);
    return q.value(0).toLongLong();
}

Status updateRow(Database &db, const QString &table, qint64 id, const QVariantMap &values)
{
    QStringList sets;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        sets << Dialect::ident(it.key()) + QStringLiteral(" = ?");
    Query q(db, QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                    .arg(Dialect::ident(table), sets.join(QLatin1String(", ")),
                         Dialect::ident(keyColumnOf(table))));
    for (const QVariant &v : values)
        q.bind(v.typeId() == QMetaType::Bool ? db.dialect().boolValue(v.toBool()) : v);
    q.bind(id);
    if (!q.exec())
        return q.status();
    return Status::success();
}

Status deleteRow(Database &db, const QString &table, qint64 id)
{
    Query q(db, QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                    .arg(Dialect::ident(table), Dialect::ident(keyColumnOf(table))));
    q.bind(id);
    if (!q.exec())
        return q.status();
    return Status::success();
}

std::optional<QVariantMap> fetchOne(Query &q)
{
    if (!q.next())
        return std::nullopt;
    QVariantMap row;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        row.insert(rec.fieldName(i), q.value(i));
    return row;
}

Result<qint64> scalar(Database &db, const QString &sql, const QVariantList &values)
{
    Query q(db, sql);
    for (const QVariant &v : values)
        q.bind(v);
    if (!q.exec())
        return q.status();
    if (!q.next())
        return qint64(0);
    const QVariant v = q.value(0);
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (ok)
        return n;
    return v.toString().section(QLatin1Char('.'), 0, 0).toLongLong();
}

} // namespace tavo::db
