// The device link's write path (GRBL character counting) and its commands.
#include "device/devicelog.h"
#include "device/grblcommands.h"
#include "device/lowergrbl.h"

#include "device/linkclock.h"
#include <QtDebug>

qint64 LowerGrbl::writeToPort(const QByteArray &bytes)
{
    if (!port->isOpen())
        return -1;
    return port->write(bytes);
}

// For a reset that must reach the controller even when the port is closed or
// the program ends right afterwards: written and waited for.
void LowerGrbl::writeAndDrain(const QByteArray &bytes)
{
    if (!port->isOpen())
        return;
    if (bytes == GrblCommand::softReset() && accepted) {
        // Whatever was in flight is gone with the reset; the banner that
        // answers it must not drop what is written after it.
        counter.resetWritten(rxBufferSize);
        ++resetsWritten;
    }
    port->write(bytes);
    port->flush();
    for (int attempt = 0; attempt < 10 && port->bytesToWrite() > 0; ++attempt)
        port->waitForBytesWritten(100);
}

bool LowerGrbl::makerCommandAvailable(const char *what)
{
    if (dialect.takesMakerCommands())
        return true;
    qCDebug(lcDevice) << "not on a standard GRBL board:" << what;
    sendStringToPanel(PanelLinkError, QLatin1String(DeviceLinkError::NotOnStandardGrbl) + QLatin1String(what));
    return false;
}

bool LowerGrbl::grblInstructWrite(const QByteArray &bytes, bool counted)
{
    if (streamer->isTransferring()) {
        qCDebug(lcDevice) << "tsend" << bytes;
        return false;
    }
    // Real-time bytes are taken by the controller as they arrive and never
    // occupy its buffer, so a stop or a hold is never dropped for lack of room.
    // Only bytes that are written are counted: a booked answer that never
    // comes would shrink the buffer for good.
    const bool writable = linkState == 0 && accepted;
    const bool fits = counted ? writable && counter.take(bytes) : true;
    if (fits && writable) {
        if (bytes == GrblCommand::softReset()) {
            // Out before anything else happens: a stop that stays in the
            // port's buffer while the program exits leaves the machine burning.
            writeAndDrain(bytes);
        } else {
            writeToPort(bytes);
        }
        if (counted && bytes == GrblCommand::home()) {
            // Homing answers nothing until it is done, however long it takes.
            homing = true;
            homingTimer->start(homingLimitMs);
            streamer->restartSilenceWatch();
            sendNumberToPanel(PanelHoming, 1);
        }
        if (bytes != GrblCommand::statusQuery())
            consoleLine(QLatin1String("> ") + QString::fromLatin1(bytes).trimmed());
    }
    if (!fits)
        qCDebug(lcDevice) << "no room for" << bytes;
    if (!streamer->isRunning())
        qCDebug(lcDevice) << "fsend" << bytes;
    return true;
}

void LowerGrbl::grblRecoverOnceBytes()
{
    if (!counter.recoverOnce())
        qCDebug(lcDevice) << "answer with nothing pending";
}

void LowerGrbl::grblInstructOpenLaser(double power)
{
    if (laserOn == 0)
        return;
    // A stock board's laser range is its own $30, and nothing else.
    if (convention().powerRangeFromBoard() && !powerRangeKnown) {
        qCDebug(lcDevice) << "pointer laser waits for the board's $30";
        return;
    }
    const double fullPower = dialect.fullPower(maxLaserPowerValue, machine.grbl_rpm_max);
    const QList<QByteArray> lines = GrblCommand::openLaser(power, fullPower);
    for (const QByteArray &line : lines) {
        if (dialect.takesLine(line))
            grblInstructWrite(line, true);
    }
}

bool LowerGrbl::overridesApply() const
{
    // Real-time bytes would corrupt a package or firmware payload, and the
    // controller runs a stored job on its own.
    return accepted && linkState == 0 && !streamer->takesPackages() && !streamer->isTransferring()
           && !firmware.inProgress();
}

void LowerGrbl::grblInstructOverride(bool feed, double percent)
{
    if (!streamer->isRunning() || !overridesApply()) {
        qCDebug(lcDevice) << "override ignored: no line job runs";
        return;
    }
    const QByteArray bytes = GrblCommand::overrideBytes(feed, percent);
    qCDebug(lcDevice) << (feed ? "feed override" : "power override") << percent;
    writeToPort(bytes);
    overridesChanged = true;
    // The controller's status shows the override it took.
    grblInstructGetPos();
}

void LowerGrbl::grblInstructCloseLaser()
{
    const QList<QByteArray> lines = GrblCommand::closeLaser();
    for (const QByteArray &line : lines) {
        // Stock boards have no fan command (error:20).
        if (dialect.takesLine(line))
            grblInstructWrite(line, true);
    }
}

void LowerGrbl::grblInstructMove(double speed, double distance, int direction)
{
    const QByteArray line = GrblCommand::move(speed, distance, direction, convention().moveFeedFactor(machine.grbl_steps_per_mmX));
    if (!line.isEmpty())
        grblInstructWrite(line, true);
}

void LowerGrbl::grblInstructStop()
{
    if (grblInstructWrite(GrblCommand::softReset(), false)) {
        dropHeldJobs();
        homing = false;
        homingTimer->stop();
        streamer->stopped();
    } else {
        streamer->holdStop();
    }
}

void LowerGrbl::grblInstructRestart()
{
    grblInstructWrite(GrblCommand::cycleResume(), false);
}

void LowerGrbl::grblInstructPause()
{
    streamer->holdPause(!grblInstructWrite(GrblCommand::feedHold(), false));
}

void LowerGrbl::grblInstructGetPos()
{
    grblInstructWrite(GrblCommand::statusQuery(), false);
}

void LowerGrbl::grblInstructSetPos(double speed, double x, double y)
{
    grblInstructWrite(GrblCommand::setPosition(speed, x, y, convention().moveFeedFactor(machine.grbl_steps_per_mmX)), true);
}

void LowerGrbl::grblInstructSetRunPara(const QString &text)
{
    const QByteArray line =
        GrblCommand::runParameter(text, convention().speedToRate(1, machine.grbl_steps_per_mmX),
                                  convention().speedToRate(1, machine.grbl_steps_per_mmY));
    if (line.isEmpty()) {
        qCDebug(lcDevice) << "unknown machine setting" << text;
        return;
    }
    grblInstructWrite(line, true);
}

void LowerGrbl::grblInstructSetLocTool(int n)
{
    if (!makerCommandAvailable("pointer tool"))
        return;
    grblInstructWrite(GrblCommand::locTool(n), true);
}

void LowerGrbl::grblInstructStepEx(int n)
{
    if (!makerCommandAvailable("roller"))
        return;
    grblInstructWrite(GrblCommand::stepEx(n), true);
}

void LowerGrbl::grblInstructUnlock()
{
    grblInstructWrite(GrblCommand::unlock(), true);
}

void LowerGrbl::grblFrameLoc(QRectF bound)
{
    if (jobHeldForUser()) {
        qCDebug(lcDevice) << "frame refused: a job waits to start";
        return;
    }
    frameAround(bound, nullptr);
}

void LowerGrbl::frameAround(const QRectF &bound, const QPointF *returnTo)
{
    qCDebug(lcDevice) << "frame" << bound;
    grblInstructOpenLaser(idlePower);
    const QList<QByteArray> program = GrblCommand::frameProgram(
        bound, moveSpeed, convention().moveFeedFactor(machine.grbl_steps_per_mmX), returnTo);
    // All lines or none: half a frame would leave the head somewhere odd.
    int total = 0;
    for (const QByteArray &line : program)
        total += line.size();
    if (!streamer->isTransferring() && counter.fits(total)) {
        for (const QByteArray &line : program)
            grblInstructWrite(line, true);
    } else {
        qCDebug(lcDevice) << "frame program dropped: no room" << total;
    }
    grblInstructOpenLaser(idlePower);
}
