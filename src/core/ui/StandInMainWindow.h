#pragma once
// A plain main window: the title, the open year and the user, and the fiscal-year list.
// It stands where the full main window with its command table will be.
#include "core/Prompter.h"
#include "core/Session.h"

#include <QMainWindow>

namespace tavo::ui {

class StandInMainWindow : public QMainWindow {
    Q_OBJECT
public:
    StandInMainWindow(core::Session &session, db::DatabasePtr settings, core::Prompter &prompter,
                      QWidget *parent = nullptr);

Q_SIGNALS:
    void lockRequested();
    void restartRequired();

private:
    void openFiscalYears();

    core::Session &m_session;
    db::DatabasePtr m_settings;
    core::Prompter &m_prompter;
};

} // namespace tavo::ui
