/*
 * Builds the expense voucher screens: a heading list and the expense amount above the entry part,
 * whose T1 is the amount paid. figuresComplete replaces the balance rule so that less than the
 * whole expense can be paid. m_lastExpense holds the previous expense value, so T1 follows the
 * expense only while the two still agree. The heading list is loaded once in the constructor, and
 * the editing subclass loads the stored voucher afterwards.
 */
#include "accounting/ui/frm_Sabt_Hazine.h"

#include "accounting/ui/VoucherEntryPart.h"
#include "widgets/FormParts.h"
#include "widgets/MoneyEdit.h"
#include "widgets/Pickers.h"

#include <QComboBox>
#include <QGridLayout>

namespace tavo::ui {

ExpenseVoucherForm::ExpenseVoucherForm(const QString &formName, core::Session &session, core::Prompter &prompter,
                                       std::optional<qint64> voucherNo, QWidget *parent)
    : VoucherScreen(formName, QStringLiteral("  ثبت هزينه"), session, prompter, voucherNo, parent)
{
    auto *list = new QComboBox(this);
    list->setObjectName(QStringLiteral("Cbo_Hazine"));
    list->setMinimumWidth(220);
    m_expense = new widgets::MoneyEdit(m_prompter, this);
    m_expense->setObjectName(QStringLiteral("T_Hazine"));
    m_expense->setMinimumWidth(170);
    widgets::CaptionGrid rows(this, 8, 6, 2);
    rows.add(QStringLiteral(": مرکز هزينه"), list);
    rows.add(QStringLiteral(": مبلغ هزينه"), m_expense);
    m_part->setAmountCaption(QStringLiteral(": مبلغ پرداختي"));
    // The list and the expense box are the fields before T1, and the list is where Enter in the
    // date returns.
    assemble(rows.layout(), list, {list, m_expense});
    // These screens word the refusal of an amount beyond the words range in their own way.
    m_expense->setOutOfRangeText(accounting::Vouchers::expenseOutOfRangeMessage());
    for (int n = 1; n <= 4; ++n)
        m_part->box(n)->setOutOfRangeText(accounting::Vouchers::expenseOutOfRangeMessage());

    // The amount paid follows the expense amount while the two agree.
    connect(m_expense, &widgets::MoneyEdit::valueChanged, this, [this](Money value) {
        // Example: expense and T1 both 0, and typing 500 sets T1 to 500. If the user then lowers
        // T1 to 300, changing the expense to 600 leaves T1 at 300, because 300 differs from the
        // last expense of 500.
        if (m_part->box(1)->value() == m_lastExpense)
            m_part->box(1)->setValue(value);
        m_lastExpense = value;
        // updateSave is called here because the expense is not part of the entry part's figures
        // and so never raises figuresChanged.
        updateSave();
    });
    // fillList needs the list that assemble recorded, so it comes after assemble.
    fillList(records::loadExpenseHeadings(session.db()));
}

std::optional<records::PickedRow> ExpenseVoucherForm::pick()
{
    return widgets::frm_Search_Hazine::pick(this, m_session);
}

bool ExpenseVoucherForm::figuresComplete() const
{
    const Money expense = m_expense->value(), paid = m_part->amount();
    // Example: expense 1000, paid 400 with kinds summing to 400 passes. Paid 0 with an empty split
    // also passes, since nothing was paid. Paid 1200 fails, and so does an expense of 0.
    return expense > Money() && paid <= expense && m_part->split().sum() == paid;
}

accounting::ExpenseVoucher ExpenseVoucherForm::entered() const
{
    accounting::ExpenseVoucher v;
    v.headingId = chosenId();
    v.expenseAmount = m_expense->value();
    v.amount = m_part->amount();
    v.split = m_part->split();
    v.description = m_part->description();
    v.date = m_part->date();
    return v;
}

Result<qint64> ExpenseVoucherForm::store()
{
    return postOrSave(entered());
}

Status ExpenseVoucherForm::erase()
{
    return accounting::Vouchers(m_session.db(), m_session.userId).removeExpense(m_seen);
}

bool ExpenseVoucherForm::loadVoucher(qint64 voucherNo)
{
    auto stored = accounting::Vouchers(m_session.db(), m_session.userId).loadExpense(voucherNo);
    if (!stored) {
        m_prompter.error(stored.message());
        return false;
    }
    m_seen = stored->seen;
    const accounting::ExpenseVoucher &v = stored->voucher;
    chooseInList(v.headingId);
    m_expense->setValue(v.expenseAmount);
    // m_lastExpense takes the stored expense, so T1 follows later edits only if the stored amount
    // paid equalled it.
    m_lastExpense = v.expenseAmount;
    // showVoucher runs last, so T1 shows the stored amount paid whatever the follow rule did when
    // the expense was set.
    m_part->showVoucher(v.amount, v.split, v.description, v.date);
    return true;
}

frm_Sabt_Hazine::frm_Sabt_Hazine(core::Session &session, core::Prompter &prompter, QWidget *parent)
    : ExpenseVoucherForm(QStringLiteral("frm_Sabt_Hazine"), session, prompter, std::nullopt, parent)
{
    list()->setFocus();
}

frm_Edit_Hazine::frm_Edit_Hazine(core::Session &session, core::Prompter &prompter, qint64 voucherNo, QWidget *parent)
    : ExpenseVoucherForm(QStringLiteral("frm_Edit_Hazine"), session, prompter, voucherNo, parent)
{
    // On a failed load the screen is marked, so its opener can check isUsable() before showing it.
    if (!loadVoucher(voucherNo))
        markUnusable();
    list()->setFocus();
}

} // namespace tavo::ui
