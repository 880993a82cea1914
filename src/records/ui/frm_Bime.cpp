#include "records/ui/frm_Bime.h"

#include "records/Drivers.h"
#include "util/VisualText.h"
#include "widgets/RecordTableModel.h"
#include "widgets/ScreenKeys.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tavo::ui {

InsuranceReminderWindow::InsuranceReminderWindow(records::Insurance kind, const QString &limit,
                                                 core::Session &session, QWidget *parent)
    : QDialog(parent)
{
    const bool hull = kind == records::Insurance::Hull;
    setObjectName(hull ? QStringLiteral("frm_Bime_Badane") : QStringLiteral("frm_Bime_Sales"));
    setWindowTitle(hull ? QStringLiteral("يادآوري بيمه بدنه") : QStringLiteral("يادآوري بيمه شخص ثالث"));
    setLayoutDirection(Qt::RightToLeft);
    resize(720, 420);

    if (auto due = records::insuranceDue(session.db(), kind, limit))
        m_due = std::move(due).value();

    auto *heading = new QLabel(
        visualtext::shown(records::insuranceHeading(kind, records::reminderDays(session.db(), kind))), this);
    heading->setObjectName(QStringLiteral("LName"));
    heading->setStyleSheet(QStringLiteral("font-weight: bold; color: #8a1c1c;"));
    heading->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_model = new widgets::RecordTableModel({{QStringLiteral("name"), QStringLiteral(" نام راننده")},
                                             {QStringLiteral("vehicle"), QStringLiteral(" نام وسيله نقليه")},
                                             {QStringLiteral("plate"), QStringLiteral(" شماره ماشين")},
                                             {QStringLiteral("expiry"), QStringLiteral("  تاريخ اتمام")}},
                                            this);
    QList<widgets::RecordRow> rows;
    for (const records::InsuranceDue &d : m_due)
        rows.append({d.id,
                     {{QStringLiteral("name"), d.name},
                      {QStringLiteral("vehicle"), d.vehicle},
                      {QStringLiteral("plate"), records::plateView(d.plate)},
                      {QStringLiteral("expiry"), d.expiry}}});
    m_model->setRows(std::move(rows));

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DataGrid"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setAlternatingRowColors(true);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 10);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    auto *count = new QLabel(QString::number(m_due.size()), this);
    count->setObjectName(QStringLiteral("LCount"));
    auto *exit = new QPushButton(QStringLiteral("خروج"), this);
    exit->setObjectName(QStringLiteral("cmd_Exit"));
    exit->setMinimumWidth(100);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    widgets::setUpListKeys(this, m_grid, {.exit = exit});

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(visualtext::shown(QStringLiteral(": تعداد")), this));
    bottom->addWidget(count);
    bottom->addStretch();
    bottom->addWidget(exit);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottom);
    exit->setFocus();
}

} // namespace tavo::ui
