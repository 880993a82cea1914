// The screens of the communication, by form name.
#include "core/ui/ScreenRegistry.h"

#include "comm/ui/frm_A_User.h"
#include "comm/ui/frm_Call_Receive.h"
#include "comm/ui/frm_Message.h"
#include "comm/ui/frm_Msg_View.h"
#include "comm/ui/frm_Setting_Call_ID.h"

namespace tavo::ui {

void registerCommScreens(ScreenRegistry &registry)
{
    // The mailbox applies M_Sent and M_Del itself.
    registry.add(QStringLiteral("frm_Message"), [](ScreenContext &c) {
        frm_Message mailbox(c.session, c.prompter, c.parent);
        mailbox.exec();
    });
    // The arrival pop-up, opened by the main window's poll with the message's ID. It opens only on
    // the seat that marks the message shown, and does not wait.
    registry.add(QStringLiteral("frm_Msg_View"), [](ScreenContext &c) {
        frm_Msg_View::announce(c.argument.toLongLong(), c.session, c.prompter, c.parent);
    });
    registry.add(QStringLiteral("frm_A_User"), [](ScreenContext &c) {
        frm_A_User report(c.session, c.prompter, c.parent);
        report.exec();
    });
    registry.add(QStringLiteral("frm_Call_Receive"), [](ScreenContext &c) {
        frm_Call_Receive screen(c);
        screen.exec();
    });
    registry.add(QStringLiteral("frm_Setting_Call_ID"), [](ScreenContext &c) {
        frm_Setting_Call_ID screen(c);
        screen.exec();
    });
}

} // namespace tavo::ui
