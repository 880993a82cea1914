/*
 * Works out a waybill's settlement and posts it. SettlementRates::load gathers the office
 * percentages and the driver's percentage. SettlementCalc turns typed charges into shares and a
 * total, and review()/rework() rebuild stored figures when the driver has moved. stored() reads
 * the money columns and the voucher back for the screen. settle() checks the screen's figures,
 * then inside one transaction on the locked waybill row it writes any kept edit, compares the
 * voucher with what the screen saw, and hands a PostingPlan to accounting::Posting; the plan's
 * callbacks build the log text, the ledger rows from settlementEntries() and the waybill's money
 * columns.
 */
#include "waybill/Settlement.h"

#include "db/Query.h"
#include "db/Transaction.h"
#include "util/JalaliDate.h"
#include "util/TextFold.h"

#include <tuple>

namespace tavo::waybill {

using accounting::LedgerEntry;
using accounting::PartyKind;
using accounting::PaymentSplit;

// ---- Calculation --------------------------------------------------------------------------

Result<SettlementRates> SettlementRates::load(db::Database &db, qint64 driverId)
{
    auto office = core::OfficeSettings::load(db);
    if (!office)
        return office.status();
    SettlementRates rates;
    rates.office = office.value();
    // A driver with no row here does not fail the load: driverPercent keeps its default 0.
    db::Query q(db, QStringLiteral("SELECT Driver_Darsad FROM tbl_Driver WHERE ID = ?"));
    q.bind(driverId);
    if (!q.exec())
        return q.status();
    if (q.next())
        rates.driverPercent = q.value(0).toDouble();
    return rates;
}

Shares SettlementCalc::shares(Money freight, const SettlementRates &rates)
{
    // All three shares are taken from the freight alone, so changing only the insurance, courier
    // or any other charge leaves the shares as they were.
    return {freight.percentInWholeRials(rates.office.garagePercent), freight.percentInWholeRials(rates.office.terminalPercent),
            freight.percentInWholeRials(rates.driverPercent)};
}

Money SettlementCalc::total(const Charges &c, const Shares &s)
{
    // Seven charges and the three shares; goodsValue is not added. Example: freight 1,000,000,
    // insurance 20,000, commission 30,000 and shares 50,000, 20,000 and 100,000, with the rest
    // zero, give 1,220,000.
    return c.freight + c.insurance + c.asset + c.courier + c.loading + c.sideCosts + c.commission + s.garage + s.terminal
           + s.driver;
}

SettlementFigures SettlementCalc::figures(const Charges &charges, const PaymentSplit &split, const SettlementRates &rates)
{
    // Shares and total are recomputed, but the split is copied unchanged, so the result may have
    // split.sum() different from total; remaining() and canConfirm() expose that.
    SettlementFigures f;
    f.charges = charges;
    f.shares = shares(charges.freight, rates);
    f.total = total(charges, f.shares);
    f.split = split;
    return f;
}

std::optional<Money> SettlementCalc::insuranceFor(Money goodsValue, const SettlementRates &rates)
{
    return rates.office.premiumForCargoValue(goodsValue);
}

QString SettlementCalc::debtorMark(const PaymentSplit &split)
{
    return split.credit > Money() ? QStringLiteral("بد") : QStringLiteral("---");
}

SettlementReview SettlementCalc::review(const StoredSettlement &stored, const SettlementRates &rates)
{
    // driverChanged() is true when an edit kept aside names another driver, or when the ledger
    // credits a driver other than the one named. Otherwise the stored figures come back untouched,
    // including shares stored before rounding, with an empty changes text; that empty text is how
    // callers tell the two cases apart.
    if (stored.driverChanged())
        return rework(stored, stored.figures.charges, rates);
    return {stored.figures, QString()};
}

SettlementReview SettlementCalc::rework(const StoredSettlement &stored, const Charges &charges, const SettlementRates &rates)
{
    SettlementReview r;
    const SettlementFigures &was = stored.figures;
    // The stored split is reused so the clerk's payment parts survive; only the shares and the
    // total move.
    r.figures = figures(charges, was.split, rates);
    const SettlementFigures &now = r.figures;

    QStringList changed;
    // Only the credited driver is named here; a change that exists only on the kept edit
    // (creditedDriverId equal to driverId, or 0) adds no driver clause.
    if (stored.creditedDriverId != 0 && stored.creditedDriverId != stored.driverId)
        changed << QStringLiteral("راننده از %1 به %2").arg(stored.creditedDriver.trimmed(), stored.driver.trimmed());
    const std::tuple<QString, Money, Money> figures[] = {
        {QStringLiteral("سهم گاراژ"), was.shares.garage, now.shares.garage},
        {QStringLiteral("سهم پايانه"), was.shares.terminal, now.shares.terminal},
        {QStringLiteral("سهم راننده"), was.shares.driver, now.shares.driver},
        {QStringLiteral("جمع کل"), was.total, now.total},
    };
    // Only the figures that moved are listed, each with its name, old value and new value; the
    // charges themselves are never compared.
    for (const auto &[name, before, after] : figures)
        if (before != after)
            changed << QStringLiteral("%1 از %2 به %3").arg(name, before.format(), after.format());
    // After a rework the text is never empty: with nothing listed it is reworkedText() followed by
    // a full stop; otherwise it is the clauses after ": ", joined by the Persian comma.
    r.changes = reworkedText() + (changed.isEmpty() ? QString() : QStringLiteral(": ") + changed.join(QStringLiteral("، ")))
                + QLatin1Char('.');
    // Example: a stored cash part of 1,220,000 against a new total of 1,240,000 adds the request
    // to bring the received amounts in line; post() refuses such a split until it matches.
    if (now.split.sum() != now.total)
        r.changes += QStringLiteral(" مبالغ دريافتي را با جمع کل تازه برابر کنيد.");
    return r;
}

// ---- Texts and rows -----------------------------------------------------------------------

namespace {

QString basedOnWaybill()
{
    // The trailing blank lets the waybill number be appended directly.
    return QStringLiteral("براساس بارنامه شماره ");
}

accounting::WaybillCopies copiesOf(const Waybill &w)
{
    return {w.senderId, w.sender, w.receiverId, w.receiver, w.originId, w.origin, w.destinationId, w.destination};
}

} // namespace

QString settlementLogText(const Waybill &w, const QString &summary, const Money &freight, bool correction)
{
    const QString opening = correction ? QStringLiteral(" اصلاح بارنامه به شماره ") : QStringLiteral(" ثبت بارنامه جديد به شماره ");
    return opening + w.number + QStringLiteral(" به تاريخ ") + w.date + crlf() + QStringLiteral(" نام کالا : ")
           + summary.trimmed() + QStringLiteral("کرايه حمل : ") + QString::number(freight.wholeRials());
}

std::vector<LedgerEntry> settlementEntries(const Waybill &w, const QString &summary, const SettlementFigures &f,
                                           const QString &voucherDate, const QString &voucherDescription,
                                           qint64 voucherNo)
{
    const QString number = w.number;
    const QString note = w.description;   // the entry screen's description
    const QString summaryLines = summary.trimmed();

    // Every row starts from base, so each carries the waybill, the voucher date, the freight and
    // the party copies.
    LedgerEntry base;
    base.waybillId = w.id;
    base.date = voucherDate;
    base.freight = f.charges.freight;
    base.copies = copiesOf(w);

    std::vector<LedgerEntry> out;

    // The customer's charge and the driver's share.
    LedgerEntry charge = base;
    // The charge rows link to the waybill number; the received rows below link to the voucher
    // number instead.
    charge.link = number;
    charge.sharh = basedOnWaybill() + number;
    charge.sharhMoein = basedOnWaybill() + crlf() + summaryLines;
    charge.moeinDes = basedOnWaybill() + number + crlf() + note;
    charge.moeinTotal = basedOnWaybill() + crlf() + summaryLines + note;

    // The customer is debited the whole total, payment parts included, and the received rows
    // credit it back. Example: a total of 1,220,000 paid 700,000 in cash and 520,000 on credit
    // gives a debit of 1,220,000 and one cash credit of 700,000, leaving 520,000 owed.
    LedgerEntry customer = charge;
    customer.party = PartyKind::Customer;
    customer.partyId = w.customerId;
    customer.debit = f.total;
    customer.journal = accounting::partyJournalText(PartyKind::Customer, w.customer, note);
    out.push_back(customer);

    // A zero share writes no driver row, so stored() later finds no credited driver for this
    // waybill.
    if (f.shares.driver > Money()) {
        LedgerEntry driver = charge;
        driver.party = PartyKind::Driver;
        driver.partyId = w.driverId;
        driver.credit = f.shares.driver;
        driver.journal = accounting::partyJournalText(PartyKind::Driver, w.driver, note);
        out.push_back(driver);
    }

    // What was received, each kind on its own row; the credit part stays the customer's debt.
    const std::pair<Money, QString> received[] = {
        {f.split.cash, QStringLiteral("نقد")},
        {f.split.cheque, QStringLiteral("چک")},
        {f.split.discount, QStringLiteral("تخفيف")},
    };
    // Zero and negative parts are skipped, so a payment wholly in cash gives exactly one received
    // row.
    for (const auto &[amount, kind] : received) {
        if (!(amount > Money()))
            continue;
        // Built from base, not from charge, so received rows do not inherit the waybill-number
        // link or the charge texts.
        LedgerEntry row = base;
        row.link = QString::number(voucherNo);
        row.party = PartyKind::Customer;
        row.partyId = w.customerId;
        row.credit = amount;
        row.sharh = QStringLiteral("دريافت به صورت ") + kind + QStringLiteral(" بابت بارنامه شماره ") + number;
        row.journal = accounting::partyJournalText(PartyKind::Customer, w.customer, voucherDescription);
        row.sharhMoein = QStringLiteral("دريافت بابت بارنامه شماره ") + number + QStringLiteral(" به صورت ") + kind
                         + QStringLiteral(" بر اساس سند شماره ");
        row.moeinDes = row.sharh + crlf() + voucherDescription.trimmed();
        row.moeinTotal = row.sharhMoein + crlf() + voucherDescription.trimmed();
        out.push_back(row);
    }
    return out;
}

// ---- Storing ------------------------------------------------------------------------------

Result<StoredSettlement> Settlement::stored(qint64 waybillId)
{
    Waybills store(m_db, m_userId);
    auto w = store.load(waybillId);
    if (!w)
        return w.status();
    // A missing or unconvertible column gives a default Money, as QVariant::value does.
    auto money = [&](const char *column) { return w->columns.value(QString::fromLatin1(column)).value<Money>(); };
    StoredSettlement s;
    SettlementFigures &f = s.figures;
    // The brace order follows the Charges members (freight, goodsValue, insurance, asset, courier,
    // loading, sideCosts, commission), so reordering the struct would swap columns.
    f.charges = {money("Keraye"), money("A_Kala"), money("Bime"), money("Darai"),
                 money("H_Peyk"), money("M_Bargiri"), money("H_Janebi"), money("K_Daryafti")};
    f.shares = {money("D_Karag"), money("D_Payane"), money("D_Ranande")};
    f.total = money("Jame_Kol");
    // Cash, cheque, credit, discount: the same columns, in the same order, that post() writes
    // back.
    f.split = {money("M_Nagdi"), money("M_Cheq"), money("M_Nesiye"), money("M_Takhfif")};
    // These defaults stand when there is no voucher or its header row cannot be found: the
    // waybill's own date and an empty description.
    s.voucherDate = w->date;
    s.driverId = w->driverId;
    // Both ids come from the same row here; driverId may later be set from an edit kept aside,
    // while storedDriverId keeps the row's value for driverChanged().
    s.storedDriverId = w->driverId;
    s.driver = w->driver;
    if (w->voucherNo) {
        auto seen = accounting::Posting(m_db, m_userId).look(*w->voucherNo);
        if (!seen)
            return seen.status();
        s.seen = seen.value();
        db::Query q(m_db, QStringLiteral("SELECT Tarikh, Des FROM tbl_Sanad WHERE Sanad_ID = ?"));
        q.bind(*w->voucherNo);
        if (!q.exec())
            return q.status();
        // voucherNo, date and description are filled only when look() still sees the voucher and
        // its tbl_Sanad row exists, so a deleted voucher leaves voucherNo unset.
        if (s.seen && q.next()) {
            s.voucherNo = w->voucherNo;
            s.voucherDate = q.value(0).toString();
            s.description = q.value(1).toString();
        }
        // The credited driver is read from this waybill's ledger row of driver kind. The LEFT JOIN
        // keeps the id even when the driver record is gone, with an empty name, and only the first
        // row found is used.
        db::Query credited(m_db, QStringLiteral("SELECT m.ID_THesab, d.Full_Name FROM tbl_Moein m LEFT JOIN tbl_Driver d "
                                                "ON d.ID = m.ID_THesab WHERE m.Barname_ID = ? AND m.No_THesab = ?"));
        credited.bind(waybillId).bind(accounting::partyKindText(PartyKind::Driver));
        if (!credited.exec())
            return credited.status();
        if (credited.next()) {
            s.creditedDriverId = credited.value(0).toLongLong();
            s.creditedDriver = credited.value(1).toString();
        }
    }
    return s;
}

QString Settlement::settledMeanwhileMessage(qint64 voucherNo)
{
    return QStringLiteral("اين بارنامه در همين فاصله از سيستم ديگري با سند شماره %1 تسويه شده است و چيزي ثبت نشد. "
                          "براي اصلاح، آن را از ويرايش بارنامه باز کنيد.")
        .arg(voucherNo);
}

Result<qint64> Settlement::settle(const SettlementInput &input)
{
    auto posted = post(input);
    // A success, or the failure of a save without an edit, goes back as it is; only a failed save
    // that carried an edit is checked for a duplicate number.
    if (posted || !input.edit)
        return posted;
    // Another seat may have stored the edit's number since the check: the unique index refused
    // this save, and the user gets the same message as for any duplicate.
    auto other = Waybills(m_db, m_userId).duplicateOf(input.waybillId, input.edit->entry.number);
    // When the lookup itself fails or finds no other waybill, the original failure is returned.
    if (other && other.value())
        return Status::failure(Waybills::duplicateMessage(textfold::toAsciiDigits(input.edit->entry.number.trimmed()), *other.value()));
    return posted;
}

Result<qint64> Settlement::post(const SettlementInput &input)
{
    const SettlementFigures &f = input.figures;
    // Persian digits are folded to ASCII before validation, and the folded date is what the
    // voucher gets.
    const QString date = textfold::toAsciiDigits(input.voucherDate.trimmed());
    if (!modDate::isValidDateText(date))
        return Status::failure(QStringLiteral("تاريخ ثبت سند صحيح نمي باشد."));
    // Shares are taken as the screen sent them, not recomputed, so stored shares with a fraction
    // still pass as long as the total is their exact sum.
    if (f.total != SettlementCalc::total(f.charges, f.shares))
        return Status::failure(QStringLiteral("جمع کل با مبالغ وارد شده برابر نيست."));
    if (!SettlementCalc::canConfirm(f))
        return Status::failure(QStringLiteral("جمع مبالغ دريافتي با جمع کل برابر نيست."));

    // The hook runs before any transaction is opened.
    if (m_hook) {
        if (Status s = m_hook(QStringLiteral("checked")); !s)
            return s;
    }

    // Everything from here is decided on the waybill as it stands inside the save: its row stays
    // locked until the end, so a second seat settling it at the same moment waits and then finds
    // it settled.
    db::Transaction tx(m_db);
    if (!tx.active())
        return tx.status();
    Waybills store(m_db, m_userId);
    store.setStepHook(m_hook);
    auto loaded = store.loadLocked(input.waybillId);
    if (!loaded)
        return loaded.status();
    // Captured from the locked row before the edit is written, so the checks below use the voucher
    // the row had when it was locked.
    const std::optional<qint64> voucherSeenOnRow = loaded->voucherNo;
    if (input.edit) {
        // The edit kept aside goes in first, inside this save: the rows below are made from it.
        if (Status s = store.writeEdit(input.waybillId, *input.edit); !s)
            return s;
        // Reloaded so that w carries the edit's number, parties and driver into the rows written
        // below.
        loaded = store.load(input.waybillId);
        if (!loaded)
            return loaded.status();
    }
    const Waybill &w = loaded.value();
    // Checked after the edit, so an edit that supplies the number is accepted.
    if (w.number.isEmpty())
        return Status::failure(QStringLiteral("بارنامه هنوز تاييد نشده است."));

    accounting::Posting posting(m_db, m_userId);
    posting.setStepHook(m_hook);
    // A settled waybill keeps its voucher; one whose voucher has gone gets a new one.
    std::optional<accounting::VoucherSeen> existing;
    // existing stays empty when the row has no voucher number, or when look() no longer finds the
    // voucher.
    if (voucherSeenOnRow) {
        auto now = posting.look(*voucherSeenOnRow);
        if (!now)
            return now.status();
        existing = now.value();
    }
    // What the screen saw is compared with what is there now: none against one means another seat
    // settled it, one against none means the voucher was deleted, and two that differ mean it was
    // changed. Every mismatch returns before anything is posted.
    if (!input.seen && existing)
        return Status::failure(settledMeanwhileMessage(existing->number));
    if (input.seen && !existing)
        return Status::failure(accounting::Posting::deletedMeanwhileMessage(input.seen->number));
    if (input.seen && *input.seen != *existing)
        return Status::failure(accounting::Posting::changedMeanwhileMessage(input.seen->number));

    auto goods = store.lines(w.id);
    if (!goods)
        return goods.status();
    const QString summary = Waybills::summaryText(w, goods.value());

    accounting::PostingPlan plan;
    accounting::VoucherHeader &h = plan.header;
    h.party = PartyKind::Customer;
    h.partyId = w.customerId;
    h.partyName = w.customer;
    h.waybillId = w.id;
    h.date = date;
    h.received = f.total;
    h.split = f.split;
    h.description = input.description;

    // A voucher that still exists makes the log text a correction.
    const bool correction = existing.has_value();
    // The callbacks capture w, summary, f and input by reference, so the plan is usable only while
    // post() is running; repost() and post() below are where it is used.
    plan.logText = [&](qint64) { return settlementLogText(w, summary, f.charges.freight, correction); };
    plan.entries = [&](qint64 voucherNo) {
        return settlementEntries(w, summary, f, date, input.description, voucherNo);
    };
    // Writes the confirmed figures and the voucher number back to the waybill row; the binds
    // follow the column list one for one, and goodsValue goes to A_Kala even though it is not part
    // of the total.
    plan.finish = [&](qint64 voucherNo) -> Status {
        db::Query q(m_db, QStringLiteral(
            "UPDATE tbl_Barname_Group SET Sanad_ID = ?, Keraye = ?, A_Kala = ?, Bime = ?, Darai = ?, H_Peyk = ?, "
            "M_Bargiri = ?, H_Janebi = ?, K_Daryafti = ?, D_Karag = ?, D_Payane = ?, D_Ranande = ?, Jame_Kol = ?, "
            "M_Nagdi = ?, M_Cheq = ?, M_Nesiye = ?, M_Takhfif = ?, N_Tasvie = ?, Tashkhis = ?, Sharh = ? WHERE ID = ?"));
        const Charges &c = f.charges;
        q.bind(voucherNo);
        q.bind(c.freight).bind(c.goodsValue).bind(c.insurance).bind(c.asset).bind(c.courier).bind(c.loading);
        q.bind(c.sideCosts).bind(c.commission);
        q.bind(f.shares.garage).bind(f.shares.terminal).bind(f.shares.driver).bind(f.total);
        q.bind(f.split.cash).bind(f.split.cheque).bind(f.split.credit).bind(f.split.discount);
        q.bind(accounting::paymentKindText(f.split)).bind(SettlementCalc::debtorMark(f.split));
        q.bind(QStringLiteral("بابت سند شماره ") + QString::number(voucherNo) + QStringLiteral(" از ") + w.customer.trimmed());
        q.bind(w.id);
        if (!q.exec())
            return q.status();
        // Exactly one row must change; none means the waybill row has gone, and the save fails.
        if (q.rowsAffected() != 1)
            return Status::failure(Waybills::missingMessage());
        return Status::success();
    };

    qint64 voucherNo = 0;
    // Reposting keeps the voucher number and replaces the ledger rows within this waybill's scope.
    if (existing) {
        if (Status s = posting.repost(*existing, accounting::EntryScope::ofWaybill(w.id), plan); !s)
            return s;
        voucherNo = existing->number;
    } else {
        // No rows of this waybill may outlive a voucher that has gone: they go in the same save.
        if (w.voucherNo) {
            if (Status s = posting.deleteEntries(accounting::EntryScope::ofWaybill(w.id)); !s)
                return s;
        }
        auto posted = posting.post(plan);
        if (!posted)
            return posted.status();
        voucherNo = posted.value();
    }
    // The voucher number is returned only after the commit succeeds.
    if (Status s = tx.commit(); !s)
        return s;
    return voucherNo;
}

} // namespace tavo::waybill
