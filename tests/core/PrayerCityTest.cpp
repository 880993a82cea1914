// The prayer-time city is found by its exact name on both engines: a part of a name, or a name
// with text after it, finds nothing.
#include "core/PrayerCity.h"

#include "records/RecordsFixture.h"

using namespace tavo;

class PrayerCityTest : public test::RecordsFixture {};

TEST_P(PrayerCityTest, FoundByItsExactNameOnly)
{
    struct Case { QString name; bool found; double longitude, latitude; };
    const Case cases[] = {
        {QStringLiteral("تهران"), true, 51.39, 35.69},
        {QStringLiteral(" مشهد "), true, 59.61, 36.30},
        {QStringLiteral("خرم آباد"), true, 48.36, 33.49},
        {QStringLiteral("تهر"), false, 0, 0},
        {QStringLiteral("تهران' OR '1'='1"), false, 0, 0},
        {QString(), false, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const auto city = core::findPrayerCity(db(), c.name);
        ASSERT_TRUE(city) << city.status().detail().toStdString();
        ASSERT_EQ(city.value().has_value(), c.found);
        if (c.found) {
            EXPECT_EQ(city.value()->name, c.name.trimmed());
            EXPECT_NEAR(city.value()->longitude, c.longitude, 1e-9);
            EXPECT_NEAR(city.value()->latitude, c.latitude, 1e-9);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, PrayerCityTest, ::testing::ValuesIn(test::engines()), test::engineCaseName);
