// Job transfer: line streaming under character counting, or compressed
// packages that the controller stores and asks for one by one.
#include "common/designunits.h"
#include "device/devicelog.h"
#include "device/gcodefile.h"
#include "device/grblcommands.h"
#include "device/jobpackage.h"
#include "device/lowergrbl.h"

#include "device/linkclock.h"
#include <QtDebug>

#include <algorithm>

bool LowerGrbl::canStartJob()
{
    if (!accepted) {
        // Nothing would reach a controller: say so instead of waiting forever.
        sendStringToPanel(PanelLinkError, QLatin1String(DeviceLinkError::LinkLost));
        return false;
    }
    if (printing || transferBusy || jobHeldForUser()) {
        qCDebug(lcDevice) << "job refused: another job runs";
        sendStringToPanel(PanelLinkError, QLatin1String(DeviceLinkError::JobRunning));
        return false;
    }
    return !machineLockedForJobs();
}

void LowerGrbl::grblGcodePrint(QList<GCodeBuffer> g)
{
    qCDebug(lcDevice) << "grblGcodeBuf refresh";
    if (!canStartJob())
        return;
    if (convention().powerRangeFromBoard() && (!powerRangeKnown || settingsDumpPending)) {
        // Scaled with the board's own $30 or not at all: a value kept from
        // another board or another run would burn at the wrong power.
        qCDebug(lcDevice) << "job waits for the board's settings";
        jobAwaitingSettings = std::move(g);
        jobWaitsForSettings = true;
        printing = true;
        if (!settingsDumpPending) {
            grblInstructWrite(GrblCommand::settingsDump(), true);
            settingsDumpPending = true;
        }
        restartSilenceWatch();
        return;
    }
    beginRecordsJob(std::move(g));
}

void LowerGrbl::beginRecordsJob(QList<GCodeBuffer> records)
{
    // GRBL moves with dynamic power (M4) only in laser mode; without it the
    // laser burns at full power and the head stops at every corner, so the
    // user decides before anything is sent.
    const bool dynamicPower = std::any_of(records.cbegin(), records.cend(),
                                          [](const GCodeBuffer &record) { return record.hasM() && record.m() == 4; });
    if (dialect.isStockGrbl() && dynamicPower && machine.grbl_flags_BITFLAG_LASER_MODE == 0) {
        qCInfo(lcDevice) << "job held: dynamic power with laser mode ($32) off";
        jobAwaitingConsent = std::move(records);
        jobWaitsForConsent = true;
        sendNumberToPanel(PanelLaserModeOff, 1);
        return;
    }
    startRecordsJob(std::move(records));
}

void LowerGrbl::startRecordsJob(QList<GCodeBuffer> records)
{
    jobList.setRecords(std::move(records), dialect, machine.grbl_rpm_max, airAssist);
    startJob();
}

void LowerGrbl::grblGcodePrintAtHead(QList<GCodeBuffer> g)
{
    qCDebug(lcDevice) << "job to start at the head";
    if (!canStartJob())
        return;
    atHeadJob = std::move(g);
    atHeadWaiting = AtHead::Job;
    // The next report tells where the head stands now, not where it stood
    // at the last poll.
    grblInstructGetPos();
    headTimer->start(headTimeoutMs);
}

void LowerGrbl::grblFrameAtHead(QRectF bound)
{
    qCDebug(lcDevice) << "frame around the head" << bound;
    if (!accepted || printing || transferBusy || jobHeldForUser())
        return;
    atHeadFrame = bound;
    atHeadWaiting = AtHead::Frame;
    grblInstructGetPos();
    headTimer->start(headTimeoutMs);
}

void LowerGrbl::headPositionArrived(const QString &state, bool havePosition, const QPointF &work)
{
    const AtHead what = atHeadWaiting;
    if (!havePosition)
        return;
    headTimer->stop();
    atHeadWaiting = AtHead::None;
    QList<GCodeBuffer> job = std::move(atHeadJob);
    atHeadJob.clear();
    if (state != QLatin1String("Idle")) {
        qCDebug(lcDevice) << "head position refused: the machine is" << state;
        sendStringToPanel(PanelLinkError, QLatin1String(DeviceLinkError::HeadMoving));
        return;
    }
    qCInfo(lcDevice) << "starting at the head:" << work;
    if (what == AtHead::Position) {
        sendStringToPanel(PanelHeadPosition, QStringLiteral("%1,%2").arg(panelNumberText(work.x()),
                                                                           panelNumberText(work.y())));
    } else if (what == AtHead::Job) {
        shiftJobRecords(job, work.x(), work.y());
        grblGcodePrint(std::move(job));
    } else {
        QRectF bound = atHeadFrame;
        bound.translate(work.x() * DesignUnitsPerMillimetre, work.y() * DesignUnitsPerMillimetre);
        frameAround(bound, &work);
    }
}

void LowerGrbl::headPositionMissing()
{
    if (atHeadWaiting == AtHead::None)
        return;
    const AtHead what = atHeadWaiting;
    dropHeldJobs();
    qCWarning(lcDevice) << "no position from the controller to start at" << int(what);
    sendStringToPanel(PanelLinkError, QLatin1String(DeviceLinkError::NoHeadPosition));
}

void LowerGrbl::dropHeldJobs()
{
    atHeadWaiting = AtHead::None;
    atHeadJob.clear();
    headTimer->stop();
    jobWaitsForConsent = false;
    jobAwaitingConsent.clear();
}

void LowerGrbl::grblSendLines(QList<QByteArray> lines, QList<int> sourceLines)
{
    qCDebug(lcDevice) << "job of file lines" << lines.size();
    if (!canStartJob())
        return;
    jobList.setLines(std::move(lines), std::move(sourceLines), dialect, airAssist);
    startJob();
}

void LowerGrbl::startJob()
{
    if (jobList.isEmpty()) {
        sendStringToPanel(PanelLinkError, QLatin1String(DeviceLinkError::EmptyJob));
        return;
    }
    printing = true;
    // A stop or pause held back during an earlier transfer belongs to that job.
    stopPending = false;
    pausePending = false;
    rejectedLines = 0;
    programEndSent = false;
    awaitingIdle = false;
    grblSetGcodeSize(jobList.total());
    if (overridesChanged && overridesApply()) {
        // Overrides outlive a job in the controller; each job starts at 100 %.
        writeToPort(GrblCommand::feedOverrideReset() + GrblCommand::powerOverrideReset());
        overridesChanged = false;
    }
    sendNumberToPanel(PanelOverridesAvailable, overridesApply() ? 1 : 0);
    if (packageMode) {
        gcode_send_set_storage();
    } else {
        grblWriteGcodeBuf();
        restartSilenceWatch();
    }
}

void LowerGrbl::grblSetGcodeSize(int size)
{
    progress.start(size);
    sentRecords = 0;
    qCInfo(lcDevice) << "job of" << size << "lines started";
}

// `count` more lines of the job are done (acknowledged by the controller).
void LowerGrbl::addSentRecords(int count)
{
    const int before = progress.doneLines();
    double percent = 0;
    if (progress.advance(count, &percent))
        sendNumberToPanel(PanelProgress, percent);
    // One summary per thousand lines instead of a line per reply.
    const int done = progress.doneLines();
    if (done / 1000 != before / 1000) {
        qCInfo(lcDevice) << "job:" << done << "of" << progress.totalLines() << "lines acknowledged";
        consoleLine(QStringLiteral("< %1 of %2 lines acknowledged").arg(done).arg(progress.totalLines()));
    }
}

void LowerGrbl::grblWriteGcodeBuf()
{
    if (packageMode || !printing || !streamRules.mayRefill(counter.available()))
        return;
    // One port write per refill: the lines of a refill leave together.
    QByteArray batch;
    int records = 0;
    while (!jobList.isEmpty()) {
        const QByteArray line = jobList.front();
        if (line.size() >= rxBufferSize - streamRules.reserve) {
            // It could never be sent; what went before is stopped as for a
            // rejected line rather than left to run without the rest.
            if (!batch.isEmpty() && linkState == 0)
                writeToPort(batch);
            stopJobAtRejectedLine(QLatin1String(DeviceLinkError::LineTooLong)
                                  + QStringLiteral("line %1").arg(jobList.frontNumber()));
            return;
        }
        if (!streamRules.lineFits(counter.available(), line.size()))
            break;
        counter.take(line, jobList.frontNumber());
        if (!programEndSent && (line.contains('M') || line.contains('m')) && GcodeFile::endsProgram(line))
            programEndSent = true;
        batch += line;
        jobList.pop();
        ++records;
    }
    if (!batch.isEmpty() && linkState == 0)
        writeToPort(batch);
    sentRecords += records;
}

// A job line was answered ("ok", or an error that does not stop the job).
void LowerGrbl::jobLineAnswered()
{
    addSentRecords(1);
    if (progress.doneLines() >= progress.totalLines() && jobList.isEmpty() && !awaitingIdle) {
        // Every line is answered. The controller's program-end message may
        // never come (no end line, or one it rejected): the job is also done
        // when the controller has run every line and stands idle.
        awaitingIdle = true;
        statusPollTick();
        pollTimer->start(pollIntervalMs);
    }
}

bool LowerGrbl::writeUncountedLine(const QByteArray &line)
{
    if (!counter.fits(line.size()) || linkState != 0) {
        qCDebug(lcDevice) << "no room for" << line;
        return false;
    }
    writeToPort(line);
    return true;
}

void LowerGrbl::gcode_send_set_storage()
{
    partNumber = 0;
    writeUncountedLine(JobPackage::storageRequest());
    // The controller asks for the first part; it must do so in time.
    send_timer_start();
    qCDebug(lcDevice) << "set storage=psram";
}

void LowerGrbl::gcode_send_compress_start()
{
    if (transferBusy) {
        qCDebug(lcDevice) << "file is sending";
        return;
    }
    if (!printing) {
        qCDebug(lcDevice) << "stop button has pressed";
        return;
    }
    sendNumberToPanel(PanelTransferStart, 1);
    transferBusy = true;
    send_timer_start();
    if (!gcode_compress_package()) {
        transferBusy = false;
        send_timer_stop();
    }
    qCDebug(lcDevice) << "package info sended";
}

bool LowerGrbl::gcode_compress_package()
{
    if (jobList.isEmpty())
        return false;
    JobPackage::Part part;
    const bool compressed = JobPackage::takePart(&jobList, &part);
    qCDebug(lcDevice) << "size:" << part.uncompressedSize;
    if (!compressed) {
        // A part that cannot be built cannot be sent; the rest of the job
        // would be meaningless without it.
        endJobWithError(QStringLiteral("compress error"));
        return false;
    }
    packageBuffer = part.payload;
    partRecords = part.records;
    ++partNumber;
    writeUncountedLine(JobPackage::announcement(partNumber, packageBuffer.size(), part.uncompressedSize));
    qCDebug(lcDevice) << "compress count " << partNumber << "compress done " << packageBuffer.size();
    return true;
}

void LowerGrbl::gcode_send_compress_package()
{
    if (packageBuffer.isEmpty())
        return;
    writeToPort(packageBuffer);
    qCDebug(lcDevice) << "file send done";
}

void LowerGrbl::gcode_send_compress_end()
{
    transferBusy = false;
    send_timer_stop();
    // The controller holds the part: its lines count as done.
    if (printing) {
        addSentRecords(partRecords);
        partRecords = 0;
    }
    if (jobList.isEmpty() && printing) {
        writeUncountedLine(JobPackage::transferDone());
        qCDebug(lcDevice) << "one package finished";
        // From here the controller runs the job; the silence watch follows it.
        restartSilenceWatch();
    } else if (printing) {
        // The controller must ask for the next part in time.
        send_timer_start();
    }
    sendNumberToPanel(PanelTransferDone, 1);
}

void LowerGrbl::reset_sending_status()
{
    qCWarning(lcDevice) << "sending out of time--------------";
    transferBusy = false;
    send_timer_stop();
    // A stop held back for the transfer ends the job as the user asked.
    const bool wasPrinting = printing && !stopPending;
    send_clear_buf();
    printing = false;
    // The reset leaves the controller ready for the next job whatever it
    // was waiting for; it also carries out a stop held back for the transfer.
    stopPending = false;
    pausePending = false;
    writeAndDrain(GrblCommand::softReset());
    restartSilenceWatch();
    // The rest of the job is gone; the user must know that it did not finish.
    if (wasPrinting)
        sendStringToPanel(PanelLinkError, QLatin1String(DeviceLinkError::PackageTimeout));
}

void LowerGrbl::endJobWithError(const QString &reason)
{
    qCWarning(lcDevice) << "job ended:" << reason;
    printing = false;
    awaitingIdle = false;
    transferBusy = false;
    send_timer_stop();
    send_clear_buf();
    restartSilenceWatch();
    sendStringToPanel(PanelLinkError, reason);
}

void LowerGrbl::stopJobAtRejectedLine(const QString &detail)
{
    qCWarning(lcDevice) << "job stopped:" << detail;
    // Hold first so nothing more moves, then reset so the buffered lines
    // after the rejected one are never run.
    writeToPort(GrblCommand::feedHold());
    writeAndDrain(GrblCommand::softReset());
    printing = false;
    awaitingIdle = false;
    send_clear_buf();
    restartSilenceWatch();
    sendStringToPanel(PanelLinkError, QLatin1String(DeviceLinkError::JobLineRejected) + detail);
    // The reset right after the hold stops the machine mid-move: GRBL
    // raises alarm 3 and the position may be lost.
    declareLocked(3);
}

void LowerGrbl::finishJob()
{
    const bool wasPrinting = printing;
    grblInstructOpenLaser(idlePower);
    grblInstructGetPos();
    if (wasPrinting) {
        // The controller ran the end of the program: every line is done.
        if (progress.doneLines() < progress.totalLines())
            addSentRecords(progress.totalLines() - progress.doneLines());
        if (rejectedLines > 0)
            sendStringToPanel(PanelLinkError, QLatin1String(DeviceLinkError::LinesRejected)
                                                  + QString::number(rejectedLines));
        qCInfo(lcDevice) << "job finished:" << progress.totalLines() << "lines," << rejectedLines << "rejected";
    }
    sendNumberToPanel(PanelPrintDone, 1);
    printing = false;
    awaitingIdle = false;
    send_clear_buf();
    restartSilenceWatch();
    pollTimer->start(pollIntervalMs);
    qCDebug(lcDevice) << "print done" << counter.available();
}

void LowerGrbl::send_timer_start()
{
    transferTimer->start(packageTimeoutMs);
}

void LowerGrbl::send_timer_stop()
{
    transferTimer->stop();
}

void LowerGrbl::check_stop_status()
{
    if (stopPending)
        grblInstructStop();
}

void LowerGrbl::check_pause_status()
{
    if (pausePending)
        grblInstructPause();
}

void LowerGrbl::send_clear_buf()
{
    jobList.clear();
    packageBuffer.clear();
    jobWaitsForSettings = false;
    jobAwaitingSettings.clear();
}

// A job waits on "ok"s, and an "ok" may rightly take as long as the slowest
// move in the planner, so its lateness proves nothing. A status query,
// though, is answered at once even with a full planner: silence after it means
// the controller is gone while the port stays open. A package in flight has
// its own time-out, an upgrade is paced by the controller, and a homing
// controller answers nothing at all until it is done.
bool LowerGrbl::silenceWatchApplies() const
{
    if (!accepted || !printing || firmware.inProgress() || homing || transferBusy)
        return false;
    if (packageMode)
        return jobList.isEmpty() && partNumber > 0;
    return !jobList.isEmpty() || counter.pendingCount() > 0 || awaitingIdle;
}

void LowerGrbl::restartSilenceWatch()
{
    silenceQueried = false;
    if (silenceWatchApplies())
        silenceTimer->start(silenceQuietMs);
    else
        silenceTimer->stop();
}

void LowerGrbl::silenceTimedOut()
{
    if (!silenceWatchApplies())
        return;
    if (!silenceQueried) {
        qCDebug(lcDevice) << "controller quiet, asking for its status";
        silenceQueried = true;
        grblInstructGetPos();
        silenceTimer->start(silenceAnswerMs);
        return;
    }
    const bool noise = unreadableLines > 0;
    qCWarning(lcDevice) << (noise ? "controller sends only unreadable replies: job ended"
                                  : "controller does not answer the status query: job ended");
    // The soft reset halts a controller that is only wedged (its laser may be
    // on) and frees the counted bytes of lines that will never be answered,
    // which would otherwise starve the next job.
    stopPending = false;
    pausePending = false;
    grblInstructStop();
    printing = false;
    awaitingIdle = false;
    send_clear_buf();
    sendStringToPanel(PanelLinkError,
                      QLatin1String(noise ? DeviceLinkError::UnreadableReplies : DeviceLinkError::StoppedAnswering));
}
