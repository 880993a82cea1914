#include "waybill/ui/frm_Daftar_Barname.h"

#include "waybill/WaybillPrint.h"
#include "widgets/CommandButton.h"
#include "widgets/FormKeys.h"
#include "widgets/FormParts.h"
#include "widgets/JalaliDateEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavo::ui {

using waybill::RegisterOption;

frm_Daftar_Barname::frm_Daftar_Barname(core::Session &session, core::Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_session(session), m_prompter(prompter)
{
    setObjectName(QStringLiteral("frm_Daftar_Barname"));
    setWindowTitle(QStringLiteral("  دفاتر بارنامه"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    m_show = waybillui::previewWindow(session, prompter, this);

    const waybill::RegisterFilter defaults = waybill::WaybillRegister::defaults();
    auto *group = new QGroupBox(QStringLiteral("انتخاب بارنامه ها"), this);
    auto *grid = new QGridLayout(group);
    grid->setVerticalSpacing(9);
    grid->setHorizontalSpacing(8);
    const char16_t *captions[] = {u"کليه بارنامه ها", u"بارنامه شماره", u"از تاريخ", u"از شماره"};
    for (int i = 0; i < 4; ++i) {
        m_options[std::size_t(i)] = new QRadioButton(QString::fromUtf16(captions[i]), group);
        m_options[std::size_t(i)]->setObjectName(QStringLiteral("Opt%1").arg(i + 1));
        grid->addWidget(m_options[std::size_t(i)], i, 0);
    }
    m_number = waybillui::digitBox(QStringLiteral("T1"), group);
    m_number->setText(defaults.number);
    m_from = new widgets::JalaliDateEdit(group);
    m_from->setObjectName(QStringLiteral("T2"));
    m_from->setDate(defaults.fromDate);
    m_to = new widgets::JalaliDateEdit(group);
    m_to->setObjectName(QStringLiteral("T3"));
    m_to->setDate(defaults.toDate);
    m_fromNumber = waybillui::digitBox(QStringLiteral("T4"), group);
    m_fromNumber->setText(defaults.fromNumber);
    m_toNumber = waybillui::digitBox(QStringLiteral("T5"), group);
    m_toNumber->setText(defaults.toNumber);
    grid->addWidget(m_number, 1, 1);
    grid->addWidget(m_from, 2, 1);
    grid->addWidget(widgets::fieldCaption(QStringLiteral("تا تاريخ"), group), 2, 2);
    grid->addWidget(m_to, 2, 3);
    grid->addWidget(m_fromNumber, 3, 1);
    grid->addWidget(widgets::fieldCaption(QStringLiteral("تا شماره"), group), 3, 2);
    grid->addWidget(m_toNumber, 3, 3);

    auto *print = widgets::commandButton(QStringLiteral("cmd_Print"), QStringLiteral("F2 تهيه گزارش"), this);
    auto *exit = widgets::commandButton(QStringLiteral("cmd_Exit"), QStringLiteral("خروج"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(print);
    buttons->addWidget(exit);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(group);
    layout->addLayout(buttons);

    widgets::setUpFormKeys(this, print, exit);
    connect(print, &QPushButton::clicked, this, &frm_Daftar_Barname::print);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    for (QRadioButton *option : m_options)
        connect(option, &QRadioButton::toggled, this, [this, option](bool on) {
            if (!on)
                return;
            enableBoxes();
            // The number options go to their first box with its text selected.
            QLineEdit *first = option == m_options[1] ? m_number : option == m_options[3] ? m_fromNumber : nullptr;
            if (first) {
                first->setFocus();
                QTimer::singleShot(0, first, &QLineEdit::selectAll);
            }
        });
    // This month's waybills unless the user chooses otherwise.
    m_options[std::size_t(RegisterOption::Dates)]->setChecked(true);
}

void frm_Daftar_Barname::enableBoxes()
{
    m_number->setEnabled(m_options[1]->isChecked());
    m_from->setEnabled(m_options[2]->isChecked());
    m_to->setEnabled(m_options[2]->isChecked());
    m_fromNumber->setEnabled(m_options[3]->isChecked());
    m_toNumber->setEnabled(m_options[3]->isChecked());
}

void frm_Daftar_Barname::chooseOption(RegisterOption option)
{
    m_options[std::size_t(option)]->setChecked(true);
}

waybill::RegisterFilter frm_Daftar_Barname::filter() const
{
    waybill::RegisterFilter f;
    for (int i = 0; i < 4; ++i)
        if (m_options[std::size_t(i)]->isChecked())
            f.option = RegisterOption(i);
    f.number = m_number->text();
    f.fromDate = m_from->date();
    f.toDate = m_to->date();
    f.fromNumber = m_fromNumber->text();
    f.toNumber = m_toNumber->text();
    return f;
}

void frm_Daftar_Barname::print()
{
    auto request = waybill::registerRequest(m_session.db(), filter());
    if (!request) {
        waybillui::showError(m_prompter, request.message());
        return;
    }
    m_show(request.value());
}

} // namespace tavo::ui
