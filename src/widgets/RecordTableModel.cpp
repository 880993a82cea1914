/*
 * Keeps a fixed list of columns and a row list that setRows replaces as a whole. data() finds the
 * row through at(), which answers null out of range, and reads the value under the column's key.
 * Money values show through format(); every other value shows as trimmed text through visualtext.
 * SheetValueRole gives the spreadsheet export the raw Money value, so amounts can stay numbers
 * there.
 */
#include "widgets/RecordTableModel.h"

#include "util/Money.h"
#include "util/VisualText.h"
#include "widgets/SheetExporter.h"

namespace tavo::widgets {

RecordTableModel::RecordTableModel(QList<RecordColumn> columns, QObject *parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns))
{
}

void RecordTableModel::setRows(QList<RecordRow> rows)
{
    // A model reset tells every view that all rows changed, so any index or row pointer taken
    // before the reset is stale.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

const RecordRow *RecordTableModel::at(int row) const
{
    // The pointer stays valid only until the next setRows.
    return row >= 0 && row < m_rows.size() ? &m_rows.at(row) : nullptr;
}

int RecordTableModel::rowOf(qint64 id) const
{
    // Linear search; with duplicate IDs the first row wins.
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).id == id)
            return i;
    return -1;
}

int RecordTableModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: no cell has child rows or columns.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RecordTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant RecordTableModel::data(const QModelIndex &index, int role) const
{
    const RecordRow *r = at(index.row());
    if (!r || index.column() < 0 || index.column() >= m_columns.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: {
        const RecordColumn &column = m_columns.at(index.column());
        // A key the row lacks gives an invalid QVariant, whose text is empty, so the cell shows
        // blank.
        const QVariant value = r->values.value(column.key);
        if (value.metaType() == QMetaType::fromType<Money>())
            return value.value<Money>().format();
        // Stored display copies start with a blank; the cell's alignment does that job here.
        const QString text = value.toString().trimmed();
        return column.leftToRight ? visualtext::leftToRight(text) : visualtext::shown(text);
    }
    case SheetValueRole: {
        const QVariant value = r->values.value(m_columns.at(index.column()).key);
        // Only Money values reach the sheet; any other value gives a null variant here.
        return value.metaType() == QMetaType::fromType<Money>() ? value : QVariant();
    }
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeading | Qt::AlignVCenter);   // the reading side: right in a right-to-left view
    default:
        return {};
    }
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers are hidden by the grid, so only horizontal sections get captions.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return visualtext::shown(m_columns.at(section).caption.trimmed());
    return {};
}

} // namespace tavo::widgets
