#pragma once
// The grid of the account list: every account held once in a folded index, showing the rows that
// the current search and sort leave, so a keystroke never goes back to the database.
#include "accounting/AccountSearch.h"

#include <QAbstractTableModel>

namespace tavo::ui {

class AccountListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Replaces every account (after a load, an add or an edit) and applies the current view again.
    void setAccounts(std::vector<accounting::AccountRow> rows);
    // Shows the rows whose field contains the text, in the chosen order.
    void setView(accounting::AccountSearchField field, const QString &text, accounting::AccountSort sort);

    const accounting::AccountRow *at(int row) const;
    // The grid row of an account, or -1 when the current search hides it.
    int rowOf(qint64 id) const;
    // The rows shown, in their order, as the printed list takes them.
    QVariantList reportRows() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void apply();

    accounting::AccountIndex m_index;
    std::vector<int> m_visible;
    accounting::AccountSearchField m_field = accounting::AccountSearchField::Code;
    QString m_text;
    accounting::AccountSort m_sort = accounting::AccountSort::None;
};

} // namespace tavo::ui
