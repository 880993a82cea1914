#pragma once
// The parts every simple-list register names, for the functions that describe the registers.
#include "records/SimpleList.h"

namespace tavo::records {

// A register's configuration with its screen (objectName and window title), its table, its name
// column and the name box's label; the caller adds the rest.
SimpleListConfig namedList(const QString &formName, const QString &windowTitle, const QString &table,
                           const QString &nameColumn, const QString &nameLabel);

} // namespace tavo::records
