// The screens of the application core, by form name.
#include "core/ui/ScreenRegistry.h"

#include "core/CommandTable.h"
#include "core/ui/BackupRestore.h"
#include "core/ui/frm_Calander.h"
#include "core/ui/frm_Network.h"
#include "core/ui/frm_Print_Setting.h"
#include "core/ui/frm_Sal_Mali.h"
#include "core/ui/frm_Setting.h"
#include "core/ui/frm_User.h"

#include <QCoreApplication>

namespace tavo::ui {

void registerCoreScreens(ScreenRegistry &registry)
{
    registry.add(QStringLiteral("frm_Sal_Mali"), [](ScreenContext &c) {
        frm_Sal_Mali dialog(*c.settings, c.session, c.prompter, c.parent);
        // A new default year takes effect at the next start: the program ends once the user was told.
        bool restart = false;
        QObject::connect(&dialog, &frm_Sal_Mali::restartRequired, &dialog, [&] {
            restart = true;
            dialog.accept();
        });
        dialog.exec();
        if (restart)
            QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(0); },
                                      Qt::QueuedConnection);
    });
    registry.add(core::targets::backup(), [](ScreenContext &c) {
        QtFileChooser chooser;
        BackupRestore(c.session, c.prompter, c.parent, chooser).backUp();
    });
    registry.add(core::targets::restore(), [](ScreenContext &c) {
        QtFileChooser chooser;
        // The program ends after a restore, so that it opens the restored year afresh.
        if (BackupRestore(c.session, c.prompter, c.parent, chooser).restore())
            QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(0); },
                                      Qt::QueuedConnection);
    });
    registry.add(QStringLiteral("frm_User"), [](ScreenContext &c) {
        frm_User dialog(c.session, c.prompter, c.parent);
        dialog.exec();
    });
    registry.add(QStringLiteral("frm_Setting"), [](ScreenContext &c) {
        frm_Setting dialog(c.session, c.prompter, c.parent);
        // A main window whose setBackgroundPicture(QString) is a slot or invokable shows the new
        // picture at once.
        if (c.parent && c.parent->metaObject()->indexOfMethod("setBackgroundPicture(QString)") >= 0)
            QObject::connect(&dialog, SIGNAL(backgroundChanged(QString)), c.parent, SLOT(setBackgroundPicture(QString)));
        dialog.exec();
    });
    registry.add(QStringLiteral("frm_Print_Setting"), [](ScreenContext &c) {
        frm_Print_Setting dialog(c.session, c.prompter, c.parent);
        dialog.exec();
    });
    registry.add(QStringLiteral("frm_Network"), [](ScreenContext &c) {
        frm_Network dialog(*c.settings, c.session, c.prompter, c.parent);
        dialog.exec();
    });
    registry.add(QStringLiteral("frm_Calander"), [](ScreenContext &c) {
        frm_Calander dialog(c.session, c.parent);
        dialog.exec();
    });
}

} // namespace tavo::ui
