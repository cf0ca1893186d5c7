/*
 * Implements the link transport on one QSerialPort owned as a child. The line settings are fixed
 * once in the constructor and reused for each port opened by name. The port's readyRead and
 * errorOccurred are forwarded as the transport's own signals, and every other method delegates to
 * the port.
 */
#include "device/serialtransport.h"

#include <QFileInfo>
#include <QSerialPort>
#include <QSerialPortInfo>

SerialTransport::SerialTransport(QObject *parent)
    : LinkTransport(parent)
    , m_port(new QSerialPort(this))
{
    // QSerialPort keeps these settings across close and applies them on each open, so they need
    // setting only once.
    m_port->setBaudRate(QSerialPort::Baud115200, QSerialPort::AllDirections);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    connect(m_port, &QSerialPort::readyRead, this, &LinkTransport::readyRead);
    connect(m_port, &QSerialPort::errorOccurred, this, &LinkTransport::errorOccurred);
}

QStringList SerialTransport::portNames() const
{
    QStringList names;
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : ports)
        names.append(info.portName());
    return names;
}

bool SerialTransport::portExists(const QString &name) const
{
    // An absolute path is checked as a file as it stands.
    if (name.startsWith(QLatin1Char('/')))
        return QFileInfo::exists(name);
    // QSerialPort names a port below /dev without the "/dev/", also when it
    // lies deeper ("pts/3", "serial/by-id/..."): never a path from the
    // working folder.
    if (name.contains(QLatin1Char('/')))
        return QFileInfo::exists(QStringLiteral("/dev/") + name);
    const QSerialPortInfo info(name);
    // A name the system does not enumerate, such as "ttyUSB0" not yet listed, still counts if
    // "/dev/ttyUSB0" exists.
    return !info.isNull() || QFileInfo::exists(QStringLiteral("/dev/") + name);
}

bool SerialTransport::open(const QString &name)
{
    // Reopening under another name needs the old one closed first.
    if (m_port->isOpen())
        m_port->close();
    // Clears the last error so that error() after a failed open describes this attempt.
    m_port->clearError();
    m_port->setPortName(name);
    if (!m_port->open(QIODevice::ReadWrite))
        return false;
    return true;
}

void SerialTransport::close()
{
    m_port->close();
}

bool SerialTransport::isOpen() const
{
    return m_port->isOpen();
}

QString SerialTransport::portName() const
{
    return m_port->portName();
}

qint64 SerialTransport::write(const QByteArray &bytes)
{
    return m_port->write(bytes);
}

qint64 SerialTransport::bytesToWrite() const
{
    return m_port->bytesToWrite();
}

bool SerialTransport::flush()
{
    return m_port->flush();
}

bool SerialTransport::waitForBytesWritten(int milliseconds)
{
    return m_port->waitForBytesWritten(milliseconds);
}

qint64 SerialTransport::bytesAvailable() const
{
    return m_port->bytesAvailable();
}

QByteArray SerialTransport::readAll()
{
    return m_port->readAll();
}

void SerialTransport::discardInput()
{
    // clear drops input still held by the driver; readAll then empties what QSerialPort has
    // already buffered.
    m_port->clear(QSerialPort::Input);
    m_port->readAll();
}

QSerialPort::SerialPortError SerialTransport::error() const
{
    return m_port->error();
}

QString SerialTransport::errorString() const
{
    return m_port->errorString();
}
