/*
 * Turns hand-entered receipts, payments and expense vouchers into ledger rows and saves them
 * through Posting. It also reads stored vouchers back for their editors and for the printout. A
 * write first folds the date to ASCII digits and checks the amounts and the fiscal year. It then
 * reads and holds the party or heading name and builds a PostingPlan whose log text and ledger
 * entries are closures over the voucher number. postPlan, savePlan and remove each open one
 * transaction, call the step hook with "checked", and commit only when every step succeeded;
 * savePlan and remove also lock the stored row and hand Posting the VoucherSeen the editor loaded.
 * readVoucher is the one reader of tbl_Sanad rows, and the hand, expense or waybill sort it
 * derives drives find, the loaders, the writes and the printout.
 */
#include "accounting/Vouchers.h"

#include "db/Query.h"
#include "db/RowGuard.h"
#include "db/Transaction.h"
#include "util/JalaliDate.h"
#include "util/PersianWords.h"
#include "util/TextFold.h"

namespace tavo::accounting {

namespace {

// Splits a log text or a ledger description into two lines, between the opening and the amount or
// before the user's description.
const QString kCrLf = QStringLiteral("\r\n");

// The largest amount the words can say.
constexpr qint64 kLargestAmount = 999'999'999'999;

// The payment wording shared by hand payment rows, and by both the journal text and the payment
// row of expense vouchers.
QString paidAs(const PaymentSplit &split)
{
    return QStringLiteral("پرداخت به صورت ") + paymentKindText(split);
}

} // namespace

// ---- Options ------------------------------------------------------------------------------

PartyKind partyKindOf(HandOption option)
{
    // Only the two account options give a customer; any other option yields Driver.
    return option == HandOption::AccountReceipt || option == HandOption::AccountPayment ? PartyKind::Customer
                                                                                      : PartyKind::Driver;
}

// A receipt credits the party's ledger row and fills the received column; the other two options
// are payments.
bool isReceipt(HandOption option)
{
    return option == HandOption::AccountReceipt || option == HandOption::DriverReceipt;
}

// The inverse of partyKindOf with isReceipt, used when loading a row: a driver row with a nonzero
// received amount gives DriverReceipt.
HandOption handOption(PartyKind kind, bool receipt)
{
    if (kind == PartyKind::Customer)
        return receipt ? HandOption::AccountReceipt : HandOption::AccountPayment;
    return receipt ? HandOption::DriverReceipt : HandOption::DriverPayment;
}

// ---- Texts and rows -----------------------------------------------------------------------

QString voucherLogText(VoucherLog action, VoucherSort sort, qint64 voucherNo, const QString &date, Money amount,
                       const QString &name)
{
    // Builds two lines: the action with the number and date, then the amount in whole rials, a run
    // of spaces and the labelled name. For example, deleting hand voucher 57 of 1405/02/10 for
    // 1,500,000 gives the delete opening with 57 and the date, CRLF, the amount label with
    // 1500000, 11 spaces, then the party label and name.
    QString opening;
    switch (action) {
    case VoucherLog::New:
        opening = QStringLiteral(" ثبت سند جديد به شماره ") + QString::number(voucherNo) + QStringLiteral(" و تاريخ ");
        break;
    case VoucherLog::Corrected:
        // The expense editor words it "و تاريخ", the receipt and payment editor "به تاريخ".
        opening = QStringLiteral(" اصلاح سند شماره ") + QString::number(voucherNo)
                  + (sort == VoucherSort::Expense ? QStringLiteral(" و تاريخ ") : QStringLiteral(" به تاريخ "));
        break;
    case VoucherLog::Deleted:
        opening = QStringLiteral(" حذف سند شماره ") + QString::number(voucherNo) + QStringLiteral(" به تاريخ ");
        break;
    }
    // Deleted texts put 11 spaces between the amount and the label; new and corrected ones put 25.
    const QString gap(action == VoucherLog::Deleted ? 11 : 25, QLatin1Char(' '));
    const QString label = sort == VoucherSort::Expense ? QStringLiteral("مرکز هزينه : ") : QStringLiteral("طرف حساب : ");
    return opening + date + kCrLf + QStringLiteral(" مبلغ : ") + QString::number(amount.wholeRials()) + gap + label
           + name;
}

// One ledger row per hand voucher, for the customer or driver that the option names. link carries
// the voucher number as text.
LedgerEntry handVoucherEntry(const HandVoucher &v, const QString &partyName, qint64 voucherNo)
{
    const PartyKind kind = partyKindOf(v.option);
    LedgerEntry e;
    e.link = QString::number(voucherNo);
    e.party = kind;
    e.partyId = v.partyId;
    e.date = v.date;
    // A receipt goes to credit and a payment to debit, each with its own wording of the payment
    // kinds.
    if (isReceipt(v.option)) {
        e.credit = v.amount;
        e.sharh = QStringLiteral("دريافت به صورت ") + paymentKindText(v.split);
    } else {
        e.debit = v.amount;
        e.sharh = paidAs(v.split);
    }
    // sharhMoein adds the voucher-number phrase, and moeinDes and moeinTotal add the user's
    // description on a second line.
    e.sharhMoein = e.sharh + QStringLiteral(" براساس سند شماره");
    e.moeinDes = e.sharhMoein + kCrLf + v.description;
    e.moeinTotal = e.moeinDes;
    e.journal = partyJournalText(kind, partyName, v.description);
    return e;
}

// Both rows copy base (link, heading, date, journal). The expense row debits the whole expense and
// the payment row credits the part paid. For example, an expense of 500,000 with 200,000 paid
// gives a debit of 500,000 and a credit of 200,000, so 300,000 stays owed under the heading.
std::vector<LedgerEntry> expenseVoucherEntries(const ExpenseVoucher &v, const QString &headingName, qint64 voucherNo)
{
    LedgerEntry base;
    base.link = QString::number(voucherNo);
    base.expenseId = v.headingId;
    base.expenseCentre = headingName;
    base.date = v.date;
    // With nothing paid the journal says unpaid instead of naming payment kinds.
    base.journal = v.amount.isZero() ? QStringLiteral("پرداخت نشده") : paidAs(v.split);

    LedgerEntry expense = base;
    expense.debit = v.expenseAmount;
    expense.sharh = v.description;
    expense.sharhHazine = v.description;

    // Nothing paid yet: the expense row alone, owed under its heading.
    if (v.amount.isZero())
        return {expense};
    // The payment row's text adds the voucher number, so the heading's ledger shows which voucher
    // paid it.
    LedgerEntry payment = base;
    payment.credit = v.amount;
    payment.sharh = paidAs(v.split) + QStringLiteral(" بابت سند شماره ") + QString::number(voucherNo);
    payment.sharhHazine = payment.sharh;
    return {expense, payment};
}

// ---- Reading ------------------------------------------------------------------------------

namespace {

// One tbl_Sanad row as the hand-voucher screens and the selection need it.
struct StoredRow {
    // Not a column: readVoucher derives it. A row with ID_Hazine is an expense; otherwise a row
    // with a waybill is a waybill voucher, and any other row is a hand voucher.
    VoucherSort sort = VoucherSort::Hand;
    // Empty when No_THesab matches neither the customer text nor the driver text; voucherOfSort
    // refuses such a row as a hand voucher.
    std::optional<PartyKind> party;
    qint64 partyId = 0;
    qint64 waybillId = 0;
    qint64 headingId = 0;
    QString name;           // N_THesab
    QString centre;         // Markaz_Hazine
    QString date;
    Money received, paid, expenseAmount;
    PaymentSplit split;
    QString description;

    // Received wins when nonzero, else paid. An expense voucher fills paid, so for it this is the
    // part paid, not Mablag_Hazine.
    Money amount() const { return received.isZero() ? paid : received; }
};

// The voucher's row; with lock, the row stays locked until the surrounding transaction ends, so
// another seat cannot change or delete it in between (SQLite's write lock already covers it).
Result<std::optional<StoredRow>> readVoucher(db::Database &db, qint64 voucherNo, bool lock)
{
    // The dialect's locking clause is appended only when lock is set. Columns are read by name
    // below, so their order here does not matter.
    db::Query q(db, QStringLiteral("SELECT No_THesab, ID_THesab, Barname_ID, ID_Hazine, N_THesab, Markaz_Hazine, Tarikh, "
                                   "Mablag_Daryaft, Mablag_Pardakht, Mablag_Hazine, Nagd, Cheq, Nesiye, Takhfif, Des "
                                   "FROM tbl_Sanad WHERE Sanad_ID = ?")
                        + (lock ? db.dialect().lockRows() : QString()));
    q.bind(voucherNo);
    if (!q.exec())
        return q.status();
    // A missing row is not an error: the result holds an empty optional, and each caller chooses
    // its not-found message.
    if (!q.next())
        return std::optional<StoredRow>();
    StoredRow r;
    const QString kind = q.text(QStringLiteral("No_THesab"));
    if (kind == partyKindText(PartyKind::Customer))
        r.party = PartyKind::Customer;
    else if (kind == partyKindText(PartyKind::Driver))
        r.party = PartyKind::Driver;
    r.partyId = q.integer(QStringLiteral("ID_THesab"));
    r.waybillId = q.integer(QStringLiteral("Barname_ID"));
    // Null, not zero, marks an expense: the null test comes before integer() reads the id, so a
    // stored heading id of 0 still counts as an expense.
    const bool expense = !q.value(QStringLiteral("ID_Hazine")).isNull();
    r.headingId = q.integer(QStringLiteral("ID_Hazine"));
    // An expense takes precedence over a waybill link; only rows with neither are hand vouchers.
    r.sort = expense ? VoucherSort::Expense : r.waybillId == 0 ? VoucherSort::Hand : VoucherSort::Waybill;
    r.name = q.text(QStringLiteral("N_THesab"));
    r.centre = q.text(QStringLiteral("Markaz_Hazine"));
    r.date = q.text(QStringLiteral("Tarikh"));
    r.received = q.money(QStringLiteral("Mablag_Daryaft"));
    r.paid = q.money(QStringLiteral("Mablag_Pardakht"));
    r.expenseAmount = q.money(QStringLiteral("Mablag_Hazine"));
    r.split = {q.money(QStringLiteral("Nagd")), q.money(QStringLiteral("Cheq")), q.money(QStringLiteral("Nesiye")),
               q.money(QStringLiteral("Takhfif"))};
    r.description = q.text(QStringLiteral("Des"));
    return std::optional<StoredRow>(r);
}

// A voucher of this sort; any other is not found (a hand voucher of a customer or driver only).
Result<StoredRow> voucherOfSort(db::Database &db, qint64 voucherNo, VoucherSort sort, bool lock)
{
    auto row = readVoucher(db, voucherNo, lock);
    if (!row)
        return row.status();
    // A wrong sort is also reported as not found, so a hand editor cannot open an expense or
    // waybill voucher; the second text adds the number in English.
    if (!row.value() || row.value()->sort != sort || (sort == VoucherSort::Hand && !row.value()->party))
        return Status::failure(Vouchers::notFoundMessage(), QStringLiteral("voucher %1 is gone").arg(voucherNo));
    return *row.value();
}

// The checks every hand-entered voucher passes before anything is written.
Status checkEntry(const QString &date, Money amount, const PaymentSplit &split, const QString &outOfRange)
{
    // The date is trimmed and folded to ASCII digits before the check, so Persian digits pass.
    if (!modDate::isValidDateText(textfold::toAsciiDigits(date.trimmed())))
        return Status::failure(QStringLiteral("تاريخ ثبت سند صحيح نمي باشد."));
    // Checked before the sum rule, so an oversized amount gets the caller's out-of-range text.
    if (amount > Money::fromRials(kLargestAmount))
        return Status::failure(outOfRange);
    // Hand vouchers take no credit part, and the amount must be positive and equal split.sum().
    // For example, 1,000,000 as 600,000 cash plus 400,000 cheque passes, while 600,000 cash alone
    // is refused.
    if (!(amount > Money()) || !split.credit.isZero() || split.sum() != amount)
        return Status::failure(QStringLiteral("مبلغ سند بايد بيشتر از صفر و برابر با جمع نقد، چک و تخفيف باشد."));
    return Status::success();
}

// An expense: its amount above zero, the part paid now from nothing up to the whole of it, and
// the payment kinds adding up to that part.
Status checkExpenseEntry(const ExpenseVoucher &v)
{
    // Expects the date already folded to ASCII digits, which expensePlan does first.
    if (!modDate::isValidDateText(v.date))
        return Status::failure(QStringLiteral("تاريخ ثبت سند صحيح نمي باشد."));
    const Money largest = Money::fromRials(kLargestAmount);
    // Both amounts share one upper bound and one message.
    if (v.expenseAmount > largest || v.amount > largest)
        return Status::failure(Vouchers::expenseOutOfRangeMessage());
    if (!(v.expenseAmount > Money()))
        return Status::failure(Vouchers::emptyExpenseMessage());
    // Paying nothing is allowed with an empty split. For example, an expense of 500,000 paid
    // 200,000 in cash passes, while a payment of 600,000 is refused.
    if (v.amount < Money() || v.amount > v.expenseAmount || !v.split.credit.isZero() || v.split.sum() != v.amount)
        return Status::failure(Vouchers::overpaidExpenseMessage());
    return Status::success();
}

} // namespace

// Accepts Persian digits and surrounding spaces. Text that is not a number, overflows, or is zero
// or less gives not found. A waybill voucher also needs its waybill to exist in tbl_Barname_Group,
// and its waybill id is returned with it.
Result<FoundVoucher> Vouchers::find(const QString &typed)
{
    bool fits = false;
    const qint64 number = textfold::toAsciiDigits(typed.trimmed()).toLongLong(&fits);
    if (!fits || number <= 0)
        return Status::failure(notFoundMessage());
    auto row = readVoucher(m_db, number, false);
    if (!row)
        return row.status();
    if (!row.value())
        return Status::failure(notFoundMessage());
    const StoredRow &r = *row.value();
    if (r.sort != VoucherSort::Waybill)
        return FoundVoucher{number, r.sort, 0};
    auto waybills = db::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM tbl_Barname_Group WHERE ID = ?"), {r.waybillId});
    if (!waybills)
        return waybills.status();
    if (waybills.value() == 0)
        return Status::failure(notFoundMessage());
    return FoundVoucher{number, VoucherSort::Waybill, r.waybillId};
}

// Holds the party's row before reading its name. A row missing at either step gives the kind's
// not-found text, and the returned name is trimmed.
Result<QString> Vouchers::partyName(PartyKind kind, qint64 id)
{
    const QString gone = kind == PartyKind::Customer ? QStringLiteral("طرف حساب انتخاب شده يافت نشد.")
                                                     : QStringLiteral("راننده انتخاب شده يافت نشد.");
    // Held until the save ends: a delete of the party waits, and then sees this voucher.
    if (Status s = db::holdNamed(m_db, kind == PartyKind::Customer ? QStringLiteral("tbl_THesab") : QStringLiteral("tbl_Driver"),
                                 id, gone);
        !s)
        return s;
    db::Query q(m_db, kind == PartyKind::Customer ? QStringLiteral("SELECT Full_Name FROM tbl_THesab WHERE ID = ?")
                                                  : QStringLiteral("SELECT Full_Name FROM tbl_Driver WHERE ID = ?"));
    q.bind(id);
    if (!q.exec())
        return q.status();
    if (!q.next())
        return Status::failure(gone);
    return q.value(0).toString().trimmed();
}

// Same order as partyName: hold the heading's row, then read its trimmed name.
Result<QString> Vouchers::headingName(qint64 id)
{
    const QString gone = QStringLiteral("مرکز هزينه انتخاب شده يافت نشد.");
    if (Status s = db::holdNamed(m_db, QStringLiteral("tbl_Hazineha"), id, gone); !s)
        return s;
    db::Query q(m_db, QStringLiteral("SELECT Name_Hazine FROM tbl_Hazineha WHERE ID = ?"));
    q.bind(id);
    if (!q.exec())
        return q.status();
    if (!q.next())
        return Status::failure(gone);
    return q.value(0).toString().trimmed();
}

// Taken before the voucher is read: a save of another seat in between makes the editor's save
// refused rather than let it overwrite what it never showed.
Result<VoucherSeen> Vouchers::seenNow(qint64 voucherNo)
{
    // Posting::look gives the snapshot; an empty one means the voucher no longer exists.
    auto seen = Posting(m_db, m_userId).look(voucherNo);
    if (!seen)
        return seen.status();
    if (!seen.value())
        return Status::failure(notFoundMessage());
    return *seen.value();
}

// seenNow runs before the row is read. The sort check then refuses any number that is not a
// customer or driver hand voucher.
Result<StoredHandVoucher> Vouchers::loadHand(qint64 voucherNo)
{
    auto seen = seenNow(voucherNo);
    if (!seen)
        return seen.status();
    auto row = voucherOfSort(m_db, voucherNo, VoucherSort::Hand, false);
    if (!row)
        return row.status();
    const StoredRow &r = row.value();
    StoredHandVoucher out;
    HandVoucher &v = out.voucher;
    // voucherOfSort already refused hand rows without a party. Receipt or payment follows from
    // which amount column is nonzero, since a hand plan fills only one of them.
    v.option = handOption(*r.party, !r.received.isZero());
    v.partyId = r.partyId;
    v.amount = r.amount();
    v.split = r.split;
    v.description = r.description;
    v.date = r.date;
    out.partyName = r.name;
    out.seen = seen.value();
    return out;
}

Result<StoredExpenseVoucher> Vouchers::loadExpense(qint64 voucherNo)
{
    auto seen = seenNow(voucherNo);
    if (!seen)
        return seen.status();
    auto row = voucherOfSort(m_db, voucherNo, VoucherSort::Expense, false);
    if (!row)
        return row.status();
    const StoredRow &r = row.value();
    StoredExpenseVoucher out;
    ExpenseVoucher &v = out.voucher;
    v.headingId = r.headingId;
    v.expenseAmount = r.expenseAmount;
    // T1 is the part paid; the whole expense comes from Mablag_Hazine.
    v.amount = r.paid;
    v.split = r.split;
    v.description = r.description;
    v.date = r.date;
    // Markaz_Hazine is preferred, with N_THesab when it is empty; remove chooses the name the same
    // way.
    out.headingName = r.centre.isEmpty() ? r.name : r.centre;
    out.seen = seen.value();
    return out;
}

// ---- Writing ------------------------------------------------------------------------------

Status Vouchers::step(const QString &name)
{
    // With no hook set, every step succeeds.
    return m_hook ? m_hook(name) : Status::success();
}

// Reads one row of tbl_Sal_Mali. An empty table, a year that is not four characters, or one that
// gives no valid date skips the check. For year 1405 the range is 1405/01/01 to the last day of
// month 12.
Status Vouchers::checkWithinYear(const QString &date)
{
    // The year this file holds; a file whose year row was never filled in takes any date.
    db::Query q(m_db, QStringLiteral("SELECT Sal FROM tbl_Sal_Mali"));
    if (!q.exec())
        return q.status();
    const QString year = q.next() ? q.text(QStringLiteral("Sal")).trimmed() : QString();
    if (year.size() != 4 || !modDate::isValidDateText(year + QStringLiteral("/01/01")))
        return Status::success();
    const QString first = year + QStringLiteral("/01/01"), last = modDate::lastDayOfMonth(year.toInt(), 12);
    // Dates are compared as text against first and last.
    if (date < first || date > last)
        return Status::failure(outsideYearMessage(year, first, last));
    return Status::success();
}

// Works on a copy whose date is folded first, so the checks, the header, the log and the ledger
// row all see the same ASCII date. The party is read and held last, after the entry and year
// checks pass.
Result<PostingPlan> Vouchers::handPlan(const HandVoucher &given, VoucherLog action)
{
    HandVoucher v = given;
    v.date = textfold::toAsciiDigits(v.date.trimmed());
    if (Status s = checkEntry(v.date, v.amount, v.split, modHorof::outOfRangeText()); !s)
        return s;
    if (Status s = checkWithinYear(v.date); !s)
        return s;
    const PartyKind kind = partyKindOf(v.option);
    auto name = partyName(kind, v.partyId);
    if (!name)
        return name.status();

    PostingPlan plan;
    VoucherHeader &h = plan.header;
    h.party = kind;
    h.partyId = v.partyId;
    h.partyName = name.value();
    h.date = v.date;
    (isReceipt(v.option) ? h.received : h.paid) = v.amount;
    h.split = v.split;
    h.description = v.description;
    const QString party = name.value();
    // Captured by value so the plan outlives v and this call; the voucher number is supplied when
    // Posting calls them.
    plan.logText = [=](qint64 no) { return voucherLogText(action, VoucherSort::Hand, no, v.date, v.amount, party); };
    plan.entries = [=](qint64 no) { return std::vector<LedgerEntry>{handVoucherEntry(v, party, no)}; };
    return plan;
}

Result<PostingPlan> Vouchers::expensePlan(const ExpenseVoucher &given, VoucherLog action)
{
    ExpenseVoucher v = given;
    v.date = textfold::toAsciiDigits(v.date.trimmed());
    if (Status s = checkExpenseEntry(v); !s)
        return s;
    if (Status s = checkWithinYear(v.date); !s)
        return s;
    auto name = headingName(v.headingId);
    if (!name)
        return name.status();

    PostingPlan plan;
    VoucherHeader &h = plan.header;
    // The heading's name fills the party name, expense name and centre alike. The paid part goes
    // to paid and received stays empty.
    h.partyName = name.value();
    h.expenseId = v.headingId;
    h.expenseName = name.value();
    h.expenseCentre = name.value();
    h.expenseAmount = v.expenseAmount;
    h.paid = v.amount;
    h.date = v.date;
    h.split = v.split;
    h.description = v.description;
    const QString heading = name.value();
    // The log shows the whole expense amount, not the part paid.
    plan.logText = [=](qint64 no) { return voucherLogText(action, VoucherSort::Expense, no, v.date, v.expenseAmount, heading); };
    plan.entries = [=](qint64 no) { return expenseVoucherEntries(v, heading, no); };
    return plan;
}

Result<qint64> Vouchers::postPlan(const std::function<Result<PostingPlan>()> &makePlan)
{
    // The plan is built inside the transaction, so the party or heading hold and the year read
    // belong to this save. Every failure returns before commit.
    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    auto plan = makePlan();
    if (!plan)
        return plan.status();
    // The hook sees "checked" only once the plan is built; a failure there stops the save before
    // anything is posted.
    if (Status s = step(QStringLiteral("checked")); !s)
        return s;
    Posting posting(m_db, m_userId);
    posting.setStepHook(m_hook);
    auto voucherNo = posting.post(plan.value());
    if (!voucherNo)
        return voucherNo.status();
    if (Status s = tx.commit(); !s)
        return s;
    return voucherNo.value();
}

Status Vouchers::savePlan(const VoucherSeen &loaded, VoucherSort sort, const std::function<Result<PostingPlan>()> &makePlan)
{
    const qint64 voucherNo = loaded.number;
    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    // Locks the stored row and confirms it still has this sort before the plan is built. A voucher
    // deleted meanwhile gives not found.
    if (auto stored = voucherOfSort(m_db, voucherNo, sort, true); !stored)
        return stored.status();
    auto plan = makePlan();
    if (!plan)
        return plan.status();
    if (Status s = step(QStringLiteral("checked")); !s)
        return s;
    Posting posting(m_db, m_userId);
    posting.setStepHook(m_hook);
    // Compared with what the editor loaded: another seat's save since then refuses this one.
    if (Status s = posting.repost(loaded, EntryScope::ofVoucher(voucherNo), plan.value()); !s)
        return s;
    return tx.commit();
}

Status Vouchers::remove(const VoucherSeen &loaded, VoucherSort sort)
{
    const qint64 voucherNo = loaded.number;
    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    // The stored row is locked and read again here, and it supplies the date, amount and name of
    // the deletion's log.
    auto stored = voucherOfSort(m_db, voucherNo, sort, true);
    if (!stored)
        return stored.status();
    if (Status s = step(QStringLiteral("checked")); !s)
        return s;
    const StoredRow &r = stored.value();
    // For an expense this uses the same name choice as loadExpense; hand vouchers use N_THesab.
    const QString name = sort == VoucherSort::Expense && !r.centre.isEmpty() ? r.centre : r.name;
    Posting posting(m_db, m_userId);
    posting.setStepHook(m_hook);
    const QString log = voucherLogText(VoucherLog::Deleted, sort, voucherNo, r.date, r.amount(), name);
    if (Status s = posting.remove(loaded, EntryScope::ofVoucher(voucherNo), log); !s)
        return s;
    return tx.commit();
}

Result<qint64> Vouchers::post(const HandVoucher &v)
{
    // The lambda captures v by reference; postPlan calls it before returning, while v is still
    // alive.
    return postPlan([&] { return handPlan(v, VoucherLog::New); });
}

Status Vouchers::save(const VoucherSeen &loaded, const HandVoucher &v)
{
    // Corrected selects the correction wording of the log, with "به تاريخ" for hand vouchers.
    return savePlan(loaded, VoucherSort::Hand, [&] { return handPlan(v, VoucherLog::Corrected); });
}

Status Vouchers::removeHand(const VoucherSeen &loaded)
{
    return remove(loaded, VoucherSort::Hand);
}

Result<qint64> Vouchers::post(const ExpenseVoucher &v)
{
    return postPlan([&] { return expensePlan(v, VoucherLog::New); });
}

Status Vouchers::save(const VoucherSeen &loaded, const ExpenseVoucher &v)
{
    // The same save path as hand vouchers, with the expense sort checked against the stored row
    // and the expense plan rebuilt.
    return savePlan(loaded, VoucherSort::Expense, [&] { return expensePlan(v, VoucherLog::Corrected); });
}

Status Vouchers::removeExpense(const VoucherSeen &loaded)
{
    return remove(loaded, VoucherSort::Expense);
}

// ---- Printing -----------------------------------------------------------------------------

Result<report::ReportRequest> voucherPrintRequest(db::Database &db, qint64 voucherNo, const QString &currencyWord)
{
    // Reads without a lock and without a sort check, so any voucher can be printed, waybill
    // vouchers included.
    auto row = readVoucher(db, voucherNo, false);
    if (!row)
        return row.status();
    if (!row.value())
        return Status::failure(Vouchers::notFoundMessage());
    const StoredRow &r = *row.value();
    QString kind;
    // Expense and waybill vouchers have fixed titles; a hand voucher is titled a receipt when
    // received is nonzero, else a payment.
    if (r.sort == VoucherSort::Expense)
        kind = QStringLiteral("سند هزينه");
    else if (r.sort == VoucherSort::Waybill)
        kind = QStringLiteral("سند بارنامه");
    else
        kind = r.received.isZero() ? QStringLiteral("سند پرداخت") : QStringLiteral("سند دريافت");

    report::ReportRequest request;
    request.name = QStringLiteral("Sanad");
    request.title = QStringLiteral("چاپ سند");
    request.fields.insert(QStringLiteral("Title"), QString(kind + QStringLiteral(" شماره ") + QString::number(voucherNo)));
    // The words come from r.amount(), which for an expense voucher is the part paid.
    request.fields.insert(QStringLiteral("Mablag-Factor"),
                          modHorof::amountInWordsWithUnit(r.amount().toDouble(), currencyWord));
    request.fields.insert(QStringLiteral("N_Tasvie"), paymentKindText(r.split));
    // One row keyed by the tbl_Sanad column names, with each amount passed through report::amount
    // and the texts trimmed.
    request.rows.append(QVariantMap{
        {QStringLiteral("Sanad_ID"), voucherNo},
        {QStringLiteral("Tarikh"), r.date},
        {QStringLiteral("N_THesab"), r.name.trimmed()},
        {QStringLiteral("Mablag_Daryaft"), report::amount(r.received)},
        {QStringLiteral("Mablag_Pardakht"), report::amount(r.paid)},
        {QStringLiteral("Nagd"), report::amount(r.split.cash)},
        {QStringLiteral("Cheq"), report::amount(r.split.cheque)},
        {QStringLiteral("Nesiye"), report::amount(r.split.credit)},
        {QStringLiteral("Takhfif"), report::amount(r.split.discount)},
        {QStringLiteral("Des"), r.description.trimmed()},
    });
    return request;
}

} // namespace tavo::accounting
