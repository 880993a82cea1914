#pragma once
// The one way a text reaches the user's eyes. Every message, question, caption, label, window
// title and printed field is passed through shown(); a value that reads left to right inside a
// Persian line (a plate as written, a telephone number, a reference) through leftToRight().
//
// The program's own quoted texts were worded for left-to-right boxes aligned right, so they are
// stored in that visual order: a leading "." or ": " or "!" stands at the left end of the line,
// which is where the Persian sentence ends (".تاريخ ..." reads "تاريخ ... ." on screen). shown()
// puts such a run where it belongs, at the end of the sentence, so the text is in reading order and
// looks the same in every right-to-left place: a label, a message box, a window title, a PDF.
// Texts already in reading order (our own, ending with their full stop) come back unchanged, and
// shown() of a shown text is the same text.
#include <QString>

namespace visualtext {

// One line: a leading run of blanks and the marks . : ! ? ؟ ، ؛ ' that holds at least one mark and
// is followed by a right-to-left letter is moved, turned round, to the end of the line; blanks at
// the end of such a line go to its start. Any other line is returned as it is.
QString shownLine(const QString &line);

// Every line of a text on its own ("\n" separates lines).
QString shown(const QString &text);

// True when the line still starts with its closing marks, i.e. shownLine() would change it.
bool inVisualOrder(const QString &line);

// A value kept in the order it is written, left to right, wherever it stands: isolated from the
// text around it (U+2066 ... U+2069), with a left-to-right mark after each right-to-left letter
// that digits follow, so "12ع345" keeps "345" after the letter. Empty stays empty.
QString leftToRight(const QString &value);

// A file path or a server address inside a sentence: kept left to right as leftToRight() keeps a
// value, and held together as one unit that a wrapping line never breaks (a word joiner wherever a
// line could otherwise break: around each "/", "\", ".", "-", blank and the like; a blank becomes a
// no-break space), so a long path moves to the next line whole instead of splitting with its
// slash at the wrong end.
QString wholeLeftToRight(const QString &value);

// The text without the isolates, marks and joiners leftToRight() and wholeLeftToRight() add, the
// blanks of a whole value given back (for comparisons and copies).
QString withoutMarks(QString text);

} // namespace visualtext
