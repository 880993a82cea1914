#pragma once
// A report to print: the layout's name (a template in Report/, e.g. "TelBook", "Barname-Detail"),
// the named fields it shows in its heading and footing, and its rows in the order given.
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace tavo::report {

struct ReportRequest {
    QString name;          // template name without extension: "THesab", "TelBook-Landscape", ...
    QVariantMap fields;    // "Company", "Header", "Date", "Mablag-Factor", ... (text as passed)
    QVariantList rows;     // each row a QVariantMap of column name -> value
    QString title;         // the preview window's caption
};

} // namespace tavo::report
