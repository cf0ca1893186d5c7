// The device link's life cycle, panel messages, settings, connection and
// identification. Commands, jobs and firmware upgrade live in their own
// lowergrbl_*.cpp files; the sending of a job is JobStreamer's.
#include "device/devicelog.h"
#include "device/lowergrbl.h"

#include "common/settingsindex.h"
#include "device/gcodefile.h"
#include "device/grblcodes.h"
#include "device/grblcommands.h"
#include "device/grblreply.h"

#include "device/serialtransport.h"

#include <QMetaEnum>
#include <QSettings>
#include <QtDebug>

#include <algorithm>
#include <cmath>

namespace {

// A reply line longer than this is not from a GRBL controller (their longest
// lines are well under 200 bytes); it is dropped instead of growing without end.
constexpr int MaxReplyLine = 4096;

} // namespace

LowerGrbl::LowerGrbl(QObject *parent)
    : LowerGrbl(new SerialTransport, nullptr, parent)
{
}

LowerGrbl::LowerGrbl(LinkTransport *transport, LinkClock *linkClock, QObject *parent)
    : QObject(parent)
    , ownClock(linkClock ? nullptr : new SystemClock)
    , clock(linkClock ? linkClock : ownClock.get())
    , port(transport)
{
    readSettings();

    // The transport moves to the link's thread with it.
    port->setParent(this);
    scanner = new Serial(port, clock, this);
    connect(port, &LinkTransport::errorOccurred, this, &LowerGrbl::serialErrorHandle);
    connect(port, &LinkTransport::readyRead, this, [this]() {
        if (readHandler)
            (this->*readHandler)();
        else
            port->readAll();
    });
    connect(scanner, &Serial::autoSendExhausted, this, &LowerGrbl::scanExhausted);

    streamer = new JobStreamer(*this, counter, clock, this);
    availableCheckTimer = clock->createTimer(this);
    connect(availableCheckTimer, &LinkTimer::timeout, this, &LowerGrbl::serialAvailableCheck);
    identifyTimer = clock->createTimer(this);
    identifyTimer->setSingleShot(true);
    connect(identifyTimer, &LinkTimer::timeout, this, &LowerGrbl::identificationTimedOut);
    homingTimer = clock->createTimer(this);
    homingTimer->setSingleShot(true);
    connect(homingTimer, &LinkTimer::timeout, this, &LowerGrbl::homingTimedOut);
    pollTimer = clock->createTimer(this);
    connect(pollTimer, &LinkTimer::timeout, this, &LowerGrbl::statusPollTick);
    headTimer = clock->createTimer(this);
    headTimer->setSingleShot(true);
    connect(headTimer, &LinkTimer::timeout, this, &LowerGrbl::headPositionMissing);
    qRegisterMetaType<QList<QByteArray>>("QList<QByteArray>");
    qRegisterMetaType<QList<int>>("QList<int>");

    softVersion = QVersionNumber(0, 0, 0);
    hardVersion = QVersionNumber(0, 0, 0);
}

LowerGrbl::~LowerGrbl()
{
    writeSettings();
    if (port->isOpen()) {
        // What was written (a stop above all) leaves before the port closes.
        for (int attempt = 0; attempt < 10 && port->bytesToWrite() > 0; ++attempt)
            port->waitForBytesWritten(100);
        port->close();
    }
}

void LowerGrbl::setPortListProvider(std::function<QStringList()> provider)
{
    scanner->setPortListProvider(std::move(provider));
}

void LowerGrbl::setScanIntervalForTest(int milliseconds)
{
    scanIntervalMs = milliseconds;
}

void LowerGrbl::setPackageTimeoutForTest(int milliseconds)
{
    streamer->setPackageTimeout(milliseconds);
}

void LowerGrbl::setSilenceTimeoutsForTest(int quietMs, int answerMs)
{
    streamer->setSilenceTimeouts(quietMs, answerMs);
}

void LowerGrbl::setHomingLimitForTest(int milliseconds)
{
    homingLimitMs = milliseconds;
}

void LowerGrbl::setStatusPollForTest(int milliseconds)
{
    pollIntervalMs = milliseconds;
}

// ---------------------------------------------------------------- settings

void LowerGrbl::readSettings()
{
    QSettings settings{QLatin1String(SettingsIndex::Organisation), QLatin1String(SettingsIndex::Application)};
    const QString group = QStringLiteral("lowerGrbl");
    settings.beginGroup(group);
    auto real = [&](const char *key) {
        return settings.value(QLatin1String(key), SettingsIndex::defaultValue(group, QLatin1String(key)))
            .toDouble();
    };
    areaWidth = real("areaWidth");
    areaHeight = real("areaHeight");
    maxLaserPowerValue = real("maxLaserPowerValue");
    machine.read(settings);
    auto flag = [&](const char *key) {
        return settings.value(QLatin1String(key), SettingsIndex::defaultValue(group, QLatin1String(key))).toBool();
    };
    dialect = ControllerDialect::of(flag("standardGrbl"));
    continueOnLineError = flag("continueOnLineError");
    airAssist = flag("airAssist");
    homeOnConnect = std::clamp(settings.value(QStringLiteral("homeOnConnect"), -1).toInt(), -1, 1);
    lastPort = settings.value(QStringLiteral("lastPort")).toString();
    settings.endGroup();
}

void LowerGrbl::writeSettings()
{
    QSettings settings{QLatin1String(SettingsIndex::Organisation), QLatin1String(SettingsIndex::Application)};
    settings.beginGroup(QStringLiteral("lowerGrbl"));
    settings.setValue(QStringLiteral("areaWidth"), areaWidth);
    settings.setValue(QStringLiteral("areaHeight"), areaHeight);
    settings.setValue(QStringLiteral("maxLaserPowerValue"), maxLaserPowerValue);
    machine.write(settings);
    settings.setValue(QStringLiteral("standardGrbl"), dialect.isStockGrbl());
    settings.setValue(QStringLiteral("continueOnLineError"), continueOnLineError);
    settings.setValue(QStringLiteral("airAssist"), airAssist);
    settings.setValue(QStringLiteral("homeOnConnect"), homeOnConnect);
    settings.setValue(QStringLiteral("lastPort"), lastPort);
    settings.endGroup();
    settings.sync();
}

// ---------------------------------------------------------- panel messages

void LowerGrbl::sendNumberToPanel(SetPanel panel, double value)
{
    emit sendPanelMessage(QStringList{panelMessageNumber(panel, value)});
}

void LowerGrbl::sendStringToPanel(SetPanel panel, const QString &value)
{
    emit sendPanelMessage(QStringList{panelMessageText(panel, value)});
}

void LowerGrbl::getPanelMessage(QStringList message)
{
    for (const QString &text : qAsConst(message))
        panelMessageAnalysis(text);
}

void LowerGrbl::panelMessageAnalysis(const QString &text)
{
    const QStringList fields = getNumbersFromStr(text);
    if (fields.isEmpty())
        return;
    bool codeOk = false;
    const int code = fields.at(0).toInt(&codeOk);
    if (!codeOk)
        return;
    // Every code below reads the value field; a message without it is ignored
    // (the connect button's value is not used, so it needs none).
    const bool hasValue = fields.size() >= 2;
    const QString valueField = hasValue ? fields.at(1) : QString();

    switch (code) {
    case LowerPrintPower:
        if (hasValue)
            qCDebug(lcDevice) << "print power" << valueField.toDouble();
        break;
    case LowerPrintSpeed:
        if (hasValue)
            qCDebug(lcDevice) << "speed print" << valueField.toDouble();
        break;
    case LowerLaserOpen:
        if (!hasValue)
            break;
        laserOn = valueField.toInt();
        qCDebug(lcDevice) << "open" << laserOn;
        if (laserOn == 1)
            grblInstructOpenLaser(idlePower);
        else
            grblInstructCloseLaser();
        break;
    case LowerIdlePower:
        if (!hasValue)
            break;
        idlePower = valueField.toDouble();
        if (laserOn == 1)
            grblInstructOpenLaser(idlePower);
        else
            grblInstructCloseLaser();
        qCDebug(lcDevice) << "idle power" << idlePower;
        break;
    case LowerHome:
        grblInstructWrite(GrblCommand::home(), true);
        break;
    case LowerMove:
        if (hasValue) {
            // Directions are 1 to 4; anything far outside must not reach the
            // integer conversion (1e300 has no int value).
            const double direction = valueField.toDouble();
            if (std::isfinite(direction) && std::fabs(direction) < 100)
                grblInstructMove(moveSpeed, moveDistance, static_cast<int>(direction));
        }
        break;
    case LowerMoveSpeed:
        if (!hasValue)
            break;
        moveSpeed = valueField.toDouble();
        qCDebug(lcDevice) << "speed idle" << moveSpeed;
        break;
    case LowerMoveDistance:
        if (!hasValue)
            break;
        moveDistance = valueField.toDouble();
        qCDebug(lcDevice) << "move distance" << moveDistance;
        break;
    case LowerAutoConnect:
        serialAutoConnect();
        break;
    case LowerConnectPort: {
        const QString port = panelMessageValueText(text).trimmed();
        if (!port.isEmpty())
            startScan(QStringList{port});
        break;
    }
    case LowerStopPrint:
        // The reset, when written, frees the controller's buffer (see writeAndDrain).
        grblInstructStop();
        qCDebug(lcDevice) << "stop print";
        break;
    case LowerPausePrint:
        if (hasValue) {
            if (valueField.toInt() != 0) {
                paused = true;
                grblInstructPause();
            } else {
                paused = false;
                grblInstructRestart();
            }
        }
        qCDebug(lcDevice) << "pause print";
        break;
    case LowerOtaUpgrade:
        grblOTAInit();
        break;
    case LowerGetCoord:
        grblInstructWrite(GrblCommand::statusQuery(), false);
        break;
    case LowerSetCoord:
        if (fields.size() >= 3) {
            const double x = fields.at(1).toDouble();
            const double y = fields.at(2).toDouble();
            grblInstructSetPos(moveSpeed, x, y);
            qCDebug(lcDevice) << "set coord" << x << y;
        }
        break;
    case LowerRunPara:
        grblInstructSetRunPara(panelMessageValueText(text));
        break;
    case LowerRestoreDefault:
        grblInstructWrite(GrblCommand::restoreDefaults(), true);
        break;
    case LowerLocTool:
        if (hasValue)
            grblInstructSetLocTool(valueField.toInt());
        break;
    case LowerRoller:
        if (hasValue) {
            const int index = valueField.toInt();
            grblInstructStepEx(index);
            qCDebug(lcDevice) << "roller index = " << index;
        }
        break;
    case LowerConsoleCommand:
        consoleCommand(panelMessageValueText(text));
        break;
    case LowerStandardGrbl:
        if (hasValue)
            dialect = ControllerDialect::of(valueField.toInt() != 0);
        break;
    case LowerContinueOnLineError:
        if (hasValue)
            continueOnLineError = valueField.toInt() != 0;
        break;
    case LowerAirAssist:
        if (hasValue)
            airAssist = valueField.toInt() != 0;
        break;
    case LowerTakeHeadPosition:
        if (accepted && !streamer->isBusy() && !jobHeldForUser()) {
            atHeadWaiting = AtHead::Position;
            grblInstructGetPos();
            headTimer->start(headTimeoutMs);
        }
        break;
    case LowerLaserModeAnswer:
        if (hasValue && jobWaitsForConsent) {
            QList<GCodeBuffer> held = std::move(jobAwaitingConsent);
            jobAwaitingConsent.clear();
            jobWaitsForConsent = false;
            if (valueField.toInt() == 1) {
                qCInfo(lcDevice) << "dynamic power with laser mode off: started as the user chose";
                startRecordsJob(std::move(held));
            } else {
                sendStringToPanel(PanelLinkError, QLatin1String(DeviceLinkError::LaserModeDeclined));
            }
        }
        break;
    case LowerHomeOnConnect:
        if (hasValue)
            homeOnConnect = std::clamp(valueField.toInt(), -1, 1);
        break;
    case LowerUnlock:
        grblInstructUnlock();
        break;
    case LowerFeedOverride:
    case LowerPowerOverride:
        if (hasValue)
            grblInstructOverride(code == LowerFeedOverride, valueField.toDouble());
        break;
    default:
        // Reserved codes and codes without a sender: nothing.
        break;
    }
}

// -------------------------------------------------------------- connection

void LowerGrbl::serialAutoConnect()
{
    startScan(QStringList());
}

// An empty `chosenPorts` scans the USB serial candidates; otherwise exactly
// the chosen port is tried, with the same identification.
void LowerGrbl::startScan(const QStringList &chosenPorts)
{
    QStringList candidates = chosenPorts;
    QStringList listed;
    if (chosenPorts.isEmpty()) {
        // The list the user chooses from holds every port the system has;
        // the automatic scan tries the port used last first, then the USB
        // serial ones (writing a reset to any other device is no scan).
        listed = scanner->listedPortNames();
        candidates = scanner->candidatePortNames();
        if (!lastPort.isEmpty() && (listed.contains(lastPort) || port->portExists(lastPort))) {
            candidates.removeAll(lastPort);
            candidates.prepend(lastPort);
            listed.removeAll(lastPort);
            listed.prepend(lastPort);
        }
    }
    QString panelText;
    for (const QString &name : qAsConst(listed))
        panelText += name + QLatin1Char(' ');
    if (listed.isEmpty() && chosenPorts.isEmpty())
        panelText = QStringLiteral("none");
    if (candidates.isEmpty()) {
        // Ports exist, but none that looks like a controller: the user picks one.
        if (!listed.isEmpty())
            sendStringToPanel(PanelLinkError, QLatin1String(DeviceLinkError::NoController));
    } else {
        // A new scan forgets the controller found before, and any job with it.
        serialAvailableCheckStop();
        identifyTimer->stop();
        pollTimer->stop();
        homingTimer->stop();
        homing = false;
        const bool jobEnded = accepted && streamer->isBusy();
        streamer->abandon();
        // The job dies with the old connection; the user must hear of it.
        if (jobEnded)
            sendStringToPanel(PanelLinkError, QLatin1String(DeviceLinkError::JobEndedByRescan));
        alarmSeen = false;
        unlockPending = false;
        accepted = false;
        infoRequested = false;
        infoAnswerStarted = false;
        dropHeldJobs();
        connectedPortName.clear();
        receiveBuffer.clear();
        discardingLongLine = false;
        port->close();
        routeReadsTo(&LowerGrbl::lowerBackInfoCheck);
        scanner->setAutoSend(GrblCommand::softReset(), scanIntervalMs);
        if (chosenPorts.isEmpty())
            scanner->startAutoSend();
        else
            scanner->startAutoSendOn(chosenPorts);
    }
    // A port chosen from the panel's list leaves that list as it is.
    if (chosenPorts.isEmpty())
        sendStringToPanel(PanelPortList, panelText);
}

void LowerGrbl::rememberPort(const QString &name)
{
    // Written at once: the next start tries this port first even after a crash.
    lastPort = name;
    QSettings settings{QLatin1String(SettingsIndex::Organisation), QLatin1String(SettingsIndex::Application)};
    settings.setValue(QStringLiteral("lowerGrbl/lastPort"), name);
}

void LowerGrbl::routeReadsTo(void (LowerGrbl::*handler)())
{
    readHandler = handler;
}

void LowerGrbl::serialAvailableCheckStart()
{
    availableCheckTimer->start(1000);
}

void LowerGrbl::serialAvailableCheckStop()
{
    availableCheckTimer->stop();
}

void LowerGrbl::serialAvailableCheck()
{
    if (!accepted)
        return;
    const QString name = connectedPortName;
    const bool present = port->portExists(name);
    if (present && port->isOpen())
        return;
    qCDebug(lcDevice) << "serial ckeck is null";
    serialErrorHandle(QSerialPort::ResourceError);
}

void LowerGrbl::serialErrorHandle(QSerialPort::SerialPortError error)
{
    if (error == QSerialPort::NoError)
        return;
    qCDebug(lcDevice) << "serial errhandle" << QMetaEnum::fromType<QSerialPort::SerialPortError>().valueToKey(error);
    switch (error) {
    case QSerialPort::ResourceError:
    case QSerialPort::PermissionError:
    case QSerialPort::ReadError:
        // A port whose peer vanished keeps raising read errors: close it.
        if (accepted) {
            linkLost();
        } else if (identifyTimer->isActive()) {
            identifyTimer->stop();
            infoRequested = false;
            receiveBuffer.clear();
            port->close();
            scanner->resumeAutoSend();
        } else if (port->isOpen()) {
            port->close();
        }
        break;
    default:
        break;
    }
}

void LowerGrbl::linkLost()
{
    const QString name = connectedPortName.isEmpty() ? port->portName() : connectedPortName;
    accepted = false;
    serialAvailableCheckStop();
    pollTimer->stop();
    homingTimer->stop();
    homing = false;
    if (port->isOpen())
        port->close();
    receiveBuffer.clear();
    // The job and any upgrade die with the link.
    streamer->abandon();
    paused = false;
    dropHeldJobs();
    firmware.abandon();
    if (!disconnectReported) {
        disconnectReported = true;
        sendStringToPanel(PanelDisconnected, name);
    }
}

void LowerGrbl::scanExhausted()
{
    if (!accepted)
        sendStringToPanel(PanelLinkError, QLatin1String(DeviceLinkError::NoController));
}

void LowerGrbl::identificationTimedOut()
{
    // A banner but no complete identification within the scan interval.
    qCDebug(lcDevice) << "identification timed out on" << port->portName();
    infoRequested = false;
    receiveBuffer.clear();
    port->close();
    scanner->resumeAutoSend();
}

void LowerGrbl::refuseController(const char *reason)
{
    // Told nothing more: the port is closed and the scan goes on.
    qCDebug(lcDevice) << "controller refused on" << port->portName() << reason;
    identifyTimer->stop();
    infoRequested = false;
    receiveBuffer.clear();
    port->close();
    sendStringToPanel(PanelLinkError, QLatin1String(DeviceLinkError::ControllerRefused));
    scanner->resumeAutoSend();
}

// ------------------------------------------------------------ reading lines

void LowerGrbl::appendReceived()
{
    QByteArray bytes = port->readAll();
    if (discardingLongLine) {
        const int lf = bytes.indexOf('\n');
        if (lf < 0)
            return;
        bytes.remove(0, lf + 1);
        discardingLongLine = false;
    }
    receiveBuffer += bytes;
}

bool LowerGrbl::takeLine(QByteArray *line)
{
    const int lf = receiveBuffer.indexOf('\n');
    if (lf < 0) {
        if (receiveBuffer.size() > MaxReplyLine) {
            qCWarning(lcDevice) << "reply line too long, dropped" << receiveBuffer.size();
            receiveBuffer.clear();
            discardingLongLine = true;
            sendStringToPanel(PanelLinkError, QLatin1String(DeviceLinkError::ReplyTooLong));
        }
        return false;
    }
    *line = receiveBuffer.left(lf + 1);
    receiveBuffer.remove(0, lf + 1);
    return true;
}

void LowerGrbl::lowerRead()
{
    appendReceived();
    QByteArray line;
    bool usable = false;
    while (readHandler == &LowerGrbl::lowerRead && takeLine(&line)) {
        // Only a complete reply the link understands shows the controller is
        // alive: endless bytes without a line feed, noise lines, and answers
        // that match no command waiting for one do not.
        const GrblReply::Kind kind = GrblReply::classify(GrblReply::decode(line));
        const bool answer = kind == GrblReply::Kind::Ok || kind == GrblReply::Kind::Error;
        const bool understood = kind != GrblReply::Kind::Other && (!answer || counter.pendingCount() > 0);
        if (understood) {
            usable = true;
            unreadableLines = 0;
        } else {
            ++unreadableLines;
        }
        grblBackInfoAnalysis(line);
    }
    if (usable)
        streamer->restartSilenceWatch();
}

void LowerGrbl::lowerBackInfoCheck()
{
    appendReceived();
    QByteArray line;
    while (readHandler == &LowerGrbl::lowerBackInfoCheck && takeLine(&line))
        identificationLine(line);
    // Lines after the accepted identification are ordinary replies.
    if (readHandler == &LowerGrbl::lowerRead && !receiveBuffer.isEmpty())
        lowerRead();
}

// ---------------------------------------------------------- identification

void LowerGrbl::identificationLine(const QByteArray &bytes)
{
    const QString line = GrblReply::decode(bytes).trimmed();
    if (line.isEmpty())
        return;
    qCDebug(lcDevice) << "lower back check serial read:" << line;

    if (line.contains(QLatin1String("Grbl"))) {
        scanner->stopAutoSend();
        consoleLine(QLatin1String("< ") + line);
        // A controller that boots while the port opens greets twice (its
        // start-up banner, then the answer to the reset). "$I" goes out once:
        // the controller reads it after the reset and answers it once, and
        // the link books exactly one answer for it. Only a reset that cut an
        // answer short asks for a new one.
        if (infoRequested && !infoAnswerStarted) {
            qCDebug(lcDevice) << "repeated banner: identification already asked for";
            return;
        }
        identifyTimer->start(scanIntervalMs);
        port->write(GrblCommand::buildInfo());
        infoRequested = true;
        infoAnswerStarted = false;
        streamer->setPackageMode(false);
        softVersion = QVersionNumber(0, 0, 0);
        hardVersion = QVersionNumber(0, 0, 0);
        return;
    }
    if (line.contains(QLatin1String("[VER:")) || line.contains(QLatin1String("[HARDVER:"))) {
        infoAnswerStarted = true;
        grblBackInfoAnalysis(bytes);
        return;
    }
    if (line.contains(QLatin1String("[OPT:"))) {
        int size = 0;
        if (!GrblReply::optBufferSize(line, &size)) {
            refuseController("option line without a buffer size");
            return;
        }
        // A stock GRBL board (chosen in the device settings) streams into
        // whatever buffer it announces.
        if (!dialect.acceptsReceiveBuffer(size)) {
            refuseController("receive buffer below 1024 bytes");
            return;
        }
        scanner->stopAutoSend();
        identifyTimer->stop();
        rxBufferSize = size;
        counter.reset(size);
        resetsWritten = 0;
        streamer->setReceiveBuffer(size, dialect.streamRules(size));
        if (!dialect.takesMakerCommands())
            streamer->setPackageMode(false);
        alarmSeen = false;
        powerRangeKnown = false;
        settingsDumpPending = false;
        infoRequested = false;
        infoAnswerStarted = false;
        unreadableLines = 0;
        // "$I" was written once, outside the counting; its "ok" is still to come.
        counter.take(GrblCommand::buildInfo());
        linkState = 0;
        routeReadsTo(&LowerGrbl::lowerRead);
        connectedPortName = port->portName();
        accepted = true;
        rememberPort(connectedPortName);
        disconnectReported = false;
        serialAvailableCheckStart();
        sendStringToPanel(PanelConnected, connectedPortName);
        grblConnectedRunInstruct();
    }
}

void LowerGrbl::grblConnectedRunInstruct()
{
    // A stock board may have no switches at all: by default it is homed
    // only when the user asks.
    const bool home = homeOnConnect < 0 ? convention().homesOnConnectByDefault() : homeOnConnect == 1;
    if (home)
        grblInstructWrite(GrblCommand::home(), true);
    grblInstructWrite(GrblCommand::settingsDump(), true);
    settingsDumpPending = true;
    // On a stock board the pointer laser waits for the board's $30.
    grblInstructOpenLaser(idlePower);
    pollTimer->start(pollIntervalMs);
}

// The "$$" dump is complete: the board's own values are known now.
void LowerGrbl::settingsDumpAnswered()
{
    settingsDumpPending = false;
    if (convention().powerRangeFromBoard())
        grblInstructOpenLaser(idlePower);
    if (!jobWaitsForSettings)
        return;
    jobWaitsForSettings = false;
    QList<GCodeBuffer> held = std::move(jobAwaitingSettings);
    jobAwaitingSettings.clear();
    streamer->dropJob();
    if (!powerRangeKnown) {
        streamer->restartSilenceWatch();
        sendStringToPanel(PanelLinkError, QLatin1String(DeviceLinkError::NoPowerRange));
        return;
    }
    beginRecordsJob(std::move(held));
}

// Jobs are refused while the machine is in alarm: its position may be lost
// and the controller takes no G-code until it is unlocked or homed.
bool LowerGrbl::machineLockedForJobs()
{
    if (!alarmSeen)
        return false;
    qCDebug(lcDevice) << "job refused: machine in alarm";
    sendStringToPanel(PanelLinkError, QLatin1String(DeviceLinkError::JobRefusedLocked));
    return true;
}

void LowerGrbl::declareLocked(int alarmCode)
{
    alarmSeen = true;
    unlockPending = false;
    sendStringToPanel(PanelAlarm, QStringLiteral("%1 %2").arg(alarmCode).arg(GrblCodes::alarmMeaning(alarmCode)));
}

// ------------------------------------------------------------ reply parser

void LowerGrbl::grblBackInfoAnalysis(const QByteArray &bytes)
{
    const QString line = GrblReply::decode(bytes);
    const GrblReply::Kind kind = GrblReply::classify(line);
    // During a job the replies are summarised (see addSentRecords), not logged
    // one by one; status reports answer the poll every second and would fill
    // the log of a machine left connected.
    const bool printing = streamer->isRunning();
    if (!printing && kind != GrblReply::Kind::Status)
        qCDebug(lcDevice) << "grbl analysis" << line.trimmed();
    if (kind != GrblReply::Kind::Status && (!printing || kind != GrblReply::Kind::Ok))
        consoleLine(QLatin1String("< ") + line.trimmed());

    switch (kind) {
    case GrblReply::Kind::Ok:
        answerReceived(true, line);
        if (unlockPending) {
            unlockPending = false;
            grblInstructWrite(GrblCommand::statusQuery(), false);
            grblInstructOpenLaser(idlePower);
        }
        break;
    case GrblReply::Kind::Error:
        answerReceived(false, line);
        break;
    case GrblReply::Kind::Transfer:
        transferMessage(line);
        break;
    case GrblReply::Kind::Message:
        controllerMessage(line);
        break;
    case GrblReply::Kind::Alarm:
        alarmReceived(line);
        break;
    case GrblReply::Kind::Setting:
        settingsLine(line);
        break;
    case GrblReply::Kind::Status:
        statusReport(line);
        break;
    case GrblReply::Kind::HelpBanner:
        controllerRestarted();
        if (paused) {
            grblInstructGetPos();
            grblInstructOpenLaser(idlePower);
        }
        break;
    case GrblReply::Kind::Other:
        if (line.contains(QLatin1String("[VER:"))) {
            softVersion = GrblReply::versionAfter(line, QStringLiteral("VER:"));
            qCDebug(lcDevice) << "soft version" << softVersion;
        } else if (line.contains(QLatin1String("[HARDVER:"))) {
            hardVersion = GrblReply::versionAfter(line, QStringLiteral("HARDVER:"));
            qCDebug(lcDevice) << "hardware version:" << hardVersion;
            const HardwareLine *row = hardwareLineOf(hardVersion);
            if (!row)
                break;
            if (row->packageMode)
                streamer->setPackageMode(true);
            if (hardVersion == QVersionNumber(3, 0, 0))
                qCDebug(lcDevice) << "firmware: kx2020 ble";
            sendStringToPanel(PanelHardwareVersion, QLatin1String(row->hardware));
            if (softVersion.segmentCount() == 0)
                qCDebug(lcDevice) << "firmware version error";
            if (softVersion < QVersionNumber::fromString(QLatin1String(row->newestFirmware))) {
                qCDebug(lcDevice) << row->modelWord << "newer firmware available";
                sendNumberToPanel(PanelOtaAvailable, 1);
            }
        }
        break;
    }
}

void LowerGrbl::controllerRestarted()
{
    // A soft reset empties the controller's buffer. One the link wrote was
    // booked when written, and what was written after it is still to be
    // answered; a reset of the controller's own leaves nothing pending.
    if (!accepted)
        return;
    if (resetsWritten > 0) {
        --resetsWritten;
        counter.resetConfirmed();
    } else {
        counter.reset(rxBufferSize);
    }
    unlockPending = false;
    homing = false;
    homingTimer->stop();
    pollQueries = 0;
    if (streamer->isBusy()) {
        streamer->abandon();
        sendStringToPanel(PanelLinkError, QLatin1String(DeviceLinkError::ControllerReset));
    }
}

void LowerGrbl::transferMessage(const QString &line)
{
    if (line.contains(QLatin1String("ask pack_info")))
        streamer->partAsked();
    else if (line.contains(QLatin1String("ask package")))
        streamer->payloadAsked();
    else if (line.contains(QLatin1String("receive package")))
        streamer->partReceived();
}

void LowerGrbl::controllerMessage(const QString &line)
{
    if (line.contains(QLatin1String("to unlock"))) {
        if (alarmSeen) {
            // After an alarm (a failed homing above all) unlocking is the
            // user's decision, never the link's.
            sendStringToPanel(PanelLinkError, QLatin1String(DeviceLinkError::StillLocked));
        } else {
            grblInstructUnlock();
            unlockPending = true;
        }
    } else if (line.contains(QLatin1String("Reset to continue")) || line.contains(QLatin1String("Check Door"))
               || line.contains(QLatin1String("Check Limits"))) {
        qCWarning(lcDevice) << "controller blocked:" << line.trimmed();
        sendStringToPanel(PanelLinkError, QLatin1String(DeviceLinkError::ControllerBlocked) + line.trimmed());
    } else if (line.contains(QLatin1String("Holded"))) {
        // nothing
    } else if (line.contains(QLatin1String("OTA OK"))) {
        firmware.setInProgress(true);
        grblOTAWriteBin(4096);
    } else if (line.contains(QLatin1String("OTA done"))) {
        firmware.setInProgress(false);
        sendNumberToPanel(PanelOtaDone, 1);
    } else if (line.contains(QLatin1String("Pgm End"))) {
        if (!streamer->isRunning()) {
            // The job already ended (it was answered in full and the
            // controller stood idle, or it was stopped).
            qCDebug(lcDevice) << "program end outside a job";
            return;
        }
        if (streamer->hasLinesLeft() && !streamer->takesPackages()) {
            // Lines follow the program end in the file: they run too, and
            // the job ends when the controller is idle after the last.
            return;
        }
        finishJob();
    }
}

void LowerGrbl::settingsLine(const QString &line)
{
    int number = 0;
    double value = 0;
    if (!GrblReply::settingLine(line, &number, &value))
        return;
    if (number == 30 && value > 0)
        powerRangeKnown = true;
    QList<QPair<int, double>> updates;
    machine.apply(number, value, &updates, convention());
    for (const auto &update : qAsConst(updates))
        sendNumberToPanel(static_cast<SetPanel>(update.first), update.second);
}

void LowerGrbl::statusReport(const QString &line)
{
    QString x;
    QString y;
    const bool fromPoll = pollQueries > 0;
    if (fromPoll)
        --pollQueries;
    if (GrblReply::statusPosition(line, &x, &y)) {
        // The periodic poll feeds the live position only; an asked-for
        // status fills the panel's position boxes as well.
        if (!fromPoll)
            sendStringToPanel(PanelPosition, QStringLiteral("value:x%1,y%2").arg(x, y));
        const QString live = x + QLatin1Char(',') + y;
        if (live != lastLivePosition) {
            lastLivePosition = live;
            sendStringToPanel(PanelLivePosition, live);
        }
    }
    QString overrides;
    if (GrblReply::statusOverrides(line, &overrides) && overrides != lastOverrides) {
        lastOverrides = overrides;
        sendStringToPanel(PanelOverride, overrides);
    }
    const QString state = GrblReply::statusState(line);
    if (!state.isEmpty() && state != lastMachineState) {
        lastMachineState = state;
        sendStringToPanel(PanelMachineState, state);
    }
    // The work offset comes only now and then; every report may carry it.
    QPointF work;
    const bool haveWork = GrblReply::statusWorkPosition(line, &workOffset, &work);
    if (atHeadWaiting != AtHead::None)
        headPositionArrived(state, haveWork, work);
    if (streamer->waitsForIdle() && state == QLatin1String("Idle") && counter.pendingCount() == 0)
        finishJob();
}

void LowerGrbl::answerReceived(bool ok, const QString &line)
{
    CharacterCounter::Pending answered;
    if (!counter.recoverOnce(&answered))
        qCDebug(lcDevice) << "answer with nothing pending";
    const bool homeAnswer = answered.text == GrblCommand::home();
    if (homeAnswer) {
        homing = false;
        homingTimer->stop();
        sendNumberToPanel(PanelHoming, 0);
    }
    if (answered.text == GrblCommand::settingsDump())
        settingsDumpAnswered();
    if (ok) {
        // Homed or unlocked: the user has dealt with the alarm.
        if ((homeAnswer || answered.text == GrblCommand::unlock()) && alarmSeen) {
            alarmSeen = false;
            sendNumberToPanel(PanelAlarmCleared, 1);
        }
        if (answered.jobLine > 0 && streamer->streamsLines())
            jobLineAnswered();
    } else {
        const int code = GrblCodes::replyCode(line);
        const QString detail = QStringLiteral("%1: error:%2 %3")
                                   .arg(QString::fromLatin1(answered.text).trimmed())
                                   .arg(code)
                                   .arg(GrblCodes::errorMeaning(code));
        if (homeAnswer && code == GrblCodes::HomingDisabled) {
            // A board without homing switches: nothing is wrong.
            qCDebug(lcDevice) << "homing is disabled on this controller";
        } else if (code == GrblCodes::UnsupportedCommand
                   && (GcodeFile::isFanLine(answered.text) || GcodeFile::isCoolantLine(answered.text))) {
            // Stock boards have no fan command, and a board built without
            // coolant has no air assist either: such lines are expected to fail.
            qCDebug(lcDevice) << "fan or coolant line rejected:" << answered.text.trimmed();
            if (answered.jobLine > 0 && streamer->streamsLines())
                jobLineAnswered();
        } else if (answered.jobLine > 0 && streamer->streamsLines()) {
            const QString where = QStringLiteral("line %1: ").arg(answered.jobLine) + detail;
            qCWarning(lcDevice) << "controller rejected" << where;
            if (continueOnLineError) {
                streamer->countRejectedLine();
                sendStringToPanel(PanelLinkError, QLatin1String(DeviceLinkError::ControllerError) + where);
                jobLineAnswered();
            } else {
                streamer->stopAtRejectedLine(where);
                return;
            }
        } else if (!answered.text.isEmpty() && answered.jobLine == 0 && !alarmSeen) {
            qCWarning(lcDevice) << "controller rejected" << detail;
            sendStringToPanel(PanelLinkError, QLatin1String(DeviceLinkError::CommandRejected) + detail);
        } else {
            qCDebug(lcDevice) << "error answer" << line.trimmed();
        }
    }
    streamer->refill();
}

void LowerGrbl::alarmReceived(const QString &line)
{
    const int code = GrblCodes::replyCode(line);
    const QString text = QStringLiteral("%1 %2").arg(code).arg(GrblCodes::alarmMeaning(code));
    qCWarning(lcDevice) << "controller alarm" << text;
    if (homing)
        sendNumberToPanel(PanelHoming, 0);
    homing = false;
    homingTimer->stop();
    declareLocked(code);
    if (streamer->isBusy()) {
        streamer->end();
        sendStringToPanel(PanelLinkError, QLatin1String(DeviceLinkError::JobAlarm)
                                              + QStringLiteral("ALARM:%1 %2").arg(code).arg(GrblCodes::alarmMeaning(code)));
    }
}

void LowerGrbl::homingTimedOut()
{
    if (!homing)
        return;
    qCWarning(lcDevice) << "homing did not finish in" << homingLimitMs << "ms";
    homing = false;
    writeAndDrain(GrblCommand::softReset());
    if (streamer->isRunning())
        streamer->dropJob();
    streamer->restartSilenceWatch();
    sendStringToPanel(PanelLinkError, QLatin1String(DeviceLinkError::HomingTimeout));
}

void LowerGrbl::statusPollTick()
{
    // The real-time "?" takes no room in the controller's buffer and gets no
    // "ok", so it never disturbs counted traffic; it must not fall into a
    // package or firmware payload, and a homing controller would not answer.
    if (!accepted || linkState != 0 || homing || streamer->isTransferring() || firmware.inProgress()
        || !port->isOpen())
        return;
    // A stored job runs on the controller alone; a streamed one is polled
    // too, for the overrides and position the controller reports.
    if (streamer->runsStoredJob())
        return;
    if (pollQueries > 2) {
        // Unanswered queries are taken as lost; they pile up no further.
        pollQueries = 0;
        return;
    }
    ++pollQueries;
    writeToPort(GrblCommand::statusQuery());
}

void LowerGrbl::consoleCommand(const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return;
    auto refuse = [this](const QString &why) {
        sendStringToPanel(PanelLinkError, QLatin1String(DeviceLinkError::ConsoleRefused) + why);
    };
    if (!accepted)
        return refuse(QStringLiteral("no controller connected"));
    if (streamer->isBusy() || firmware.inProgress())
        return refuse(QStringLiteral("a job is running"));
    if (text == QLatin1String("?") || text == QLatin1String("!") || text == QLatin1String("~")) {
        grblInstructWrite(text.toLatin1(), false);
        if (text == QLatin1String("?"))
            consoleLine(QLatin1String("> ?"));
        return;
    }
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u >= 0x80 || u < 0x20 || c == QLatin1Char('?') || c == QLatin1Char('!') || c == QLatin1Char('~'))
            return refuse(QStringLiteral("only plain G-code or '$' text can be sent as a line"));
    }
    if (!dialect.takesMakerCommands() && text.startsWith(QLatin1String("$@")))
        return refuse(QLatin1String(DeviceLinkError::NotOnStandardGrbl) + text);
    const QByteArray line = text.toLatin1() + '\n';
    if (!counter.fits(line.size()))
        return refuse(QStringLiteral("the controller's buffer is full"));
    grblInstructWrite(line, true);
}

void LowerGrbl::consoleLine(const QString &line)
{
    sendStringToPanel(PanelConsoleLine, line);
}
