#pragma once
// The registers of parties that waybills, vouchers and ledger rows name by code and keep a copy of
// the name of: the detailed accounts (tbl_THesab) and the drivers (tbl_Driver). A PartyBook does what
// is the same for both: the next code, the similar-name check, new rows, edits that carry a changed
// name into the copies, deletes refused while the party is in use, and the list's sort choice.
// The register classes keep what differs: their fields, checks and columns.
#include "db/Database.h"
#include "db/RowGuard.h"
#include "db/Transaction.h"
#include "util/Result.h"

#include <QVariantMap>
#include <functional>
#include <optional>

namespace tavo::accounting {

// What differs between the party registers (all of it fixed in code).
struct PartyRegister {
    QString table;              // "tbl_THesab": ID, V_ID and Full_Name among its columns
    QString kind;               // No_THesab of the party's vouchers and ledger rows: "Customer"
    QString waybillIdColumn;    // the waybills' column naming the party by code: "ID_THesab"
    QString waybillNameColumn;  // and the one keeping its name: "N_THesab"
    QString sortColumn;         // tbl_Setting's column of the list's sort choice: "THesab_Sort"
    QString rowStep;            // the test seam's name of the step that writes the row: "account"
    bool resyncKeysOnAdd = false;   // PostgreSQL's key generator moved past a code given here
    QString word;               // what the activity log calls one party: "طرف حساب"
    QString readFailure;        // shown when the register cannot be read
    QString notFound;
    QString inUseRefusal;
    QString editorSelect;       // the edit form's loading query, "... WHERE ID = ?": what its stamp covers
};

// Display code of a party: the code zero-filled to four digits; empty from five digits on.
QString partyDisplayCode(qint64 id);
// The code as the lists show it and as the forms show it too: zero-filled to four digits ("0002"),
// longer codes as they are.
QString partyCodeText(qint64 id);

class PartyBook {
public:
    // Called after each step of a save with its name (the row step, "log", "tbl_Moein", "tbl_Sanad",
    // "tbl_Barname_Group"); a failure it returns stops the save like a failed statement.
    using Step = std::function<Status(const QString &step)>;

    PartyBook(db::Database &db, qint64 userId, PartyRegister reg, Step step = {});

    // The highest code + 1, or 1.
    Result<qint64> nextCode();
    // The stored name, trimmed.
    Result<QString> storedName(qint64 id);
    // The name of another party whose name contains this one (letter forms folded), if any.
    Result<std::optional<QString>> similarName(const QString &name, qint64 exceptId);
    // Whether waybills or vouchers refer to the party.
    Result<bool> inUse(qint64 id);

    // Stores the columns as a new row under the next free code with its display copy, and logs the
    // name, in one transaction. Returns the code.
    Result<qint64> add(QVariantMap columns, const QString &name);
    // Stores the columns and logs the name; a changed name is written into the party's ledger texts,
    // vouchers and (when waybillsToo) waybills, in one transaction. Refused, with nothing written,
    // when the row is no longer as the form loaded it (another seat changed or deleted it).
    Status edit(const db::RowStamp &loaded, const QVariantMap &columns, const QString &name, bool waybillsToo = true);
    // Writes a changed name into the copies that the ledger, the vouchers and the waybills keep.
    Status carryRename(qint64 id, const QString &oldName, const QString &newName, bool waybillsToo = true);
    // Deletes the row with its log entry; refused while the party is in use.
    Status remove(qint64 id);

    // The sort choice; what lies outside 0..highest reads as 0 (no choice).
    Result<int> sortChoice(int highest);
    Status setSortChoice(int choice);

private:
    // The stored name, read inside a transaction that has to have begun.
    Result<QString> storedNameInside(const db::Transaction &tx, qint64 id);
    Status step(const QString &name);
    Status logged(const QString &prefix, const QString &name);

    db::Database &m_db;
    qint64 m_userId;
    PartyRegister m_reg;
    Step m_step;
};

} // namespace tavo::accounting
