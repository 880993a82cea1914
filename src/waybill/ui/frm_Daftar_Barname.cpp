#include "waybill/ui/frm_Daftar_Barname.h"

#include "waybill/WaybillPrint.h"
#include "widgets/CommandButton.h"
#include "widgets/FormKeys.h"
#include "widgets/PeriodOptions.h"

#include <QHBoxLayout>
#include <QPushButton>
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

    m_options = new widgets::PeriodOptions(
        QStringLiteral("انتخاب بارنامه ها"),
        {QStringLiteral("(F9) کليه بارنامه ها"), QStringLiteral("(F10) بارنامه شماره"), QStringLiteral("(F11) از تاريخ"),
         QStringLiteral("(F12) از شماره")},
        widgets::PeriodOptions::OneBox::Number, this);

    auto *print = widgets::commandButton(QStringLiteral("cmd_Print"), QStringLiteral("F2 تهيه گزارش"), this);
    auto *exit = widgets::commandButton(QStringLiteral("cmd_Exit"), QStringLiteral("خروج"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(print);
    buttons->addWidget(exit);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_options);
    layout->addLayout(buttons);

    widgets::setUpFormKeys(this, print, exit);
    connect(print, &QPushButton::clicked, this, &frm_Daftar_Barname::print);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    m_options->takeEnterKeys(print);
    // This month's waybills unless the user chooses otherwise.
    m_options->choose(PeriodOption::Dates);
}

void frm_Daftar_Barname::chooseOption(RegisterOption option)
{
    m_options->choose(waybill::periodOf(option));
}

waybill::RegisterFilter frm_Daftar_Barname::filter() const
{
    waybill::RegisterFilter f;
    f.option = waybill::rangeOf(m_options->option());
    static_cast<waybill::WaybillRangeBoxes &>(f) = waybill::rangeBoxes(m_options->boxes());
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
