#pragma once
// Builds the main window's menus and toolbar from the command table and keeps their enabled
// state in step with the permission table. A menu item and the toolbar button of the same
// command share one action, so they are always enabled together.
#include "core/CommandTable.h"

#include <QHash>
#include <QObject>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;

namespace tavo::ui {

class MainWindowCommands : public QObject {
    Q_OBJECT
public:
    using Runner = std::function<void(const core::Command &)>;

    // Every action runs its command through runner.
    MainWindowCommands(QWidget *window, Runner runner);

    void buildMenus(QMenuBar *bar);
    void buildToolbar(QToolBar *toolbar);

    // The action of a command by the control name of its menu item or toolbar button.
    QAction *action(const QString &controlName) const;
    QMenu *menu(const QString &name) const { return m_menus.value(name); }

    // Enables each command by its key.
    void applyPermissions(const core::PermissionTable &permissions);

private:
    QAction *actionFor(const core::Command &command);
    QMenu *menuFor(const QString &name, QMenuBar *bar);

    QWidget *m_window;
    Runner m_runner;
    QHash<QString, QAction *> m_actions;   // by the command's control name
    QHash<QString, QMenu *> m_menus;
};

} // namespace tavo::ui
