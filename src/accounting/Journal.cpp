/*
 * Builds the journal and the voucher lists with their printouts. journalRows() reads ledger rows
 * through readLedgerRows() under the filter's condition, then rewrites each expense row's journal
 * line to name its heading and picks the description shown as "Sharh_Des". voucherRows() writes
 * its own conditions on tbl_Sanad, whose number and date columns differ from the ledger's, and
 * tags each voucher with its kind. The request builders choose a layout and a title; voucher lists
 * are titled as a single voucher when the range holds one number.
 */
#include "accounting/Journal.h"

#include "db/TypedRows.h"
#include "util/TextFold.h"

namespace tavo::accounting {

namespace {

// A filter's condition without its leading " AND ", for a statement that has no other condition.
QString onlyCondition(const QString &andCondition)
{
    // balanceFilterSql() yields a condition meant to follow another; readLedgerRows() takes it
    // alone, so the prefix is cut, and a text without the prefix passes unchanged.
    static const QString kAnd = QStringLiteral(" AND ");
    return andCondition.startsWith(kAnd) ? andCondition.mid(kAnd.size()) : andCondition;
}

QString voucherPeriodTitle(const BalanceFilter &f)
{
    // A range from 12 to 12 is titled as voucher 12 alone; this is the range that
    // voucherListFilter() builds for a single typed number.
    if (f.kind == BalanceFilter::Kind::Vouchers && f.fromVoucher == f.toVoucher)
        return QStringLiteral("سند شماره ") + QString::number(f.fromVoucher);
    return ledgerPeriodTitle(f);
}

// Checked in this order: a nonzero Barname_ID makes a waybill voucher even when ID_Hazine is set,
// a non-null ID_Hazine makes an expense voucher, and otherwise a zero received amount means a
// payment and anything else a receipt.
QString voucherKind(const db::TypedRow &v)
{
    if (v.integer(QStringLiteral("Barname_ID")) != 0)
        return QStringLiteral("بارنامه");
    if (!v.isNull(QStringLiteral("ID_Hazine")))
        return QStringLiteral("هزينه");
    return v.money(QStringLiteral("Mablag_Daryaft")).isZero() ? QStringLiteral("پرداخت") : QStringLiteral("دريافت");
}

} // namespace

Result<QVariantList> journalRows(db::Database &db, const BalanceFilter &filter)
{
    QVariantList values;
    auto rows = readLedgerRows(db, onlyCondition(balanceFilterSql(filter, values)), values);
    if (!rows)
        return rows.status();
    QVariantList out;
    out.reserve(rows->size());
    for (const QVariant &v : rows.value()) {
        QVariantMap row = v.toMap();
        // Read for every row but used only on rows with a non-null ID_Hazine.
        const QString heading = row.value(QStringLiteral("Markaz_Hazine")).toString().trimmed();
        if (!row.value(QStringLiteral("ID_Hazine")).isNull()) {
            const QString line = row.value(QStringLiteral("Rozname_Des")).toString().trimmed();
            // The heading prefix and name, then " - " and the row's own line only when that line
            // is not empty.
            row.insert(QStringLiteral("Rozname_Des"), QStringLiteral("مرکز هزينه : ") + heading
                                                          + (line.isEmpty() ? QString() : QStringLiteral(" - ") + line));
        }
        const QString noted = row.value(QStringLiteral("Moein_Des")).toString().trimmed();
        // The voucher's note wins when present; otherwise the row's short description is used.
        row.insert(QStringLiteral("Sharh_Des"), noted.isEmpty() ? row.value(QStringLiteral("Sharh")).toString().trimmed() : noted);
        out.append(row);
    }
    return out;
}

report::ReportRequest journalRequest(const BalanceFilter &filter, const QVariantList &rows, bool withDescriptions)
{
    report::ReportRequest r;
    r.name = withDescriptions ? QStringLiteral("Rozname-Des") : QStringLiteral("Rozname");
    r.title = QStringLiteral("دفتر روزنامه");
    r.rows = rows;
    r.fields.insert(QStringLiteral("Period"), ledgerPeriodTitle(filter));
    return r;
}

Result<BalanceFilter> voucherListFilter(PeriodOption option, const PeriodBoxes &boxes)
{
    // Only One differs from ledgerFilter(): T1 is a voucher number, turned into the range from
    // that number to itself.
    if (option != PeriodOption::One)
        return ledgerFilter(option, boxes);
    bool ok = false;
    // Persian digits are folded first; a box that is not a number gives the message.
    const qint64 number = textfold::toAsciiDigits(boxes.one.trimmed()).toLongLong(&ok);
    if (!ok)
        return Status::failure(QStringLiteral("شماره سند را وارد کنيد."));
    return BalanceFilter::vouchers(number, number);
}

Result<QVariantList> voucherRows(db::Database &db, const BalanceFilter &filter)
{
    // The voucher's own columns: its number is Sanad_ID, its date Tarikh.
    QVariantList values;
    // Day and Dates compare Tarikh, Vouchers compares Sanad_ID as numbers with both bounds
    // included; None leaves both the condition and the values empty.
    QString where;
    switch (filter.kind) {
    case BalanceFilter::Kind::None:
        break;
    case BalanceFilter::Kind::Day:
        where = QStringLiteral("Tarikh = ?");
        values << filter.from;
        break;
    case BalanceFilter::Kind::Dates:
        where = QStringLiteral("Tarikh BETWEEN ? AND ?");
        values << filter.from << filter.to;
        break;
    case BalanceFilter::Kind::Vouchers:
        where = QStringLiteral("Sanad_ID >= ? AND Sanad_ID <= ?");
        values << filter.fromVoucher << filter.toVoucher;
        break;
    }
    // The voucher rows come back ordered by Sanad_ID.
    db::TypedQuery q(db, {QStringLiteral("tbl_Sanad"), {}, where, values, QStringLiteral("Sanad_ID")});
    if (!q.exec())
        return q.status();
    QVariantList out;
    while (q.next()) {
        const db::TypedRow v = q.row();
        QVariantMap row = v.values();
        row.insert(QStringLiteral("Kind"), voucherKind(v));
        // CR-LF pairs become single line feeds and the text is trimmed, so a stored description
        // prints without doubled breaks or edge blanks.
        row.insert(QStringLiteral("Des"), v.text(QStringLiteral("Des")).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed());
        out.append(row);
    }
    return out;
}

report::ReportRequest voucherListRequest(VoucherListLayout layout, const BalanceFilter &filter, const QVariantList &rows)
{
    report::ReportRequest r;
    switch (layout) {
    case VoucherListLayout::Normal:
        r.name = QStringLiteral("Sanad");
        r.title = QStringLiteral("گزارش اسناد به صورت معمولي");
        break;
    case VoucherListLayout::Columns:
        r.name = QStringLiteral("Sanad-Sotoni");
        r.title = QStringLiteral("گزارش اسنـاد به صورت ستوني");
        break;
    case VoucherListLayout::ColumnsWithDescriptions:
        r.name = QStringLiteral("Sanad-Sotoni-Des");
        r.title = QStringLiteral("گزارش اسنـاد به صورت ستوني");
        break;
    }
    r.rows = rows;
    // Title and Period share voucherPeriodTitle(), so a single-voucher list shows the voucher
    // number in both.
    r.fields.insert(QStringLiteral("Title"), QStringLiteral("گزارش اسناد - ") + voucherPeriodTitle(filter));
    r.fields.insert(QStringLiteral("Period"), voucherPeriodTitle(filter));
    return r;
}

} // namespace tavo::accounting
