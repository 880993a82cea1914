#pragma once
// The goods catalogue: two levels of groups (main groups in tbl_P_Group, sub-groups in
// tbl_F_Group), the goods of each sub-group (tbl_Kala) with their unit and details, new goods,
// renames carried into the waybill lines, the waybills' goods lists and the ledger texts, and the
// deletes refused while goods or waybills still use what is deleted.
#include "db/Database.h"
#include "db/RowGuard.h"
#include "util/Money.h"
#include "util/Result.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

namespace tavo::records {

struct GoodsGroup {
    qint64 id = 0;
    QString name;     // Group_Name, trimmed
};

// The details that frm_Kala edits in place, by box.
enum class GoodsDetail {
    Code,           // Kala_ID (T1)
    PurchasePrice,  // Gimat_Kharid (T2)
    SalePrice,      // Gimat_Forosh (T3)
    Description,    // Des (T4)
    Model,          // Model (T5)
    Technical,      // M_Fanni (T6)
    Maker,          // Sazande (T7)
    Technical1,     // M_Fanni1 (T8)
    Place,          // Makan (T9)
    Technical2,     // M_Fanni2 (T10)
};

struct GoodsItem {
    qint64 id = 0;
    QString code;          // Kala_ID
    QString name;          // Kala_Name
    qint64 mainGroup = 0;  // P_Group
    qint64 subGroup = 0;   // F_Group
    QString unit;          // Unit, as tbl_Unit keeps it (" name")
    Money purchasePrice;
    Money salePrice;
    QString description;
    QString model;
    QString technical;
    QString maker;
    QString technical1;
    QString place;
    QString technical2;
    db::RowStamp stamp;    // what a change of the item is compared with

    // The value of one detail: text, or Money for the prices.
    QVariant detail(GoodsDetail d) const;
};

class Goods {
public:
    Goods(db::Database &db, qint64 userId);

    // Texts of the goods screens.
    static QString deleteQuestion() { return QStringLiteral("اطلاعات مورد نظر حذف مي شود آيا مطمئن هستيد؟"); }
    static QString onWaybillRefusal() { return QStringLiteral(".به جهت ثبت کالا در بارنامه امکان حذف کالا وجود ندارد"); }
    static QString goodsInGroupRefusal()
    {
        return QStringLiteral(".به علت تعريف کالا در اين گروه نمي توانيد آن را حذف کنيد");
    }
    static QString subGroupsInGroupRefusal()
    {
        return QStringLiteral(".به علت تعريف گروه فرعي در اين گروه نمي توانيد آن را حذف کنيد");
    }
    static QString nameRequiredMessage() { return QStringLiteral("نام را وارد کنيد؛ نام خالي ذخيره نمي شود."); }
    static QString groupsRequiredMessage() { return QStringLiteral("ابتدا گروه اصلي و گروه فرعي کالا را انتخاب کنيد."); }
    // Asked before the unit chosen in the catalogue's unit list is written to the item shown.
    static QString unitChangeQuestion(const QString &item, const QString &from, const QString &to)
    {
        if (from.trimmed().isEmpty())
            return QStringLiteral("واحد کالاي «%1» «%2» ثبت شود؟").arg(item.trimmed(), to.trimmed());
        return QStringLiteral("واحد کالاي «%1» از «%2» به «%3» تغيير کند؟").arg(item.trimmed(), from.trimmed(), to.trimmed());
    }
    static QString mainGroupRequiredMessage() { return QStringLiteral("ابتدا گروه اصلي را انتخاب کنيد."); }
    static QString notFoundMessage() { return QStringLiteral("اين رديف ديگر وجود ندارد؛ شايد در سيستم ديگري حذف شده است."); }

    // Lists, each in the order the rows were made.
    Result<QList<GoodsGroup>> mainGroups();
    Result<QList<GoodsGroup>> subGroups(qint64 mainGroup);
    Result<QStringList> units();   // the unit texts as stored (" name")
    Result<QList<GoodsItem>> items(qint64 mainGroup, qint64 subGroup);
    Result<GoodsItem> item(qint64 id);

    // New goods in the chosen groups with the chosen unit, logged; returns its ID.
    Result<qint64> addItem(const QString &name, const QString &code, qint64 mainGroup, qint64 subGroup,
                           const QString &unit);
    // Each change of an item below is made to the item as the screen read it, and is refused with
    // nothing written when another seat changed or deleted the item since.
    //
    // Renames the goods (and sets its code), logged, with the old name replaced in the waybill
    // lines of this goods and, as a whole name, in those waybills' goods lists and ledger texts:
    // all or nothing.
    Status renameItem(const GoodsItem &loaded, const QString &name, const QString &code);
    // Writes one detail of the item (what frm_Kala's boxes edit in place); returns the item as it
    // now stands.
    Result<GoodsItem> setDetail(const GoodsItem &loaded, GoodsDetail detail, const QVariant &value);
    // Writes the unit text chosen for the item; returns the item as it now stands.
    Result<GoodsItem> setUnit(const GoodsItem &loaded, const QString &unit);
    // Deletes the goods, logged; refused while a waybill line carries it.
    Status removeItem(qint64 id);

    Result<qint64> addMainGroup(const QString &name);
    Result<qint64> addSubGroup(qint64 mainGroup, const QString &name);
    Status renameMainGroup(qint64 id, const QString &name);
    Status renameSubGroup(qint64 id, const QString &name);
    // Refused while goods are defined in it, or (a main group) while it has sub-groups.
    Status removeMainGroup(qint64 id);
    Status removeSubGroup(qint64 id);

    // A test seam: called after each step of a save ("goods", "log", "tbl_Barname", "Kalaha",
    // "ledger"); a failure it returns stops the save like a failed statement.
    using StepHook = std::function<Status(const QString &step)>;
    void setStepHook(StepHook hook) { m_stepHook = std::move(hook); }

private:
    enum class Level { Main, Sub };
    Status step(const QString &name);
    Result<QString> storedName(const QString &table, const QString &column, qint64 id);
    Result<qint64> addGroup(Level level, qint64 mainGroup, const QString &name);
    Status renameGroup(Level level, qint64 id, const QString &name);
    Status removeGroup(Level level, qint64 id);
    Result<GoodsItem> writeItem(const GoodsItem &loaded, const QVariantMap &values);

    db::Database &m_db;
    qint64 m_userId;
    StepHook m_stepHook;
};

} // namespace tavo::records
