#pragma once

#include "device/linktransport.h"

#include <QSet>

// The link's byte stream in memory: the far end is whoever holds this object
// (a test playing the controller). What the link writes collects until
// takeWritten(); what the far end delivers is read by the link at once.
// Nothing waits and nothing runs behind the caller's back.
class MemoryTransport : public LinkTransport
{
    Q_OBJECT
public:
    explicit MemoryTransport(QObject *parent = nullptr);

    // The ports the system lists; only those that answer can be opened.
    void setPorts(const QStringList &names, const QStringList &answering);

    // The far end: everything the link wrote since the last call.
    QByteArray takeWritten();
    // The far end sends bytes; the link is told at once (readyRead).
    void deliver(const QByteArray &bytes);
    // The device goes away: the port fails as an unplugged serial port does.
    void unplug();
    // Whether a port is open, and which: what the far end sees.
    QString openPort() const { return m_open ? m_name : QString(); }
    int openCount() const { return m_opens; }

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
    QStringList m_ports;
    QSet<QString> m_answering;
    QString m_name;
    bool m_open = false;
    int m_opens = 0;
    QByteArray m_written;
    QByteArray m_input;
    QSerialPort::SerialPortError m_error = QSerialPort::NoError;
};
