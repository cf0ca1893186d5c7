/*
 * Declares the serial-port link transport. Every override forwards to one owned QSerialPort.
 * Opening another name reuses that same port object.
 */
#pragma once

#include "device/linktransport.h"

class QSerialPort;

// The link over a USB serial port: 115 200 baud, 8N1, no flow control.
class SerialTransport : public LinkTransport
{
    Q_OBJECT
public:
    explicit SerialTransport(QObject *parent = nullptr);

    QStringList portNames() const override;
    bool portExists(const QString &name) const override;
    bool open(const QString &name) override;
    void close() override;
    bool isOpen() const override;
    QString portName() const override;
    qint64 write(const QByteArray &bytes) override;
    qint64 bytesToWrite() const override;
    bool flush() override;
    bool waitForBytesWritten(int milliseconds) override;
    qint64 bytesAvailable() const override;
    QByteArray readAll() override;
    void discardInput() override;
    QSerialPort::SerialPortError error() const override;
    QString errorString() const override;

private:
    // Created in the constructor with this object as parent, so it lives as long as the transport.
    QSerialPort *m_port = nullptr;
};
