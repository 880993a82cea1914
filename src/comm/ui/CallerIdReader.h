#pragma once
// Reads the caller-identification device on a serial port (1200 baud, 8 data bits; the line protocol
// is described in comm/CallerLine.h) and reports each call.
#include "comm/CallerLine.h"

#include <QObject>

class QSerialPort;

namespace tavo::ui {

class CallerIdReader : public QObject {
    Q_OBJECT
public:
    explicit CallerIdReader(QObject *parent = nullptr);
    ~CallerIdReader() override;

    // Opens the port (a device path); false when it cannot be opened.
    bool open(const QString &devicePath);
    void close();
    bool isOpen() const;
    QString portPath() const { return m_path; }

    // A port of that path can be opened now (the device check); it is closed again at once.
    static bool canOpen(const QString &devicePath);

Q_SIGNALS:
    void callArrived(const tavo::comm::IncomingCall &call);

private:
    void readAvailable();

    QSerialPort *m_port;
    QString m_path;
    comm::CallerLineReader m_lines;
};

} // namespace tavo::ui
