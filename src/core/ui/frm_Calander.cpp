#include "core/ui/frm_Calander.h"

#include "core/Occasions.h"
#include "widgets/JalaliCalendarWidget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavo::ui {

frm_Calander::frm_Calander(core::Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("frm_Calander"));
    setWindowTitle(QStringLiteral("تقويم"));

    m_calendar = new widgets::JalaliCalendarWidget(this);
    if (auto holidays = core::occasions::holidays(session.db()))
        m_calendar->setHolidays(holidays.value());

    auto *occasionBox = new QFrame(this);
    occasionBox->setObjectName(QStringLiteral("fraMonasebat"));
    occasionBox->setStyleSheet(QStringLiteral("#fraMonasebat { background: #f3f6fa; border: 1px solid #d5dce4; "
                                              "border-radius: 4px; }"));
    m_title = new QLabel(QStringLiteral("مناسبت :"), occasionBox);
    m_title->setObjectName(QStringLiteral("LOnvan"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_occasion = new QLabel(occasionBox);
    m_occasion->setObjectName(QStringLiteral("LMonasebat"));
    m_occasion->setWordWrap(true);
    auto *occasionLayout = new QHBoxLayout(occasionBox);
    occasionLayout->addWidget(m_title, 0, Qt::AlignTop);
    occasionLayout->addWidget(m_occasion, 1);
    occasionBox->setMinimumHeight(48);
    // A day without an occasion leaves the place empty, so the calendar does not jump.
    QSizePolicy keep = occasionBox->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    occasionBox->setSizePolicy(keep);
    m_occasionBox = occasionBox;

    auto *exit = new QPushButton(QStringLiteral("خروج"), this);
    exit->setObjectName(QStringLiteral("cmd_Exit"));
    exit->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(exit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_calendar, 1);
    layout->addWidget(occasionBox);
    layout->addLayout(buttons);
    resize(380, 420);

    connect(m_calendar, &widgets::JalaliCalendarWidget::selectionChanged, this, &frm_Calander::showOccasion);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    m_calendar->setSelectedDate(modDate::today());
    showOccasion(m_calendar->selectedDate());
    m_calendar->setFocus();
}

void frm_Calander::showOccasion(const QString &date)
{
    auto occasion = core::occasions::on(m_session.db(), date);
    const QString text = occasion ? occasion.value() : QString();
    m_occasion->setText(text);
    m_title->setVisible(!text.isEmpty());
    m_occasion->setVisible(!text.isEmpty());
    m_occasionBox->setVisible(!text.isEmpty());
}

} // namespace tavo::ui
