#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSerialPort>
#include <QStringList>

#include <memory>

class LinkClock;
class LinkTimer;
class MemoryTransport;
class PtyPair;

// Stands in for the engraver's controller on the far end of a serial line
// (usually one end of a PtyPair), so the device link can be tested against
// real serial I/O, or of a MemoryTransport, where it answers at once and its
// time (reply pace, homing) runs on the link's clock. It answers only what the
// link relies on:
//  - 0x18 soft reset: discards pending input, answers with the banner (and
//    the lock message while locked); while the state is "Run" or "Jog" (see
//    setStatus) it first raises ALARM:3 and comes back locked;
//  - "$I": [VER:], [HARDVER:] and [OPT:] lines, then "ok";
//  - every counted line gets exactly one "ok" or "error:N"; the real-time
//    bytes '?', '!', '~' and 0x18 get none; as real GRBL 1.1, a line it
//    cannot run gets an error: unknown word letter or G/M number error:20,
//    a malformed number error:2, a line over 80 characters error:11;
//  - alarms: "ALARM:N"; after a critical one (1, 2, 3) "[MSG:Reset to
//    continue]" and nothing but status answers until a soft reset, after
//    which it is locked; while locked G-code gets error:9;
//  - "$H": no answer at all (not even to '?') while homing, then "ok", or
//    ALARM:9 when told the switch is not found; with $22=0 error:5;
//  - '?': "<state|MPos:x,y,0.000|FS:0,0|Ov:feed,100,spindle>" (with
//    "|WCO:x,y,0.000" before "|FS" once a work offset is set);
//  - override bytes (0x90-0x94 feed, 0x99-0x9D spindle) change the
//    overrides within 10-200 %, as GRBL 1.1 does;
//  - "$$": one "$N=value" line per setting in ascending order, then "ok";
//    "$N=value" stores a setting, "$RST=*" restores the defaults;
//  - lock: "[MSG:'$H'|'$X' to unlock]"; "$X" or "$H" unlocks;
//  - job end: "[MSG:Pgm End]" after "M2"/"M30" or after "$@file@done";
//  - packages (hardware 3.0.0 / 4.0.0): "$@print@storage=psram", then per
//    part "ask pack_info" -> "$@file@name=partN.gzip@size=S@uncompress_size=U"
//    -> "ask package" -> S raw zlib bytes -> "receive package";
//  - firmware: "$@OTA=N" -> "ok", then "[MSG:OTA OK]" per 4096-byte block
//    and "[MSG:OTA done]" once N bytes arrived.
// Everything received is recorded for the test, and protocol violations are
// collected in errors() instead of being answered.
//
// Receive buffer: bytes of received lines that have not been answered yet
// occupy a buffer of Profile::bufferSize bytes, as in the real controller.
// Lines are worked through at the controller's own pace (replyDelayMs,
// holdLines()); a host that ever has more bytes outstanding than the buffer
// holds is recorded as overrun() (the bytes are kept, so the test sees the
// violation rather than its consequences).
class ControllerSubstitute : public QObject
{
    Q_OBJECT
public:
    struct Profile
    {
        QByteArray version = "1.1h";        // firmware, in "[VER:<version>,...]"
        QByteArray hardwareLine = "1.0.0";  // in "[HARDVER:<line>]"
        int bufferSize = 1024;              // announced as the 2nd number of "[OPT:"
        bool locked = false;                // starts in alarm; every banner is followed by the lock message
        QByteArray banner = "Grbl 1.1h ['$' for help]";
        bool bannerOnOpen = false;          // greet without waiting for 0x18
        int replyDelayMs = 0;               // time spent on each line; 0 answers at once
        bool autoProgramEnd = true;         // "[MSG:Pgm End]" after M2/M30 or "$@file@done"
        int firmwareBlockSize = 4096;       // bytes asked for with each "OTA OK"
        // A stock GRBL 1.1 board: no "[HARDVER:" line, M106/M107 rejected
        // with error:20 (set bufferSize to 128 to match it fully).
        bool stockGrbl = false;
        int homingMs = 0;                   // duration of a homing cycle
        // Booting while the port opens: the first reset is answered with the
        // start-up banner and then the reset's banner.
        bool doubleBannerOnFirstReset = false;
        // As the real firmware's serial buffer: bytes arriving while
        // bufferSize bytes wait unanswered are lost (see droppedBytes()),
        // instead of being kept and flagged as overrun().
        bool dropWhenFull = false;
    };

    enum class PackageFault {
        None,
        NeverAskPackage,     // after an announcement, never asks for the payload
        NeverConfirmPackage, // takes the payload but never says "receive package"
        NeverAskFirstPart,   // takes the storage request but never asks for a part
        SilentAfterPart,     // confirms a part, then falls silent instead of asking for the next
    };

    // Its pace and homing on `clock` (not taken over; it must outlive the
    // substitute); no clock: the system's.
    explicit ControllerSubstitute(const Profile &profile, LinkClock *clock = nullptr, QObject *parent = nullptr);
    explicit ControllerSubstitute(QObject *parent = nullptr);
    ~ControllerSubstitute() override;

    // Becomes the far end of `transport` (not taken over): it answers what
    // the link wrote each time takeFromLink() is called, and its replies
    // reach the link at once.
    void attach(MemoryTransport *transport);
    // Reads and answers what the link wrote since the last call; false when
    // it wrote nothing.
    bool takeFromLink();

    // Opens the substitute's end of the line (115200 8N1).
    bool open(const QString &devicePath);
    // Opens the pair's device end and remembers the pair, so that close()
    // can make the whole line vanish.
    bool open(PtyPair &pair);
    // The device vanishes: the port is closed, pending input is dropped and,
    // when opened through open(PtyPair &), the pair is ended so the link's
    // port is hung up like an unplugged USB device (its links disappear).
    void close();
    // Closes only the substitute's end; the link's end notices nothing (a pty
    // pair outlives one closed end) and the substitute can open it again.
    void closePort();
    bool isOpen() const;

    const Profile &profile() const { return m_profile; }

    // --- behaviour controls ---
    // A silent controller reads and drops everything and answers nothing.
    void setSilent(bool silent);
    bool isSilent() const { return m_silent; }
    // While held, received lines wait unanswered in the receive buffer.
    void holdLines(bool hold);
    // While held: works through the oldest waiting line only.
    void processOne();
    void setReplyDelay(int ms);
    void setAutoProgramEnd(bool on);
    // Answers the n-th counted line (1-based, in countedLines() order) with
    // "error:<code>" instead of "ok".
    void failLine(int countedLineNumber, int errorCode);
    void clearFailures() { m_failures.clear(); }
    // Raises "ALARM:<code>" when the n-th counted line is taken.
    void alarmAtLine(int countedLineNumber, int alarmCode);
    // Raises an alarm now, as GRBL does (see above).
    void raiseAlarm(int alarmCode);
    // The next homing cycle ends with ALARM:9 instead of "ok".
    void failNextHoming(bool fail) { m_failHoming = fail; }
    bool isHoming() const { return m_homing; }
    bool isAlarmBlocked() const { return m_alarmBlocked; }
    // Misbehaves in the package dialogue from part number `part` on.
    void setPackageFault(PackageFault fault, int part = 1);
    // Sends an unsolicited line; "\r\n" is appended.
    void sendLine(const QByteArray &line);
    // Writes bytes as they are, even while silent (a controller that babbles
    // without ever ending a line).
    void babble(const QByteArray &bytes);
    void endProgram();                  // "[MSG:Pgm End]"
    void lock();                        // locks and says so
    void setStatus(double x, double y, const QByteArray &state = "Idle");
    // A work coordinate offset (G54 set away from machine zero): status
    // reports then carry "|WCO:x,y,0.000" after the machine position.
    void setWorkOffset(double x, double y);
    void setSetting(int number, const QByteArray &value);
    QMap<int, QByteArray> settings() const { return m_settings; }
    static QMap<int, QByteArray> defaultSettings();
    // Forgets everything recorded so far (lines, program, counters, errors).
    void clearRecords();

    // --- what was received ---
    QList<QByteArray> countedLines() const { return m_countedLines; }
    // All G-code lines (counted lines not starting with '$'), each followed
    // by "\n", plus the decompressed text of every package, in arrival order.
    QByteArray programText() const { return m_programText; }
    QByteArray rawReceived() const { return m_rawReceived; }
    int bytesInFlight() const;
    // The link's greeting after connecting (everything up to its "$$") is
    // received and answered in full: what the link sends next is its own.
    bool greetingAnswered() const { return m_countedLines.contains("$$") && bytesInFlight() == 0; }
    int maxBytesInFlight() const { return m_maxBytesInFlight; }
    bool overrun() const { return m_overrun; }
    int realtimeCount(char byte) const { return m_realtimeCounts.value(byte); }
    // Every override byte received, in order, and the overrides in effect.
    QByteArray overrideBytes() const { return m_overrideBytes; }
    int feedOverride() const { return m_feedOverride; }
    int spindleOverride() const { return m_spindleOverride; }
    // Bytes lost because the receive buffer was full (Profile::dropWhenFull).
    int droppedBytes() const { return m_droppedBytes; }
    QByteArray firmwareReceived() const { return m_firmware; }
    int firmwareSize() const { return m_firmwareSize; }
    bool firmwareComplete() const { return m_firmwareComplete; }
    int packagesReceived() const { return m_packagesReceived; }
    QList<QByteArray> announcements() const { return m_announcements; }
    bool storageRequested() const { return m_storageRequested; }
    bool fileDoneReceived() const { return m_fileDone; }
    bool isLocked() const { return m_locked; }
    int programEnds() const { return m_programEnds; }
    QStringList errors() const { return m_errors; }

signals:
    void lineReceived(const QByteArray &line);
    void realtimeReceived(char byte);
    void packageReceived(int part);
    void firmwareCompleted();

private:
    enum class InputMode { Lines, PackagePayload, FirmwareBlock };

    void readIncoming();
    void takeIncoming(const QByteArray &bytes);
    void sendToLink(const QByteArray &bytes);
    void parseIncoming(const QByteArray &bytes);
    void takeRealtime(char byte);
    void takePayloadByte(const char *data, int size);
    void processQueuedLines();
    void scheduleProcessing();
    void processLine(const QByteArray &rawLine);
    void answerSystemCommand(const QByteArray &command);
    void handleStorageRequest(const QByteArray &command);
    void handleAnnouncement(const QByteArray &command);
    void finishPackage();
    void startFirmware(const QByteArray &command);
    void finishFirmwareBlock();
    void softReset();
    void writeRaw(const QByteArray &bytes);
    void reply(const QByteArray &line);
    void recordError(const QString &error);
    int gcodeErrorCode(const QByteArray &command) const;
    void finishHoming();
    void noteInFlight();

    Profile m_profile;
    QSerialPort m_port;
    PtyPair *m_pair = nullptr;
    MemoryTransport *m_memory = nullptr;
    std::unique_ptr<LinkClock> m_ownClock;
    LinkTimer *m_paceTimer = nullptr;

    bool m_silent = false;
    bool m_held = false;
    bool m_locked = false;
    bool m_autoProgramEnd = true;
    int m_replyDelayMs = 0;
    QHash<int, int> m_failures; // counted line number -> error code
    QHash<int, int> m_alarms;   // counted line number -> alarm code
    bool m_alarmBlocked = false; // critical alarm: nothing answered until reset
    bool m_homing = false;
    bool m_failHoming = false;
    LinkTimer *m_homingTimer = nullptr;
    PackageFault m_packageFault = PackageFault::None;
    int m_packageFaultPart = 1;
    double m_x = 0;
    double m_y = 0;
    bool m_hasWorkOffset = false;
    double m_wcoX = 0;
    double m_wcoY = 0;
    QByteArray m_state = "Idle";
    QMap<int, QByteArray> m_settings;

    // receive side
    InputMode m_mode = InputMode::Lines;
    QByteArray m_partialLine;
    QList<QByteArray> m_pendingLines; // complete lines, "\n" stripped

    // package dialogue
    int m_expectedPart = 1;
    int m_currentPart = 0;
    int m_payloadSize = 0;
    int m_uncompressedSize = 0;
    QByteArray m_payload;
    bool m_awaitingAnnouncement = false;

    // firmware
    int m_firmwareSize = 0;
    int m_blockRemaining = 0;
    bool m_firmwareComplete = false;

    // records
    QList<QByteArray> m_countedLines;
    QByteArray m_programText;
    QByteArray m_rawReceived;
    int m_maxBytesInFlight = 0;
    bool m_overrun = false;
    QHash<char, int> m_realtimeCounts;
    QByteArray m_overrideBytes;
    int m_feedOverride = 100;
    int m_spindleOverride = 100;
    int m_droppedBytes = 0;
    bool m_booted = false;
    QByteArray m_firmware;
    int m_packagesReceived = 0;
    QList<QByteArray> m_announcements;
    bool m_storageRequested = false;
    bool m_fileDone = false;
    int m_programEnds = 0;
    QStringList m_errors;
};
