#pragma once
// Column lists and seed rows beside the schema that other code needs by name.
#include "db/SchemaModel.h"
#include <QStringList>

namespace tavo::db {

// The seventeen insurance premium columns of tbl_Setting, in the order of their cargo-value ceilings:
// "K_200/000/000", "K_250/000/000", ... "K_950/000/000", "K_1/000/000/000" (200 to 1,000 million rials
// in steps of 50 million). Entry i of the premium list box edits column i.
const QStringList &insurancePremiumColumns();

// The rows a new settings database starts with: its tbl_Network row (local mode).
std::vector<SeedRow> settingsSeedRows();

} // namespace tavo::db
