#pragma once
// How a value of a row or a field becomes the text of a printed cell.
#include "util/Money.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>

namespace tavo::report {

enum class CellFormat {
    Text,      // as given, trimmed; line breaks stay line breaks inside the cell
    Amount,    // money as Money::format() shows it ("1,250,000", "2.75")
    Number,    // a count or a weight: thousands separators, up to three decimals
    RowNumber, // the row's position in the report: 1, 2, 3, ...
    LeftToRight, // a telephone number or a reference: as written, kept left to right
};

// Money from a Money value, a number of rials or a text such as "1250000" or "1,250,000";
// nullopt for an empty value or a text that is not an amount.
std::optional<Money> moneyOf(const QVariant &value);

// Whether a value holds a plain number (an integer or a floating-point type, not a text).
bool isNumber(const QVariant &value);

// The printed text of a value in a column of the given format. rowIndex counts from 0.
QString cellText(const QVariant &value, CellFormat format, int rowIndex = 0);

// The total of a column over the rows: amounts add up exactly as money, numbers (counts,
// weights) as numbers; printed like the column's cells.
QString totalText(const QVariantList &rows, const QString &field, CellFormat format);

// Text of a field value: Money prints as an amount, everything else as its text as it is shown
// (visualtext::shown()).
QString fieldText(const QVariant &value);

} // namespace tavo::report
