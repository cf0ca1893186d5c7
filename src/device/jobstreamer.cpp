// Job transfer: line streaming under character counting, or compressed
// packages that the controller stores and asks for one by one.
#include "device/jobstreamer.h"

#include "device/devicelog.h"
#include "device/grblcommands.h"
#include "device/jobpackage.h"
#include "device/linkclock.h"

#include <QtDebug>

JobStreamer::JobStreamer(StreamerLink &link, CharacterCounter &counter, LinkClock *clock, QObject *parent)
    : QObject(parent)
    , link(link)
    , counter(counter)
{
    transferTimer = clock->createTimer(this);
    connect(transferTimer, &LinkTimer::timeout, this, &JobStreamer::packageTimedOut);
    silenceTimer = clock->createTimer(this);
    silenceTimer->setSingleShot(true);
    connect(silenceTimer, &LinkTimer::timeout, this, &JobStreamer::silenceTimedOut);
}

void JobStreamer::setSilenceTimeouts(int quietMs, int answerMs)
{
    silenceQuietMs = quietMs;
    silenceAnswerMs = answerMs;
}

void JobStreamer::setReceiveBuffer(int size, const StreamRules &rules)
{
    receiveBufferSize = size;
    streamRules = rules;
}

void JobStreamer::awaitLines()
{
    printing = true;
    restartSilenceWatch();
}

void JobStreamer::start(JobQueue job)
{
    jobList = std::move(job);
    printing = true;
    // A stop or pause held back during an earlier transfer belongs to that job.
    stopPending = false;
    pausePending = false;
    rejectedLines = 0;
    awaitingIdle = false;
    progress.start(jobList.total());
    qCInfo(lcDevice) << "job of" << jobList.total() << "lines started";
    if (packageMode) {
        partNumber = 0;
        writeUncountedLine(JobPackage::storageRequest());
        // The controller asks for the first part; it must do so in time.
        transferTimer->start(packageTimeoutMs);
        qCDebug(lcDevice) << "set storage=psram";
    } else {
        refill();
        restartSilenceWatch();
    }
}

// `count` more lines of the job are done (acknowledged by the controller).
void JobStreamer::addDoneLines(int count)
{
    const int before = progress.doneLines();
    double percent = 0;
    if (progress.advance(count, &percent))
        link.sendNumberToPanel(PanelProgress, percent);
    // One summary per thousand lines instead of a line per reply.
    const int done = progress.doneLines();
    if (done / 1000 != before / 1000) {
        qCInfo(lcDevice) << "job:" << done << "of" << progress.totalLines() << "lines acknowledged";
        link.sendStringToPanel(PanelConsoleLine,
                               QStringLiteral("< %1 of %2 lines acknowledged").arg(done).arg(progress.totalLines()));
    }
}

void JobStreamer::refill()
{
    if (packageMode || !printing || !streamRules.mayRefill(counter.available()))
        return;
    // One port write per refill: the lines of a refill leave together.
    QByteArray batch;
    while (!jobList.isEmpty()) {
        const QByteArray line = jobList.front();
        if (line.size() >= receiveBufferSize - streamRules.reserve) {
            // It could never be sent; what went before is stopped as for a
            // rejected line rather than left to run without the rest.
            if (!batch.isEmpty() && link.portWritable())
                link.writeToPort(batch);
            stopAtRejectedLine(QLatin1String(DeviceLinkError::LineTooLong)
                               + QStringLiteral("line %1").arg(jobList.frontNumber()));
            return;
        }
        if (!streamRules.lineFits(counter.available(), line.size()))
            break;
        counter.take(line, jobList.frontNumber());
        batch += line;
        jobList.pop();
    }
    if (!batch.isEmpty() && link.portWritable())
        link.writeToPort(batch);
}

bool JobStreamer::lineAnswered()
{
    addDoneLines(1);
    if (progress.doneLines() >= progress.totalLines() && jobList.isEmpty() && !awaitingIdle) {
        // Every line is answered. The controller's program-end message may
        // never come (no end line, or one it rejected): the job is also done
        // when the controller has run every line and stands idle.
        awaitingIdle = true;
        return true;
    }
    return false;
}

bool JobStreamer::writeUncountedLine(const QByteArray &line)
{
    if (!counter.fits(line.size()) || !link.portWritable()) {
        qCDebug(lcDevice) << "no room for" << line;
        return false;
    }
    link.writeToPort(line);
    return true;
}

void JobStreamer::partAsked()
{
    if (transferBusy) {
        qCDebug(lcDevice) << "file is sending";
        return;
    }
    if (!printing) {
        qCDebug(lcDevice) << "stop button has pressed";
        return;
    }
    link.sendNumberToPanel(PanelTransferStart, 1);
    transferBusy = true;
    transferTimer->start(packageTimeoutMs);
    if (!packNextPart()) {
        transferBusy = false;
        transferTimer->stop();
    }
    qCDebug(lcDevice) << "package info sended";
}

bool JobStreamer::packNextPart()
{
    if (jobList.isEmpty())
        return false;
    JobPackage::Part part;
    const bool compressed = JobPackage::takePart(&jobList, &part);
    qCDebug(lcDevice) << "size:" << part.uncompressedSize;
    if (!compressed) {
        // A part that cannot be built cannot be sent; the rest of the job
        // would be meaningless without it.
        endWithError(QStringLiteral("compress error"));
        return false;
    }
    packageBuffer = part.payload;
    partRecords = part.records;
    ++partNumber;
    writeUncountedLine(JobPackage::announcement(partNumber, packageBuffer.size(), part.uncompressedSize));
    qCDebug(lcDevice) << "compress count " << partNumber << "compress done " << packageBuffer.size();
    return true;
}

void JobStreamer::payloadAsked()
{
    if (packageBuffer.isEmpty())
        return;
    link.writeToPort(packageBuffer);
    qCDebug(lcDevice) << "file send done";
}

void JobStreamer::partReceived()
{
    transferBusy = false;
    transferTimer->stop();
    // The controller holds the part: its lines count as done.
    if (printing) {
        addDoneLines(partRecords);
        partRecords = 0;
    }
    if (jobList.isEmpty() && printing) {
        writeUncountedLine(JobPackage::transferDone());
        qCDebug(lcDevice) << "one package finished";
        // From here the controller runs the job; the silence watch follows it.
        restartSilenceWatch();
    } else if (printing) {
        // The controller must ask for the next part in time.
        transferTimer->start(packageTimeoutMs);
    }
    link.sendNumberToPanel(PanelTransferDone, 1);
    // What the user asked for during the transfer is carried out now.
    if (stopPending)
        link.stopController();
    if (pausePending)
        link.pauseController();
}

void JobStreamer::packageTimedOut()
{
    qCWarning(lcDevice) << "sending out of time--------------";
    transferBusy = false;
    transferTimer->stop();
    // A stop held back for the transfer ends the job as the user asked.
    const bool wasPrinting = printing && !stopPending;
    clearJob();
    printing = false;
    // The reset leaves the controller ready for the next job whatever it
    // was waiting for; it also carries out a stop held back for the transfer.
    stopPending = false;
    pausePending = false;
    link.resetController();
    restartSilenceWatch();
    // The rest of the job is gone; the user must know that it did not finish.
    if (wasPrinting)
        link.sendStringToPanel(PanelLinkError, QLatin1String(DeviceLinkError::PackageTimeout));
}

void JobStreamer::endWithError(const QString &reason)
{
    qCWarning(lcDevice) << "job ended:" << reason;
    end();
    link.sendStringToPanel(PanelLinkError, reason);
}

void JobStreamer::stopAtRejectedLine(const QString &detail)
{
    qCWarning(lcDevice) << "job stopped:" << detail;
    // Hold first so nothing more moves, then reset so the buffered lines
    // after the rejected one are never run.
    link.writeToPort(GrblCommand::feedHold());
    link.resetController();
    printing = false;
    awaitingIdle = false;
    clearJob();
    restartSilenceWatch();
    // A machine the reset stops mid-move answers with ALARM:3 (its position
    // may be lost), and the link locks on that line as on any alarm; one
    // still waiting to start its moves simply restarts.
    link.sendStringToPanel(PanelLinkError, QLatin1String(DeviceLinkError::JobLineRejected) + detail);
}

void JobStreamer::finish()
{
    if (printing) {
        // The controller ran the end of the program: every line is done.
        if (progress.doneLines() < progress.totalLines())
            addDoneLines(progress.totalLines() - progress.doneLines());
        if (rejectedLines > 0)
            link.sendStringToPanel(PanelLinkError, QLatin1String(DeviceLinkError::LinesRejected)
                                                       + QString::number(rejectedLines));
        qCInfo(lcDevice) << "job finished:" << progress.totalLines() << "lines," << rejectedLines << "rejected";
    }
    link.sendNumberToPanel(PanelPrintDone, 1);
    printing = false;
    awaitingIdle = false;
    clearJob();
    restartSilenceWatch();
}

void JobStreamer::stopped()
{
    stopPending = false;
    dropJob();
    restartSilenceWatch();
}

void JobStreamer::end()
{
    printing = false;
    awaitingIdle = false;
    transferBusy = false;
    transferTimer->stop();
    clearJob();
    restartSilenceWatch();
}

void JobStreamer::dropJob()
{
    printing = false;
    awaitingIdle = false;
    clearJob();
}

void JobStreamer::abandon()
{
    silenceTimer->stop();
    silenceQueried = false;
    transferTimer->stop();
    transferBusy = false;
    printing = false;
    awaitingIdle = false;
    stopPending = false;
    pausePending = false;
    clearJob();
}

void JobStreamer::clearJob()
{
    jobList.clear();
    packageBuffer.clear();
    link.jobDropped();
}

// A job waits on "ok"s, and an "ok" may rightly take as long as the slowest
// move in the planner, so its lateness proves nothing. A status query,
// though, is answered at once even with a full planner: silence after it means
// the controller is gone while the port stays open. A package in flight has
// its own time-out, an upgrade is paced by the controller, and a homing
// controller answers nothing at all until it is done.
bool JobStreamer::silenceWatchApplies() const
{
    if (!printing || transferBusy || !link.controllerAnswersQueries())
        return false;
    if (packageMode)
        return jobList.isEmpty() && partNumber > 0;
    return !jobList.isEmpty() || counter.pendingCount() > 0 || awaitingIdle;
}

void JobStreamer::restartSilenceWatch()
{
    silenceQueried = false;
    if (silenceWatchApplies())
        silenceTimer->start(silenceQuietMs);
    else
        silenceTimer->stop();
}

void JobStreamer::silenceTimedOut()
{
    if (!silenceWatchApplies())
        return;
    if (!silenceQueried) {
        qCDebug(lcDevice) << "controller quiet, asking for its status";
        silenceQueried = true;
        link.askStatus();
        silenceTimer->start(silenceAnswerMs);
        return;
    }
    const bool noise = link.repliesUnreadable();
    qCWarning(lcDevice) << (noise ? "controller sends only unreadable replies: job ended"
                                  : "controller does not answer the status query: job ended");
    // The soft reset halts a controller that is only wedged (its laser may be
    // on) and frees the counted bytes of lines that will never be answered,
    // which would otherwise starve the next job.
    stopPending = false;
    pausePending = false;
    link.stopController();
    printing = false;
    awaitingIdle = false;
    clearJob();
    link.sendStringToPanel(PanelLinkError,
                           QLatin1String(noise ? DeviceLinkError::UnreadableReplies : DeviceLinkError::StoppedAnswering));
}
