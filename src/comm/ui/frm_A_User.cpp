/*
 * Lets the user choose one user and a period, then prints that user's activity report. The user
 * list comes from the same recipients query the message forms use. print reads the chosen ID, its
 * shown name and the period's option and boxes, builds the request with activityReport and hands
 * it to printReport.
 */
#include "comm/ui/frm_A_User.h"

#include "accounting/ui/ReportPrinting.h"
#include "comm/ActivityReport.h"
#include "comm/Messages.h"
#include "util/VisualText.h"
#include "widgets/FormKeys.h"
#include "widgets/FormParts.h"
#include "widgets/PeriodOptions.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavo::ui {

frm_A_User::frm_A_User(core::Session &session, core::Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_session(session), m_prompter(prompter)
{
    setObjectName(QStringLiteral("frm_A_User"));
    setWindowTitle(QStringLiteral("گزارش عملکرد کاربران"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);

    auto *userBox = new QGroupBox(QStringLiteral("کاربر"), this);
    auto *userRow = new QHBoxLayout(userBox);
    m_user = new QComboBox(userBox);
    m_user->setObjectName(QStringLiteral("Cbo_Users"));
    m_user->setMinimumWidth(240);
    userRow->addWidget(widgets::fieldCaption(QStringLiteral(": انتخاب کاربر مورد نظر"), userBox));
    userRow->addWidget(m_user, 1);

    m_period = new widgets::PeriodOptions(
        QStringLiteral("محدوده گزارش"),
        {QStringLiteral("نمايش کل عملکرد"), QStringLiteral("نمايش عملکرد در تاريخ"),
         QStringLiteral("نمايش عملکرد ما بين تاريخ هاي")},
        widgets::PeriodOptions::OneBox::Date, this);

    // reportRow supplies the confirm and cancel buttons; here the confirm button prints.
    const widgets::ConfirmRow buttons = widgets::reportRow(this);
    m_print = buttons.confirm;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 12);
    layout->setSpacing(12);
    layout->addWidget(userBox);
    layout->addWidget(m_period);
    layout->addLayout(buttons.row);

    connect(m_print, &QPushButton::clicked, this, &frm_A_User::print);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    widgets::setUpFormKeys(this, m_print, buttons.cancel);
    m_period->takeEnterKeys(m_print);

    // The users, each keeping its ID; a list that cannot be read leaves nothing to print.
    if (auto users = comm::Messages(session.db(), session.userId).recipients()) {
        for (const comm::MessageUser &u : users.value())
            m_user->addItem(visualtext::shown(u.name.trimmed()), u.id);
    } else {
        prompter.error(users.message());
    }
    // With no users, nothing is selected and print stays disabled; with any users, the first one
    // is chosen.
    m_user->setCurrentIndex(m_user->count() > 0 ? 0 : -1);
    m_print->setEnabled(m_user->count() > 0);
    m_user->setFocus();
    resize(560, 0);
}

void frm_A_User::print()
{
    // Nothing is printed without a chosen user, even when print is reached by a key.
    if (m_user->currentIndex() < 0)
        return;
    // The name passed is the combo's shown text, not the stored name.
    auto request = comm::activityReport(m_session.db(), m_user->currentData().toLongLong(), m_user->currentText(),
                                        m_period->option(), m_period->boxes());
    // A request that cannot be built is reported, and nothing is printed.
    if (!request) {
        m_prompter.error(request.message());
        return;
    }
    printReport(request.value(), m_session, m_prompter, this);
}

} // namespace tavo::ui
