#pragma once

#include <QByteArray>
#include <QPointF>
#include <QString>
#include <QVersionNumber>

// Reading the controller's reply lines. Pure functions; the link acts on them.
namespace GrblReply {

// Received bytes as text: UTF-8 up to the first NUL byte.
QString decode(const QByteArray &bytes);

enum class Kind {
    Ok,          // "ok"
    Error,       // "error:<number>"
    Transfer,    // contains "msg@printing"
    Message,     // "[MSG:...]"
    Alarm,       // "ALARM:<number>"
    Setting,     // "$<number>=<value>"
    Status,      // "<...MPos...>"
    HelpBanner,  // contains "['$' for help]"
    Other,
};

// The first rule that matches, in the order of the enumeration. Replies are
// taken only whole: "ok" alone, "error:" and "ALARM:" with a number, a
// message or status report with its closing bracket, "$<n>=<value>".
Kind classify(const QString &line);

// The "Ov:feed,rapid,spindle" field of a status report, as written.
bool statusOverrides(const QString &line, QString *overrides);

// The version after `tag` (e.g. "VER:") up to the first comma of the line, or
// to the end of the line when the comma is missing or stands before the tag.
QVersionNumber versionAfter(const QString &line, const QString &tag);

// The controller's receive-buffer size: the second number after "OPT:".
// False when the line has fewer than two numbers there.
bool optBufferSize(const QString &line, int *size);

// "$<n>=<v>": false unless the line holds exactly two numbers.
bool settingLine(const QString &line, int *number, double *value);

// The first two numbers of a status report, as written, for "value:x%1,y%2".
bool statusPosition(const QString &line, QString *x, QString *y);

// The head's position in work coordinates (those a job's G54 moves use) from
// a status report: "WPos:" as given, or "MPos:" less the work offset. A
// "WCO:" field updates `*workOffset` first (GRBL sends it only now and then,
// so the caller keeps it between reports). False without a position field.
bool statusWorkPosition(const QString &line, QPointF *workOffset, QPointF *work);

// The state word of a status report "<Idle|MPos:...>" ("Idle", "Run", "Hold",
// "Alarm", "Home", ...; a sub-state such as "Hold:0" gives "Hold"), or an
// empty string when the line is no status report.
QString statusState(const QString &line);

} // namespace GrblReply

// One hardware line of the maker's controllers: how jobs are sent to it and
// which firmware it should run.
struct HardwareLine
{
    const char *hardware;        // "[HARDVER:" version
    bool packageMode;            // jobs go as compressed packages
    const char *newestFirmware;  // below this an upgrade is offered
    const char *modelWord;       // for the diagnostic line of the notice
    const char *imageResource;
    int imageSize;
    const char *upgradeLine;     // diagnostic line when upgrading, or nullptr
    const char *currentLine;     // diagnostic line when the firmware is current
};

// The row of `hardware` (exact segment equality), or nullptr.
const HardwareLine *hardwareLineOf(const QVersionNumber &hardware);
