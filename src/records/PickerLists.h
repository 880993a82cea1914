#pragma once
// What the pickers list and search: the six lookup tables of the search picker, the goods, the
// vehicle types and the expense headings; the pickers of every subsystem's screens read them here.
// Each picker loads its table once and filters in memory on every key: a row matches when its
// searched text contains the typed text anywhere, Arabic and Persian letter forms and digits
// folded; an empty text lists every row. Rows are in code (ID) order.
#include "db/Database.h"
#include "util/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tavo::records {

// The tables of the search picker frm_Search.
enum class LookupTable { Senders, Receivers, Destinations, Origins, Accounts, Drivers };

struct LookupSpec {
    QString table;          // "tbl_Frestande"
    QString caption;        // the grid's one column: " فرستنده"
    QString searchColumn;   // the display copy shown and searched: "V_Frestande"
    QString nameColumn;     // the name handed back: "Frestande"
};
LookupSpec lookupSpec(LookupTable table);

// The row a picker hands back: its ID and the name of its name column, trimmed.
struct PickedRow {
    qint64 id = 0;
    QString name;
};

struct LookupRow {
    qint64 id = 0;
    QString shown;          // the searched display copy
    QString name;           // the name column, trimmed
};

struct GoodsRow {
    qint64 id = 0;          // tbl_Kala.ID: what a waybill line keeps as Kala_ID
    QString code;           // Kala_ID, the code typed by the office
    QString name;           // Kala_Name
    QString unit;           // Unit as stored (" name")
};

struct VehicleRow {
    qint64 id = 0;
    QString code;           // ID_Car
    QString name;           // Car, trimmed
};

// The goods picker's two search boxes.
enum class GoodsSearch { Code, Name };

// Keeps the folded search text of every row beside it, so each key only scans strings.
template <typename Row>
class PickerRows {
public:
    using KeyOf = QString (*)(const Row &);

    void reset(QList<Row> rows);
    const QList<Row> &all() const { return m_rows; }
    // Indexes of the rows whose key (0 or 1, see the loaders) contains the text.
    QList<int> filter(const QString &text, int key = 0) const;

    // Used by the loaders: the search keys of a row.
    void setKeys(KeyOf first, KeyOf second = nullptr)
    {
        m_first = first;
        m_second = second;
    }

private:
    QList<Row> m_rows;
    QStringList m_keys[2];
    KeyOf m_first = nullptr;
    KeyOf m_second = nullptr;
};

// Loaders: the whole table with its search keys set.
Result<PickerRows<LookupRow>> loadLookup(db::Database &db, LookupTable table);       // key 0: shown
Result<PickerRows<LookupRow>> loadAccountsByName(db::Database &db);                 // key 0: Full_Name
Result<PickerRows<GoodsRow>> loadGoods(db::Database &db);                           // key 0: code, 1: name
Result<PickerRows<VehicleRow>> loadVehicleTypes(db::Database &db);                  // key 0: name
Result<PickerRows<LookupRow>> loadExpenseHeadings(db::Database &db);                // key 0: Name_Hazine

} // namespace tavo::records
