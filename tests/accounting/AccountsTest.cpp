// Detailed accounts on both engines: codes and display copies, the similar-name check, the rename
// that reaches ledger rows, vouchers and waybills all at once or not at all, the refused delete,
// and the folded search of the list.
#include "accounting/Accounts.h"
#include "db/Query.h"
#include "fixtures/TestDatabase.h"

#include <gtest/gtest.h>

using namespace tavo;
using accounting::AccountFields;
using accounting::AccountIndex;
using accounting::Accounts;
using accounting::AccountSearchField;
using accounting::AccountSort;
using tavo::test::TempDatabase;

namespace {

QString textOf(db::Database &db, const QString &sql, const QVariantList &values = {})
{
    db::Query q(db, sql);
    for (const QVariant &v : values)
        q.bind(v);
    EXPECT_TRUE(q.exec()) << q.status().detail().toStdString();
    return q.next() ? q.value(0).toString() : QStringLiteral("<no row>");
}

qint64 count(db::Database &db, const QString &table)
{
    return db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM ") + table).value();
}

} // namespace

class AccountsTest : public ::testing::TestWithParam<db::Engine> {
protected:
    void SetUp() override
    {
        temp = TempDatabase::create(GetParam());
        ASSERT_TRUE(temp) << "cannot create a database on " << test::engineName(GetParam()).toStdString();
        accounts = std::make_unique<Accounts>(db(), 1);
    }
    db::Database &db() { return temp->db(); }

    qint64 add(const QString &name, const QString &mobile = {}, const QString &address = {})
    {
        auto id = accounts->add({name, {}, {}, mobile, address, {}});
        EXPECT_TRUE(id) << id.message().toStdString() << id.status().detail().toStdString();
        return id ? id.value() : 0;
    }
    void insert(const QString &table, const QVariantMap &values)
    {
        auto id = db::insertRow(db(), table, values);
        ASSERT_TRUE(id) << id.status().detail().toStdString();
    }
    QString lastLog() { return textOf(db(), QStringLiteral("SELECT Sharh FROM tbl_Process ORDER BY ID DESC")); }

    std::unique_ptr<TempDatabase> temp;
    std::unique_ptr<Accounts> accounts;
};

TEST(AccountCode, DisplayCodeIsZeroFilledUpToFourDigitsAndEmptyBeyond)
{
    const std::vector<std::pair<qint64, QString>> cases = {
        {7, QStringLiteral(" 0007")}, {123, QStringLiteral(" 0123")}, {1234, QStringLiteral(" 1234")}, {12345, QString()}};
    for (const auto &[code, view] : cases)
        EXPECT_EQ(Accounts::displayCode(code), view) << code;
}

TEST_P(AccountsTest, AddStoresTrimmedFieldsTheirDisplayCopiesAndTheNextCode)
{
    EXPECT_EQ(accounts->nextCode().value(), 1);
    auto id = accounts->add({QStringLiteral("  رضا احمدي "), QStringLiteral(" شرکت نور "), QStringLiteral(" 021-555 "),
                             QStringLiteral(" 0912 "), QString(), QStringLiteral("/tmp/p.jpg")});
    ASSERT_TRUE(id) << id.status().detail().toStdString();
    EXPECT_EQ(id.value(), 1);

    db::Query q(db(), QStringLiteral("SELECT ID, V_ID, Full_Name, V_Full_Name, Company, V_Company, Tel, V_Tel, "
                                     "Mobile, V_Mobile, Address, V_Address, Pic FROM tbl_THesab"));
    ASSERT_TRUE(q.exec());
    ASSERT_TRUE(q.next());
    const QStringList expected = {"1",       " 0001",    "رضا احمدي", " رضا احمدي", "شرکت نور", " شرکت نور", "021-555",
                                  " 021-555", "0912", " 0912", "", " ", "/tmp/p.jpg"};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(q.value(i).toString(), expected[i]) << "column " << i;
    EXPECT_EQ(lastLog(), QStringLiteral(" ايجاد طرف حساب جديد - نام طرف حساب [رضا احمدي]"));

    // The next code follows the highest, also after a gap, and the five-digit code has no display code.
    insert(QStringLiteral("tbl_THesab"), {{"ID", 12344}, {"Full_Name", "قديمي"}});
    EXPECT_EQ(add(QStringLiteral("تازه")), 12345);
    EXPECT_EQ(textOf(db(), QStringLiteral("SELECT V_ID FROM tbl_THesab WHERE ID = ?"), {12345}), QString());
}

TEST_P(AccountsTest, AnEmptyNameIsRefusedAndNothingIsStored)
{
    auto id = accounts->add({QStringLiteral("   "), QStringLiteral("شرکت"), {}, {}, {}, {}});
    ASSERT_FALSE(id);
    EXPECT_EQ(id.message(), Accounts::nameRequiredMessage());
    EXPECT_EQ(count(db(), QStringLiteral("tbl_THesab")), 0);
    EXPECT_EQ(count(db(), QStringLiteral("tbl_Process")), 0);
}

TEST_P(AccountsTest, SimilarNameIsASubstringMatchAcrossLetterForms)
{
    const qint64 ali = add(QStringLiteral("علي رضايي"));   // Arabic yeh
    add(QStringLiteral("کامران"));
    struct Case {
        QString typed;
        qint64 except;
        QString found;   // empty: no question
    };
    const std::vector<Case> cases = {
        {QStringLiteral("علی"), 0, QStringLiteral("علي رضايي")},        // Persian yeh finds the Arabic one
        {QStringLiteral(" رضايي "), 0, QStringLiteral("علي رضايي")},     // contained, blanks ignored
        {QStringLiteral("كامران"), 0, QStringLiteral("کامران")},          // Arabic kaf
        {QStringLiteral("علي رضايي"), ali, QString()},                   // the edited account itself
        {QStringLiteral("بهرام"), 0, QString()},
    };
    for (const Case &c : cases) {
        auto found = accounts->similarName(c.typed, c.except);
        ASSERT_TRUE(found);
        EXPECT_EQ(found.value().value_or(QString()), c.found) << c.typed.toStdString();
    }
    EXPECT_EQ(Accounts::similarNameQuestion(QStringLiteral("علي")),
              QStringLiteral(".اطلاعات مورد نظر با مشخصات   'علي'   مطابقت دارد\r\nآيا مايل به ادامه عمليات ثبت هستيد؟"));
}

// An account with a voucher, ledger rows and a waybill, plus rows of others that must stay as they are.
class AccountRename : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        if (HasFatalFailure())
            return;
        id = add(QStringLiteral("حسن"));
        other = add(QStringLiteral("حسين"));
        const QString customer = QStringLiteral("Customer"), driver = QStringLiteral("Driver");
        insert("tbl_Moein", {{"No_THesab", customer}, {"ID_THesab", id}, {"Rozname_Des", "بدهکار حسن بابت بارنامه"}});
        insert("tbl_Moein", {{"No_THesab", driver}, {"ID_THesab", id}, {"Rozname_Des", "راننده حسن"}});
        insert("tbl_Moein", {{"No_THesab", customer}, {"ID_THesab", other}, {"Rozname_Des", "حسن و حسين"}});
        insert("tbl_Sanad", {{"No_THesab", customer}, {"ID_THesab", id}, {"N_THesab", "حسن"}});
        insert("tbl_Sanad", {{"No_THesab", driver}, {"ID_THesab", id}, {"N_THesab", "راننده"}});
        insert("tbl_Barname_Group", {{"ID_THesab", id}, {"N_THesab", "حسن"}, {"ID_Barname", "1001"}});
        insert("tbl_Barname_Group", {{"ID_THesab", other}, {"N_THesab", "حسين"}, {"ID_Barname", "1002"}});
    }

    // Every copy of the name, in a fixed order, to compare before and after.
    QStringList copies()
    {
        QStringList out;
        for (const QString &sql : {QStringLiteral("SELECT Full_Name FROM tbl_THesab ORDER BY ID"),
                                   QStringLiteral("SELECT Rozname_Des FROM tbl_Moein ORDER BY ID"),
                                   QStringLiteral("SELECT N_THesab FROM tbl_Sanad ORDER BY Sanad_ID"),
                                   QStringLiteral("SELECT N_THesab FROM tbl_Barname_Group ORDER BY ID")}) {
            db::Query q(db(), sql);
            EXPECT_TRUE(q.exec());
            while (q.next())
                out << q.value(0).toString();
        }
        return out;
    }

    AccountFields renamedTo(const QString &name) { return {name, {}, {}, QStringLiteral("0912"), {}, {}}; }

    qint64 id = 0, other = 0;
};

TEST_P(AccountRename, ANewNameReachesTheAccountsLedgerTextsVouchersAndWaybillsOnly)
{
    ASSERT_TRUE(accounts->edit(accounts->load(id).value(), renamedTo(QStringLiteral(" حسن زاده "))));
    const QStringList expected = {
        "حسن زاده", "حسين",                                            // accounts
        "بدهکار حسن زاده بابت بارنامه", "راننده حسن", "حسن و حسين",   // ledger: only this customer's rows
        "حسن زاده", "راننده",                                          // vouchers: not the driver's
        "حسن زاده", "حسين",                                            // waybills
    };
    EXPECT_EQ(copies(), expected);
    EXPECT_EQ(lastLog(), QStringLiteral(" اصلاح مشخصات طرف حساب [حسن زاده]"));
}

TEST_P(AccountRename, AnUnchangedNameRewritesNoCopy)
{
    db::Query stale(db(), QStringLiteral("UPDATE tbl_Sanad SET N_THesab = ? WHERE No_THesab = ?"));
    stale.bind(QStringLiteral("نام قديم")).bind(QStringLiteral("Customer"));
    ASSERT_TRUE(stale.exec());
    const QStringList before = copies();
    ASSERT_TRUE(accounts->edit(accounts->load(id).value(), renamedTo(QStringLiteral(" حسن"))));
    EXPECT_EQ(copies(), before);
    EXPECT_EQ(textOf(db(), QStringLiteral("SELECT Mobile FROM tbl_THesab WHERE ID = ?"), {id}), QStringLiteral("0912"));
}

TEST_P(AccountRename, AFailureAtAnyStepLeavesEverythingAsItWas)
{
    const QStringList before = copies();
    const qint64 logRows = count(db(), QStringLiteral("tbl_Process"));
    for (const QString failing : {"account", "log", "tbl_Moein", "tbl_Sanad", "tbl_Barname_Group"}) {
        accounts->setStepHook([failing](const QString &step) {
            return step == failing ? Status::failure(QStringLiteral("خطاي آزمايشي")) : Status::success();
        });
        const Status s = accounts->edit(accounts->load(id).value(), renamedTo(QStringLiteral("نام تازه")));
        EXPECT_FALSE(s) << failing.toStdString();
        EXPECT_EQ(copies(), before) << failing.toStdString();
        EXPECT_EQ(count(db(), QStringLiteral("tbl_Process")), logRows) << failing.toStdString();
    }
    accounts->setStepHook({});
    EXPECT_TRUE(accounts->edit(accounts->load(id).value(), renamedTo(QStringLiteral("نام تازه"))));
}

TEST_P(AccountsTest, DeleteIsRefusedWhileAWaybillOrACustomerVoucherRefersToTheAccount)
{
    const qint64 byWaybill = add(QStringLiteral("با بارنامه"));
    const qint64 byVoucher = add(QStringLiteral("با سند"));
    const qint64 free = add(QStringLiteral("آزاد"));
    insert("tbl_Barname_Group", {{"ID_THesab", byWaybill}});
    insert("tbl_Sanad", {{"No_THesab", "Customer"}, {"ID_THesab", byVoucher}});
    insert("tbl_Sanad", {{"No_THesab", "Driver"}, {"ID_THesab", free}});   // a driver with the same code

    for (const qint64 used : {byWaybill, byVoucher}) {
        const Status s = accounts->remove(used);
        EXPECT_FALSE(s);
        EXPECT_EQ(s.message(), Accounts::inUseRefusal());
    }
    EXPECT_EQ(count(db(), QStringLiteral("tbl_THesab")), 3);

    ASSERT_TRUE(accounts->remove(free));
    EXPECT_EQ(count(db(), QStringLiteral("tbl_THesab")), 2);
    EXPECT_EQ(lastLog(), QStringLiteral(" حذف اطلاعات طرف حساب [آزاد]"));
    EXPECT_EQ(accounts->remove(free).message(), Accounts::notFoundMessage());
}

TEST_P(AccountsTest, TheSortChoiceIsKeptInTheSettings)
{
    for (const AccountSort sort : {AccountSort::Name, AccountSort::Code, AccountSort::None}) {
        ASSERT_TRUE(accounts->setSortChoice(sort));
        EXPECT_EQ(accounts->sortChoice().value(), sort);
    }
}

TEST_P(AccountsTest, SearchFoldsLetterFormsAndDigitsAndKeepsTheChosenOrder)
{
    add(QStringLiteral("تقي"), QStringLiteral("09121110000"), QStringLiteral("تهران، خيابان ولي عصر"));   // 1
    add(QStringLiteral("پرويز"), QStringLiteral("09351112222"), QStringLiteral("كرج"));                     // 2
    add(QStringLiteral("بيژن"), QStringLiteral("09123334444"), QStringLiteral("قم"));                       // 3
    insert(QStringLiteral("tbl_THesab"), {{"ID", 12345}, {"Full_Name", "فاطمة"}});
    auto rows = accounts->listAll();
    ASSERT_TRUE(rows);
    AccountIndex index;
    index.reset(rows.value());

    auto codes = [&index](AccountSearchField field, const QString &text, AccountSort sort = AccountSort::None) {
        QList<qint64> out;
        for (int r : index.filter(field, text, sort))
            out << index.row(r).id;
        return out;
    };
    struct Case {
        AccountSearchField field;
        QString typed;
        QList<qint64> found;
    };
    const std::vector<Case> cases = {
        {AccountSearchField::Name, QStringLiteral("تقی"), {1}},           // Persian yeh finds Arabic yeh
        {AccountSearchField::Name, QStringLiteral("فاطمه"), {12345}},     // heh finds teh marbuta
        {AccountSearchField::Name, QStringLiteral("ی"), {1, 2, 3}},
        {AccountSearchField::Address, QStringLiteral("کرج"), {2}},        // keheh finds Arabic kaf
        {AccountSearchField::Address, QStringLiteral("ولی عصر"), {1}},
        {AccountSearchField::Mobile, QStringLiteral("۰۹۱۲"), {1, 3}},     // Persian digits
        {AccountSearchField::Code, QStringLiteral("٢"), {2, 12345}},      // Arabic-Indic digit; five digits too
        {AccountSearchField::Code, QStringLiteral(" 0003 "), {3}},
        {AccountSearchField::Code, QString(), {1, 2, 3, 12345}},
        {AccountSearchField::Name, QStringLiteral("ناشناس"), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(codes(c.field, c.typed), c.found) << c.typed.toStdString();

    // Persian alphabetical order: ب پ ت ف.
    EXPECT_EQ(codes(AccountSearchField::Name, {}, AccountSort::Name), (QList<qint64>{3, 2, 1, 12345}));
    EXPECT_EQ(codes(AccountSearchField::Mobile, QStringLiteral("09"), AccountSort::Name), (QList<qint64>{3, 2, 1}));

    // Typing on narrows the previous result; deleting a letter widens it again.
    const std::vector<std::pair<QString, QList<qint64>>> typing = {
        {QStringLiteral("0"), {1, 2, 3}}, {QStringLiteral("091"), {1, 3}}, {QStringLiteral("0912111"), {1}},
        {QStringLiteral("091"), {1, 3}},  {QStringLiteral("35"), {2}},     {QStringLiteral("0"), {1, 2, 3}}};
    for (const auto &[typed, found] : typing)
        EXPECT_EQ(codes(AccountSearchField::Mobile, typed), found) << typed.toStdString();
    EXPECT_EQ(codes(AccountSearchField::Name, QStringLiteral("0")), QList<qint64>{});
}

INSTANTIATE_TEST_SUITE_P(Engines, AccountsTest, ::testing::ValuesIn(test::engines()),
                         [](const auto &info) { return test::engineName(info.param).toStdString(); });
INSTANTIATE_TEST_SUITE_P(Engines, AccountRename, ::testing::ValuesIn(test::engines()),
                         [](const auto &info) { return test::engineName(info.param).toStdString(); });
