#pragma once
// A read-only grid model over a list of items, one row an item, under fixed column headers. What
// a cell shows comes from the screen's cell function: (item, column, role) -> value, an empty
// QVariant for nothing.
#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <functional>

namespace tavo::widgets {

template <typename Item>
class ItemListModel : public QAbstractTableModel {
public:
    using Cell = std::function<QVariant(const Item &item, int column, int role)>;

    ItemListModel(QStringList headers, Cell cell, QObject *parent = nullptr)
        : QAbstractTableModel(parent), m_headers(std::move(headers)), m_cell(std::move(cell))
    {
    }

    void setItems(QList<Item> items)
    {
        beginResetModel();
        m_items = std::move(items);
        endResetModel();
    }
    const QList<Item> &items() const { return m_items; }
    // The item of a row, null for a row outside the list.
    const Item *at(int row) const { return row >= 0 && row < m_items.size() ? &m_items.at(row) : nullptr; }
    // The row of the item with this id (for items that have one), or -1.
    int rowOf(qint64 id) const
    {
        for (int i = 0; i < m_items.size(); ++i)
            if (m_items.at(i).id == id)
                return i;
        return -1;
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_items.size()); }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_headers.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const Item *item = at(index.row());
        return item ? m_cell(*item, index.column(), role) : QVariant();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_headers.size())
            return {};
        return m_headers.at(section);
    }

private:
    QStringList m_headers;
    Cell m_cell;
    QList<Item> m_items;
};

} // namespace tavo::widgets
