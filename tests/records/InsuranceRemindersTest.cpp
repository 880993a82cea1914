// The drivers listed by the insurance reminder windows, on both engines: expired dates stay listed,
// the limit date is the last day listed, empty dates never are; the heading names the days.
#include "db/Query.h"
#include "fixtures/TestDatabase.h"
#include "records/InsuranceReminders.h"
#include "util/JalaliDate.h"

#include <gtest/gtest.h>

using namespace tavo;
using namespace tavo::records;

namespace {

const QDate kToday(2025, 6, 1);   // 1404/03/11

QString daysFromToday(int days)
{
    return modDate::toJalali(kToday.addDays(days));
}

QStringList names(const QList<InsuranceDue> &due)
{
    QStringList out;
    for (const InsuranceDue &d : due)
        out << d.name.trimmed();
    return out;
}

} // namespace

class InsuranceReminders : public ::testing::TestWithParam<db::Engine> {
protected:
    void SetUp() override
    {
        temp = test::TempDatabase::create(GetParam());
        ASSERT_TRUE(temp);
        // name, hull expiry, liability expiry
        const struct {
            const char *name;
            QString hull;
            QString liability;
        } drivers[] = {
            {"expired last year", daysFromToday(-400), QString()},
            {"expires today", daysFromToday(0), daysFromToday(0)},
            {"expires tomorrow", daysFromToday(1), daysFromToday(30)},
            {"no dates", QString(), QString()},
        };
        qint64 id = 0;
        for (const auto &d : drivers) {
            const QString name = QString::fromUtf8(d.name);
            ASSERT_TRUE(db::insertRow(db(), QStringLiteral("tbl_Driver"),
                                      {{QStringLiteral("ID"), ++id},
                                       {QStringLiteral("Full_Name"), name},
                                       {QStringLiteral("V_Full_Name"), QString(QLatin1Char(' ') + name)},
                                       {QStringLiteral("V_Pelak"), QStringLiteral(" 345ب12")},
                                       {QStringLiteral("T_Bime_Badane"), d.hull},
                                       {QStringLiteral("V_T_Bime_Badane"), QString(QLatin1Char(' ') + d.hull)},
                                       {QStringLiteral("T_Bime_Sales"), d.liability},
                                       {QStringLiteral("V_T_Bime_Sales"), QString(QLatin1Char(' ') + d.liability)}}));
        }
    }
    db::Database &db() { return temp->db(); }

    QStringList due(Insurance kind, int days)
    {
        auto found = insuranceDue(db(), kind, core::reminders::limitDate(days, kToday));
        EXPECT_TRUE(found) << found.status().detail().toStdString();
        return found ? names(found.value()) : QStringList();
    }

    std::unique_ptr<test::TempDatabase> temp;
};

TEST_P(InsuranceReminders, ListsExpiredAndDueDriversUpToTheLimitButNeverEmptyDates)
{
    EXPECT_EQ(due(Insurance::Hull, 0), (QStringList{QStringLiteral("expired last year"), QStringLiteral("expires today")}));
    EXPECT_EQ(due(Insurance::Hull, 1), (QStringList{QStringLiteral("expired last year"), QStringLiteral("expires today"),
                                                    QStringLiteral("expires tomorrow")}));
    EXPECT_EQ(due(Insurance::Liability, 0), (QStringList{QStringLiteral("expires today")}));
    EXPECT_EQ(due(Insurance::Liability, 30), (QStringList{QStringLiteral("expires today"), QStringLiteral("expires tomorrow")}));

    auto rows = insuranceDue(db(), Insurance::Liability, core::reminders::limitDate(0, kToday));
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1);
    EXPECT_EQ(rows->first().expiry, QLatin1Char(' ') + daysFromToday(0));
    EXPECT_EQ(rows->first().plate, QStringLiteral(" 345ب12"));
}

TEST_P(InsuranceReminders, HeadingNamesTheInsuranceAndTheDaysOfTheSettings)
{
    ASSERT_TRUE(db().execute(QStringLiteral("UPDATE tbl_Setting SET Bime_Badane_Day = 10, Bime_Sales_Day = 3")));
    EXPECT_EQ(insuranceHeading(Insurance::Hull, reminderDays(db(), Insurance::Hull)),
              QStringLiteral(".براي تمديد بيمه بدنه وسيله نقليه هاي زير 10 روز مانده است"));
    EXPECT_EQ(insuranceHeading(Insurance::Liability, reminderDays(db(), Insurance::Liability)),
              QStringLiteral(".براي تمديد بيمه شخص ثالث وسيله نقليه هاي زير 3 روز مانده است"));
}

INSTANTIATE_TEST_SUITE_P(Engines, InsuranceReminders, ::testing::ValuesIn(test::engines()),
                         [](const auto &info) { return test::engineName(info.param).toStdString(); });
