/*
 * The settlement dialog for one waybill. It holds sixteen money boxes indexed by number: typed
 * charges in 1 to 8, computed shares and total in 9 to 12, and typed payments in 13 to 16.
 * m_values mirrors the boxes by the same numbers and is what the calculations read. A typed value
 * flows through typed into recalculate or updateSums. showFigures copies the result into m_figures
 * and boxes 9 to 12, and canConfirm decides whether saving is allowed. load must succeed before
 * the dialog is used. A stored voucher switches it to edit mode, where figures come from the
 * review or rework of the stored settlement. confirm settles, with any pending edit, and prints
 * the ticked copies.
 */
#include "waybill/ui/frm_Check_Barname.h"

#include "accounting/Posting.h"
#include "util/PersianWords.h"
#include "util/VisualText.h"
#include "waybill/WaybillPrint.h"
#include "widgets/CommandButton.h"
#include "widgets/FormKeys.h"
#include "widgets/FormParts.h"
#include "widgets/InputRules.h"
#include "widgets/JalaliDateEdit.h"
#include "widgets/MoneyEdit.h"
#include "widgets/WrapLabel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavo::ui {

namespace {

// n is both the box's T number and its index in m_boxes and m_values, so slot 0 of those arrays is
// never used.
struct BoxLayout {
    int n;
    const char16_t *label;
};

const BoxLayout kCharges[] = {
    {1, u": کرايه حمل"},  {2, u": ارزش کالا"},      {3, u": مبلغ بيمه"},       {4, u": مبلغ دارايي"},
    {5, u": هزينه پيک"},  {6, u": مبلغ بارگيري"},   {7, u": هزينه هاي جانبي"}, {8, u": کميسيون دريافتي"},
};
const BoxLayout kShares[] = {
    {9, u": درصد گاراژ"}, {10, u": درصد پايانه"}, {11, u": درصد راننده"}, {12, u": جمع کل"},
};
const BoxLayout kPayments[] = {
    {13, u": نقد"}, {14, u": چک"}, {15, u": نسـيه"}, {16, u": تخفيف"},
};

QLabel *amountLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(QStringLiteral("0"), parent);
    label->setObjectName(name);
    label->setLayoutDirection(Qt::LeftToRight);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setStyleSheet(QStringLiteral("font-weight: bold;"));
    // Room for the largest amount, so the column keeps its width whatever is typed.
    QFont bold = label->font();
    bold.setBold(true);
    // The width is measured with a bold font, because the label is drawn bold by its style sheet.
    label->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(QStringLiteral("-999,999,999,999.99")) + 8);
    return label;
}

// These labels are never shown. They hold raw or print-only values alongside the visible ones.
QLabel *hiddenLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->hide();
    return label;
}

QString heading(const waybill::Waybill &w, std::optional<qint64> voucherNo)
{
    // The numbers keep their own order inside the Persian line.
    QStringList parts{QStringLiteral("بارنامه شماره %1").arg(visualtext::leftToRight(w.number)),
                      QStringLiteral("طرف حساب : %1").arg(w.customer.trimmed()),
                      QStringLiteral("%1 به %2").arg(w.origin.trimmed(), w.destination.trimmed()),
                      QStringLiteral("راننده : %1").arg(w.driver.trimmed())};
    if (voucherNo)
        parts << QStringLiteral("سند شماره %1").arg(visualtext::leftToRight(QString::number(*voucherNo)));
    return parts.join(QStringLiteral("   |   "));
}

} // namespace

frm_Check_Barname::frm_Check_Barname(core::Session &session, core::Prompter &prompter, qint64 waybillId, QWidget *parent,
                                     std::optional<waybill::WaybillEdit> edit)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_waybillId(waybillId), m_edit(std::move(edit))
{
    setObjectName(QStringLiteral("frm_Check_Barname"));
    m_show = waybillui::previewWindow(session, prompter, this);
    buildUi();
    load(waybillId);
}

void frm_Check_Barname::buildUi()
{
    setWindowTitle(waybill::Settlement::title());
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);

    // Each box is stored at its own number and reports edits back through typed with that number.
    // Computed columns are read-only and skip focus, so Tab and Enter pass over them.
    auto makeColumn = [this](const QString &title, const auto &layouts, bool computed) {
        auto *group = new QGroupBox(title, this);
        auto *grid = new QGridLayout(group);
        grid->setVerticalSpacing(7);
        for (const BoxLayout &item : layouts) {
            auto *box = new widgets::MoneyEdit(m_prompter, group);
            box->setObjectName(QStringLiteral("T%1").arg(item.n));
            box->setMinimumWidth(150);
            if (computed) {
                box->setReadOnly(true);
                box->setFocusPolicy(Qt::NoFocus);
                box->setStyleSheet(QStringLiteral("background: #eef2f6;"));
            }
            m_boxes[std::size_t(item.n)] = box;
            waybillui::addRow(grid, QString::fromUtf16(item.label), box, group);
            const int n = item.n;
            connect(box, &widgets::MoneyEdit::valueChanged, this, [this, n](Money v) { typed(n, v); });
        }
        return std::pair{group, grid};
    };

    m_date = new widgets::JalaliDateEdit(this);
    m_date->setObjectName(QStringLiteral("T18"));
    m_date->button()->setFocusPolicy(Qt::NoFocus);
    auto [charges, chargesGrid] = makeColumn(QStringLiteral("هزينه ها"), kCharges, false);
    // The date goes into a new row below the charges. After the caption is added, rowCount already
    // includes that row, so rowCount() - 1 puts the date box in the same row as its caption.
    chargesGrid->addWidget(widgets::fieldCaption(QStringLiteral(": تاريخ ثبت سند"), charges), chargesGrid->rowCount(), 0);
    chargesGrid->addWidget(m_date, chargesGrid->rowCount() - 1, 1);
    auto [shares, sharesGrid] = makeColumn(QStringLiteral("سهم ها و جمع کل"), kShares, true);
    m_boxes[12]->setStyleSheet(QStringLiteral("background: #fff6d8; font-weight: bold;"));
    auto [payments, paymentsGrid] = makeColumn(QStringLiteral("نحوه تسويه"), kPayments, false);
    // Only the payment boxes get the Space handling in eventFilter.
    for (int n = 13; n <= 16; ++n)
        m_boxes[std::size_t(n)]->installEventFilter(this);

    m_sum = amountLabel(QStringLiteral("J_Adad"), payments);
    m_remaining = amountLabel(QStringLiteral("LBagimande"), payments);
    waybillui::addRow(paymentsGrid, QStringLiteral(": جمـــع"), m_sum, payments);
    waybillui::addRow(paymentsGrid, QStringLiteral(": باقيمانده"), m_remaining, payments);
    // The sum in words wraps within the column, with room kept for the longest amount in words.
    auto *words = new widgets::WrapLabel(paymentsGrid->sizeHint().width(), payments);
    words->setObjectName(QStringLiteral("J_Hrof"));
    words->setStyleSheet(QStringLiteral("color: #1f4f8a;"));
    // Two long amounts in words are reserved, so the label's size does not jump as the sum
    // changes.
    words->reserveRoomFor({modHorof::amountInWordsWithUnit(777'777'777'777.0, m_session.currencyWord),
                           modHorof::amountInWordsWithUnit(373'373'373'373.0, m_session.currencyWord)});
    words->setText(QStringLiteral("صفر ريال"));
    m_words = words;
    paymentsGrid->addWidget(m_words, paymentsGrid->rowCount(), 0, 1, 2);
    m_sumRaw = hiddenLabel(QStringLiteral("J_Adad1"), this);
    m_wordsPrint = hiddenLabel(QStringLiteral("J_Hrof1"), this);
    m_remainingRaw = hiddenLabel(QStringLiteral("LBagimande1"), this);
    m_debtor = hiddenLabel(QStringLiteral("lblBed"), this);
    m_creditor = hiddenLabel(QStringLiteral("lblBes"), this);

    auto *columns = new QHBoxLayout;
    columns->addWidget(charges);
    columns->addWidget(shares);
    columns->addWidget(payments);
    // The columns' width is measured before the heading is built, so the heading wraps at the
    // width of the three columns.
    const int columnsWidth = columns->sizeHint().width();

    m_description = new QLineEdit(this);
    m_description->setObjectName(QStringLiteral("T17"));
    widgets::refuseApostrophe(m_description);
    auto *descriptionRow = new QHBoxLayout;
    descriptionRow->addWidget(widgets::fieldCaption(QStringLiteral(": توضيحات"), this));
    descriptionRow->addWidget(m_description, 1);

    m_driverCopy = new QCheckBox(QStringLiteral("چاپ نسخه راننده"), this);
    m_driverCopy->setObjectName(QStringLiteral("chk_Driver_Print"));
    m_archiveCopy = new QCheckBox(QStringLiteral("چاپ نسخه بايگاني"), this);
    m_archiveCopy->setObjectName(QStringLiteral("chk_Archive_Print"));
    m_save = widgets::commandButton(QStringLiteral("cmd_Save"), QStringLiteral("F2  تاييد"), this);
    m_cancel = widgets::commandButton(QStringLiteral("cmd_Cancel"), QStringLiteral("Esc  انصراف"), this);
    m_save->setMinimumWidth(110);
    m_cancel->setMinimumWidth(110);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_save);
    bottom->addWidget(m_cancel);
    bottom->addStretch();
    bottom->addWidget(m_driverCopy);
    bottom->addWidget(m_archiveCopy);

    // Which waybill is being settled, so the clerk prices the right one.
    m_heading = new widgets::WrapLabel(columnsWidth, this);
    m_heading->setObjectName(QStringLiteral("lblWaybill"));
    m_heading->setStyleSheet(QStringLiteral("font-weight: bold; color: #1f4f8a; padding: 2px 4px;"));

    m_changes = new QLabel(this);
    m_changes->setObjectName(QStringLiteral("lblChanges"));
    m_changes->setWordWrap(true);
    m_changes->setStyleSheet(QStringLiteral("color: #a02020; padding: 2px 4px;"));
    m_changes->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_heading);
    layout->addWidget(m_changes);
    layout->addLayout(columns);
    layout->addLayout(descriptionRow);
    layout->addWidget(waybillui::hintLine(spaceHint(), this));
    layout->addLayout(bottom);

    // Enter: T18, T1 .. T8, T13 .. T16, T17, Confirm.
    QWidget *previous = m_date->lineEdit();
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 13, 14, 15, 16}) {
        setTabOrder(previous, m_boxes[std::size_t(n)]);
        previous = m_boxes[std::size_t(n)];
    }
    setTabOrder(previous, m_description);
    setTabOrder(m_description, m_save);
    setTabOrder(m_save, m_cancel);
    setTabOrder(m_cancel, m_driverCopy);
    setTabOrder(m_driverCopy, m_archiveCopy);

    widgets::setUpFormKeys(this, m_save, m_cancel);
    connect(m_save, &QPushButton::clicked, this, &frm_Check_Barname::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_driverCopy, &QCheckBox::toggled, this, [this](bool on) { storePrintOption(true, on); });
    connect(m_archiveCopy, &QCheckBox::toggled, this, [this](bool on) { storePrintOption(false, on); });
}

void frm_Check_Barname::load(qint64 waybillId)
{
    waybill::Waybills store(m_session.db(), m_session.userId);
    // The waybill as it will stand: with the editing screen's changes when there are some.
    auto w = m_edit ? store.preview(waybillId, *m_edit) : store.load(waybillId);
    // Each step runs only if the previous one succeeded, and otherwise carries the earlier failure
    // forward. Checking rates alone therefore reports the first error.
    auto stored = w ? waybill::Settlement(m_session.db(), m_session.userId).stored(waybillId)
                    : Result<waybill::StoredSettlement>(w.status());
    auto rates = stored ? waybill::SettlementRates::load(m_session.db(), w->driverId)
                        : Result<waybill::SettlementRates>(stored.status());
    if (!rates) {
        waybillui::showError(m_prompter, rates.message());
        m_usable = false;
        return;
    }
    m_rates = rates.value();
    {
        // The toggled handlers are blocked while the stored print options are set. Otherwise
        // loading would write those options straight back to the office settings.
        const QSignalBlocker a(m_driverCopy), b(m_archiveCopy);
        m_driverCopy->setChecked(m_rates.office.printDriverCopy);
        m_archiveCopy->setChecked(m_rates.office.printArchiveCopy);
    }
    m_stored = stored.value();
    // The driver comes from the waybill as it will stand, not from the stored settlement, so
    // review can notice a changed driver.
    m_stored.driverId = w->driverId;
    m_stored.driver = w->driver;
    m_editMode = m_stored.voucherNo.has_value();
    m_seen = m_stored.seen;
    m_heading->setText(heading(w.value(), m_stored.voucherNo));
    m_date->setDate(m_stored.voucherDate);
    if (m_editMode) {
        // As stored, unless the driver changed: then worked out again with today's rates.
        const waybill::SettlementReview review = waybill::SettlementCalc::review(m_stored, m_rates);
        const waybill::SettlementFigures &f = review.figures;
        const Money values[] = {f.charges.freight, f.charges.goodsValue, f.charges.insurance, f.charges.asset,
                                f.charges.courier, f.charges.loading, f.charges.sideCosts, f.charges.commission,
                                f.split.cash, f.split.cheque, f.split.credit, f.split.discount};
        for (int n = 1; n <= 8; ++n)
            setBox(n, values[n - 1]);
        // The payment boxes take values 8 to 11. For example, box 13 takes values[8], the cash,
        // and box 16 takes values[11], the discount.
        for (int n = 13; n <= 16; ++n)
            setBox(n, values[n - 5]);
        m_description->setText(m_stored.description);
        showFigures(f);
        m_changes->setText(review.changes);
        m_changes->setVisible(!review.changes.isEmpty());
    } else {
        // A waybill not yet settled starts from zeros, except the asset charge, which comes from
        // the office rates. Its shares and total are then worked out.
        for (int n = 1; n <= 16; ++n)
            setBox(n, Money());
        setBox(4, m_rates.office.assetAmount);
        recalculate();
    }
    m_boxes[1]->setFocus();
}

void frm_Check_Barname::setBox(int n, Money exact)
{
    // The value is recorded before the box is set, so m_values holds it even if setting the box
    // signals back into typed.
    m_values[std::size_t(n)] = exact;
    m_boxes[std::size_t(n)]->setValue(exact);
}

void frm_Check_Barname::typed(int n, Money value)
{
    m_values[std::size_t(n)] = value;
    if (n == 2) {
        // The premium of the value's band; above the last band the box keeps what it has.
        if (const auto premium = waybill::SettlementCalc::insuranceFor(value, m_rates))
            setBox(3, *premium);
    }
    // Charges change the shares and the total, so they need a full recalculation. Payments only
    // change the sums.
    if (n <= 8)
        recalculate();
    else
        updateSums();
}

void frm_Check_Barname::recalculate()
{
    const waybill::Charges c{m_values[1], m_values[2], m_values[3], m_values[4],
                             m_values[5], m_values[6], m_values[7], m_values[8]};
    // In edit mode, the changes label is shown on every recalculation, even when review.changes is
    // empty.
    if (m_editMode) {
        // A charge of a settled waybill changed: worked out again with today's rates, and said so.
        const waybill::SettlementReview review = waybill::SettlementCalc::rework(m_stored, c, m_rates);
        showFigures(review.figures);
        m_changes->setText(review.changes);
        m_changes->setVisible(true);
        return;
    }
    waybill::SettlementFigures f;
    f.charges = c;
    // For a new settlement, the shares are worked out from the freight charge alone, and the total
    // from all charges plus those shares.
    f.shares = waybill::SettlementCalc::shares(c.freight, m_rates);
    f.total = waybill::SettlementCalc::total(c, f.shares);
    showFigures(f);
}

void frm_Check_Barname::showFigures(const waybill::SettlementFigures &f)
{
    m_figures.charges = f.charges;
    m_figures.shares = f.shares;
    m_figures.total = f.total;
    setBox(9, f.shares.garage);
    setBox(10, f.shares.terminal);
    setBox(11, f.shares.driver);
    setBox(12, f.total);
    updateSums();
}

void frm_Check_Barname::updateSums()
{
    // The split is always rebuilt from boxes 13 to 16, so the sum, the remainder and the save
    // button follow the latest payments.
    m_figures.split = {m_values[13], m_values[14], m_values[15], m_values[16]};
    const Money sum = m_figures.split.sum();
    const Money remaining = waybill::SettlementCalc::remaining(m_figures);
    m_sum->setText(sum.format());
    m_sumRaw->setText(QString::number(sum.raw()));
    m_words->setText(modHorof::moneyInWordsWithUnit(sum, m_session.currencyWord));
    m_remaining->setText(remaining.format());
    m_remaining->setStyleSheet(remaining == Money() ? QStringLiteral("font-weight: bold; color: #1e7a34;")
                                                    : QStringLiteral("font-weight: bold; color: #a02020;"));
    m_remainingRaw->setText(QString::number(remaining.raw()));
    // Save is enabled only when canConfirm accepts the figures. confirm tests this same state.
    m_save->setEnabled(waybill::SettlementCalc::canConfirm(m_figures));
}

void frm_Check_Barname::moveRemainingInto(int n)
{
    const Money remaining = waybill::SettlementCalc::remaining(m_figures);
    // What is left goes into this box on top of what it holds, so the parts add up.
    setBox(n, remaining > Money() ? m_values[std::size_t(n)] + remaining : Money());
    m_boxes[std::size_t(n)]->setCursorPosition(m_boxes[std::size_t(n)]->text().size());
    updateSums();
}

bool frm_Check_Barname::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            // A Space press is swallowed without action. The move happens on the release, once per
            // physical press, because auto-repeated releases are skipped. Space with no modifier
            // therefore never types into a payment box.
            for (int n = 13; n <= 16; ++n)
                if (watched == m_boxes[std::size_t(n)] && event->type() == QEvent::KeyRelease && !key->isAutoRepeat())
                    moveRemainingInto(n);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frm_Check_Barname::storePrintOption(bool driverCopy, bool on)
{
    // The office settings are read fresh, and only the one changed column is saved. Other columns
    // are left as they stand in the database.
    auto office = core::OfficeSettings::load(m_session.db());
    if (!office) {
        waybillui::showError(m_prompter, office.message());
        return;
    }
    core::OfficeSettings s = office.value();
    (driverCopy ? s.printDriverCopy : s.printArchiveCopy) = on;
    const QString column = driverCopy ? QStringLiteral("Driver_Print_OK") : QStringLiteral("Archive_Print_OK");
    if (Status st = s.save(m_session.db(), {column}); !st)
        waybillui::showError(m_prompter, st.message());
}

void frm_Check_Barname::confirm()
{
    // Returns early when saving is disabled, so a call from any path cannot settle figures that
    // canConfirm rejected.
    if (!m_save->isEnabled())
        return;
    waybill::SettlementInput in;
    in.waybillId = m_waybillId;
    in.voucherDate = m_date->date();
    in.description = m_description->text();
    in.figures = m_figures;
    in.seen = m_seen;
    in.edit = m_edit;
    auto voucher = waybill::Settlement(m_session.db(), m_session.userId).settle(in);
    if (!voucher) {
        waybillui::showError(m_prompter, voucher.message());
        return;
    }
    m_saved = voucher.value();
    // The copies are printed only after the settlement has been saved, and the dialog is accepted
    // after printing, whether or not a copy failed.
    waybillui::showSaved(m_prompter, accounting::Posting::savedMessage(voucher.value()));
    printCopies();
    accept();
}

void frm_Check_Barname::printCopies()
{
    // The total in words goes into the hidden J_Hrof1 label before any copy is built.
    m_wordsPrint->setText(modHorof::moneyInWordsWithUnit(m_figures.total, m_session.currencyWord));
    for (const auto &[box, copy] : {std::pair{m_driverCopy, waybill::WaybillCopy::Driver},
                                    std::pair{m_archiveCopy, waybill::WaybillCopy::Archive}}) {
        if (!box->isChecked())
            continue;
        auto request = waybill::waybillCopyRequest(m_session.db(), m_waybillId, copy, m_session.currencyWord);
        if (!request) {
            waybillui::showError(m_prompter, request.message());
            // A failed request stops the loop, so the archive copy is not attempted if the driver
            // copy failed.
            return;
        }
        // The debtor and creditor labels are set from each copy's own request, just before that
        // copy is shown.
        const bool creditor = request->fields.value(QStringLiteral("No_Mande")).toString() == QStringLiteral("بستانکاري");
        const QString balance = request->fields.value(QStringLiteral("Mablag_Mande")).value<Money>().format();
        m_debtor->setText(creditor ? QString() : balance);
        m_creditor->setText(creditor ? balance : QString());
        m_show(request.value());
    }
}

} // namespace tavo::ui
