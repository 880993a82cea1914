// The waybill reports by sender/receiver and origin/destination: which waybills each choice selects
// on both engines, the title line, values that never break the statement, and the default dates.
#include "db/Query.h"
#include "fixtures/TestDatabase.h"
#include "util/JalaliDate.h"
#include "waybill/WaybillReports.h"

#include <gtest/gtest.h>

using namespace tavo;
using tavo::test::TempDatabase;
using waybill::NamedCode;
using waybill::PartyPair;
using waybill::WaybillRange;
using waybill::WaybillRangeBoxes;
using waybill::WaybillReportFilter;
using waybill::WaybillReports;

namespace {

// A report filter: the pair and its ticked parties, the range option and what its boxes hold.
WaybillReportFilter filter(PartyPair pair, const std::optional<NamedCode> &first, const std::optional<NamedCode> &second,
                           WaybillRange range = WaybillRange::All, const WaybillRangeBoxes &boxes = {})
{
    // The boxes are copied first through the base class, then the party and range fields are set
    // on top of them.
    WaybillReportFilter f;
    static_cast<WaybillRangeBoxes &>(f) = boxes;
    f.pair = pair;
    f.first = first;
    f.second = second;
    f.range = range;
    return f;
}

} // namespace

TEST(WaybillReportDates, DefaultsRunFromTodayToTheLastDayOfTheMonth)
{
    const std::vector<std::tuple<int, int, QString, QString>> cases = {
        {1403, 1, "1403/01/15", "1403/01/31"},  {1403, 6, "1403/06/15", "1403/06/31"},
        {1403, 7, "1403/07/15", "1403/07/30"},  {1404, 11, "1404/11/15", "1404/11/30"},
        {1403, 12, "1403/12/15", "1403/12/30"},  // a leap year's last month
        {1404, 12, "1404/12/15", "1404/12/29"},
    };
    for (const auto &[year, month, from, to] : cases) {
        // defaultDates takes a Gregorian day. Every case uses the 15th, so from is that day and to
        // is the end of its month: 30 in 1403 and 29 in 1404 for month 12.
        const auto range = WaybillReports::defaultDates(modDate::toGregorian(year, month, 15));
        EXPECT_EQ(range.from, from);
        EXPECT_EQ(range.to, to);
    }
}

TEST(WaybillReportTitle, NamesTheTickedPartiesWithSixteenBlanksBetween)
{
    // The sixteen blanks separate the two halves only when both halves appear.
    const QString gap(16, QLatin1Char(' '));
    // a's name has blanks around it, and the expected titles show it trimmed.
    const NamedCode a{1, QStringLiteral(" احمد ")}, b{2, QStringLiteral("بهرام")};
    struct Case {
        PartyPair pair;
        std::optional<NamedCode> first, second;
        QString title;
    };
    // With one side ticked, only that side is named. With neither ticked, both sides appear with
    // "---".
    const std::vector<Case> cases = {
        {PartyPair::SenderReceiver, a, std::nullopt, "فرستنده : احمد"},
        {PartyPair::SenderReceiver, a, b, "فرستنده : احمد" + gap + "گيرنده : بهرام"},
        {PartyPair::SenderReceiver, std::nullopt, b, "گيرنده : بهرام"},
        {PartyPair::SenderReceiver, std::nullopt, std::nullopt, "فرستنده : ---" + gap + "گيرنده : ---"},
        {PartyPair::OriginDestination, a, b, "مبدا : احمد" + gap + "مقصد : بهرام"},
        {PartyPair::OriginDestination, std::nullopt, std::nullopt, "مبدا : ---" + gap + "مقصد : ---"},
    };
    for (const Case &c : cases) {
        // select needs no database. It builds the title and conditions from the filter alone, here
        // with the All range.
        auto s = WaybillReports::select(filter(c.pair, c.first, c.second));
        ASSERT_TRUE(s);
        EXPECT_EQ(s->title, c.title);
    }
    EXPECT_EQ(WaybillReports::names(PartyPair::SenderReceiver).report, QStringLiteral("Frestande_Girande"));
    EXPECT_EQ(WaybillReports::names(PartyPair::OriginDestination).report, QStringLiteral("Mabda_Magsad"));
}

TEST(WaybillReportInput, IncompleteRangesAreRefusedWithAMessage)
{
    struct Case {
        WaybillRange range;
        WaybillRangeBoxes boxes;   // number, from and to date, from and to number
    };
    // Each case fails for one reason: a blank number, day 31 in a 30-day month, a one-digit month
    // and day, a stray quote after a date, an empty upper number, or a quote inside an upper
    // number.
    const std::vector<Case> cases = {
        {WaybillRange::Number, {" ", {}, {}, {}, {}}},
        {WaybillRange::Dates, {{}, "1403/07/31", "1403/08/01", {}, {}}},   // the 7th month has 30 days
        {WaybillRange::Dates, {{}, "1403/01/01", "1403/1/5", {}, {}}},
        {WaybillRange::Dates, {{}, "1403/01/01'", "1403/02/01", {}, {}}},
        {WaybillRange::Numbers, {{}, {}, {}, "100", ""}},
        {WaybillRange::Numbers, {{}, {}, {}, "1003", "1003' OR '1'='1"}},
    };
    for (const Case &c : cases) {
        auto s = WaybillReports::select(filter(PartyPair::SenderReceiver, std::nullopt, std::nullopt, c.range, c.boxes));
        EXPECT_FALSE(s);
        // A refusal must always bring a message to show, not just a failed status.
        EXPECT_FALSE(s.message().isEmpty());
    }
}

// Each engine gets a fresh temporary database seeded with two senders, one receiver, one origin,
// one destination and five waybills.
class WaybillReportRows : public ::testing::TestWithParam<db::Engine> {
protected:
    void SetUp() override
    {
        temp = TempDatabase::create(GetParam());
        ASSERT_TRUE(temp) << "cannot create a database on " << test::engineName(GetParam()).toStdString();
        // The first sender's name holds an apostrophe, so every statement that compares names or
        // codes must still work with one.
        for (const auto &[table, column, name] : std::vector<std::tuple<QString, QString, QString>>{
                 {"tbl_Frestande", "Frestande", "O'Neil"}, {"tbl_Frestande", "Frestande", "بابک"},
                 {"tbl_Girande", "Girande", "گلناز"},      {"tbl_Mabda", "Mabda", "تهران"},
                 {"tbl_Magsad", "Magsad", "مشهد"}})
            ASSERT_TRUE(db::insertRow(db(), table, {{column, name}}));
        // Number, date, sender, receiver, origin, destination.
        const std::vector<std::tuple<QString, QString, int, int, int, int>> waybills = {
            {"1001", "1403/01/05", 1, 1, 1, 1}, {"1002", "1403/01/20", 1, 1, 1, 1}, {"1003", "1403/02/01", 1, 2, 1, 2},
            {"1004", "1403/02/10", 2, 1, 2, 1}, {"1005", "1403/03/01", 1, 1, 1, 1},
        };
        // The ID columns refer to parties by their expected row keys 1 and 2. Receiver 2 and
        // destination 2 are named by no row, yet waybills still refer to them.
        for (const auto &[number, date, sender, receiver, origin, destination] : waybills)
            ASSERT_TRUE(db::insertRow(db(), "tbl_Barname_Group",
                                      {{"ID_Barname", number}, {"Tarikh", date}, {"ID_Frestande", sender},
                                       {"Frestande", "x"}, {"ID_Girande", receiver}, {"ID_Mabda", origin},
                                       {"ID_Magsad", destination}, {"N_THesab", "O'Neil"},
                                       {"Keraye", Money::fromRials(2500000).raw()}}));
    }
    db::Database &db() { return temp->db(); }

    // Unlike the register helper, this one reads the rows only when the query succeeded, so a
    // failure yields an empty list after the EXPECT.
    QStringList numbers(const WaybillReportFilter &f)
    {
        auto rows = WaybillReports(db()).rows(f);
        EXPECT_TRUE(rows) << rows.message().toStdString() << rows.status().detail().toStdString();
        QStringList out;
        if (rows)
            for (const QVariant &r : rows.value())
                out << r.toMap().value(QStringLiteral("ID_Barname")).toString();
        return out;
    }

    std::unique_ptr<TempDatabase> temp;
};

// r2 is code 2 with "---" as its name. No party row holds that code, yet the choice still matches
// the waybill that uses it.
TEST_P(WaybillReportRows, EachChoiceSelectsItsWaybills)
{
    const NamedCode s1{1, "O'Neil"}, s2{2, "بابک"}, r1{1, "گلناز"}, r2{2, "---"};
    struct Case {
        PartyPair pair;
        std::optional<NamedCode> first, second;
        WaybillRange range;
        WaybillRangeBoxes boxes;   // number, from and to date, from and to number
        QStringList expected;
    };
    const auto none = std::nullopt;
    const std::vector<Case> cases = {
        {PartyPair::SenderReceiver, s1, none, WaybillRange::All, {{}, {}, {}, {}, {}}, {"1001", "1002", "1003", "1005"}},
        {PartyPair::SenderReceiver, s1, r1, WaybillRange::All, {{}, {}, {}, {}, {}}, {"1001", "1002", "1005"}},
        {PartyPair::SenderReceiver, none, r1, WaybillRange::All, {{}, {}, {}, {}, {}}, {"1001", "1002", "1004", "1005"}},
        {PartyPair::SenderReceiver, none, none, WaybillRange::All, {{}, {}, {}, {}, {}}, {}},
        {PartyPair::SenderReceiver, s1, none, WaybillRange::Number, {"۱۰۰۳", {}, {}, {}, {}}, {"1003"}},
        {PartyPair::SenderReceiver, s2, none, WaybillRange::Number, {"1003", {}, {}, {}, {}}, {}},
        {PartyPair::SenderReceiver, s1, none, WaybillRange::Number, {"10'03", {}, {}, {}, {}}, {}},
        {PartyPair::SenderReceiver, s1, none, WaybillRange::Dates, {{}, "1403/01/20", "1403/02/01", {}, {}}, {"1002", "1003"}},
        {PartyPair::SenderReceiver, s1, none, WaybillRange::Numbers, {{}, {}, {}, "1002", "1004"}, {"1002", "1003"}},
        {PartyPair::OriginDestination, s2, r1, WaybillRange::All, {{}, {}, {}, {}, {}}, {"1004"}},
        {PartyPair::OriginDestination, none, r2, WaybillRange::Dates, {{}, "1403/01/01", "1403/12/29", {}, {}}, {"1003"}},
        {PartyPair::OriginDestination, s1, none, WaybillRange::Numbers, {{}, {}, {}, "999", "01003"}, {"1001", "1002", "1003"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(numbers(filter(c.pair, c.first, c.second, c.range, c.boxes)), c.expected)
            << int(c.range) << " " << c.boxes.number.toStdString();
}

TEST_P(WaybillReportRows, RowsCarryTheWaybillColumnsAndTheListsHoldEveryChoice)
{
    WaybillReportFilter f;
    f.first = NamedCode{2, "بابک"};
    // Only first is set, to code 2, and only 1004 uses code 2 for a sender or an origin.
    auto rows = WaybillReports(db()).rows(f);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1);
    const QVariantMap row = rows->first().toMap();
    EXPECT_EQ(row.value("Tarikh").toString(), QStringLiteral("1403/02/10"));
    // N_THesab holds an apostrophe and must come back unchanged.
    EXPECT_EQ(row.value("N_THesab").toString(), QStringLiteral("O'Neil"));
    EXPECT_EQ(row.value("Keraye").value<Money>(), Money::fromRials(2500000));

    // The sender list holds both seeded senders, with O'Neil, inserted first, at the front. The
    // destination list holds the only destination.
    auto senders = WaybillReports(db()).firstChoices(PartyPair::SenderReceiver);
    ASSERT_TRUE(senders);
    ASSERT_EQ(senders->size(), 2);
    EXPECT_EQ(senders->at(0).name, QStringLiteral("O'Neil"));
    auto destinations = WaybillReports(db()).secondChoices(PartyPair::OriginDestination);
    ASSERT_TRUE(destinations);
    ASSERT_EQ(destinations->size(), 1);
    EXPECT_EQ(destinations->at(0).name, QStringLiteral("مشهد"));
}

// The name generator puts the engine's name in each test's name.
INSTANTIATE_TEST_SUITE_P(Engines, WaybillReportRows, ::testing::ValuesIn(test::engines()),
                         [](const auto &info) { return test::engineName(info.param).toStdString(); });
