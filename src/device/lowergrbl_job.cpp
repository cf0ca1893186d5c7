// Jobs on the link's side: whether one may start, what it waits for before
// its lines go out (the board's settings, the user, the head's position), and
// the streamer's start and end. The sending itself is JobStreamer's.
#include "common/designunits.h"
#include "device/devicelog.h"
#include "device/grblcommands.h"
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
    if (streamer->isBusy() || jobHeldForUser()) {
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
        if (!settingsDumpPending) {
            grblInstructWrite(GrblCommand::settingsDump(), true);
            settingsDumpPending = true;
        }
        streamer->awaitLines();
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
    JobQueue job;
    job.setRecords(std::move(records), dialect, machine.grbl_rpm_max, airAssist);
    startJob(std::move(job));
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
    if (!accepted || streamer->isBusy() || jobHeldForUser())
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
    JobQueue job;
    job.setLines(std::move(lines), std::move(sourceLines), dialect, airAssist);
    startJob(std::move(job));
}

void LowerGrbl::startJob(JobQueue job)
{
    if (job.isEmpty()) {
        sendStringToPanel(PanelLinkError, QLatin1String(DeviceLinkError::EmptyJob));
        return;
    }
    if (overridesChanged && overridesApply()) {
        // Overrides outlive a job in the controller; each job starts at 100 %.
        writeToPort(GrblCommand::feedOverrideReset() + GrblCommand::powerOverrideReset());
        overridesChanged = false;
    }
    sendNumberToPanel(PanelOverridesAvailable, overridesApply() ? 1 : 0);
    streamer->start(std::move(job));
}

// A job line was answered ("ok", or an error that does not stop the job).
void LowerGrbl::jobLineAnswered()
{
    if (streamer->lineAnswered()) {
        statusPollTick();
        pollTimer->start(pollIntervalMs);
    }
}

void LowerGrbl::finishJob()
{
    grblInstructOpenLaser(idlePower);
    grblInstructGetPos();
    streamer->finish();
    pollTimer->start(pollIntervalMs);
    qCDebug(lcDevice) << "print done" << counter.available();
}

void LowerGrbl::resetController()
{
    writeAndDrain(GrblCommand::softReset());
}

bool LowerGrbl::controllerAnswersQueries() const
{
    return accepted && !firmware.inProgress() && !homing;
}

void LowerGrbl::jobDropped()
{
    jobWaitsForSettings = false;
    jobAwaitingSettings.clear();
}
