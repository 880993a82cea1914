#include "db/Transaction.h"

#include <QSqlError>
#include <QSqlQuery>

namespace tavo::db {

namespace {
Status run(Database &db, const QString &sql)
{
    QSqlQuery q(db.handle());
    if (!q.exec(sql))
        return Status::failure(QStringLiteral("ذخيره اطلاعات انجام نشد. لطفا دوباره سعي نماييد."),
                               q.lastError().text());
    return Status::success();
}
} // namespace

Transaction::Transaction(Database &db) : m_db(db)
{
    if (m_db.transactionDepth() > 0) {
        ++m_db.transactionDepth();
        m_active = true;
        return;
    }
    m_status = run(m_db, m_db.dialect().isPostgres() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    if (!m_status)
        return;
    m_outer = true;
    m_active = true;
    m_db.transactionDepth() = 1;
    m_db.rollbackOnly() = false;
}

Transaction::~Transaction()
{
    if (m_active)
        rollback();
}

Status Transaction::commit()
{
    if (!m_active)
        return m_status ? Status::failure(QStringLiteral("تراکنش فعال نيست.")) : m_status;
    m_active = false;
    if (!m_outer) {
        --m_db.transactionDepth();
        return Status::success();
    }
    m_db.transactionDepth() = 0;
    if (m_db.rollbackOnly()) {
        run(m_db, QStringLiteral("ROLLBACK"));
        m_db.rollbackOnly() = false;
        return Status::failure(QStringLiteral("ذخيره اطلاعات انجام نشد."), QStringLiteral("an inner step failed"));
    }
    m_status = run(m_db, QStringLiteral("COMMIT"));
    if (!m_status)
        run(m_db, QStringLiteral("ROLLBACK"));
    return m_status;
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    if (!m_outer) {
        --m_db.transactionDepth();
        m_db.rollbackOnly() = true;
        return;
    }
    m_db.transactionDepth() = 0;
    m_db.rollbackOnly() = false;
    run(m_db, QStringLiteral("ROLLBACK"));
}

} // namespace tavo::db
