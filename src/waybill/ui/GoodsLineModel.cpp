/*
 * Serves a waybill's goods lines as a four-column table that is loaded from the store and then
 * kept only in memory. Rows are appended and removed here without writing to the store, and count
 * and weight are edited in place. Each real change to an amount emits lineEdited.
 * GoodsAmountDelegate limits what can be typed into those two cells to digits and, for weight, one
 * decimal separator.
 */
#include "waybill/ui/GoodsLineModel.h"

#include "util/TextFold.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace tavo::ui {

namespace {

// Fifteen significant digits with 'g' show 2.5 as "2.5", with no trailing zeros and no long binary
// tail.
QString weightText(double weight)
{
    return QString::number(weight, 'g', 15);
}

} // namespace

GoodsLineModel::GoodsLineModel(waybill::Waybills &store, QObject *parent) : QAbstractTableModel(parent), m_store(store) {}

// On a failed read the model keeps the lines it already had.
Status GoodsLineModel::load(qint64 waybillId)
{
    auto lines = m_store.lines(waybillId);
    if (!lines)
        return lines.status();
    beginResetModel();
    m_lines = std::move(lines).value();
    endResetModel();
    return Status::success();
}

const waybill::GoodsLine *GoodsLineModel::line(int row) const
{
    // Returns null outside the range, so callers use it as their bounds check.
    return row >= 0 && row < int(m_lines.size()) ? &m_lines[std::size_t(row)] : nullptr;
}

int GoodsLineModel::append(const waybill::GoodsChoice &goods)
{
    waybill::GoodsLine l;
    l.radif = m_lines.empty() ? 1 : m_lines.back().radif + 1;
    l.goodsId = goods.id;
    l.goodsName = goods.name;
    l.unit = goods.unit;
    const int row = int(m_lines.size());
    beginInsertRows({}, row, row);
    m_lines.push_back(l);
    endInsertRows();
    return row;
}

void GoodsLineModel::removeLine(int row)
{
    if (!line(row))
        return;
    beginRemoveRows({}, row, row);
    m_lines.erase(m_lines.begin() + row);
    endRemoveRows();
}

int GoodsLineModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

int GoodsLineModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant GoodsLineModel::data(const QModelIndex &index, int role) const
{
    const waybill::GoodsLine *l = line(index.row());
    if (!l)
        return {};
    if (role == Qt::TextAlignmentRole)
        return index.column() == Name ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant(Qt::AlignCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case Name:
        return l->goodsName.trimmed();
    case Count:
        // The editor gets text, while the view gets the number.
        return role == Qt::EditRole ? QVariant(QString::number(l->count)) : QVariant(l->count);
    case Unit:
        return l->unit.trimmed();
    case Weight:
        return weightText(l->weight);
    }
    return {};
}

QVariant GoodsLineModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char16_t *const captions[] = {u"نام کــالــا", u"تـعـــداد", u"واحـــد", u"وزن"};
    return section >= 0 && section < 4 ? QString::fromUtf16(captions[section]) : QString();
}

Qt::ItemFlags GoodsLineModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == Count || index.column() == Weight)
        f |= Qt::ItemIsEditable;
    return f;
}

bool GoodsLineModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !line(index.row()) || !(flags(index) & Qt::ItemIsEditable))
        return false;
    waybill::GoodsLine &l = m_lines[std::size_t(index.row())];
    // Persian or Arabic digits and the Arabic decimal separator are folded to ASCII, so "۲٫۵"
    // parses as weight 2.5. An empty cell means 0.
    QString typed = textfold::toAsciiDigits(value.toString().trimmed());
    typed.replace(QChar(0x066B), QLatin1Char('.'));
    bool ok = true;
    qint64 count = l.count;
    double weight = l.weight;
    if (index.column() == Count)
        count = typed.isEmpty() ? 0 : typed.toLongLong(&ok);
    else
        weight = typed.isEmpty() ? 0 : typed.toDouble(&ok);
    // A value that does not parse or is negative is refused. Setting the same value again succeeds
    // without emitting anything.
    if (!ok || count < 0 || weight < 0)
        return false;
    if (count == l.count && weight == l.weight)
        return true;
    l.count = count;
    l.weight = weight;
    Q_EMIT dataChanged(index, index);
    Q_EMIT lineEdited();
    return true;
}

QWidget *GoodsAmountDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    auto *editor = new QLineEdit(parent);
    editor->setLayoutDirection(Qt::LeftToRight);
    editor->setAlignment(Qt::AlignCenter);
    // Digits of either keyboard; the weight may have one decimal point (tonnes such as 2.5).
    const QString digits = QStringLiteral("[0-9\u06F0-\u06F9\u0660-\u0669]");
    // Nine digits keep a count well inside qint64. A weight may have up to three decimals after
    // either separator.
    const QString pattern = index.column() == GoodsLineModel::Weight
                                ? digits + QStringLiteral("{0,9}([.\u066B]") + digits + QStringLiteral("{0,3})?")
                                : digits + QStringLiteral("{0,9}");
    editor->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), editor));
    return editor;
}

} // namespace tavo::ui
