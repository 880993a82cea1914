// Who a caller is, on both engines: an account by telephone, then by mobile, then a driver by mobile,
// numbers compared by their digits however they were typed, a number too short to tell anyone unknown;
// the call's log row; the device settings; the call log's search and deletes.
#include "comm/CallLog.h"
#include "comm/CallerId.h"
#include "comm/PhoneNumbers.h"

#include "records/RecordsFixture.h"

using namespace tavo;
using namespace tavo::comm;
using test::count;
using test::insert;
using test::text;

// Each test runs once for each engine from test::engines(). prepare() seeds two accounts and two
// drivers, and every lookup below is checked against them.
class CallerIdTest : public test::RecordsFixture {
protected:
    void prepare() override
    {
        // Inserts one tbl_THesab row from UTF-8 literals and returns its row ID, which the cases
        // compare with caller.id.
        auto account = [this](const char *name, const char *company, const char *tel, const char *mobile) {
            return insert(db(), QStringLiteral("tbl_THesab"),
                          {{QStringLiteral("Full_Name"), QString::fromUtf8(name)},
                           {QStringLiteral("Company"), QString::fromUtf8(company)},
                           {QStringLiteral("Tel"), QString::fromUtf8(tel)},
                           {QStringLiteral("Mobile"), QString::fromUtf8(mobile)}});
        };
        // The telephone is stored in Persian digits with a dash and a space, and both names have
        // spaces at their ends. The first case finds this account by the plain ASCII number and
        // expects both names trimmed. With no mobile stored, it can only be found by its
        // telephone.
        shop = account(" فروشگاه آلفا ", " شرکت آلفا ", "۰۲۱-۸۸۷۷ ۶۶۵۵", "");
        // No company is stored, so every case that finds this account expects "----". The mobile
        // is stored in international form, and the driver inserted next has the same number in
        // national form. The cases still expect this account, because accounts are searched before
        // drivers.
        trader = account("بازرگاني بتا", "", "051 3344 5566", "+98 912 111 2233");
        // The same number as a driver's mobile: the account is named, the driver not.
        insert(db(), QStringLiteral("tbl_Driver"),
               {{QStringLiteral("Full_Name"), QStringLiteral("راننده همنام")}, {QStringLiteral("Mobile"), QStringLiteral("09121112233")}});
        // The only driver whose mobile no account shares, so "09354445566" comes back as
        // Kind::Driver with the padded name trimmed.
        driver = insert(db(), QStringLiteral("tbl_Driver"),
                        {{QStringLiteral("Full_Name"), QStringLiteral(" حسن رضايي ")}, {QStringLiteral("Mobile"), QStringLiteral("0935 444 5566")}});
    }
    // Recognises a call at a fixed instant, 2026-03-21 09:05:07, which the log test expects to see
    // stored as 1405/01/01 and 09:05:07. A failed lookup is reported with its detail, and an empty
    // CallRecord is returned so the remaining cases still run.
    CallRecord recognised(const QString &number, int line = 1)
    {
        auto r = recognise(db(), IncomingCall{line, number}, QDateTime(QDate(2026, 3, 21), QTime(9, 5, 7)));
        EXPECT_TRUE(r) << r.status().detail().toStdString();
        return r ? r.value() : CallRecord{};
    }
    // Filled by prepare(). The unknown cases expect an ID of 0, the same as a record nobody
    // matched.
    qint64 shop = 0, trader = 0, driver = 0;
};

TEST_P(CallerIdTest, FindsTheCallerByTelephoneThenMobileThenDriver)
{
    struct Case { const char *number; Caller::Kind kind; qint64 id; const char *name; const char *company; };
    // The order follows the search: telephone, mobile in international and national form, driver,
    // then nobody. An unknown caller gets the name "ناشناس" and the company "----". "021776" loses
    // its leading three digits like any fixed line, and only three digits are left to search by.
    const Case cases[] = {
        {"02188776655", Caller::Kind::Customer, shop, "فروشگاه آلفا", "شرکت آلفا"},
        {"05133445566", Caller::Kind::Customer, trader, "بازرگاني بتا", "----"},
        {"+989121112233", Caller::Kind::Customer, trader, "بازرگاني بتا", "----"},
        {"09121112233", Caller::Kind::Customer, trader, "بازرگاني بتا", "----"},
        {"09354445566", Caller::Kind::Driver, driver, "حسن رضايي", "----"},
        {"09350000000", Caller::Kind::Unknown, 0, "ناشناس", "----"},
        {"021776", Caller::Kind::Unknown, 0, "ناشناس", "----"},   // "776" could be anyone
        {"0210", Caller::Kind::Unknown, 0, "ناشناس", "----"},
    };
    // SCOPED_TRACE puts the number into any failure message, so the case that broke can be seen.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        const CallRecord r = recognised(QString::fromLatin1(c.number));
        EXPECT_EQ(r.caller.kind, c.kind);
        EXPECT_EQ(r.caller.id, c.id);
        EXPECT_EQ(r.caller.name, QString::fromUtf8(c.name));
        EXPECT_EQ(r.caller.company, QString::fromUtf8(c.company));
    }
}

// Two connections to one database file stand in for two seats, and each hears the same call from
// the exchange.
TEST_P(CallerIdTest, ACallFromTheExchangeIsLoggedOnceHoweverManySeatsLogIt)
{
    // A second connection to the same file as db(), acting as the other seat.
    auto other = db::Database::open(temp->location());
    ASSERT_TRUE(other);
    // Recognises the shop's number and gives the record the exchange's key for the call.
    auto heard = [this](const char *key) {
        CallRecord r = recognised(QStringLiteral("02188776655"));
        r.key = QString::fromLatin1(key);
        return r;
    };
    const auto first = logCall(db(), heard("1734.55"));
    ASSERT_TRUE(first) << first.status().detail().toStdString();
    const auto second = logCall(*other.value(), heard("1734.55"));
    ASSERT_TRUE(second) << second.status().detail().toStdString();
    // The second seat gets back the row ID the first seat wrote, and no new row is added.
    EXPECT_EQ(second.value(), first.value());
    // A different key is a different call, so it gets a new row even though the number is the
    // same.
    ASSERT_TRUE(logCall(*other.value(), heard("1734.56")));
    // A serial unit names no call: each of its calls is a row of its own.
    ASSERT_TRUE(logCall(db(), heard("")));
    ASSERT_TRUE(logCall(db(), heard("")));
    // Four rows: one for "1734.55" (logged twice), one for "1734.56", and one for each of the two
    // keyless calls.
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM tbl_Call_Receive")), 4);
}

TEST_P(CallerIdTest, LogsTheCallInTheLogsForm)
{
    CallerIdSettings s = readCallerIdSettings(db()).value();
    s.captions[2] = QStringLiteral("خط فروش");
    ASSERT_TRUE(writeCallerIdSettings(db(), s));
    for (const char *number : {"02188776655", "09350000000"}) {
        auto id = logCall(db(), recognised(QString::fromLatin1(number), 3));
        ASSERT_TRUE(id) << id.status().detail().toStdString();
    }
    // Ordered by ID so the rows come back in the order the calls were logged.
    db::Query q(db(), QStringLiteral("SELECT Line_NO, V_Line_NO, Rec_Date, V_Rec_Date, Rec_Time, V_Rec_Time, Caller_Name, "
                                     "V_Caller_Name, Company, Caller_Tel, V_Caller_Tel FROM tbl_Call_Receive ORDER BY ID"));
    ASSERT_TRUE(q.exec());
    // Line_NO holds the line's caption and V_Line_NO the bare number padded to four characters.
    // The other V_ columns hold the plain value with one leading space. An unknown caller is
    // stored with "----" as the name, not "ناشناس".
    const QStringList expected[] = {
        {QStringLiteral("خط فروش"), QStringLiteral("   3"), QStringLiteral("1405/01/01"), QStringLiteral(" 1405/01/01"),
         QStringLiteral("09:05:07"), QStringLiteral(" 09:05:07"), QStringLiteral("فروشگاه آلفا"),
         QStringLiteral(" فروشگاه آلفا"), QStringLiteral("شرکت آلفا"), QStringLiteral("02188776655"), QStringLiteral(" 02188776655")},
        {QStringLiteral("خط فروش"), QStringLiteral("   3"), QStringLiteral("1405/01/01"), QStringLiteral(" 1405/01/01"),
         QStringLiteral("09:05:07"), QStringLiteral(" 09:05:07"), QStringLiteral("----"), QStringLiteral(" ----"),
         QStringLiteral("----"), QStringLiteral("09350000000"), QStringLiteral(" 09350000000")},
    };
    for (const QStringList &row : expected) {
        ASSERT_TRUE(q.next());
        for (int i = 0; i < row.size(); ++i)
            EXPECT_EQ(q.value(i).toString(), row.at(i)) << i;
    }
    // Exactly the two logged calls, nothing more.
    EXPECT_FALSE(q.next());
}

TEST_P(CallerIdTest, SettingsKeepEveryLineAndAnEmptyPrefixBecomesZero)
{
    CallerIdSettings s;
    // A prefix of spaces only is read back as "0".
    s.cityPrefix = QStringLiteral("  ");
    s.playSound = false;
    for (int i = 0; i < LineCount; ++i) {
        s.captions[i] = QStringLiteral("خط %1").arg(i + 1);
        // The product is masked to 24 bits. For example, i = 1 gives 0x204060.
        s.colours[i] = 0x102030u * quint32(i + 1) & 0xFFFFFFu;
    }
    ASSERT_TRUE(writeCallerIdSettings(db(), s));
    // Writing a second time must update the existing row, not add another.
    ASSERT_TRUE(writeCallerIdSettings(db(), s));   // still one row
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM tbl_CallerID_Setting")), 1);
    const CallerIdSettings back = readCallerIdSettings(db()).value();
    EXPECT_EQ(back.cityPrefix, QStringLiteral("0"));
    EXPECT_FALSE(back.playSound);
    EXPECT_EQ(back.captions, s.captions);
    EXPECT_EQ(back.colours, s.colours);
}

TEST_P(CallerIdTest, CallLogIsSearchedByEachFieldAndDeleted)
{
    // Three calls: the shop, the driver, and a number nobody has.
    for (const char *number : {"02188776655", "09354445566", "09350000000"})
        ASSERT_TRUE(logCall(db(), recognised(QString::fromLatin1(number))));
    CallLog log(db());
    // Lists the number of each call a search returns, in the order the log returns them.
    auto numbers = [&](CallSearch by, const QString &text) {
        QStringList out;
        for (const LoggedCall &c : log.calls(by, text).value())
            out << c.number;
        return out;
    };
    struct Case { CallSearch by; QString text; QStringList numbers; };
    // An empty name search returns every call, including the unknown one stored as "----". Both
    // spellings of the yeh find the driver. Persian digits in a number search match numbers stored
    // in ASCII. A date search matches by the start of the stored date.
    const Case cases[] = {
        {CallSearch::ByName, {}, {QStringLiteral("02188776655"), QStringLiteral("09354445566"), QStringLiteral("09350000000")}},
        {CallSearch::ByName, QStringLiteral("رضاي"), {QStringLiteral("09354445566")}},
        {CallSearch::ByName, QStringLiteral("رضاى"), {QStringLiteral("09354445566")}},   // Arabic yeh
        {CallSearch::ByNumber, QStringLiteral("۰۹۳۵"), {QStringLiteral("09354445566"), QStringLiteral("09350000000")}},
        {CallSearch::ByDate, QStringLiteral("1405/01"), {QStringLiteral("02188776655"), QStringLiteral("09354445566"), QStringLiteral("09350000000")}},
        {CallSearch::ByDate, QStringLiteral("1404"), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(numbers(c.by, c.text), c.numbers) << c.text.toStdString();

    // calls() with no arguments returns every call. Entry 1 is the second call logged, the
    // driver's, and the other two remain.
    ASSERT_TRUE(log.remove(log.calls().value().at(1).id));
    EXPECT_EQ(numbers(CallSearch::ByName, {}), (QStringList{QStringLiteral("02188776655"), QStringLiteral("09350000000")}));
    // removeAll empties the log, and the next listing is empty.
    ASSERT_TRUE(log.removeAll());
    EXPECT_TRUE(log.calls().value().isEmpty());
}

// One instantiation for each engine, with the engine's name as the case name.
INSTANTIATE_TEST_SUITE_P(Engines, CallerIdTest, ::testing::ValuesIn(test::engines()), test::engineCaseName);
