#pragma once
// frm_S_Select ("  انتخاب سند"): a voucher number in T1, and cmd_OK opens the voucher in its
// editor: a receipt or payment in frm_E_Sanad, an expense voucher in frm_Edit_Hazine, a waybill's
// voucher in the waybill editor frm_Barname_Edit (given the waybill). A number that finds nothing
// shows ".سندي با اين شماره يافت نشد" and the window stays.
#include "core/ui/ScreenRegistry.h"
#include "waybill/ui/WaybillSelect.h"

namespace tavo::ui {

class frm_S_Select : public WaybillSelectDialog {
    Q_OBJECT
public:
    // registry: where the editors are looked up (the program's registry by default).
    explicit frm_S_Select(ScreenContext &context, const ScreenRegistry *registry = nullptr);

public Q_SLOTS:
    void choose() override;

private:
    ScreenContext &m_context;
    const ScreenRegistry &m_registry;
};

} // namespace tavo::ui
