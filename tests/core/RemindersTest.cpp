// What the main window reads: the start-up reminders (overdue backup, expiring insurance), the
// user's permission row, the currency word and the unread messages — on SQLite and PostgreSQL.
#include "core/FiscalYears.h"
#include "core/MainWindowLogic.h"
#include "core/Reminders.h"
#include "db/Permissions.h"
#include "db/Query.h"
#include "fixtures/TestSession.h"
#include "util/JalaliDate.h"
#include "util/Scramble.h"

#include <gtest/gtest.h>

using namespace tavo;
using namespace tavo::core;

namespace {

const QDate Today(2026, 5, 10);   // 1405/02/20

TEST(BackupReminder, DueOnlyAfterMoreThanTheAllowedDays)
{
    struct Case {
        const char *name;
        bool warning;
        QString days;
        QString lastBackup;
        bool due;
    };
    const Case cases[] = {
        {"exactly the allowed days", true, QStringLiteral("7"), backupDateText(Today.addDays(-7)), false},
        {"one day more", true, QStringLiteral("7"), backupDateText(Today.addDays(-8)), true},
        {"warning switched off", false, QStringLiteral("7"), backupDateText(Today.addDays(-30)), false},
        {"Persian digits in the day count", true, QStringLiteral("۷"), backupDateText(Today.addDays(-8)), true},
        {"the older date form", true, QStringLiteral("7"), Today.addDays(-8).toString(QStringLiteral("M/d/yyyy")), true},
        {"an unreadable day count", true, QStringLiteral("هفت"), backupDateText(Today.addDays(-30)), false},
        {"no date of a last backup", true, QStringLiteral("7"), QString(), false},
        {"a backup dated in the future", true, QStringLiteral("0"), backupDateText(Today.addDays(3)), false},
    };
    for (const Case &c : cases) {
        reminders::Settings s;
        s.backupWarning = c.warning;
        s.backupDay = c.days;
        s.lastBackup = c.lastBackup;
        EXPECT_EQ(reminders::backupOverdue(s, Today), c.due) << c.name;
    }
    EXPECT_EQ(reminders::backupReminderText(QStringLiteral("7")),
              QStringLiteral(".مدت آخرين پشتيبان گيري شما بيشر از  '7'   روز شده است"));
}

class MainWindowData : public ::testing::TestWithParam<db::Engine> {
protected:
    void SetUp() override
    {
        t = test::TestSession::create(GetParam());
        if (!t)
            GTEST_SKIP() << "engine not available";
    }

    db::Database &db() { return t->db(); }

    void setSetting(const QString &column, const QVariant &value)
    {
        db::Query q(db(), QStringLiteral("UPDATE tbl_Setting SET %1 = ?").arg(column));
        if (value.typeId() == QMetaType::Bool)
            q.bind(value.toBool());
        else
            q.bind(value);
        ASSERT_TRUE(q.exec()) << q.status().detail().toStdString();
    }

    qint64 addDriver(const QString &name, const QString &hull, const QString &liability)
    {
        auto id = db::insertRow(db(), QStringLiteral("tbl_Driver"),
                                {{QStringLiteral("Full_Name"), name},
                                 {QStringLiteral("T_Bime_Badane"), hull},
                                 {QStringLiteral("T_Bime_Sales"), liability}});
        EXPECT_TRUE(id) << id.status().detail().toStdString();
        return id ? id.value() : 0;
    }

    std::unique_ptr<test::TestSession> t;
};

TEST_P(MainWindowData, InsuranceRemindersListPastAndComingExpiriesHullFirst)
{
    const QString today = modDate::toJalali(Today);
    const qint64 lastYear = addDriver(QStringLiteral("الف"), QStringLiteral("1404/11/03"), QString());
    const qint64 dueToday = addDriver(QStringLiteral("ب"), today, QStringLiteral("1405/03/01"));
    const qint64 inTenDays = addDriver(QStringLiteral("پ"), modDate::todayPlusDays(10, Today), QString());
    addDriver(QStringLiteral("ت"), modDate::todayPlusDays(20, Today), QStringLiteral("1406/01/01"));
    addDriver(QStringLiteral("ث"), QString(), QString());

    using reminders::Insurance;
    struct Case {
        Insurance kind;
        int days;
        QList<qint64> drivers;
    };
    const Case cases[] = {
        {Insurance::Hull, 15, {lastYear, dueToday, inTenDays}},
        {Insurance::Hull, 0, {lastYear, dueToday}},
        {Insurance::Liability, 15, {dueToday}},
        {Insurance::Liability, 0, {}},
    };
    for (const Case &c : cases) {
        const auto found = reminders::driversDue(db(), c.kind, reminders::limitDate(c.days, Today));
        ASSERT_TRUE(found) << found.status().detail().toStdString();
        EXPECT_EQ(found.value(), c.drivers) << int(c.kind) << " " << c.days;
    }

    setSetting(QStringLiteral("Bime_Badane_Warning"), true);
    setSetting(QStringLiteral("Bime_Badane_Day"), 0);
    setSetting(QStringLiteral("Bime_Sales_Warning"), true);
    setSetting(QStringLiteral("Bime_Sales_Day"), 30);
    auto settings = reminders::readSettings(db());
    ASSERT_TRUE(settings);
    auto shown = reminders::insuranceReminders(db(), *settings, Today);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].form, QStringLiteral("frm_Bime_Badane"));
    EXPECT_EQ(shown[0].limit, today);
    EXPECT_EQ(shown[0].drivers, (QList<qint64>{lastYear, dueToday}));
    EXPECT_EQ(shown[1].form, QStringLiteral("frm_Bime_Sales"));
    EXPECT_EQ(shown[1].limit, modDate::todayPlusDays(30, Today));

    // A reminder switched off, or one without drivers, opens nothing.
    setSetting(QStringLiteral("Bime_Badane_Warning"), false);
    setSetting(QStringLiteral("Bime_Sales_Day"), 0);
    settings = reminders::readSettings(db());
    ASSERT_TRUE(settings);
    EXPECT_TRUE(reminders::insuranceReminders(db(), *settings, Today).isEmpty());
}

TEST_P(MainWindowData, ReminderSettingsComeFromTheSettingsRow)
{
    setSetting(QStringLiteral("Backup_Warning"), true);
    setSetting(QStringLiteral("Backup_Day"), QStringLiteral("7"));
    setSetting(QStringLiteral("Last_Backup"), backupDateText(Today.addDays(-8)));
    const auto settings = reminders::readSettings(db());
    ASSERT_TRUE(settings) << settings.status().detail().toStdString();
    EXPECT_TRUE(settings->backupWarning);
    EXPECT_EQ(settings->backupDay, QStringLiteral("7"));
    EXPECT_TRUE(reminders::backupOverdue(*settings, Today));
}

TEST_P(MainWindowData, UserRowAndYearStateMakeTheSessionsPermissions)
{
    // A user with a few rights, among them the quoted column "P_D&P".
    QStringList sets;
    QVariantList values;
    const QStringList granted = {QStringLiteral("P_D&P"), QStringLiteral("R_Asnad"), QStringLiteral("B_Add")};
    for (const QString &key : db::permissionColumns())
        sets << db::Dialect::ident(key) + QStringLiteral(" = ?");
    db::Query q(db(), QStringLiteral("UPDATE tbl_Users SET User_Name = ?, User_Permission = ?, %1 WHERE ID = 1")
                          .arg(sets.join(QLatin1String(", "))));
    q.bind(QStringLiteral(" سارا")).bind(QStringLiteral(" حسابدار"));
    for (const QString &key : db::permissionColumns())
        q.bind(granted.contains(key));
    ASSERT_TRUE(q.exec()) << q.status().detail().toStdString();

    Session &s = t->session();
    s.networkMode = false;
    auto row = loadUserIntoSession(s);
    ASSERT_TRUE(row) << row.status().detail().toStdString();
    EXPECT_EQ(s.userName, QStringLiteral(" سارا"));
    EXPECT_EQ(s.userRole, QStringLiteral(" حسابدار"));
    EXPECT_FALSE(s.closedYear);
    EXPECT_TRUE(s.can(QStringLiteral("P_D&P")));
    EXPECT_TRUE(s.can(QStringLiteral("B_Add")));
    EXPECT_FALSE(s.can(QStringLiteral("P_Restore")));

    db::Query close(db(), QStringLiteral("UPDATE tbl_Sal_Mali SET State = ?"));
    close.bind(modSecurity::scramble(yearstate::closedState()));
    ASSERT_TRUE(close.exec());
    ASSERT_TRUE(loadUserIntoSession(s));
    EXPECT_TRUE(s.closedYear);
    EXPECT_TRUE(s.can(QStringLiteral("R_Asnad")));
    EXPECT_FALSE(s.can(QStringLiteral("P_D&P")));
    EXPECT_FALSE(s.can(QStringLiteral("B_Add")));
    EXPECT_TRUE(s.can(QStringLiteral("P_Restore")));

    // A user who is not in the table gets nothing that needs a key.
    s.userId = 99;
    ASSERT_TRUE(loadUserIntoSession(s));
    EXPECT_FALSE(s.can(QStringLiteral("R_Asnad")));
}

TEST_P(MainWindowData, CurrencyWordAndUnreadMessages)
{
    db::Query word(db(), QStringLiteral("UPDATE tbl_Print_Setting SET Vahed_Mali = ?"));
    word.bind(QStringLiteral(" تومان "));
    ASSERT_TRUE(word.exec());
    const auto currency = readCurrencyWord(db());
    ASSERT_TRUE(currency);
    EXPECT_EQ(currency.value(), QStringLiteral("تومان"));

    auto message = [this](qint64 to, int state) {
        auto id = db::insertRow(db(), QStringLiteral("tbl_Message_Receive"),
                                {{QStringLiteral("ID1"), to},
                                 {QStringLiteral("Matn"), QStringLiteral("سلام")},
                                 {QStringLiteral("M_State"), state}});
        EXPECT_TRUE(id);
        return id ? id.value() : 0;
    };
    const qint64 first = message(1, 0);
    message(1, 1);
    message(2, 0);
    const qint64 second = message(1, 0);
    const auto unread = unreadMessages(db(), 1);
    ASSERT_TRUE(unread);
    EXPECT_EQ(unread.value(), (QList<qint64>{first, second}));
}

INSTANTIATE_TEST_SUITE_P(Engines, MainWindowData, ::testing::ValuesIn(test::engines()),
                         [](const auto &info) { return test::engineName(info.param).toStdString(); });

} // namespace
