/*
 * Builds the cash-flow report dialog and prints it. The constructor fills the column combo from
 * accounting::cashColumns() in order, so a combo index is also that column's index in the list; it
 * then lays out the period options, the total and the confirm/cancel row. print() reads that index
 * and runs CashFunds on the session database with the period's option and boxes. It shows the
 * total in figures and in words, then passes a request built from the same index to printReport. A
 * failed query goes to the prompter and leaves the shown total as it was.
 */
#include "accounting/ui/frm_Vojoh_Nagd.h"

#include "accounting/Balances.h"
#include "accounting/CashFunds.h"
#include "accounting/ui/ReportPrinting.h"
#include "accounting/ui/ReportTotal.h"
#include "util/VisualText.h"
#include "widgets/FormKeys.h"
#include "widgets/FormParts.h"
#include "widgets/PeriodOptions.h"

#include <QComboBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavo::ui {

frm_Vojoh_Nagd::frm_Vojoh_Nagd(ScreenContext &context) : QDialog(context.parent), m_context(context)
{
    setObjectName(QStringLiteral("frm_Vojoh_Nagd"));
    setWindowTitle(visualtext::shown(QStringLiteral("  گزارش جريان وجوه نقد")).trimmed());
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);

    auto *columnBox = new QGroupBox(QStringLiteral("وجوه نقد"), this);
    auto *columnRow = new QHBoxLayout(columnBox);
    m_column = new QComboBox(columnBox);
    m_column->setObjectName(QStringLiteral("Cbo"));
    for (const accounting::CashColumn &c : accounting::cashColumns())
        m_column->addItem(c.caption);
    // Index 0 is the first cash column, so print() gets a valid index unless cashColumns() is
    // empty, in which case currentIndex() stays -1.
    m_column->setCurrentIndex(0);
    m_column->setMinimumWidth(220);
    columnRow->addWidget(widgets::fieldCaption(QStringLiteral(": گزارش از"), columnBox));
    columnRow->addWidget(m_column);
    columnRow->addStretch();

    m_period = new widgets::PeriodOptions(
        QStringLiteral("محدوده گزارش"),
        {QStringLiteral("(F9) نمايش کل بارنامه ها"), QStringLiteral("(F10) نمايش بارنامه هاي تاريخ"),
         QStringLiteral("(F11) نمايش بارنامه ها ما بين تاريخ هاي"), QStringLiteral("(F12) نمايش بارنامه ها ما بين شماره هاي")},
        widgets::PeriodOptions::OneBox::Date, this);
    m_total = new ReportTotal(this);

    const widgets::ConfirmRow buttons = widgets::reportRow(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 12);
    layout->setSpacing(12);
    layout->addWidget(columnBox);
    layout->addWidget(m_period);
    layout->addWidget(m_total);
    layout->addLayout(buttons.row);

    connect(buttons.confirm, &QPushButton::clicked, this, &frm_Vojoh_Nagd::print);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    widgets::setUpFormKeys(this, buttons.confirm, buttons.cancel);
    // The period widget is given the confirm button for its Enter keys, so Enter in the period's
    // boxes is tied to the same button as a click.
    m_period->takeEnterKeys(buttons.confirm);
    m_column->setFocus();
}

void frm_Vojoh_Nagd::print()
{
    // Nothing chosen in the list: nothing to print.
    const int index = m_column->currentIndex();
    // The index is used both by CashFunds::run and by cashFundsRequest, so it must lie within
    // cashColumns(); -1 from an empty combo also stops here.
    if (index < 0 || index >= int(accounting::cashColumns().size()))
        return;
    auto report = accounting::CashFunds(m_context.session.db()).run(index, m_period->option(), m_period->boxes());
    if (!report) {
        m_context.prompter.error(report.message());
        return;
    }
    const QString &currency = m_context.session.currencyWord;
    // The total is set before printReport is called, so the form shows it whatever the printing
    // step then does.
    m_total->setTotal(report->total, accounting::totalInWords(report->total, currency));
    printReport(accounting::cashFundsRequest(index, report.value(), currency), m_context.session, m_context.prompter, this);
}

} // namespace tavo::ui
