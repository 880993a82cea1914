#pragma once
// A report to print: the layout's name (a template in Report/, e.g. "TelBook", "Barname-Detail"),
// the named fields it shows in its heading and footing, and its rows in the order given.
//
// Values: fields are text and are printed exactly as given (an apostrophe stays an apostrophe).
// Row values may be text or numbers; a column that the template marks as an amount prints
// Money (pass it with report::amount()), a whole number of rials, or a text such as "1250000",
// with thousands separators. Whatever a layout shows beyond the rows (a running balance, a
// debtor or creditor mark) is worked out by the caller and passed as a row value or a field.
#include "util/Money.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace tavo::report {

enum class PageOrientation {
    FromTemplate, // as the template declares
    Portrait,
    Landscape,
};

struct ReportRequest {
    QString name;          // template name without extension: "THesab", "TelBook-Landscape", ...
    QVariantMap fields;    // "Company", "Header", "Date", "Mablag-Factor", ... (text as passed)
    QVariantList rows;     // each row a QVariantMap of column name -> value
    QString title;         // the preview window's caption
    PageOrientation orientation = PageOrientation::FromTemplate;
};

// A money value for a row or a field, printed as whole rials with thousands separators.
inline QVariant amount(const Money &m)
{
    return QVariant::fromValue(m);
}

} // namespace tavo::report
