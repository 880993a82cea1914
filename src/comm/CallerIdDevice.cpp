/*
 * Reads and writes the per-seat caller-ID source file, an INI file in the settings folder. It
 * holds the serial port and the manager interface's host, port, login file and incoming contexts.
 * Both reading and writing accept only a device path or nothing as the serial port.
 */
#include "comm/CallerIdDevice.h"

#include "util/OwnerOnlyFiles.h"

#include <QDir>
#include <QSettings>

namespace tavo::comm {

QString callerIdSourceFile(const QString &settingsFolder)
{
    return QDir(settingsFolder).filePath(QStringLiteral("caller-id.ini"));
}

bool isDevicePath(const QString &path)
{
    // The ".." test turns away a path such as /dev/../etc/passwd, which starts under /dev but
    // leaves it.
    return path.startsWith(QLatin1String("/dev/")) && !path.contains(QLatin1String(".."));
}

CallerIdSource readCallerIdSource(const QString &settingsFolder)
{
    const QSettings ini(callerIdSourceFile(settingsFolder), QSettings::IniFormat);
    CallerIdSource s;
    s.serialPort = ini.value(QStringLiteral("serial/port")).toString().trimmed();
    // A stored port that is not a device path is read as none.
    if (!isDevicePath(s.serialPort))
        s.serialPort.clear();
    s.managerHost = ini.value(QStringLiteral("manager/host")).toString().trimmed();
    s.managerPort = ini.value(QStringLiteral("manager/port"), 5038).toInt();
    s.managerLoginFile = ini.value(QStringLiteral("manager/login")).toString().trimmed();
    for (const QString &context : ini.value(QStringLiteral("manager/incoming")).toStringList())
        if (!context.trimmed().isEmpty())
            s.managerIncomingContexts << context.trimmed();
    return s;
}

Status writeCallerIdSource(const QString &settingsFolder, const CallerIdSource &source)
{
    const QString port = source.serialPort.trimmed();
    if (!port.isEmpty() && !isDevicePath(port))
        return Status::failure(QStringLiteral("پورت دستگاه بايد يکي از پورت هاي سريال اين سيستم (/dev/...) باشد."));
    OwnerOnlyFiles ownerOnly;
    QSettings ini(callerIdSourceFile(settingsFolder), QSettings::IniFormat);
    ini.setValue(QStringLiteral("serial/port"), port);
    ini.setValue(QStringLiteral("manager/host"), source.managerHost.trimmed());
    ini.setValue(QStringLiteral("manager/port"), source.managerPort);
    ini.setValue(QStringLiteral("manager/login"), source.managerLoginFile.trimmed());
    // With no contexts the key is removed, so a later read gives an empty list and the protocol's
    // default applies.
    if (source.managerIncomingContexts.isEmpty())
        ini.remove(QStringLiteral("manager/incoming"));
    else
        ini.setValue(QStringLiteral("manager/incoming"), source.managerIncomingContexts);
    // sync writes the file now, so a write error shows in status before returning.
    ini.sync();
    if (ini.status() != QSettings::NoError)
        return Status::failure(QStringLiteral("تنظيمات دستگاه کالرآيدي ذخيره نشد."), callerIdSourceFile(settingsFolder));
    return Status::success();
}

} // namespace tavo::comm
