/*
 * Stores and maintains waybills and their goods lines. A waybill starts as a numberless row tied
 * to a seat (start). Lines are added and edited one at a time (addLine, setLineAmounts,
 * deleteLine). The whole waybill is then validated (checked) and written in a transaction that
 * locks its row (write via confirm or writeEdit); unfinished rows are cleared by removeUnfinished.
 * Copies of party names and the goods list are kept in the waybill row itself, which is why
 * renameGoodsCopies rewrites them, and the goods lines too, when a goods name changes. The
 * optional hook sees named steps between stages, and a failing hook stops the work before commit.
 */
#include "waybill/Waybills.h"

#include "accounting/Posting.h"
#include "core/ActivityLog.h"
#include "db/Query.h"
#include "db/RowGuard.h"
#include "db/Seats.h"
#include "db/Transaction.h"
#include "db/TypedRows.h"
#include "util/JalaliDate.h"
#include "util/TextFold.h"

namespace tavo::waybill {

namespace {

const QString kWaybills = QStringLiteral("tbl_Barname_Group");
const QString kLines = QStringLiteral("tbl_Barname");

QString digitsOf(const QString &typed)
{
    return textfold::toAsciiDigits(typed.trimmed());
}

// The leading digits of a number plus one, as decimal text of any length ("0099" -> "100").
QString incremented(const QString &number)
{
    // Trace: "0099" keeps "0099", loses the zeros to "99", both nines roll to "00", and "1" is
    // prepended, giving "100". "12a3" stops at "a" and gives "13"; empty text gives "1".
    QString digits;
    for (QChar c : digitsOf(number)) {
        if (c < u'0' || c > u'9')
            break;
        digits += c;
    }
    // One zero is kept, so "000" becomes "0" and then "1".
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    if (digits.isEmpty())
        digits = QStringLiteral("0");
    // Carry from the right: a 9 becomes 0 and the carry moves left; the first digit that is not 9
    // is raised by one and stops the loop.
    int i = int(digits.size()) - 1;
    for (; i >= 0; --i) {
        if (digits[i] != u'9') {
            digits[i] = QChar(digits[i].unicode() + 1);
            break;
        }
        digits[i] = u'0';
    }
    // The carry ran past the leftmost digit, meaning every digit was 9.
    if (i < 0)
        digits.prepend(u'1');
    return digits;
}

// The marks around a goods name in the summary: "نام کالا : " name " --- وزن : " weight " تن ".
QString goodsMark()
{
    // The same marks are searched for by renameGoodsCopies in ledger texts, so changing them
    // leaves older summaries unrenamed.
    return QStringLiteral("نام کالا : ");
}

QString weightMark()
{
    return QStringLiteral(" --- وزن : ");
}

QString weightText(double weight)
{
    // Up to 15 significant digits, without trailing zeros: 2.5 gives "2.5" and 12.0 gives "12".
    return QString::number(weight, 'g', 15);
}

// Every column of a table, quoted where needed, in schema order.
QStringList columnsOf(const QString &table)
{
    QStringList out;
    for (const db::ColumnDef &c : db::findTable(table)->columns)
        out << c.name;
    return out;
}

GoodsLine lineFrom(db::Query &q)
{
    GoodsLine l;
    // Columns are read by name, so the SELECT in lines() must name all eight.
    l.lineId = q.integer(QStringLiteral("Line_ID"));
    l.waybillId = q.integer(QStringLiteral("ID"));
    l.radif = int(q.integer(QStringLiteral("Radif")));
    l.goodsId = q.integer(QStringLiteral("Kala_ID"));
    l.goodsName = q.text(QStringLiteral("Kala_Name"));
    l.count = q.integer(QStringLiteral("Tedad"));
    l.unit = q.text(QStringLiteral("Vahed"));
    l.weight = q.value(QStringLiteral("Vazn")).toDouble();
    return l;
}

// These columns of the row with this ID (read through the schema, so money columns come as
// Money), or nullopt when the row is not there.
Result<std::optional<QVariantMap>> rowById(db::Database &db, const QString &table, qint64 id, const QStringList &columns)
{
    // Table and column names come from the fixed lists of this file.
    auto row = db::readFirst(db, {table, columns, QStringLiteral("ID = ?"), {id}});
    // A failed read returns its status; an absent row gives an empty optional, so callers can tell
    // "not found" from an error.
    if (!row)
        return row.status();
    if (!row.value())
        return std::optional<QVariantMap>();
    return std::optional<QVariantMap>(row.value()->values());
}

} // namespace

QString Waybills::duplicateMessage(const QString &number, const QString &customerName)
{
    return QStringLiteral(".شماره بارنامه وارد شده تکراري مي باشد") + QLatin1Char('\n')
           + QStringLiteral(".شماره بارنامه  ' ") + number + QStringLiteral(" '  قبلا به نام  ' ") + customerName
           + QStringLiteral(" '  ثبت شده است");
}

Status Waybills::step(const QString &name)
{
    // With no hook set, every step succeeds.
    return m_hook ? m_hook(name) : Status::success();
}

Result<QString> Waybills::proposedNumber()
{
    // The number after the most recently entered waybill's (an office that moves to a booklet of
    // lower numbers goes on from there), passing over numbers another waybill already holds. Numbers
    // are text of digits and compared without their leading zeros.
    db::Query last(m_db, QStringLiteral("SELECT ID_Barname FROM tbl_Barname_Group WHERE ID_Barname IS NOT NULL AND "
                                        "ID_Barname <> '' ORDER BY ID DESC LIMIT 1"));
    // ORDER BY ID DESC takes the last waybill entered, not the highest number.
    if (!last.exec())
        return last.status();
    // With no numbered waybill yet, the proposal is empty text.
    if (!last.next())
        return QString();
    // incremented never returns leading zeros, so it compares directly with the stored numbers
    // after ltrim. The loop ends because each pass raises the number.
    QString number = incremented(last.value(0).toString());
    for (;;) {
        db::Query taken(m_db, QStringLiteral("SELECT 1 FROM tbl_Barname_Group WHERE ID_Barname IS NOT NULL AND "
                                             "ltrim(ID_Barname, '0') = ?"));
        taken.bind(number);
        if (!taken.exec())
            return taken.status();
        if (!taken.next())
            return number;
        number = incremented(number);
    }
}

Result<qint64> Waybills::start(const QString &date)
{
    // The seat ties the row to this session, so removeUnfinished can tell a live entry from an
    // abandoned one.
    auto seat = db::seats::claim(m_db);
    if (!seat)
        return seat.status();
    // The row has no ID_Barname until it is confirmed, so the register leaves it out and
    // removeUnfinished may delete it.
    return db::insertRow(m_db, kWaybills, {{QStringLiteral("Tarikh"), date}, {QStringLiteral("Seat"), seat.value()}});
}

Result<std::vector<GoodsLine>> Waybills::lines(qint64 waybillId)
{
    db::Query q(m_db, QStringLiteral("SELECT Line_ID, ID, Radif, Kala_ID, Kala_Name, Tedad, Vahed, Vazn FROM tbl_Barname "
                                     "WHERE ID = ? ORDER BY Radif, Line_ID"));
    // Ordered by Radif, with Line_ID breaking ties, so lines with the same Radif keep their insert
    // order.
    q.bind(waybillId);
    if (!q.exec())
        return q.status();
    std::vector<GoodsLine> out;
    while (q.next())
        out.push_back(lineFrom(q));
    return out;
}

Status Waybills::insertLine(const GoodsLine &l)
{
    // The goods record is held before the line refers to it; a goods record that has gone gives
    // goodsGoneMessage.
    if (Status s = db::holdNamed(m_db, QStringLiteral("tbl_Kala"), l.goodsId, goodsGoneMessage()); !s)
        return s;
    auto id = db::insertRow(m_db, kLines,
                            {{QStringLiteral("ID"), l.waybillId},
                             {QStringLiteral("Radif"), l.radif},
                             {QStringLiteral("Kala_ID"), l.goodsId},
                             {QStringLiteral("Kala_Name"), l.goodsName},
                             {QStringLiteral("Tedad"), l.count},
                             {QStringLiteral("Vahed"), l.unit},
                             {QStringLiteral("Vazn"), l.weight}});
    return id ? Status::success() : id.status();
}

Result<GoodsLine> Waybills::addLine(qint64 waybillId, const GoodsChoice &goods)
{
    // Any early return leaves tx uncommitted, so the lock and any insert go with it.
    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    // The waybill's row stays locked until the line is in: two screens on it number their lines apart.
    auto exists = lockRow(waybillId);
    if (!exists)
        return exists.status();
    if (!exists.value())
        return Status::failure(missingMessage());
    if (Status s = db::holdNamed(m_db, QStringLiteral("tbl_Kala"), goods.id, goodsGoneMessage()); !s)
        return s;
    // Read while the waybill row is locked, so two screens adding at once cannot take the same
    // next Radif.
    auto last = db::scalar(m_db, QStringLiteral("SELECT MAX(Radif) FROM tbl_Barname WHERE ID = ?"), {waybillId});
    if (!last)
        return last.status();
    GoodsLine line;
    line.waybillId = waybillId;
    // Lines numbered 1, 2 and 4 give 5: the new line goes after the highest, and gaps are not
    // filled.
    line.radif = int(last.value()) + 1;
    line.goodsId = goods.id;
    line.goodsName = goods.name;
    line.unit = goods.unit;
    auto id = db::insertRow(m_db, kLines,
                            {{QStringLiteral("ID"), line.waybillId},
                             {QStringLiteral("Radif"), line.radif},
                             {QStringLiteral("Kala_ID"), line.goodsId},
                             {QStringLiteral("Kala_Name"), line.goodsName},
                             {QStringLiteral("Tedad"), qint64(0)},
                             {QStringLiteral("Vahed"), line.unit},
                             {QStringLiteral("Vazn"), 0.0}});
    if (!id)
        return id.status();
    line.lineId = id.value();
    // A hook failure here returns before commit, so the line is not kept.
    if (Status s = step(QStringLiteral("line")); !s)
        return s;
    if (Status s = tx.commit(); !s)
        return s;
    return line;
}

Status Waybills::setLineAmounts(qint64 lineId, qint64 count, double weight)
{
    // Negatives are refused here and again in checked. The update runs on its own, outside any
    // transaction.
    if (count < 0 || weight < 0)
        return Status::failure(QStringLiteral("تعداد و وزن نمي توانند منفي باشند."));
    return db::updateRow(m_db, kLines, lineId, {{QStringLiteral("Tedad"), count}, {QStringLiteral("Vazn"), weight}});
}

Status Waybills::deleteLine(qint64 lineId)
{
    // Removing a line leaves its Radif unused; the other lines are renumbered only when write
    // replaces them.
    return db::deleteRow(m_db, kLines, lineId);
}

Result<std::optional<QString>> Waybills::duplicateOf(qint64 waybillId, const QString &number)
{
    // Only another waybill with the same number counts, so re-saving this one is no duplicate. The
    // number is matched as folded text, exactly as stored.
    db::Query q(m_db, QStringLiteral("SELECT N_THesab FROM tbl_Barname_Group WHERE ID <> ? AND ID_Barname = ? ORDER BY ID"));
    q.bind(waybillId).bind(digitsOf(number));
    if (!q.exec())
        return q.status();
    if (!q.next())
        return std::optional<QString>();
    return std::optional<QString>(q.value(0).toString());
}

Status Waybills::refuseIfDuplicate(qint64 waybillId, const QString &number)
{
    auto other = duplicateOf(waybillId, number);
    if (!other)
        return other.status();
    // The other waybill's customer name is shown in the message; with several, the earliest
    // entered is named.
    if (other.value())
        return Status::failure(duplicateMessage(number, *other.value()));
    return Status::success();
}

Result<QVariantMap> Waybills::entryColumns(const WaybillEntry &e, const Waybill &stored)
{
    // One base record the waybill refers to: which table and ID, where the ID is stored, and which
    // of its columns are copied into which waybill columns.
    struct Pick {
        QString table;
        qint64 id;
        QString key;            // the waybill's key column
        QStringList columns;    // read from the base record
        QStringList copies;     // the waybill's columns they are copied into, in the same order
        QString missing;
        QString word;           // what the record is called
    };
    // Six picks. The customer and the driver copy several columns; the others copy a single name.
    const std::vector<Pick> picks = {
        {QStringLiteral("tbl_Frestande"), e.senderId, QStringLiteral("ID_Frestande"), {QStringLiteral("Frestande")},
         {QStringLiteral("Frestande")}, QStringLiteral("فرستنده را انتخاب کنيد."), QStringLiteral("فرستنده")},
        {QStringLiteral("tbl_Girande"), e.receiverId, QStringLiteral("ID_Girande"), {QStringLiteral("Girande")},
         {QStringLiteral("Girande")}, QStringLiteral("گيرنده را انتخاب کنيد."), QStringLiteral("گيرنده")},
        {QStringLiteral("tbl_Mabda"), e.originId, QStringLiteral("ID_Mabda"), {QStringLiteral("Mabda")},
         {QStringLiteral("Mabda")}, QStringLiteral("مبدا را انتخاب کنيد."), QStringLiteral("مبدا")},
        {QStringLiteral("tbl_Magsad"), e.destinationId, QStringLiteral("ID_Magsad"), {QStringLiteral("Magsad")},
         {QStringLiteral("Magsad")}, QStringLiteral("مقصد را انتخاب کنيد."), QStringLiteral("مقصد")},
        {QStringLiteral("tbl_THesab"), e.customerId, QStringLiteral("ID_THesab"),
         {QStringLiteral("Full_Name"), QStringLiteral("Mobile")}, {QStringLiteral("N_THesab"), QStringLiteral("T_Tel")},
         QStringLiteral("طرف حساب را انتخاب کنيد."), QStringLiteral("طرف حساب")},
        {QStringLiteral("tbl_Driver"), e.driverId, QStringLiteral("ID_Driver"),
         {QStringLiteral("Full_Name"), QStringLiteral("Car_Name"), QStringLiteral("Pelak"), QStringLiteral("Iran")},
         {QStringLiteral("N_Driver"), QStringLiteral("Vasile_Nagliye"), QStringLiteral("Pelak"), QStringLiteral("Iran")},
         QStringLiteral("راننده را انتخاب کنيد."), QStringLiteral("راننده")},
    };
    QVariantMap values{
        {QStringLiteral("Tarikh"), e.date},
        {QStringLiteral("ID_Barname"), digitsOf(e.number)},
        {QStringLiteral("Des_Barname"), e.description},
    };
    // Any pick with no ID stops the whole entry with that pick's message, in the order listed, so
    // the sender is reported first.
    for (const Pick &p : picks) {
        // Held until the waybill is stored: a delete of the record waits, and then sees the waybill.
        if (p.id <= 0)
            return Status::failure(p.missing);
        if (Status s = db::holdNamed(m_db, p.table, p.id, goneMessage(p.word)); !s)
            return s;
        values.insert(p.key, p.id);
        // When the waybill already refers to this record and holds a non-blank copied name, the
        // stored copies are kept as they are rather than reread.
        const bool sameRecord = p.id > 0 && stored.columns.value(p.key).toLongLong() == p.id;
        if (sameRecord && !stored.columns.value(p.copies.first()).toString().trimmed().isEmpty()) {
            for (const QString &copy : p.copies)
                values.insert(copy, stored.columns.value(copy));
            continue;
        }
        // A record that was held but cannot be read gives the same "choose it" message as an empty
        // choice.
        auto row = rowById(m_db, p.table, p.id, p.columns);
        if (!row)
            return row.status();
        if (!row.value())
            return Status::failure(p.missing);
        // columns and copies are paired by position: for the driver, Full_Name goes to N_Driver
        // and Car_Name to Vasile_Nagliye.
        for (int i = 0; i < p.columns.size(); ++i)
            values.insert(p.copies[i], row.value()->value(p.columns[i]));
    }
    return values;
}

Result<QString> Waybills::checked(qint64 waybillId, const WaybillEntry &entry, const std::vector<GoodsLine> &lines)
{
    // Checks run in this order, and the first failure is returned: number present, only digits, a
    // real date, not held by another waybill, at least one line, and no negative amounts. The
    // folded number is returned.
    const QString number = digitsOf(entry.number);
    if (number.isEmpty())
        return Status::failure(QStringLiteral("شماره بارنامه را وارد کنيد."));
    for (QChar c : number)
        if (c < u'0' || c > u'9')
            return Status::failure(QStringLiteral("شماره بارنامه فقط از رقم تشکيل مي شود."));
    if (!modDate::isValidDateText(textfold::toAsciiDigits(entry.date.trimmed())))
        return Status::failure(QStringLiteral("تاريخ وارد شده صحيح نمي باشد."));
    // Checked before the lines, so an unsaved duplicate number is reported even on a waybill
    // without goods.
    if (Status s = refuseIfDuplicate(waybillId, number); !s)
        return s;
    if (lines.empty())
        return Status::failure(noGoodsMessage());
    for (const GoodsLine &l : lines)
        if (l.count < 0 || l.weight < 0)
            return Status::failure(QStringLiteral("تعداد و وزن نمي توانند منفي باشند."));
    return number;
}

Status Waybills::write(qint64 waybillId, const WaybillEntry &entry, const std::vector<GoodsLine> &lines, bool replaceLines)
{
    // Only the date is folded here; entryColumns folds the number itself.
    WaybillEntry clean = entry;
    clean.date = textfold::toAsciiDigits(entry.date.trimmed());
    // Locks the waybill row for the rest of the caller's transaction, and fails when no
    // transaction is open.
    auto stored = loadLocked(waybillId);
    if (!stored)
        return stored.status();
    auto columns = entryColumns(clean, stored.value());
    if (!columns)
        return columns.status();
    QVariantMap values = columns.value();
    // The goods list is built from the lines passed in, even when replaceLines is false and the
    // stored lines stay.
    values.insert(QStringLiteral("Kalaha"), goodsListText(lines));
    QStringList sets;
    // Both loops walk the same map in the same key order, so each placeholder lines up with its
    // bound value, and the ID comes last for WHERE.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        sets << db::Dialect::ident(it.key()) + QStringLiteral(" = ?");
    db::Query q(m_db, QStringLiteral("UPDATE tbl_Barname_Group SET ") + sets.join(QStringLiteral(", "))
                          + QStringLiteral(" WHERE ID = ?"));
    for (const QVariant &v : values)
        q.bind(v);
    q.bind(waybillId);
    if (!q.exec())
        return q.status();
    // Any count other than one, including zero when the row is gone, is reported as a missing
    // waybill.
    if (q.rowsAffected() != 1)
        return Status::failure(missingMessage());
    if (Status s = step(QStringLiteral("written")); !s)
        return s;
    // Without replaceLines, the stored lines are kept and the write ends here.
    if (!replaceLines)
        return Status::success();
    db::Query del(m_db, QStringLiteral("DELETE FROM tbl_Barname WHERE ID = ?"));
    del.bind(waybillId);
    if (!del.exec())
        return del.status();
    if (Status s = step(QStringLiteral("lines removed")); !s)
        return s;
    // The lines are renumbered from 1 in the order given, ignoring their own Radif: lines with
    // Radif 2 and 5 are stored as 1 and 2.
    int radif = 0;
    for (const GoodsLine &l : lines) {
        GoodsLine copy = l;
        copy.waybillId = waybillId;
        copy.radif = ++radif;
        if (Status s = insertLine(copy); !s)
            return s;
        if (Status s = step(QStringLiteral("line")); !s)
            return s;
    }
    return Status::success();
}

Status Waybills::confirm(qint64 waybillId, const WaybillEntry &entry)
{
    // Checks and writes against the lines already stored, and leaves those lines in place.
    auto goods = lines(waybillId);
    if (!goods)
        return goods.status();
    return confirmWith(waybillId, entry, goods.value(), false);
}

Status Waybills::confirm(qint64 waybillId, const WaybillEntry &entry, const std::vector<GoodsLine> &goods)
{
    // Checks and writes the given lines, replacing every stored line of the waybill.
    return confirmWith(waybillId, entry, goods, true);
}

Status Waybills::confirmWith(qint64 waybillId, const WaybillEntry &entry, const std::vector<GoodsLine> &goods,
                             bool replaceLines)
{
    // Checked before the transaction opens, so a bad entry takes no lock.
    auto number = checked(waybillId, entry, goods);
    if (!number)
        return number.status();
    if (Status s = step(QStringLiteral("checked")); !s)
        return s;
    // The transaction is scoped to this lambda, so it is finished, committed or not, before the
    // duplicate check below runs.
    Status written = [&]() -> Status {
        db::Transaction tx(m_db);
        if (!tx.active())
            return tx.status();
        if (Status s = write(waybillId, entry, goods, replaceLines); !s)
            return s;
        return tx.commit();
    }();
    if (written)
        return written;
    // Another seat may have stored the same number since the check: the unique index refused
    // this one, and the user gets the same message as for any duplicate.
    if (Status dup = refuseIfDuplicate(waybillId, number.value()); !dup)
        return dup;
    return written;
}

Status Waybills::check(qint64 waybillId, const WaybillEdit &edit)
{
    auto number = checked(waybillId, edit.entry, edit.lines);
    return number ? Status::success() : number.status();
}

Status Waybills::writeEdit(qint64 waybillId, const WaybillEdit &edit)
{
    // Takes part in the caller's transaction and does not commit; the caller commits or rolls
    // back.
    if (m_db.transactionDepth() == 0)
        return Status::failure(QStringLiteral("ذخيره اطلاعات انجام نشد."), QStringLiteral("writeEdit outside a transaction"));
    auto number = checked(waybillId, edit.entry, edit.lines);
    if (!number)
        return number.status();
    return write(waybillId, edit.entry, edit.lines, true);
}

Result<Waybill> Waybills::preview(qint64 waybillId, const WaybillEdit &edit)
{
    // Nothing is written. The stored row, read without a lock, is overlaid with the entry's
    // columns and goods list, so a print can show the edit before it is saved.
    auto stored = load(waybillId);
    if (!stored)
        return stored.status();
    WaybillEntry clean = edit.entry;
    clean.date = textfold::toAsciiDigits(edit.entry.date.trimmed());
    auto columns = entryColumns(clean, stored.value());
    if (!columns)
        return columns.status();
    // Entry values win over stored ones, and every other stored column is kept.
    QVariantMap all = stored->columns;
    for (auto it = columns->cbegin(); it != columns->cend(); ++it)
        all.insert(it.key(), it.value());
    all.insert(QStringLiteral("Kalaha"), goodsListText(edit.lines));
    return fromColumns(waybillId, all);
}

Status Waybills::cancelEntry(qint64 waybillId)
{
    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    if (auto locked = lockRow(waybillId); !locked)
        return locked.status();
    // The row is locked first, so the settled test and the delete see the same state.
    auto settled = db::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM tbl_Barname_Group WHERE ID = ? AND Sanad_ID IS NOT NULL"),
                              {waybillId});
    if (!settled)
        return settled.status();
    if (settled.value() > 0)
        return Status::failure(QStringLiteral("اين بارنامه تسويه شده است و با انصراف حذف نمي شود."));
    // Lines are deleted before the waybill row that they refer to by ID.
    db::Query lines(m_db, QStringLiteral("DELETE FROM tbl_Barname WHERE ID = ?"));
    lines.bind(waybillId);
    if (!lines.exec())
        return lines.status();
    if (Status s = db::deleteRow(m_db, kWaybills, waybillId); !s)
        return s;
    return tx.commit();
}

Result<bool> Waybills::lockRow(qint64 waybillId)
{
    // lockRows supplies the engine's row-lock clause. The result is whether the row exists, and
    // the lock lasts until the transaction ends.
    db::Query q(m_db, QStringLiteral("SELECT ID FROM tbl_Barname_Group WHERE ID = ?") + m_db.dialect().lockRows());
    q.bind(waybillId);
    if (!q.exec())
        return q.status();
    return q.next();
}

Result<Waybill> Waybills::loadLocked(qint64 waybillId)
{
    // The lock only holds inside a transaction, so without one this refuses to load rather than
    // return an unlocked row.
    if (m_db.transactionDepth() == 0)
        return Status::failure(QStringLiteral("ذخيره اطلاعات انجام نشد."), QStringLiteral("loadLocked outside a transaction"));
    auto found = lockRow(waybillId);
    if (!found)
        return found.status();
    if (!found.value())
        return Status::failure(missingMessage());
    return load(waybillId);
}

Result<Waybill> Waybills::load(qint64 waybillId)
{
    auto row = rowById(m_db, kWaybills, waybillId, columnsOf(kWaybills));
    if (!row)
        return row.status();
    if (!row.value())
        return Status::failure(missingMessage());
    return fromColumns(waybillId, *row.value());
}

Waybill Waybills::fromColumns(qint64 waybillId, const QVariantMap &columns)
{
    // The full column map is kept beside the named fields, so preview and printing can reach any
    // column.
    Waybill w;
    w.columns = columns;
    const QVariantMap &c = w.columns;
    auto text = [&](const char *name) { return c.value(QString::fromLatin1(name)).toString(); };
    auto id = [&](const char *name) { return c.value(QString::fromLatin1(name)).toLongLong(); };
    w.id = waybillId;
    w.number = text("ID_Barname");
    w.date = text("Tarikh");
    w.senderId = id("ID_Frestande");
    w.receiverId = id("ID_Girande");
    w.originId = id("ID_Mabda");
    w.destinationId = id("ID_Magsad");
    w.customerId = id("ID_THesab");
    w.driverId = id("ID_Driver");
    w.sender = text("Frestande");
    w.receiver = text("Girande");
    w.origin = text("Mabda");
    w.destination = text("Magsad");
    w.customer = text("N_THesab");
    w.driver = text("N_Driver");
    w.customerTel = text("T_Tel");
    w.vehicle = text("Vasile_Nagliye");
    w.plate = text("Pelak");
    w.plateRegion = text("Iran");
    w.description = text("Des_Barname");
    w.goodsList = text("Kalaha");
    // A null Sanad_ID leaves voucherNo empty; a present one, even 0, is set.
    if (!c.value(QStringLiteral("Sanad_ID")).isNull())
        w.voucherNo = id("Sanad_ID");
    return w;
}

QString Waybills::summaryText(const Waybill &w, const std::vector<GoodsLine> &lines)
{
    // Sender, receiver, origin and destination each take one line; then each goods line gives name
    // and weight in tons, in the mark format that renameGoodsCopies searches for.
    QString s = QStringLiteral("فرستنده : ") + w.sender.trimmed() + crlf() + QStringLiteral("گيرنده : ")
                + w.receiver.trimmed() + crlf() + QStringLiteral("مبدا : ") + w.origin.trimmed() + crlf()
                + QStringLiteral("مقصد : ") + w.destination.trimmed() + crlf();
    for (const GoodsLine &l : lines)
        s += goodsMark() + l.goodsName.trimmed() + weightMark() + weightText(l.weight) + QStringLiteral(" تن ") + crlf();
    return s;
}

QString Waybills::goodsListText(const std::vector<GoodsLine> &lines)
{
    // Each name is followed by CR LF, including the last; renameGoodsCopies depends on this
    // layout.
    QString s;
    for (const GoodsLine &l : lines)
        s += l.goodsName.trimmed() + crlf();
    return s;
}

Status Waybills::renameGoodsCopies(db::Database &db, qint64 goodsId, const QString &oldName, const QString &newName,
                                   const std::function<Status(const QString &step)> &step)
{
    // Without a callback, each step succeeds.
    auto done = [&](const char *name) { return step ? step(QString::fromLatin1(name)) : Status::success(); };
    const QString from = oldName.trimmed();
    const QString to = newName.trimmed();
    // Every line of this goods takes the new name, even when the old name is empty or unchanged.
    db::Query lines(db, QStringLiteral("UPDATE tbl_Barname SET Kala_Name = ? WHERE Kala_ID = ?"));
    lines.bind(to).bind(goodsId);
    if (!lines.exec())
        return lines.status();
    if (Status s = done("tbl_Barname"); !s)
        return s;
    // An empty old name would match everywhere; there is nothing of it to replace.
    if (from.isEmpty() || from == to)
        return Status::success();
    // Limits both later updates to waybills that have at least one line of this goods.
    const QString carrying = QStringLiteral("(SELECT ID FROM tbl_Barname WHERE Kala_ID = ?)");

    // The list with CR LF put in front, so that every entry stands between two line breaks; an
    // entry right after a replaced one lost its leading break to that match, so a second pass
    // takes those. The added break is cut off again.
    const QString entryFrom = crlf() + from + crlf();
    const QString entryTo = crlf() + to + crlf();
    // Renaming A to X in "A␍␊A␍␊": with the break put in front it becomes "␍␊A␍␊A␍␊"; the first
    // replace gives "␍␊X␍␊A␍␊", the second gives "␍␊X␍␊X␍␊", and substr from 3 gives "X␍␊X␍␊".
    db::Query lists(db, QStringLiteral("UPDATE tbl_Barname_Group SET Kalaha = substr(replace(replace(? || Kalaha, ?, ?), ?, ?), 3) "
                                       "WHERE Kalaha IS NOT NULL AND ID IN ")
                            + carrying);
    lists.bind(crlf()).bind(entryFrom).bind(entryTo).bind(entryFrom).bind(entryTo).bind(goodsId);
    if (!lists.exec())
        return lists.status();
    if (Status s = done("Kalaha"); !s)
        return s;

    // The name is matched together with the marks on both sides, so a name inside another goods
    // name or in free text is not replaced.
    const QString lineFrom = goodsMark() + from + weightMark();
    const QString lineTo = goodsMark() + to + weightMark();
    // Both ledger texts are rewritten, but only for rows tied to waybills that carry this goods.
    db::Query ledger(db, QStringLiteral("UPDATE tbl_Moein SET Sharh_Moein = replace(Sharh_Moein, ?, ?), "
                                        "Moein_Total = replace(Moein_Total, ?, ?) WHERE Barname_ID IN ")
                             + carrying);
    ledger.bind(lineFrom).bind(lineTo).bind(lineFrom).bind(lineTo).bind(goodsId);
    if (!ledger.exec())
        return ledger.status();
    return done("ledger");
}

Status Waybills::remove(qint64 waybillId)
{
    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    // Locks the row before anything is deleted and keeps the number and date for the log line.
    auto w = loadLocked(waybillId);
    if (!w)
        return w.status();
    // Ledger entries go first, then vouchers, goods lines and the waybill; any failure returns
    // before commit, so nothing is removed.
    accounting::Posting posting(m_db, m_userId);
    if (Status s = posting.deleteEntries(accounting::EntryScope::ofWaybill(waybillId)); !s)
        return s;
    if (Status s = step(QStringLiteral("ledger")); !s)
        return s;
    // Deletes the vouchers that point to the waybill; the waybill's own Sanad_ID is then deleted
    // as well.
    db::Query vouchers(m_db, QStringLiteral("DELETE FROM tbl_Sanad WHERE Barname_ID = ?"));
    vouchers.bind(waybillId);
    if (!vouchers.exec())
        return vouchers.status();
    // Runs after the deletion by Barname_ID, so the waybill's own voucher goes even when its
    // Barname_ID does not point back to this waybill.
    if (w->voucherNo) {
        if (Status s = db::deleteRow(m_db, QStringLiteral("tbl_Sanad"), *w->voucherNo); !s)
            return s;
    }
    if (Status s = step(QStringLiteral("voucher")); !s)
        return s;
    // Lines first, then the waybill row they refer to.
    db::Query goods(m_db, QStringLiteral("DELETE FROM tbl_Barname WHERE ID = ?"));
    goods.bind(waybillId);
    if (!goods.exec())
        return goods.status();
    if (Status s = db::deleteRow(m_db, kWaybills, waybillId); !s)
        return s;
    if (Status s = step(QStringLiteral("waybill")); !s)
        return s;
    // The log line is written in the same transaction, so it is kept only when the delete commits.
    const QString log = QStringLiteral(" حذف بارنامه شماره ") + w->number + QStringLiteral(" به تاريخ ") + w->date;
    if (Status s = core::logAction(m_db, m_userId, log); !s)
        return s;
    return tx.commit();
}

Status Waybills::removeUnfinished(db::Database &db)
{
    db::Transaction tx(db);
    if (!tx.active())
        return tx.status();
    // Unfinished means started but never numbered or settled, which is the state start() leaves a
    // row in.
    const QString unfinished = QStringLiteral("Sanad_ID IS NULL AND ID_Barname IS NULL");
    // The seats whose unfinished waybills go: this one, and every seat known to be gone. A row
    // without a seat was started before seats were kept; its seat is gone too.
    QStringList gone;
    {
        // The seats are collected before any delete, so the checks on each seat run against the
        // rows as found.
        db::Query q(db, QStringLiteral("SELECT DISTINCT Seat FROM tbl_Barname_Group WHERE %1 AND Seat IS NOT NULL").arg(unfinished));
        if (!q.exec())
            return q.status();
        QStringList seats;
        while (q.next())
            seats << q.text(QStringLiteral("Seat"));
        for (const QString &seat : seats) {
            auto alive = db::seats::alive(db, seat);
            if (!alive)
                return alive.status();
            // This session's own seat counts as gone, so its earlier unfinished entries are
            // removed too.
            if (seat == db::seats::seatOf(db) || !alive.value())
                gone << seat;
        }
    }
    // rows is put into the text; only the seat value is bound, and only when the condition has a
    // placeholder.
    auto removeWhere = [&](const QString &which, const QVariant &seat) {
        const QString rows = unfinished + QStringLiteral(" AND ") + which;
        for (const QString &sql : {
                 QStringLiteral("DELETE FROM tbl_Barname WHERE ID IN (SELECT ID FROM tbl_Barname_Group WHERE %1)").arg(rows),
                 QStringLiteral("DELETE FROM tbl_Barname_Group WHERE %1").arg(rows),
             }) {
            db::Query q(db, sql);
            if (!seat.isNull())
                q.bind(seat);
            if (!q.exec())
                return q.status();
        }
        return Status::success();
    };
    // Rows without a seat are always removed.
    if (Status s = removeWhere(QStringLiteral("Seat IS NULL"), {}); !s)
        return s;
    for (const QString &seat : gone)
        if (Status s = removeWhere(QStringLiteral("Seat = ?"), seat); !s)
            return s;
    // Goods lines with waybill ID 0 are deleted whatever their origin.
    db::Query strays(db, QStringLiteral("DELETE FROM tbl_Barname WHERE ID = 0"));
    if (!strays.exec())
        return strays.status();
    return tx.commit();
}

} // namespace tavo::waybill
