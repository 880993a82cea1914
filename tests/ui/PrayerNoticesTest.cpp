// The prayer-time notices of the main window: the notice of each event crossed since the previous
// tick, once, naming the event and the city; none while prayer times are off or the city is unknown.
#include "core/ui/PrayerNotices.h"
#include "core/ui/frm_Azan.h"
#include "db/Query.h"
#include "fixtures/TestSession.h"

#include <QLabel>
#include <QTimeZone>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tavo;

class PrayerNoticesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        t = test::TestSession::create();
        ASSERT_TRUE(t);
    }
    void setPrayerTimes(bool on, const QString &city)
    {
        db::Query q(t->db(), QStringLiteral("UPDATE tbl_Setting SET Ogat_Shari = ?, Ogat_City = ?"));
        q.bind(on).bind(city);
        ASSERT_TRUE(q.exec());
    }
    QStringList noticesShown()
    {
        QStringList texts;
        for (const ui::frm_Azan *notice : mainWindow.findChildren<ui::frm_Azan *>()) {
            texts << notice->findChild<QLabel *>(QStringLiteral("LAzan"))->text();
            EXPECT_TRUE(notice->findChild<QTimer *>(QStringLiteral("TExit"))->isActive());
        }
        qDeleteAll(mainWindow.findChildren<ui::frm_Azan *>());
        return texts;
    }
    std::unique_ptr<test::TestSession> t;
    QWidget mainWindow;
};

TEST_F(PrayerNoticesTest, EachEventCrossedIsAnnouncedOnceWithItsCity)
{
    // Tehran's noon on 2026-03-21 is at 12:11:37 Iran time.
    const QTimeZone iran(int(3.5 * 3600));
    QDateTime clock(QDate(2026, 3, 21), QTime(12, 11, 0), iran);
    struct Case { bool on; QString city; QStringList notices; };
    const Case cases[] = {
        {true, QStringLiteral("تهران"), {QStringLiteral("اذان ظهر به افق تهران")}},
        {false, QStringLiteral("تهران"), {}},
        {true, QStringLiteral("تهر"), {}},   // no city of that name
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.city.toStdString() + (c.on ? " on" : " off"));
        setPrayerTimes(c.on, c.city);
        ui::PrayerNotices notices(t->session(), &mainWindow);
        notices.now = [&] { return clock; };
        notices.reload();
        clock = clock.addSecs(60);
        notices.tick();
        notices.tick();   // nothing new since the previous tick
        const QStringList shown = noticesShown();
        ASSERT_EQ(shown.size(), c.notices.size());
        for (int i = 0; i < shown.size(); ++i)
            EXPECT_TRUE(shown.at(i).contains(c.notices.at(i).section(QLatin1Char(' '), 0, 1))) << shown.at(i).toStdString();
        for (int i = 0; i < shown.size(); ++i)
            EXPECT_TRUE(shown.at(i).contains(QStringLiteral("تهران")));
        clock = clock.addSecs(-60);
    }
}
