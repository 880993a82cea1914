#include "records/Goods.h"

#include "core/ActivityLog.h"
#include "db/Query.h"
#include "db/RowGuard.h"
#include "db/Transaction.h"
#include "util/TextFold.h"
#include "waybill/Waybills.h"

#include <algorithm>
#include <iterator>

namespace tavo::records {

namespace {

const QString kGoods = QStringLiteral("tbl_Kala");
const QString kMain = QStringLiteral("tbl_P_Group");
const QString kSub = QStringLiteral("tbl_F_Group");

const QString kSelectItem = QStringLiteral(
    "SELECT ID, Kala_ID, Kala_Name, P_Group, F_Group, Unit, Gimat_Kharid, Gimat_Forosh, Des, Model, M_Fanni, "
    "Sazande, M_Fanni1, Makan, M_Fanni2 FROM tbl_Kala");
const QString kSelectOne = kSelectItem + QStringLiteral(" WHERE ID = ?");

QString readFailure()
{
    return QStringLiteral("خواندن اطلاعات کالاها انجام نشد.");
}

// Every row the query finds, each read by read(q).
template <class Read>
auto readAll(db::Query &q, Read read) -> Result<QList<decltype(read(q))>>
{
    if (!q.exec())
        return Status::failure(readFailure(), q.status().detail());
    QList<decltype(read(q))> out;
    while (q.next())
        out.append(read(q));
    return out;
}

// The one row the query finds, read by read(q); not finding it is a failure.
template <class Read>
auto readOne(db::Query &q, Read read) -> Result<decltype(read(q))>
{
    if (!q.exec())
        return Status::failure(readFailure(), q.status().detail());
    if (!q.next())
        return Status::failure(Goods::notFoundMessage());
    return read(q);
}

GoodsGroup readGroup(db::Query &q)
{
    return {q.value(0).toLongLong(), q.value(1).toString().trimmed()};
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
    g.stamp = db::stampOf(q, g.id);
    return g;
}

// Each detail with its column and its member: a text, or a price.
struct DetailColumn {
    GoodsDetail detail;
    const char *column;
    QString GoodsItem::*text;
    Money GoodsItem::*price;
};

constexpr DetailColumn kDetails[] = {
    {GoodsDetail::Code, "Kala_ID", &GoodsItem::code, nullptr},
    {GoodsDetail::PurchasePrice, "Gimat_Kharid", nullptr, &GoodsItem::purchasePrice},
    {GoodsDetail::SalePrice, "Gimat_Forosh", nullptr, &GoodsItem::salePrice},
    {GoodsDetail::Description, "Des", &GoodsItem::description, nullptr},
    {GoodsDetail::Model, "Model", &GoodsItem::model, nullptr},
    {GoodsDetail::Technical, "M_Fanni", &GoodsItem::technical, nullptr},
    {GoodsDetail::Maker, "Sazande", &GoodsItem::maker, nullptr},
    {GoodsDetail::Technical1, "M_Fanni1", &GoodsItem::technical1, nullptr},
    {GoodsDetail::Place, "Makan", &GoodsItem::place, nullptr},
    {GoodsDetail::Technical2, "M_Fanni2", &GoodsItem::technical2, nullptr},
};

const DetailColumn *detailColumnOf(GoodsDetail d)
{
    const auto *entry = std::find_if(std::begin(kDetails), std::end(kDetails),
                                    [d](const DetailColumn &s) { return s.detail == d; });
    return entry != std::end(kDetails) ? entry : nullptr;
}

QString closed(const QString &name)
{
    return name + QStringLiteral("]");
}

// What a group's level decides: its table, the goods' column naming it (which the group row keeps
// its name in too) and its log texts.
struct GroupLevel {
    QString table;
    QString column;
    QString added;
    QString renamed;
    QString removed;
};

const GroupLevel &groupLevel(bool main)
{
    static const GroupLevel mainLevel{kMain, QStringLiteral("P_Group"),
                                      QStringLiteral(" ايجاد گروه اصلي جديد - نام گروه ["),
                                      QStringLiteral(" اصلاح گروه اصلي از ["), QStringLiteral(" حذف گروه اصلي [")};
    static const GroupLevel subLevel{kSub, QStringLiteral("F_Group"),
                                     QStringLiteral(" ايجاد گروه فرعي جديد - نام گروه ["),
                                     QStringLiteral(" اصلاح گروه فرعي از ["), QStringLiteral(" حذف گروه فرعي [")};
    return main ? mainLevel : subLevel;
}

// A refusal of a delete while a count of the rows using the deleted row is above zero.
struct UseCheck {
    QString countSql;   // one bound value: the ID
    QString refusal;
};

Status refusalWhileUsed(db::Database &db, qint64 id, const QList<UseCheck> &checks)
{
    for (const UseCheck &check : checks) {
        auto used = db::scalar(db, check.countSql, {id});
        if (!used)
            return used.status();
        if (used.value() > 0)
            return Status::failure(check.refusal);
    }
    return Status::success();
}

Result<QString> nameOf(db::Database &db, const QString &table, const QString &column, qint64 id)
{
    db::Query q(db, QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?").arg(column, table));
    q.bind(id);
    return readOne(q, [](db::Query &row) { return row.value(0).toString().trimmed(); });
}

// The stored name of a row, read inside a transaction that has to have begun.
Result<QString> nameInside(const db::Transaction &tx, db::Database &db, const QString &table, const QString &column,
                           qint64 id)
{
    if (!tx.active())
        return tx.status();
    return nameOf(db, table, column, id);
}

// The logged saves of the catalogue's rows, each in one transaction. The test seam, where one is
// given, is called with rowStep after the row is written and with "log" after the log entry.
class Writer {
public:
    Writer(db::Database &db, qint64 userId, Goods::StepHook seam, QString rowStep = {})
        : m_db(db), m_userId(userId), m_seam(std::move(seam)), m_rowStep(std::move(rowStep))
    {
    }

    Status step(const QString &name) { return m_seam ? m_seam(name) : Status::success(); }

    // A new row; returns its ID.
    Result<qint64> insert(const QString &table, const QVariantMap &values, const QString &logText)
    {
        db::Transaction tx(m_db);
        if (!tx.active())
            return tx.status();
        auto id = db::insertRow(m_db, table, values);
        if (!id)
            return id.status();
        if (Status s = written(logText); !s)
            return s;
        if (Status s = tx.commit(); !s)
            return s;
        return id.value();
    }

    // New values of a row whose name (in nameColumn) becomes newName; then, when the name changed,
    // what carryRename(oldName) writes (the copies of the name elsewhere).
    Status rename(const QString &table, const QString &nameColumn, qint64 id, const QVariantMap &values,
                  const QString &logPrefix, const QString &newName,
                  const std::function<Status(const QString &oldName)> &carryRename = {})
    {
        db::Transaction tx(m_db);
        auto old = nameInside(tx, m_db, table, nameColumn, id);
        if (!old)
            return old.status();
        if (Status s = db::updateRow(m_db, table, id, values); !s)
            return s;
        if (Status s = written(core::renameDescription(logPrefix, old.value(), newName)); !s)
            return s;
        if (carryRename && old.value() != newName) {
            if (Status s = carryRename(old.value()); !s)
                return s;
        }
        return tx.commit();
    }

    // Deletes the row with its log entry, unless one of the checks refuses.
    Status remove(const QString &table, const QString &nameColumn, qint64 id, const QList<UseCheck> &checks,
                  const QString &logPrefix)
    {
        db::Transaction tx(m_db);
        if (!tx.active())
            return tx.status();
        // Locked before the use is looked for: a seat that is writing a row naming it holds it
        // until it commits, and the checks below then see that row.
        if (Status s = db::lockForDelete(m_db, table, id, Goods::notFoundMessage()); !s)
            return s;
        auto name = nameInside(tx, m_db, table, nameColumn, id);
        if (!name)
            return name.status();
        if (Status s = refusalWhileUsed(m_db, id, checks); !s)
            return s;
        if (Status s = logged(logPrefix + closed(name.value())); !s)
            return s;
        if (Status s = db::deleteRow(m_db, table, id); !s)
            return s;
        return tx.commit();
    }

private:
    Status written(const QString &logText)
    {
        if (Status s = step(m_rowStep); !s)
            return s;
        return logged(logText);
    }
    Status logged(const QString &logText)
    {
        if (Status s = core::logAction(m_db, m_userId, logText); !s)
            return s;
        return step(QStringLiteral("log"));
    }

    db::Database &m_db;
    qint64 m_userId;
    Goods::StepHook m_seam;
    QString m_rowStep;
};

} // namespace

QVariant GoodsItem::detail(GoodsDetail d) const
{
    const DetailColumn *entry = detailColumnOf(d);
    if (!entry)
        return {};
    return entry->text ? QVariant(this->*entry->text) : QVariant::fromValue(this->*entry->price);
}

Goods::Goods(db::Database &db, qint64 userId) : m_db(db), m_userId(userId) {}

Status Goods::step(const QString &name)
{
    return m_stepHook ? m_stepHook(name) : Status::success();
}

Result<QList<GoodsGroup>> Goods::mainGroups()
{
    db::Query q(m_db, QStringLiteral("SELECT ID, Group_Name FROM tbl_P_Group ORDER BY ID"));
    return readAll(q, readGroup);
}

Result<QList<GoodsGroup>> Goods::subGroups(qint64 mainGroup)
{
    db::Query q(m_db, QStringLiteral("SELECT ID, Group_Name FROM tbl_F_Group WHERE ID_PGroup = ? ORDER BY ID"));
    q.bind(mainGroup);
    return readAll(q, readGroup);
}

Result<QStringList> Goods::units()
{
    db::Query q(m_db, QStringLiteral("SELECT Unit FROM tbl_Unit ORDER BY ID"));
    return readAll(q, [](db::Query &row) { return row.value(0).toString(); });
}

Result<QList<GoodsItem>> Goods::items(qint64 mainGroup, qint64 subGroup)
{
    db::Query q(m_db, kSelectItem + QStringLiteral(" WHERE P_Group = ? AND F_Group = ? ORDER BY ID"));
    q.bind(mainGroup).bind(subGroup);
    return readAll(q, readItem);
}

Result<GoodsItem> Goods::item(qint64 id)
{
    db::Query q(m_db, kSelectOne);
    q.bind(id);
    return readOne(q, readItem);
}

Result<QString> Goods::storedName(const QString &table, const QString &column, qint64 id)
{
    return nameOf(m_db, table, column, id);
}

Result<qint64> Goods::addItem(const QString &nameTyped, const QString &code, qint64 mainGroup, qint64 subGroup,
                              const QString &unit)
{
    const QString name = nameTyped.trimmed();
    if (name.isEmpty())
        return Status::failure(nameRequiredMessage());
    if (mainGroup <= 0 || subGroup <= 0)
        return Status::failure(groupsRequiredMessage());
    return Writer(m_db, m_userId, m_stepHook, QStringLiteral("goods"))
        .insert(kGoods,
                {{QStringLiteral("Kala_Name"), name},
                 {QStringLiteral("Kala_ID"), code.trimmed()},
                 {QStringLiteral("P_Group"), mainGroup},
                 {QStringLiteral("F_Group"), subGroup},
                 {QStringLiteral("Unit"), unit}},
                QStringLiteral(" ايجاد کالاي جديد - نام کالا [") + closed(name));
}

Status Goods::renameItem(const GoodsItem &loaded, const QString &nameTyped, const QString &code)
{
    const QString name = nameTyped.trimmed();
    if (name.isEmpty())
        return Status::failure(nameRequiredMessage());
    const qint64 id = loaded.id;
    auto carryRename = [this, id, &name](const QString &oldName) -> Status {
        return waybill::Waybills::renameGoodsCopies(m_db, id, oldName, name, [this](const QString &s) { return step(s); });
    };
    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    if (Status s = db::refuseIfChanged(m_db, kSelectOne, loaded.stamp, notFoundMessage()); !s)
        return s;
    if (Status s = Writer(m_db, m_userId, m_stepHook, QStringLiteral("goods"))
                       .rename(kGoods, QStringLiteral("Kala_Name"), id,
                               {{QStringLiteral("Kala_Name"), name}, {QStringLiteral("Kala_ID"), code.trimmed()}},
                               QStringLiteral(" اصلاح نام کالا از ["), name, carryRename);
        !s)
        return s;
    return tx.commit();
}

Result<GoodsItem> Goods::writeItem(const GoodsItem &loaded, const QVariantMap &values)
{
    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    if (Status s = db::refuseIfChanged(m_db, kSelectOne, loaded.stamp, notFoundMessage()); !s)
        return s;
    if (Status s = db::updateRow(m_db, kGoods, loaded.id, values); !s)
        return s;
    // Read before the commit: the screen's next change is compared with exactly what it wrote.
    auto now = item(loaded.id);
    if (!now)
        return now.status();
    if (Status s = tx.commit(); !s)
        return s;
    return now;
}

Result<GoodsItem> Goods::setDetail(const GoodsItem &loaded, GoodsDetail detail, const QVariant &value)
{
    const DetailColumn *entry = detailColumnOf(detail);
    if (!entry)
        return Status::failure(notFoundMessage());
    const QVariant stored = entry->price ? QVariant(value.value<Money>().raw()) : QVariant(value.toString().trimmed());
    return writeItem(loaded, {{QString::fromLatin1(entry->column), stored}});
}

Result<GoodsItem> Goods::setUnit(const GoodsItem &loaded, const QString &unit)
{
    return writeItem(loaded, {{QStringLiteral("Unit"), unit}});
}

Status Goods::removeItem(qint64 id)
{
    return Writer(m_db, m_userId, m_stepHook)
        .remove(kGoods, QStringLiteral("Kala_Name"), id,
                {{QStringLiteral("SELECT COUNT(*) FROM tbl_Barname WHERE Kala_ID = ?"), onWaybillRefusal()}},
                QStringLiteral(" حذف کالا - نام کالا ["));
}

Result<qint64> Goods::addGroup(Level level, qint64 mainGroup, const QString &nameTyped)
{
    const QString name = nameTyped.trimmed();
    if (name.isEmpty())
        return Status::failure(nameRequiredMessage());
    if (level == Level::Sub && mainGroup <= 0)
        return Status::failure(mainGroupRequiredMessage());
    const GroupLevel &group = groupLevel(level == Level::Main);
    // The group's own column keeps the name too, as the copy into a new fiscal year reads it.
    QVariantMap values{{QStringLiteral("Group_Name"), name}, {group.column, name}};
    if (level == Level::Sub)
        values.insert(QStringLiteral("ID_PGroup"), mainGroup);
    // Group saves are not watched by the test seam.
    return Writer(m_db, m_userId, {}).insert(group.table, values, group.added + closed(name));
}

Status Goods::renameGroup(Level level, qint64 id, const QString &nameTyped)
{
    const QString name = nameTyped.trimmed();
    if (name.isEmpty())
        return Status::failure(nameRequiredMessage());
    const GroupLevel &group = groupLevel(level == Level::Main);
    return Writer(m_db, m_userId, {}).rename(group.table, QStringLiteral("Group_Name"), id,
                                             {{QStringLiteral("Group_Name"), name}, {group.column, name}},
                                             group.renamed, name);
}

Status Goods::removeGroup(Level level, qint64 id)
{
    const GroupLevel &group = groupLevel(level == Level::Main);
    QList<UseCheck> checks{{QStringLiteral("SELECT COUNT(*) FROM tbl_Kala WHERE %1 = ?").arg(group.column),
                            goodsInGroupRefusal()}};
    if (level == Level::Main)
        checks.append({QStringLiteral("SELECT COUNT(*) FROM tbl_F_Group WHERE ID_PGroup = ?"), subGroupsInGroupRefusal()});
    return Writer(m_db, m_userId, {}).remove(group.table, QStringLiteral("Group_Name"), id, checks, group.removed);
}

// The public names of the two levels.
Result<qint64> Goods::addMainGroup(const QString &name) { return addGroup(Level::Main, 0, name); }
Result<qint64> Goods::addSubGroup(qint64 mainGroup, const QString &name) { return addGroup(Level::Sub, mainGroup, name); }
Status Goods::renameMainGroup(qint64 id, const QString &name) { return renameGroup(Level::Main, id, name); }
Status Goods::renameSubGroup(qint64 id, const QString &name) { return renameGroup(Level::Sub, id, name); }
Status Goods::removeMainGroup(qint64 id) { return removeGroup(Level::Main, id); }
Status Goods::removeSubGroup(qint64 id) { return removeGroup(Level::Sub, id); }

} // namespace tavo::records
