/*
 * Implements the operations every party register shares, driven by the table, columns and messages
 * in the PartyRegister it holds. Each write (add, edit, remove) opens a db::Transaction, runs its
 * statements, calls the step hook after each one and writes an activity-log entry, and commits
 * only at the end. Any failed Status returns at once, before the commit. edit reads the old name
 * inside the transaction before updating the row, so that carryRename can write the new name into
 * the ledger texts, vouchers and, optionally, waybills.
 */
#include "accounting/PartyBook.h"

#include "accounting/PartyUse.h"

#include "core/ActivityLog.h"
#include "db/Query.h"
#include "db/RowGuard.h"
#include "db/Schema.h"
#include "db/Seats.h"
#include "db/Transaction.h"
#include "util/TextFold.h"

namespace tavo::accounting {

QString partyDisplayCode(qint64 id)
{
    // Codes outside 0..9999 get no display code; for example, 12345 gives an empty V_ID.
    if (id < 0 || id > 9999)
        return {};
    return textfold::zeroFilledCode(id, 4);
}

QString partyCodeText(qint64 id)
{
    // Unlike partyDisplayCode there is no range check here, so codes of five or more digits are
    // still shown.
    return textfold::zeroFilledCode(id, 4).trimmed();
}

PartyBook::PartyBook(db::Database &db, qint64 userId, PartyRegister reg, Step step)
    : m_db(db), m_userId(userId), m_reg(std::move(reg)), m_step(std::move(step))
{
}

Status PartyBook::step(const QString &name)
{
    // Without a hook, every step counts as succeeded.
    return m_step ? m_step(name) : Status::success();
}

Status PartyBook::logged(const QString &prefix, const QString &name)
{
    // The log text is prefix + name + "]". Callers' prefixes end in " [", so the name appears
    // bracketed. The "log" step hook runs only after the entry is written.
    if (Status s = core::logAction(m_db, m_userId, prefix + name + QStringLiteral("]")); !s)
        return s;
    return step(QStringLiteral("log"));
}

Result<qint64> PartyBook::nextCode()
{
    // COALESCE turns an empty table into 0, so the first code is 1; a highest code of 41 gives 42.
    // Codes of deleted rows below the highest are not reused.
    auto highest = db::scalar(m_db, QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM %1").arg(m_reg.table));
    if (!highest)
        return highest.status();
    return highest.value() + 1;
}

Result<QString> PartyBook::storedName(qint64 id)
{
    db::Query q(m_db, QStringLiteral("SELECT Full_Name FROM %1 WHERE ID = ?").arg(m_reg.table));
    q.bind(id);
    if (!q.exec())
        return Status::failure(m_reg.readFailure, q.status().detail());
    // A missing row is reported with the register's notFound message, not as an empty name.
    if (!q.next())
        return Status::failure(m_reg.notFound);
    return q.value(0).toString().trimmed();
}

Result<QString> PartyBook::storedNameInside(const db::Transaction &tx, qint64 id)
{
    // Refuses to read when the transaction did not begin, passing on its status.
    if (!tx.active())
        return tx.status();
    return storedName(id);
}

Result<std::optional<QString>> PartyBook::similarName(const QString &name, qint64 exceptId)
{
    // The typed name and each candidate are folded the same way, so a difference in letter forms
    // alone does not hide a match.
    const QString needle = textfold::foldForSearch(name.trimmed());
    db::Query q(m_db, QStringLiteral("SELECT Full_Name FROM %1 WHERE ID <> ? ORDER BY ID").arg(m_reg.table));
    q.bind(exceptId);
    if (!q.exec())
        return Status::failure(m_reg.readFailure, q.status().detail());
    // Rows are scanned in ID order and the first match is returned, so the lowest-coded similar
    // party is the one reported.
    while (q.next()) {
        const QString candidate = q.value(0).toString();
        // This is a substring test on the folded text: "Trans" matches "Trans North".
        if (textfold::foldForSearch(candidate).contains(needle))
            return std::optional<QString>(candidate);
    }
    return std::optional<QString>();
}

Result<bool> PartyBook::inUse(qint64 id)
{
    return partyInUse(m_db, m_reg.waybillIdColumn, m_reg.kind, id);
}

Result<qint64> PartyBook::add(QVariantMap columns, const QString &name)
{
    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    // The highest code is read and the next one written while no other seat gives one.
    if (Status s = db::seats::lockNewCodes(m_db, m_reg.table); !s)
        return s;
    // This read happens after the lock, so two seats cannot both read the same maximum and give
    // one code twice.
    auto code = nextCode();
    if (!code)
        return code.status();
    columns.insert(QStringLiteral("ID"), code.value());
    // The display copy goes into V_ID; it is empty for codes above 9999.
    columns.insert(QStringLiteral("V_ID"), partyDisplayCode(code.value()));
    if (auto id = db::insertRow(m_db, m_reg.table, columns); !id)
        return id.status();
    // The code was given here, so PostgreSQL's own key generator must move past it.
    if (m_reg.resyncKeysOnAdd) {
        if (Status s = db::Schema::resyncKeys(m_db, {m_reg.table}); !s)
            return s;
    }
    if (Status s = step(m_reg.rowStep); !s)
        return s;
    if (Status s = logged(QStringLiteral(" ايجاد ") + m_reg.word + QStringLiteral(" جديد - نام ") + m_reg.word + QStringLiteral(" ["), name); !s)
        return s;
    if (Status s = tx.commit(); !s)
        return s;
    return code.value();
}

Status PartyBook::edit(const db::RowStamp &loaded, const QVariantMap &columns, const QString &name, bool waybillsToo)
{
    const qint64 id = loaded.id;
    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    // The row is compared with the stamp the form loaded before anything is written, so a refusal
    // leaves the row untouched.
    if (Status s = db::refuseIfChanged(m_db, m_reg.editorSelect, loaded, m_reg.notFound); !s)
        return s;
    // The old name must be read before updateRow overwrites it; it decides below whether the
    // copies need renaming.
    auto oldName = storedNameInside(tx, id);
    if (!oldName)
        return oldName.status();
    if (Status s = db::updateRow(m_db, m_reg.table, id, columns); !s)
        return s;
    if (Status s = step(m_reg.rowStep); !s)
        return s;
    if (Status s = logged(QStringLiteral(" اصلاح مشخصات ") + m_reg.word + QStringLiteral(" ["), name); !s)
        return s;
    // The comparison is exact against the trimmed stored name; only a difference starts the
    // rename.
    if (oldName.value() != name) {
        if (Status s = carryRename(id, oldName.value(), name, waybillsToo); !s)
            return s;
    }
    return tx.commit();
}

Status PartyBook::carryRename(qint64 id, const QString &oldName, const QString &newName, bool waybillsToo)
{
    // The ledger's journal lines mention the name inside their text (an empty old name is in none of
    // them); vouchers and waybills keep it whole.
    if (!oldName.isEmpty()) {
        db::Query ledger(m_db, QStringLiteral("UPDATE tbl_Moein SET Rozname_Des = REPLACE(Rozname_Des, ?, ?) "
                                              "WHERE No_THesab = ? AND ID_THesab = ?"));
        // The binds follow the placeholders: REPLACE's old and new text, then the kind and id that
        // limit the update to this party's rows.
        ledger.bind(oldName).bind(newName).bind(m_reg.kind).bind(id);
        if (!ledger.exec())
            return ledger.status();
    }
    // The step hook runs even when the ledger update was skipped for an empty old name.
    if (Status s = step(QStringLiteral("tbl_Moein")); !s)
        return s;

    db::Query vouchers(m_db, QStringLiteral("UPDATE tbl_Sanad SET N_THesab = ? WHERE No_THesab = ? AND ID_THesab = ?"));
    vouchers.bind(newName).bind(m_reg.kind).bind(id);
    if (!vouchers.exec())
        return vouchers.status();
    if (Status s = step(QStringLiteral("tbl_Sanad")); !s)
        return s;

    // With waybillsToo false, the rename stops after the vouchers.
    if (!waybillsToo)
        return Status::success();
    db::Query waybills(m_db, QStringLiteral("UPDATE tbl_Barname_Group SET %1 = ? WHERE %2 = ?")
                                 .arg(m_reg.waybillNameColumn, m_reg.waybillIdColumn));
    waybills.bind(newName).bind(id);
    if (!waybills.exec())
        return waybills.status();
    return step(QStringLiteral("tbl_Barname_Group"));
}

Status PartyBook::remove(qint64 id)
{
    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    // Locked before the use is looked for: a seat that is writing a row naming the party holds it
    // until it commits, and the check below then sees that row.
    if (Status s = db::lockForDelete(m_db, m_reg.table, id, m_reg.notFound); !s)
        return s;
    auto name = storedNameInside(tx, id);
    if (!name)
        return name.status();
    // The check runs while the row is locked (see above), so use committed by another seat before
    // the lock is seen.
    auto used = inUse(id);
    if (!used)
        return used.status();
    if (used.value())
        return Status::failure(m_reg.inUseRefusal);
    // The log entry is written before the delete; if logging fails, the row stays.
    if (Status s = logged(QStringLiteral(" حذف اطلاعات ") + m_reg.word + QStringLiteral(" ["), name.value()); !s)
        return s;
    if (Status s = db::deleteRow(m_db, m_reg.table, id); !s)
        return s;
    if (Status s = step(m_reg.rowStep); !s)
        return s;
    return tx.commit();
}

Result<int> PartyBook::sortChoice(int highest)
{
    // Reads the sort column of the first tbl_Setting row by ID.
    auto v = db::scalar(m_db, QStringLiteral("SELECT %1 FROM tbl_Setting ORDER BY ID").arg(m_reg.sortColumn));
    if (!v)
        return v.status();
    const qint64 i = v.value();
    // A stored value outside 0..highest falls back to 0; for example, with highest 3, a stored 5
    // reads as 0.
    return i >= 0 && i <= highest ? int(i) : 0;
}

Status PartyBook::setSortChoice(int choice)
{
    // There is no WHERE, so every tbl_Setting row gets the choice.
    db::Query q(m_db, QStringLiteral("UPDATE tbl_Setting SET %1 = ?").arg(m_reg.sortColumn));
    q.bind(choice);
    if (!q.exec())
        return q.status();
    return Status::success();
}

} // namespace tavo::accounting
