/*
 * Turns a report screen's period choice into a BalanceFilter, puts periods and balances into
 * words, and reads one expense heading's ledger. ledgerFilter() validates the typed boxes and
 * builds the filter; ledgerPeriodTitle() words it. ledger() appends balanceFilterSql()'s condition
 * to a select of every tbl_Moein column for the heading and accumulates debit and credit sums row
 * by row, so each row carries the balance up to and including itself. headingLedgerRequest() fills
 * the "Moein-Hazine" printout from the final sums and the period title.
 */
#include "accounting/ExpenseLedger.h"

#include "db/Query.h"
#include "util/JalaliDate.h"
#include "util/PersianWords.h"
#include "util/TextFold.h"

namespace tavo::accounting {

namespace {

// The schema's column list of tbl_Moein; ledger() builds its select list and reads each value by
// position from this same list, so the two must stay in the same order.
const std::vector<db::ColumnDef> &ledgerColumns()
{
    return db::findTable(QStringLiteral("tbl_Moein"))->columns;
}

// Trims, then folds Persian digits to ASCII, so validation and number parsing see ASCII only.
QString digitsOf(const QString &typed)
{
    return textfold::toAsciiDigits(typed.trimmed());
}

QString badDateMessage()
{
    return QStringLiteral("تاريخ وارد شده صحيح نمي باشد.");
}

} // namespace

// All accepts the boxes unchecked; One and Dates validate every date they use; Numbers leaves the
// switch and is handled below.
Result<BalanceFilter> ledgerFilter(PeriodOption option, const PeriodBoxes &boxes)
{
    switch (option) {
    case PeriodOption::All:
        return BalanceFilter::none();
    case PeriodOption::One: {
        const QString day = digitsOf(boxes.one);
        if (!modDate::isValidDateText(day))
            return Status::failure(badDateMessage());
        return BalanceFilter::day(day);
    }
    case PeriodOption::Dates: {
        const QString from = digitsOf(boxes.fromDate);
        const QString to = digitsOf(boxes.toDate);
        if (!modDate::isValidDateText(from) || !modDate::isValidDateText(to))
            return Status::failure(badDateMessage());
        return BalanceFilter::dates(from, to);
    }
    case PeriodOption::Numbers:
        break;
    }
    // Both boxes must parse as 64-bit integers; an empty or non-numeric box fails toLongLong and
    // gives the message. The two numbers are passed in the order typed.
    const QString from = digitsOf(boxes.fromNumber);
    const QString to = digitsOf(boxes.toNumber);
    bool fromOk = false, toOk = false;
    const qint64 first = from.toLongLong(&fromOk);
    const qint64 last = to.toLongLong(&toOk);
    if (!fromOk || !toOk)
        return Status::failure(QStringLiteral("شماره سندهاي ابتدا و انتهاي محدوده را وارد کنيد."));
    return BalanceFilter::vouchers(first, last);
}

// Vouchers leaves the switch for the return below: a range from 5 to 9 reads "از سند شماره 5 تا
// سند شماره 9".
QString ledgerPeriodTitle(const BalanceFilter &f)
{
    switch (f.kind) {
    case BalanceFilter::Kind::None:
        return QStringLiteral("کل دفتر");
    case BalanceFilter::Kind::Day:
        return QStringLiteral("تاريخ ") + f.from;
    case BalanceFilter::Kind::Dates:
        return QStringLiteral("از تاريخ ") + f.from + QStringLiteral(" تا تاريخ ") + f.to;
    case BalanceFilter::Kind::Vouchers:
        break;
    }
    return QStringLiteral("از سند شماره ") + QString::number(f.fromVoucher) + QStringLiteral(" تا سند شماره ")
           + QString::number(f.toVoucher);
}

QString balanceInWords(const Balance &balance, const QString &currencyWord)
{
    // The amount goes through wholeRials() to a double for the words helper; the side is not
    // worded here, and the printout carries it separately as Mande-Side.
    return modHorof::amountInWordsWithUnit(double(balance.amount().wholeRials()), currencyWord);
}

Result<HeadingLedger> ExpenseLedger::ledger(qint64 headingId, const BalanceFilter &filter)
{
    // Each schema column is quoted with Dialect::ident before it enters the select list.
    QStringList columns;
    for (const db::ColumnDef &c : ledgerColumns())
        columns << db::Dialect::ident(c.name);
    // headingId is the first value, so the placeholders that balanceFilterSql() appends bind after
    // the ID_Hazine one, in list order.
    QVariantList values{headingId};
    db::Query q(m_db, QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "))
                          + QStringLiteral(" FROM tbl_Moein WHERE ID_Hazine = ?") + balanceFilterSql(filter, values)
                          + QStringLiteral(" ORDER BY ID"));
    for (const QVariant &v : values)
        q.bind(v);
    if (!q.exec())
        return q.status();
    HeadingLedger out;
    const auto &defs = ledgerColumns();
    while (q.next()) {
        QVariantMap row;
        // Values are read by position i, which matches the select list; money columns are read
        // through q.money() so the row holds Money.
        for (int i = 0; i < int(defs.size()); ++i) {
            const db::ColumnDef &c = defs[std::size_t(i)];
            row.insert(c.name, c.type == db::ColType::Money ? QVariant::fromValue(q.money(c.name)) : q.value(i));
        }
        // The sums grow before this row's balance is written, so "Mande" includes the row itself:
        // a debit of 100 then a credit of 30 give sums of 100 and 30 after the second row.
        out.sums.debit += q.money(QStringLiteral("Bed"));
        out.sums.credit += q.money(QStringLiteral("Bes"));
        // The running balance after this row.
        row.insert(QStringLiteral("Mande"), report::amount(out.sums.amount()));
        // The side word follows the running sums; it stays empty when neither isDebtor() nor
        // isCreditor() holds.
        row.insert(QStringLiteral("Tashkhis"), out.sums.isDebtor()     ? QStringLiteral("بد")
                                               : out.sums.isCreditor() ? QStringLiteral("بس")
                                                                       : QString());
        out.rows.append(row);
    }
    return out;
}

report::ReportRequest headingLedgerRequest(const QString &headingName, const BalanceFilter &filter,
                                           const HeadingLedger &ledger, const QString &currencyWord)
{
    report::ReportRequest r;
    r.name = QStringLiteral("Moein-Hazine");
    r.title = QStringLiteral("دفتر معين مرکز هزينه");
    r.rows = ledger.rows;
    // The heading's name is trimmed; Mablag and Mande-Side come from the final sums, which are
    // those of the printed rows.
    r.fields.insert(QStringLiteral("N_THesab"), headingName.trimmed());
    r.fields.insert(QStringLiteral("Mablag-Factor"), balanceInWords(ledger.sums, currencyWord));
    r.fields.insert(QStringLiteral("Mablag"), ledger.sums.amount().format());
    r.fields.insert(QStringLiteral("Mande-Side"), ledger.sums.sideWord());
    r.fields.insert(QStringLiteral("Period"), ledgerPeriodTitle(filter));
    return r;
}

} // namespace tavo::accounting
