#pragma once

#include <QByteArray>
#include <QObject>
#include <QStringList>

#include <functional>

class LinkClock;
class LinkTimer;
class LinkTransport;

// The scan of the device link over its transport: every autoSendInterval ms
// the next candidate port is opened and sent autoSendData (the soft reset),
// until the link recognises a controller and stops the scan.
class Serial : public QObject
{
    Q_OBJECT
public:
    Serial(LinkTransport *transport, LinkClock *clock, QObject *parent = nullptr);

    // USB serial device names of this platform: "cu.usb" on macOS, "ttyUSB"
    // and "ttyACM" elsewhere. Keeps the order given.
    static QStringList filterPortNames(const QStringList &names);

    // Replaces the system's port list (for tests and for a port chosen by
    // path): the provider's names are scanned as they are, unfiltered.
    void setPortListProvider(std::function<QStringList()> provider);

    // The candidates of the next scan.
    QStringList candidatePortNames();
    // Every port the system lists (or the provider's), unfiltered: what the
    // user may choose from.
    QStringList listedPortNames();

    bool isAutoSending() const;

public slots:
    void setAutoSend(QByteArray send, int timInterval);
    void startAutoSend();
    // Scans exactly `names`, unfiltered (a port chosen by the user).
    void startAutoSendOn(const QStringList &names);
    void stopAutoSend();
    // Gives up on the current candidate and tries the next one at once.
    void resumeAutoSend();
    QStringList getSerialPortList();
    bool openByName(QString portName);
    void sendInfo(const char *send);

signals:
    // Every candidate was tried and none was accepted.
    void autoSendExhausted();

private:
    void scanStep();

    LinkTransport *transport;
    QStringList portNames;
    int portIndex = 0;
    QByteArray autoSendData;
    int autoSendInterval = 2500;
    LinkTimer *autoSendTimer = nullptr;
    QStringList chosenPortNames;
    std::function<QStringList()> portListProvider;
};
