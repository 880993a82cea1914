#pragma once
// Starting the program with the desktop session: an XDG autostart entry
// ($XDG_CONFIG_HOME/autostart/tavo-transport.desktop, normally ~/.config/autostart/).
#include "util/Result.h"

#include <QString>
#include <QStringList>

namespace tavo::core::autostart {

// Where the entry lives.
QString entryPath();
// The command line of the entry: the program, then --data-dir when the office's data folder is
// not the default one (dataFolder empty: the default).
QStringList command(const QString &program, const QString &dataFolder);
// The text of the entry.
QString entryText(const QStringList &command);
// One argument as the desktop entry's Exec key must hold it (quoted where needed, and escaped).
QString execArgument(const QString &argument);

// Writes (enable) or removes (disable) the entry.
Status enable(const QString &program, const QString &dataFolder);
Status disable();
// Enables or disables as the setting says.
Status apply(bool enabled, const QString &program, const QString &dataFolder);
bool isEnabled();

} // namespace tavo::core::autostart
