/*
 * Builds the shared frame of the hand-voucher dialogs. The constructor makes the entry part and
 * the buttons, and a subclass then passes its own rows and list to assemble, which lays out the
 * window, chains the tab order and wires the signals. fillList, chooseInList and chosenId work on
 * the combo box that assemble records, so they must run after it. Save stays disabled until
 * updateSave finds rows in the list and figuresComplete true. confirm hands the work to the
 * subclass's store, and deleteVoucher hands it to erase.
 */
#include "accounting/ui/VoucherScreen.h"

#include "accounting/Accounts.h"
#include "accounting/Posting.h"
#include "accounting/Vouchers.h"
#include "accounting/ui/ReportPrinting.h"
#include "accounting/ui/VoucherEntryPart.h"
#include "widgets/CommandButton.h"
#include "widgets/FormKeys.h"
#include "widgets/FormParts.h"
#include "widgets/JalaliDateEdit.h"
#include "widgets/MoneyEdit.h"
#include "widgets/ScreenKeys.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavo::ui {

VoucherScreen::VoucherScreen(const QString &formName, const QString &title, core::Session &session,
                             core::Prompter &prompter, std::optional<qint64> voucherNo, QWidget *parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_voucherNo(voucherNo)
{
    setObjectName(formName);
    // An editor's title is the voucher number, not the given title.
    setWindowTitle(voucherNo ? QStringLiteral(" شماره :  ") + QString::number(*voucherNo) : title);
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    m_part = new VoucherEntryPart(session, prompter, this);
    m_save = widgets::commandButton(QStringLiteral("cmd_Save"), QStringLiteral("F2  تاييد"), this);
    m_cancel = widgets::commandButton(QStringLiteral("cmd_Cancel"), QStringLiteral("Esc  انصراف"), this);
    // The delete button and the number label exist only when a voucher is being edited, so
    // assemble tests both for null.
    if (voucherNo) {
        m_delete = widgets::commandButton(QStringLiteral("cmd_Del"), QStringLiteral("حذف سند"), this);
        m_number = new QLabel(QStringLiteral(" شماره :  ") + QString::number(*voucherNo), this);
        m_number->setObjectName(QStringLiteral("lblSanad"));
        m_number->setStyleSheet(QStringLiteral("font-weight: bold; color: #1f4f8a; padding: 2px 4px;"));
    }
    // Save starts disabled, and updateSave changes it only once the list has rows.
    m_save->setEnabled(false);
}

void VoucherScreen::assemble(QLayout *rows, QComboBox *list, const QList<QWidget *> &first)
{
    m_list = list;
    m_first = first;

    auto *buttons = new QHBoxLayout;
    // On the entry screens m_delete is null and is skipped, so the row holds just Save and Cancel.
    for (QPushButton *b : {m_save, m_delete, m_cancel}) {
        if (!b)
            continue;
        b->setMinimumWidth(110);
        buttons->addWidget(b);
    }
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    // With SetFixedSize the dialog takes the size its contents ask for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    if (m_number)
        layout->addWidget(m_number);
    layout->addLayout(rows);
    layout->addWidget(m_part);
    layout->addLayout(buttons);

    // The tab chain runs through the screen's own fields, then the entry part's fields, then Save,
    // Delete if present, and Cancel.
    QList<QWidget *> order = first + m_part->entryOrder();
    order << m_save;
    if (m_delete)
        order << m_delete;
    order << m_cancel;
    widgets::chainTabOrder(order);
    widgets::setUpFormKeys(this, m_save, m_cancel);
    // Installed after the form's keys, so these run first.
    widgets::onEnterKey(m_part->dateBox()->lineEdit(), [this] { firstField()->setFocus(Qt::TabFocusReason); });
    // The subclass's search picker runs here. A picked ID that the list lacks leaves the current
    // row unchanged, because chooseInList then returns false.
    widgets::onSpaceKey(list, [this] {
        if (auto picked = pick())
            chooseInList(picked->id);
    });

    // Each change to the figures rechecks Save.
    connect(m_part, &VoucherEntryPart::figuresChanged, this, &VoucherScreen::updateSave);
    connect(m_save, &QPushButton::clicked, this, &VoucherScreen::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    if (m_delete)
        connect(m_delete, &QPushButton::clicked, this, &VoucherScreen::deleteVoucher);
    // Sets Save's first state after wiring. With the list still empty this leaves it disabled.
    updateSave();
}

QWidget *VoucherScreen::firstField() const
{
    // The default target is the entry part's first box when the screen gave no fields of its own.
    return m_first.isEmpty() ? m_part->box(1) : m_first.first();
}

bool VoucherScreen::figuresComplete() const
{
    return m_part->balanced();
}

void VoucherScreen::fillList(const Result<records::PickerRows<records::LookupRow>> &rows)
{
    // The blocker keeps clearing and refilling from emitting a current-index change for each item.
    const QSignalBlocker block(m_list);
    m_list->clear();
    // A list that cannot be read stays empty: Save then stays disabled.
    if (rows) {
        for (const records::LookupRow &r : rows->all())
            m_list->addItem(r.name, r.id);
    }
    // The first row is chosen, or none (-1) when nothing was loaded.
    m_list->setCurrentIndex(m_list->count() > 0 ? 0 : -1);
    updateSave();
}

bool VoucherScreen::chooseInList(qint64 id)
{
    const int index = m_list->findData(id);
    if (index < 0)
        return false;
    m_list->setCurrentIndex(index);
    return true;
}

qint64 VoucherScreen::chosenId() const
{
    // When no row is chosen the ID is 0, for example when the list is empty.
    return m_list->currentIndex() < 0 ? 0 : m_list->currentData().toLongLong();
}

void VoucherScreen::updateSave()
{
    // With an empty list Save keeps the state it has: disabled from the start.
    if (m_list && m_list->count() > 0)
        m_save->setEnabled(figuresComplete());
}

void VoucherScreen::confirm()
{
    // confirm is a public slot that can be reached without a click, so it re-checks the Save rule
    // first.
    if (!m_save->isEnabled())
        return;
    auto voucherNo = store();
    if (!voucherNo) {
        m_prompter.error(voucherNo.message());
        return;
    }
    // The number is kept before the message and the print, so savedVoucher() reports it once the
    // dialog is accepted.
    m_saved = voucherNo.value();
    m_prompter.inform(core::titles::saved(), accounting::Posting::savedMessage(voucherNo.value()));
    if (m_part->printAfterSave())
        printVoucher(voucherNo.value());
    accept();
}

void VoucherScreen::deleteVoucher()
{
    // Does nothing on entry screens, which have no voucher number, or when the user declines the
    // question.
    if (!m_voucherNo || !m_prompter.askBeforeLosing(accounting::Accounts::questionTitle(), accounting::Vouchers::deleteQuestion()))
        return;
    if (Status s = erase(); !s) {
        m_prompter.error(s.message());
        return;
    }
    accept();
}

void VoucherScreen::printVoucher(qint64 voucherNo)
{
    auto request = accounting::voucherPrintRequest(m_session.db(), voucherNo, m_session.currencyWord);
    if (!request) {
        m_prompter.error(request.message());
        return;
    }
    // The report is parented to the screen's parent when there is one, and to the dialog
    // otherwise.
    printReport(request.value(), m_session, m_prompter, parentWidget() ? parentWidget() : this);
}

} // namespace tavo::ui
