#pragma once
// The pictures of the main window's toolbar buttons, drawn in code so that they are sharp at
// every size: a coloured tile with a white sign for each command.
#include <QIcon>
#include <QString>

namespace tavo::ui {

// The icon of a toolbar button by its control name ("cmd_Moshtari", "img_Lock"); a plain tile
// for a name without a picture of its own.
QIcon commandIcon(const QString &buttonName);
// The program's own picture: a lorry on a blue tile.
QIcon programIcon();

} // namespace tavo::ui
