#include "accounting/Balances.h"

#include "accounting/PartyLedger.h"
#include "db/Transaction.h"
#include "db/TypedRows.h"
#include "util/PersianWords.h"

namespace tavo::accounting {

namespace {

// The snapshot column a list is about; empty for the list without balance.
QString listedColumn(BalanceList list)
{
    switch (list) {
    case BalanceList::Debtors:
        return QStringLiteral("Mande_Bed");
    case BalanceList::Creditors:
        return QStringLiteral("Mande_Bes");
    case BalanceList::WithoutBalance:
        break;
    }
    return {};
}

QString listCondition(BalanceList list)
{
    const QString column = listedColumn(list);
    return column.isEmpty() ? QStringLiteral("Mande_Bed = 0 AND Mande_Bes = 0") : column + QStringLiteral(" > 0");
}

} // namespace

QString Balances::partyTable(PartyKind kind)
{
    return kind == PartyKind::Driver ? QStringLiteral("tbl_Driver") : QStringLiteral("tbl_THesab");
}

Result<BalanceReport> Balances::run(PartyKind kind, BalanceList list, const BalanceFilter &filter)
{
    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    // Another seat's run waits here until this one has listed its figures. (SQLite's writing
    // transaction already holds the whole file.) Plain readers are not held up.
    if (m_db.dialect().isPostgres()) {
        if (Status s = m_db.execute(QStringLiteral("LOCK TABLE ") + partyTable(kind) + QStringLiteral(" IN SHARE ROW EXCLUSIVE MODE")); !s)
            return s;
    }
    if (Status s = store(kind, filter); !s)
        return s;
    if (m_hook) {
        if (Status s = m_hook(QStringLiteral("stored")); !s)
            return s;
    }
    auto listed = this->list(kind, list);
    if (!listed)
        return listed;
    if (Status s = tx.commit(); !s)
        return s;
    return listed;
}

Status Balances::store(PartyKind kind, const BalanceFilter &filter)
{
    const QString table = partyTable(kind);
    QVariantList values{partyKindText(kind)};
    const QString condition = balanceFilterSql(filter, values);
    // The net of every party that has rows under the filter (one grouped query, answered from the
    // covering index on the whole ledger), joined to every party: a party without rows has no net
    // and gets 0 on both sides. Only rows whose snapshot changes are written.
    const QString sql =
        QStringLiteral("UPDATE %1 SET Mande_Bed = s.Bd, Mande_Bes = s.Bs FROM ("
                       "SELECT p.ID AS PartyID, "
                       "CASE WHEN g.Net > 0 THEN g.Net ELSE 0 END AS Bd, "
                       "CASE WHEN g.Net < 0 THEN -g.Net ELSE 0 END AS Bs "
                       "FROM %1 p LEFT JOIN ("
                       "SELECT ID_THesab, COALESCE(SUM(Bed), 0) - COALESCE(SUM(Bes), 0) AS Net FROM tbl_Moein "
                       "WHERE No_THesab = ?%2 GROUP BY ID_THesab) g ON g.ID_THesab = p.ID) s "
                       "WHERE %1.ID = s.PartyID AND (%1.Mande_Bed IS DISTINCT FROM s.Bd OR %1.Mande_Bes IS DISTINCT FROM s.Bs)")
            .arg(table, condition);
    db::Query q(m_db, sql);
    for (const QVariant &v : values)
        q.bind(v);
    q.exec();
    return q.status();
}

Result<BalanceReport> Balances::list(PartyKind kind, BalanceList list)
{
    auto rows = db::readRows(m_db, {partyTable(kind), {}, listCondition(list), {}, QStringLiteral("ID")});
    if (!rows)
        return rows.status();
    const QString column = listedColumn(list);
    BalanceReport out;
    for (const db::TypedRow &row : rows.value()) {
        if (!column.isEmpty())
            out.total += row.money(column);
        out.rows.append(row.values());
    }
    return out;
}

QString totalInWords(const Money &total, const QString &currencyWord)
{
    return modHorof::amountInWordsWithUnit(double(total.wholeRials()), currencyWord);
}

QString balancePeriodTitle(const BalanceFilter &filter)
{
    if (filter.kind == BalanceFilter::Kind::None)
        return ledgerPeriodTitle(filter);
    // The period's own figures end the line, so no mark stands between a number and the words.
    return QStringLiteral("مانده گردش همين دوره، بدون مانده از قبل، ") + ledgerPeriodTitle(filter);
}

report::ReportRequest balanceListRequest(PartyKind kind, BalanceList list, const BalanceFilter &filter,
                                         const BalanceReport &report, const QString &currencyWord)
{
    static const QString lists[3][2] = {
        {QStringLiteral("Bedehkar"), QStringLiteral("ليست بدهکاران")},
        {QStringLiteral("Bestankar"), QStringLiteral("ليست بستانکاران")},
        {QStringLiteral("BMande"), QStringLiteral("ليست طرف حساب هاي بدون مانده")},
    };
    const bool drivers = kind == PartyKind::Driver;
    report::ReportRequest r;
    r.name = lists[int(list)][0] + (drivers ? QStringLiteral("-Driver") : QStringLiteral("-THesab"));
    r.title = lists[int(list)][1] + (drivers ? QStringLiteral(" - رانندگان") : QStringLiteral(" - طرف حساب ها"));
    r.rows = report.rows;
    r.fields.insert(QStringLiteral("Period"), balancePeriodTitle(filter));
    if (list != BalanceList::WithoutBalance) {
        r.fields.insert(QStringLiteral("Mablag-Factor"), totalInWords(report.total, currencyWord));
        r.fields.insert(QStringLiteral("Jam"), report.total.format());
    }
    return r;
}

} // namespace tavo::accounting
