/*
 * Wraps a QSerialPort owned by this object: readyRead drives readAvailable, which hands the raw
 * bytes to a CallerLineReader and emits callArrived for each complete call returned. open replaces
 * that reader, so a partial line from an earlier port never joins a new one.
 */
#include "comm/ui/CallerIdReader.h"

#include <QSerialPort>

namespace tavo::ui {

namespace {

bool configure(QSerialPort &port, const QString &path)
{
    port.setPortName(path);
    // Settings are applied only after a successful open; a failed open returns false at once.
    if (!port.open(QIODevice::ReadOnly))
        return false;
    port.setBaudRate(QSerialPort::Baud1200);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
    return true;
}

} // namespace

CallerIdReader::CallerIdReader(QObject *parent) : QObject(parent), m_port(new QSerialPort(this))
{
    connect(m_port, &QSerialPort::readyRead, this, &CallerIdReader::readAvailable);
}

CallerIdReader::~CallerIdReader() = default;

bool CallerIdReader::open(const QString &devicePath)
{
    close();
    m_lines = comm::CallerLineReader();
    if (devicePath.isEmpty() || !configure(*m_port, devicePath))
        return false;
    m_path = devicePath;
    return true;
}

void CallerIdReader::close()
{
    if (m_port->isOpen())
        m_port->close();
    m_path.clear();
}

bool CallerIdReader::isOpen() const
{
    return m_port->isOpen();
}

bool CallerIdReader::canOpen(const QString &devicePath)
{
    QSerialPort test;
    if (devicePath.isEmpty() || !configure(test, devicePath))
        return false;
    test.close();
    return true;
}

void CallerIdReader::readAvailable()
{
    for (const comm::IncomingCall &call : m_lines.feed(m_port->readAll()))
        Q_EMIT callArrived(call);
}

} // namespace tavo::ui
