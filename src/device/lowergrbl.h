#pragma once

#include "device/charactercounter.h"
#include "device/controllerdialect.h"
#include "device/firmwaretransfer.h"
#include "device/jobqueue.h"
#include "device/jobstreamer.h"
#include "device/linkclock.h"
#include "device/linktransport.h"
#include "device/machinesettings.h"
#include "device/panelmessage.h"
#include "device/serial.h"
#include "gcode/gcodebuffer.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QSerialPort>
#include <QStringList>
#include <QVersionNumber>

#include <functional>
#include <memory>

// The device link: owns the serial port to the engraver's controller, finds
// and identifies the controller, writes commands under GRBL character
// counting, hands jobs to its JobStreamer (which sends them as lines or as
// compressed packages), upgrades the firmware, and talks to the panels only
// through panel messages.
//
// It runs on a thread of its own: create it without a parent, moveToThread,
// and reach it only through queued signals (getPanelMessage, grblGcodePrint,
// grblFrameLoc). Delete it on its thread after the thread stops so that its
// settings group is written.
class LowerGrbl : public QObject, private StreamerLink
{
    Q_OBJECT
public:
    // Over a serial port, on the system's clock.
    explicit LowerGrbl(QObject *parent = nullptr);
    // Over `transport` (the link takes it over), on `clock` (not taken over;
    // it must outlive the link); no clock: the system's.
    LowerGrbl(LinkTransport *transport, LinkClock *clock, QObject *parent = nullptr);
    ~LowerGrbl() override;

    LinkTransport *transport() const { return port; }

    // For tests, set before the link is moved to its thread: the scan
    // candidates instead of the system's USB serial ports; the time each
    // candidate gets to answer (default 2500 ms); the package time-out
    // (default 50 000 ms); the silence a line-mode job tolerates before the
    // status query, and the wait for any answer after it (10 000 ms each).
    void setPortListProvider(std::function<QStringList()> provider);
    void setScanIntervalForTest(int milliseconds);
    void setPackageTimeoutForTest(int milliseconds);
    void setSilenceTimeoutsForTest(int quietMs, int answerMs);
    // The longest a homing cycle may take (default four minutes) and the
    // interval of the status poll while connected and idle (default 1000 ms).
    void setHomingLimitForTest(int milliseconds);
    void setStatusPollForTest(int milliseconds);

public slots:
    void getPanelMessage(QStringList message);
    void grblGcodePrint(QList<GCodeBuffer> g);
    // A G-code file's lines (each ending with "\n"), sent as written, with the
    // file line each came from (for messages).
    void grblSendLines(QList<QByteArray> lines, QList<int> sourceLines);
    void grblFrameLoc(QRectF bound);
    // A job, or a frame in design units, placed with its origin at (0, 0):
    // the link asks the controller where the head stands and moves it there
    // (a job keeps its own coordinates: nothing is left set in the controller).
    // The frame then takes the head back to that point.
    void grblGcodePrintAtHead(QList<GCodeBuffer> g);
    void grblFrameAtHead(QRectF bound);

    void serialAutoConnect();
    void serialErrorHandle(QSerialPort::SerialPortError error);
    void serialAvailableCheck();
    void lowerRead();
    void lowerBackInfoCheck();

signals:
    void sendPanelMessage(QStringList message);

private slots:
    void identificationTimedOut();
    void scanExhausted();
    void homingTimedOut();
    void statusPollTick();
    void headPositionMissing();

private:
    // Panel messages and settings.
    void panelMessageAnalysis(const QString &text);
    void sendNumberToPanel(SetPanel panel, double value) override;
    void sendStringToPanel(SetPanel panel, const QString &value) override;
    void readSettings();
    void writeSettings();

    // Connection.
    void startScan(const QStringList &chosenPorts);
    void routeReadsTo(void (LowerGrbl::*handler)());
    void rememberPort(const QString &name);
    void serialAvailableCheckStart();
    void serialAvailableCheckStop();
    void refuseController(const char *reason);
    void linkLost();
    bool takeLine(QByteArray *line);
    void appendReceived();

    // Identification and replies.
    void identificationLine(const QByteArray &line);
    void grblConnectedRunInstruct();
    void grblBackInfoAnalysis(const QByteArray &line);
    void transferMessage(const QString &line);
    void controllerMessage(const QString &line);
    void settingsLine(const QString &line);
    void statusReport(const QString &line);
    void controllerRestarted();
    void answerReceived(bool ok, const QString &line);
    void alarmReceived(const QString &line);
    void consoleCommand(const QString &text);
    void consoleLine(const QString &line);
    void settingsDumpAnswered();
    bool machineLockedForJobs();
    // Says why a new job cannot start (no link, another job, a locked machine); true when it can.
    bool canStartJob();
    void declareLocked(int alarmCode);
    MachineConvention convention() const { return dialect.convention(); }

    // Commands.
    qint64 writeToPort(const QByteArray &bytes) override;
    void writeAndDrain(const QByteArray &bytes);
    bool makerCommandAvailable(const char *what);
    bool grblInstructWrite(const QByteArray &bytes, bool counted);
    void grblRecoverOnceBytes();
    void grblInstructOpenLaser(double power);
    void grblInstructCloseLaser();
    void grblInstructMove(double speed, double distance, int direction);
    void grblInstructStop();
    void grblInstructRestart();
    void grblInstructPause();
    void grblInstructGetPos();
    void grblInstructSetPos(double speed, double x, double y);
    void grblInstructSetRunPara(const QString &text);
    void grblInstructSetLocTool(int n);
    void grblInstructStepEx(int n);
    void grblInstructUnlock();
    void grblInstructOverride(bool feed, double percent);
    // The frame program around `bound` (design units); with `returnTo`
    // (millimetres) the head goes back there at the end.
    void frameAround(const QRectF &bound, const QPointF *returnTo);
    bool overridesApply() const;

    // Jobs: the link admits them and the streamer sends them.
    void startJob(JobQueue job);
    void finishJob();
    void jobLineAnswered();
    // The job's last checks before its lines go out; it may wait for the user.
    void beginRecordsJob(QList<GCodeBuffer> records);
    void startRecordsJob(QList<GCodeBuffer> records);
    bool jobHeldForUser() const { return jobWaitsForConsent || atHeadWaiting != AtHead::None; }
    void headPositionArrived(const QString &state, bool havePosition, const QPointF &work);
    void dropHeldJobs();

    // What the streamer asks of the link.
    bool portWritable() const override { return linkState == 0; }
    void resetController() override;
    bool controllerAnswersQueries() const override;
    bool repliesUnreadable() const override { return unreadableLines > 0; }
    void askStatus() override { grblInstructGetPos(); }
    void stopController() override { grblInstructStop(); }
    void pauseController() override { grblInstructPause(); }
    void jobDropped() override;

    // Firmware upgrade.
    void grblOTAInit();
    void grblOTAWriteBin(int size);

    double areaWidth = 0;
    double areaHeight = 0;
    int laserOn = 0;
    double idlePower = 0;
    double moveSpeed = 0;
    double moveDistance = 0;
    double maxLaserPowerValue = 1000;
    QByteArray receiveBuffer;
    bool discardingLongLine = false;
    GrblMachineSettings machine;
    CharacterCounter counter;
    JobStreamer *streamer = nullptr;
    ControllerDialect dialect = ControllerDialect::makerBoard();
    // -1: as the board's convention says; 0 or 1: the user's choice.
    int homeOnConnect = -1;
    // The board's own $30 was read since it was accepted.
    bool powerRangeKnown = false;
    bool settingsDumpPending = false;
    // A job that waits for the board's $30 before it is scaled.
    QList<GCodeBuffer> jobAwaitingSettings;
    bool jobWaitsForSettings = false;
    // A dynamic-power job for a stock board with laser mode off, until the
    // user says whether to run it.
    QList<GCodeBuffer> jobAwaitingConsent;
    bool jobWaitsForConsent = false;
    // The board drives an air pump from its coolant output (M8/M9).
    bool airAssist = true;
    // A job or frame that starts where the head stands, until the
    // controller's next status report tells where that is.
    enum class AtHead { None, Job, Frame, Position };
    AtHead atHeadWaiting = AtHead::None;
    QList<GCodeBuffer> atHeadJob;
    QRectF atHeadFrame;
    LinkTimer *headTimer = nullptr;
    int headTimeoutMs = 5000;
    // The last work coordinate offset the controller reported ("WCO:").
    QPointF workOffset;
    // Identification: "$I" written for the current candidate, and part of
    // its answer seen.
    bool infoRequested = false;
    bool infoAnswerStarted = false;
    // Lines the link could not read since the last one it could.
    int unreadableLines = 0;
    bool continueOnLineError = false;
    bool homing = false;
    LinkTimer *homingTimer = nullptr;
    int homingLimitMs = 240000;
    bool alarmSeen = false;
    LinkTimer *pollTimer = nullptr;
    int pollIntervalMs = 1000;
    int pollQueries = 0;
    bool unlockPending = false;
    QVersionNumber softVersion;
    QVersionNumber hardVersion;
    QString connectedPortName;
    QString lastPort;
    std::unique_ptr<LinkClock> ownClock;
    LinkClock *clock = nullptr;
    LinkTransport *port = nullptr;
    Serial *scanner = nullptr;
    LinkTimer *availableCheckTimer = nullptr;
    LinkTimer *identifyTimer = nullptr;
    int scanIntervalMs = 2500;
    bool paused = false;
    int linkState = 2;
    // Soft resets written whose banner has not come back yet.
    int resetsWritten = 0;
    int rxBufferSize = 0;
    FirmwareTransfer firmware;
    bool accepted = false;
    QString lastLivePosition;
    QString lastMachineState;
    QString lastOverrides;
    bool overridesChanged = false;
    bool disconnectReported = false;
    void (LowerGrbl::*readHandler)() = nullptr;
};
