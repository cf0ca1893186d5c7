/*
 * Keeps the window's picture of the device link, built only from the panel messages the link
 * emits. follow hands each message to handle, which switches on the message's leading number and
 * updates the matching fields. follow then emits changed once for the whole batch. jobHandedOver
 * and jobStopped record the window's own side of a job. elapsedMs and remainingMs derive their
 * figures from the clock started at hand-over and the last reported percent.
 */
#include "app/linkstate.h"

#include "device/panelmessage.h"

LinkState::LinkState(QObject *parent)
    : QObject(parent)
{
}

void LinkState::follow(const QStringList &messages)
{
    for (const QString &message : messages)
        handle(message);
    // One changed per batch, even when no message in it was recognised.
    emit changed();
}

void LinkState::jobHandedOver()
{
    jobRunning = true;
    percent = 0;
    // The clock restarts and the percent resets, so remaining time is never projected from the
    // previous job's progress.
    jobClock.start();
    emit changed();
}

void LinkState::jobStopped()
{
    jobRunning = false;
    emit changed();
}

qint64 LinkState::elapsedMs() const
{
    // Also -1 before any job has started the clock.
    return jobRunning && jobClock.isValid() ? jobClock.elapsed() : -1;
}

qint64 LinkState::remainingMs() const
{
    const qint64 elapsed = elapsedMs();
    // Too early to tell: the first percent includes the start-up.
    if (elapsed < 0 || percent < 1 || percent >= 100)
        return -1;
    // Linear projection from the progress so far. For example, 30000 ms elapsed at 25 percent
    // gives 30000 * 75 / 25 = 90000 ms left. The division is in floating point and is truncated to
    // whole milliseconds.
    return qint64(elapsed * (100 - percent) / percent);
}

void LinkState::handle(const QString &message)
{
    // The first number in the message selects its kind. A message with no numbers is ignored.
    const QStringList fields = getNumbersFromStr(message);
    if (fields.isEmpty())
        return;
    const QString value = panelMessageValueText(message);
    switch (fields.at(0).toInt()) {
    case PanelConnected:
        // A connection clears the alarm and the state word. The version and the last position are
        // reset only on disconnect.
        connected = true;
        port = value;
        alarm = false;
        state.clear();
        break;
    case PanelDisconnected:
        connected = false;
        jobRunning = false;
        alarm = false;
        state.clear();
        positionKnown = false;
        version.clear();
        break;
    case PanelProgress:
        // A value that does not parse becomes 0, which remainingMs treats as too early to tell.
        percent = value.toDouble();
        break;
    case PanelPrintDone:
        jobRunning = false;
        break;
    case PanelMachineState:
        state = value.trimmed();
        break;
    case PanelAlarm:
        alarm = true;
        break;
    case PanelAlarmCleared:
        alarm = false;
        break;
    case PanelHardwareVersion:
        version = value.trimmed();
        break;
    case PanelLivePosition: {
        // Expects "x,y". Only when both parts parse does the position change; otherwise the last
        // known position stays.
        const QStringList xy = value.split(QLatin1Char(','));
        bool okX = false;
        bool okY = false;
        if (xy.size() >= 2) {
            const double x = xy.at(0).toDouble(&okX);
            const double y = xy.at(1).toDouble(&okY);
            if (okX && okY) {
                livePosition = QPointF(x, y);
                positionKnown = true;
            }
        }
        break;
    }
    case PanelLinkError:
        // Every link error but a rejected line or a dropped reply ends the job.
        if (!value.startsWith(QLatin1String(DeviceLinkError::ControllerError))
            && value != QLatin1String(DeviceLinkError::ReplyTooLong))
            jobRunning = false;
        break;
    default:
        break;
    }
}
