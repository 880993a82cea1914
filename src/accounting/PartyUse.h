#pragma once
// Whether a party may still be deleted: waybills name it in one of their columns, or vouchers of
// its kind ("Customer", "Driver") refer to it.
#include "db/Database.h"

namespace tavo::accounting {

// waybillColumn is a column of tbl_Barname_Group chosen by the code (ID_THesab, ID_Driver).
Result<bool> partyInUse(db::Database &db, const QString &waybillColumn, const QString &kind, qint64 id);

} // namespace tavo::accounting
