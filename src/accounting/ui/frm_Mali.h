#pragma once
// Receipts and payments written by hand: frm_Mali enters a new one, frm_E_Sanad corrects or
// deletes one chosen by its number. Both have the options Opt1 "دريافت از طرف حساب", Opt2
// "پرداخت به طرف حساب", Opt3 (receipt from a driver) and Opt4 (payment to a driver), the party
// list Cbo_Customer (accounts for the first two, drivers for the others, in code order) with its
// caption LName, and the entry part. Space on the list opens the account search frm_Search1, or
// for the driver options the search picker over the drivers.
#include "accounting/Vouchers.h"
#include "accounting/ui/VoucherScreen.h"

#include <array>

class QLabel;
class QRadioButton;

namespace tavo::ui {

class HandVoucherForm : public VoucherScreen {
    Q_OBJECT
public:
    QRadioButton *option(accounting::HandOption option) const { return m_options.at(std::size_t(option) - 1); }
    accounting::HandOption chosenOption() const;
    QLabel *nameCaption() const { return m_nameCaption; }

protected:
    HandVoucherForm(const QString &formName, core::Session &session, core::Prompter &prompter,
                    std::optional<qint64> voucherNo, QWidget *parent);

    Result<qint64> store() override;
    Status erase() override;
    std::optional<records::PickedRow> pick() override;
    QWidget *firstField() const override;

    // Shows the stored voucher; false when it is gone (the user has been told).
    bool loadVoucher(qint64 voucherNo);

private:
    void optionChosen(accounting::HandOption option);
    accounting::HandVoucher entered() const;

    std::array<QRadioButton *, 4> m_options{};
    QLabel *m_nameCaption;   // LName
    std::optional<accounting::PartyKind> m_listKind;
};

// New receipts and payments.
class frm_Mali : public HandVoucherForm {
    Q_OBJECT
public:
    frm_Mali(core::Session &session, core::Prompter &prompter, QWidget *parent = nullptr);
};

// One receipt or payment, by its number: corrected in place or deleted.
class frm_E_Sanad : public HandVoucherForm {
    Q_OBJECT
public:
    frm_E_Sanad(core::Session &session, core::Prompter &prompter, qint64 voucherNo, QWidget *parent = nullptr);
};

} // namespace tavo::ui
