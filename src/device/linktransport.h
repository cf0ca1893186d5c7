#pragma once

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QStringList>

// The byte stream under the device link: a port that is opened by name,
// written to and read from. The link and its scan know nothing else of it,
// so the protocol runs the same over a serial port and over the in-memory
// stream the tests use.
class LinkTransport : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Every port the system lists, unfiltered.
    virtual QStringList portNames() const = 0;
    // Whether a port of that name (or path) still exists.
    virtual bool portExists(const QString &name) const = 0;

    virtual bool open(const QString &name) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // The name of the open port, or of the last one opened.
    virtual QString portName() const = 0;

    // Queues bytes for the port; the number taken, or -1.
    virtual qint64 write(const QByteArray &bytes) = 0;
    // Bytes queued and not yet handed to the device.
    virtual qint64 bytesToWrite() const = 0;
    // Hands queued bytes on as far as the device takes them now, without waiting.
    virtual bool flush() = 0;
    // Hands queued bytes on, waiting at most `milliseconds`.
    virtual bool waitForBytesWritten(int milliseconds) = 0;

    virtual qint64 bytesAvailable() const = 0;
    virtual QByteArray readAll() = 0;
    // Drops what arrived and was not read yet.
    virtual void discardInput() = 0;

    virtual QSerialPort::SerialPortError error() const = 0;
    virtual QString errorString() const = 0;

signals:
    void readyRead();
    // Serial errors as Qt names them; ResourceError: the device went away.
    void errorOccurred(QSerialPort::SerialPortError error);
};
