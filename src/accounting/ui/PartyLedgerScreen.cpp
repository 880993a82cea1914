#include "accounting/ui/PartyLedgerScreen.h"

#include "util/VisualText.h"
#include "widgets/FormParts.h"
#include "widgets/PeriodOptions.h"
#include "widgets/Pickers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace tavo::ui {

namespace {

// A label the screen fills in: an amount reads left to right beside its caption, in bold.
QLabel *valueLabel(const QString &name, QWidget *parent, bool amount)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (amount) {
        label->setLayoutDirection(Qt::LeftToRight);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setStyleSheet(QStringLiteral("font-weight: bold;"));
        label->setMinimumWidth(120);
    }
    return label;
}

const QStringList &ledgerOptions()
{
    static const QStringList captions{
        QStringLiteral("(F9) نمايش کل دفتر"), QStringLiteral("(F10) نمايش دفتر در تاريخ"),
        QStringLiteral("(F11) نمايش دفتر ما بين تاريخ هاي"), QStringLiteral("(F12) نمايش دفتر ما بين سند شماره")};
    return captions;
}

} // namespace

PartyLedgerScreen::PartyLedgerScreen(ScreenContext &context, const Setup &setup)
    : PeriodReportScreen(context, setup.formName, setup.caption, ledgerOptions(), OneBox::Date),
      m_kind(setup.kind)
{
    m_party = new PartyList(setup.boxTitle, setup.listName, setup.listCaption, context.session, setup.load, setup.pick, this);
    addAbove(m_party);
    m_print->setEnabled(!m_party->isEmpty());

    // The layouts of an account's or a driver's ledger.
    if (m_kind != accounting::LedgerParty::Kind::Expense) {
        m_withNotes = addLayoutChoice(QStringLiteral("Chk1"), QStringLiteral("شرح با توضيحات کل سند (F4)"), Qt::Key_F4);
        m_withGoods = addLayoutChoice(QStringLiteral("Chk2"), QStringLiteral("نمايش معين همراه کالا و اسناد (F5)"), Qt::Key_F5);
    }

    // The period's sums, the balance brought forward and the closing balance of the last report.
    auto *sums = new QGroupBox(QStringLiteral("جمع و مانده"), this);
    auto *sumGrid = new QGridLayout(sums);
    m_debit = valueLabel(QStringLiteral("lblBed"), sums, true);
    m_credit = valueLabel(QStringLiteral("lblBes"), sums, true);
    m_before = valueLabel(QStringLiteral("lblGhabl"), sums, true);
    m_beforeSide = valueLabel(QStringLiteral("lblGhablSide"), sums, false);
    m_digits = valueLabel(QStringLiteral("J_Adad"), sums, true);
    m_side = valueLabel(QStringLiteral("lblMande"), sums, false);
    m_words = valueLabel(QStringLiteral("J_Hrof"), sums, false);
    m_words->setWordWrap(true);
    sumGrid->addWidget(widgets::fieldCaption(QStringLiteral(": جمع بدهکار دوره"), sums), 0, 0);
    sumGrid->addWidget(m_debit, 0, 1);
    sumGrid->addWidget(widgets::fieldCaption(QStringLiteral(": جمع بستانکار دوره"), sums), 0, 3);
    sumGrid->addWidget(m_credit, 0, 4);
    sumGrid->addWidget(widgets::fieldCaption(QStringLiteral(": مانده از قبل"), sums), 1, 0);
    sumGrid->addWidget(m_before, 1, 1);
    sumGrid->addWidget(m_beforeSide, 1, 3, 1, 2);
    sumGrid->addWidget(widgets::fieldCaption(QStringLiteral(": مانده پايان دوره"), sums), 2, 0);
    sumGrid->addWidget(m_digits, 2, 1);
    sumGrid->addWidget(m_side, 2, 3, 1, 2);
    sumGrid->addWidget(widgets::fieldCaption(QStringLiteral(": به حروف"), sums), 3, 0);
    sumGrid->addWidget(m_words, 3, 1, 1, 4);
    sumGrid->setColumnMinimumWidth(2, 24);
    sumGrid->setColumnStretch(5, 1);
    addBelow(sums);

    focusKey(Qt::Key_F8, m_party->list());
    if (context.argument.isValid())
        m_party->choose(context.argument.toLongLong());
    m_party->list()->setFocus();
}

QComboBox *PartyLedgerScreen::partyList() const
{
    return m_party->list();
}

void PartyLedgerScreen::showSums(const accounting::PartyLedgerRows &ledger)
{
    m_debit->setText(ledger.sums.debit.format());
    m_credit->setText(ledger.sums.credit.format());
    const accounting::Balance before = ledger.broughtForward.value_or(accounting::Balance{});
    m_before->setText(before.amount().format());
    m_beforeSide->setText(before.sideWord());
    m_digits->setText(ledger.closing.amount().format());
    m_side->setText(ledger.closing.sideWord());
    m_words->setText(accounting::balanceInWords(ledger.closing, m_context.session.currencyWord));
}

Result<report::ReportRequest> PartyLedgerScreen::request()
{
    if (!m_party->chosenId())
        return Status::failure(QStringLiteral("هيچ موردي براي گزارش انتخاب نشده است."));
    auto filter = accounting::ledgerFilter(period()->option(), period()->boxes());
    if (!filter)
        return filter.status();
    const accounting::LedgerParty party{m_kind, m_party->chosenId()};
    auto ledger = accounting::PartyLedger::read(m_context.session.db(), party, filter.value());
    if (!ledger)
        return ledger.status();
    showSums(ledger.value());
    const QString layout = accounting::ledgerLayout(m_withNotes && m_withNotes->isChecked(),
                                                    m_withGoods && m_withGoods->isChecked());
    return accounting::partyLedgerRequest(m_kind, layout, m_party->chosenName(), filter.value(), ledger.value(),
                                          m_context.session.currencyWord);
}

frm_Moein::frm_Moein(ScreenContext &context)
    : PartyLedgerScreen(context, {QStringLiteral("frm_Moein"), QStringLiteral("  دفتر معين طرف حساب"),
                                  QStringLiteral("طرف حساب"), QStringLiteral("Cbo_Customer"),
                                  QStringLiteral(": (F8) انتخاب شخص مورد نظر"), accounting::LedgerParty::Kind::Customer,
                                  &records::loadAccountsByName, &widgets::frm_Search1::pick})
{
}

frm_Moein_Driver::frm_Moein_Driver(ScreenContext &context)
    : PartyLedgerScreen(context,
                        {QStringLiteral("frm_Moein_Driver"), QStringLiteral("دفتر معين راننده"), QStringLiteral("راننده"),
                         QStringLiteral("Cbo_Driver"), QStringLiteral(": (F8) انتخاب راننده مورد نظر"),
                         accounting::LedgerParty::Kind::Driver, PartyList::drivers(), PartyList::driverPicker()})
{
}

} // namespace tavo::ui
