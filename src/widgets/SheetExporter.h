#pragma once
// Saving what a screen shows as a spreadsheet (.xlsx): the rows of a report preview or of a list
// screen's grid, in the order shown. Every list screen and the report preview carry the same
// button and key (Ctrl+E); this is the one place that asks for the file, shows the progress of a
// long export with its cancel button, and tells the user how it went.
#include "report/SheetExport.h"

#include <QString>
#include <functional>

class QAbstractItemModel;
class QPushButton;
class QWidget;

namespace tavo::core {
class Prompter;
}

namespace tavo::widgets {

// A grid model answers this role with a cell's own value where it differs from the text shown
// (Money for an amount); without it the cell is written as the text shown.
inline constexpr int SheetValueRole = Qt::UserRole + 40;

// The sheet of a grid: its header captions and every row the model holds, in its order.
report::Sheet sheetOfGrid(const QAbstractItemModel &model, const QString &title);

// Asks for the file name, then writes the sheet (see exportSheetTo). False when nothing was saved.
bool exportSheet(QWidget *parent, core::Prompter &prompter, const report::Sheet &sheet);
// Writes the sheet to path; a long export shows its progress with a cancel button. The user is
// told where it was saved, or why it was not (a cancelled export says nothing more).
bool exportSheetTo(QWidget *parent, core::Prompter &prompter, const report::Sheet &sheet, const QString &path);

// Where exportSheet() asks for the file name: the save dialog, unless a test puts its own answer
// in (an empty function puts the dialog back). An empty answer means the user cancelled.
using SheetPathChooser = std::function<QString(QWidget *parent, const QString &suggestedPath)>;
void setSheetPathChooser(SheetPathChooser chooser);

// The export button (cmd_Excel, "Excel (Ctrl+E)") of a screen, with its key; the button runs the
// action.
QPushButton *sheetExportButton(QWidget *screen, std::function<void()> action);

} // namespace tavo::widgets
