#include "db/Transaction.h"

#include "db/Query.h"
#include "db/ServerLink.h"
#include "db/ServerSchemas.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <utility>

namespace tavo::db {

namespace {

Transaction::LostCommit g_lostCommit = Transaction::LostCommit::None;
std::function<void()> g_afterCut;

// How long a save whose COMMIT got no answer tries to reach the server again before it says that
// the outcome is not known yet (a server restart takes a second or two).
constexpr int kSettleWithinMs = 6000;

Status run(Database &db, const QString &sql)
{
    QSqlQuery q(db.handle());
    if (!q.exec(sql)) {
        const QString detail = q.lastError().text();
        if (const QString refusal = serverRefusal(q.lastError().nativeErrorCode()); !refusal.isEmpty())
            return Status::failure(refusal, detail);
        if (linkLostBy(db, q.lastError()))
            return Status::failure(linkLostSaveText(), detail);
        return Status::failure(QStringLiteral("ذخيره اطلاعات انجام نشد. لطفا دوباره سعي نماييد."), detail);
    }
    return Status::success();
}

bool hasSaveTokens(Database &db)
{
    auto &known = db.link().hasSaveTokens;
    if (!known)
        known = db.tableExists(QStringLiteral("tbl_Save_Token"));
    return *known;
}

QString newToken()
{
    quint64 words[2];
    QRandomGenerator::system()->fillRange(words);
    return QString::number(words[0], 16) + QLatin1Char('-') + QString::number(words[1], 16);
}

// The connection's row carries the token of its newest save; earlier ones were settled already.
Status writeToken(Database &db, const QString &token)
{
    // The first save of a connection names its row, and forgets the rows of connections that
    // saved nothing for a week.
    if (db.link().linkId.isEmpty()) {
        Query old(db, QStringLiteral("DELETE FROM tbl_Save_Token WHERE Saved_At < ?"));
        old.bind(QDateTime::currentSecsSinceEpoch() - 7 * 24 * 3600);
        if (!old.exec())
            return old.status();
        db.link().linkId = newToken();
    }
    Query q(db, QStringLiteral("INSERT INTO tbl_Save_Token (Seat, Token, Saved_At) VALUES (?, ?, ?) "
                               "ON CONFLICT (Seat) DO UPDATE SET Token = excluded.Token, Saved_At = excluded.Saved_At"));
    q.bind(db.link().linkId).bind(token).bind(QDateTime::currentSecsSinceEpoch());
    if (!q.exec())
        return q.status();
    return Status::success();
}

// Cuts the connection as a lost link would (tests only): the server ends the session.
void cutLink(Database &db)
{
    if (db.dialect().isPostgres()) {
        QSqlQuery q(db.handle());
        q.exec(QStringLiteral("SELECT pg_terminate_backend(pg_backend_pid())"));
    }
    if (auto then = std::exchange(g_afterCut, {}))
        then();
}

} // namespace

QString lostSaveText(LostSave outcome)
{
    switch (outcome) {
    case LostSave::Saved:
        return QStringLiteral("ذخيره اي که هنگام قطع ارتباط با سرور انجام مي شد ثبت شده است.");
    case LostSave::NotSaved:
        return QStringLiteral("ذخيره اي که هنگام قطع ارتباط با سرور انجام مي شد ثبت نشده است؛ آن را دوباره ذخيره کنيد.");
    case LostSave::None:
        break;
    }
    return {};
}

QString savedBeforeText()
{
    return QStringLiteral("ذخيره قبلي که هنگام قطع ارتباط با سرور انجام شد ثبت شده بود؛ اين ذخيره انجام نشد تا "
                          "اطلاعات دو بار ثبت نشود. اگر اطلاعات ديگري است، دوباره ذخيره کنيد.");
}

QString saveNotKnownText()
{
    return QStringLiteral("ارتباط با سرور هنگام ذخيره قطع شد و هنوز معلوم نيست اطلاعات ثبت شد يا نه. اطلاعات صفحه "
                          "سر جاي خود است؛ پس از برقراري ارتباط نتيجه اعلام مي شود.");
}

Result<LostSave> settleLostSave(Database &db)
{
    const QString token = db.link().pendingToken;
    if (token.isEmpty())
        return LostSave::None;
    if (Status s = db.reconnect(true); !s)
        return s;
    Query q(db, QStringLiteral("SELECT COUNT(*) FROM tbl_Save_Token WHERE Token = ?"));
    q.bind(token);
    if (!q.exec() || !q.next())
        return q.status().ok() ? Status::failure(serverUnreachableText()) : q.status();
    db.link().pendingToken.clear();
    return q.value(0).toLongLong() > 0 ? LostSave::Saved : LostSave::NotSaved;
}

void Transaction::loseNextCommit(LostCommit how, std::function<void()> afterCut)
{
    g_lostCommit = how;
    g_afterCut = std::move(afterCut);
}

Transaction::Transaction(Database &db) : m_db(db)
{
    if (m_db.transactionDepth() > 0) {
        ++m_db.transactionDepth();
        m_active = true;
        return;
    }
    // An earlier save whose COMMIT lost its answer is settled before anything else is saved.
    if (!m_db.link().pendingToken.isEmpty()) {
        auto settled = settleLostSave(m_db);
        if (!settled) {
            m_status = Status::failure(saveNotKnownText(), settled.status().detail());
            return;
        }
        m_db.link().refuseNextSave = settled.value() == LostSave::Saved;
    }
    // Asked for by the user, a save tries the server at once even while the window waits to.
    if (Status s = m_db.reconnect(true); !s) {
        m_status = Status::failure(linkLostSaveText(), s.detail());
        return;
    }
    if (std::exchange(m_db.link().refuseNextSave, false)) {
        m_status = Status::failure(savedBeforeText());
        return;
    }
    const QString begin = m_db.dialect().isPostgres() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE");
    m_status = run(m_db, begin);
    // A connection that died while idle (the server restarted) is found here, before anything
    // was written: the save goes on over a new one.
    if (!m_status && m_db.linkBroken()) {
        if (Status s = m_db.reconnect(true); !s)
            m_status = Status::failure(linkLostSaveText(), s.detail());
        else
            m_status = run(m_db, begin);
    }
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
    if (m_db.rollbackOnly()) {
        m_db.transactionDepth() = 0;
        run(m_db, QStringLiteral("ROLLBACK"));
        m_db.rollbackOnly() = false;
        return Status::failure(QStringLiteral("ذخيره اطلاعات انجام نشد."), QStringLiteral("an inner step failed"));
    }
    QString token;
    if (hasSaveTokens(m_db)) {
        token = newToken();
        if (Status s = writeToken(m_db, token); !s) {
            m_db.transactionDepth() = 0;
            run(m_db, QStringLiteral("ROLLBACK"));
            return m_status = s;
        }
    }
    m_db.transactionDepth() = 0;
    const LostCommit lose = std::exchange(g_lostCommit, LostCommit::None);
    if (lose == LostCommit::BeforeServer) {
        cutLink(m_db);
        if (!m_db.dialect().isPostgres())
            run(m_db, QStringLiteral("ROLLBACK"));
    }
    m_status = lose == LostCommit::BeforeServer && !m_db.dialect().isPostgres()
                   ? Status::failure(linkLostSaveText(), QStringLiteral("link cut before the commit"))
                   : run(m_db, QStringLiteral("COMMIT"));
    if (m_status && lose == LostCommit::AfterServer) {
        cutLink(m_db);
        m_status = Status::failure(linkLostSaveText(), QStringLiteral("the commit's answer was lost"));
    }
    if (m_status)
        return m_status;
    // The server answered with a refusal: nothing was saved.
    if (lose == LostCommit::None && !m_db.noticeBrokenLink()) {
        run(m_db, QStringLiteral("ROLLBACK"));
        return m_status;
    }
    return m_status = settleCommit(token);
}

// The COMMIT was sent and no answer came back: the token on the server says what happened.
Status Transaction::settleCommit(const QString &token)
{
    if (token.isEmpty())
        return Status::failure(saveNotKnownText(), QStringLiteral("no save token in this database"));
    if (m_db.dialect().isPostgres())
        m_db.noticeBrokenLink();
    m_db.link().pendingToken = token;
    QElapsedTimer waited;
    waited.start();
    Result<LostSave> settled = settleLostSave(m_db);
    while (!settled && waited.elapsed() < kSettleWithinMs) {
        QThread::msleep(500);
        settled = settleLostSave(m_db);
    }
    if (!settled)
        return Status::failure(saveNotKnownText(), settled.status().detail());
    if (settled.value() == LostSave::Saved)
        return Status::success();
    return Status::failure(linkLostSaveText(), QStringLiteral("the save's token is not on the server"));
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
