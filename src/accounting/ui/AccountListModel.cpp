#include "accounting/ui/AccountListModel.h"

#include "util/TextFold.h"
#include "util/VisualText.h"

namespace tavo::ui {

using accounting::AccountRow;

void AccountListModel::setAccounts(std::vector<AccountRow> rows)
{
    m_index.reset(std::move(rows));
    apply();
}

void AccountListModel::setView(accounting::AccountSearchField field, const QString &text, accounting::AccountSort sort)
{
    m_field = field;
    m_text = text;
    m_sort = sort;
    apply();
}

void AccountListModel::apply()
{
    beginResetModel();
    m_visible = m_index.filter(m_field, m_text, m_sort);
    endResetModel();
}

const AccountRow *AccountListModel::at(int row) const
{
    return row >= 0 && row < int(m_visible.size()) ? &m_index.row(m_visible[std::size_t(row)]) : nullptr;
}

int AccountListModel::rowOf(qint64 id) const
{
    for (std::size_t i = 0; i < m_visible.size(); ++i)
        if (m_index.row(m_visible[i]).id == id)
            return int(i);
    return -1;
}

QVariantList AccountListModel::reportRows() const
{
    QVariantList out;
    out.reserve(qsizetype(m_visible.size()));
    for (int r : m_visible)
        out.append(m_index.row(r).reportRow());
    return out;
}

int AccountListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_visible.size());
}

int AccountListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant AccountListModel::data(const QModelIndex &index, int role) const
{
    const AccountRow *r = at(index.row());
    if (!r)
        return {};
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 0: return r->codeView();
        case 1: return textfold::trimmedView(r->fullName);
        case 2: return textfold::trimmedView(r->address);
        case 3: return visualtext::leftToRight(r->mobile.trimmed());
        }
    }
    if (role == Qt::TextAlignmentRole)
        // Every text starts at the right edge, telephone numbers too.
        return int(index.column() == 0 ? Qt::AlignCenter : (Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter));
    return {};
}

QVariant AccountListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const QStringList captions = {QStringLiteral("کد طرف حساب"), QStringLiteral("نام و نام خانوادگي"),
                                         QStringLiteral("آدرس"), QStringLiteral("تلفن همراه")};
    return captions.value(section);
}

} // namespace tavo::ui
