/*
 * Runs one job on a controller by creating a LowerGrbl link on its own thread, asking it to
 * connect to a port, handing over the job once it reports a connection, and turning its panel
 * messages into progress, warning and finished signals. start and startLines keep the job until
 * PanelConnected arrives and are ignored while a run is going. A run ends at most once, through
 * finish, which clears running and tears the thread down, after which the remaining messages are
 * dropped. A rejected job line ends the run only after a reset wait, so an alarm or disconnect
 * arriving in that time is included in the report.
 */
#include "device/devicejobrunner.h"

#include "device/lowergrbl.h"
#include "device/panelmessage.h"

#include <QThread>
#include <QTimer>
#include <QtDebug>

DeviceJobRunner::DeviceJobRunner(QObject *parent)
    : QObject(parent)
    , resetWait(new QTimer(this))
{
    resetWait->setSingleShot(true);
    // If the wait after a rejected job line runs out with no alarm or disconnect, the run ends
    // with the outcome and message that finishAfterReset stored.
    connect(resetWait, &QTimer::timeout, this, [this] { finish(endingOutcome, endingMessage); });
    // Signals to and from the link cross threads queued, and queued argument types such as
    // QList<QByteArray> and QList<int> must be known to the meta-type system.
    registerGCodeBufferMetaTypes();
    qRegisterMetaType<QList<QByteArray>>("QList<QByteArray>");
    qRegisterMetaType<QList<int>>("QList<int>");
}

DeviceJobRunner::~DeviceJobRunner()
{
    // Destroying the runner during a run stops the link without emitting finished.
    stopLink();
}

void DeviceJobRunner::setOptions(const Options &newOptions)
{
    options = newOptions;
}

void DeviceJobRunner::start(const QString &portPath, const QList<GCodeBuffer> &job)
{
    // A start during a running job is ignored without any signal, and the new job is dropped.
    if (running)
        return;
    pendingJob = job;
    sendLines = false;
    launch(portPath);
}

void DeviceJobRunner::startLines(const QString &portPath, const QList<QByteArray> &lines,
                                 const QList<int> &sourceLines)
{
    if (running)
        return;
    pendingLines = lines;
    pendingSourceLines = sourceLines;
    sendLines = true;
    launch(portPath);
}

void DeviceJobRunner::launch(const QString &portPath)
{
    running = true;
    // The rejected-line count and alarm from an earlier run are cleared so they cannot leak into
    // this run's report.
    rejectedLines = 0;
    alarm.clear();
    port = portPath;

    thread = new QThread;
    link = new LowerGrbl(nullptr);
    link->setPortListProvider([]() { return QStringList(); });
    link->setScanIntervalForTest(options.scanIntervalMs);
    link->setPackageTimeoutForTest(options.packageTimeoutMs);
    link->setSilenceTimeoutsForTest(options.silenceQuietMs, options.silenceAnswerMs);
    link->setHomingLimitForTest(options.homingLimitMs);
    // The link has no parent so it can move to the thread. It is deleted there with deleteLater
    // when the thread finishes, which is why stopLink only forgets the pointer.
    link->moveToThread(thread);
    connect(thread, &QThread::finished, link, &QObject::deleteLater);
    connect(this, &DeviceJobRunner::linkMessage, link, &LowerGrbl::getPanelMessage);
    connect(this, &DeviceJobRunner::linkJob, link, &LowerGrbl::grblGcodePrint);
    connect(this, &DeviceJobRunner::linkLines, link, &LowerGrbl::grblSendLines);
    connect(link, &LowerGrbl::sendPanelMessage, this, &DeviceJobRunner::onPanelMessage);
    thread->start();
    // The run's own choices, whatever the stored device settings say.
    emit linkMessage(QStringList{panelMessageNumber(LowerStandardGrbl, options.standardGrbl ? 1 : 0),
                                 panelMessageNumber(LowerContinueOnLineError, options.continueOnLineError ? 1 : 0),
                                 panelMessageText(LowerConnectPort, portPath)});
}

void DeviceJobRunner::onPanelMessage(const QStringList &message)
{
    // finish may run inside this loop, so the check drops the rest of the list once the run has
    // ended.
    for (const QString &text : message) {
        if (!running)
            return;
        const QStringList fields = getNumbersFromStr(text);
        if (fields.isEmpty())
            continue;
        const QString value = panelMessageValueText(text);
        auto startsWith = [&value](const char *prefix) { return value.startsWith(QLatin1String(prefix)); };
        switch (fields.at(0).toInt()) {
        case PanelConnected:
            // The job is handed to the link only after it reports the connection, and the runner's
            // copies are released right after.
            if (sendLines)
                emit linkLines(pendingLines, pendingSourceLines);
            else
                emit linkJob(pendingJob);
            pendingJob.clear();
            pendingLines.clear();
            pendingSourceLines.clear();
            break;
        case PanelProgress:
            emit progress(value.toDouble());
            break;
        case PanelPrintDone:
            // A non-zero count taken from an earlier LinesRejected warning turns a finished job
            // into the LinesRejected outcome.
            if (rejectedLines > 0)
                finish(LinesRejected, QStringLiteral("job finished with %1 rejected lines").arg(rejectedLines));
            else
                finish(Done, QStringLiteral("job finished"));
            break;
        case PanelAlarm:
            // The alarm is kept so finish can append it. An alarm during the reset wait ends the
            // run at once with the stored outcome.
            alarm = value.trimmed();
            if (resetWait->isActive())
                finish(endingOutcome, endingMessage);
            break;
        case PanelAlarmCleared:
            alarm.clear();
            break;
        case PanelDisconnected:
            if (resetWait->isActive())
                finish(endingOutcome, QStringLiteral("%1; then the link was lost: %2").arg(endingMessage, value));
            else
                finish(DeviceFailed, QStringLiteral("link lost: %1").arg(value));
            break;
        case PanelLinkError:
            // These errors are only reported, and the run goes on.
            if (startsWith(DeviceLinkError::ControllerError) || startsWith(DeviceLinkError::ReplyTooLong)
                || startsWith(DeviceLinkError::ControllerBlocked) || startsWith(DeviceLinkError::StillLocked)
                || startsWith(DeviceLinkError::CommandRejected)) {
                emit warning(value);
            } else if (startsWith(DeviceLinkError::LinesRejected)) {
                // The count is the text that follows the prefix.
                rejectedLines = value.mid(int(qstrlen(DeviceLinkError::LinesRejected))).toInt();
                emit warning(value);
            } else if (startsWith(DeviceLinkError::JobLineRejected)) {
                // A rejected job line waits resetAnswerMs for an alarm or disconnect before the
                // run ends.
                finishAfterReset(LinesRejected, value);
            } else if (startsWith(DeviceLinkError::LineTooLong)) {
                finish(LinesRejected, value);
            } else if (startsWith(DeviceLinkError::ControllerRefused)) {
                finish(DeviceFailed, QStringLiteral("%1 on %2").arg(value, port));
            } else if (startsWith(DeviceLinkError::NoController)) {
                finish(DeviceFailed, QStringLiteral("no controller answered on %1").arg(port));
            } else {
                // Any link error not matched above ends the run as DeviceFailed with the link's
                // own text.
                finish(DeviceFailed, value);
            }
            break;
        default:
            break;
        }
    }
}

void DeviceJobRunner::finishAfterReset(int outcome, const QString &message)
{
    endingOutcome = outcome;
    endingMessage = message;
    // start restarts a running timer, so a second rejected line moves the deadline and replaces
    // the stored outcome and message.
    resetWait->start(options.resetAnswerMs);
}

void DeviceJobRunner::finish(int outcome, const QString &message)
{
    if (!running)
        return;
    running = false;
    // Stopping the wait keeps a pending timeout from calling finish again or leaking into the next
    // run.
    resetWait->stop();
    stopLink();
    // A failed run may leave the machine locked: the user must unlock or
    // home it before the next job, whatever ended this one.
    if (outcome != Done && !alarm.isEmpty() && !message.contains(QLatin1String("ALARM:")))
        emit finished(outcome, QStringLiteral("%1; the controller is in alarm: ALARM:%2").arg(message, alarm));
    else
        emit finished(outcome, message);
}

void DeviceJobRunner::stopLink()
{
    if (!thread)
        return;
    // wait blocks the caller until the thread has left its event loop, so deleting the QThread
    // afterwards is allowed.
    thread->quit();
    thread->wait();
    delete thread;
    thread = nullptr;
    link = nullptr; // deleted on its thread as the thread finished
}
