// Office settings: every field through storage on both engines, the premium columns, the backup
// folder's separator, the autostart entry, the server address check and the calendar occasions.
#include "core/Authentication.h"
#include "core/Autostart.h"
#include "core/OfficeSettings.h"
#include "core/Occasions.h"
#include "core/ServerConnection.h"
#include "db/Query.h"
#include "db/SchemaExtras.h"
#include "fixtures/TestSession.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavo;
using core::OfficeSettings;

namespace {

class OfficeSettingsTest : public ::testing::TestWithParam<db::Engine> {
protected:
    void SetUp() override
    {
        t = test::TestSession::create(GetParam());
        if (!t)
            GTEST_SKIP() << "no session on " << test::engineName(GetParam()).toStdString();
    }
    db::Database &db() { return t->db(); }
    OfficeSettings loaded()
    {
        auto s = OfficeSettings::load(db());
        EXPECT_TRUE(s) << s.message().toStdString();
        return s ? s.value() : OfficeSettings();
    }
    std::unique_ptr<test::TestSession> t;
};

// Values unlike the template's in every field.
OfficeSettings changed(OfficeSettings s)
{
    s.backupWarning = !s.backupWarning;
    s.backupDays = 12;
    s.lastBackup = QStringLiteral("2026-01-02");
    s.backupPath = QStringLiteral("/srv/پشتيبان/");
    s.bodyInsuranceWarning = !s.bodyInsuranceWarning;
    s.bodyInsuranceDays = 21;
    s.liabilityInsuranceWarning = !s.liabilityInsuranceWarning;
    s.liabilityInsuranceDays = 9;
    s.backgroundChange = !s.backgroundChange;
    s.backgroundPath = QStringLiteral("/home/office/زمينه.png");
    s.persianKeyboard = !s.persianKeyboard;
    s.autoStart = !s.autoStart;
    s.passwordCheck = !s.passwordCheck;
    s.prayerTimes = !s.prayerTimes;
    s.prayerCity = QStringLiteral("تبريز");
    s.garagePercent = 5.25;
    s.terminalPercent = 3;
    s.assetAmount = Money::fromRials(1'234'567'890);
    for (int i = 0; i < OfficeSettings::PremiumCount; ++i)
        s.premiums[size_t(i)] = Money::fromRials(100'000 + 1'000 * i);
    s.driverSort = 4;
    s.telephoneBookSort = 2;
    s.callReportHeader = QStringLiteral("گزارش تماس ها");
    s.accountSort = 1;
    s.printDriverCopy = !s.printDriverCopy;
    s.printArchiveCopy = !s.printArchiveCopy;
    s.printVoucher = !s.printVoucher;
    return s;
}

void expectSame(const OfficeSettings &a, const OfficeSettings &b)
{
    EXPECT_EQ(a.backupWarning, b.backupWarning);
    EXPECT_EQ(a.backupDays, b.backupDays);
    EXPECT_EQ(a.lastBackup, b.lastBackup);
    EXPECT_EQ(a.backupPath, b.backupPath);
    EXPECT_EQ(a.bodyInsuranceWarning, b.bodyInsuranceWarning);
    EXPECT_EQ(a.bodyInsuranceDays, b.bodyInsuranceDays);
    EXPECT_EQ(a.liabilityInsuranceWarning, b.liabilityInsuranceWarning);
    EXPECT_EQ(a.liabilityInsuranceDays, b.liabilityInsuranceDays);
    EXPECT_EQ(a.backgroundChange, b.backgroundChange);
    EXPECT_EQ(a.backgroundPath, b.backgroundPath);
    EXPECT_EQ(a.persianKeyboard, b.persianKeyboard);
    EXPECT_EQ(a.autoStart, b.autoStart);
    EXPECT_EQ(a.passwordCheck, b.passwordCheck);
    EXPECT_EQ(a.prayerTimes, b.prayerTimes);
    EXPECT_EQ(a.prayerCity, b.prayerCity);
    EXPECT_DOUBLE_EQ(a.garagePercent, b.garagePercent);
    EXPECT_DOUBLE_EQ(a.terminalPercent, b.terminalPercent);
    EXPECT_EQ(a.assetAmount, b.assetAmount);
    EXPECT_EQ(a.premiums, b.premiums);
    EXPECT_EQ(a.driverSort, b.driverSort);
    EXPECT_EQ(a.telephoneBookSort, b.telephoneBookSort);
    EXPECT_EQ(a.callReportHeader, b.callReportHeader);
    EXPECT_EQ(a.accountSort, b.accountSort);
    EXPECT_EQ(a.printDriverCopy, b.printDriverCopy);
    EXPECT_EQ(a.printArchiveCopy, b.printArchiveCopy);
    EXPECT_EQ(a.printVoucher, b.printVoucher);
}

} // namespace

TEST_P(OfficeSettingsTest, EveryFieldRoundTrips)
{
    const OfficeSettings wanted = changed(loaded());
    ASSERT_TRUE(wanted.save(db()));
    expectSame(loaded(), wanted);
}

TEST_P(OfficeSettingsTest, TheSeventeenthPremiumIsTheOneMillionRialColumn)
{
    OfficeSettings s = loaded();
    s.premiums[16] = Money::fromRials(777'000);
    ASSERT_TRUE(s.save(db()));
    db::Query q(db(), QStringLiteral("SELECT \"K_1/000/000/000\" AS P, \"K_950/000/000\" AS Q FROM tbl_Setting"));
    ASSERT_TRUE(q.exec());
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.money(QStringLiteral("P")), Money::fromRials(777'000));
    EXPECT_EQ(q.money(QStringLiteral("Q")), Money());
    EXPECT_EQ(OfficeSettings::premiumCaptions().last(), QStringLiteral("ارزش کالا تا 1/000/000/000"));
    EXPECT_EQ(OfficeSettings::premiumCaptions().first(), QStringLiteral("ارزش کالا تا 200/000/000"));
}

TEST_P(OfficeSettingsTest, SavingTheGeneralColumnsLeavesTheOtherScreensChoicesAlone)
{
    OfficeSettings s = loaded();
    s.driverSort = 3;
    ASSERT_TRUE(s.save(db()));
    OfficeSettings stale = changed(s);
    stale.driverSort = 0;   // read before another screen changed it
    ASSERT_TRUE(core::saveGeneralSettings(db(), stale, t->session().userId));
    const OfficeSettings after = loaded();
    EXPECT_EQ(after.driverSort, 3);
    EXPECT_EQ(after.prayerCity, QStringLiteral("تبريز"));
    EXPECT_EQ(after.premiums, stale.premiums);
    EXPECT_FALSE(s.save(db(), {QStringLiteral("No_Such_Column")}));
}

TEST_P(OfficeSettingsTest, APasswordGivenWithTheSettingsIsStoredHashed)
{
    OfficeSettings s = loaded();
    s.passwordCheck = true;
    ASSERT_TRUE(core::saveGeneralSettings(db(), s, t->session().userId, QStringLiteral("سري")));
    EXPECT_TRUE(loaded().passwordCheck);
    core::Authentication auth(db());
    EXPECT_TRUE(auth.hasPassword(t->session().userId));
    EXPECT_TRUE(auth.login(QStringLiteral("مدير"), QStringLiteral("سري")));
}

TEST_P(OfficeSettingsTest, PrintSettingsRoundTrip)
{
    auto p = core::PrintSettings::load(db());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->currencyWord, QStringLiteral("ريال"));
    core::PrintSettings wanted = p.value();
    wanted.currencyWord = QStringLiteral("تومان");
    wanted.header1 = QStringLiteral("باربري نمونه");
    wanted.header2 = QStringLiteral("تهران");
    wanted.header3 = QStringLiteral("تلفن 021");
    wanted.footer1 = QStringLiteral("با تشکر");
    wanted.footer2 = QStringLiteral("پايان");
    ASSERT_TRUE(wanted.save(db()));
    auto back = core::PrintSettings::load(db());
    ASSERT_TRUE(back);
    for (auto field : {&core::PrintSettings::currencyWord, &core::PrintSettings::header1, &core::PrintSettings::header2,
                       &core::PrintSettings::header3, &core::PrintSettings::footer1, &core::PrintSettings::footer2})
        EXPECT_EQ(back.value().*field, wanted.*field);
}

TEST_P(OfficeSettingsTest, OccasionsOfADay)
{
    auto nowruz = core::occasions::on(db(), QStringLiteral("1405/01/01"));
    ASSERT_TRUE(nowruz);
    EXPECT_TRUE(nowruz->startsWith(QStringLiteral("جشن نوروز")));
    auto none = core::occasions::on(db(), QStringLiteral("1405/01/05"));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isEmpty());
    auto holidays = core::occasions::holidays(db());
    ASSERT_TRUE(holidays);
    EXPECT_TRUE(holidays->contains(QStringLiteral("01/01")));
    EXPECT_FALSE(holidays->contains(QStringLiteral("01/25")));
}

// A year on a server answers the connection test; a year's file is not a server.
TEST_P(OfficeSettingsTest, TheYearsOwnDatabaseAnswersTheConnectionTestOnAServerOnly)
{
    const Status s = core::serverconnection::test(t->session().databasePath);
    if (GetParam() == db::Engine::PostgreSQL) {
        EXPECT_TRUE(s) << s.detail().toStdString();
    } else {
        EXPECT_EQ(s.message(), core::serverconnection::sharedFileRefusal());
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, OfficeSettingsTest, ::testing::ValuesIn(test::engines()),
                         [](const auto &info) { return test::engineName(info.param).toStdString(); });

TEST(OfficeSettings, PremiumByCargoValue)
{
    OfficeSettings s;
    for (int i = 0; i < OfficeSettings::PremiumCount; ++i)
        s.premiums[size_t(i)] = Money::fromRials(i + 1);
    const struct {
        qint64 value;
        std::optional<qint64> premium;
    } cases[] = {
        {0, 1},
        {200'000'000, 1},
        {200'000'001, 2},
        {250'000'000, 2},
        {250'000'001, 3},
        {950'000'000, 16},
        {950'000'001, 17},
        {1'000'000'000, 17},
        {1'000'000'001, std::nullopt},
    };
    for (const auto &c : cases) {
        const auto premium = s.premiumForCargoValue(Money::fromRials(c.value));
        ASSERT_EQ(premium.has_value(), c.premium.has_value()) << c.value;
        if (premium) {
            EXPECT_EQ(*premium, Money::fromRials(*c.premium)) << c.value;
        }
    }
    EXPECT_EQ(s.premiumForCargoValue(*Money::parse(QStringLiteral("200000000.0001"))), Money::fromRials(2));
}

TEST(OfficeSettings, BackupFolderGetsOneTrailingSeparator)
{
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"/home/office/backup", "/home/office/backup/"},
        {"/home/office/backup/", "/home/office/backup/"},
        {"  /mnt/usb  ", "/mnt/usb/"},
        {"/", "/"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OfficeSettings::withTrailingSeparator(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(Autostart, ExecArgumentsAreQuotedAsTheDesktopEntryRulesSay)
{
    const struct {
        const char *argument;
        const char *exec;
    } cases[] = {
        {"/usr/bin/tavo-transport", "/usr/bin/tavo-transport"},
        {"--data-dir", "--data-dir"},
        {"/home/my office/tavo", "\"/home/my office/tavo\""},
        {"/opt/a$b", "\"/opt/a\\\\$b\""},
        {"/opt/say \"hi\"", "\"/opt/say \\\\\"hi\\\\\"\""},
        {"/opt/back\\slash", "\"/opt/back\\\\\\\\slash\""},
        {"/opt/100%", "/opt/100%%"},
        {"/opt/it's", "\"/opt/it's\""},
        {"", "\"\""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(core::autostart::execArgument(QString::fromUtf8(c.argument)), QString::fromUtf8(c.exec)) << c.argument;
}

TEST(Autostart, EntryIsWrittenAndRemovedUnderXdgConfigHome)
{
    QTemporaryDir config;
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());

    const QString entry = config.path() + QStringLiteral("/autostart/tavo-transport.desktop");
    EXPECT_EQ(core::autostart::entryPath(), entry);
    ASSERT_TRUE(core::autostart::apply(true, QStringLiteral("/opt/tavo transport/tavo-transport"),
                                       QStringLiteral("/srv/دفتر")));
    EXPECT_TRUE(core::autostart::isEnabled());
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    file.close();
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nType=Application\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=\"/opt/tavo transport/tavo-transport\" --data-dir /srv/دفتر\n")))
        << text.toStdString();

    // The default data folder is not named.
    ASSERT_TRUE(core::autostart::enable(QStringLiteral("/usr/bin/tavo-transport"), QString()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QStringLiteral("\nExec=/usr/bin/tavo-transport\n")));
    file.close();

    ASSERT_TRUE(core::autostart::apply(false, QString(), QString()));
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_TRUE(core::autostart::disable());   // removing what is not there is fine

    if (saved.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", saved);
}

TEST(ServerConnection, AddressesWithAPasswordAreRefusedBeforeAnyTry)
{
    for (const char *address : {"postgresql://office:secret@server/tavo", "postgresql://server/tavo?password=secret"}) {
        const QString refusal = core::serverconnection::addressRefusal(QString::fromUtf8(address));
        // A seat keeps no password: its users type theirs at the login.
        EXPECT_FALSE(refusal.contains(QStringLiteral("pgpass"))) << address;
        EXPECT_TRUE(refusal.contains(QStringLiteral("هنگام ورود"))) << address;
        const Status s = core::serverconnection::test(QString::fromUtf8(address));
        EXPECT_EQ(s.message(), refusal) << address;
    }
    EXPECT_TRUE(core::serverconnection::addressRefusal(QStringLiteral("postgresql://server/tavo")).isEmpty());
    EXPECT_FALSE(core::serverconnection::addressRefusal(QStringLiteral("postgresql://server/")).isEmpty());
    EXPECT_FALSE(core::serverconnection::addressRefusal(QStringLiteral("  ")).isEmpty());
}

TEST(ServerConnection, AFileIsRefusedWithoutBeingMade)
{
    QTemporaryDir dir;
    const Status missing = core::serverconnection::test(dir.path() + QStringLiteral("/nothing-here.db"));
    EXPECT_EQ(missing.message(), core::serverconnection::sharedFileRefusal());
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/nothing-here.db")));
}
