#pragma once
// Carrying a fiscal year into the next one: what the new year's database takes from the year being
// closed (settings, users, base records and accounts) and one opening voucher for every account and
// driver with a balance, so that each party starts the new year with its closing balance.
//
// The copy works between any two open databases, SQLite or PostgreSQL, whoever made them: it does
// not create, register or place the new year, and it does not close the old one. A caller closing
// a year into the next:
//   1. keeps the old year still: a db::Transaction on it, held to the end;
//   2. makes the new year's database from the template (its seed rows only) and calls copyYear;
//   3. registers the new year once the copy succeeded;
//   4. calls closeYear on the old year inside the held transaction, and commits it.
// A failure before 4 leaves the old year open and as it was.
#include "db/Database.h"

#include <QDate>
#include <functional>

namespace tavo::core::carry {

struct Plan {
    QString fromYear;   // the year being closed
    QString toYear;     // the new year
    QDate today;        // the day the new year is opened (its Tarikh_Shoro)
};

// Rows written so far and the number to write; called for every row.
using Progress = std::function<void(qint64 done, qint64 total)>;

// Fills `target`, a new fiscal-year database made from the template, from `source`, in one
// transaction on the target, so a failure writes nothing into it. The source is only read.
Status copyYear(db::Database &source, db::Database &target, const Plan &plan, const Progress &progress = {});

// Marks a year as closed by the creation of the next: its closing date and the closed state text.
Status closeYear(db::Database &year, const QDate &today);

// The opening vouchers are dated on the new year's first day.
QString openingDate(const QString &year);
// Des of an opening voucher.
QString openingDescription();
// Sharh_Moein, Moein_Des and Moein_Total of an opening voucher's ledger row.
QString openingLedgerText(const QString &fromYear);

} // namespace tavo::core::carry
