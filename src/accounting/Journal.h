#pragma once
// The journal (frm_Rozname: every ledger row of every party) and the voucher lists
// (frm_Sanad_Mamoli, frm_Sanad_Sotoni: the voucher headers), each over the four periods of the
// report screens, and their printouts "Rozname", "Rozname-Des", "Sanad", "Sanad-Sotoni" and
// "Sanad-Sotoni-Des".
#include "accounting/PartyLedger.h"

namespace tavo::accounting {

// The journal's rows under the filter (a voucher range compares ID_Sanad as numbers), by date, then
// voucher number, then row, as readLedgerRows() gives them; on an expense row the journal line names its heading.
// "Sharh_Des" holds the description with the voucher's note (the short one where it has none).
Result<QVariantList> journalRows(db::Database &db, const BalanceFilter &filter);

// "Rozname", or "Rozname-Des" with the descriptions; Period is the period in words.
report::ReportRequest journalRequest(const BalanceFilter &filter, const QVariantList &rows, bool withDescriptions);

// The period of a voucher list: as a ledger's, except that T1 holds one voucher number.
Result<BalanceFilter> voucherListFilter(PeriodOption option, const PeriodBoxes &boxes);

// The voucher headers under the filter (voucher numbers compare as numbers), in number order, each
// with every column of tbl_Sanad (money as Money) and "Kind": "بارنامه", "هزينه", "دريافت" or
// "پرداخت".
Result<QVariantList> voucherRows(db::Database &db, const BalanceFilter &filter);

enum class VoucherListLayout { Normal, Columns, ColumnsWithDescriptions };

// "Sanad", "Sanad-Sotoni" or "Sanad-Sotoni-Des", titled with the period.
report::ReportRequest voucherListRequest(VoucherListLayout layout, const BalanceFilter &filter, const QVariantList &rows);

} // namespace tavo::accounting
