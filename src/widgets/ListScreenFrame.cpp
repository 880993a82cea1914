#include "widgets/ListScreenFrame.h"

#include "util/VisualText.h"
#include "widgets/NavigationBar.h"
#include "widgets/RecordGrid.h"
#include "widgets/ScreenKeys.h"
#include "widgets/SheetExporter.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavo::widgets {

QLineEdit *ListScreenFrame::addFindBox(QWidget *parent)
{
    m_find = new QLineEdit(parent);
    m_find->setObjectName(QStringLiteral("TFind"));
    m_find->setClearButtonEnabled(true);
    onEnterKey(m_find, [this] { goToGrid(); });
    return m_find;
}

QTableView *ListScreenFrame::addGrid(QAbstractItemModel *model)
{
    m_grid = newRecordGrid(model, m_screen);
    m_navigation = new NavigationBar(m_grid, m_screen);
    return m_grid;
}

QHBoxLayout *ListScreenFrame::commandRow(const QList<QPushButton *> &commands, const QString &countCaption,
                                         QPushButton *exit, ExitPlace exitPlace)
{
    m_count = new QLabel(m_screen);
    m_count->setObjectName(QStringLiteral("LCount"));

    auto *row = new QHBoxLayout;
    for (QPushButton *b : commands)
        row->addWidget(b);
    row->addWidget(sheetExportButton(m_screen, [this] {
        exportSheet(m_screen, m_prompter, sheetOfGrid(*m_grid->model(), m_screen->windowTitle()));
    }));
    row->addStretch();
    if (!countCaption.isEmpty()) {
        row->addWidget(new QLabel(visualtext::shown(countCaption), m_screen));
        m_count->setMinimumWidth(40);   // the bare number: room for it to grow without the row moving
    }
    row->addWidget(m_count);
    row->addSpacing(12);
    row->addWidget(m_navigation);
    if (exitPlace == ExitPlace::AtTheEnd)
        row->addStretch();
    else
        row->addSpacing(12);
    row->addWidget(exit);
    m_exit = exit;
    QObject::connect(exit, &QPushButton::clicked, m_screen, &QDialog::reject);
    return row;
}

QVBoxLayout *ListScreenFrame::layOut(QLayout *searchArea, QLayout *commandRow)
{
    auto *layout = new QVBoxLayout(m_screen);
    layout->addLayout(searchArea);
    layout->addWidget(m_grid, 1);
    layout->addLayout(commandRow);
    return layout;
}

void ListScreenFrame::setUpKeys(ListCommands commands)
{
    commands.find = m_find;
    commands.exit = m_exit;
    setUpListKeys(m_screen, m_grid, commands);
}

void ListScreenFrame::goToGrid()
{
    m_grid->setFocus();
    if (!m_grid->currentIndex().isValid() && m_grid->model()->rowCount() > 0)
        selectGridRow(m_grid, 0);
}

} // namespace tavo::widgets
