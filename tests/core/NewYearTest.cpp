// Closing a fiscal year into the next: the copy between two databases on both engines (balances
// carried party by party, what comes along and what stays behind), the year's files in the data
// folder (refusals, a creation interrupted at every step), and the program's --new-year task
// killed at random moments.
#include "accounting/LedgerCheck.h"
#include "accounting/Posting.h"
#include "core/ActivityLog.h"
#include "core/Authentication.h"
#include "core/FolderRepair.h"
#include "core/NewFiscalYear.h"
#include "core/Startup.h"
#include "core/YearCarryForward.h"
#include "db/Query.h"
#include "db/Schema.h"
#include "db/Transaction.h"
#include "db/TypedRows.h"
#include "fixtures/TestDatabase.h"
#include "util/JalaliDate.h"
#include "util/VisualText.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace tavo;
using namespace tavo::core;
using accounting::PartyKind;

namespace {

// The single "today" handed to every copy and creation; the close stamps it into the old year as
// Tarikh_Payan, converted to Jalali.
const QDate kToday = QDate(2021, 3, 10);   // 1399/12/20

// A year with parties, postings and the rows that must stay behind.
struct OldYear {
    // Customer keys in creation order, i * 3 for i = 1..parties: 3, 6, 9, and so on.
    QList<qint64> accounts;
    // Driver keys in creation order, i * 2 + 5: 7, 9, 11, and so on. They overlap the customer
    // keys (9 is both customer i = 3 and driver i = 2), so party lookups must always carry the
    // kind.
    QList<qint64> drivers;
};

// Posts one voucher with a single ledger row for one party as user 1 and returns the posting's
// status. The caller passes one side nonzero. With debit 500 and credit 0, paid and cash are both
// 500; with credit 300, received and cash are 300.
Status post(db::Database &db, PartyKind kind, qint64 id, const QString &name, Money debit, Money credit,
            const QString &date = QStringLiteral("1399/06/01"))
{
    // The plan's header fields become the voucher, and `entries` supplies its ledger rows.
    accounting::PostingPlan plan;
    plan.header.party = kind;
    plan.header.partyId = id;
    plan.header.partyName = name;
    plan.header.date = date;
    (credit.isZero() ? plan.header.paid : plan.header.received) = credit.isZero() ? debit : credit;
    // The cash split always equals the nonzero side, so the whole amount is counted as cash.
    plan.header.split.cash = credit.isZero() ? debit : credit;
    // Called with the new voucher's number to build the activity-log text.
    plan.logText = [](qint64 n) { return QStringLiteral("voucher %1").arg(n); };
    // Captures this function's parameters by reference, which holds only because the plan is used
    // and dropped inside the post() call below.
    plan.entries = [&](qint64 n) {
        accounting::LedgerEntry e;
        // The voucher number as text ties the ledger row back to its voucher.
        e.link = QString::number(n);
        e.party = kind;
        e.partyId = id;
        e.date = date;
        e.debit = debit;
        e.credit = credit;
        // The journal text is built from the party's kind and name, with an empty third argument.
        e.journal = accounting::partyJournalText(kind, name, {});
        return std::vector<accounting::LedgerEntry>{e};
    };
    // A failed Result hands back its status, so callers can EXPECT_TRUE on it and see the error.
    auto posted = accounting::Posting(db, 1).post(plan);
    return posted ? Status::success() : posted.status();
}

// The same name is used for the party row and its postings, so the voucher's N_THesab and the
// ledger's Sharh can be compared with it later.
QString partyName(PartyKind kind, qint64 id)
{
    return (kind == PartyKind::Customer ? QStringLiteral("حساب %1") : QStringLiteral("راننده %1")).arg(id);
}

// Fills a year: `parties` accounts and as many drivers (keys with gaps), random postings with
// fractions of a rial, a party of each kind whose postings cancel out, users, settings, base
// records, and rows of every kind the new year leaves behind.
OldYear fillOldYear(db::Database &db, int parties, int postings, quint32 seed)
{
    // Collects the keys created below, so the checks can walk every party of each kind.
    OldYear y;
    // Stamps the database as year 1399 with its start date; yearstate then reports it as year
    // 1399.
    EXPECT_TRUE(yearstate::stamp(db, QStringLiteral("1399"), QDate(2020, 3, 25)));
    for (int i = 1; i <= parties; ++i) {
        // Explicit keys with gaps: for parties = 60, customers run 3..180 and drivers 7..125.
        const qint64 account = i * 3, driver = i * 2 + 5;
        // Mande_Bed is set to 123, which matches no posting. The carried stored balances therefore
        // have to come from the postings, not from this column.
        EXPECT_TRUE(db::insertRow(db, QStringLiteral("tbl_THesab"),
                                  {{QStringLiteral("ID"), account},
                                   {QStringLiteral("Full_Name"), partyName(PartyKind::Customer, account)},
                                   {QStringLiteral("Company"), QStringLiteral("شرکت %1").arg(i)},
                                   {QStringLiteral("Mande_Bed"), qint64(123)}}));
        // Sabt_Dasti alternates and Driver_Darsad holds a fraction, so booleans and reals pass
        // through the copy unchanged.
        EXPECT_TRUE(db::insertRow(db, QStringLiteral("tbl_Driver"),
                                  {{QStringLiteral("ID"), driver},
                                   {QStringLiteral("Full_Name"), partyName(PartyKind::Driver, driver)},
                                   {QStringLiteral("Pelak"), QStringLiteral("12ع345")},
                                   {QStringLiteral("Sabt_Dasti"), i % 2 == 0},
                                   {QStringLiteral("Driver_Darsad"), 7.5}}));
        y.accounts << account;
        y.drivers << driver;
    }
    // Run after inserting explicit IDs, so later inserts that give no ID (such as the tbl_THesab
    // row added in year 1400 in a later test) get keys past these.
    db::Schema::resyncKeys(db, {QStringLiteral("tbl_THesab"), QStringLiteral("tbl_Driver")});
    // Seeded, so the same seed yields the same postings on every run and engine.
    QRandomGenerator rng(seed);
    // All random postings go through one transaction, committed after the cancelling postings.
    db::Transaction tx(db);
    for (int i = 0; i < postings; ++i) {
        const bool driver = rng.bounded(2) == 1;
        const QList<qint64> &ids = driver ? y.drivers : y.accounts;
        // bounded(size - 1) picks an index from 0 to size - 2. The last party of each list
        // therefore gets no postings and must carry no opening voucher.
        const qint64 id = ids[int(rng.bounded(ids.size() - 1))];   // the last of each stays without rows
        // Money raw units are ten-thousandths (50,000,000 raw is 5,000). Multiples of 5,000 raw
        // give halves of a unit, from 0.5 up to 999,999.5.
        const Money amount = Money::fromRaw(qint64(rng.bounded(1, 2'000'000)) * 5'000);
        const PartyKind kind = driver ? PartyKind::Driver : PartyKind::Customer;
        // A coin decides which side the amount goes to.
        const bool debit = rng.bounded(2) == 1;
        EXPECT_TRUE(post(db, kind, id, partyName(kind, id), debit ? amount : Money(), debit ? Money() : amount));
    }
    // A party of each kind whose rows cancel out: no opening voucher.
    for (PartyKind kind : {PartyKind::Customer, PartyKind::Driver}) {
        // The first party of each kind may already have random postings; its balance is brought to
        // zero here.
        const qint64 id = kind == PartyKind::Customer ? y.accounts.first() : y.drivers.first();
        // value() assumes the balance query succeeds.
        const auto b = accounting::balanceOf(db, kind, id).value();
        if (!b.amount().isZero()) {
            // The balance is posted back on the opposite side: a debtor of 300 gets a credit of
            // 300, giving a net of zero. A party already at zero gets nothing.
            EXPECT_TRUE(post(db, kind, id, partyName(kind, id), b.isCreditor() ? b.amount() : Money(),
                             b.isDebtor() ? b.amount() : Money()));
        }
    }
    // Commits the random and cancelling postings together.
    EXPECT_TRUE(tx.commit());

    // User 1's password is set here; the new year's login check uses this same password, so it
    // must be carried across.
    EXPECT_TRUE(Authentication(db).setPassword(1, QStringLiteral("admin-secret")));
    // Users 2 and 5 with explicit keys; only user 5 has P_Users set. Key 5 is the one the
    // failed-copy test plants in the new year.
    for (qint64 id : {qint64(2), qint64(5)})
        EXPECT_TRUE(db::insertRow(db, QStringLiteral("tbl_Users"),
                                  {{QStringLiteral("ID"), id},
                                   {QStringLiteral("U_Name"), QStringLiteral("user%1").arg(id)},
                                   {QStringLiteral("User_Password"), QStringLiteral("hash-%1").arg(id)},
                                   {QStringLiteral("P_Users"), id == 5}}));
    // The column whose name contains slashes is quoted so that SQL reads it as a single
    // identifier.
    db::Query setting(db, QStringLiteral("UPDATE tbl_Setting SET Backup_Day = ?, M_Darai = ?, \"K_250/000/000\" = ?, "
                                         "Print_Sanad = ?, Last_Backup = ?"));
    // Binds go in placeholder order: Backup_Day, M_Darai, the quoted column, Print_Sanad, then
    // Last_Backup on the next line.
    setting.bind(QStringLiteral("9")).bind(Money::fromRaw(150'000'000)).bind(Money::fromRaw(70'000'000)).bind(true);
    setting.bind(QStringLiteral("2021-02-01"));
    // On failure, the query's status detail is shown.
    EXPECT_TRUE(setting.exec()) << setting.status().detail().toStdString();
    db::Query print(db, QStringLiteral("UPDATE tbl_Print_Setting SET Header1 = ?, Vahed_Mali = ?"));
    print.bind(QStringLiteral("باربري نمونه")).bind(QStringLiteral("تومان"));
    EXPECT_TRUE(print.exec());
    // The network row holds a server password, which the copy test expects to come out empty in
    // the new year.
    db::Query network(db, QStringLiteral("UPDATE tbl_Network SET Server_Path = ?, sql_User = ?, sa_Password = ?"));
    network.bind(QStringLiteral("postgresql://office/tavo")).bind(QStringLiteral("clerk")).bind(QStringLiteral("in-the-clear"));
    EXPECT_TRUE(network.exec());
    db::Query caller(db, QStringLiteral("UPDATE tbl_CallerID_Setting SET Pish_Shomare = ?, L3_Caption = ?"));
    caller.bind(QStringLiteral("021")).bind(QStringLiteral("خط سوم"));
    EXPECT_TRUE(caller.exec());
    // One base record per table, some with explicit IDs and some with leading spaces. Because
    // rowsOf compares exact text, the copy must keep them as they are.
    const QList<std::pair<QString, QVariantMap>> records = {
        {QStringLiteral("tbl_Car"), {{QStringLiteral("ID"), 4}, {QStringLiteral("Car"), QStringLiteral("تريلي")}}},
        {QStringLiteral("tbl_Unit"), {{QStringLiteral("Unit"), QStringLiteral(" کارتن")}}},
        {QStringLiteral("tbl_P_Group"), {{QStringLiteral("ID"), 3}, {QStringLiteral("Group_Name"), QStringLiteral("مواد")}}},
        {QStringLiteral("tbl_F_Group"), {{QStringLiteral("ID_PGroup"), 3}, {QStringLiteral("Group_Name"), QStringLiteral("شيميايي")}}},
        {QStringLiteral("tbl_Kala"), {{QStringLiteral("Kala_Name"), QStringLiteral("رنگ")}, {QStringLiteral("P_Group"), 3},
                                      {QStringLiteral("Gimat_Forosh"), qint64(25'000'000)}}},
        {QStringLiteral("tbl_Mabda"), {{QStringLiteral("Mabda"), QStringLiteral("تهران")}}},
        {QStringLiteral("tbl_Magsad"), {{QStringLiteral("Magsad"), QStringLiteral("تبريز")}}},
        {QStringLiteral("tbl_Frestande"), {{QStringLiteral("Frestande"), QStringLiteral("فرستنده")}}},
        {QStringLiteral("tbl_Girande"), {{QStringLiteral("Girande"), QStringLiteral("گيرنده")}}},
        {QStringLiteral("tbl_Hazineha"), {{QStringLiteral("ID"), 8}, {QStringLiteral("Name_Hazine"), QStringLiteral("اجاره")}}},
        {QStringLiteral("tbl_TelBook_Group"), {{QStringLiteral("Group_Name"), QStringLiteral(" همکاران")}}},
        {QStringLiteral("tbl_TelBook"), {{QStringLiteral("Full_Name"), QStringLiteral(" علي")}, {QStringLiteral("Tel1"), QStringLiteral(" 021-1234")}}},
    };
    // Each failure names its table along with the database's detail.
    for (const auto &[table, values] : records) {
        auto r = db::insertRow(db, table, values);
        EXPECT_TRUE(r) << table.toStdString() << " " << r.status().detail().toStdString();
    }
    // What stays behind: a row in each (the log has the postings' rows already).
    for (const char *table : {"tbl_Barname", "tbl_Barname_Group", "tbl_Message_Sent", "tbl_Message_Receive", "tbl_Call_Receive"}) {
        // Each table the new year leaves behind gets one row by filling only its first Text
        // column. This relies on each listed table having such a column.
        const db::TableDef *def = db::findTable(QString::fromLatin1(table));
        const auto text = std::find_if(def->columns.begin(), def->columns.end(),
                                       [](const db::ColumnDef &c) { return c.type == db::ColType::Text; });
        auto r = db::insertRow(db, def->name, {{text->name, QStringLiteral("1399")}});
        EXPECT_TRUE(r) << table << " " << r.status().detail().toStdString();
    }
    // The keys are returned so that balances can be compared party by party.
    return y;
}

// The rows of a table as text, key order, without the columns named.
QStringList rowsOf(db::Database &db, const QString &table, const QStringList &without = {})
{
    // Looks up the schema definition; the column list and key column both come from it.
    const db::TableDef *def = db::findTable(table);
    QStringList columns;
    // Keeps every column except those named in `without`, in schema order.
    for (const db::ColumnDef &c : def->columns)
        if (!without.contains(c.name))
            columns << c.name;
    QStringList out;
    // Sorted by the table's key column, so two databases with the same rows give the same list;
    // value() assumes the read succeeds.
    for (const db::TypedRow &row : db::readRows(db, {table, columns, {}, {}, def->keyColumn()}).value()) {
        QStringList cells;
        for (const QString &c : columns) {
            const QVariant v = row.value(c);
            // Money is written as its raw integer (150,000,000 raw becomes "150000000"), so the
            // comparisons are exact and independent of formatting. Other cells use
            // QVariant::toString.
            cells << (v.metaType() == QMetaType::fromType<Money>() ? QString::number(v.value<Money>().raw()) : v.toString());
        }
        // Cells are joined with '|'. An empty last cell therefore leaves a trailing '|', as in the
        // expected network row.
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// The optional WHERE clause is appended with its values bound, and value() assumes the count
// succeeds.
qint64 countOf(db::Database &db, const QString &table, const QString &where = {}, const QVariantList &values = {})
{
    return db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM ") + table + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                      values)
        .value();
}

// Every party's balance in the new year equals its closing balance in the old one; one opening
// voucher for each party with a balance, none for the others.
void expectBalancesCarried(db::Database &old, db::Database &next, const OldYear &y)
{
    // Counts the parties with a nonzero closing balance. It ends up as the expected number of
    // vouchers and ledger rows.
    int withBalance = 0;
    for (PartyKind kind : {PartyKind::Customer, PartyKind::Driver}) {
        for (qint64 id : kind == PartyKind::Customer ? y.accounts : y.drivers) {
            // value() on both sides assumes each balance query succeeds.
            const auto before = accounting::balanceOf(old, kind, id).value();
            const auto after = accounting::balanceOf(next, kind, id).value();
            // The net balance must match exactly; a failure names the kind and key.
            EXPECT_EQ(after.net(), before.net()) << accounting::partyKindText(kind).toStdString() << " " << id;
            // The voucher is matched on the kind text and the key together, because keys repeat
            // across kinds (customer 9 and driver 9).
            const qint64 vouchers = countOf(next, QStringLiteral("tbl_Sanad"), QStringLiteral("No_THesab = ? AND ID_THesab = ?"),
                                            {accounting::partyKindText(kind), id});
            // Exactly one opening voucher when the balance is nonzero, none when it is zero.
            EXPECT_EQ(vouchers, before.amount().isZero() ? 0 : 1) << id;
            withBalance += before.amount().isZero() ? 0 : 1;
        }
    }
    // Guards against data in which every balance happened to cancel out, which would make the
    // checks empty.
    EXPECT_GT(withBalance, 0);
    // The totals show that nothing but opening vouchers came along: one voucher and one ledger row
    // per party with a balance.
    EXPECT_EQ(countOf(next, QStringLiteral("tbl_Sanad")), withBalance);
    EXPECT_EQ(countOf(next, QStringLiteral("tbl_Moein")), withBalance);
    // The new year's ledger checker must run and report no problems; the problems are listed if it
    // does.
    auto problems = accounting::ledgerProblems(next);
    ASSERT_TRUE(problems);
    EXPECT_TRUE(problems->isEmpty()) << problems->join(QLatin1Char('\n')).toStdString();
}

// Runs each copy test once per database engine, with a fresh old and new database each time.
class YearCopy : public ::testing::TestWithParam<db::Engine> {
protected:
    void SetUp() override
    {
        // create() returns null for an engine that is not available, and the test is then skipped
        // rather than failed.
        oldDb = test::TempDatabase::create(GetParam());
        newDb = test::TempDatabase::create(GetParam());
        if (!oldDb || !newDb)
            GTEST_SKIP() << "engine not available";
    }
    // Owned by the fixture, so both databases are torn down after each test.
    std::unique_ptr<test::TempDatabase> oldDb, newDb;
};

} // namespace

// Covers party balances, their stored columns, and the progress callback on a larger random year.
TEST_P(YearCopy, EveryPartyStartsTheNewYearWithItsClosingBalance)
{
    // 60 customers, 60 drivers and 400 postings, seeded with 1399.
    const OldYear y = fillOldYear(oldDb->db(), 60, 400, 1399);
    qint64 lastDone = 0, lastTotal = 0;
    // The arguments are the old year, the new year and today. Progress is reported as (done,
    // total).
    ASSERT_TRUE(carry::copyYear(oldDb->db(), newDb->db(), {QStringLiteral("1399"), QStringLiteral("1400"), kToday},
                                [&](qint64 done, qint64 total) {
                                    // Each report advances by exactly one, starting from 1.
                                    EXPECT_EQ(done, lastDone + 1);
                                    lastDone = done;
                                    lastTotal = total;
                                }));
    // The last report reaches the total. If there were no reports at all, both values stay 0.
    EXPECT_EQ(lastDone, lastTotal);
    expectBalancesCarried(oldDb->db(), newDb->db(), y);
    // The stored balances are the carried ones, and the parties keep their keys and columns.
    for (const QString &table : {QStringLiteral("tbl_THesab"), QStringLiteral("tbl_Driver")}) {
        // Apart from the two balance columns, the party rows must match column for column, keys
        // included.
        EXPECT_EQ(rowsOf(newDb->db(), table, {QStringLiteral("Mande_Bed"), QStringLiteral("Mande_Bes")}),
                  rowsOf(oldDb->db(), table, {QStringLiteral("Mande_Bed"), QStringLiteral("Mande_Bes")}));
        // The kind follows the table, because balances are looked up per kind.
        const PartyKind kind = table == QLatin1String("tbl_Driver") ? PartyKind::Driver : PartyKind::Customer;
        // Every party row in the new year is checked, including the parties with a zero balance.
        for (const db::TypedRow &row : db::readRows(newDb->db(), {table, {QStringLiteral("ID"), QStringLiteral("Mande_Bed"),
                                                                         QStringLiteral("Mande_Bes")}}).value()) {
            // value() assumes the old year's balance query succeeds.
            const auto b = accounting::balanceOf(oldDb->db(), kind, row.integer(QStringLiteral("ID"))).value();
            // The stored columns become the old year's stored debit and credit, replacing the 123
            // written at creation.
            EXPECT_EQ(row.money(QStringLiteral("Mande_Bed")), b.storedDebit());
            EXPECT_EQ(row.money(QStringLiteral("Mande_Bes")), b.storedCredit());
        }
    }
}

// Covers what the new year carries over (settings, users, records) and what it leaves behind.
TEST_P(YearCopy, TheNewYearTakesSettingsUsersAndRecordsAndLeavesTheRestBehind)
{
    // A small year: 4 parties of each kind and 12 postings, seeded with 7.
    fillOldYear(oldDb->db(), 4, 12, 7);
    db::Database &old = oldDb->db();
    db::Database &next = newDb->db();
    // Read before the copy: the fresh new database's first user by key, without its password.
    // After the copy, that row must be unchanged apart from the password.
    const QString templateAdmin = rowsOf(next, QStringLiteral("tbl_Users"), {QStringLiteral("User_Password")}).first();
    // Same year arguments as before; no progress callback.
    ASSERT_TRUE(carry::copyYear(old, next, {QStringLiteral("1399"), QStringLiteral("1400"), kToday}));

    // The new database's state must name 1400 and the old one must still name 1399.
    EXPECT_EQ(yearstate::state(next), QStringLiteral("Sal-1400"));
    EXPECT_EQ(yearstate::yearOf(next), QStringLiteral("1400"));
    // The copy must not change the old year's state.
    EXPECT_EQ(yearstate::state(old), QStringLiteral("Sal-1399")) << "the old year is only read";

    // Copied as they are.
    for (const char *table : {"tbl_Setting", "tbl_Print_Setting", "tbl_CallerID_Setting", "tbl_Car", "tbl_Unit",
                              "tbl_P_Group", "tbl_F_Group", "tbl_Kala", "tbl_Mabda", "tbl_Magsad", "tbl_Frestande",
                              "tbl_Girande", "tbl_Hazineha", "tbl_TelBook_Group", "tbl_TelBook"})
        EXPECT_EQ(rowsOf(next, QString::fromLatin1(table)), rowsOf(old, QString::fromLatin1(table))) << table;
    // The server password stays behind; the rest of the network row comes along.
    EXPECT_EQ(rowsOf(next, QStringLiteral("tbl_Network")), QStringList{QStringLiteral("1|false|postgresql://office/tavo|clerk|")});
    // Users: everyone but the administrator as they were; the administrator is the template's with
    // the old year's password.
    EXPECT_EQ(rowsOf(next, QStringLiteral("tbl_Users")).mid(1), rowsOf(old, QStringLiteral("tbl_Users")).mid(1));
    // The administrator row keeps the new database's own values apart from the password.
    EXPECT_EQ(rowsOf(next, QStringLiteral("tbl_Users"), {QStringLiteral("User_Password")}).first(), templateAdmin);
    // The administrator is user 1 in the new year.
    const auto admin = Authentication(next).findById(1);
    ASSERT_TRUE(admin);
    // Logging in with the password set in the old year shows that its hash was carried over.
    auto login = Authentication(next).login(admin->loginName, QStringLiteral("admin-secret"));
    // The login's message is shown on failure.
    ASSERT_TRUE(login) << login.message().toStdString();

    // Nothing of the old year's waybills, vouchers, messages, calls or log.
    for (const char *table : {"tbl_Barname", "tbl_Barname_Group", "tbl_Message_Sent", "tbl_Message_Receive",
                              "tbl_Call_Receive", "tbl_Process"})
        EXPECT_EQ(countOf(next, QString::fromLatin1(table)), 0) << table;
    // Counts the vouchers that are not opening ones (another description, another date, or tied to
    // a waybill); there must be none.
    EXPECT_EQ(countOf(next, QStringLiteral("tbl_Sanad"), QStringLiteral("Des <> ? OR Tarikh <> ? OR Barname_ID <> 0"),
                      {carry::openingDescription(), QStringLiteral("1400/01/01")}),
              0);
    // The template's own tables keep the template's rows.
    EXPECT_GT(countOf(next, QStringLiteral("tbl_Shamsi")), 0);
    // The copy must not empty the template's own tables.
    EXPECT_GT(countOf(next, QStringLiteral("tbl_City_Oghat")), 0);
}

// Checks the fields of the opening voucher and its ledger row for one case of each shape.
TEST_P(YearCopy, AnOpeningVoucherSaysWhereItsBalanceCameFrom)
{
    // A bare old year with only the parties and postings listed below.
    db::Database &old = oldDb->db();
    // Stamped as 1399 so that the copy has a year to carry from.
    ASSERT_TRUE(yearstate::stamp(old, QStringLiteral("1399"), kToday));
    // Customer 11 is a debtor, customer 12 is a creditor with a fraction, and driver 13 is a
    // creditor. Their keys are distinct across kinds.
    const QList<std::tuple<PartyKind, qint64, Money, Money>> cases = {
        {PartyKind::Customer, 11, Money::fromRaw(50'000'000), Money()},           // owes 5,000
        {PartyKind::Customer, 12, Money(), Money::fromRaw(12'345'678)},           // is owed 1,234.5678
        {PartyKind::Driver, 13, Money(), Money::fromRaw(70'000'000)},
    };
    // Each party row is created before its single posting.
    for (const auto &[kind, id, debit, credit] : cases) {
        ASSERT_TRUE(db::insertRow(old, kind == PartyKind::Customer ? QStringLiteral("tbl_THesab") : QStringLiteral("tbl_Driver"),
                                  {{QStringLiteral("ID"), id}, {QStringLiteral("Full_Name"), partyName(kind, id)}}));
        ASSERT_TRUE(post(old, kind, id, partyName(kind, id), debit, credit));
    }
    // The three parties are the old year's only balances.
    ASSERT_TRUE(carry::copyYear(old, newDb->db(), {QStringLiteral("1399"), QStringLiteral("1400"), kToday}));
    for (const auto &[kind, id, debit, credit] : cases) {
        // Failures below name the case's key.
        SCOPED_TRACE(id);
        // Looked up by key alone, which is unambiguous because 11, 12 and 13 are not shared
        // between kinds.
        auto voucher = db::readFirst(newDb->db(), {QStringLiteral("tbl_Sanad"), {}, QStringLiteral("ID_THesab = ?"), {id}}).value();
        ASSERT_TRUE(voucher);
        // A credit balance goes in as received and a debit balance as paid. For customer 12:
        // received 12,345,678 raw, paid 0, cash 12,345,678.
        EXPECT_EQ(voucher->money(QStringLiteral("Mablag_Daryaft")), credit);
        EXPECT_EQ(voucher->money(QStringLiteral("Mablag_Pardakht")), debit);
        // One side is always zero, so cash equals whichever side is set.
        EXPECT_EQ(voucher->money(QStringLiteral("Nagd")), debit + credit);
        // The voucher names the party with the same text used when the party was created.
        EXPECT_EQ(voucher->text(QStringLiteral("N_THesab")), partyName(kind, id));
        // The voucher's description must be this exact literal.
        EXPECT_EQ(voucher->text(QStringLiteral("Des")), QStringLiteral("سند افتتاحيه"));
        // The opening voucher's ledger row is found through the voucher's Sanad_ID.
        auto row = db::readFirst(newDb->db(), {QStringLiteral("tbl_Moein"), {}, QStringLiteral("ID_Sanad = ?"),
                                               {voucher->integer(QStringLiteral("Sanad_ID"))}}).value();
        ASSERT_TRUE(row);
        // The ledger row repeats the voucher's sides: Bed is the debit and Bes the credit.
        EXPECT_EQ(row->money(QStringLiteral("Bed")), debit);
        EXPECT_EQ(row->money(QStringLiteral("Bes")), credit);
        // Dated on the first day of the new year, not on today.
        EXPECT_EQ(row->text(QStringLiteral("Tarikh")), QStringLiteral("1400/01/01"));
        // The voucher key is stored as text in ID_Sanad_Barname.
        EXPECT_EQ(row->text(QStringLiteral("ID_Sanad_Barname")), voucher->text(QStringLiteral("Sanad_ID")));
        // Sharh is the fixed prefix followed by the party's name.
        EXPECT_EQ(row->text(QStringLiteral("Sharh")), QStringLiteral("طرف حساب : ") + partyName(kind, id));
        // The three description columns hold the same text, which names the old year 1399.
        for (const char *column : {"Sharh_Moein", "Moein_Des", "Moein_Total"})
            EXPECT_EQ(row->text(QString::fromLatin1(column)),
                      QStringLiteral("سند افتتاحيه - انتقال مانده حساب از سال مالي 1399"));
    }
}

// A copy that fails partway must leave no trace in the new database.
TEST_P(YearCopy, AFailedCopyWritesNothingIntoTheNewYear)
{
    // 5 parties of each kind and 20 postings, seeded with 3.
    fillOldYear(oldDb->db(), 5, 20, 3);
    // The new database's settings before the attempt.
    const QStringList before = rowsOf(newDb->db(), QStringLiteral("tbl_Setting"));
    // A user the new year cannot take: the key is already there.
    ASSERT_TRUE(db::insertRow(newDb->db(), QStringLiteral("tbl_Users"), {{QStringLiteral("ID"), 5}}));
    // The old year's user 5 collides with the key already planted here, so the copy has to fail.
    EXPECT_FALSE(carry::copyYear(oldDb->db(), newDb->db(), {QStringLiteral("1399"), QStringLiteral("1400"), kToday}));
    // Settings unchanged, no drivers and no vouchers: what was written before the collision is
    // gone as well.
    EXPECT_EQ(rowsOf(newDb->db(), QStringLiteral("tbl_Setting")), before);
    EXPECT_EQ(countOf(newDb->db(), QStringLiteral("tbl_Driver")), 0);
    EXPECT_EQ(countOf(newDb->db(), QStringLiteral("tbl_Sanad")), 0);
}

// One instance per engine that test::engines() lists; unavailable engines skip in SetUp.
INSTANTIATE_TEST_SUITE_P(Engines, YearCopy, ::testing::ValuesIn(test::engines()));

// ---- The year's files in the data folder ---------------------------------------------------

namespace {

// Names every entry under root, hidden and system ones included, as paths relative to the root and
// sorted. It is used to show that a refused creation left the folder's listing as it was. Only
// names are compared, not contents.
QStringList treeOf(const QString &root)
{
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next().mid(root.size());
    out.sort();
    return out;
}

// Mirrors a folder into another path so that a case can work on its own copy. The results of
// mkpath and copy are not checked.
void copyTree(const QString &from, const QString &to)
{
    // Creates the destination root even when the source is empty.
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (it.fileInfo().isDir())
            QDir().mkpath(to + path.mid(from.size()));
        else
            QFile::copy(path, to + path.mid(from.size()));
    }
}

// A data folder with the open year 1399 as the default, filled.
OldYear makeOffice(const DataFolder &folder, int parties, int postings)
{
    // A fresh Startup on the folder: open the settings, then create 1399 with its start date.
    Startup startup(folder);
    EXPECT_TRUE(startup.openSettings());
    EXPECT_TRUE(startup.createYear(QStringLiteral("1399"), QDate(2020, 3, 25), true));
    // Opens 1399 through its SQLite file in the folder, which is where NewFiscalYear reads it
    // from.
    auto year = Startup::openYear(db::Location::sqlite(*folder.yearDatabase(QStringLiteral("1399"))));
    EXPECT_TRUE(year);
    // value() assumes the open succeeded; the fill is seeded with 11.
    return fillOldYear(*year.value(), parties, postings, 11);
}

// What a data folder holds after a new year was tried: the old year open with no successor, or
// closed with a whole successor registered as the default (or, in the instant between the two,
// the successor registered with the old year still open). Never a half year.
struct Found {
    // True when the old year reports itself closed.
    bool oldClosed = false;
    // True when the folder's registry lists 1400.
    bool newRegistered = false;
    // True when the 1400 database's state names 1400.
    bool newWhole = false;
};

// Reads everything afresh from the folder's settings and files, so it sees only what a new start
// would see. It checks the allowed outcomes as it goes and returns them.
Found examine(const DataFolder &folder, const OldYear &y)
{
    Found f;
    Startup startup(folder);
    EXPECT_TRUE(startup.openSettings());
    FiscalYearRegistry registry(startup.settings(), folder);
    // value() assumes the registry can be read.
    f.newRegistered = registry.contains(QStringLiteral("1400")).value();
    auto old = Startup::openYear(db::Location::sqlite(*folder.yearDatabase(QStringLiteral("1399"))));
    EXPECT_TRUE(old) << old.message().toStdString();
    // value() assumes 1399 opened.
    f.oldClosed = yearstate::isClosed(*old.value());
    // With 1400 registered, it must be the default and must hold every carried balance.
    if (f.newRegistered) {
        EXPECT_EQ(registry.defaultYear().value()->year, QStringLiteral("1400"));
        auto next = Startup::openYear(db::Location::sqlite(*folder.yearDatabase(QStringLiteral("1400"))));
        EXPECT_TRUE(next) << next.message().toStdString();
        if (next) {
            // Only a state naming 1400 counts as whole.
            f.newWhole = yearstate::state(*next.value()) == QStringLiteral("Sal-1400");
            // The balances are checked even when the state is not whole.
            expectBalancesCarried(*old.value(), *next.value(), y);
        }
    } else {
        // Without 1400 registered, 1399 must stay the default and stay open.
        EXPECT_EQ(registry.defaultYear().value()->year, QStringLiteral("1399"));
        EXPECT_FALSE(f.oldClosed) << "a closed year without its successor";
    }
    // A closed old year is allowed only with a whole, registered successor.
    if (f.oldClosed) {
        EXPECT_TRUE(f.newRegistered && f.newWhole);
    }
    return f;
}

// Each test gets its own temporary data folder holding a filled 1399 with 8 parties of each kind
// and 40 postings.
class NewYearFiles : public ::testing::Test {
protected:
    // The returned keys are kept for examine's balance checks.
    void SetUp() override { y = makeOffice(folder, 8, 40); }
    // Opens the settings and 1399 of the given folder afresh and creates 1400 from it. It takes a
    // folder so that cases can run on copies. The optional hook is passed to the creation.
    Result<FiscalYearEntry> createNext(const DataFolder &where, const dbfile::StepHook &hook = {})
    {
        Startup startup(where);
        EXPECT_TRUE(startup.openSettings());
        auto current = Startup::openYear(db::Location::sqlite(*where.yearDatabase(QStringLiteral("1399"))));
        EXPECT_TRUE(current);
        NewFiscalYear newYear(startup.settings(), where);
        // The hook is called with each step's name; a failure it returns makes create() fail, as
        // the kill test relies on.
        newYear.setStepHook(hook);
        // Creates 1400 from the open 1399 with the fixed today.
        return newYear.create(*current.value(), QStringLiteral("1400"), kToday);
    }
    // Declared before `folder`, because members are built in declaration order and `folder` needs
    // dir.path().
    QTemporaryDir dir;
    // The data folder lives inside the temporary directory and is removed with it.
    DataFolder folder{dir.path() + QStringLiteral("/data")};
    OldYear y;
};

} // namespace

// One creation succeeds and closes 1399; a second creation is refused and changes nothing.
TEST_F(NewYearFiles, Year1400From1399IsMadeOnceInItsFolderAndTheOldYearIsClosed)
{
    Startup startup(folder);
    ASSERT_TRUE(startup.openSettings());
    NewFiscalYear newYear(startup.settings(), folder);
    // The proposed next year is the old year plus one.
    EXPECT_EQ(NewFiscalYear::proposedYear(QStringLiteral("1399")), QStringLiteral("1400"));
    // The new year's files go under Database/Data1400/ in the data folder.
    EXPECT_TRUE(newYear.folderOf(QStringLiteral("1400")).endsWith(QStringLiteral("/Database/Data1400/")));

    // Created with no hook.
    auto created = createNext(folder);
    ASSERT_TRUE(created) << created.message().toStdString();
    EXPECT_EQ(created->year, QStringLiteral("1400"));
    // examine must find the old year closed and the new year registered and whole.
    const Found f = examine(folder, y);
    EXPECT_TRUE(f.oldClosed && f.newRegistered && f.newWhole);
    auto old = Startup::openYear(db::Location::sqlite(*folder.yearDatabase(QStringLiteral("1399"))));
    // The closed old year reports this state.
    EXPECT_EQ(yearstate::state(*old.value()), QStringLiteral("Geir-Faal"));
    // The close stamps the end date: today in Jalali.
    auto stamp = db::readFirst(*old.value(), {QStringLiteral("tbl_Sal_Mali"), {QStringLiteral("Tarikh_Payan")}}).value();
    EXPECT_EQ(stamp->text(QStringLiteral("Tarikh_Payan")), modDate::toJalali(kToday));
    // Closed before the folder is listed and the creation is tried again.
    old.value()->close();

    // A second creation of 1400 is refused and changes nothing.
    const QStringList files = treeOf(folder.root());
    // The same year a second time.
    auto again = createNext(folder);
    ASSERT_FALSE(again);
    // The refusal message is compared exactly, spacing included.
    EXPECT_EQ(again.message(), QStringLiteral(".سال مالي   '1400'   قبلا ايجاد شده است"));
    // The listing is unchanged: no file was added or removed.
    EXPECT_EQ(treeOf(folder.root()), files);
}

// A file not made by the program at the new year's place blocks creation and is left intact; a
// closed year cannot be closed again.
TEST_F(NewYearFiles, AClosedYearIsNotClosedAgainAndAForeignFileInThePlaceIsLeftAsItWas)
{
    // The exact path where 1400's database would go.
    const QString place = *folder.yearDatabase(QStringLiteral("1400"));
    // Only the parent folders are made, so the file below is the only thing at the place.
    QDir().mkpath(QFileInfo(place).absolutePath());
    {
        // Closed at the end of the scope, before creation looks at the place.
        QFile f(place);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a database of ours");
    }
    // Refused because something is already there; the message must contain the phrase.
    auto refused = createNext(folder);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.message().contains(QStringLiteral("از قبل وجود دارد"))) << refused.message().toStdString();
    // The foreign bytes must be unchanged.
    QFile f(place);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("not a database of ours"));
    f.close();
    // Nothing registered; 1399 still open and the default.
    examine(folder, y);
    // With the place empty again, the creation that follows must succeed.
    ASSERT_TRUE(QFile::remove(place));

    ASSERT_TRUE(createNext(folder));
    Startup startup(folder);
    ASSERT_TRUE(startup.openSettings());
    auto old = Startup::openYear(db::Location::sqlite(*folder.yearDatabase(QStringLiteral("1399"))));
    // 1399 is closed now, so creating 1401 from it is refused.
    auto closedAgain = NewFiscalYear(startup.settings(), folder).create(*old.value(), QStringLiteral("1401"), kToday);
    ASSERT_FALSE(closedAgain);
    EXPECT_TRUE(closedAgain.message().contains(QStringLiteral("بسته شده"))) << closedAgain.message().toStdString();
    // The refused year must not be registered.
    EXPECT_FALSE(FiscalYearRegistry(startup.settings(), folder).contains(QStringLiteral("1401")).value());
}

// A file that shows up at the place while the copy is in progress must stop the creation and be
// kept.
TEST_F(NewYearFiles, AFileThatAppearsInThePlaceDuringTheCopyIsLeftAsItWas)
{
    const QString place = *folder.yearDatabase(QStringLiteral("1400"));
    // At the "fill" step, a file is written at the place. The cases below show that the copy is
    // built under a temporary name during the copy and fill steps.
    auto failed = createNext(folder, [&](const QString &reached) {
        // Only the "fill" step writes the file.
        if (reached == QLatin1String("fill")) {
            QFile f(place);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("put here meanwhile");
        }
        // Every other step carries on.
        return Status::success();
    });
    // The creation must fail.
    ASSERT_FALSE(failed);
    QFile f(place);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file written meanwhile keeps its bytes.
    EXPECT_EQ(f.readAll(), QByteArray("put here meanwhile"));
    // The failed creation registered nothing.
    EXPECT_FALSE(examine(folder, y).newRegistered);
}

// For each step, the folder as it stood on reaching that step is what a kill would leave behind.
// The next start must either finish or undo the creation, and exactly one year may be open.
TEST_F(NewYearFiles, AKillAtAnyStepIsFinishedOrUndoneByTheNextStartLeavingOneOpenYear)
{
    // One step and the message expected for it.
    struct Case {
        // The step name the hook is called with.
        const char *step;
        const char *said;   // what the next start says it put right; empty: nothing to put right
    };
    // The start of the message given after a leftover temporary copy is removed. The comparison
    // uses startsWith, so the copy's suffix after "new-" does not matter.
    const char *copyRemoved = "نسخه هاي موقتي که اجراهاي نيمه کاره برنامه باقي گذاشته بودند پاک شدند: tavo-transport.db.new-";
    // Steps before "place" leave at most a temporary copy; "intent" and "register" are undone;
    // "close" is completed.
    const Case cases[] = {
        {"folder", ""},
        {"copy", copyRemoved},
        {"fill", copyRemoved},
        {"place", ""},
        {"intent", "ايجاد سال مالي 1400 نيمه کاره مانده بود و برداشته شد؛ سال مالي 1399 باز و پيش فرض است."},
        {"register", "ايجاد سال مالي 1400 نيمه کاره مانده بود و برداشته شد؛ سال مالي 1399 باز و پيش فرض است."},
        {"close", "ايجاد سال مالي 1400 که نيمه کاره مانده بود کامل شد؛ سال مالي 1399 بسته است."},
    };
    // Each case works in its own folders.
    for (const Case &c : cases) {
        const QString step = QString::fromLatin1(c.step);
        SCOPED_TRACE(c.step);
        // Removed after each case.
        QTemporaryDir work;
        // Where the creation runs and is stopped.
        const DataFolder original(work.path() + QStringLiteral("/data"));
        // Holds the copy taken at the step: files as a kill would leave them, without the
        // unwinding a failure does.
        const DataFolder killed(work.path() + QStringLiteral("/killed"));
        // Each case starts from the same filled folder.
        copyTree(folder.root(), original.root());
        // The hook passes every step until the case's step is reached.
        auto failed = createNext(original, [&](const QString &reached) {
            if (reached != step)
                return Status::success();
            // Takes the snapshot before the failure unwinds anything.
            copyTree(original.root(), killed.root());
            // Returning a failure stops the creation at this step.
            return Status::failure(QStringLiteral("stopped"));
        });
        // The stopped creation must fail.
        ASSERT_FALSE(failed);
        // No expectation is set on how the original folder ends up after a failure at "close".
        if (step != QLatin1String("close")) {
            // A failure at any step before the close: the old year open and the default, no new year anywhere.
            EXPECT_FALSE(examine(original, y).newRegistered);
            // Stopped before the close, the original folder must hold no 1400 file and no intent
            // file.
            EXPECT_FALSE(QFileInfo::exists(*original.yearDatabase(QStringLiteral("1400"))));
            EXPECT_FALSE(QFileInfo::exists(repair::intentFile(original)));
        }
        // A kill at that step, then a start: the files tell which way it went, and exactly one
        // year is open.
        auto held = repair::holdFolder(killed);
        // The hold must succeed.
        ASSERT_TRUE(held) << held.message().toStdString();
        // An empty `said` means no message is expected at all.
        if (*c.said)
            EXPECT_TRUE(held->said.join(u'|').startsWith(QString::fromUtf8(c.said))) << held->said.join(u'|').toStdString();
        else
            EXPECT_TRUE(held->said.isEmpty()) << held->said.join(u'|').toStdString();
        // The intent file is gone after the hold, whichever way it went.
        EXPECT_FALSE(QFileInfo::exists(repair::intentFile(killed)));
        // Examines the snapshot after the start has put it right.
        const Found f = examine(killed, y);
        // The old year is closed exactly when 1400 is registered.
        EXPECT_EQ(f.oldClosed, f.newRegistered);
        // Only the snapshot taken at "close" ends up completed.
        EXPECT_EQ(f.newRegistered, step == QLatin1String("close"));
        // Releases the hold before the folder is used again below.
        held.value().lock->unlock();
        // Undone cases must let a fresh creation go through.
        if (!f.newRegistered) {
            // A new try finishes the job; a whole year found unregistered in the place is kept aside.
            Startup startup(killed);
            ASSERT_TRUE(startup.openSettings());
            // 1399 must still open after the start's repairs.
            auto current = Startup::openYear(db::Location::sqlite(*killed.yearDatabase(QStringLiteral("1399"))));
            ASSERT_TRUE(current);
            NewFiscalYear newYear(startup.settings(), killed);
            // Creates 1400 again from the repaired folder.
            auto created = newYear.create(*current.value(), QStringLiteral("1400"), kToday);
            ASSERT_TRUE(created) << created.message().toStdString();
            // Only after "place" does a whole, unregistered 1400 sit at the place. Moving it aside
            // yields the single note.
            EXPECT_EQ(newYear.notes().size(), step == QLatin1String("place") ? 1 : 0) << newYear.notes().join(u'|').toStdString();
            const Found done = examine(killed, y);
            // Closed and whole after the second try.
            EXPECT_TRUE(done.oldClosed && done.newWhole);
        }
    }
}

// An existing 1400 that is not registered is moved aside with its data when 1400 is created again.
TEST_F(NewYearFiles, AnUnregisteredYearInThePlaceIsMovedAsideWithItsPostingsNeverRemoved)
{
    // An older settings file put back: the year 1400 is whole, holds postings, and is not listed.
    ASSERT_TRUE(createNext(folder));
    // The file the real 1400 was created in.
    const QString place = *folder.yearDatabase(QStringLiteral("1400"));
    {
        // Gives 1400 a row of its own, so a lost file would show.
        auto year = Startup::openYear(db::Location::sqlite(place));
        ASSERT_TRUE(year);
        ASSERT_TRUE(db::insertRow(*year.value(), QStringLiteral("tbl_THesab"), {{QStringLiteral("Full_Name"), QStringLiteral("posted in 1400")}}));
    }
    // The file's bytes with the added row.
    const QByteArray posted = [&] {
        QFile f(place);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }();
    Startup startup(folder);
    ASSERT_TRUE(startup.openSettings());
    // Rewrites the registry as an older settings file would have it.
    FiscalYearRegistry registry(startup.settings(), folder);
    // value() assumes the list can be read.
    auto years = registry.list().value();
    // 1400 is dropped and the remaining year becomes the default.
    for (const FiscalYearEntry &e : years) {
        if (e.year == QLatin1String("1400"))
            ASSERT_TRUE(registry.removeRow(e.id));
        else
            ASSERT_TRUE(registry.makeDefault(e.id));
    }
    {
        // Stamping 1399 again as year 1399 undoes its close.
        auto old = Startup::openYear(db::Location::sqlite(*folder.yearDatabase(QStringLiteral("1399"))));
        ASSERT_TRUE(old);
        // Reopens the old year.
        ASSERT_TRUE(yearstate::stamp(*old.value(), QStringLiteral("1399"), kToday));   // open again
    }

    // Opens 1399 afresh for the new creation.
    auto current = Startup::openYear(db::Location::sqlite(*folder.yearDatabase(QStringLiteral("1399"))));
    NewFiscalYear newYear(startup.settings(), folder);
    // Must succeed even though a file sits at the place.
    auto created = newYear.create(*current.value(), QStringLiteral("1400"), kToday);
    ASSERT_TRUE(created) << created.message().toStdString();
    // Exactly one note: the file that was moved aside.
    ASSERT_EQ(newYear.notes().size(), 1);
    // The moved file goes to the backup folder under an Unregistered_Sal1400 name.
    const QStringList kept = QDir(folder.backupFolder()).entryList({QStringLiteral("Unregistered_Sal1400_*.db")});
    ASSERT_EQ(kept.size(), 1);
    // The note names the kept file once direction marks and U+2060 word joiners are removed.
    EXPECT_TRUE(visualtext::withoutMarks(newYear.notes().first()).remove(QChar(0x2060)).contains(kept.first()))
        << newYear.notes().first().toStdString();
    // The kept file is opened from the backup folder.
    QFile f(QDir(folder.backupFolder()).filePath(kept.first()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Byte for byte the file that held the 1400 posting.
    EXPECT_EQ(f.readAll(), posted);
}

// The next start removes only leftovers with the temporary names it recognises, and names them in
// one message.
TEST_F(NewYearFiles, TemporaryCopiesOfKilledRunsAreRemovedByTheNextStartAndNothingElse)
{
    // The folder holding 1399's database.
    const QString yearFolder = QFileInfo(*folder.yearDatabase(QStringLiteral("1399"))).absolutePath();
    // Files the start must remove: backup parts with their journal, a part of a backup made before
    // a restore, and a restore or new-year copy with a hex suffix.
    const QStringList ours = {
        folder.backupFolder() + QStringLiteral("/Transport_Sal1399_1.bak.part-1a2b3c"),
        folder.backupFolder() + QStringLiteral("/Transport_Sal1399_1.bak.part-1a2b3c-journal"),
        folder.backupFolder() + QStringLiteral("/Before_Restore_Transport_Sal1399_2.bak.part-ff"),
        yearFolder + QStringLiteral("/tavo-transport.db.restore-9e8d"),
        yearFolder + QStringLiteral("/tavo-transport.db.new-77"),
    };
    // Look-alikes the start must keep: a finished backup, a .part with another name, a non-hex
    // suffix, and a .part outside the backup and year folders.
    const QStringList others = {
        folder.backupFolder() + QStringLiteral("/Transport_Sal1399_1.bak"),
        folder.backupFolder() + QStringLiteral("/notes.part-1a2b"),
        yearFolder + QStringLiteral("/tavo-transport.db.restore-not-hex"),
        folder.root() + QStringLiteral("/tavo-transport.db.part-12"),   // not one of our folders
    };
    // The backup folder may not exist yet.
    QDir().mkpath(folder.backupFolder());
    // Each file gets one byte.
    for (const QString &path : ours + others) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write("x");
    }
    // The start's hold on the folder.
    auto held = repair::holdFolder(folder);
    // The hold must succeed.
    ASSERT_TRUE(held) << held.message().toStdString();
    // A single message lists every removed file.
    ASSERT_EQ(held->said.size(), 1);
    // Each recognised leftover is gone and named in that message.
    for (const QString &path : ours) {
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
        EXPECT_TRUE(held->said.first().contains(QFileInfo(path).fileName()));
    }
    // Each look-alike is still there.
    for (const QString &path : others)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    // The year's own database is left in place.
    EXPECT_TRUE(QFileInfo::exists(*folder.yearDatabase(QStringLiteral("1399"))));
}

// ---- The program's --new-year --------------------------------------------------------------

namespace {

// Exit code -1 stands for a kill or a crash; output holds stdout and stderr together.
struct ProgramRun {
    // -1 unless the program ended normally.
    int exitCode = -1;
    // The program's combined output.
    QString output;
};

// Runs the built program. With killAfterMs ≥ 0, a run still going after that many milliseconds is
// killed and gives -1 with no output. Otherwise it waits up to 120 seconds.
ProgramRun runProgram(const QStringList &arguments, int killAfterMs = -1)
{
    QProcess p;
    // Merged, so a message is found whichever stream it was written to.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // TAVO_PROGRAM holds the program's path.
    p.start(QStringLiteral(TAVO_PROGRAM), arguments);
    // The program must start.
    EXPECT_TRUE(p.waitForStarted());
    // A run that ends within killAfterMs falls through to the normal result below.
    if (killAfterMs >= 0 && !p.waitForFinished(killAfterMs)) {
        // The kill lands wherever the program happens to be.
        p.kill();
        p.waitForFinished();
        // Output is dropped for a killed run.
        return {-1, {}};
    }
    // Waits up to 120 seconds.
    p.waitForFinished(120'000);
    // A crash also reads as -1.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

} // namespace

// From the command line: no default year, a folder already in use, and a successful close, each
// with its exit code and message.
TEST_F(NewYearFiles, TheProgramClosesTheDefaultYearIntoTheNextOrSaysWhyNot)
{
    // An empty data folder has no default year.
    QTemporaryDir empty;
    // Run against the empty folder.
    const ProgramRun nothing = runProgram({QStringLiteral("--data-dir"), empty.path(), QStringLiteral("--new-year")});
    // Exit 1, with the no-default-year message.
    EXPECT_EQ(nothing.exitCode, 1);
    EXPECT_TRUE(nothing.output.contains(QStringLiteral(".سال مالي پيش فرض براي اجراي نرم افزار وجود ندارد"))) << nothing.output.toStdString();

    {
        // Holding the folder's lock file stands in for another running instance.
        QLockFile running(folder.lockFile());
        // The test must hold the lock itself.
        ASSERT_TRUE(running.tryLock());
        // Run while the lock is held.
        const ProgramRun refused = runProgram({QStringLiteral("--data-dir"), folder.root(), QStringLiteral("--new-year")});
        // Exit 1, with the running-together message.
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_TRUE(refused.output.contains(QStringLiteral("اجراي همزمان"))) << refused.output.toStdString();
        // The refused run must not have created 1400.
        EXPECT_FALSE(examine(folder, y).newRegistered);
    }

    // With the lock released, the same command succeeds.
    const ProgramRun done = runProgram({QStringLiteral("--data-dir"), folder.root(), QStringLiteral("--new-year")});
    // Exit 0.
    EXPECT_EQ(done.exitCode, 0) << done.output.toStdString();
    // The output must be exactly this message.
    EXPECT_EQ(done.output.trimmed(),
              QStringLiteral("سال مالي 1399 بسته شد؛ سال مالي 1400 ايجاد و پيش فرض شد."));
    // Closed, registered and whole.
    const Found f = examine(folder, y);
    EXPECT_TRUE(f.oldClosed && f.newRegistered && f.newWhole);
}

// Kills the program at random moments and checks that every folder still examines as one open
// year, and that a new run then finishes the job.
TEST_F(NewYearFiles, KillingTheProgramAtRandomMomentsNeverLeavesAHalfYear)
{
    // A bigger year, so that a kill can land inside the copy.
    QTemporaryDir work;
    // Kept untouched; each round copies it.
    const DataFolder prepared(work.path() + QStringLiteral("/prepared"));
    // 150 parties of each kind and 1500 postings.
    const OldYear big = makeOffice(prepared, 150, 1500);
    // Times one uncut run.
    QElapsedTimer clock;
    {
        // Timed on a throwaway copy.
        const DataFolder timed(work.path() + QStringLiteral("/timed"));
        copyTree(prepared.root(), timed.root());
        clock.start();
        // The uncut run must succeed.
        ASSERT_EQ(runProgram({QStringLiteral("--data-dir"), timed.root(), QStringLiteral("--new-year")}).exitCode, 0);
    }
    // The uncut run's time plus 20 ms. A run of 980 ms gives a span of 1000, so kills fall between
    // 0 and 999 ms, some of them after the program has finished.
    const int span = int(clock.elapsed()) + 20;
    // The draws are fixed by the seed, but the times still scale with this machine's span.
    QRandomGenerator rng(1400);
    // Eight rounds, each on its own copy.
    for (int round = 0; round < 8; ++round) {
        // A kill time in [0, span).
        const int killAt = int(rng.bounded(span));
        // Failures name the kill time.
        SCOPED_TRACE(killAt);
        // The round's own copy.
        const DataFolder office(work.path() + QStringLiteral("/round%1").arg(round));
        // Copies the prepared folder.
        copyTree(prepared.root(), office.root());
        // The run's result is ignored; only the folder's state is checked.
        runProgram({QStringLiteral("--data-dir"), office.root(), QStringLiteral("--new-year")}, killAt);
        // Each round's folder is examined.
        const Found f = examine(office, big);
        // If the killed run did not finish, a new run must.
        if (!f.newRegistered) {
            // A new run on the same folder.
            ProgramRun again = runProgram({QStringLiteral("--data-dir"), office.root(), QStringLiteral("--new-year")});
            // A kill can leave the lock file behind.
            if (again.exitCode != 0 && again.output.contains(QStringLiteral("اجراي همزمان"))) {
                // Killed between creating its lock and naming itself in it: the lock is nobody's
                // once it is a second old.
                QThread::msleep(1200);
                // After the wait, the lock no longer blocks the run.
                again = runProgram({QStringLiteral("--data-dir"), office.root(), QStringLiteral("--new-year")});
            }
            // Exit 0.
            EXPECT_EQ(again.exitCode, 0) << again.output.toStdString();
            // Examined again.
            const Found done = examine(office, big);
            // Closed and whole now.
            EXPECT_TRUE(done.oldClosed && done.newWhole);
        }
    }
}
