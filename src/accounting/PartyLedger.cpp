/*
 * Builds a party's ledger printout from tbl_Moein rows. ledgerFilter turns the chosen period
 * option and the typed boxes into a BalanceFilter. PartyLedger::read then selects the party's rows
 * in ledger order and, when the period has a start, first sums the earlier rows into a
 * brought-forward line. It also gives each row its running balance and computes the column sums
 * and the closing balance. readLedgerRows fills in voucher or waybill numbers in the descriptions,
 * and partyLedgerRequest packs the rows and totals into a report request under a layout name.
 */
#include "accounting/PartyLedger.h"

#include "db/Transaction.h"
#include "db/TypedRows.h"
#include "util/JalaliDate.h"
#include "util/PersianWords.h"
#include "util/TextFold.h"

#include <QSqlError>
#include <QSqlQuery>

namespace tavo::accounting {

namespace {

const QString kLedger = QStringLiteral("tbl_Moein");

QString digitsOf(const QString &typed)
{
    // Trimmed and turned into ASCII digits, so dates and numbers typed with other digit forms
    // parse.
    return textfold::toAsciiDigits(typed.trimmed());
}

QString badDateMessage()
{
    return QStringLiteral("تاريخ وارد شده صحيح نمي باشد.");
}

// The party's condition on tbl_Moein with its values.
QString partyCondition(const LedgerParty &party, QVariantList &values)
{
    // Expense headings are matched by ID_Hazine alone; customers and drivers are matched by kind
    // text plus id. Values are appended in placeholder order.
    if (party.kind == LedgerParty::Kind::Expense) {
        values << party.id;
        return QStringLiteral("ID_Hazine = ?");
    }
    values << partyKindText(party.kind == LedgerParty::Kind::Customer ? PartyKind::Customer : PartyKind::Driver)
           << party.id;
    return QStringLiteral("No_THesab = ? AND ID_THesab = ?");
}

// The rows a period leaves out at its start (" AND ...", empty when it starts at the beginning).
QString beforeCondition(const BalanceFilter &f, QVariantList &values)
{
    // Both Day and Dates leave out rows dated before f.from; None has nothing before it, so no
    // brought-forward line is made.
    switch (f.kind) {
    case BalanceFilter::Kind::None:
        return {};
    case BalanceFilter::Kind::Day:
    case BalanceFilter::Kind::Dates:
        values << f.from;
        return QStringLiteral(" AND Tarikh < ?");
    case BalanceFilter::Kind::Vouchers:
        values << f.fromVoucher;
        return QStringLiteral(" AND ID_Sanad < ?");
    }
    // Reached only by a kind value outside the enum, which is treated like None.
    return {};
}

Status unreadable(const QString &detail = {})
{
    return Status::failure(QStringLiteral("دفتر خوانده نشد. لطفا دوباره سعي نماييد."), detail);
}

QString sideMark(const Balance &b)
{
    // A balance that is neither debtor nor creditor gets no side mark.
    return b.isDebtor() ? QStringLiteral("بد") : b.isCreditor() ? QStringLiteral("بس") : QString();
}

// The text columns a ledger printout shows as descriptions.
const QStringList &descriptionColumns()
{
    static const QStringList columns{QStringLiteral("Sharh"),       QStringLiteral("Sharh_Moein"),
                                     QStringLiteral("Moein_Des"),   QStringLiteral("Moein_Total"),
                                     QStringLiteral("Sharh_Hazine"), QStringLiteral("Rozname_Des")};
    return columns;
}

// The first line of a period that leaves earlier rows out: their balance on its side, with no
// debit or credit of its own (the column sums stay the period's).
QVariantMap broughtForwardLine(const Balance &before)
{
    QVariantMap line;
    // Every description column gets the text, so whichever layout is printed shows it.
    for (const QString &c : descriptionColumns())
        line.insert(c, broughtForwardText());
    // No Bed or Bes is set, so this line adds nothing to the column sums.
    line.insert(QStringLiteral("Mande"), report::amount(before.amount()));
    line.insert(QStringLiteral("Tashkhis"), sideMark(before));
    return line;
}

// A stored description names a voucher or a waybill on its first line and leaves the number to
// the row ("... براساس سند شماره"): that line gets the number. The user's notes below it are
// left as typed.
QString withNumber(const QString &text, const QString &voucher, const QString &waybill)
{
    static const QString kVoucher = QStringLiteral("سند شماره");
    static const QString kWaybill = QStringLiteral("بارنامه شماره");
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    QString first = end < 0 ? text : text.left(end);
    // Trailing spaces are dropped so the phrase is still found at the end of the first line.
    while (!first.isEmpty() && first.back().isSpace())
        first.chop(1);
    // If the first line ends in neither phrase, or the number for it is empty, the text is
    // returned unchanged, trailing spaces included.
    const QString number = first.endsWith(kVoucher) ? voucher : first.endsWith(kWaybill) ? waybill : QString();
    if (number.isEmpty())
        return text;
    // text.mid(end) starts at the newline, so the notes keep their line break; for example, a
    // voucher number of 15 turns "…سند شماره  \nnote" into "…سند شماره 15\nnote".
    return first + QLatin1Char(' ') + number + (end < 0 ? QString() : text.mid(end));
}

// Ledger order: by date, then voucher number as a number, then row. A row without a date or a
// voucher number sorts first on both engines.
const QString kLedgerOrder = QStringLiteral("COALESCE(Tarikh, ''), COALESCE(ID_Sanad, 0), ID");

} // namespace

Result<BalanceFilter> ledgerFilter(PeriodOption option, const PeriodBoxes &boxes)
{
    switch (option) {
    case PeriodOption::All:
        return BalanceFilter::none();
    case PeriodOption::One: {
        const QString day = digitsOf(boxes.one);
        // An invalid date fails before any query is built.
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
    // Falls through to the voucher-number parsing after the switch.
    case PeriodOption::Numbers:
        break;
    }
    const QString from = digitsOf(boxes.fromNumber);
    const QString to = digitsOf(boxes.toNumber);
    bool fromOk = false, toOk = false;
    // toLongLong reports failure for empty or non-numeric boxes; the order of first and last is
    // not checked.
    const qint64 first = from.toLongLong(&fromOk);
    const qint64 last = to.toLongLong(&toOk);
    if (!fromOk || !toOk)
        return Status::failure(QStringLiteral("شماره سندهاي ابتدا و انتهاي محدوده را وارد کنيد."));
    return BalanceFilter::vouchers(first, last);
}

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
    // Only whole rials are put into words; any fraction is dropped.
    return modHorof::amountInWordsWithUnit(double(balance.amount().wholeRials()), currencyWord);
}

QString broughtForwardText()
{
    return QStringLiteral("مانده از قبل");
}

Result<QVariantList> readLedgerRows(db::Database &db, const QString &where, const QVariantList &values)
{
    db::TypedQuery q(db, {kLedger, {}, where, values, kLedgerOrder});
    if (!q.exec())
        return q.status();
    QVariantList out;
    const auto text = [&q](const char *column) { return q.text(QString::fromLatin1(column)).trimmed(); };
    while (q.next()) {
        QVariantMap row = q.row().values();
        // A nonzero Barname_ID marks a row that came from a waybill.
        const bool fromWaybill = q.integer(QStringLiteral("Barname_ID")) != 0;
        // A null ID_Sanad gives no voucher number to fill in.
        const QString voucher = q.isNull(QStringLiteral("ID_Sanad")) ? QString() : text("ID_Sanad");
        // The charge and driver rows of a waybill are linked by the waybill's number.
        const QString waybill = fromWaybill ? text("ID_Sanad_Barname") : QString();
        // Descriptions were stored with the line breaks of the screens they came from.
        for (const QString &c : descriptionColumns())
            row.insert(c, withNumber(row.value(c).toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                                      voucher, waybill));
        // The freight column is blanked on rows that did not come from a waybill.
        if (!fromWaybill)
            row.insert(QStringLiteral("Keraye_Haml"), QVariant());
        const QString origin = text("Mabda"), destination = text("Magsad");
        // Origin and destination go on two lines; the result is empty only when both are empty,
        // and one empty side still leaves the line break.
        row.insert(QStringLiteral("Mabda_Magsad"),
                   origin.isEmpty() && destination.isEmpty() ? QString() : origin + QLatin1Char('\n') + destination);
        out.append(row);
    }
    return out;
}

Result<PartyLedgerRows> PartyLedger::read(db::Database &db, const LedgerParty &party, const BalanceFilter &filter)
{
    QVariantList values;
    const QString whose = partyCondition(party, values);
    // The copy is taken before balanceFilterSql appends its values, so beforeValues holds the
    // party's values followed by those of the before condition.
    QVariantList beforeValues = values;
    const QString where = whose + balanceFilterSql(filter, values);
    const QString before = beforeCondition(filter, beforeValues);

    PartyLedgerRows out;
    // With a brought-forward line both reads see the same ledger: one transaction, on PostgreSQL
    // with one snapshot for both statements.
    std::optional<db::Transaction> read;
    // The transaction and the sums query run only when the period leaves earlier rows out.
    if (!before.isEmpty()) {
        read.emplace(db);
        if (!read->active())
            return unreadable(read->status().detail());
        // Only the transaction's first statement may set it (not one inside a caller's transaction).
        if (db.dialect().isPostgres() && db.transactionDepth() == 1) {
            QSqlQuery snapshot(db.handle());
            if (!snapshot.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ")))
                return unreadable(snapshot.lastError().text());
        }
        db::TypedQuery sums(db, kLedger,
                            QStringLiteral("SELECT SUM(Bed) AS Bed, SUM(Bes) AS Bes, COUNT(*) AS Earlier FROM tbl_Moein WHERE ")
                                + whose + before,
                            beforeValues);
        if (!sums.exec() || !sums.next())
            return sums.status().ok() ? unreadable() : sums.status();
        // With no earlier rows, broughtForward stays empty, so no brought-forward line is printed
        // even though the period has a start.
        if (sums.integer(QStringLiteral("Earlier")) > 0)
            out.broughtForward = Balance{sums.money(QStringLiteral("Bed")), sums.money(QStringLiteral("Bes"))};
    }
    auto rows = readLedgerRows(db, where, values);
    if (!rows)
        return rows.status();
    // The commit's status is not checked; the rows have already been read.
    if (read)
        read->commit();

    Balance running;
    // The running balance starts from the brought-forward balance, so each row's Mande continues
    // from it while out.sums counts only the period's rows.
    if (out.broughtForward) {
        out.rows.append(broughtForwardLine(*out.broughtForward));
        running = *out.broughtForward;
    }
    for (const QVariant &v : rows.value()) {
        QVariantMap row = v.toMap();
        const Money debit = row.value(QStringLiteral("Bed")).value<Money>();
        const Money credit = row.value(QStringLiteral("Bes")).value<Money>();
        out.sums.debit += debit;
        out.sums.credit += credit;
        // For example, with 100 brought forward on the debit side, a row with a credit of 30
        // leaves running at debit 100 and credit 30.
        running.debit += debit;
        running.credit += credit;
        // The running balance after this row.
        row.insert(QStringLiteral("Mande"), report::amount(running.amount()));
        row.insert(QStringLiteral("Tashkhis"), sideMark(running));
        out.rows.append(row);
    }
    // The closing balance includes the brought-forward amount.
    out.closing = running;
    return out;
}

QString ledgerLayout(bool withNotes, bool withGoods)
{
    if (withNotes && withGoods)
        return QStringLiteral("Moein-Total");
    if (withNotes)
        return QStringLiteral("Moein-Des");
    if (withGoods)
        return QStringLiteral("Moein-Ware");
    return QStringLiteral("Moein");
}

report::ReportRequest partyLedgerRequest(LedgerParty::Kind kind, const QString &layout, const QString &name,
                                         const BalanceFilter &filter, const PartyLedgerRows &ledger,
                                         const QString &currencyWord)
{
    report::ReportRequest r;
    switch (kind) {
    case LedgerParty::Kind::Customer:
        r.name = layout;
        r.title = QStringLiteral("دفتر معين طرف حساب");
        break;
    case LedgerParty::Kind::Driver:
        r.name = layout;
        r.title = QStringLiteral("دفتر معين راننده");
        break;
    // Expense headings always use the Moein-Hazine layout; the chosen layout is ignored.
    case LedgerParty::Kind::Expense:
        r.name = QStringLiteral("Moein-Hazine");
        r.title = QStringLiteral("دفتر معين مرکز هزينه");
        break;
    }
    r.rows = ledger.rows;
    r.fields.insert(QStringLiteral("Party-Title"), r.title);
    r.fields.insert(QStringLiteral("N_THesab"), name.trimmed());
    r.fields.insert(QStringLiteral("Mablag-Factor"), balanceInWords(ledger.closing, currencyWord));
    r.fields.insert(QStringLiteral("Mablag"), ledger.closing.amount().format());
    r.fields.insert(QStringLiteral("Mande-Side"), ledger.closing.sideWord());
    // Without a brought-forward line, the previous-balance fields print an empty Balance.
    const Balance before = ledger.broughtForward.value_or(Balance{});
    r.fields.insert(QStringLiteral("Mande-Ghabl"), before.amount().format());
    r.fields.insert(QStringLiteral("Mande-Ghabl-Side"), before.sideWord());
    r.fields.insert(QStringLiteral("Jam-Bed"), ledger.sums.debit.format());
    r.fields.insert(QStringLiteral("Jam-Bes"), ledger.sums.credit.format());
    r.fields.insert(QStringLiteral("Period"), ledgerPeriodTitle(filter));
    return r;
}

} // namespace tavo::accounting
