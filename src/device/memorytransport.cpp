/*
 * Plays a serial port in memory for the link. setPorts decides which names are listed and which
 * may open, and open counts each successful opening. Writes pile up in m_written until takeWritten
 * swaps them out. deliver appends to m_input and signals readyRead while the port is open. unplug
 * removes the current port and raises ResourceError as a real device loss would.
 */
#include "device/memorytransport.h"

MemoryTransport::MemoryTransport(QObject *parent)
    : LinkTransport(parent)
{
}

void MemoryTransport::setPorts(const QStringList &names, const QStringList &answering)
{
    m_ports = names;
    m_answering = QSet<QString>(answering.cbegin(), answering.cend());
}

QByteArray MemoryTransport::takeWritten()
{
    QByteArray bytes;
    // Swapping leaves the buffer empty, so each call returns only bytes written since the previous
    // one.
    bytes.swap(m_written);
    return bytes;
}

void MemoryTransport::deliver(const QByteArray &bytes)
{
    // Bytes sent to a closed port are lost, and an empty delivery raises no readyRead.
    if (!m_open || bytes.isEmpty())
        return;
    m_input += bytes;
    emit readyRead();
}

void MemoryTransport::unplug()
{
    m_ports.removeAll(m_name);
    m_answering.remove(m_name);
    if (!m_open)
        return;
    m_error = QSerialPort::ResourceError;
    emit errorOccurred(m_error);
}

QStringList MemoryTransport::portNames() const
{
    return m_ports;
}

bool MemoryTransport::portExists(const QString &name) const
{
    return m_ports.contains(name);
}

bool MemoryTransport::open(const QString &name)
{
    // Closing first drops unread input from any earlier port. m_name is set even on failure, so
    // portName() names the port that failed.
    close();
    m_error = QSerialPort::NoError;
    m_name = name;
    if (!m_answering.contains(name)) {
        m_error = QSerialPort::DeviceNotFoundError;
        return false;
    }
    m_open = true;
    ++m_opens;
    return true;
}

void MemoryTransport::close()
{
    // m_written survives close, so the far end can still take what was written before.
    m_open = false;
    m_input.clear();
}

bool MemoryTransport::isOpen() const
{
    return m_open;
}

QString MemoryTransport::portName() const
{
    return m_name;
}

qint64 MemoryTransport::write(const QByteArray &bytes)
{
    if (!m_open)
        return -1;
    m_written += bytes;
    return bytes.size();
}

qint64 MemoryTransport::bytesToWrite() const
{
    // Writes land at once, so nothing is ever pending and waitForBytesWritten always succeeds.
    return 0;
}

bool MemoryTransport::flush()
{
    return false;
}

bool MemoryTransport::waitForBytesWritten(int)
{
    return true;
}

qint64 MemoryTransport::bytesAvailable() const
{
    return m_input.size();
}

QByteArray MemoryTransport::readAll()
{
    QByteArray bytes;
    bytes.swap(m_input);
    return bytes;
}

void MemoryTransport::discardInput()
{
    m_input.clear();
}

QSerialPort::SerialPortError MemoryTransport::error() const
{
    return m_error;
}

QString MemoryTransport::errorString() const
{
    return m_error == QSerialPort::NoError ? QString() : QStringLiteral("memory port error %1").arg(int(m_error));
}
