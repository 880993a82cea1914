#pragma once
// How the main window opens the screens of every subsystem without knowing them: each subsystem
// registers an opener under its form's name ("frm_Kala", "frm_Setting", ...). A command whose
// screen is not registered tells the user so.
#include "core/Prompter.h"
#include "core/Session.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>

class QWidget;

namespace tavo::ui {

// What a screen gets when it is opened.
struct ScreenContext {
    core::Session &session;
    core::Prompter &prompter;
    db::DatabasePtr settings;   // the settings database (fiscal years, network)
    QWidget *parent = nullptr;  // the main window
    QVariant argument = {};     // what the command hands over, e.g. "main" for the telephone book print
};

using ScreenOpener = std::function<void(ScreenContext &)>;

class ScreenRegistry {
public:
    void add(const QString &formName, ScreenOpener opener) { m_openers.insert(formName, std::move(opener)); }
    bool has(const QString &formName) const { return m_openers.contains(formName); }
    // Opens the screen; false when no screen of that name is registered.
    bool open(const QString &formName, ScreenContext &context) const
    {
        const auto it = m_openers.constFind(formName);
        if (it == m_openers.constEnd())
            return false;
        (*it)(context);
        return true;
    }

private:
    QHash<QString, ScreenOpener> m_openers;
};

// Every subsystem's screens; each registers its own in its ui folder.
void registerCoreScreens(ScreenRegistry &registry);
void registerRecordScreens(ScreenRegistry &registry);
void registerWaybillScreens(ScreenRegistry &registry);
void registerAccountingScreens(ScreenRegistry &registry);
void registerCommScreens(ScreenRegistry &registry);

// The registry with every screen of the program.
const ScreenRegistry &allScreens();

} // namespace tavo::ui
