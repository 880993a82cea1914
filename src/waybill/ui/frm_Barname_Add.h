#pragma once
// The entry screen: a new waybill is appended at once (so goods lines can point to it) with the
// proposed number and today's date; Confirm stores it and opens the settlement; Cancel removes it.
#include "waybill/ui/WaybillForm.h"

namespace tavo::ui {

class frm_Barname_Add : public WaybillForm {
    Q_OBJECT
public:
    frm_Barname_Add(core::Session &session, core::Prompter &prompter, QWidget *parent = nullptr);

    static QString title() { return QStringLiteral("  ثبت بارنامه"); }

protected:
    bool leave() override;
};

// The editing screen of one stored waybill: the snapshot taken at opening is written back on
// Cancel; Confirm re-runs the settlement, which keeps the voucher number; cmd_Del_Barname deletes
// the waybill with its voucher and ledger rows.
class frm_Barname_Edit : public WaybillForm {
    Q_OBJECT
public:
    frm_Barname_Edit(core::Session &session, core::Prompter &prompter, qint64 waybillId, QWidget *parent = nullptr);

    static QString title() { return QStringLiteral("  ويرايش بارنامه"); }
    bool headerRewritten() const { return m_headerRewritten; }
    bool goodsWereChanged() const { return m_goodsChanged; }

public Q_SLOTS:
    void deleteWaybill();   // cmd_Del_Barname

protected:
    void goodsChanged() override { m_goodsChanged = true; }
    void headerWritten() override { m_headerRewritten = true; }
    bool leave() override;

private:
    waybill::WaybillSnapshot m_snapshot;
    bool m_headerRewritten = false;
    bool m_goodsChanged = false;
};

} // namespace tavo::ui
