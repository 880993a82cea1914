#pragma once
// The commands of the main window as data: which menu item and toolbar button run each command,
// its caption, the permission key that enables it and the screen it opens. The main window
// builds its menus and toolbar from these tables; the enabled state of every command follows
// the effective permissions of the user computed here.
#include <QHash>
#include <QList>
#include <QString>

namespace tavo::core {

// What a command opens when it is not a screen of its own.
namespace targets {
inline QString calculator() { return QStringLiteral("calculator"); }
inline QString exit() { return QStringLiteral("exit"); }
inline QString backup() { return QStringLiteral("backup"); }
inline QString restore() { return QStringLiteral("restore"); }
inline QString lock() { return QStringLiteral("lock"); }
} // namespace targets

struct Command {
    QString item = {};            // menu item ("itmKala"); empty for a toolbar-only command
    QString button = {};          // toolbar button ("cmd_Moshtari"); empty when there is none
    QString caption = {};         // the menu caption, exactly as the program words it
    QString buttonCaption = {};   // the short caption under the toolbar button's icon
    QString menu = {};            // the menu or sub-menu that holds the item
    QString key = {};             // permission key; empty: always enabled
    QString target = {};          // the form it opens ("frm_Kala"), or one of targets::
    QString argument = {};        // what the command hands to the screen ("main")
    bool groupStart = false;      // a separator goes before the item in its menu

    QString controlName() const { return item.isEmpty() ? button : item; }
};

struct MenuDef {
    QString name;      // "mnuPaye", or a sub-menu "itmDafater"
    QString caption;   // exactly as the program words it
    QString parent;    // the menu that holds a sub-menu; empty for a menu of the menu bar
    bool groupStart = false; // a separator goes before the sub-menu in its parent
};

// Every command, in menu order.
const QList<Command> &commandTable();
// The menus and sub-menus, in the order they appear.
const QList<MenuDef> &menuTable();
// The toolbar buttons from right to left; an empty name stands for a separator.
const QStringList &toolbarOrder();
// The command run by a menu item or toolbar button, or nullptr.
const Command *findCommand(const QString &controlName);

// The keys that change data, which a closed year turns off whatever the user's row says.
const QStringList &closedYearLockedKeys();

using PermissionTable = QHash<QString, bool>;

// The permission table of the run state from the user's row: in network mode backup, restore
// and the fiscal-year list are off for everyone; in a closed year every key that changes data is
// off, the reports follow the row, and restore and the fiscal-year list stay on in local mode so
// that the office can move to another year or restore one.
PermissionTable effectivePermissions(const PermissionTable &row, bool networkMode, bool closedYear);

// A command is enabled exactly when it has no key or its key is Yes.
bool commandEnabled(const Command &command, const PermissionTable &permissions);

} // namespace tavo::core
