#include "widgets/NavigationBar.h"

#include "widgets/GridRows.h"

#include <QAbstractItemModel>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>

namespace tavo::widgets {

namespace {
QPushButton *navButton(const QString &name, const QString &caption, const QString &tip, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->setStyleSheet(QStringLiteral("min-width: 36px; padding: 4px 8px;"));
    return b;
}
} // namespace

NavigationBar::NavigationBar(QTableView *grid, QWidget *parent) : QWidget(parent), m_grid(grid)
{
    // In a right-to-left window the first row's button stands rightmost, as the text reads.
    m_first = navButton(QStringLiteral("cmd_BOF"), QStringLiteral("⏮"), QStringLiteral("اولين"), this);
    m_previous = navButton(QStringLiteral("cmd_Pre"), QStringLiteral("◀"), QStringLiteral("قبلي"), this);
    m_next = navButton(QStringLiteral("cmd_Next"), QStringLiteral("▶"), QStringLiteral("بعدي"), this);
    m_last = navButton(QStringLiteral("cmd_EOF"), QStringLiteral("⏭"), QStringLiteral("آخرين"), this);
    if (layoutDirection() == Qt::RightToLeft) {
        m_first->setText(QStringLiteral("⏭"));
        m_previous->setText(QStringLiteral("▶"));
        m_next->setText(QStringLiteral("◀"));
        m_last->setText(QStringLiteral("⏮"));
    }
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (QPushButton *b : {m_first, m_previous, m_next, m_last})
        layout->addWidget(b);

    connect(m_first, &QPushButton::clicked, this, [this] { moveTo(0); });
    connect(m_previous, &QPushButton::clicked, this, [this] { moveTo(m_grid->currentIndex().row() - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { moveTo(m_grid->currentIndex().row() + 1); });
    connect(m_last, &QPushButton::clicked, this, [this] { moveTo(m_grid->model()->rowCount() - 1); });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &NavigationBar::updateButtons);
    connect(m_grid->model(), &QAbstractItemModel::modelReset, this, &NavigationBar::updateButtons);
    updateButtons();
}

void NavigationBar::moveTo(int row)
{
    const int count = m_grid->model()->rowCount();
    if (count == 0)
        return;
    row = std::clamp(row, 0, count - 1);
    selectGridRow(m_grid, row);
    updateButtons();
}

void NavigationBar::updateButtons()
{
    const int count = m_grid->model()->rowCount();
    const int row = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : -1;
    m_first->setEnabled(count > 0 && row > 0);
    m_previous->setEnabled(count > 0 && row > 0);
    m_next->setEnabled(count > 0 && row < count - 1);
    m_last->setEnabled(count > 0 && row < count - 1);
}

} // namespace tavo::widgets
