#include "accounting/PartyUse.h"

#include "db/Query.h"

namespace tavo::accounting {

Result<bool> partyInUse(db::Database &db, const QString &waybillColumn, const QString &kind, qint64 id)
{
    auto waybills = db::scalar(
        db, QStringLiteral("SELECT COUNT(*) FROM tbl_Barname_Group WHERE %1 = ?").arg(db::Dialect::ident(waybillColumn)),
        {id});
    if (!waybills)
        return waybills.status();
    if (waybills.value() > 0)
        return true;
    auto vouchers = db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM tbl_Sanad WHERE No_THesab = ? AND ID_THesab = ?"),
                               {kind, id});
    if (!vouchers)
        return vouchers.status();
    return vouchers.value() > 0;
}

} // namespace tavo::accounting
