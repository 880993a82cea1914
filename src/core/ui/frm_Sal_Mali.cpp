#include "core/ui/frm_Sal_Mali.h"

#include "core/ui/frm_New_SalMali.h"
#include "widgets/RecordGrid.h"
#include "widgets/ScreenKeys.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tavo::ui {

namespace {

QVariant yearCell(const core::FiscalYearEntry &e, int column, int role)
{
    if (role == Qt::DisplayRole)
        return column == 0 ? e.yearView : e.defaultView;
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role == Qt::FontRole && e.isDefault()) {
        QFont f;
        f.setBold(true);
        return f;
    }
    return {};
}

} // namespace

frm_Sal_Mali::frm_Sal_Mali(db::Database &settings, core::Session &session, core::Prompter &prompter,
                           QWidget *parent)
    : QDialog(parent), m_settings(settings), m_list(settings, session.folder()), m_session(session), m_prompter(prompter)
{
    setObjectName(QStringLiteral("frm_Sal_Mali"));
    setWindowTitle(QStringLiteral("سال هاي مالي"));
    resize(560, 360);
    m_model = new FiscalYearModel({QStringLiteral("سال مالي"), QStringLiteral("وضعيت")}, yearCell, this);
    m_grid = widgets::newRecordGrid(m_model, this, {.stripes = false, .roomyRows = false});
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    m_add = new QPushButton(QStringLiteral("سال مالي جديد"), this);
    m_add->setObjectName(QStringLiteral("cmd_Add"));
    m_default = new QPushButton(QStringLiteral("پيش فرض"), this);
    m_default->setObjectName(QStringLiteral("cmd_Default"));
    m_delete = new QPushButton(QStringLiteral("حذف"), this);
    m_delete->setObjectName(QStringLiteral("cmd_Del"));
    auto *close = new QPushButton(QStringLiteral("بستن"), this);
    close->setObjectName(QStringLiteral("cmd_Exit"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_default);
    buttons->addWidget(m_delete);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("سال مالي پيش فرض در اجراي بعدي نرم افزار باز مي شود."), this));
    layout->addWidget(m_grid);
    layout->addLayout(buttons);

    connect(m_add, &QPushButton::clicked, this, &frm_Sal_Mali::openNewYear);
    connect(m_default, &QPushButton::clicked, this, &frm_Sal_Mali::makeDefault);
    connect(m_delete, &QPushButton::clicked, this, &frm_Sal_Mali::deleteYear);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    widgets::setUpListKeys(this, m_grid, {.add = m_add, .remove = m_delete, .exit = close});
    reload();
}

void frm_Sal_Mali::reload(qint64 selectId)
{
    auto years = m_list.years();
    m_model->setItems(years ? years.value() : QList<core::FiscalYearEntry>());
    if (m_model->rowCount() > 0)
        widgets::selectGridRow(m_grid, std::max(m_model->rowOf(selectId), 0));
    updateButtons();
}

void frm_Sal_Mali::updateButtons()
{
    const bool rows = m_model->rowCount() > 0;
    m_add->setEnabled(!m_session.closedYear);
    m_delete->setEnabled(rows && !m_session.closedYear);
    m_default->setEnabled(rows);
}

const core::FiscalYearEntry *frm_Sal_Mali::selected() const
{
    const QModelIndexList rows = m_grid->selectionModel()->selectedRows();
    if (!rows.isEmpty())
        return m_model->at(rows.first().row());
    const QModelIndex current = m_grid->currentIndex();
    return current.isValid() ? m_model->at(current.row()) : nullptr;
}

void frm_Sal_Mali::makeDefault()
{
    const auto *entry = selected();
    if (!entry)
        return;
    if (entry->isDefault()) {
        m_prompter.notice(core::FiscalYearList::alreadyDefaultMessage());
        return;
    }
    if (!m_prompter.ask(QStringLiteral("تغيير سال مالي"), core::FiscalYearList::defaultQuestion(entry->year)))
        return;
    const core::FiscalYearEntry chosen = *entry;
    if (Status s = m_list.makeDefault(chosen); !s) {
        m_prompter.error(s.message());
        return;
    }
    m_prompter.notice(core::FiscalYearList::defaultChangedMessage());
    Q_EMIT restartRequired();
}

void frm_Sal_Mali::openNewYear()
{
    frm_New_SalMali newYear(m_settings, m_session, m_prompter, this);
    connect(&newYear, &frm_New_SalMali::yearCreated, this, &frm_Sal_Mali::restartRequired);
    newYear.exec();
}

void frm_Sal_Mali::deleteYear()
{
    const auto *entry = selected();
    if (!entry)
        return;
    if (!m_prompter.askBeforeLosing(QStringLiteral("حذف سال مالي"), core::FiscalYearList::deleteQuestion()))
        return;
    const core::FiscalYearEntry chosen = *entry;
    if (const QString refusal = core::FiscalYearList::deleteRefusal(chosen, m_session.fiscalYear); !refusal.isEmpty()) {
        m_prompter.warning(refusal);
        return;
    }
    if (Status s = m_list.remove(chosen); !s) {
        m_prompter.error(s.message());
        reload(chosen.id);
        return;
    }
    reload();
}

} // namespace tavo::ui
