#pragma once
// The typeface of printed reports: Noto Sans Arabic, compiled into the program, whose text copies
// and searches back correctly from a PDF. Latin letters and digits the face lacks fall back to
// Noto Sans, then DejaVu Sans.
#include <QFont>
#include <QString>

namespace tavo::report {

// Loads the built-in faces once and returns the family name.
QString reportFontFamily();
// The report font at the given size in points.
QFont reportFont(double pointSize, bool bold = false);

} // namespace tavo::report
