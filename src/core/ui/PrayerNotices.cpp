#include "core/ui/PrayerNotices.h"

#include "core/MainWindowLogic.h"
#include "core/PrayerCity.h"
#include "core/ui/frm_Azan.h"

#include <QWidget>

namespace tavo::ui {

PrayerNotices::PrayerNotices(core::Session &session, QWidget *mainWindow)
    : QObject(mainWindow), m_session(session), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("PrayerNotices"));
}

void PrayerNotices::reload()
{
    const auto look = core::readMainWindowSettings(m_session.db());
    const auto city = look && look->prayerTimes ? core::findPrayerCity(m_session.db(), look->prayerCity)
                                                : Result<std::optional<core::PrayerCity>>(std::optional<core::PrayerCity>());
    if (!city || !city.value()) {
        m_watch.reset();
        m_city.clear();
        return;
    }
    const core::PrayerCity place = *city.value();
    if (m_watch && place.name == m_city)
        return;   // the same city: the watch keeps what it announced
    m_city = place.name;
    m_watch = std::make_unique<modOghat::PrayerWatch>([place](const QDate &day) {
        return modOghat::prayerTimes(day, place.longitude, place.latitude);
    });
    m_watch->tick(modOghat::iranTime(now()));
}

void PrayerNotices::tick()
{
    if (!m_watch)
        return;
    for (const modOghat::Event event : m_watch->tick(modOghat::iranTime(now()))) {
        auto *notice = new frm_Azan(modOghat::keyWord(event), m_city, m_mainWindow);
        notice->show();
    }
}

} // namespace tavo::ui
