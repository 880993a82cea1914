#include "records/Goods.h"

#include "core/ActivityLog.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "util/TextFold.h"

namespace tavo::records {

namespace {

const QString kGoods = QStringLiteral("tbl_Kala");
const QString kMain = QStringLiteral("tbl_P_Group");
const QString kSub = QStringLiteral("tbl_F_Group");

const QString kSelectItem = QStringLiteral(
    "SELECT ID, Kala_ID, Kala_Name, P_Group, F_Group, Unit, Gimat_Kharid, Gimat_Forosh, Des, Model, M_Fanni, "
    "Sazande, M_Fanni1, Makan, M_Fanni2 FROM tbl_Kala");

QString readFailure()
{
    return QStringLiteral("خواندن اطلاعات کالاها انجام نشد.");
}

GoodsItem readItem(db::Query &q)
{
    GoodsItem g;
    g.id = q.value(0).toLongLong();
    g.code = q.value(1).toString();
    g.name = q.value(2).toString();
    g.mainGroup = q.value(3).toLongLong();
    g.subGroup = q.value(4).toLongLong();
    g.unit = q.value(5).toString();
    g.purchasePrice = q.money(QStringLiteral("Gimat_Kharid"));
    g.salePrice = q.money(QStringLiteral("Gimat_Forosh"));
    g.description = q.value(8).toString();
    g.model = q.value(9).toString();
    g.technical = q.value(10).toString();
    g.maker = q.value(11).toString();
    g.technical1 = q.value(12).toString();
    g.place = q.value(13).toString();
    g.technical2 = q.value(14).toString();
    return g;
}

QString detailColumn(GoodsDetail d)
{
    switch (d) {
    case GoodsDetail::Code:
        return QStringLiteral("Kala_ID");
    case GoodsDetail::PurchasePrice:
        return QStringLiteral("Gimat_Kharid");
    case GoodsDetail::SalePrice:
        return QStringLiteral("Gimat_Forosh");
    case GoodsDetail::Description:
        return QStringLiteral("Des");
    case GoodsDetail::Model:
        return QStringLiteral("Model");
    case GoodsDetail::Technical:
        return QStringLiteral("M_Fanni");
    case GoodsDetail::Maker:
        return QStringLiteral("Sazande");
    case GoodsDetail::Technical1:
        return QStringLiteral("M_Fanni1");
    case GoodsDetail::Place:
        return QStringLiteral("Makan");
    case GoodsDetail::Technical2:
        return QStringLiteral("M_Fanni2");
    }
    return {};
}

bool isPrice(GoodsDetail d)
{
    return d == GoodsDetail::PurchasePrice || d == GoodsDetail::SalePrice;
}

QString closed(const QString &name)
{
    return name + QStringLiteral("]");
}

} // namespace

QVariant GoodsItem::detail(GoodsDetail d) const
{
    switch (d) {
    case GoodsDetail::Code:
        return code;
    case GoodsDetail::PurchasePrice:
        return QVariant::fromValue(purchasePrice);
    case GoodsDetail::SalePrice:
        return QVariant::fromValue(salePrice);
    case GoodsDetail::Description:
        return description;
    case GoodsDetail::Model:
        return model;
    case GoodsDetail::Technical:
        return technical;
    case GoodsDetail::Maker:
        return maker;
    case GoodsDetail::Technical1:
        return technical1;
    case GoodsDetail::Place:
        return place;
    case GoodsDetail::Technical2:
        return technical2;
    }
    return {};
}

Goods::Goods(db::Database &db, qint64 userId) : m_db(db), m_userId(userId) {}

Status Goods::step(const QString &name)
{
    return m_stepHook ? m_stepHook(name) : Status::success();
}

Result<QList<GoodsGroup>> Goods::mainGroups()
{
    db::Query q(m_db, QStringLiteral("SELECT ID, Group_Name FROM tbl_P_Group ORDER BY ID"));
    if (!q.exec())
        return Status::failure(readFailure(), q.status().detail());
    QList<GoodsGroup> out;
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toString().trimmed()});
    return out;
}

Result<QList<GoodsGroup>> Goods::subGroups(qint64 mainGroup)
{
    db::Query q(m_db, QStringLiteral("SELECT ID, Group_Name FROM tbl_F_Group WHERE ID_PGroup = ? ORDER BY ID"));
    q.bind(mainGroup);
    if (!q.exec())
        return Status::failure(readFailure(), q.status().detail());
    QList<GoodsGroup> out;
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toString().trimmed()});
    return out;
}

Result<QStringList> Goods::units()
{
    db::Query q(m_db, QStringLiteral("SELECT Unit FROM tbl_Unit ORDER BY ID"));
    if (!q.exec())
        return Status::failure(readFailure(), q.status().detail());
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

Result<QList<GoodsItem>> Goods::items(qint64 mainGroup, qint64 subGroup)
{
    db::Query q(m_db, kSelectItem + QStringLiteral(" WHERE P_Group = ? AND F_Group = ? ORDER BY ID"));
    q.bind(mainGroup).bind(subGroup);
    if (!q.exec())
        return Status::failure(readFailure(), q.status().detail());
    QList<GoodsItem> out;
    while (q.next())
        out.append(readItem(q));
    return out;
}

Result<GoodsItem> Goods::item(qint64 id)
{
    db::Query q(m_db, kSelectItem + QStringLiteral(" WHERE ID = ?"));
    q.bind(id);
    if (!q.exec())
        return Status::failure(readFailure(), q.status().detail());
    if (!q.next())
        return Status::failure(notFoundMessage());
    return readItem(q);
}

Result<QString> Goods::storedName(const QString &table, const QString &column, qint64 id)
{
    db::Query q(m_db, QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?").arg(column, table));
    q.bind(id);
    if (!q.exec())
        return Status::failure(readFailure(), q.status().detail());
    if (!q.next())
        return Status::failure(notFoundMessage());
    return q.value(0).toString().trimmed();
}

Result<qint64> Goods::addItem(const QString &nameTyped, const QString &code, qint64 mainGroup, qint64 subGroup,
                              const QString &unit)
{
    const QString name = nameTyped.trimmed();
    if (name.isEmpty())
        return Status::failure(nameRequiredMessage());
    if (mainGroup <= 0 || subGroup <= 0)
        return Status::failure(groupsRequiredMessage());
    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    auto id = db::insertRow(m_db, kGoods,
                            {{QStringLiteral("Kala_Name"), name},
                             {QStringLiteral("Kala_ID"), code.trimmed()},
                             {QStringLiteral("P_Group"), mainGroup},
                             {QStringLiteral("F_Group"), subGroup},
                             {QStringLiteral("Unit"), unit}});
    if (!id)
        return id.status();
    if (Status s = step(QStringLiteral("goods")); !s)
        return s;
    if (Status s = core::logAction(m_db, m_userId, QStringLiteral(" ايجاد کالاي جديد - نام کالا [") + closed(name)); !s)
        return s;
    if (Status s = step(QStringLiteral("log")); !s)
        return s;
    if (Status s = tx.commit(); !s)
        return s;
    return id.value();
}

Status Goods::replaceInTexts(const QString &table, const QString &column, const QString &oldName,
                             const QString &newName)
{
    // A plain, case-sensitive substring replacement; only rows that hold the old name are written.
    db::Query q(m_db, QStringLiteral("UPDATE %1 SET %2 = REPLACE(%2, ?, ?) WHERE %2 <> REPLACE(%2, ?, ?)")
                          .arg(table, column));
    q.bind(oldName).bind(newName).bind(oldName).bind(newName);
    if (!q.exec())
        return q.status();
    return step(column);
}

Status Goods::renameItem(qint64 id, const QString &nameTyped, const QString &code)
{
    const QString name = nameTyped.trimmed();
    if (name.isEmpty())
        return Status::failure(nameRequiredMessage());
    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    auto old = storedName(kGoods, QStringLiteral("Kala_Name"), id);
    if (!old)
        return old.status();
    const QString oldName = old.value();

    if (Status s = db::updateRow(m_db, kGoods, id, {{QStringLiteral("Kala_Name"), name},
                                                    {QStringLiteral("Kala_ID"), code.trimmed()}});
        !s)
        return s;
    if (Status s = step(QStringLiteral("goods")); !s)
        return s;
    if (Status s = core::logAction(m_db, m_userId, core::renameDescription(QStringLiteral(" اصلاح نام کالا از ["),
                                                                           oldName, name));
        !s)
        return s;
    if (Status s = step(QStringLiteral("log")); !s)
        return s;
    if (oldName != name) {
        db::Query lines(m_db, QStringLiteral("UPDATE tbl_Barname SET Kala_Name = ? WHERE Kala_ID = ?"));
        lines.bind(name).bind(id);
        if (!lines.exec())
            return lines.status();
        if (Status s = step(QStringLiteral("tbl_Barname")); !s)
            return s;
        // An empty old name would match everywhere; there is nothing of it to replace.
        if (!oldName.isEmpty()) {
            if (Status s = replaceInTexts(QStringLiteral("tbl_Barname_Group"), QStringLiteral("Kalaha"), oldName, name); !s)
                return s;
            if (Status s = replaceInTexts(QStringLiteral("tbl_Moein"), QStringLiteral("Sharh_Moein"), oldName, name); !s)
                return s;
            if (Status s = replaceInTexts(QStringLiteral("tbl_Moein"), QStringLiteral("Moein_Total"), oldName, name); !s)
                return s;
        }
    }
    return tx.commit();
}

Status Goods::setDetail(qint64 id, GoodsDetail detail, const QVariant &value)
{
    QVariant stored;
    if (isPrice(detail))
        stored = QVariant(value.value<Money>().raw());
    else
        stored = value.toString().trimmed();
    return db::updateRow(m_db, kGoods, id, {{detailColumn(detail), stored}});
}

Status Goods::setUnit(qint64 id, const QString &unit)
{
    return db::updateRow(m_db, kGoods, id, {{QStringLiteral("Unit"), unit}});
}

Status Goods::removeItem(qint64 id)
{
    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    auto name = storedName(kGoods, QStringLiteral("Kala_Name"), id);
    if (!name)
        return name.status();
    auto lines = db::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM tbl_Barname WHERE Kala_ID = ?"), {id});
    if (!lines)
        return lines.status();
    if (lines.value() > 0)
        return Status::failure(onWaybillRefusal());
    if (Status s = core::logAction(m_db, m_userId, QStringLiteral(" حذف کالا - نام کالا [") + closed(name.value())); !s)
        return s;
    if (Status s = step(QStringLiteral("log")); !s)
        return s;
    if (Status s = db::deleteRow(m_db, kGoods, id); !s)
        return s;
    return tx.commit();
}

Result<qint64> Goods::addGroup(Level level, qint64 mainGroup, const QString &nameTyped)
{
    const QString name = nameTyped.trimmed();
    if (name.isEmpty())
        return Status::failure(nameRequiredMessage());
    if (level == Level::Sub && mainGroup <= 0)
        return Status::failure(mainGroupRequiredMessage());
    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    // The group's own column keeps the name too, as the copy into a new fiscal year reads it.
    QVariantMap values{{QStringLiteral("Group_Name"), name}};
    if (level == Level::Main) {
        values.insert(QStringLiteral("P_Group"), name);
    } else {
        values.insert(QStringLiteral("F_Group"), name);
        values.insert(QStringLiteral("ID_PGroup"), mainGroup);
    }
    auto id = db::insertRow(m_db, level == Level::Main ? kMain : kSub, values);
    if (!id)
        return id.status();
    const QString prefix = level == Level::Main ? QStringLiteral(" ايجاد گروه اصلي جديد - نام گروه [")
                                                : QStringLiteral(" ايجاد گروه فرعي جديد - نام گروه [");
    if (Status s = core::logAction(m_db, m_userId, prefix + closed(name)); !s)
        return s;
    if (Status s = tx.commit(); !s)
        return s;
    return id.value();
}

Status Goods::renameGroup(Level level, qint64 id, const QString &nameTyped)
{
    const QString name = nameTyped.trimmed();
    if (name.isEmpty())
        return Status::failure(nameRequiredMessage());
    const QString table = level == Level::Main ? kMain : kSub;
    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    auto old = storedName(table, QStringLiteral("Group_Name"), id);
    if (!old)
        return old.status();
    const QString ownColumn = level == Level::Main ? QStringLiteral("P_Group") : QStringLiteral("F_Group");
    if (Status s = db::updateRow(m_db, table, id, {{QStringLiteral("Group_Name"), name}, {ownColumn, name}}); !s)
        return s;
    const QString prefix = level == Level::Main ? QStringLiteral(" اصلاح گروه اصلي از [")
                                                : QStringLiteral(" اصلاح گروه فرعي از [");
    if (Status s = core::logAction(m_db, m_userId, core::renameDescription(prefix, old.value(), name)); !s)
        return s;
    return tx.commit();
}

Status Goods::removeGroup(Level level, qint64 id)
{
    const QString table = level == Level::Main ? kMain : kSub;
    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    auto name = storedName(table, QStringLiteral("Group_Name"), id);
    if (!name)
        return name.status();
    const QString goodsColumn = level == Level::Main ? QStringLiteral("P_Group") : QStringLiteral("F_Group");
    auto goods = db::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM tbl_Kala WHERE %1 = ?").arg(goodsColumn), {id});
    if (!goods)
        return goods.status();
    if (goods.value() > 0)
        return Status::failure(goodsInGroupRefusal());
    if (level == Level::Main) {
        auto subs = db::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM tbl_F_Group WHERE ID_PGroup = ?"), {id});
        if (!subs)
            return subs.status();
        if (subs.value() > 0)
            return Status::failure(subGroupsInGroupRefusal());
    }
    const QString prefix = level == Level::Main ? QStringLiteral(" حذف گروه اصلي [") : QStringLiteral(" حذف گروه فرعي [");
    if (Status s = core::logAction(m_db, m_userId, prefix + closed(name.value())); !s)
        return s;
    if (Status s = db::deleteRow(m_db, table, id); !s)
        return s;
    return tx.commit();
}

Result<qint64> Goods::addMainGroup(const QString &name)
{
    return addGroup(Level::Main, 0, name);
}

Result<qint64> Goods::addSubGroup(qint64 mainGroup, const QString &name)
{
    return addGroup(Level::Sub, mainGroup, name);
}

Status Goods::renameMainGroup(qint64 id, const QString &name)
{
    return renameGroup(Level::Main, id, name);
}

Status Goods::renameSubGroup(qint64 id, const QString &name)
{
    return renameGroup(Level::Sub, id, name);
}

Status Goods::removeMainGroup(qint64 id)
{
    return removeGroup(Level::Main, id);
}

Status Goods::removeSubGroup(qint64 id)
{
    return removeGroup(Level::Sub, id);
}

} // namespace tavo::records
