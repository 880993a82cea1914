#pragma once
// Telephone numbers compared by their digits: Persian and Arabic-Indic digits read as ASCII, spaces,
// dashes, dots and brackets dropped, and the country code (+98 or 0098) or trunk 0 taken off the
// front, so "۰۹۱۲-۱۲۳ ۴۵۶۷", "+989121234567" and "09121234567" are one number.
#include <QString>
#include <QStringList>

namespace tavo::comm::phone {

// The number as a caller's number is kept: ASCII digits, the country code turned into the trunk 0
// ("+989121234567" -> "09121234567"). An empty text when there are no digits.
QString national(const QString &received);

// The digits that identify a number, without the country code or trunk 0.
QString significant(const QString &number);

// The numbers a stored telephone field holds, each in its significant form. Spaces, dashes, dots and
// brackets join digits; any other character ("/", ",", a word) separates two numbers.
QStringList storedNumbers(const QString &field);

// A mobile number begins with "09" in its national form.
bool isMobile(const QString &nationalNumber);

// What the caller is searched by: a mobile number whole, any other without its first three digits (the
// area code). A number of a seat's own city may arrive without its area code; the city prefix (the
// settings' "0" meaning none) is put in front first. Empty when fewer than MinimumDigits remain:
// too short to tell anyone.
inline constexpr int MinimumDigits = 4;
QString searchKey(const QString &nationalNumber, const QString &cityPrefix = {});

} // namespace tavo::comm::phone
