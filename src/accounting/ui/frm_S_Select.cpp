/*
 * Looks up a voucher by the number typed in the box and opens the editor for its sort through the
 * screen registry. The editor is given the voucher number, or for a waybill voucher the waybill
 * ID.
 */
#include "accounting/ui/frm_S_Select.h"

#include "accounting/Vouchers.h"

#include <QLineEdit>

namespace tavo::ui {

frm_S_Select::frm_S_Select(ScreenContext &context, const ScreenRegistry *registry)
    : WaybillSelectDialog(QStringLiteral("frm_S_Select"), QStringLiteral(": شماره سند"), context.session,
                          context.prompter, context.parent),
      m_context(context), m_registry(registry ? *registry : allScreens())
{
    setWindowTitle(QStringLiteral("  انتخاب سند"));
}

void frm_S_Select::choose()
{
    // When the lookup fails the message is shown and the window stays open for another number.
    auto found = accounting::Vouchers(m_session.db(), m_session.userId).find(m_box->text());
    if (!found) {
        m_prompter.error(found.message());
        return;
    }
    QString editor;
    QVariant argument = found->number;
    switch (found->sort) {
    case accounting::VoucherSort::Hand:
        editor = QStringLiteral("frm_E_Sanad");
        break;
    case accounting::VoucherSort::Expense:
        editor = QStringLiteral("frm_Edit_Hazine");
        break;
    case accounting::VoucherSort::Waybill:
        editor = QStringLiteral("frm_Barname_Edit");
        // The waybill editor works by waybill, so it gets the waybill ID instead of the voucher
        // number.
        argument = found->waybillId;
        break;
    }
    // The selector hides itself and gives the editor its own parent, then accepts once open
    // returns.
    hide();
    ScreenContext editorContext{m_context.session, m_context.prompter, m_context.settings, parentWidget(), argument};
    m_registry.open(editor, editorContext);
    accept();
}

} // namespace tavo::ui
