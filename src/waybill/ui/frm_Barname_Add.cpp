/*
 * The two concrete waybill forms. Both call loadLists, fill the shared WaybillForm boxes, register
 * the waybill id with setWaybill, and put focus on the senders list. The add screen needs a
 * proposed number and a started row before it is usable, and leave cancels that row. The edit
 * screen loads the stored waybill and adds a delete button. It reports its changes as a pending
 * WaybillEdit, and confirmEntry has the store check them. Whenever construction fails, the form
 * shows the error and marks itself unusable, and callers test isUsable before exec.
 */
#include "waybill/ui/frm_Barname_Add.h"

#include "util/JalaliDate.h"
#include "waybill/ui/GoodsLineModel.h"
#include "waybill/ui/WaybillUiParts.h"
#include "widgets/CommandButton.h"
#include "widgets/JalaliDateEdit.h"

#include <QHBoxLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace tavo::ui {

using records::LookupTable;

frm_Barname_Add::frm_Barname_Add(core::Session &session, core::Prompter &prompter, QWidget *parent)
    : WaybillForm(QStringLiteral("frm_Barname_Add"), title(), session, prompter, parent)
{
    loadLists();
    m_date->setDate(modDate::today());
    auto number = m_store.proposedNumber();
    // The waybill row is started only when a number was proposed. Otherwise the number's failure
    // status is carried into id, so a single check reports whichever step failed first.
    auto id = number ? m_store.start(m_date->date()) : Result<qint64>(number.status());
    if (!id) {
        waybillui::showError(m_prompter, id.message());
        markUnusable();
        return;
    }
    m_number->setText(number.value());
    setWaybill(id.value());
    list(LookupTable::Senders)->setFocus();
}

bool frm_Barname_Add::leave()
{
    // Leaving the add screen removes the row started in the constructor. When that removal fails,
    // the error is shown and false is returned to the caller.
    if (Status s = m_store.cancelEntry(waybillId()); !s) {
        waybillui::showError(m_prompter, s.message());
        return false;
    }
    return true;
}

frm_Barname_Edit::frm_Barname_Edit(core::Session &session, core::Prompter &prompter, qint64 waybillId, QWidget *parent)
    : WaybillForm(QStringLiteral("frm_Barname_Edit"), title(), session, prompter, parent)
{
    // The delete button is created before the load. It therefore exists even when loading fails
    // and the form is marked unusable.
    auto *remove = widgets::commandButton(QStringLiteral("cmd_Del_Barname"), QStringLiteral("حذف بارنامه"), this);
    remove->setMinimumWidth(110);
    // On the other side of the row from Confirm and Cancel.
    m_buttons->addWidget(remove);
    connect(remove, &QPushButton::clicked, this, &frm_Barname_Edit::deleteWaybill);

    loadLists();
    auto stored = m_store.load(waybillId);
    if (!stored) {
        waybillui::showError(m_prompter, stored.message());
        markUnusable();
        return;
    }
    const waybill::Waybill &w = stored.value();
    // Every list sits on the stored row under the waybill's own name for it, so an unchanged
    // list writes back its stored key and keeps that name.
    showStored(LookupTable::Senders, w.senderId, w.sender);
    showStored(LookupTable::Receivers, w.receiverId, w.receiver);
    showStored(LookupTable::Origins, w.originId, w.origin);
    showStored(LookupTable::Destinations, w.destinationId, w.destination);
    showStored(LookupTable::Accounts, w.customerId, w.customer);
    showStored(LookupTable::Drivers, w.driverId, w.driver);
    m_number->setText(w.number);
    m_date->setDate(w.date);
    m_description->setText(w.description);
    setWaybill(waybillId);
    list(LookupTable::Senders)->setFocus();
}

std::optional<waybill::WaybillEdit> frm_Barname_Edit::pendingEdit() const
{
    // This always returns a value: the current entry and every goods line, whether or not anything
    // changed.
    return waybill::WaybillEdit{entry(), goods()->lines()};
}

Status frm_Barname_Edit::confirmEntry()
{
    return m_store.check(waybillId(), {entry(), goods()->lines()});
}

void frm_Barname_Edit::deleteWaybill()
{
    if (!waybillui::askBeforeLosing(m_prompter, waybill::Waybills::deleteWaybillQuestion()))
        return;
    if (Status s = m_store.remove(waybillId()); !s) {
        waybillui::showError(m_prompter, s.message());
        return;
    }
    // The goods-changed flag is cleared because the waybill no longer exists. Naming
    // QDialog::accept explicitly means no accept override in the class chain runs.
    m_goodsChanged = false;
    QDialog::accept();
}

} // namespace tavo::ui
