#include "widgets/PickerDialog.h"

#include "util/VisualText.h"
#include "widgets/CommandButton.h"
#include "widgets/GridRows.h"
#include "widgets/InputRules.h"
#include "widgets/RecordGrid.h"
#include "widgets/ScreenKeys.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace tavo::widgets {

PickerDialog::PickerDialog(const QString &formName, const QString &title, QList<widgets::RecordColumn> columns,
                           QWidget *parent)
    : QDialog(parent)
{
    setObjectName(formName);
    setWindowTitle(title);
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    resize(520, 480);

    m_boxes = new QHBoxLayout;
    m_model = new widgets::RecordTableModel(std::move(columns), this);
    m_grid = widgets::newRecordGrid(m_model, this);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    widgets::onRowChosen(m_grid, [this] { chooseCurrent(); });

    m_exit = widgets::commandButton(QStringLiteral("cmd_Exit"), QStringLiteral("خروج  (Esc)"), this);
    m_exit->setFocusPolicy(Qt::NoFocus);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_exit);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_boxes);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottom);

    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
}

QLineEdit *PickerDialog::addSearchBox(const QString &name, const QString &caption)
{
    auto *box = new QLineEdit(this);
    box->setObjectName(name);
    box->setClearButtonEnabled(true);
    widgets::refuseApostrophe(box);
    widgets::onEnterKey(box, [this] { m_grid->setFocus(); });
    m_boxes->addWidget(new QLabel(visualtext::shown(caption), this));
    m_boxes->addWidget(box, 1);
    return box;
}

void PickerDialog::focusBox(QLineEdit *box)
{
    box->setFocus();
    box->selectAll();
}

void PickerDialog::showIndexes(const QList<int> &indexes)
{
    m_shown = indexes;
    QList<widgets::RecordRow> rows;
    rows.reserve(indexes.size());
    for (int i : indexes)
        rows.append(rowValues(i));
    m_model->setRows(std::move(rows));
    if (!m_shown.isEmpty())
        widgets::selectGridRow(m_grid, 0);
}

bool PickerDialog::chooseCurrent()
{
    const int row = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : (m_shown.isEmpty() ? -1 : 0);
    if (row < 0 || row >= m_shown.size())
        return false;
    m_chosen = m_shown.at(row);
    accept();
    return true;
}

} // namespace tavo::widgets
