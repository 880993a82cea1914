/*
 * Builds the hand receipt and payment screens on VoucherScreen. Four radio options decide receipt
 * or payment and the kind of party, which sets the captions, the table that fills the party list
 * and the search picker opened by Space. The constructor builds the rows, calls assemble and only
 * then checks the first option. Through the group's idToggled signal that runs optionChosen, which
 * does the first fillList. entered gathers the option, the party and the entry part's figures for
 * store. loadVoucher fills the editor from a stored voucher and keeps its seen state for the later
 * save or delete.
 */
#include "accounting/ui/frm_Mali.h"

#include "accounting/ui/VoucherEntryPart.h"
#include "util/VisualText.h"
#include "widgets/FormParts.h"
#include "widgets/Pickers.h"
#include "widgets/ScreenKeys.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tavo::ui {

using accounting::HandOption;
using accounting::PartyKind;

namespace {

// Pairs each option with its caption. The order of kOptions gives Opt1 to Opt4 and their places in
// the grid.
struct OptionText {
    HandOption option;
    const char16_t *caption;
};

const OptionText kOptions[] = {
    {HandOption::AccountReceipt, u"دريافت از طرف حساب"},
    {HandOption::AccountPayment, u"پرداخت به طرف حساب"},
    {HandOption::DriverReceipt, u"دريافت از راننده"},
    {HandOption::DriverPayment, u"پرداخت به راننده"},
};

} // namespace

HandVoucherForm::HandVoucherForm(const QString &formName, core::Session &session, core::Prompter &prompter,
                                 std::optional<qint64> voucherNo, QWidget *parent)
    : VoucherScreen(formName, QStringLiteral("  دريافت و پرداخت"), session, prompter, voucherNo, parent)
{
    auto *options = new QGroupBox(this);
    auto *optionGrid = new QGridLayout(options);
    auto *group = new QButtonGroup(this);
    // Each button's group ID is its option's enum value, so idToggled hands back HandOption(id).
    // Buttons 0 and 1 go in grid row 0 and buttons 2 and 3 in row 1 (i / 2, i % 2).
    for (int i = 0; i < 4; ++i) {
        auto *button = new QRadioButton(QString::fromUtf16(kOptions[i].caption), options);
        button->setObjectName(QStringLiteral("Opt%1").arg(i + 1));
        m_options[std::size_t(i)] = button;
        group->addButton(button, int(kOptions[i].option));
        optionGrid->addWidget(button, i / 2, i % 2);
    }

    auto *list = new QComboBox(this);
    list->setObjectName(QStringLiteral("Cbo_Customer"));
    list->setMinimumWidth(320);
    m_nameCaption = widgets::fieldCaption(QStringLiteral(": نام طرف حساب"), this);
    m_nameCaption->setObjectName(QStringLiteral("LName"));
    auto *partyRow = new QHBoxLayout;
    partyRow->addWidget(m_nameCaption);
    partyRow->addWidget(list, 1);

    auto *rows = new QVBoxLayout;
    rows->addWidget(options);
    rows->addLayout(partyRow);
    // The four options and then the list are the fields that come before T1 in the tab chain.
    assemble(rows, list, {m_options[0], m_options[1], m_options[2], m_options[3], list});

    // Enter on any option jumps straight to the list, skipping the remaining options.
    for (QRadioButton *button : m_options)
        widgets::onEnterKey(button, [list] { list->setFocus(Qt::TabFocusReason); });
    connect(group, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            optionChosen(HandOption(id));
    });
    // This runs last, after the connection is made, so checking the first option fires
    // optionChosen and loads the account list.
    m_options[0]->setChecked(true);
}

HandOption HandVoucherForm::chosenOption() const
{
    // Index i is read as HandOption(i + 1), the inverse of option(), which returns
    // m_options[option - 1]. For example, Opt3 checked gives i = 2 and HandOption(3).
    for (std::size_t i = 0; i < m_options.size(); ++i)
        if (m_options[i]->isChecked())
            return HandOption(i + 1);
    // Falls back to the first option when none is checked.
    return HandOption::AccountReceipt;
}

QWidget *HandVoucherForm::firstField() const
{
    // Enter in the date goes back to whichever option is checked, not always the first.
    return option(chosenOption());
}

void HandVoucherForm::optionChosen(HandOption option)
{
    const PartyKind kind = accounting::partyKindOf(option);
    const bool customer = kind == PartyKind::Customer;
    m_part->setAmountCaption(accounting::isReceipt(option) ? QStringLiteral(": مبلغ دريافتي")
                                                          : QStringLiteral(": مبلغ پرداختي"));
    m_nameCaption->setText(visualtext::shown(customer ? QStringLiteral(": نام طرف حساب")
                                                            : QStringLiteral(": نام راننده")));
    // The list is read again only when it comes from the other table.
    if (m_listKind != kind) {
        m_listKind = kind;
        // fillList leaves the list empty when the lookup fails, and Save then stays disabled.
        fillList(records::loadLookup(m_session.db(), customer ? records::LookupTable::Accounts
                                                              : records::LookupTable::Drivers));
    }
}

std::optional<records::PickedRow> HandVoucherForm::pick()
{
    // Both account options open the account search. The driver options open the generic picker
    // over the drivers table.
    if (accounting::partyKindOf(chosenOption()) == PartyKind::Customer)
        return widgets::frm_Search1::pick(this, m_session);
    return widgets::frm_Search::pick(records::LookupTable::Drivers, this, m_session);
}

accounting::HandVoucher HandVoucherForm::entered() const
{
    accounting::HandVoucher v;
    v.option = chosenOption();
    v.partyId = chosenId();
    v.amount = m_part->amount();
    v.split = m_part->split();
    v.description = m_part->description();
    v.date = m_part->date();
    return v;
}

Result<qint64> HandVoucherForm::store()
{
    return postOrSave(entered());
}

Status HandVoucherForm::erase()
{
    return accounting::Vouchers(m_session.db(), m_session.userId).removeHand(m_seen);
}

bool HandVoucherForm::loadVoucher(qint64 voucherNo)
{
    auto stored = accounting::Vouchers(m_session.db(), m_session.userId).loadHand(voucherNo);
    if (!stored) {
        m_prompter.error(stored.message());
        return false;
    }
    m_seen = stored->seen;
    const accounting::HandVoucher &v = stored->voucher;
    // Checking the stored option fires optionChosen, which refills the list from the matching
    // table before chooseInList looks for the party. The party would not be found if the order
    // were swapped. If the option was already checked, no toggle fires, and the list already
    // matches it.
    option(v.option)->setChecked(true);
    // A party missing from the list leaves the first row chosen.
    chooseInList(v.partyId);
    // The stored figures go into the entry part, which raises figuresChanged and so re-evaluates
    // Save.
    m_part->showVoucher(v.amount, v.split, v.description, v.date);
    return true;
}

frm_Mali::frm_Mali(core::Session &session, core::Prompter &prompter, QWidget *parent)
    : HandVoucherForm(QStringLiteral("frm_Mali"), session, prompter, std::nullopt, parent)
{
    list()->setFocus();
}

frm_E_Sanad::frm_E_Sanad(core::Session &session, core::Prompter &prompter, qint64 voucherNo, QWidget *parent)
    : HandVoucherForm(QStringLiteral("frm_E_Sanad"), session, prompter, voucherNo, parent)
{
    // On a failed load the screen is marked, so its opener can check isUsable() before showing it.
    if (!loadVoucher(voucherNo))
        markUnusable();
    list()->setFocus();
}

} // namespace tavo::ui
