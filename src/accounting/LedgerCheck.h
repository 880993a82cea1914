#pragma once
// A consistency check of the books, for tests and for checking a database before it is restored:
//   - every voucher has ledger rows, and they agree with its header (a waybill's charge equals the
//     voucher's amount, the amounts received equal its cash, cheque and discount, an expense's
//     two rows equal its expense and amount paid, a receipt or payment row equals its amount);
//   - no ledger row without its voucher, no waybill pointing to a voucher that is not there, and
//     a settled waybill's money columns agree with its voucher;
//   - every party's balance from the grouped query equals the sum of its rows;
//   - every voucher and ledger row names a party, driver or expense heading that exists.
#include "db/Database.h"

#include <QStringList>

namespace tavo::accounting {

// What is wrong, one line per fault (technical English, for test output); empty when consistent.
Result<QStringList> ledgerProblems(db::Database &db);

} // namespace tavo::accounting
