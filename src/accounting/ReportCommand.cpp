#include "accounting/ReportCommand.h"

#include "accounting/Balances.h"
#include "accounting/CashFunds.h"
#include "accounting/Journal.h"
#include "db/Query.h"
#include "util/JalaliDate.h"
#include "util/TextFold.h"

#include <array>

namespace tavo::accounting {

namespace {

struct NamedReport {
    const char *name;
    CommandReport report;
};

constexpr std::array<NamedReport, 8> kReports{{
    {"ledger", CommandReport::Ledger},
    {"journal", CommandReport::Journal},
    {"vouchers", CommandReport::Vouchers},
    {"debtors", CommandReport::Debtors},
    {"creditors", CommandReport::Creditors},
    {"cash-funds", CommandReport::CashFunds},
    {"driver-account", CommandReport::DriverAccount},
    {"expense-heading", CommandReport::ExpenseHeading},
}};

// In the order of cashColumns().
constexpr std::array<const char *, 9> kCashColumns{"insurance", "assets",  "courier",  "loading", "side-costs",
                                                   "commission", "garage", "terminal", "driver"};

QString joined(const QStringList &names)
{
    return names.join(QStringLiteral("، "));
}

// "yyyy/m/d" with ASCII or Persian digits as "yyyy/mm/dd"; empty when it names no day.
QString dateOf(const QString &typed)
{
    const QString text = modDate::paddedDateText(textfold::toAsciiDigits(typed.trimmed()));
    return modDate::isValidDateText(text) ? text : QString();
}

QString partyWord(LedgerParty::Kind kind)
{
    switch (kind) {
    case LedgerParty::Kind::Customer:
        return QStringLiteral("طرف حساب");
    case LedgerParty::Kind::Driver:
        return QStringLiteral("راننده");
    case LedgerParty::Kind::Expense:
        return QStringLiteral("مرکز هزينه");
    }
    return {};
}

BalanceFilter filterOf(const ReportCommand &c)
{
    return c.from.isEmpty() ? BalanceFilter::none() : BalanceFilter::dates(c.from, c.to);
}

} // namespace

QStringList commandReportNames()
{
    QStringList names;
    for (const NamedReport &r : kReports)
        names << QString::fromLatin1(r.name);
    return names;
}

QStringList cashColumnNames()
{
    QStringList names;
    for (const char *c : kCashColumns)
        names << QString::fromLatin1(c);
    return names;
}

std::optional<LedgerParty::Kind> ReportCommand::partyKind() const
{
    switch (report) {
    case CommandReport::Ledger:
        return LedgerParty::Kind::Customer;
    case CommandReport::DriverAccount:
        return LedgerParty::Kind::Driver;
    case CommandReport::ExpenseHeading:
        return LedgerParty::Kind::Expense;
    default:
        return std::nullopt;
    }
}

Result<ReportCommand> checkReportArguments(const ReportArguments &a, const QString &fiscalYear)
{
    ReportCommand c;
    const qsizetype named = commandReportNames().indexOf(a.name.trimmed());
    if (named < 0)
        return Status::failure(QStringLiteral("گزارشي به نام «%1» وجود ندارد. نام گزارش يکي از اينهاست: %2")
                                   .arg(a.name, joined(commandReportNames())));
    c.report = kReports[std::size_t(named)].report;

    // The period: both ends inside the open year; one end alone runs to the year's edge.
    if (!a.from.trimmed().isEmpty() || !a.to.trimmed().isEmpty()) {
        const QString first = fiscalYear + QStringLiteral("/01/01");
        const QString last = modDate::lastDayOfMonth(fiscalYear.toInt(), 12);
        for (const QString &typed : {a.from, a.to}) {
            if (!typed.trimmed().isEmpty() && dateOf(typed).isEmpty())
                return Status::failure(QStringLiteral("تاريخ «%1» صحيح نمي باشد؛ تاريخ را به صورت 1405/01/31 وارد کنيد.")
                                           .arg(typed));
        }
        c.from = a.from.trimmed().isEmpty() ? first : dateOf(a.from);
        c.to = a.to.trimmed().isEmpty() ? last : dateOf(a.to);
        for (const QString &day : {c.from, c.to}) {
            if (day < first || day > last)
                return Status::failure(QStringLiteral("تاريخ %1 در سال مالي %2 نيست؛ سال مالي از %3 تا %4 است.")
                                           .arg(day, fiscalYear, first, last));
        }
        if (c.from > c.to)
            return Status::failure(QStringLiteral("تاريخ ابتداي محدوده (%1) بعد از تاريخ انتهاي آن (%2) است.")
                                       .arg(c.from, c.to));
    }

    const auto kind = c.partyKind();
    const QString party = textfold::toAsciiDigits(a.party.trimmed());
    if (kind) {
        if (party.isEmpty())
            return Status::failure(QStringLiteral("اين گزارش کد %1 را مي خواهد (--party).").arg(partyWord(*kind)));
        bool ok = false;
        c.partyId = party.toLongLong(&ok);
        if (!ok || c.partyId <= 0)
            return Status::failure(QStringLiteral("کد %1 بايد عدد باشد: «%2»").arg(partyWord(*kind), a.party));
    } else if (!party.isEmpty()) {
        return Status::failure(QStringLiteral("گزارش %1 براي يک طرف حساب نيست؛ --party را حذف کنيد.").arg(a.name.trimmed()));
    }

    if (c.report == CommandReport::CashFunds) {
        if (!a.column.trimmed().isEmpty()) {
            c.cashColumn = int(cashColumnNames().indexOf(a.column.trimmed()));
            if (c.cashColumn < 0)
                return Status::failure(QStringLiteral("ستوني به نام «%1» وجود ندارد. ستون يکي از اينهاست: %2")
                                           .arg(a.column, joined(cashColumnNames())));
        }
    } else if (!a.column.trimmed().isEmpty()) {
        return Status::failure(QStringLiteral("--column تنها براي گزارش cash-funds است."));
    }
    return c;
}

QString unknownPartyMessage(LedgerParty::Kind kind, qint64 id)
{
    return QStringLiteral("%1 با کد %2 يافت نشد.").arg(partyWord(kind)).arg(id);
}

Result<std::optional<QString>> commandPartyName(db::Database &db, const ReportCommand &command)
{
    const auto kind = command.partyKind();
    if (!kind)
        return std::optional<QString>(QString());
    const QString sql = *kind == LedgerParty::Kind::Expense ? QStringLiteral("SELECT Name_Hazine FROM tbl_Hazineha WHERE ID = ?")
                        : *kind == LedgerParty::Kind::Driver ? QStringLiteral("SELECT Full_Name FROM tbl_Driver WHERE ID = ?")
                                                             : QStringLiteral("SELECT Full_Name FROM tbl_THesab WHERE ID = ?");
    db::Query q(db, sql);
    q.bind(command.partyId);
    if (!q.exec())
        return Status::failure(QStringLiteral("اطلاعات %1 خوانده نشد.").arg(partyWord(*kind)), q.status().detail());
    if (!q.next())
        return std::optional<QString>();
    return std::optional<QString>(q.value(0).toString().trimmed());
}

Result<report::ReportRequest> commandReportRequest(db::Database &db, const ReportCommand &c, const QString &partyName,
                                                   const QString &currencyWord)
{
    const BalanceFilter filter = filterOf(c);
    switch (c.report) {
    case CommandReport::Ledger:
    case CommandReport::DriverAccount:
    case CommandReport::ExpenseHeading: {
        const LedgerParty party{*c.partyKind(), c.partyId};
        auto ledger = PartyLedger::read(db, party, filter);
        if (!ledger)
            return ledger.status();
        return partyLedgerRequest(party.kind, ledgerLayout(false, false), partyName, filter, ledger.value(), currencyWord);
    }
    case CommandReport::Journal: {
        auto rows = journalRows(db, filter);
        if (!rows)
            return rows.status();
        return journalRequest(filter, rows.value(), false);
    }
    case CommandReport::Vouchers: {
        auto rows = voucherRows(db, filter);
        if (!rows)
            return rows.status();
        return voucherListRequest(VoucherListLayout::Normal, filter, rows.value());
    }
    case CommandReport::Debtors:
    case CommandReport::Creditors: {
        const BalanceList list = c.report == CommandReport::Debtors ? BalanceList::Debtors : BalanceList::Creditors;
        auto listed = Balances(db).run(PartyKind::Customer, list, filter);
        if (!listed)
            return listed.status();
        return balanceListRequest(PartyKind::Customer, list, filter, listed.value(), currencyWord);
    }
    case CommandReport::CashFunds: {
        PeriodBoxes boxes;
        boxes.fromDate = c.from;
        boxes.toDate = c.to;
        auto funds = CashFunds(db).run(c.cashColumn, c.from.isEmpty() ? PeriodOption::All : PeriodOption::Dates, boxes);
        if (!funds)
            return funds.status();
        return cashFundsRequest(c.cashColumn, funds.value(), currencyWord);
    }
    }
    return Status::failure(QStringLiteral("گزارش ساخته نشد."));
}

} // namespace tavo::accounting
