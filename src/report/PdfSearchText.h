#pragma once
// The text layer of a written PDF, made to read as the letters typed. Qt's PDF writer tells a
// reader which characters each glyph stands for through the font's own character table, and for
// the joined shapes of Persian and Arabic letters that table gives the presentation forms
// (U+FB50-U+FDFF, U+FE70-U+FEFF): a search for a word as typed finds nothing and copied text
// pastes as shapes. After the file is written, every embedded font's character map (its
// ToUnicode CMap) is rewritten so a shape stands for its letter and a ligature for its letters;
// the pages themselves are left exactly as drawn.
#include "util/Result.h"

#include <QByteArray>
#include <QString>

namespace tavo::report {

// The text one glyph stands for, with shapes turned into the letters typed (a lam-alef into lam
// and alef, in the order PDF readers put back into reading order) and a tab into a blank.
QString typedLetters(const QString &glyphText);

// A ToUnicode CMap with every mapping passed through typedLetters(); the CMap as given when it
// cannot be read.
QByteArray typedLettersCMap(const QByteArray &cmap);

// The PDF with every ToUnicode CMap rewritten (streams kept compressed, the cross-reference table
// written anew). A file this cannot read safely (cross-reference streams, incremental updates,
// other filters) comes back as given: it stays a valid PDF, only less searchable.
QByteArray withTypedLetters(const QByteArray &pdf);

// Rewrites the PDF file in place (through a temporary file, so a failure leaves it as it was).
Status makeTextTyped(const QString &pdfPath);

} // namespace tavo::report
