/*
 * Small modal selection dialogs built on a shared frame: a digits-only box, an OK and Cancel row,
 * and Enter routed to the subclass's choose. frm_B_Select looks a number up with findForEdit and
 * hands the result to a replaceable opener, which by default opens the editing screen.
 * frm_Barname_Select looks a number up with findForReprint and builds the driver copy request. It
 * fills a figures panel from that request's fields and passes the request to a replaceable shower,
 * which by default is the preview window. Editing the box hides the figures again, so they only
 * ever describe the last successful choice.
 */
#include "waybill/ui/WaybillSelect.h"

#include "util/PersianWords.h"
#include "util/VisualText.h"
#include "waybill/WaybillPrint.h"
#include "waybill/ui/frm_Barname_Add.h"
#include "widgets/CommandButton.h"
#include "widgets/FormKeys.h"
#include "widgets/FormParts.h"
#include "widgets/WrapLabel.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavo::ui {

WaybillSelectDialog::WaybillSelectDialog(const QString &formName, const QString &caption, core::Session &session,
                                         core::Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_session(session), m_prompter(prompter)
{
    setObjectName(formName);
    setWindowTitle(QStringLiteral("  انتخاب بارنامه"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);

    // T1 takes digits only and reads left to right, as digitBox in the shared parts arranges.
    m_box = waybillui::digitBox(QStringLiteral("T1"), this);
    m_box->setMinimumWidth(160);
    auto *row = new QHBoxLayout;
    row->addWidget(widgets::fieldCaption(caption, this));
    row->addWidget(m_box, 1);

    auto *ok = widgets::commandButton(QStringLiteral("cmd_OK"), QStringLiteral(" تاييد"), this);
    auto *cancel = widgets::commandButton(QStringLiteral("cmd_Cancel"), QStringLiteral(" انصراف"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    m_rows = new QVBoxLayout(this);
    // With a fixed size constraint, the dialog grows and shrinks when the figures panel is shown
    // or hidden.
    m_rows->setSizeConstraint(QLayout::SetFixedSize);
    m_rows->addLayout(row);
    m_rows->addLayout(buttons);

    widgets::setUpFormKeys(this, ok, cancel);
    // Enter in the box chooses (this filter runs before the form's Enter-moves-on).
    m_box->installEventFilter(this);
    connect(ok, &QPushButton::clicked, this, [this] { choose(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool WaybillSelectDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_box && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter is consumed here, so the form's Enter-moves-on never sees it while the focus is in
        // the box.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void WaybillSelectDialog::addBelow(QWidget *widget)
{
    // The new widget goes before the last item, which is the buttons row. For example, with rows
    // [caption row, buttons] the count is 2 and the insert lands at index 1, between the box and
    // the buttons.
    m_rows->insertWidget(m_rows->count() - 1, widget);
}

frm_B_Select::frm_B_Select(core::Session &session, core::Prompter &prompter, QWidget *parent)
    : WaybillSelectDialog(QStringLiteral("frm_B_Select"), QStringLiteral(": شماره بارنامه"), session, prompter, parent)
{
    // This is the default opener; setEditorOpener can replace it. The editor is parented to this
    // dialog's parent rather than to the dialog, which is accepted right after it returns.
    m_open = [this](const waybill::WaybillRef &ref) {
        frm_Barname_Edit editor(m_session, m_prompter, ref.waybillId, parentWidget());
        if (editor.isUsable())
            editor.exec();
    };
}

void frm_B_Select::choose()
{
    auto found = waybill::WaybillRegister(m_session.db()).findForEdit(m_box->text());
    // On failure the dialog stays open with the typed number, so the user can correct it.
    if (!found) {
        waybillui::showError(m_prompter, found.message());
        return;
    }
    // The selection dialog is hidden before the modal editor runs, so only the editor is on
    // screen. It is accepted once the editor closes.
    hide();
    m_open(found.value());
    accept();
}

frm_Barname_Select::frm_Barname_Select(core::Session &session, core::Prompter &prompter, QWidget *parent)
    : WaybillSelectDialog(QStringLiteral("frm_Barname_Select"), QStringLiteral(": شماره سند يا بارنامه"), session,
                          prompter, parent)
{
    // This is the default shower; setReportShower can replace it.
    m_show = waybillui::previewWindow(session, prompter, this);
    // What was found, shown once a waybill has been chosen: its total, in words, and the
    // customer's balance as debtor or creditor.
    m_figures = new QWidget(this);
    m_figureRows = new QFormLayout(m_figures);
    m_figureRows->setContentsMargins(0, 4, 0, 4);
    m_found = new QLabel(m_figures);
    m_found->setObjectName(QStringLiteral("lblFound"));
    m_amount = new QLabel(m_figures);
    m_amount->setObjectName(QStringLiteral("J_Adad"));
    // A long amount in words wraps instead of being cut off.
    m_words = new widgets::WrapLabel(360, m_figures);
    m_words->setObjectName(QStringLiteral("J_Hrof"));
    m_debtor = new QLabel(m_figures);
    m_debtor->setObjectName(QStringLiteral("lblBed"));
    m_creditor = new QLabel(m_figures);
    m_creditor->setObjectName(QStringLiteral("lblBes"));
    for (const auto &[caption, value] : {std::pair{QStringLiteral(": بارنامه"), m_found},
                                         std::pair{QStringLiteral(": جمع کل"), m_amount},
                                         std::pair{QStringLiteral(": به حروف"), m_words},
                                         std::pair{QStringLiteral(": مانده بدهکار"), m_debtor},
                                         std::pair{QStringLiteral(": مانده بستانکار"), m_creditor}})
        m_figureRows->addRow(widgets::fieldCaption(caption, m_figures), value);
    for (QLabel *l : {m_found, m_amount, m_debtor, m_creditor})
        l->setStyleSheet(QStringLiteral("font-weight: bold;"));
    // Amounts and numbers read left to right and stand beside their captions, at the right of
    // their cells.
    for (QLabel *l : {m_found, m_amount, m_debtor, m_creditor})
        l->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    m_figures->hide();
    // The panel starts hidden and sits between the number row and the buttons, so the dialog's
    // fixed size only grows once a waybill has been found.
    addBelow(m_figures);
    // A number being typed is not yet the waybill shown.
    connect(m_box, &QLineEdit::textEdited, this, &frm_Barname_Select::clearFigures);
}

void frm_Barname_Select::clearFigures()
{
    for (QLabel *l : {m_found, m_amount, m_words, m_debtor, m_creditor})
        l->clear();
    m_figures->hide();
}

void frm_Barname_Select::choose()
{
    // The figures of an earlier waybill never stand beside a number that found nothing.
    clearFigures();
    // Any earlier figures are cleared above before the lookup, so a failed lookup leaves the panel
    // hidden.
    auto found = waybill::WaybillRegister(m_session.db()).findForReprint(m_box->text());
    if (!found) {
        waybillui::showError(m_prompter, found.message());
        return;
    }
    // The driver copy request already carries the figures the panel needs, so the same request is
    // both read for the labels and passed to the preview.
    auto request = waybill::waybillCopyRequest(m_session.db(), found->waybillId, waybill::WaybillCopy::Driver,
                                               m_session.currencyWord);
    if (!request) {
        waybillui::showError(m_prompter, request.message());
        return;
    }
    const QVariantMap &f = request->fields;
    const QString voucher = f.value(QStringLiteral("Sanad_ID")).toString();
    // If Sanad_ID is empty, only the waybill number is shown. Otherwise the voucher follows in
    // parentheses; for example, ID_Barname 1205 with Sanad_ID 88 gives the number 1205 followed by
    // "(سند 88)".
    m_found->setText(visualtext::leftToRight(f.value(QStringLiteral("ID_Barname")).toString())
                     + (voucher.isEmpty() ? QString() : QStringLiteral("  (سند %1)").arg(visualtext::leftToRight(voucher))));
    m_amount->setText(f.value(QStringLiteral("Jame_Kol")).value<Money>().format());
    m_words->setText(f.value(QStringLiteral("Mablag-Factor")).toString());
    // Only the matching balance row is filled and made visible. A No_Mande of "بستانکاري" puts the
    // amount under the creditor caption; any other value puts it under the debtor caption.
    const bool creditor = f.value(QStringLiteral("No_Mande")).toString() == QStringLiteral("بستانکاري");
    const QString balance = f.value(QStringLiteral("Mablag_Mande")).value<Money>().format();
    m_debtor->setText(creditor ? QString() : balance);
    m_creditor->setText(creditor ? balance : QString());
    m_figureRows->setRowVisible(m_debtor, !creditor);
    m_figureRows->setRowVisible(m_creditor, creditor);
    m_figures->show();
    m_show(request.value());
}

} // namespace tavo::ui
