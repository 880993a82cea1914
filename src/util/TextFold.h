#pragma once
// Text helpers shared by screens and logic: digit normalisation, search folding and the display
// copies that many tables keep beside a text column.
#include <QString>

namespace textfold {

// Persian (۰-۹) and Arabic-Indic (٠-٩) digits as ASCII digits; everything else unchanged.
QString toAsciiDigits(const QString &s);

// A form of the text in which the Arabic and Persian shapes of a letter and of a digit agree, so a
// name typed on either keyboard is found:
//   ي ى -> ی,  ك -> ک,  ة ۀ ہ -> ه,  Persian and Arabic-Indic digits -> ASCII,
//   tatweel, vowel marks, zero-width joiner and direction marks are dropped,
//   the zero-width non-joiner becomes a blank (so "مي شود" and "می‌شود" match),
//   runs of blanks become one blank, Latin letters are case-folded.
QString foldForSearch(const QString &s);

// Whether the folded haystack contains (starts with) the folded needle; an empty needle matches.
bool containsFolded(const QString &haystack, const QString &needle);
bool startsWithFolded(const QString &haystack, const QString &needle);

// Display copy of a text column (the V_ columns): one blank followed by the trimmed value.
QString trimmedView(const QString &v);
// Display code: one blank followed by the code zero-filled to `width` digits (" 0007").
QString zeroFilledCode(qint64 id, int width = 4);

} // namespace textfold
