#include "accounting/ui/frm_Moein_Hazine.h"

#include "accounting/ExpenseLedger.h"
#include "accounting/ui/ReportPrinting.h"
#include "records/PickerLists.h"
#include "widgets/Pickers.h"
#include "widgets/CommandButton.h"
#include "widgets/FormKeys.h"
#include "widgets/FormParts.h"
#include "widgets/PeriodOptions.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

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

} // namespace

frm_Moein_Hazine::frm_Moein_Hazine(ScreenContext &context) : QDialog(context.parent), m_context(context)
{
    setObjectName(QStringLiteral("frm_Moein_Hazine"));
    setWindowTitle(QStringLiteral("گزارش گيري از مراکز هزينه"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);

    // The heading.
    auto *headingBox = new QGroupBox(QStringLiteral("مرکز هزينه"), this);
    auto *headingRow = new QHBoxLayout(headingBox);
    m_heading = new QComboBox(headingBox);
    m_heading->setObjectName(QStringLiteral("Cbo_Hazine"));
    m_heading->setMinimumWidth(280);
    m_heading->setMaxVisibleItems(20);
    headingRow->addWidget(widgets::fieldCaption(QStringLiteral(": (F8) انتخاب مرکز هزينه"), headingBox));
    headingRow->addWidget(m_heading, 1);

    m_period = new widgets::PeriodOptions(
        QStringLiteral("محدوده گزارش"),
        {QStringLiteral("(F9) نمايش کل دفتر"), QStringLiteral("(F10) نمايش دفتر در تاريخ"),
         QStringLiteral("(F11) نمايش دفتر ما بين تاريخ هاي"), QStringLiteral("(F12) نمايش دفتر ما بين سند شماره")},
        widgets::PeriodOptions::OneBox::Date, this);

    // The sums and the balance of the last report.
    auto *sums = new QGroupBox(QStringLiteral("جمع و مانده"), this);
    auto *sumGrid = new QGridLayout(sums);
    m_debit = valueLabel(QStringLiteral("lblBed"), sums, true);
    m_credit = valueLabel(QStringLiteral("lblBes"), sums, true);
    m_digits = valueLabel(QStringLiteral("J_Adad"), sums, true);
    m_side = valueLabel(QStringLiteral("lblMande"), sums, false);
    m_words = valueLabel(QStringLiteral("J_Hrof"), sums, false);
    m_words->setWordWrap(true);
    sumGrid->addWidget(widgets::fieldCaption(QStringLiteral(": جمع بدهکار"), sums), 0, 0);
    sumGrid->addWidget(m_debit, 0, 1);
    sumGrid->addWidget(widgets::fieldCaption(QStringLiteral(": جمع بستانکار"), sums), 0, 3);
    sumGrid->addWidget(m_credit, 0, 4);
    sumGrid->addWidget(widgets::fieldCaption(QStringLiteral(": مانده"), sums), 1, 0);
    sumGrid->addWidget(m_digits, 1, 1);
    sumGrid->addWidget(m_side, 1, 3, 1, 2);
    sumGrid->addWidget(widgets::fieldCaption(QStringLiteral(": به حروف"), sums), 2, 0);
    sumGrid->addWidget(m_words, 2, 1, 1, 4);
    sumGrid->setColumnMinimumWidth(2, 24);
    sumGrid->setColumnStretch(5, 1);

    const widgets::ConfirmRow buttons = widgets::reportRow(this);
    m_print = buttons.confirm;
    QPushButton *exit = buttons.cancel;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 12);
    layout->setSpacing(12);
    layout->addWidget(headingBox);
    layout->addWidget(m_period);
    layout->addWidget(sums);
    layout->addLayout(buttons.row);

    connect(m_print, &QPushButton::clicked, this, &frm_Moein_Hazine::print);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    widgets::setUpFormKeys(this, m_print, exit);
    m_period->takeEnterKeys(m_print);
    // Installed after the form's keys, so the list sees Space first.
    m_heading->installEventFilter(this);
    auto *f8 = new QShortcut(QKeySequence(Qt::Key_F8), this);
    f8->setContext(Qt::WindowShortcut);
    connect(f8, &QShortcut::activated, m_heading, [this] { m_heading->setFocus(Qt::ShortcutFocusReason); });

    fillHeadings();
    m_heading->setFocus();
    resize(600, 0);
}

void frm_Moein_Hazine::fillHeadings()
{
    // A list that cannot be read stays empty, and there is nothing to print.
    auto headings = records::loadExpenseHeadings(m_context.session.db());
    if (headings)
        for (const records::LookupRow &r : headings->all())
            m_heading->addItem(r.name, r.id);
    m_heading->setCurrentIndex(m_heading->count() > 0 ? 0 : -1);
    m_print->setEnabled(m_heading->count() > 0);
}

void frm_Moein_Hazine::pickHeading()
{
    if (auto picked = widgets::frm_Search_Hazine::pick(this, m_context.session)) {
        const int index = m_heading->findData(picked->id);
        if (index >= 0)
            m_heading->setCurrentIndex(index);
    }
}

bool frm_Moein_Hazine::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_heading && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        pickHeading();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frm_Moein_Hazine::print()
{
    if (m_heading->currentIndex() < 0)
        return;
    auto filter = accounting::ledgerFilter(m_period->option(), m_period->boxes());
    if (!filter) {
        m_context.prompter.error(filter.message());
        return;
    }
    auto ledger = accounting::ExpenseLedger(m_context.session.db()).ledger(m_heading->currentData().toLongLong(), filter.value());
    if (!ledger) {
        m_context.prompter.error(ledger.message());
        return;
    }
    const accounting::Balance &sums = ledger->sums;
    const QString currency = m_context.session.currencyWord;
    m_debit->setText(sums.debit.format());
    m_credit->setText(sums.credit.format());
    m_digits->setText(sums.amount().format());
    m_side->setText(sums.sideWord());
    m_words->setText(accounting::balanceInWords(sums, currency));
    printReport(accounting::headingLedgerRequest(m_heading->currentText(), filter.value(), ledger.value(), currency),
                m_context.session, m_context.prompter, this);
}

} // namespace tavo::ui
