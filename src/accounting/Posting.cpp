#include "accounting/Posting.h"

#include "core/ActivityLog.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "db/TypedRows.h"

namespace tavo::accounting {

QString partyKindText(PartyKind kind)
{
    return kind == PartyKind::Customer ? QStringLiteral("Customer") : QStringLiteral("Driver");
}

QString paymentKindText(const PaymentSplit &split)
{
    QStringList kinds;
    if (!split.cash.isZero())
        kinds << QStringLiteral("نقد");
    if (!split.cheque.isZero())
        kinds << QStringLiteral("چک");
    if (!split.credit.isZero())
        kinds << QStringLiteral("نسيه");
    if (!split.discount.isZero())
        kinds << QStringLiteral("تخفيف");
    return kinds.join(QStringLiteral(" + "));
}

QString partyJournalText(PartyKind kind, const QString &name, const QString &note)
{
    QString s = (kind == PartyKind::Customer ? QStringLiteral("طرف حساب : ") : QStringLiteral("نام راننده : "))
                + name.trimmed();
    if (!note.trimmed().isEmpty())
        s += QStringLiteral(" - ") + note.trimmed();
    return s;
}

QString Posting::savedMessage(qint64 voucherNo)
{
    return QStringLiteral(".عمليات طي سند شماره   ' ") + QString::number(voucherNo) + QStringLiteral(" '   ثبت شد");
}

QString Posting::deletedMeanwhileMessage(qint64 voucherNo)
{
    return QStringLiteral("سند شماره %1 در همين فاصله از سيستم ديگري حذف شده است و چيزي ثبت نشد.").arg(voucherNo);
}

QString Posting::changedMeanwhileMessage(qint64 voucherNo)
{
    return QStringLiteral("سند شماره %1 در همين فاصله از سيستم ديگري تغيير کرده است و چيزي ثبت نشد. "
                          "آن را دوباره باز کنيد تا ارقام تازه را ببينيد.")
        .arg(voucherNo);
}

Status Posting::step(const QString &name)
{
    return m_hook ? m_hook(name) : Status::success();
}

namespace {

QVariant optionalId(const std::optional<qint64> &id)
{
    return id ? QVariant(*id) : QVariant();
}

QVariantMap headerColumns(const VoucherHeader &h)
{
    return {
        {QStringLiteral("ID_THesab"), h.party ? QVariant(h.partyId) : QVariant()},
        {QStringLiteral("No_THesab"), h.party ? QVariant(partyKindText(*h.party)) : QVariant()},
        {QStringLiteral("N_THesab"), h.partyName},
        {QStringLiteral("Barname_ID"), h.waybillId},
        {QStringLiteral("ID_Hazine"), optionalId(h.expenseId)},
        {QStringLiteral("Tarikh"), h.date},
        {QStringLiteral("Mablag_Daryaft"), h.received.raw()},
        {QStringLiteral("Mablag_Pardakht"), h.paid.raw()},
        {QStringLiteral("Nagd"), h.split.cash.raw()},
        {QStringLiteral("Cheq"), h.split.cheque.raw()},
        {QStringLiteral("Nesiye"), h.split.credit.raw()},
        {QStringLiteral("Takhfif"), h.split.discount.raw()},
        {QStringLiteral("Des"), h.description},
        {QStringLiteral("Name_Hazine"), h.expenseName},
        {QStringLiteral("Markaz_Hazine"), h.expenseCentre},
        {QStringLiteral("Mablag_Hazine"), h.expenseAmount.raw()},
    };
}

} // namespace

Result<qint64> Posting::insertHeader(const VoucherHeader &header)
{
    return db::insertRow(m_db, QStringLiteral("tbl_Sanad"), headerColumns(header));
}

Status Posting::updateHeader(qint64 voucherNo, const VoucherHeader &header)
{
    db::Query q(m_db, QStringLiteral("UPDATE tbl_Sanad SET ID_THesab = ?, No_THesab = ?, N_THesab = ?, Barname_ID = ?, "
                                     "ID_Hazine = ?, Tarikh = ?, Mablag_Daryaft = ?, Mablag_Pardakht = ?, Nagd = ?, "
                                     "Cheq = ?, Nesiye = ?, Takhfif = ?, Des = ?, Name_Hazine = ?, Markaz_Hazine = ?, "
                                     "Mablag_Hazine = ? WHERE Sanad_ID = ?"));
    const QVariantMap c = headerColumns(header);
    for (const char *name : {"ID_THesab", "No_THesab", "N_THesab", "Barname_ID", "ID_Hazine", "Tarikh", "Mablag_Daryaft",
                             "Mablag_Pardakht", "Nagd", "Cheq", "Nesiye", "Takhfif", "Des", "Name_Hazine",
                             "Markaz_Hazine", "Mablag_Hazine"})
        q.bind(c.value(QString::fromLatin1(name)));
    q.bind(voucherNo);
    if (!q.exec())
        return q.status();
    if (q.rowsAffected() != 1)
        return Status::failure(QStringLiteral("سند مورد نظر يافت نشد."), QStringLiteral("voucher %1 is gone").arg(voucherNo));
    return Status::success();
}

Status Posting::insertEntry(qint64 voucherNo, const LedgerEntry &e)
{
    // One fixed statement for every row, so the prepared form is the same each time.
    db::Query q(m_db, QStringLiteral(
        "INSERT INTO tbl_Moein (ID_Sanad, ID_Sanad_Barname, Barname_ID, No_THesab, ID_THesab, ID_Hazine, Markaz_Hazine, "
        "Tarikh, Bed, Bes, Keraye_Haml, Rozname_Des, Sharh, Sharh_Moein, Moein_Des, Moein_Total, Sharh_Hazine, "
        "ID_Frestande, Frestande, ID_Girande, Girande, ID_Mabda, Mabda, ID_Magsad, Magsad) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    q.bind(voucherNo).bind(e.link).bind(e.waybillId);
    q.bind(e.party ? QVariant(partyKindText(*e.party)) : QVariant()).bind(optionalId(e.partyId));
    q.bind(optionalId(e.expenseId)).bind(e.expenseId ? QVariant(e.expenseCentre) : QVariant());
    q.bind(e.date).bind(e.debit).bind(e.credit).bind(e.freight);
    q.bind(e.journal).bind(e.sharh).bind(e.sharhMoein).bind(e.moeinDes).bind(e.moeinTotal);
    q.bind(e.expenseId ? QVariant(e.sharhHazine) : QVariant());
    if (e.copies) {
        const WaybillCopies &c = *e.copies;
        q.bind(c.senderId).bind(c.sender).bind(c.receiverId).bind(c.receiver);
        q.bind(c.originId).bind(c.origin).bind(c.destinationId).bind(c.destination);
    } else {
        for (int i = 0; i < 8; ++i)
            q.bindNull();
    }
    if (!q.exec())
        return q.status();
    return Status::success();
}

Status Posting::writeRest(qint64 voucherNo, const PostingPlan &plan)
{
    if (plan.logText) {
        if (Status s = core::logAction(m_db, m_userId, plan.logText(voucherNo)); !s)
            return s;
        if (Status s = step(QStringLiteral("log")); !s)
            return s;
    }
    if (plan.entries) {
        for (const LedgerEntry &e : plan.entries(voucherNo)) {
            if (Status s = insertEntry(voucherNo, e); !s)
                return s;
            if (Status s = step(QStringLiteral("entry")); !s)
                return s;
        }
    }
    if (plan.finish) {
        if (Status s = plan.finish(voucherNo); !s)
            return s;
        if (Status s = step(QStringLiteral("finish")); !s)
            return s;
    }
    return Status::success();
}

Result<qint64> Posting::post(const PostingPlan &plan)
{
    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    auto voucherNo = insertHeader(plan.header);
    if (!voucherNo)
        return voucherNo.status();
    if (Status s = step(QStringLiteral("voucher")); !s)
        return s;
    if (Status s = writeRest(voucherNo.value(), plan); !s)
        return s;
    if (Status s = tx.commit(); !s)
        return s;
    return voucherNo.value();
}

Status Posting::deleteEntries(const EntryScope &rows)
{
    const bool byWaybill = rows.by == EntryScope::By::Waybill;
    db::Query q(m_db, byWaybill ? QStringLiteral("DELETE FROM tbl_Moein WHERE Barname_ID = ?")
                                : QStringLiteral("DELETE FROM tbl_Moein WHERE ID_Sanad = ?"));
    // Every row carries its voucher's number in ID_Sanad; ID_Sanad_Barname would also catch the
    // rows of a waybill whose number happens to equal the voucher's.
    q.bind(rows.key);
    if (!q.exec())
        return q.status();
    return step(QStringLiteral("delete"));
}

Result<std::optional<VoucherSeen>> Posting::look(qint64 voucherNo)
{
    db::Query voucher(m_db, QStringLiteral("SELECT Sanad_ID FROM tbl_Sanad WHERE Sanad_ID = ?") + m_db.dialect().lockRows());
    voucher.bind(voucherNo);
    if (!voucher.exec())
        return voucher.status();
    if (!voucher.next())
        return std::optional<VoucherSeen>();
    db::Query rows(m_db, QStringLiteral("SELECT MAX(ID) FROM tbl_Moein WHERE ID_Sanad = ?"));
    rows.bind(voucherNo);
    if (!rows.exec())
        return rows.status();
    VoucherSeen seen;
    seen.number = voucherNo;
    if (rows.next())
        seen.newestEntry = rows.value(0).toLongLong();
    return std::optional<VoucherSeen>(seen);
}

Status Posting::refuseIfChanged(const VoucherSeen &seen)
{
    auto now = look(seen.number);
    if (!now)
        return now.status();
    if (!now.value())
        return Status::failure(deletedMeanwhileMessage(seen.number));
    if (*now.value() != seen)
        return Status::failure(changedMeanwhileMessage(seen.number));
    return Status::success();
}

Status Posting::repost(const VoucherSeen &seen, const EntryScope &oldRows, const PostingPlan &plan)
{
    const qint64 voucherNo = seen.number;
    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    if (Status s = refuseIfChanged(seen); !s)
        return s;
    if (Status s = updateHeader(voucherNo, plan.header); !s)
        return s;
    if (Status s = step(QStringLiteral("voucher")); !s)
        return s;
    if (Status s = deleteEntries(oldRows); !s)
        return s;
    if (Status s = writeRest(voucherNo, plan); !s)
        return s;
    return tx.commit();
}

Status Posting::remove(const VoucherSeen &seen, const EntryScope &rows, const QString &logText)
{
    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    if (Status s = refuseIfChanged(seen); !s)
        return s;
    if (Status s = deleteEntries(rows); !s)
        return s;
    if (Status s = db::deleteRow(m_db, QStringLiteral("tbl_Sanad"), seen.number); !s)
        return s;
    if (Status s = step(QStringLiteral("voucher")); !s)
        return s;
    if (!logText.isEmpty()) {
        if (Status s = core::logAction(m_db, m_userId, logText); !s)
            return s;
        if (Status s = step(QStringLiteral("log")); !s)
            return s;
    }
    return tx.commit();
}

// ---- Balances -----------------------------------------------------------------------------

QString Balance::sideWord() const
{
    if (isDebtor())
        return QStringLiteral("بدهکار");
    if (isCreditor())
        return QStringLiteral("بستانکار");
    return {};
}

namespace {

// The filter's condition and its values, appended to a WHERE clause.
QString filterCondition(const BalanceFilter &f, QVariantList &values)
{
    switch (f.kind) {
    case BalanceFilter::Kind::None:
        return {};
    case BalanceFilter::Kind::Day:
        values << f.from;
        return QStringLiteral(" AND Tarikh = ?");
    case BalanceFilter::Kind::Dates:
        values << f.from << f.to;
        return QStringLiteral(" AND Tarikh BETWEEN ? AND ?");
    case BalanceFilter::Kind::Vouchers:
        values << f.fromVoucher << f.toVoucher;
        return QStringLiteral(" AND ID_Sanad >= ? AND ID_Sanad <= ?");
    }
    return {};
}

Balance balanceFrom(const db::TypedRow &sums)
{
    return {sums.money(QStringLiteral("Bed")), sums.money(QStringLiteral("Bes"))};
}

} // namespace

QString balanceFilterSql(const BalanceFilter &filter, QVariantList &values)
{
    return filterCondition(filter, values);
}

Result<Balance> balanceOf(db::Database &db, PartyKind kind, qint64 partyId, const BalanceFilter &filter)
{
    QVariantList values{partyKindText(kind), partyId};
    const QString where = QStringLiteral("No_THesab = ? AND ID_THesab = ?") + filterCondition(filter, values);
    auto sums = db::readSums(db, {QStringLiteral("tbl_Moein"), {QStringLiteral("Bed"), QStringLiteral("Bes")}, {}, where, values});
    if (!sums)
        return sums.status();
    return sums->empty() ? Balance() : balanceFrom(sums->front());
}

Result<QHash<qint64, Balance>> balancesOf(db::Database &db, PartyKind kind, const BalanceFilter &filter)
{
    QVariantList values{partyKindText(kind)};
    const QString where = QStringLiteral("No_THesab = ?") + filterCondition(filter, values);
    auto sums = db::readSums(db, {QStringLiteral("tbl_Moein"), {QStringLiteral("Bed"), QStringLiteral("Bes")},
                                  {QStringLiteral("ID_THesab")}, where, values});
    if (!sums)
        return sums.status();
    QHash<qint64, Balance> out;
    for (const db::TypedRow &row : sums.value())
        out.insert(row.integer(QStringLiteral("ID_THesab")), balanceFrom(row));
    return out;
}

} // namespace tavo::accounting
