#include "report/PrintHeadings.h"

#include "db/Query.h"

namespace tavo::report {

QVariantMap PrintHeadings::asFields() const
{
    return {
        {QStringLiteral("Header"), header1},
        {QStringLiteral("Header1"), header1},
        {QStringLiteral("Header2"), header2},
        {QStringLiteral("Header3"), header3},
        {QStringLiteral("Footer1"), footer1},
        {QStringLiteral("Footer2"), footer2},
    };
}

Result<PrintHeadings> loadPrintHeadings(db::Database &db)
{
    db::Query q(db, QStringLiteral("SELECT Header1, Header2, Header3, Footer1, Footer2 FROM tbl_Print_Setting"));
    if (!q.exec())
        return q.status();
    PrintHeadings h;
    if (q.next()) {
        h.header1 = q.value(0).toString().trimmed();
        h.header2 = q.value(1).toString().trimmed();
        h.header3 = q.value(2).toString().trimmed();
        h.footer1 = q.value(3).toString().trimmed();
        h.footer2 = q.value(4).toString().trimmed();
    }
    return h;
}

} // namespace tavo::report
