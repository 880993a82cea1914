#pragma once
// Pieces the waybill screens share: captions and buttons named as the screens name them, the hint
// line with its "Space" key cap, the message boxes with the waybill screens' padded button, and
// the way a printed copy is shown.
#include "core/Prompter.h"
#include "report/Report.h"

#include <QString>
#include <functional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace tavo::core {
class Session;
}

namespace tavo::ui::waybillui {

// A box that takes digits only, read left to right.
QLineEdit *digitBox(const QString &name, QWidget *parent);
// Adds a caption and a box as the next row of a two-column grid (caption on the right).
void addRow(QGridLayout *grid, const QString &captionText, QWidget *box, QWidget *parent);

// A hint line: the text split at its wide gap, with a "Space" key cap in the gap.
QWidget *hintLine(const QString &text, QWidget *parent);

// Messages with the button "    تاييد    " of the waybill screens.
void showError(core::Prompter &prompter, const QString &text);
void showSaved(core::Prompter &prompter, const QString &text);
// A question of the waybill screens (title "  پرســـش؟  ") whose "بله" deletes or undoes what was
// typed, so Enter answers "خير"; true for "بله".
bool askBeforeLosing(core::Prompter &prompter, const QString &text);

// Shows a printed copy or report; the screens show it in the preview window, tests record it.
using ShowReport = std::function<void(const report::ReportRequest &)>;
ShowReport previewWindow(core::Session &session, core::Prompter &prompter, QWidget *parent);

} // namespace tavo::ui::waybillui
