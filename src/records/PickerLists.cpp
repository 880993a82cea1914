#include "records/PickerLists.h"

#include "db/Query.h"
#include "util/TextFold.h"

namespace tavo::records {

namespace {

QString readFailure()
{
    return QStringLiteral("خواندن فهرست انجام نشد.");
}

QString lookupShown(const LookupRow &r)
{
    return r.shown;
}

QString lookupName(const LookupRow &r)
{
    return r.name;
}

QString goodsCode(const GoodsRow &r)
{
    return r.code;
}

QString goodsName(const GoodsRow &r)
{
    return r.name;
}

QString vehicleName(const VehicleRow &r)
{
    return r.name;
}

} // namespace

LookupSpec lookupSpec(LookupTable table)
{
    switch (table) {
    case LookupTable::Senders:
        return {QStringLiteral("tbl_Frestande"), QStringLiteral(" فرستنده"), QStringLiteral("V_Frestande"),
                QStringLiteral("Frestande")};
    case LookupTable::Receivers:
        return {QStringLiteral("tbl_Girande"), QStringLiteral(" گيرنده"), QStringLiteral("V_Girande"),
                QStringLiteral("Girande")};
    case LookupTable::Destinations:
        return {QStringLiteral("tbl_Magsad"), QStringLiteral(" مقصد"), QStringLiteral("V_Magsad"), QStringLiteral("Magsad")};
    case LookupTable::Origins:
        return {QStringLiteral("tbl_Mabda"), QStringLiteral(" مبدا"), QStringLiteral("V_Mabda"), QStringLiteral("Mabda")};
    case LookupTable::Accounts:
        return {QStringLiteral("tbl_THesab"), QStringLiteral(" نام طرف حساب"), QStringLiteral("V_Full_Name"),
                QStringLiteral("Full_Name")};
    case LookupTable::Drivers:
        break;
    }
    return {QStringLiteral("tbl_Driver"), QStringLiteral(" نام راننده"), QStringLiteral("V_Full_Name"),
            QStringLiteral("Full_Name")};
}

template <typename Row>
void PickerRows<Row>::reset(QList<Row> rows)
{
    m_rows = std::move(rows);
    for (int k = 0; k < 2; ++k) {
        m_keys[k].clear();
        const KeyOf keyOf = k == 0 ? m_first : m_second;
        if (!keyOf)
            continue;
        m_keys[k].reserve(m_rows.size());
        for (const Row &r : m_rows)
            m_keys[k] << textfold::foldForSearch(keyOf(r));
    }
}

template <typename Row>
QList<int> PickerRows<Row>::filter(const QString &text, int key) const
{
    const QString needle = textfold::foldForSearch(text.trimmed());
    const QStringList &keys = m_keys[key == 1 ? 1 : 0];
    QList<int> out;
    for (int i = 0; i < m_rows.size(); ++i)
        if (needle.isEmpty() || (i < keys.size() && keys.at(i).contains(needle)))
            out << i;
    return out;
}

template class PickerRows<LookupRow>;
template class PickerRows<GoodsRow>;
template class PickerRows<VehicleRow>;

namespace {

Result<PickerRows<LookupRow>> loadNamed(db::Database &db, const QString &table, const QString &shownColumn,
                                        const QString &nameColumn)
{
    // Table and column names come from the fixed list above, never from typed text.
    db::Query q(db, QStringLiteral("SELECT ID, %1, %2 FROM %3 ORDER BY ID")
                        .arg(db::Dialect::ident(shownColumn), db::Dialect::ident(nameColumn), db::Dialect::ident(table)));
    if (!q.exec())
        return Status::failure(readFailure(), q.status().detail());
    QList<LookupRow> rows;
    while (q.next()) {
        const QString name = q.value(2).toString().trimmed();
        const QString shown = q.value(1).toString();
        // A row written by another tool may lack the display copy; its name stands in.
        rows.append({q.value(0).toLongLong(), shown.trimmed().isEmpty() ? name : shown, name});
    }
    PickerRows<LookupRow> out;
    out.setKeys(shownColumn == nameColumn ? &lookupName : &lookupShown);
    out.reset(std::move(rows));
    return out;
}

} // namespace

Result<PickerRows<LookupRow>> loadLookup(db::Database &db, LookupTable table)
{
    const LookupSpec lookup = lookupSpec(table);
    return loadNamed(db, lookup.table, lookup.searchColumn, lookup.nameColumn);
}

Result<PickerRows<LookupRow>> loadAccountsByName(db::Database &db)
{
    return loadNamed(db, QStringLiteral("tbl_THesab"), QStringLiteral("Full_Name"), QStringLiteral("Full_Name"));
}

Result<PickerRows<LookupRow>> loadExpenseHeadings(db::Database &db)
{
    return loadNamed(db, QStringLiteral("tbl_Hazineha"), QStringLiteral("Name_Hazine"), QStringLiteral("Name_Hazine"));
}

Result<PickerRows<GoodsRow>> loadGoods(db::Database &db)
{
    db::Query q(db, QStringLiteral("SELECT ID, Kala_ID, Kala_Name, Unit FROM tbl_Kala ORDER BY ID"));
    if (!q.exec())
        return Status::failure(readFailure(), q.status().detail());
    QList<GoodsRow> rows;
    while (q.next())
        rows.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    PickerRows<GoodsRow> out;
    out.setKeys(&goodsCode, &goodsName);
    out.reset(std::move(rows));
    return out;
}

Result<PickerRows<VehicleRow>> loadVehicleTypes(db::Database &db)
{
    db::Query q(db, QStringLiteral("SELECT ID, ID_Car, Car FROM tbl_Car ORDER BY ID"));
    if (!q.exec())
        return Status::failure(readFailure(), q.status().detail());
    QList<VehicleRow> rows;
    while (q.next())
        rows.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString().trimmed()});
    PickerRows<VehicleRow> out;
    out.setKeys(&vehicleName);
    out.reset(std::move(rows));
    return out;
}

} // namespace tavo::records
