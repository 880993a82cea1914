#pragma once
// Where this seat reaches its caller-identification source. The device hangs on one machine's serial
// port, so its path is kept per seat, beside the seat's settings database, not in the shared data:
//   <data folder>/Database/Setting/caller-id.ini   (owner-only)
//     [serial]  port=/dev/ttyUSB0          a device path; empty for none
//     [manager] host=127.0.0.1 port=5038   a telephone exchange's manager interface; empty host for none
//               login=<file>               the file with its user name and secret (see ManagerInterface.h)
//               incoming=from-pstn         the exchange's contexts of incoming calls, separated by commas
#include "util/Result.h"

#include <QString>
#include <QStringList>

namespace tavo::comm {

struct CallerIdSource {
    QString serialPort;
    QString managerHost;
    int managerPort = 5038;
    QString managerLoginFile;
    QStringList managerIncomingContexts;   // empty: the protocol's default
};

QString callerIdSourceFile(const QString &settingsFolder);
CallerIdSource readCallerIdSource(const QString &settingsFolder);
// Only a device path ("/dev/...") or nothing is kept as the serial port.
Status writeCallerIdSource(const QString &settingsFolder, const CallerIdSource &source);

// A serial port this program may open: a device path without "..".
bool isDevicePath(const QString &path);

} // namespace tavo::comm
