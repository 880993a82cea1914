/*
 * Lists, searches and deletes rows of the received-call log. The search is done in memory: every
 * row is read by ID, and a row is kept when its chosen field, folded for search, contains the
 * folded text.
 */
#include "comm/CallLog.h"

#include "db/Query.h"
#include "util/TextFold.h"

namespace tavo::comm {

QStringList CallLog::searchCaptions()
{
    return {QStringLiteral("جستجو بر اساس نام تماس گيرنده"), QStringLiteral("جستجو بر اساس شماره تلفن"),
            QStringLiteral("جستجو بر اساس تاريخ")};
}

Result<QList<LoggedCall>> CallLog::calls(CallSearch by, const QString &text) const
{
    db::Query q(m_db, QStringLiteral("SELECT ID, Line_NO, V_Line_NO, Rec_Date, Rec_Time, Caller_Name, Company, "
                                     "Caller_Tel FROM tbl_Call_Receive ORDER BY ID"));
    if (!q.exec())
        return q.status();
    // The text is folded once here and each field below is folded the same way, so both sides
    // compare in one form; an empty text keeps every row.
    const QString needle = textfold::foldForSearch(text.trimmed());
    QList<LoggedCall> out;
    while (q.next()) {
        LoggedCall c;
        c.id = q.integer(QStringLiteral("ID"));
        c.lineNo = q.text(QStringLiteral("Line_NO"));
        c.vLineNo = q.text(QStringLiteral("V_Line_NO"));
        c.date = q.text(QStringLiteral("Rec_Date"));
        c.time = q.text(QStringLiteral("Rec_Time"));
        c.callerName = q.text(QStringLiteral("Caller_Name"));
        c.company = q.text(QStringLiteral("Company"));
        c.number = q.text(QStringLiteral("Caller_Tel"));
        // ByName picks the caller name, ByNumber the number, and any other value the date.
        const QString &field = by == CallSearch::ByName ? c.callerName : by == CallSearch::ByNumber ? c.number : c.date;
        if (needle.isEmpty() || textfold::foldForSearch(field).contains(needle))
            out << std::move(c);
    }
    return out;
}

Status CallLog::remove(qint64 id)
{
    return db::deleteRow(m_db, QStringLiteral("tbl_Call_Receive"), id);
}

Status CallLog::removeAll()
{
    return m_db.execute(QStringLiteral("DELETE FROM tbl_Call_Receive"));
}

} // namespace tavo::comm
