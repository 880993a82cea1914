#pragma once
// The expense headings (tbl_Hazineha, "مرکز هزينه"): a register on the simple list editor
// (frm_Hazineha). A heading's name is copied into its ledger rows (Markaz_Hazine) and its
// vouchers (N_THesab, Markaz_Hazine); a heading that vouchers name cannot be deleted.
#include "records/SimpleList.h"

namespace tavo::accounting {

records::SimpleListConfig expenseHeadingList();

// The refusal shown when a voucher still names the heading.
QString headingInUseMessage();

} // namespace tavo::accounting
