#pragma once
// The large office the benchmarks measure on: 10,000 accounts, 2,000 drivers, 100,000 settled
// waybills with their receipts, payments and expense vouchers, about 1,000,000 ledger rows, made by
// the office generator exactly as `tavo-transport --generate-office large` makes it.
//
// Making it takes minutes, so it is made once into the build folder (bench-office/large-v<N>, N
// the generator's version) and every later run opens it as it is. A new generator version makes
// it anew; a run interrupted while making it leaves no office that looks finished.
//
// A benchmark that writes into the office does so inside a transaction it rolls back, so every
// benchmark finds the office as it was made.
//
//   #include "support/LargeOffice.h"
//   db::DatabasePtr db = bench::openLargeOffice();   // nullptr (after a warning) when it cannot be made
#include "db/Database.h"
#include "util/Result.h"

#include <QString>

namespace tavo::bench {

// The data folder of the large office, made first when it is not there (progress on standard error).
Result<QString> largeOfficeFolder();

// The large office's fiscal-year database, opened afresh on each call; nullptr after a warning
// naming the reason when it cannot be made or opened.
db::DatabasePtr openLargeOffice();

} // namespace tavo::bench
