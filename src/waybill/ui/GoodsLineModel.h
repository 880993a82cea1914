#pragma once
// The goods grid of the entry and editing screens: the lines of one waybill with the columns
// goods name, count, unit and weight. Only count and weight are editable. Lines added, changed and
// removed are kept here until the screen's Confirm writes them with the rest of the waybill. The
// editor takes digits only (and one decimal point for the weight).
#include "waybill/Waybills.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

namespace tavo::ui {

class GoodsLineModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Name = 0, Count = 1, Unit = 2, Weight = 3 };

    GoodsLineModel(waybill::Waybills &store, QObject *parent = nullptr);

    // Reads the stored lines of the waybill.
    Status load(qint64 waybillId);
    const std::vector<waybill::GoodsLine> &lines() const { return m_lines; }
    const waybill::GoodsLine *line(int row) const;
    // A line for the chosen goods at the end, with count and weight 0; its row.
    int append(const waybill::GoodsChoice &goods);
    void removeLine(int row);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

Q_SIGNALS:
    // A count or weight was changed.
    void lineEdited();

private:
    waybill::Waybills &m_store;
    std::vector<waybill::GoodsLine> m_lines;
};

// The editor of the count and weight cells.
class GoodsAmountDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace tavo::ui
