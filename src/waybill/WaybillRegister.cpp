#include "waybill/WaybillRegister.h"

#include "db/Query.h"
#include "util/JalaliDate.h"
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

const db::TableDef &waybillTable()
{
    return *db::findTable(QStringLiteral("tbl_Barname_Group"));
}

} // namespace

Result<std::optional<qint64>> WaybillRegister::voucherOf(qint64 waybillId)
{
    db::Query q(m_db, QStringLiteral("SELECT Sanad_ID FROM tbl_Sanad WHERE Barname_ID = ? ORDER BY Sanad_ID"));
    q.bind(waybillId);
    if (!q.exec())
        return q.status();
    if (!q.next())
        return std::optional<qint64>();
    return std::optional<qint64>(q.value(0).toLongLong());
}

Result<WaybillRef> WaybillRegister::findForEdit(const QString &number)
{
    const QString n = digitsOf(number);
    if (n.isEmpty())
        return Status::failure(notFoundMessage());
    db::Query q(m_db, QStringLiteral("SELECT ID FROM tbl_Barname_Group WHERE ID_Barname = ? ORDER BY ID"));
    q.bind(n);
    if (!q.exec())
        return q.status();
    if (!q.next())
        return Status::failure(notFoundMessage());
    WaybillRef ref{q.value(0).toLongLong(), {}};
    auto voucher = voucherOf(ref.waybillId);
    if (!voucher)
        return voucher.status();
    ref.voucherNo = voucher.value();
    return ref;
}

Result<WaybillRef> WaybillRegister::findForReprint(const QString &typed)
{
    const QString t = digitsOf(typed);
    if (!allDigits(t))
        return Status::failure(reprintNotFoundMessage());

    // A voucher number first (one that is too long for a number cannot be a voucher).
    bool fits = false;
    const qint64 voucherNo = t.toLongLong(&fits);
    if (fits) {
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
    q.bind(qint64(t.size())).bind(t);
    if (!q.exec())
        return q.status();
    if (!q.next())
        return Status::failure(reprintNotFoundMessage());
    WaybillRef ref{q.value(0).toLongLong(), {}};
    auto voucher = voucherOf(ref.waybillId);
    if (!voucher)
        return voucher.status();
    ref.voucherNo = voucher.value();
    return ref;
}

RegisterFilter WaybillRegister::defaults(const QDate &today)
{
    const modDate::JalaliYmd t = modDate::toJalaliYmd(today);
    RegisterFilter f;
    f.number = QStringLiteral("1");
    f.fromDate = modDate::formatYmd(t);
    // Day 31 in months 1 to 6, 30 in 7 to 11; the last month ends on its real last day (29 in a
    // common year), so that the date box can show it.
    f.toDate = modDate::lastDayOfMonth(t.year, t.month);
    f.fromNumber = QStringLiteral("1");
    f.toNumber = QStringLiteral("1");
    return f;
}

Result<RegisterSelection> WaybillRegister::select(const RegisterFilter &f)
{
    RegisterSelection s;
    // Rows still being entered (no number yet) are no waybills of the register.
    QString where = QStringLiteral("ID_Barname IS NOT NULL");
    switch (f.option) {
    case RegisterOption::All:
        s.title = QStringLiteral("کليه بارنامه ها");
        break;
    case RegisterOption::Number: {
        const QString n = digitsOf(f.number);
        if (n.isEmpty())
            return Status::failure(QStringLiteral("شماره بارنامه را وارد کنيد."));
        where += QStringLiteral(" AND ID_Barname = ?");
        s.values << n;
        s.title = QStringLiteral("بارنامه شماره ") + n;
        break;
    }
    case RegisterOption::Dates: {
        const QString from = digitsOf(f.fromDate);
        const QString to = digitsOf(f.toDate);
        // The month's end may be written as day 30 or 31 whatever the month's length: as text it
        // still bounds the month.
        auto looksLikeDate = [](const QString &d) {
            return d.size() == 10 && modDate::isValidDateText(d.left(8) + QStringLiteral("01"));
        };
        if (!looksLikeDate(from) || !looksLikeDate(to))
            return Status::failure(QStringLiteral("تاريخ وارد شده صحيح نمي باشد."));
        where += QStringLiteral(" AND Tarikh BETWEEN ? AND ?");
        s.values << from << to;
        s.title = QStringLiteral("از تاريخ ") + from + QStringLiteral(" تا تاريخ ") + to;
        break;
    }
    case RegisterOption::Numbers: {
        const QString from = digitsOf(f.fromNumber);
        const QString to = digitsOf(f.toNumber);
        if (from.isEmpty() || to.isEmpty())
            return Status::failure(QStringLiteral("شماره بارنامه هاي ابتدا و انتهاي محدوده را وارد کنيد."));
        where += QStringLiteral(" AND ID_Barname >= ? AND ID_Barname <= ?");
        s.values << from << to;
        s.title = QStringLiteral("از شماره ") + from + QStringLiteral(" تا شماره ") + to;
        break;
    }
    }
    QStringList columns;
    for (const db::ColumnDef &c : waybillTable().columns)
        columns << db::Dialect::ident(c.name);
    s.sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM tbl_Barname_Group WHERE ")
            + where + QStringLiteral(" ORDER BY ID");
    return s;
}

Result<QVariantList> WaybillRegister::rows(const RegisterFilter &filter)
{
    auto selection = select(filter);
    if (!selection)
        return selection.status();
    db::Query q(m_db, selection->sql);
    for (const QVariant &v : selection->values)
        q.bind(v);
    if (!q.exec())
        return q.status();
    const auto &columns = waybillTable().columns;
    QVariantList out;
    while (q.next()) {
        QVariantMap row;
        for (int i = 0; i < int(columns.size()); ++i) {
            const db::ColumnDef &c = columns[std::size_t(i)];
            row.insert(c.name, c.type == db::ColType::Money ? QVariant::fromValue(q.money(c.name)) : q.value(i));
        }
        out.append(row);
    }
    return out;
}

} // namespace tavo::waybill
