/*
 * Runs a port scan that looks for a controller. setAutoSend stores the payload and interval and
 * resets the scan. startAutoSend is also the timer's timeout slot. On its first call it fetches
 * the candidates and starts the repeating timer; on every call it hands over to scanStep, which
 * closes the last port, opens the next one that opens, discards its stale input and writes the
 * payload. portNames and portIndex hold the scan's progress across timeouts and resumeAutoSend.
 * When the list runs out, scanStep stops the timer, closes the transport and emits
 * autoSendExhausted.
 */
#include "device/devicelog.h"
#include "device/linkclock.h"
#include "device/linktransport.h"
#include "device/serial.h"

#include <QtDebug>

Serial::Serial(LinkTransport *transport, LinkClock *clock, QObject *parent)
    : QObject(parent)
    , transport(transport)
    , autoSendTimer(clock->createTimer(this))
{
    // Once the timer is running, a timeout skips the refetch in startAutoSend and only advances to
    // the next candidate.
    connect(autoSendTimer, &LinkTimer::timeout, this, &Serial::startAutoSend);
}

QStringList Serial::filterPortNames(const QStringList &names)
{
    QStringList kept;
    for (const QString &name : names) {
#ifdef Q_OS_MACOS
        const bool usb = name.contains(QLatin1String("cu.usb"));
#else
        const bool usb = name.contains(QLatin1String("ttyUSB")) || name.contains(QLatin1String("ttyACM"));
#endif
        if (usb)
            kept.append(name);
    }
    return kept;
}

void Serial::setPortListProvider(std::function<QStringList()> provider)
{
    portListProvider = std::move(provider);
}

QStringList Serial::candidatePortNames()
{
    // Names from a provider bypass the USB filter; only the system list is filtered.
    if (portListProvider)
        return portListProvider();
    return filterPortNames(getSerialPortList());
}

QStringList Serial::listedPortNames()
{
    if (portListProvider)
        return portListProvider();
    return getSerialPortList();
}

bool Serial::isAutoSending() const
{
    return autoSendTimer->isActive();
}

void Serial::setAutoSend(QByteArray send, int timInterval)
{
    // Only resets the scan; nothing is sent until startAutoSend, which then fetches a fresh
    // candidate list.
    autoSendData = send;
    autoSendInterval = timInterval;
    portIndex = 0;
    portNames.clear();
    chosenPortNames.clear();
    autoSendTimer->stop();
}

void Serial::startAutoSendOn(const QStringList &names)
{
    autoSendTimer->stop();
    // Consumed once at the next startAutoSend: a later restart falls back to candidatePortNames.
    chosenPortNames = names;
    startAutoSend();
}

void Serial::startAutoSend()
{
    if (!autoSendTimer->isActive()) {
        portIndex = 0;
        portNames = chosenPortNames.isEmpty() ? candidatePortNames() : chosenPortNames;
        chosenPortNames.clear();
        // With no candidates the timer stays off, and scanStep's loop runs zero times, so
        // autoSendExhausted is emitted at once.
        if (!portNames.isEmpty())
            autoSendTimer->start(autoSendInterval);
        qCDebug(lcDevice) << "get ports" << portNames;
    }
    scanStep();
}

void Serial::scanStep()
{
    qCDebug(lcDevice) << "times" << portIndex << portNames.size();
    while (portIndex < portNames.size()) {
        // Releases the previous candidate before the next is opened, so only one port is held at a
        // time.
        transport->close();
        const QString name = portNames.at(portIndex++);
        qCDebug(lcDevice) << "port name" << name;
        if (transport->open(name)) {
            qCDebug(lcDevice) << "opened" << name << autoSendData.toHex();
            // A banner the controller printed before the port was opened
            // (at power-up) is not the answer to this reset; dropped, so the
            // build-info request follows the banner that is.
            transport->discardInput();
            transport->write(autoSendData);
            return;
        }
        qCDebug(lcDevice) << "serial err" << transport->error() << transport->errorString();
        transport->close();
        // A candidate that cannot be opened does not cost the user a whole
        // interval: try the next one right away.
    }
    // Reached only when every remaining name failed to open.
    autoSendTimer->stop();
    transport->close();
    qCDebug(lcDevice) << "find none";
    emit autoSendExhausted();
}

void Serial::stopAutoSend()
{
    autoSendTimer->stop();
}

void Serial::resumeAutoSend()
{
    // Restarts the interval only while candidates remain; otherwise scanStep ends the scan
    // straight away.
    if (portIndex < portNames.size())
        autoSendTimer->start(autoSendInterval);
    scanStep();
}

QStringList Serial::getSerialPortList()
{
    return transport->portNames();
}

bool Serial::openByName(QString portName)
{
    return transport->open(portName);
}

void Serial::sendInfo(const char *send)
{
    // The bytes are taken up to the first NUL of `send`.
    transport->write(QByteArray(send));
}
