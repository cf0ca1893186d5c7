#pragma once

#include <QString>
#include <QStringList>

// The small text messages exchanged by the device panel, the item panel and the
// device link, always as "set:<code> value:<value>" strings in a QStringList.

// Device panel -> device link.
enum SetLower {
    LowerPrintPower = 0,
    LowerPrintSpeed = 1,
    LowerLaserOpen = 2,
    LowerIdlePower = 3,
    LowerHome = 4,
    LowerMove = 5,
    LowerMoveSpeed = 6,
    LowerMoveDistance = 7,
    LowerMaxLaser = 8,
    LowerAutoConnect = 9,
    LowerConnectPort = 10,
    LowerRefreshPorts = 11,
    LowerStartPrint = 12,
    LowerStopPrint = 13,
    LowerPausePrint = 14,
    LowerFrame = 15,
    LowerWorkWidth = 16,
    LowerWorkHeight = 17,
    // 18 is reserved and has no sender.
    LowerOtaUpgrade = 19,
    LowerGetCoord = 20,
    LowerSetCoord = 21,
    LowerRunPara = 22,
    LowerRestoreDefault = 23,
    LowerLocTool = 24,
    LowerRoller = 25,
    // A line typed into the controller console; sent only while no job runs.
    LowerConsoleCommand = 26,
    // Device setting: 1 for a stock GRBL 1.1 board (128-byte buffer, no
    // homing on connect, no packages, no "$@" commands, no fan lines), 0 for
    // the maker's controllers. Takes effect at the next connection.
    LowerStandardGrbl = 27,
    // Device setting: 1 to report a line the controller rejects mid-job and
    // go on; 0 (default) to stop the job at the first rejected line.
    LowerContinueOnLineError = 28,
    // Device setting: home when the link connects: 1 yes, 0 no, -1 as the
    // board's convention says (yes for the maker's hardware, no for stock boards).
    LowerHomeOnConnect = 29,
    // Unlock button of the alarm notice: "$X".
    LowerUnlock = 30,
    // Live overrides of a running job, in percent of the programmed value
    // (10 to 200): feed and laser power (spindle).
    LowerFeedOverride = 31,
    LowerPowerOverride = 32,
    // Device setting: 1 when the board drives an air pump from its coolant
    // output (jobs keep M8/M9), 0 when it has none (they are left out).
    LowerAirAssist = 33,
    // The user's answer to PanelLaserModeOff: 1 start the held job anyway,
    // 0 drop it.
    LowerLaserModeAnswer = 34,
    // Asks where the head stands now, for the user origin: answered with
    // PanelHeadPosition once the controller reports it standing still.
    LowerTakeHeadPosition = 35,
};

// Device link -> device panel.
enum SetPanel {
    PanelPortList = 0,
    PanelConnected = 1,
    PanelDisconnected = 2,
    PanelPrintPower = 3,
    PanelPrintSpeed = 4,
    PanelProgress = 5,
    PanelMoveSpeed = 6,
    PanelMoveDistance = 7,
    PanelMaxLaser = 8,
    PanelIdlePower = 9,
    PanelLaserOn = 10,
    PanelWorkWidth = 11,
    PanelWorkHeight = 12,
    PanelMaxSpeedX = 13,
    PanelMaxSpeedY = 14,
    PanelAccX = 15,
    PanelAccY = 16,
    PanelDirection = 17,
    PanelPrintDone = 18,
    PanelPosition = 19,
    PanelOtaProgress = 20,
    PanelOtaUpToDate = 21,
    PanelOtaError = 22,
    PanelOtaStarted = 23,
    PanelOtaDone = 24,
    PanelOtaAvailable = 25,
    PanelHardwareVersion = 26,
    PanelTransferStart = 29,
    PanelTransferDone = 30,
    // A job or the link failed in a way the user must hear about; the value is an
    // English explanation (see DeviceLinkError for the fixed texts).
    PanelLinkError = 31,
    // One line of controller traffic for the console: "> " + a line sent,
    // "< " + a line received.
    PanelConsoleLine = 32,
    // The controller's state word from its status report ("Idle", "Run",
    // "Hold", "Alarm", "Home", ...).
    PanelMachineState = 33,
    // An alarm the controller raised: "<code> <meaning>".
    PanelAlarm = 34,
    // The live machine position from a status report: "x,y" in millimetres.
    PanelLivePosition = 35,
    // The overrides the controller reports ("Ov:feed,rapid,spindle"), in percent.
    PanelOverride = 36,
    // Homing runs (1) or ended (0).
    PanelHoming = 37,
    // Live overrides can (1) or cannot (0) reach the running job.
    PanelOverridesAvailable = 38,
    // The machine left the alarm (unlocked or homed).
    PanelAlarmCleared = 39,
    // A job with dynamic power (M4) waits: the stock board reports laser
    // mode off ($32=0), where GRBL stops at every corner. The link holds the
    // job until LowerLaserModeAnswer.
    PanelLaserModeOff = 40,
    // The head's position in work coordinates, "x,y" in millimetres, in
    // answer to LowerTakeHeadPosition.
    PanelHeadPosition = 41,
};

// Device panel -> item property panel.
enum SetItemProperty {
    ItemPrintSpeed = 0,
    ItemPrintPower = 1,
    ItemHardwareVersion = 2,
};

// The explanations sent with PanelLinkError.
namespace DeviceLinkError {
inline constexpr const char NoController[] = "no controller answered";
inline constexpr const char ControllerRefused[] = "controller refused: receive buffer too small";
inline constexpr const char PackageTimeout[] = "package transfer timed out";
inline constexpr const char ControllerReset[] = "controller reset during the job";
inline constexpr const char ReplyTooLong[] = "overlong reply from the controller dropped";
inline constexpr const char ControllerError[] = "controller rejected a line: ";
inline constexpr const char LinkLost[] = "link lost during the job";
inline constexpr const char StoppedAnswering[] = "the controller stopped answering; the job was stopped";
// The job was stopped at a rejected line: followed by "line N: <text>: error:C <meaning>".
inline constexpr const char JobLineRejected[] = "the job was stopped: the controller rejected ";
// The job ran to its end with lines rejected along the way: followed by their count.
inline constexpr const char LinesRejected[] = "lines rejected by the controller during the job: ";
// A panel or console command was rejected: followed by "<text>: error:C <meaning>".
inline constexpr const char CommandRejected[] = "the controller rejected the command ";
// The controller raised an alarm during a job: followed by "ALARM:N <meaning>".
inline constexpr const char JobAlarm[] = "the job was stopped by an alarm: ";
// A message after which the controller takes nothing until the user acts:
// followed by the message, e.g. "[MSG:Reset to continue]".
inline constexpr const char ControllerBlocked[] = "the controller waits for the user: ";
// Homing did not end within its time limit; the controller was reset.
inline constexpr const char HomingTimeout[] = "homing did not finish in time; the controller was reset";
// After a failed homing the machine stays locked until the user unlocks or homes it.
inline constexpr const char StillLocked[] = "the machine is locked after an alarm: home it or unlock it";
// A job sent while the machine is in alarm.
inline constexpr const char JobRefusedLocked[] = "the job was not started: the machine is in alarm; home it or unlock it first";
// A stock board that did not report its maximum laser power ($30).
inline constexpr const char NoPowerRange[] = "the job was not started: the board did not report its maximum power ($30)";
// Only replies the link cannot read came while a job waited for answers.
inline constexpr const char UnreadableReplies[] = "the controller sent only unreadable replies; the job was stopped";
// A job was sent while another one runs.
inline constexpr const char JobRunning[] = "a job is already running";
// A job without a single line.
inline constexpr const char EmptyJob[] = "the job has no lines";
// A new connection ended the job that was running.
inline constexpr const char JobEndedByRescan[] = "the job was ended by a new connection";
// A line that can never fit the controller's receive buffer: followed by "line N".
inline constexpr const char LineTooLong[] = "a line is too long for the controller's receive buffer: ";
// The maker's "$@" commands (pointer tool, roller, firmware) on a stock board.
inline constexpr const char NotOnStandardGrbl[] = "not available on a standard GRBL board: ";
// The user chose not to run a dynamic-power job with laser mode off.
inline constexpr const char LaserModeDeclined[] = "the job was not started: laser mode ($32) is off";
// A job or frame to start at the head found no position to start from.
inline constexpr const char NoHeadPosition[] = "the job was not started: the controller did not report the head's position";
// A job or frame to start at the head while the head still moves.
inline constexpr const char HeadMoving[] = "the job was not started: the head is still moving";
// A console line refused: followed by the reason.
inline constexpr const char ConsoleRefused[] = "console command not sent: ";
} // namespace DeviceLinkError

// Splits a message into its number fields: every character other than a digit,
// '-', '+', '.', '?', '(' or ')' separates fields; empty fields are skipped.
// So "set:21 value:value:x12.5,y40" gives 21, 12.5 and 40.
QStringList getNumbersFromStr(const QString &text);

// Numbers in messages: printf %g with six significant digits.
QString panelNumberText(double value);

// "set:<code> value:<value>".
QString panelMessageText(int code, const QString &value);
QString panelMessageNumber(int code, double value);

// The text after the first "value:" of a message, or an empty string.
QString panelMessageValueText(const QString &message);
