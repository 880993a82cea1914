/*
 * Looks up stored waybills and builds the register's selection. The find methods resolve typed
 * text to a waybill ID plus its first voucher, all through foundWaybill. select adds the
 * register's own condition to the shared range conditions, and rows runs that selection through
 * readWaybills.
 */
#include "waybill/WaybillRegister.h"

#include "db/Query.h"
#include "util/TextFold.h"

namespace tavo::waybill {

namespace {

QString digitsOf(const QString &typed)
{
    return textfold::toAsciiDigits(typed.trimmed());
}

bool allDigits(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

// q must select the waybill ID as its first column. Only the first row it returns is used, so the
// query's ORDER BY decides which waybill wins.
Result<WaybillRef> WaybillRegister::foundWaybill(db::Query &q, const QString &notFound)
{
    if (!q.exec())
        return q.status();
    if (!q.next())
        return Status::failure(notFound);
    WaybillRef ref{q.value(0).toLongLong(), {}};
    // With several vouchers on one waybill, the lowest Sanad_ID is taken; with none, voucherNo
    // stays empty.
    db::Query voucher(m_db, QStringLiteral("SELECT Sanad_ID FROM tbl_Sanad WHERE Barname_ID = ? ORDER BY Sanad_ID"));
    voucher.bind(ref.waybillId);
    if (!voucher.exec())
        return voucher.status();
    if (voucher.next())
        ref.voucherNo = voucher.value(0).toLongLong();
    return ref;
}

Result<WaybillRef> WaybillRegister::findForEdit(const QString &number)
{
    const QString n = digitsOf(number);
    if (n.isEmpty())
        return Status::failure(notFoundMessage());
    // An exact text match on the folded digits, so "0102" does not find a waybill stored as "102".
    // With repeated numbers, the earliest entered wins.
    db::Query q(m_db, QStringLiteral("SELECT ID FROM tbl_Barname_Group WHERE ID_Barname = ? ORDER BY ID"));
    q.bind(n);
    return foundWaybill(q, notFoundMessage());
}

Result<WaybillRef> WaybillRegister::findForReprint(const QString &typed)
{
    const QString t = digitsOf(typed);
    if (!allDigits(t))
        return Status::failure(reprintNotFoundMessage());

    // A voucher number first (one that is too long for a number cannot be a voucher).
    bool fits = false;
    // toLongLong reports failure through fits when the digits exceed qint64, and the voucher
    // lookup is then skipped.
    const qint64 voucherNo = t.toLongLong(&fits);
    if (fits) {
        // The join keeps a voucher whose waybill no longer exists from being returned.
        db::Query q(m_db, QStringLiteral("SELECT s.Sanad_ID, s.Barname_ID FROM tbl_Sanad s "
                                         "JOIN tbl_Barname_Group b ON b.ID = s.Barname_ID WHERE s.Sanad_ID = ?"));
        q.bind(voucherNo);
        if (!q.exec())
            return q.status();
        if (q.next())
            return WaybillRef{q.value(1).toLongLong(), q.value(0).toLongLong()};
    }

    // Then the first waybill whose number begins with the typed digits.
    db::Query q(m_db, QStringLiteral("SELECT ID FROM tbl_Barname_Group WHERE substr(ID_Barname, 1, ?) = ? ORDER BY ID LIMIT 1"));
    // The first parameter is the prefix length. Typed "12" binds 2 and "12", so "1205" matches but
    // "312" does not.
    q.bind(qint64(t.size())).bind(t);
    return foundWaybill(q, reprintNotFoundMessage());
}

RegisterFilter WaybillRegister::defaults(const QDate &today)
{
    RegisterFilter f;
    // Only the inherited box part is assigned, so option keeps its default of All.
    static_cast<WaybillRangeBoxes &>(f) = rangeBoxes(periodDefaults(false, today));
    return f;
}

Result<RegisterSelection> WaybillRegister::select(const RegisterFilter &f)
{
    // MonthEndAsText lets a ten-character date whose day is 31 pass in a 30-day month, because
    // only day 01 of that month is checked.
    auto range = rangeConditions(f.option, f, DateCheck::MonthEndAsText);
    if (!range)
        return range.status();
    // Rows still being entered (no number yet) are no waybills of the register.
    const QStringList where = QStringList{QStringLiteral("ID_Barname IS NOT NULL")} + range->where;
    return RegisterSelection{waybillSelectSql(where), range->values, range->title};
}

Result<QVariantList> WaybillRegister::rows(const RegisterFilter &filter)
{
    auto selection = select(filter);
    if (!selection)
        return selection.status();
    return readWaybills(m_db, *selection);
}

} // namespace tavo::waybill
