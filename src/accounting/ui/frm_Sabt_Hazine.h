#pragma once
// Expense vouchers: frm_Sabt_Hazine enters a new one, frm_Edit_Hazine corrects or deletes one
// chosen by its number. Both have the heading list Cbo_Hazine (Space opens frm_Search_Hazine), the
// expense amount T_Hazine and the entry part, whose T1 is the amount paid: all of the expense, a
// part of it or nothing. While the two were equal, T1 follows a change of the expense amount.
#include "accounting/Vouchers.h"
#include "accounting/ui/VoucherScreen.h"

namespace tavo::widgets {
class MoneyEdit;
}

namespace tavo::ui {

class ExpenseVoucherForm : public VoucherScreen {
    Q_OBJECT
public:
    widgets::MoneyEdit *expenseBox() const { return m_expense; }

protected:
    ExpenseVoucherForm(const QString &formName, core::Session &session, core::Prompter &prompter,
                       std::optional<qint64> voucherNo, QWidget *parent);

    Result<qint64> store() override;
    Status erase() override;
    std::optional<records::PickedRow> pick() override;
    bool figuresComplete() const override;

    // Shows the stored voucher; false when it is gone (the user has been told).
    bool loadVoucher(qint64 voucherNo);

private:
    accounting::ExpenseVoucher entered() const;

    widgets::MoneyEdit *m_expense;   // T_Hazine
    Money m_lastExpense;
};

class frm_Sabt_Hazine : public ExpenseVoucherForm {
    Q_OBJECT
public:
    frm_Sabt_Hazine(core::Session &session, core::Prompter &prompter, QWidget *parent = nullptr);
};

class frm_Edit_Hazine : public ExpenseVoucherForm {
    Q_OBJECT
public:
    frm_Edit_Hazine(core::Session &session, core::Prompter &prompter, qint64 voucherNo, QWidget *parent = nullptr);
};

} // namespace tavo::ui
