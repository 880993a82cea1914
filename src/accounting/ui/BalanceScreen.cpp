#include "accounting/ui/BalanceScreen.h"

#include "accounting/PartyLedger.h"
#include "accounting/ui/ReportPrinting.h"
#include "accounting/ui/ReportTotal.h"
#include "util/VisualText.h"
#include "widgets/FormKeys.h"
#include "widgets/FormParts.h"
#include "widgets/PeriodOptions.h"
#include "widgets/WrapLabel.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tavo::ui {

namespace {

// What each screen is called and how it words its options.
struct ScreenTexts {
    const char *form;
    QString caption;
    QString accounts, drivers;   // the party kind
    QStringList period;          // Opt1 to Opt3
};

const ScreenTexts &textsOf(accounting::BalanceList list)
{
    static const ScreenTexts texts[3] = {
        {"frm_Bedehkaran", QStringLiteral("بدهکاران"), QStringLiteral("نمايش طرف حساب هاي بدهکار"),
         QStringLiteral("نمايش رانندگان بدهکار"),
         {QStringLiteral("نمايش کل بدهکاران"), QStringLiteral("نمايش بدهکاران ما بين تاريخ هاي"),
          QStringLiteral("نمايش بدهکاران ما بين سند شماره")}},
        {"frm_Bestankaran", QStringLiteral("بستانکاران"), QStringLiteral("نمايش بستانکاران طرف حساب"),
         QStringLiteral("نمايش بستانکاران راننده"),
         {QStringLiteral("نمايش کل بستانکاران"), QStringLiteral("نمايش بستانکاران ما بين تاريخ هاي"),
          QStringLiteral("نمايش بستانکاران ما بين سند شماره")}},
        {"frm_Bedone_Mande", QStringLiteral("  ليست طرف حساب هاي بدون مانده"), QStringLiteral("نمايش طرف حساب"),
         QStringLiteral("نمايش راننده"),
         {QStringLiteral("نمايش کل حساب ها"), QStringLiteral("نمايش حساب ها ما بين تاريخ هاي"),
          QStringLiteral("نمايش حساب ها ما بين سند شماره")}},
    };
    return texts[int(list)];
}

// Over a date or voucher range a party's figure is that range's movement, not its closing balance.
QString movementNote()
{
    return QStringLiteral("در محدوده تاريخ يا شماره سند، مانده هر طرف حساب از گردش همين دوره است (بدون مانده از قبل)، "
                          "نه مانده پايان دوره.");
}

} // namespace

BalanceScreen::BalanceScreen(ScreenContext &context, accounting::BalanceList list)
    : QDialog(context.parent), m_context(context), m_list(list)
{
    const ScreenTexts &texts = textsOf(list);
    setObjectName(QString::fromLatin1(texts.form));
    setWindowTitle(visualtext::shown(texts.caption).trimmed());
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);

    auto *kindBox = new QGroupBox(QStringLiteral("طرف حساب يا راننده"), this);
    auto *kindRow = new QHBoxLayout(kindBox);
    m_accounts = new QRadioButton(visualtext::shown(texts.accounts), kindBox);
    m_accounts->setObjectName(QStringLiteral("Opt_THesab"));
    m_drivers = new QRadioButton(visualtext::shown(texts.drivers), kindBox);
    m_drivers->setObjectName(QStringLiteral("Opt_Driver"));
    m_accounts->setChecked(true);
    kindRow->addWidget(m_accounts);
    kindRow->addWidget(m_drivers);
    kindRow->addStretch();

    m_period = new widgets::PeriodOptions(QStringLiteral("محدوده گزارش"), texts.period,
                                          widgets::PeriodOptions::OneBox::None, this);

    auto *note = new widgets::WrapLabel(380, this);
    note->setObjectName(QStringLiteral("lblGardesh"));
    note->reserveRoomFor({movementNote()});
    m_note = note;

    const widgets::ConfirmRow buttons = widgets::reportRow(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 12);
    layout->setSpacing(12);
    layout->addWidget(kindBox);
    layout->addWidget(m_period);
    layout->addWidget(m_note);
    if (list != accounting::BalanceList::WithoutBalance) {
        m_total = new ReportTotal(this);
        layout->addWidget(m_total);
    }
    layout->addLayout(buttons.row);
    connect(m_period, &widgets::PeriodOptions::optionChosen, this, &BalanceScreen::showPeriodCaption);
    showPeriodCaption(m_period->option());

    connect(buttons.confirm, &QPushButton::clicked, this, &BalanceScreen::print);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    widgets::setUpFormKeys(this, buttons.confirm, buttons.cancel);
    m_period->takeEnterKeys(buttons.confirm);
    m_accounts->setFocus();
}

void BalanceScreen::showPeriodCaption(PeriodOption option)
{
    const bool movement = option != PeriodOption::All;
    m_note->setText(movement ? movementNote() : QString());
    if (m_total)
        m_total->setTitle(movement ? QStringLiteral("جمع گردش دوره") : QStringLiteral("جمع"));
}

void BalanceScreen::print()
{
    auto filter = accounting::ledgerFilter(m_period->option(), m_period->boxes());
    if (!filter) {
        m_context.prompter.error(filter.message());
        return;
    }
    const accounting::PartyKind kind = m_drivers->isChecked() ? accounting::PartyKind::Driver : accounting::PartyKind::Customer;
    auto report = accounting::Balances(m_context.session.db()).run(kind, m_list, filter.value());
    if (!report) {
        m_context.prompter.error(report.message());
        return;
    }
    const QString &currency = m_context.session.currencyWord;
    if (m_total)
        m_total->setTotal(report->total, accounting::totalInWords(report->total, currency));
    printReport(accounting::balanceListRequest(kind, m_list, filter.value(), report.value(), currency), m_context.session,
                m_context.prompter, this);
}

} // namespace tavo::ui
