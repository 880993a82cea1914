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

// The editing screen of one stored waybill. What is changed here (the entry columns, goods lines
// added, changed or removed) is kept aside: Confirm checks it and opens the settlement, whose save
// writes it with the voucher and the ledger rows in one transaction. Cancel, Esc or a program that
// dies on the way leave the waybill as it was. cmd_Del_Barname deletes the waybill with its
// voucher and ledger rows.
class frm_Barname_Edit : public WaybillForm {
    Q_OBJECT
public:
    frm_Barname_Edit(core::Session &session, core::Prompter &prompter, qint64 waybillId, QWidget *parent = nullptr);

    static QString title() { return QStringLiteral("  ويرايش بارنامه"); }
    bool goodsWereChanged() const { return m_goodsChanged; }
    std::optional<waybill::WaybillEdit> pendingEdit() const override;

public Q_SLOTS:
    void deleteWaybill();   // cmd_Del_Barname

protected:
    Status confirmEntry() override;
    void goodsChanged() override { m_goodsChanged = true; }
    bool leave() override { return true; }

private:
    bool m_goodsChanged = false;
};

} // namespace tavo::ui
