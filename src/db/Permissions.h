#pragma once
// The permission columns of tbl_Users and the captions of their check boxes, in the order of the
// permission screen (Chk1 to Chk50). A command is enabled exactly when its column is Yes.
#include <QStringList>

namespace tavo::db {

// The 50 Yes/No columns of tbl_Users, Chk1 first.
const QStringList &permissionColumns();
// The caption of each permission's check box, in the same order.
const QStringList &permissionCaptions();

} // namespace tavo::db
