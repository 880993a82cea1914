/*
 * Plays a named wave resource on the default audio output without waiting; it does nothing when
 * TAVO_SILENT is set or no output exists. The effect's parent is owner, so it is deleted along
 * with owner.
 */
#include "comm/ui/Sounds.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QString>
#include <QUrl>

namespace tavo::ui {

bool soundsSilenced()
{
    return qEnvironmentVariableIsSet("TAVO_SILENT");
}

void playSound(const QString &name, QObject *owner)
{
    if (soundsSilenced())
        return;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return;
    auto *effect = new QSoundEffect(device, owner);
    effect->setSource(QUrl(QStringLiteral("qrc:/Sound/") + name + QStringLiteral(".wav")));
    effect->setVolume(0.8f);
    effect->play();
}

} // namespace tavo::ui
