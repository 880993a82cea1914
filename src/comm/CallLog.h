#pragma once
// The log of received calls (tbl_Call_Receive): listed in order of arrival, searched by caller name,
// number or date, one row or all deleted.
#include "db/Database.h"
#include "util/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tavo::comm {

struct LoggedCall {
    qint64 id = 0;
    QString lineNo, vLineNo;
    QString date, time;
    QString callerName, company;
    QString number;
};

enum class CallSearch { ByName, ByNumber, ByDate };

class CallLog {
public:
    explicit CallLog(db::Database &db) : m_db(db) {}

    static QStringList searchCaptions();   // the choices of Cbo, in CallSearch order
    static QString deleteQuestion() { return QStringLiteral("اطلاعات مورد نظر حذف مي شود آيا مطمئن هستيد؟"); }
    static QString deleteAllQuestion() { return QStringLiteral("تمام ليست تماس ها حذف مي شود آيا مطمئن هستيد؟"); }

    // Every call whose chosen field contains the text (letter forms and digits folded), by ID.
    Result<QList<LoggedCall>> calls(CallSearch by = CallSearch::ByName, const QString &text = {}) const;
    Status remove(qint64 id);
    Status removeAll();

private:
    db::Database &m_db;
};

} // namespace tavo::comm
