/*
 * Configures the expense-heading register for the simple list editor. It starts from the shared
 * named-list configuration and adds the grid, the zero-filled code column, the places a heading's
 * name is copied to on rename, the refusal that blocks deletion and the log texts.
 */
#include "accounting/ExpenseHeadings.h"

#include "records/ListConfigParts.h"

namespace tavo::accounting {

using records::NameCopy;
using records::RowMatch;

QString headingInUseMessage()
{
    return QStringLiteral(".به علت ثبت سند به اين مرکز هزينه ، نمي توان آن را حذف کرد");
}

records::SimpleListConfig expenseHeadingList()
{
    records::SimpleListConfig c = records::namedList(QStringLiteral("frm_Hazineha"), QStringLiteral("معرفي مراکز هزينه"),
                                                     QStringLiteral("tbl_Hazineha"), QStringLiteral("Name_Hazine"),
                                                     QStringLiteral(": نام مرکز هزينه"));
    c.grid = {
        {QStringLiteral("ID_Hazine"), QStringLiteral(" کد مرکز هزينه")},
        {QStringLiteral("Name_Hazine"), QStringLiteral(" نام مرکز هزينه")},
    };
    // " 0007": the code zero-filled to four digits behind a blank.
    c.codeColumn = QStringLiteral("ID_Hazine");
    c.codeWidth = 4;
    // Both links match on ID_Hazine by code; the voucher link is shared by two name copies and the
    // refusal, so which vouchers get renamed and which block deletion is decided by the same
    // match.
    const RowMatch ledgerRows{QStringLiteral("tbl_Moein"), QStringLiteral("ID_Hazine"), RowMatch::By::Code};
    const RowMatch vouchers{QStringLiteral("tbl_Sanad"), QStringLiteral("ID_Hazine"), RowMatch::By::Code};
    c.copies = {
        NameCopy{ledgerRows, QStringLiteral("Markaz_Hazine")},
        NameCopy{vouchers, QStringLiteral("N_THesab")},
        NameCopy{vouchers, QStringLiteral("Markaz_Hazine")},
    };
    // Only vouchers block deletion; ledger rows receive the renamed name but are not checked on
    // delete.
    c.refusals = {records::DeleteRefusal{vouchers, headingInUseMessage()}};
    // Three log prefixes, for adding, renaming and deleting a heading.
    c.log = {QStringLiteral(" ايجاد مرکز هزينه جديد - نام هزينه ["), QStringLiteral(" اصلاح نام مرکز هزينه از ["),
             QStringLiteral(" حذف مرکز هزينه [")};
    c.logUnchangedName = false;
    return c;
}

} // namespace tavo::accounting
