#include "records/ListConfigParts.h"

namespace tavo::records {

SimpleListConfig namedList(const QString &formName, const QString &windowTitle, const QString &table,
                           const QString &nameColumn, const QString &nameLabel)
{
    SimpleListConfig c;
    c.formName = formName;
    c.windowTitle = windowTitle;
    c.table = table;
    c.nameColumn = nameColumn;
    c.nameLabel = nameLabel;
    return c;
}

} // namespace tavo::records
