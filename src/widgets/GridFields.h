#pragma once
// The columns of a record grid written once: each column's key, its header and how its value is
// read from the record. The list screens make their RecordTableModel columns and rows from it.
#include "widgets/RecordTableModel.h"

#include <functional>

namespace tavo::widgets {

template <typename Record>
struct GridField {
    QString key;
    QString caption;
    std::function<QVariant(const Record &)> value;
    bool leftToRight = false;   // a telephone number: shown as written, left to right
};

template <typename Record>
using GridFields = QList<GridField<Record>>;

template <typename Record>
QList<RecordColumn> gridColumns(const GridFields<Record> &fields)
{
    QList<RecordColumn> columns;
    columns.reserve(fields.size());
    for (const GridField<Record> &f : fields)
        columns.append({f.key, f.caption, f.leftToRight});
    return columns;
}

// One grid row a record, found again by the record's id.
template <typename Record>
QList<RecordRow> gridRows(const QList<Record> &records, const GridFields<Record> &fields)
{
    QList<RecordRow> rows;
    rows.reserve(records.size());
    for (const Record &record : records) {
        RecordRow row{record.id, {}};
        for (const GridField<Record> &f : fields)
            row.values.insert(f.key, f.value(record));
        rows.append(std::move(row));
    }
    return rows;
}

} // namespace tavo::widgets
