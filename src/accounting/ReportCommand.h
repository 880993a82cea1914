#pragma once
// The accounting menu's reports asked for by a short Latin name, as a script asks for them:
//
//   tavo-transport --report ledger --from 1405/01/01 --to 1405/06/31 --party 12 --out ledger.pdf
//
// The name, the period and the party are checked first (a refusal says what is wrong in Persian);
// the request is then made by the same functions the report screens call, so the printout is the
// one the preview shows for the same choices (the plain layout of each report, the accounts' lists
// of debtors and creditors).
#include "accounting/PartyLedger.h"
#include "db/Database.h"
#include "report/Report.h"
#include "util/Result.h"

#include <QStringList>
#include <optional>

namespace tavo::accounting {

enum class CommandReport { Ledger, Journal, Vouchers, Debtors, Creditors, CashFunds, DriverAccount, ExpenseHeading };

// "ledger", "journal", "vouchers", "debtors", "creditors", "cash-funds", "driver-account",
// "expense-heading", in the order of the accounting menu.
QStringList commandReportNames();
// The cash-funds columns by name, in the order of the screen's list ("insurance" first).
QStringList cashColumnNames();

// What the command line gave, as typed (empty where an option was not given).
struct ReportArguments {
    QString name;
    QString from, to;   // Jalali dates; Persian digits and unpadded months and days are read too
    QString party;      // the code of the account, driver or expense heading
    QString column;     // the cash-funds column
};

// A checked report: which, over which dates (empty: the whole year), for which party.
struct ReportCommand {
    CommandReport report = CommandReport::Journal;
    QString from, to;
    qint64 partyId = 0;       // 0 when the report takes no party
    int cashColumn = 0;       // an index of cashColumns()
    // The kind of party the report needs, if any.
    std::optional<LedgerParty::Kind> partyKind() const;
};

// Checks the arguments against the open fiscal year (e.g. "1405"): a known name; dates that exist,
// in order, inside the year; a party code (a whole number) exactly where the report needs one; a
// column only for cash funds. A refusal names what is wrong.
Result<ReportCommand> checkReportArguments(const ReportArguments &arguments, const QString &fiscalYear);

// The stored name of the command's party; no value when there is no party of that code.
Result<std::optional<QString>> commandPartyName(db::Database &db, const ReportCommand &command);
// The refusal for a party code that names nobody.
QString unknownPartyMessage(LedgerParty::Kind kind, qint64 id);

// The report's rows and fields, read from the year as the report's screen reads them. Debtors and
// creditors rewrite the accounts' balance snapshot as the screen's run does.
Result<report::ReportRequest> commandReportRequest(db::Database &db, const ReportCommand &command,
                                                   const QString &partyName, const QString &currencyWord);

} // namespace tavo::accounting
