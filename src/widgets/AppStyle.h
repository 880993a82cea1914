#pragma once
#include <QString>

class QApplication;

namespace tavo::widgets {

// Loads the built-in fonts and gives the application its right-to-left Persian look.
void applyAppStyle(QApplication &app);
// The family of the font used in printed reports.
QString reportFontFamily();
QString uiFontFamily();

} // namespace tavo::widgets
