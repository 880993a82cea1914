/*
 * Builds the request for one user's activity-log report. It picks that user's tbl_Process rows for
 * the whole log, for one day or for a date range, and fills a report::ReportRequest named Process
 * with the user's name, a Persian caption of the period and one row per log entry. The SQL text
 * and its bound values grow together, so each added placeholder has its value appended in the same
 * order.
 */
#include "comm/ActivityReport.h"

#include "db/Query.h"
#include "util/JalaliDate.h"
#include "util/TextFold.h"

namespace tavo::comm {

namespace {

QString badDateMessage()
{
    return QStringLiteral("تاريخ وارد شده صحيح نمي باشد.");
}

} // namespace

Result<report::ReportRequest> activityReport(db::Database &db, qint64 userId, const QString &userName,
                                             PeriodOption option, const PeriodBoxes &boxes)
{
    QString sql = QStringLiteral("SELECT Tarikh, Saat, Sharh FROM tbl_Process WHERE User_ID = ?");
    QVariantList values{userId};
    QString period = QStringLiteral("کل عملکرد");
    if (option == PeriodOption::One) {
        // Digits are folded to ASCII and spaces trimmed before the check, so a date typed with
        // Persian digits is both checked and bound in ASCII form.
        const QString day = textfold::toAsciiDigits(boxes.one.trimmed());
        if (!modDate::isValidDateText(day))
            return Status::failure(badDateMessage());
        sql += QStringLiteral(" AND Tarikh = ?");
        values << day;
        period = QStringLiteral("تاريخ ") + day;
    } else if (option != PeriodOption::All) {
        const QString from = textfold::toAsciiDigits(boxes.fromDate.trimmed());
        const QString to = textfold::toAsciiDigits(boxes.toDate.trimmed());
        if (!modDate::isValidDateText(from) || !modDate::isValidDateText(to))
            return Status::failure(badDateMessage());
        sql += QStringLiteral(" AND Tarikh BETWEEN ? AND ?");
        values << from << to;
        period = QStringLiteral("از تاريخ ") + from + QStringLiteral(" تا تاريخ ") + to;
    }
    db::Query q(db, sql + QStringLiteral(" ORDER BY ID"));
    // Values are bound in placeholder order: the user ID, then the day or the two ends of the
    // range.
    for (const QVariant &v : values)
        q.bind(v);
    if (!q.exec())
        return q.status();

    report::ReportRequest r;
    r.name = QStringLiteral("Process");
    r.title = QStringLiteral("گزارش عملکرد کاربران");
    r.fields.insert(QStringLiteral("N_User"), userName.trimmed());
    r.fields.insert(QStringLiteral("Period"), period);
    while (q.next())
        r.rows.append(QVariantMap{{QStringLiteral("Tarikh"), q.text(QStringLiteral("Tarikh"))},
                                  {QStringLiteral("Saat"), q.text(QStringLiteral("Saat"))},
                                  {QStringLiteral("Sharh"), q.text(QStringLiteral("Sharh")).trimmed()}});
    return r;
}

} // namespace tavo::comm
