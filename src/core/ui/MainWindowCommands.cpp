#include "core/ui/MainWindowCommands.h"

#include "core/ui/MainWindowIcons.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace tavo::ui {

MainWindowCommands::MainWindowCommands(QWidget *window, Runner runner)
    : QObject(window), m_window(window), m_runner(std::move(runner))
{
}

QAction *MainWindowCommands::actionFor(const core::Command &command)
{
    if (QAction *existing = m_actions.value(command.controlName()))
        return existing;
    auto *action = new QAction(command.caption.trimmed(), m_window);
    action->setObjectName(command.controlName());
    if (!command.button.isEmpty()) {
        action->setIcon(commandIcon(command.button));
        action->setIconText(command.buttonCaption);
        action->setToolTip(command.caption.trimmed().isEmpty() ? command.buttonCaption : command.caption.trimmed());
    }
    const core::Command *row = &command;   // rows of the static command table live as long as the program
    connect(action, &QAction::triggered, this, [this, row] { m_runner(*row); });
    m_actions.insert(command.controlName(), action);
    if (!command.button.isEmpty())
        m_actions.insert(command.button, action);
    return action;
}

QMenu *MainWindowCommands::menuFor(const QString &name, QMenuBar *bar)
{
    if (QMenu *existing = m_menus.value(name))
        return existing;
    for (const core::MenuDef &def : core::menuTable()) {
        if (def.name != name)
            continue;
        QMenu *parentMenu = def.parent.isEmpty() ? nullptr : menuFor(def.parent, bar);
        auto *menu = new QMenu(def.caption.trimmed(), parentMenu ? static_cast<QWidget *>(parentMenu) : bar);
        menu->setObjectName(def.name);
        if (parentMenu) {
            if (def.groupStart && !parentMenu->isEmpty())
                parentMenu->addSeparator();
            parentMenu->addMenu(menu);
        } else {
            bar->addMenu(menu);
        }
        m_menus.insert(name, menu);
        return menu;
    }
    return nullptr;
}

void MainWindowCommands::buildMenus(QMenuBar *bar)
{
    // The menus of the bar first, in their order; a sub-menu takes its place where its first
    // item falls.
    for (const core::MenuDef &def : core::menuTable()) {
        if (def.parent.isEmpty())
            menuFor(def.name, bar);
    }
    for (const core::Command &command : core::commandTable()) {
        if (command.item.isEmpty())
            continue;
        QMenu *menu = menuFor(command.menu, bar);
        if (!menu)
            continue;
        if (command.groupStart && !menu->isEmpty())
            menu->addSeparator();
        menu->addAction(actionFor(command));
    }
}

void MainWindowCommands::buildToolbar(QToolBar *toolbar)
{
    auto addButton = [this, toolbar](const QString &name) {
        const core::Command *command = core::findCommand(name);
        if (!command)
            return;
        QAction *action = actionFor(*command);
        toolbar->addAction(action);
        if (QWidget *button = toolbar->widgetForAction(action))
            button->setObjectName(name);
    };
    for (const QString &name : core::toolbarOrder()) {
        if (name.isEmpty())
            toolbar->addSeparator();
        else
            addButton(name);
    }
    // The lock stands apart, at the far end of the toolbar.
    auto *gap = new QWidget(toolbar);
    gap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar->addWidget(gap);
    addButton(QStringLiteral("img_Lock"));
}

QAction *MainWindowCommands::action(const QString &controlName) const
{
    return m_actions.value(controlName);
}

void MainWindowCommands::applyPermissions(const core::PermissionTable &permissions)
{
    for (const core::Command &command : core::commandTable())
        actionFor(command)->setEnabled(core::commandEnabled(command, permissions));
}

} // namespace tavo::ui
