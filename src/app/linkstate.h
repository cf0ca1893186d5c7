#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QStringList>

// What the window knows about the device link, followed from the panel
// messages the link sends: whether a controller is connected, whether a job
// runs and how far it is. The link itself stays the only party that talks to
// the controller.
class LinkState : public QObject
{
    Q_OBJECT
public:
    explicit LinkState(QObject *parent = nullptr);

    // Messages from the link, as the device panel receives them.
    void follow(const QStringList &messages);
    // The window handed a job to the link.
    void jobHandedOver();
    // The user (or the window) stopped the job.
    void jobStopped();

    bool isConnected() const { return connected; }
    bool isJobRunning() const { return jobRunning; }
    QString portName() const { return port; }
    QString controllerVersion() const { return version; }
    bool hasPosition() const { return positionKnown; }
    // The controller's state word ("Idle", "Run", ...), and whether it is in
    // alarm (an alarm, or an error stop, until it is unlocked or homed).
    QString machineState() const { return state; }
    bool inAlarm() const { return alarm; }
    QPointF position() const { return livePosition; }
    double progress() const { return percent; }
    // Milliseconds since the running job was handed over; -1 without a job.
    qint64 elapsedMs() const;
    // Estimated milliseconds left from the progress so far; -1 when unknown.
    qint64 remainingMs() const;

signals:
    void changed();

private:
    void handle(const QString &message);

    bool connected = false;
    bool jobRunning = false;
    QString port;
    QString version;
    QString state;
    bool alarm = false;
    bool positionKnown = false;
    QPointF livePosition;
    double percent = 0;
    QElapsedTimer jobClock;
};
