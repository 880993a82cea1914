#pragma once
// The office's heading and footing lines of every printout, kept in tbl_Print_Setting and edited
// on the print settings screen. The report engine hands them to every template as the fields
// Header1, Header2, Header3, Footer1, Footer2, and Header1 also as Header.
#include "util/Result.h"

#include <QString>
#include <QVariantMap>

namespace tavo::db {
class Database;
}

namespace tavo::report {

struct PrintHeadings {
    QString header1, header2, header3;
    QString footer1, footer2;

    // Header1 .. Footer2 and Header (= Header1) as template fields.
    QVariantMap asFields() const;
};

// Reads the one row of tbl_Print_Setting of the open fiscal year; empty lines when there is none.
Result<PrintHeadings> loadPrintHeadings(db::Database &db);

} // namespace tavo::report
