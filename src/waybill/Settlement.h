#pragma once
// The settlement of a waybill: its charges, the garage, terminal and driver shares taken from the
// freight, the total, the insurance from the value of goods, the split into cash, cheque, credit
// and discount, and the posting of the voucher, its ledger rows, the log row and the waybill's
// money columns as one save.
#include "accounting/Posting.h"
#include "core/OfficeSettings.h"
#include "util/Money.h"
#include "waybill/Waybills.h"

#include <optional>

namespace tavo::waybill {

// The rates a settlement uses: the office's settings and the driver's percentage.
struct SettlementRates {
    core::OfficeSettings office;   // D_Karag, D_Payane, M_Darai and the seventeen premiums
    double driverPercent = 0;      // tbl_Driver.Driver_Darsad

    static Result<SettlementRates> load(db::Database &db, qint64 driverId);
};

// The boxes T1 to T8: typed charges (T2, the value of goods, is not part of the total).
struct Charges {
    Money freight;      // T1 Keraye
    Money goodsValue;   // T2 A_Kala
    Money insurance;    // T3 Bime
    Money asset;        // T4 Darai
    Money courier;      // T5 H_Peyk
    Money loading;      // T6 M_Bargiri
    Money sideCosts;    // T7 H_Janebi
    Money commission;   // T8 K_Daryafti
};

// T9 to T11, always taken from the freight alone, each rounded to a whole rial (halves away from
// zero), so the total is whole. A row stored before shares were rounded keeps its fraction.
struct Shares {
    Money garage;       // D_Karag
    Money terminal;     // D_Payane
    Money driver;       // D_Ranande
};

// Everything the settlement screen shows and stores.
struct SettlementFigures {
    Charges charges;
    Shares shares;
    Money total;                        // T12 Jame_Kol
    accounting::PaymentSplit split;     // T13 to T16
};

struct StoredSettlement;

// A settled waybill opened again: the figures as stored, or, once the driver or a charge changed,
// the shares and the total worked out anew with today's rates.
struct SettlementReview {
    SettlementFigures figures;
    // Empty while the stored figures stand. Once worked out anew: a line saying so and naming what
    // that changed (the driver credited, each share, the total), each with its old and new figure.
    QString changes;
};

class SettlementCalc {
public:
    static Shares shares(Money freight, const SettlementRates &rates);
    // freight + insurance + asset + courier + loading + side costs + commission + the three shares.
    static Money total(const Charges &charges, const Shares &shares);
    // Recomputes shares and total from the charges.
    static SettlementFigures figures(const Charges &charges, const accounting::PaymentSplit &split,
                                     const SettlementRates &rates);
    // The premium for the value of goods; none above 1,000,000,000 rials, where the box keeps
    // what it has.
    static std::optional<Money> insuranceFor(Money goodsValue, const SettlementRates &rates);
    // Total minus the four payment parts.
    static Money remaining(const SettlementFigures &f) { return f.total - f.split.sum(); }
    // Confirm is allowed only for a positive total split exactly into its parts.
    static bool canConfirm(const SettlementFigures &f) { return f.total > Money() && f.split.sum() == f.total; }
    // "بد" with a credit part, otherwise "---".
    static QString debtorMark(const accounting::PaymentSplit &split);
    // A stored settlement as the screen opens it: as stored, unless the driver changed since it
    // was posted (then worked out anew as rework() does).
    static SettlementReview review(const StoredSettlement &stored, const SettlementRates &rates);
    // The stored settlement worked out anew from these charges with today's rates. The split is
    // kept as stored; when it no longer adds up, the remaining amount shows what the clerk has to
    // settle.
    static SettlementReview rework(const StoredSettlement &stored, const Charges &charges, const SettlementRates &rates);
    // The opening words of SettlementReview::changes.
    static QString reworkedText() { return QStringLiteral("ارقام با نرخ ها و راننده فعلي دوباره حساب شد"); }
};

// What the screen confirms: the figures as it shows them (the shares as they were worked out,
// which in edit mode may be the stored ones), checked again before anything is written.
struct SettlementInput {
    qint64 waybillId = 0;
    QString voucherDate;                // T18
    QString description;                // T17, the voucher's Des
    SettlementFigures figures;
    // The voucher the screen found on the waybill when it opened (StoredSettlement::seen); none
    // for a waybill not settled yet. The save is refused when the waybill no longer stands so.
    std::optional<accounting::VoucherSeen> seen;
    // The editing screen's changes kept aside (header and goods lines), written in the same save
    // as the voucher and the ledger rows.
    std::optional<WaybillEdit> edit;
};

// The stored settlement of a waybill, to fill the screen in edit mode.
struct StoredSettlement {
    SettlementFigures figures;
    QString voucherDate;
    QString description;
    std::optional<qint64> voucherNo;
    std::optional<accounting::VoucherSeen> seen;
    // The driver whose share the ledger credits now (0 without a driver row), and the driver the
    // waybill names now (the editing screen may have changed it).
    qint64 creditedDriverId = 0;
    QString creditedDriver;
    qint64 driverId = 0;
    QString driver;
    // The driver the waybill's row names as stored; an edit kept aside may name another (driverId).
    qint64 storedDriverId = 0;

    bool driverChanged() const
    {
        return driverId != storedDriverId || (creditedDriverId != 0 && creditedDriverId != driverId);
    }
};

class Settlement {
public:
    Settlement(db::Database &db, qint64 userId) : m_db(db), m_userId(userId) {}

    static QString title() { return QStringLiteral("  دريافت و پرداخت"); }

    // The money columns and the voucher of a waybill (the voucher's date and description when
    // it has one; otherwise the waybill's date and an empty description).
    Result<StoredSettlement> stored(qint64 waybillId);

    // Posts the settlement: a waybill without a voucher gets a new one; a settled waybill (edit)
    // keeps its voucher number and gets a fresh set of ledger rows. A total that is not the sum of
    // its charges and shares, or a split that does not add up to the total, is refused. Returns
    // the voucher number.
    // Whether the waybill has a voucher is decided inside the save, on the locked waybill row:
    // when another seat has settled it, or deleted or re-posted its voucher, since the screen
    // looked (input.seen), the save is refused with a message and nothing is written.
    Result<qint64> settle(const SettlementInput &input);

    // Why a second seat's settlement of a waybill that was settled meanwhile was refused.
    static QString settledMeanwhileMessage(qint64 voucherNo);

    // Passed on to the posting, for tests that interrupt a save; also called with "checked" once
    // the input is checked, before the save's transaction begins.
    void setStepHook(accounting::Posting::StepHook hook) { m_hook = std::move(hook); }

private:
    Result<qint64> post(const SettlementInput &input);

    db::Database &m_db;
    qint64 m_userId;
    accounting::Posting::StepHook m_hook;
};

// The ledger rows of a waybill's settlement, in the order they are written: the customer's
// charge, the driver's share, then cash, cheque and discount received. Credit gets no row.
std::vector<accounting::LedgerEntry> settlementEntries(const Waybill &waybill, const QString &summary,
                                                       const SettlementFigures &f, const QString &voucherDate,
                                                       const QString &voucherDescription, qint64 voucherNo);

// The activity-log text of a settlement (new or corrected waybill).
QString settlementLogText(const Waybill &waybill, const QString &summary, const Money &freight, bool correction);

} // namespace tavo::waybill
