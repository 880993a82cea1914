#include "waybill/ui/WaybillSelect.h"

#include "util/PersianWords.h"
#include "waybill/WaybillPrint.h"
#include "waybill/ui/frm_Barname_Add.h"
#include "widgets/FormKeys.h"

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

    m_box = waybillui::digitBox(QStringLiteral("T1"), this);
    m_box->setMinimumWidth(160);
    auto *row = new QHBoxLayout;
    row->addWidget(waybillui::caption(caption, this));
    row->addWidget(m_box, 1);

    auto *ok = waybillui::button(QStringLiteral("cmd_OK"), QStringLiteral(" تاييد"), this);
    auto *cancel = waybillui::button(QStringLiteral("cmd_Cancel"), QStringLiteral(" انصراف"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    m_rows = new QVBoxLayout(this);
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
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void WaybillSelectDialog::addBelow(QWidget *widget)
{
    m_rows->insertWidget(m_rows->count() - 1, widget);
}

frm_B_Select::frm_B_Select(core::Session &session, core::Prompter &prompter, QWidget *parent)
    : WaybillSelectDialog(QStringLiteral("frm_B_Select"), QStringLiteral(": شماره بارنامه"), session, prompter, parent)
{
    m_open = [this](const waybill::WaybillRef &ref) {
        frm_Barname_Edit editor(m_session, m_prompter, ref.waybillId, parentWidget());
        if (editor.isUsable())
            editor.exec();
    };
}

void frm_B_Select::choose()
{
    auto found = waybill::WaybillRegister(m_session.db()).findForEdit(m_box->text());
    if (!found) {
        waybillui::showError(m_prompter, found.message());
        return;
    }
    hide();
    m_open(found.value());
    accept();
}

frm_Barname_Select::frm_Barname_Select(core::Session &session, core::Prompter &prompter, QWidget *parent)
    : WaybillSelectDialog(QStringLiteral("frm_Barname_Select"), QStringLiteral(": شماره سند يا بارنامه"), session,
                          prompter, parent)
{
    m_show = waybillui::previewWindow(session, prompter, this);
    auto *figures = new QWidget(this);
    auto *row = new QHBoxLayout(figures);
    row->setContentsMargins(0, 0, 0, 0);
    m_amount = new QLabel(figures);
    m_amount->setObjectName(QStringLiteral("J_Adad"));
    m_words = new QLabel(figures);
    m_words->setObjectName(QStringLiteral("J_Hrof"));
    m_debtor = new QLabel(figures);
    m_debtor->setObjectName(QStringLiteral("lblBed"));
    m_creditor = new QLabel(figures);
    m_creditor->setObjectName(QStringLiteral("lblBes"));
    for (QLabel *l : {m_amount, m_words, m_debtor, m_creditor})
        row->addWidget(l);
    row->addStretch();
    addBelow(figures);
}

void frm_Barname_Select::choose()
{
    auto found = waybill::WaybillRegister(m_session.db()).findForReprint(m_box->text());
    if (!found) {
        waybillui::showError(m_prompter, found.message());
        return;
    }
    auto request = waybill::waybillCopyRequest(m_session.db(), found->waybillId, waybill::WaybillCopy::Driver,
                                               m_session.currencyWord);
    if (!request) {
        waybillui::showError(m_prompter, request.message());
        return;
    }
    const QVariantMap &f = request->fields;
    m_amount->setText(f.value(QStringLiteral("Jame_Kol")).value<Money>().format());
    m_words->setText(f.value(QStringLiteral("Mablag-Factor")).toString());
    const bool creditor = f.value(QStringLiteral("No_Mande")).toString() == QStringLiteral("بستانکاري");
    const QString balance = f.value(QStringLiteral("Mablag_Mande")).value<Money>().format();
    m_debtor->setText(creditor ? QString() : balance);
    m_creditor->setText(creditor ? balance : QString());
    m_show(request.value());
}

} // namespace tavo::ui
