/*
 * Cross-checks the accounting data and returns a list of Persian problem lines, empty when
 * everything agrees; a query that fails returns its status instead of the list. It loads vouchers,
 * ledger rows and settled waybills into memory, groups ledger rows by voucher, checks each voucher
 * by its kind (waybill, expense or other party), then the waybill-to-voucher links in both
 * directions. Next it compares balancesOf() and balanceOf() with sums taken from the rows, and
 * finally asks SQL for vouchers and rows that name a party, driver or expense heading no longer
 * present. It reads only and writes nothing.
 */
#include "accounting/LedgerCheck.h"

#include "accounting/Posting.h"
#include "db/Query.h"
#include "db/TypedRows.h"

#include <QHash>
#include <map>
#include <optional>

namespace tavo::accounting {

namespace {

// The tbl_Sanad columns the checks need; expense records whether ID_Hazine is non-null, kept apart
// from expenseId.
struct VoucherRow {
    qint64 no = 0;
    QString kind;
    qint64 party = 0;
    qint64 waybill = 0;
    bool expense = false;
    qint64 expenseId = 0;
    Money received, paid, cash, cheque, credit, discount, expenseAmount;
};

// voucher is optional so that a row with a null ID_Sanad is reported as naming no voucher instead
// of being taken as some number.
struct EntryRow {
    qint64 id = 0;
    std::optional<qint64> voucher;
    qint64 waybill = 0;
    QString kind;
    qint64 party = 0;
    bool expense = false;
    qint64 expenseId = 0;
    Money debit, credit;
};

// Only waybills with a non-null Sanad_ID are loaded, so this map holds settled waybills alone.
struct WaybillRow {
    qint64 id = 0;
    qint64 voucher = 0;
    qint64 customer = 0, driver = 0;
    Money total, cash, cheque, credit, discount, driverShare;
};

// Adds the raw value when it is not a whole multiple of Money::Scale, so two amounts that format
// alike but differ in raw units read differently in a message.
QString money(Money m)
{
    return m.format() + (m.raw() % Money::Scale ? QStringLiteral(" (خام %1)").arg(m.raw()) : QString());
}

} // namespace

Result<QStringList> ledgerProblems(db::Database &db)
{
    QStringList problems;

    // Keyed by voucher number, so the later loop visits vouchers in ascending number order and
    // reports their problems in that order; a repeated number keeps the last row read.
    std::map<qint64, VoucherRow> vouchers;
    {
        db::TypedQuery q(db, {QStringLiteral("tbl_Sanad"),
                              {QStringLiteral("Sanad_ID"), QStringLiteral("No_THesab"), QStringLiteral("ID_THesab"),
                               QStringLiteral("Barname_ID"), QStringLiteral("ID_Hazine"), QStringLiteral("Mablag_Daryaft"),
                               QStringLiteral("Mablag_Pardakht"), QStringLiteral("Nagd"), QStringLiteral("Cheq"),
                               QStringLiteral("Nesiye"), QStringLiteral("Takhfif"), QStringLiteral("Mablag_Hazine")}});
        if (!q.exec())
            return q.status();
        while (q.next()) {
            VoucherRow v;
            v.no = q.integer(QStringLiteral("Sanad_ID"));
            v.kind = q.text(QStringLiteral("No_THesab"));
            v.party = q.integer(QStringLiteral("ID_THesab"));
            v.waybill = q.integer(QStringLiteral("Barname_ID"));
            v.expense = !q.isNull(QStringLiteral("ID_Hazine"));
            v.expenseId = q.integer(QStringLiteral("ID_Hazine"));
            v.received = q.money(QStringLiteral("Mablag_Daryaft"));
            v.paid = q.money(QStringLiteral("Mablag_Pardakht"));
            v.cash = q.money(QStringLiteral("Nagd"));
            v.cheque = q.money(QStringLiteral("Cheq"));
            v.credit = q.money(QStringLiteral("Nesiye"));
            v.discount = q.money(QStringLiteral("Takhfif"));
            v.expenseAmount = q.money(QStringLiteral("Mablag_Hazine"));
            vouchers[v.no] = v;
        }
    }

    std::vector<EntryRow> entries;
    {
        db::TypedQuery q(db, {QStringLiteral("tbl_Moein"),
                              {QStringLiteral("ID"), QStringLiteral("ID_Sanad"), QStringLiteral("Barname_ID"),
                               QStringLiteral("No_THesab"), QStringLiteral("ID_THesab"), QStringLiteral("ID_Hazine"),
                               QStringLiteral("Bed"), QStringLiteral("Bes")}});
        if (!q.exec())
            return q.status();
        while (q.next()) {
            EntryRow e;
            e.id = q.integer(QStringLiteral("ID"));
            if (!q.isNull(QStringLiteral("ID_Sanad")))
                e.voucher = q.integer(QStringLiteral("ID_Sanad"));
            e.waybill = q.integer(QStringLiteral("Barname_ID"));
            e.kind = q.text(QStringLiteral("No_THesab"));
            e.party = q.integer(QStringLiteral("ID_THesab"));
            e.expense = !q.isNull(QStringLiteral("ID_Hazine"));
            e.expenseId = q.integer(QStringLiteral("ID_Hazine"));
            e.debit = q.money(QStringLiteral("Bed"));
            e.credit = q.money(QStringLiteral("Bes"));
            entries.push_back(e);
        }
    }

    std::map<qint64, WaybillRow> waybills;
    QHash<qint64, qint64> waybillOfVoucher;
    {
        db::TypedQuery q(db, {QStringLiteral("tbl_Barname_Group"),
                              {QStringLiteral("ID"), QStringLiteral("Sanad_ID"), QStringLiteral("ID_THesab"),
                               QStringLiteral("ID_Driver"), QStringLiteral("Jame_Kol"), QStringLiteral("M_Nagdi"),
                               QStringLiteral("M_Cheq"), QStringLiteral("M_Nesiye"), QStringLiteral("M_Takhfif"),
                               QStringLiteral("D_Ranande")},
                              QStringLiteral("Sanad_ID IS NOT NULL")});
        if (!q.exec())
            return q.status();
        while (q.next()) {
            WaybillRow w;
            w.id = q.integer(QStringLiteral("ID"));
            w.voucher = q.integer(QStringLiteral("Sanad_ID"));
            w.customer = q.integer(QStringLiteral("ID_THesab"));
            w.driver = q.integer(QStringLiteral("ID_Driver"));
            w.total = q.money(QStringLiteral("Jame_Kol"));
            w.cash = q.money(QStringLiteral("M_Nagdi"));
            w.cheque = q.money(QStringLiteral("M_Cheq"));
            w.credit = q.money(QStringLiteral("M_Nesiye"));
            w.discount = q.money(QStringLiteral("M_Takhfif"));
            w.driverShare = q.money(QStringLiteral("D_Ranande"));
            // Keyed by waybill ID; the checks below find a voucher's waybill here.
            waybills[w.id] = w;
            waybillOfVoucher.insert(w.voucher, w.id);
        }
    }

    // Rows by voucher; orphans.
    std::map<qint64, std::vector<const EntryRow *>> rowsOf;
    // A row with no voucher or with a voucher not loaded is reported and left out of the grouping,
    // so it adds to no voucher's sums.
    for (const EntryRow &e : entries) {
        if (!e.voucher) {
            problems << QStringLiteral("رديف دفتر %1 سندي را نام نمي برد").arg(e.id);
            continue;
        }
        if (!vouchers.count(*e.voucher)) {
            problems << QStringLiteral("رديف دفتر %1 سند %2 را نام مي برد که وجود ندارد").arg(e.id).arg(*e.voucher);
            continue;
        }
        // The pointers stay valid because entries is no longer changed after loading.
        rowsOf[*e.voucher].push_back(&e);
    }

    for (const auto &[no, v] : vouchers) {
        // operator[] yields an empty list for a voucher without rows, which is then reported.
        const auto &rows = rowsOf[no];
        if (rows.empty()) {
            problems << QStringLiteral("سند %1 رديف دفتر ندارد").arg(no);
            continue;
        }
        // Totals over all rows, over customer rows, and over the credit of driver rows only.
        Money customerDebit, customerCredit, driverCredit, debit, credit;
        for (const EntryRow *e : rows) {
            debit += e->debit;
            credit += e->credit;
            if (e->kind == QLatin1String("Customer")) {
                customerDebit += e->debit;
                customerCredit += e->credit;
            } else if (e->kind == QLatin1String("Driver")) {
                driverCredit += e->credit;
            }
        }
        // A waybill voucher: each row must come from its waybill and each customer row from its
        // party. With received 1000 paid as cash 600, cheque 200, credit 150 and discount 50, the
        // parts add to 1000 and the customer's credit rows must total 850, the credit part staying
        // as debt.
        if (v.waybill > 0) {
            for (const EntryRow *e : rows) {
                if (e->waybill != v.waybill)
                    problems << QStringLiteral("سند %1 از بارنامه %2 رديف %3 از بارنامه %4 را دارد").arg(no).arg(v.waybill).arg(e->id).arg(e->waybill);
                if (e->kind == QLatin1String("Customer") && e->party != v.party)
                    problems << QStringLiteral("سند %1: رديف %2 به حساب طرف حساب %3 است، نه %4").arg(no).arg(e->id).arg(e->party).arg(v.party);
            }
            if (customerDebit != v.received)
                problems << QStringLiteral("سند %1: بدهي %2 با مبلغ سند %3 يکي نيست").arg(no).arg(money(customerDebit), money(v.received));
            if (customerCredit != v.cash + v.cheque + v.discount)
                problems << QStringLiteral("سند %1: دريافتي %2 با نقد + چک + تخفيف %3 يکي نيست")
                                .arg(no).arg(money(customerCredit), money(v.cash + v.cheque + v.discount));
            if (v.cash + v.cheque + v.credit + v.discount != v.received)
                problems << QStringLiteral("سند %1: جمع اجزاي پرداخت %2 نمي شود").arg(no).arg(money(v.received));
            // The waybill must be a settled one pointing back to this voucher; otherwise one
            // problem is reported and its amount comparisons are skipped.
            auto w = waybills.find(v.waybill);
            if (w == waybills.end() || w->second.voucher != no) {
                problems << QStringLiteral("سند %1: بارنامه %2 به اين سند اشاره نمي کند").arg(no).arg(v.waybill);
            } else {
                const WaybillRow &b = w->second;
                // The waybill's total and its four payment parts must each equal the voucher's.
                if (b.total != v.received || b.cash != v.cash || b.cheque != v.cheque || b.credit != v.credit
                    || b.discount != v.discount)
                    problems << QStringLiteral("سند %1: مبالغ بارنامه %2 با سند يکي نيست").arg(no).arg(b.id);
                // The driver rows' credits must add up to the waybill's driver share, and every
                // driver row must belong to the waybill's driver.
                if (driverCredit != b.driverShare)
                    problems << QStringLiteral("سند %1: رديف هاي راننده %2 با سهم راننده %3 يکي نيست")
                                    .arg(no).arg(money(driverCredit), money(b.driverShare));
                for (const EntryRow *e : rows)
                    if (e->kind == QLatin1String("Driver") && e->party != b.driver)
                        problems << QStringLiteral("سند %1: رديف %2 به حساب راننده %3 است، نه %4").arg(no).arg(e->id).arg(e->party).arg(b.driver);
            }
        } else if (v.expense) {
            // An expense voucher: each row must carry the same heading, debits must total the
            // expense amount and credits the amount paid.
            for (const EntryRow *e : rows)
                if (!e->expense || e->expenseId != v.expenseId)
                    problems << QStringLiteral("سند هزينه %1 رديف %2 از مرکز هزينه ديگري دارد").arg(no).arg(e->id);
            if (debit != v.expenseAmount || credit != v.paid)
                problems << QStringLiteral("سند هزينه %1: رديف ها %2 / %3 با %4 / %5 يکي نيست")
                                .arg(no).arg(money(debit), money(credit), money(v.expenseAmount), money(v.paid));
        } else {
            // Any other voucher: each row must have the voucher's kind and party, credits must
            // total the amount received and debits the amount paid.
            for (const EntryRow *e : rows)
                if (e->kind != v.kind || e->party != v.party)
                    problems << QStringLiteral("سند %1 رديف %2 از طرف حساب ديگري دارد").arg(no).arg(e->id);
            if (credit != v.received || debit != v.paid)
                problems << QStringLiteral("سند %1: رديف ها %2 / %3 با دريافتي %4 / پرداختي %5 يکي نيست")
                                .arg(no).arg(money(debit), money(credit), money(v.received), money(v.paid));
        }
    }

    // The reverse link: each settled waybill's voucher must exist and name that waybill back.
    for (const auto &[id, w] : waybills) {
        auto v = vouchers.find(w.voucher);
        if (v == vouchers.end())
            problems << QStringLiteral("بارنامه %1 به سند %2 اشاره مي کند که وجود ندارد").arg(id).arg(w.voucher);
        else if (v->second.waybill != id)
            problems << QStringLiteral("بارنامه %1 به سند %2 از بارنامه %3 اشاره مي کند").arg(id).arg(w.voucher).arg(v->second.waybill);
    }
    // A row naming a waybill needs that waybill settled and must name the same voucher; a row
    // without a voucher is shown with the word for none.
    for (const EntryRow &e : entries) {
        if (e.waybill <= 0)
            continue;
        auto w = waybills.find(e.waybill);
        if (w == waybills.end())
            problems << QStringLiteral("رديف دفتر %1 از بارنامه %2 است که تسويه نشده يا وجود ندارد").arg(e.id).arg(e.waybill);
        else if (e.voucher != w->second.voucher)
            problems << QStringLiteral("رديف دفتر %1 از بارنامه %2 سند %3 را نام مي برد، نه %4")
                            .arg(e.id).arg(e.waybill).arg(e.voucher ? QString::number(*e.voucher) : QStringLiteral("هيچ"))
                            .arg(w->second.voucher);
    }

    // Balances: the grouped query and the one-party query agree with the rows.
    for (PartyKind kind : {PartyKind::Customer, PartyKind::Driver}) {
        // Expected sums per party come only from rows whose kind text equals partyKindText() of
        // this kind.
        QHash<qint64, Balance> expected;
        for (const EntryRow &e : entries) {
            if (e.kind != partyKindText(kind))
                continue;
            expected[e.party].debit += e.debit;
            expected[e.party].credit += e.credit;
        }
        auto grouped = balancesOf(db, kind);
        if (!grouped)
            return grouped.status();
        // A count mismatch is one problem line; the loop below runs over parties found in the rows
        // only.
        if (grouped->size() != expected.size())
            problems << QStringLiteral("مانده هاي %1: %2 طرف در جمع گروهي، %3 در رديف ها")
                            .arg(partyKindText(kind)).arg(grouped->size()).arg(expected.size());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            // A party missing from the grouped result is compared with what value() returns for an
            // absent key.
            const Balance g = grouped->value(it.key());
            // balanceOf() is queried once per party, so both the grouped and the single-party
            // paths are tested against the same row sums.
            auto one = balanceOf(db, kind, it.key());
            if (!one)
                return one.status();
            if (g.debit != it->debit || g.credit != it->credit || one->debit != it->debit || one->credit != it->credit)
                problems << QStringLiteral("%1 %2: مانده با جمع رديف هايش يکي نيست")
                                .arg(partyKindText(kind)).arg(it.key());
        }
    }

    // Every voucher and ledger row names a party, driver or expense heading that still exists.
    struct Named {
        // table, key and label are fixed literals; the other three are built in the list below.
        const char *table, *key, *label;
        QString condition, column, target;
    };
    // Six checks: customer, driver and heading references, first from vouchers, then from ledger
    // rows.
    const Named named[] = {
        {"tbl_Sanad", "Sanad_ID", "سند", QStringLiteral("No_THesab = 'Customer'"), QStringLiteral("ID_THesab"), QStringLiteral("tbl_THesab")},
        {"tbl_Sanad", "Sanad_ID", "سند", QStringLiteral("No_THesab = 'Driver'"), QStringLiteral("ID_THesab"), QStringLiteral("tbl_Driver")},
        {"tbl_Sanad", "Sanad_ID", "سند", QStringLiteral("ID_Hazine IS NOT NULL"), QStringLiteral("ID_Hazine"), QStringLiteral("tbl_Hazineha")},
        {"tbl_Moein", "ID", "رديف دفتر", QStringLiteral("No_THesab = 'Customer'"), QStringLiteral("ID_THesab"), QStringLiteral("tbl_THesab")},
        {"tbl_Moein", "ID", "رديف دفتر", QStringLiteral("No_THesab = 'Driver'"), QStringLiteral("ID_THesab"), QStringLiteral("tbl_Driver")},
        {"tbl_Moein", "ID", "رديف دفتر", QStringLiteral("ID_Hazine IS NOT NULL"), QStringLiteral("ID_Hazine"), QStringLiteral("tbl_Hazineha")},
    };
    // NOT EXISTS finds rows whose referenced ID has no row in the target table, ordered by the
    // row's key.
    for (const Named &n : named) {
        // Names of tables and columns come from the list above, never from data.
        db::Query q(db, QStringLiteral("SELECT r.%1, r.%2 FROM %3 r WHERE r.%4 AND NOT EXISTS "
                                       "(SELECT 1 FROM %5 t WHERE t.ID = r.%2) ORDER BY r.%1")
                            .arg(QLatin1String(n.key), n.column, QLatin1String(n.table), n.condition, n.target));
        if (!q.exec())
            return q.status();
        // Each hit is one line holding the label, the row's key, the target table and the missing
        // ID.
        while (q.next())
            problems << QStringLiteral("%1 %2 %3 %4 را نام مي برد که وجود ندارد")
                            .arg(QString::fromUtf8(n.label))
                            .arg(q.value(0).toLongLong())
                            .arg(n.target)
                            .arg(q.value(1).toLongLong());
    }
    // The list holds problems in the order of the checks above.
    return problems;
}

} // namespace tavo::accounting
