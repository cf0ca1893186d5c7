#include "controllersubstitute.h"

#include "ptypair.h"

#include "device/linkclock.h"
#include "device/memorytransport.h"

#include <QDebug>
#include <QRegularExpression>

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace {

// The real-time reset byte; outside raw payload it acts wherever it falls in a line and never
// enters the queue.
constexpr char SoftReset = 0x18;

// The most the memory line hands over at once.
constexpr int MemoryPieceSize = 1024;

// GRBL's "G-code locked out during alarm or jog state".
constexpr int ErrorLocked = 9;
// GRBL's "invalid statement": unknown or malformed '$' command.
constexpr int ErrorInvalidStatement = 3;

// Sent by lock() and after any reset that leaves the controller locked.
const QByteArray LockMessage = "[MSG:'$H'|'$X' to unlock]";
const QByteArray ProgramEndMessage = "[MSG:Pgm End]";
// Lines this side sends in the package dialogue; the link's own side of it starts with $@print@ or
// $@file@.
const QByteArray AskPackInfo = "msg@printing ask pack_info";
const QByteArray AskPackage = "msg@printing ask package";
const QByteArray ReceivePackage = "msg@printing receive package";
const QByteArray ReceiveStorageMode = "msg@printing receive storage_mode";

// Status query, feed hold, cycle start and reset: in line mode these are taken out of the stream
// and never queued.
bool isRealtime(char byte)
{
    return byte == '?' || byte == '!' || byte == '~' || byte == SoftReset;
}

// GRBL 1.1's override bytes.
bool isOverride(char byte)
{
    const uchar b = uchar(byte);
    // 0x90 to 0x94 are the feed bytes, 0x99 to 0x9D the spindle bytes; takeRealtime indexes both
    // ranges the same way.
    return (b >= 0x90 && b <= 0x94) || (b >= 0x99 && b <= 0x9D);
}

bool isProgramEnd(const QByteArray &command)
{
    // M2 and M30 with any leading zeros, in either case.
    static const QRegularExpression end(QStringLiteral("^M0*(2|30)$"));
    // Uppercasing and dropping spaces first makes "m 02" match as M2, while "M300" still fails
    // because nothing may follow the 30.
    QByteArray word = command.toUpper();
    word.replace(' ', QByteArray());
    return end.match(QString::fromLatin1(word)).hasMatch();
}

// Only these two hardware lines accept the storage request; any other makes handleStorageRequest
// record an error and stop.
bool takesPackages(const QByteArray &hardwareLine)
{
    return hardwareLine == "3.0.0" || hardwareLine == "4.0.0";
}

QString byteText(char byte)
{
    // Two lowercase hex digits for error texts: a byte of value 7 prints as 0x07.
    return QStringLiteral("0x%1").arg(uint(uchar(byte)), 2, 16, QLatin1Char('0'));
}

} // namespace

// The initial lock, auto program end and reply delay are copied out of the profile so tests can
// change them later without touching m_profile.
ControllerSubstitute::ControllerSubstitute(const Profile &profile, LinkClock *clock, QObject *parent)
    : QObject(parent)
    , m_profile(profile)
    , m_ownClock(clock ? nullptr : new SystemClock)
    , m_locked(profile.locked)
    , m_autoProgramEnd(profile.autoProgramEnd)
    , m_replyDelayMs(profile.replyDelayMs)
    , m_settings(defaultSettings())
{
    // Without a given clock, m_ownClock supplies the timers; a given clock stays the caller's and
    // must outlive this object.
    LinkClock *time = clock ? clock : m_ownClock.get();
    m_paceTimer = time->createTimer(this);
    m_paceTimer->setSingleShot(true);
    // Each tick answers at most one line and then rearms through scheduleProcessing, so a reply
    // delay of d ms answers one line per d ms. The conditions are checked again because a hold,
    // silence or homing can begin while the timer runs.
    connect(m_paceTimer, &LinkTimer::timeout, this, [this] {
        if (!m_pendingLines.isEmpty() && !m_held && !m_silent && !m_homing)
            processLine(m_pendingLines.takeFirst());
        scheduleProcessing();
    });
    // Only the serial path is driven by readyRead; the memory path is driven by takeFromLink.
    connect(&m_port, &QSerialPort::readyRead, this, &ControllerSubstitute::readIncoming);
    m_homingTimer = time->createTimer(this);
    m_homingTimer->setSingleShot(true);
    connect(m_homingTimer, &LinkTimer::timeout, this, &ControllerSubstitute::finishHoming);
}

ControllerSubstitute::ControllerSubstitute(QObject *parent)
    : ControllerSubstitute(Profile(), nullptr, parent)
{
}

ControllerSubstitute::~ControllerSubstitute()
{
    // The pair belongs to the test; only this end is closed.
    closePort();
}

// Switches to the in-memory link. m_memory is set after closePort, which clears it, and from then
// on bytes arrive only when a test calls takeFromLink.
void ControllerSubstitute::attach(MemoryTransport *transport)
{
    closePort();
    m_pair = nullptr;
    m_memory = transport;
}

// Returns false with no transport or nothing written, so a test can loop on it until the link is
// quiet.
bool ControllerSubstitute::takeFromLink()
{
    if (!m_memory)
        return false;
    const QByteArray bytes = m_memory->takeWritten();
    if (bytes.isEmpty())
        return false;
    takeIncoming(bytes);
    return true;
}

bool ControllerSubstitute::open(const QString &devicePath)
{
    closePort();
    m_pair = nullptr;
    m_port.setPortName(devicePath);
    m_port.setBaudRate(QSerialPort::Baud115200);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    // 115200 baud, 8N1, no flow control.
    if (!m_port.open(QIODevice::ReadWrite)) {
        qWarning() << "ControllerSubstitute: cannot open" << devicePath << m_port.errorString();
        return false;
    }
    // With bannerOnOpen, a reset right after opening sends the banner, as a board does when it is
    // connected.
    if (m_profile.bannerOnOpen)
        softReset();
    return true;
}

bool ControllerSubstitute::open(PtyPair &pair)
{
    if (!open(pair.devicePath()))
        return false;
    // Set only after a successful open, so close() closes the pair only when this end opened it.
    m_pair = &pair;
    return true;
}

void ControllerSubstitute::close()
{
    closePort();
    if (m_pair)
        m_pair->close();
    m_pair = nullptr;
}

// Detaches both links and returns the receiver to line mode with no partial or queued line; lock
// state, settings and records stay as they are.
void ControllerSubstitute::closePort()
{
    m_paceTimer->stop();
    if (m_port.isOpen())
        m_port.close();
    m_memory = nullptr;
    m_mode = InputMode::Lines;
    m_partialLine.clear();
    m_pendingLines.clear();
}

bool ControllerSubstitute::isOpen() const
{
    return m_port.isOpen() || m_memory;
}

void ControllerSubstitute::setSilent(bool silent)
{
    // While silent, received bytes are only added to m_rawReceived and nothing is sent. Ending
    // silence resumes only the lines queued before it, because bytes received meanwhile were never
    // parsed.
    m_silent = silent;
    if (silent)
        m_paceTimer->stop();
    else
        scheduleProcessing();
}

void ControllerSubstitute::holdLines(bool hold)
{
    // Lines keep queuing and real-time bytes are still answered; only the answering of queued
    // lines waits.
    m_held = hold;
    if (hold)
        m_paceTimer->stop();
    else
        scheduleProcessing();
}

void ControllerSubstitute::processOne()
{
    // Answers one queued line regardless of hold, silence or homing, which lets a test step
    // through a held queue.
    if (!m_pendingLines.isEmpty())
        processLine(m_pendingLines.takeFirst());
}

void ControllerSubstitute::setReplyDelay(int ms)
{
    // A negative delay counts as zero, which means immediate answers.
    m_replyDelayMs = std::max(0, ms);
}

void ControllerSubstitute::setAutoProgramEnd(bool on)
{
    m_autoProgramEnd = on;
}

void ControllerSubstitute::failLine(int countedLineNumber, int errorCode)
{
    // Line numbers count from 1 in m_countedLines, which excludes package-dialogue lines and
    // restarts only in clearRecords. The table itself survives resets and clearRecords.
    m_failures.insert(countedLineNumber, errorCode);
}

void ControllerSubstitute::alarmAtLine(int countedLineNumber, int alarmCode)
{
    // At a number that also has a failure, the alarm wins, because processLine checks alarms
    // first.
    m_alarms.insert(countedLineNumber, alarmCode);
}

void ControllerSubstitute::raiseAlarm(int alarmCode)
{
    // As GRBL: the alarm, and for a hard or soft limit during motion or a
    // reset while moving, the demand for a reset; from then on lines wait
    // unanswered until the reset.
    m_locked = true;
    m_state = "Alarm";
    reply("ALARM:" + QByteArray::number(alarmCode));
    // Codes 1 to 3 block every further line until softReset clears m_alarmBlocked. Other codes
    // only lock, so G-code gets error 9 while $ commands are still answered.
    if (alarmCode >= 1 && alarmCode <= 3) {
        m_alarmBlocked = true;
        reply("[MSG:Reset to continue]");
    }
}

void ControllerSubstitute::finishHoming()
{
    // Ends a delayed $H: a requested failure raises alarm 9 and leaves the machine locked,
    // otherwise the $H gets its late ok. Either way, lines queued during homing then resume.
    m_homing = false;
    if (m_failHoming) {
        m_failHoming = false;
        raiseAlarm(9);
    } else {
        m_locked = false;
        m_state = "Idle";
        reply("ok");
    }
    scheduleProcessing();
}

// Reads word by word: a letter, then a run of digits, signs, dots and spaces taken as one number.
// "G1 X10 Y-2.5" gives 0, "G5" gives 20 (unknown command), "X" alone gives 2 (no number), and more
// than 80 characters gives 11.
int ControllerSubstitute::gcodeErrorCode(const QByteArray &command) const
{
    // GRBL 1.1's line buffer holds 80 characters.
    if (command.size() > 80)
        return 11;
    static const QByteArray letters = "GMXYZFSPIJKRNTL";
    static const QList<double> gCodes = {0, 1, 2, 3, 4, 10, 17, 18, 19, 20, 21, 28, 28.1, 30, 30.1, 38.2, 38.3,
                                         38.4, 38.5, 40, 43.1, 49, 53, 54, 55, 56, 57, 58, 59, 61, 80, 90, 90.1,
                                         91, 91.1, 92, 92.1, 93, 94};
    // M106 and M107 are accepted only for profiles that are not stock GRBL.
    QList<int> mCodes = {0, 1, 2, 3, 4, 5, 7, 8, 9, 30};
    if (!m_profile.stockGrbl)
        mCodes << 106 << 107;
    int i = 0;
    while (i < command.size()) {
        const char letter = char(toupper(command.at(i)));
        if (letter == ' ') {
            ++i;
            continue;
        }
        if (!letters.contains(letter))
            return 20;
        int j = i + 1;
        // Spaces are swallowed into the number, so "X1 0" reads as X10 and "G 1" as G1.
        while (j < command.size() && (isdigit(uchar(command.at(j))) || command.at(j) == '.' || command.at(j) == '-'
                                      || command.at(j) == '+' || command.at(j) == ' '))
            ++j;
        QByteArray number = command.mid(i + 1, j - i - 1);
        number.replace(' ', QByteArray());
        bool ok = false;
        const double value = number.toDouble(&ok);
        if (!ok)
            return 2;
        // Command numbers are small; anything else is no command GRBL knows.
        if (letter == 'G' && (number.size() > 6 || !gCodes.contains(value)))
            return 20;
        // M values must be whole numbers, so M3.5 is rejected even though 3 is known.
        if (letter == 'M' && (number.size() > 6 || value != int(value) || !mCodes.contains(int(value))))
            return 20;
        i = j;
    }
    return 0;
}

void ControllerSubstitute::setPackageFault(PackageFault fault, int part)
{
    // The chosen fault applies to every part numbered at or above `part`.
    m_packageFault = fault;
    m_packageFaultPart = part;
}

void ControllerSubstitute::sendLine(const QByteArray &line)
{
    reply(line);
}

void ControllerSubstitute::endProgram()
{
    // Counted, so a test can check how often the end of a program was reported.
    ++m_programEnds;
    reply(ProgramEndMessage);
}

void ControllerSubstitute::lock()
{
    m_locked = true;
    reply(LockMessage);
}

void ControllerSubstitute::setStatus(double x, double y, const QByteArray &state)
{
    // Only sets what a '?' report shows; no motion is simulated.
    m_x = x;
    m_y = y;
    m_state = state;
}

void ControllerSubstitute::setWorkOffset(double x, double y)
{
    // Status reports carry a WCO field from then on.
    m_hasWorkOffset = true;
    m_wcoX = x;
    m_wcoY = y;
}

void ControllerSubstitute::setSetting(int number, const QByteArray &value)
{
    // New numbers may be added too, and a later $N= then accepts them.
    m_settings.insert(number, value);
}

// Setting 22 is 1 in these defaults, so $H is accepted until a test sets it to "0".
QMap<int, QByteArray> ControllerSubstitute::defaultSettings()
{
    // A laser engraver's usual GRBL 1.1 values, 80 steps per millimetre.
    return {
        {0, "10"},        {1, "25"},        {2, "0"},         {3, "0"},
        {4, "0"},         {5, "0"},         {6, "0"},         {10, "1"},
        {11, "0.010"},    {12, "0.002"},    {13, "0"},        {20, "0"},
        {21, "0"},        {22, "1"},        {23, "0"},        {24, "25.000"},
        {25, "500.000"},  {26, "250"},      {27, "1.000"},    {30, "1000"},
        {31, "0"},        {32, "1"},        {100, "80.000"},  {101, "80.000"},
        {102, "250.000"}, {110, "6000.000"}, {111, "6000.000"}, {112, "500.000"},
        {120, "500.000"}, {121, "500.000"}, {122, "10.000"},  {130, "400.000"},
        {131, "400.000"}, {132, "200.000"},
    };
}

void ControllerSubstitute::clearRecords()
{
    // Resets only what tests inspect, not the controller state or the failure and alarm tables.
    // Emptying m_countedLines restarts line numbering.
    m_countedLines.clear();
    m_programText.clear();
    m_rawReceived.clear();
    // Restarts at what is already queued rather than at zero, so the maximum never reads below the
    // current load.
    m_maxBytesInFlight = bytesInFlight();
    m_overrun = false;
    m_realtimeCounts.clear();
    m_overrideBytes.clear();
    m_droppedBytes = 0;
    m_firmware.clear();
    m_packagesReceived = 0;
    m_announcements.clear();
    m_programEnds = 0;
    m_errors.clear();
}

int ControllerSubstitute::bytesInFlight() const
{
    // The partial line plus each queued line with its newline: queued "G1" and "M5" with a partial
    // "G0" give 3 + 3 + 2 = 8 bytes.
    int bytes = m_partialLine.size();
    for (const QByteArray &line : m_pendingLines)
        bytes += line.size() + 1;
    return bytes;
}

// --- receiving ---

void ControllerSubstitute::babble(const QByteArray &bytes)
{
    // Goes straight to the link, so unlike reply it is sent even while silent.
    sendToLink(bytes);
}

void ControllerSubstitute::readIncoming()
{
    takeIncoming(m_port.readAll());
}

void ControllerSubstitute::takeIncoming(const QByteArray &bytes)
{
    // Recorded before the silence check, so a silent controller still shows what it was sent.
    m_rawReceived += bytes;
    if (m_silent)
        return;
    parseIncoming(bytes);
    noteInFlight();
    scheduleProcessing();
}

void ControllerSubstitute::parseIncoming(const QByteArray &bytes)
{
    const char *data = bytes.constData();
    const int size = bytes.size();
    int i = 0;
    while (i < size) {
        if (m_mode != InputMode::Lines) {
            // Raw payload: taken whole, real-time bytes included.
            const int wanted = m_mode == InputMode::PackagePayload
                                   ? m_payloadSize - m_payload.size()
                                   : m_blockRemaining;
            // A transfer may end inside a buffer: a 10-byte package arriving in a 15-byte read
            // takes 10 bytes, finishPackage returns to line mode, and the last 5 bytes are parsed
            // as commands.
            const int taken = std::min(wanted, size - i);
            takePayloadByte(data + i, taken);
            i += taken;
            continue;
        }
        const char byte = data[i++];
        // Real-time bytes bypass the full-buffer check, so they are never dropped.
        if (isRealtime(byte) || isOverride(byte)) {
            takeRealtime(byte);
        } else if (m_profile.dropWhenFull && bytesInFlight() >= m_profile.bufferSize) {
            // The serial buffer is full: the byte is lost, as on the real board.
            ++m_droppedBytes;
            m_overrun = true;
        } else if (byte == '\n') {
            m_pendingLines.append(m_partialLine);
            m_partialLine.clear();
        } else if (uchar(byte) >= 0x80 || (uchar(byte) < 0x20 && byte != '\r' && byte != '\t')) {
            recordError(QStringLiteral("unexpected byte %1 in a command line").arg(byteText(byte)));
        } else {
            m_partialLine.append(byte);
        }
    }
}

void ControllerSubstitute::takeRealtime(char byte)
{
    // Every real-time and override byte is counted and signalled, including feed hold and cycle
    // start, which do nothing else.
    ++m_realtimeCounts[byte];
    emit realtimeReceived(byte);
    if (isOverride(byte)) {
        m_overrideBytes.append(byte);
        const uchar b = uchar(byte);
        int &value = b <= 0x94 ? m_feedOverride : m_spindleOverride;
        static const int steps[] = {0, 10, -10, 1, -1};
        const int index = b <= 0x94 ? b - 0x90 : b - 0x99;
        // Index 0 resets to 100; other bytes step by 10 or 1 and stay within 10 to 200. Feed at
        // 195 plus 0x91 gives 200, not 205.
        value = index == 0 ? 100 : std::clamp(value + steps[index], 10, 200);
        return;
    }
    switch (byte) {
    case '?':
        if (m_homing)
            break; // a homing controller answers nothing
        // The rapid override is always reported as 100, and the Z position and feed/speed are
        // always zero.
        reply("<" + m_state + "|MPos:" + QByteArray::number(m_x, 'f', 3) + ","
              + QByteArray::number(m_y, 'f', 3) + ",0.000"
              + (m_hasWorkOffset ? "|WCO:" + QByteArray::number(m_wcoX, 'f', 3) + ","
                         + QByteArray::number(m_wcoY, 'f', 3) + ",0.000"
                                 : QByteArray())
              + "|FS:0,0|Ov:" + QByteArray::number(m_feedOverride) + ",100,"
              + QByteArray::number(m_spindleOverride) + ">");
        break;
    case SoftReset:
        softReset();
        break;
    default: // feed hold and cycle start are only recorded
        break;
    }
}

void ControllerSubstitute::takePayloadByte(const char *data, int size)
{
    // parseIncoming never passes more than the transfer still wants, so the equality and zero
    // checks are met exactly when a package or block is complete.
    if (m_mode == InputMode::PackagePayload) {
        m_payload.append(data, size);
        if (m_payload.size() == m_payloadSize)
            finishPackage();
    } else {
        m_firmware.append(data, size);
        m_blockRemaining -= size;
        if (m_blockRemaining == 0)
            finishFirmwareBlock();
    }
}

void ControllerSubstitute::noteInFlight()
{
    const int inFlight = bytesInFlight();
    m_maxBytesInFlight = std::max(m_maxBytesInFlight, inFlight);
    // Warned once; m_overrun stays set until clearRecords, while the maximum keeps rising.
    if (inFlight > m_profile.bufferSize && !m_overrun) {
        m_overrun = true;
        qWarning() << "ControllerSubstitute: receive buffer overrun," << inFlight << "bytes outstanding of"
                   << m_profile.bufferSize;
    }
}

void ControllerSubstitute::scheduleProcessing()
{
    if (m_pendingLines.isEmpty() || m_held || m_silent || m_homing || !isOpen())
        return;
    // A running timer is left alone, so new arrivals never push a pending answer later.
    if (m_replyDelayMs > 0) {
        if (!m_paceTimer->isActive())
            m_paceTimer->start(m_replyDelayMs);
        return;
    }
    // Without a delay, all queued lines are answered synchronously, inside the call that received
    // them.
    processQueuedLines();
}

void ControllerSubstitute::processQueuedLines()
{
    // Checked on every pass because a line can start homing, and a package fault can make the
    // controller silent, mid-loop.
    while (!m_pendingLines.isEmpty() && !m_held && !m_silent && !m_homing && m_replyDelayMs <= 0)
        processLine(m_pendingLines.takeFirst());
}

// --- answering ---

void ControllerSubstitute::processLine(const QByteArray &rawLine)
{
    // Emitted for every line, including dialogue lines and lines swallowed during an alarm block.
    emit lineReceived(rawLine);
    const QByteArray command = rawLine.trimmed();

    // Every queued line arrived before any payload was asked for (payload
    // bytes never reach the queue), so it is a command even if a transfer
    // has started since.

    // The package dialogue lines are not counted: the link never budgets
    // them, so they get no "ok".
    if (command.startsWith("$@print@")) {
        handleStorageRequest(command);
        return;
    }
    if (command.startsWith("$@file@")) {
        handleAnnouncement(command);
        return;
    }

    // Counted before the alarm-block check, so lines swallowed during a block still take numbers.
    m_countedLines.append(rawLine);
    const int number = m_countedLines.size();
    const bool gcode = !command.startsWith('$');
    if (m_alarmBlocked)
        return; // taken and ignored until the reset
    // Lines are recorded as program text before the alarm, failure and error checks, so text later
    // refused is still recorded.
    if (gcode && !command.isEmpty())
        m_programText += rawLine + '\n';
    if (m_alarms.contains(number)) {
        raiseAlarm(m_alarms.value(number));
        return;
    }
    if (m_failures.contains(number)) {
        reply("error:" + QByteArray::number(m_failures.value(number)));
        return;
    }
    const int gcodeError = gcode ? gcodeErrorCode(command) : 0;
    // An empty line gets ok even while locked.
    if (command.isEmpty()) {
        reply("ok");
    } else if (!gcode) {
        answerSystemCommand(command);
    } else if (m_locked) {
        reply("error:" + QByteArray::number(ErrorLocked));
    } else if (gcodeError != 0) {
        reply("error:" + QByteArray::number(gcodeError));
    } else {
        reply("ok");
        // With autoProgramEnd, M2 or M30 is followed by the program-end message, after its ok.
        if (m_autoProgramEnd && isProgramEnd(command))
            endProgram();
    }
}

void ControllerSubstitute::answerSystemCommand(const QByteArray &command)
{
    static const QRegularExpression settingPattern(QStringLiteral("^\\$(\\d+)=(\\S+)$"));
    static const QRegularExpression extensionPattern(QStringLiteral("^\\$@(LOC|STEX)=-?\\d+$"));

    if (command == "$I") {
        reply("[VER:" + m_profile.version + ",Scribo test controller]");
        // The HARDVER line is what a link could use to learn whether packages are taken.
        if (!m_profile.stockGrbl)
            reply("[HARDVER:" + m_profile.hardwareLine + "]");
        // The second OPT field reports bufferSize, the same limit the overrun checks use.
        reply("[OPT:V,15," + QByteArray::number(m_profile.bufferSize) + "]");
        reply("ok");
    } else if (command == "$$") {
        for (auto it = m_settings.cbegin(); it != m_settings.cend(); ++it)
            reply("$" + QByteArray::number(it.key()) + "=" + it.value());
        reply("ok");
    } else if (command == "$X") {
        // $X unlocks whether or not the controller was locked; the caution message comes only when
        // it was.
        if (m_locked)
            reply("[MSG:Caution: Unlocked]");
        m_locked = false;
        if (m_state == "Alarm")
            m_state = "Idle";
        reply("ok");
    } else if (command == "$H") {
        // Only the exact value "0" refuses homing; any other value enables it.
        if (m_settings.value(22) == "0") {
            reply("error:5"); // homing is not enabled
        } else if (m_profile.homingMs > 0 || m_failHoming) {
            // Homing: not a word until it ends, not even to '?'.
            m_homing = true;
            m_state = "Home";
            m_homingTimer->start(std::max(1, m_profile.homingMs));
        } else {
            m_locked = false; // a homed machine is no longer in alarm
            m_state = "Idle";
            reply("ok");
        }
    } else if (command == "$RST=*" || command == "$RST=$") {
        m_settings = defaultSettings();
        reply("ok");
    } else if (command.startsWith("$J=")) {
        // Jogging moves nothing here; only the lock decides the answer.
        reply(m_locked ? "error:" + QByteArray::number(ErrorLocked) : QByteArray("ok"));
    } else if (command.startsWith("$@OTA=")) {
        startFirmware(command);
    } else if (extensionPattern.match(QString::fromLatin1(command)).hasMatch()) {
        reply("ok");
    } else if (const auto match = settingPattern.match(QString::fromLatin1(command)); match.hasMatch()) {
        const int number = match.captured(1).toInt();
        if (!m_settings.contains(number)) {
            recordError(QStringLiteral("unknown setting in \"%1\"").arg(QString::fromLatin1(command)));
            reply("error:" + QByteArray::number(ErrorInvalidStatement));
            return;
        }
        m_settings.insert(number, match.captured(2).toLatin1());
        reply("ok");
    } else {
        recordError(QStringLiteral("unknown command \"%1\"").arg(QString::fromLatin1(command)));
        reply("error:" + QByteArray::number(ErrorInvalidStatement));
    }
}

// Dialogue lines get no ok. A valid request resets the transfer, sends storage mode and asks for
// the first announcement, unless NeverAskFirstPart leaves the link waiting.
void ControllerSubstitute::handleStorageRequest(const QByteArray &command)
{
    if (command != "$@print@storage=psram") {
        recordError(QStringLiteral("unknown storage request \"%1\"").arg(QString::fromLatin1(command)));
        return;
    }
    if (!takesPackages(m_profile.hardwareLine)) {
        recordError(QStringLiteral("storage request sent to hardware %1, which takes no packages")
                        .arg(QString::fromLatin1(m_profile.hardwareLine)));
        return;
    }
    if (m_currentPart != 0)
        recordError(QStringLiteral("storage request while part %1 is being transferred").arg(m_currentPart));
    m_storageRequested = true;
    m_fileDone = false;
    m_expectedPart = 1;
    m_currentPart = 0;
    if (m_packageFault == PackageFault::NeverAskFirstPart)
        return;
    reply(ReceiveStorageMode);
    reply(AskPackInfo);
    m_awaitingAnnouncement = true;
}

// "$@file@name=part1.gzip@size=120@uncompress_size=400" makes part 1 current, expects 120 payload
// bytes that inflate to 400, asks for the package and switches to payload mode. A wrong part
// number or an unasked announcement is only recorded, and the transfer goes on.
void ControllerSubstitute::handleAnnouncement(const QByteArray &command)
{
    static const QRegularExpression announcementPattern(
        QStringLiteral("^\\$@file@name=part(\\d+)\\.gzip@size=(\\d+)@uncompress_size=(\\d+)$"));

    if (!m_storageRequested) {
        recordError(QStringLiteral("\"%1\" without a storage request").arg(QString::fromLatin1(command)));
        return;
    }
    // "done" is accepted even when errors are recorded, and it ends the dialogue.
    if (command == "$@file@done") {
        if (m_currentPart != 0)
            recordError(QStringLiteral("file done while part %1 is not received").arg(m_currentPart));
        if (m_packagesReceived == 0)
            recordError(QStringLiteral("file done before any package"));
        m_fileDone = true;
        m_storageRequested = false;
        m_awaitingAnnouncement = false;
        if (m_autoProgramEnd)
            endProgram();
        return;
    }
    const auto match = announcementPattern.match(QString::fromLatin1(command));
    if (!match.hasMatch()) {
        recordError(QStringLiteral("malformed announcement \"%1\"").arg(QString::fromLatin1(command)));
        return;
    }
    m_announcements.append(command);
    const int part = match.captured(1).toInt();
    const qint64 size = match.captured(2).toLongLong();
    const qint64 uncompressedSize = match.captured(3).toLongLong();
    if (!m_awaitingAnnouncement)
        recordError(QStringLiteral("part %1 announced without \"ask pack_info\"").arg(part));
    if (part != m_expectedPart)
        recordError(QStringLiteral("part %1 announced, part %2 expected").arg(part).arg(m_expectedPart));
    // A zlib stream has at least a header and a trailer; the text parts are
    // far below 2 GiB.
    if (size < 6 || size > INT_MAX || uncompressedSize <= 0 || uncompressedSize > INT_MAX) {
        recordError(QStringLiteral("implausible sizes in \"%1\"").arg(QString::fromLatin1(command)));
        // Implausible sizes stop here, before payload mode, so the bytes that follow are parsed as
        // lines.
        return;
    }
    m_awaitingAnnouncement = false;
    m_currentPart = part;
    m_payloadSize = int(size);
    m_uncompressedSize = int(uncompressedSize);
    m_payload.clear();
    // With NeverAskPackage the part is made current but the mode stays Lines, so any payload sent
    // anyway is parsed as command lines.
    if (m_packageFault == PackageFault::NeverAskPackage && part >= m_packageFaultPart)
        return;
    reply(AskPackage);
    m_mode = InputMode::PackagePayload;
}

void ControllerSubstitute::finishPackage()
{
    m_mode = InputMode::Lines;
    const int part = m_currentPart;
    // One byte more than announced tells "larger than announced" apart from
    // an exact fit.
    QByteArray text(m_uncompressedSize + 1, Qt::Uninitialized);
    uLongf textSize = uLongf(text.size());
    const int result = uncompress(reinterpret_cast<Bytef *>(text.data()), &textSize,
                                  reinterpret_cast<const Bytef *>(m_payload.constData()), uLong(m_payload.size()));
    if (result != Z_OK) {
        // Z_BUF_ERROR means the one spare byte was filled, so the text is longer than announced.
        recordError(result == Z_BUF_ERROR
                        ? QStringLiteral("part %1 decompresses to more than the announced %2 bytes")
                              .arg(part)
                              .arg(m_uncompressedSize)
                        : QStringLiteral("part %1 is not a valid zlib stream (zlib error %2)").arg(part).arg(result));
    } else {
        text.truncate(int(textSize));
        if (text.size() != m_uncompressedSize)
            recordError(QStringLiteral("part %1 decompresses to %2 bytes, %3 announced")
                            .arg(part)
                            .arg(text.size())
                            .arg(m_uncompressedSize));
        // Appended even on a size mismatch, so m_programText holds the whole job whether it came
        // as lines or as packages.
        m_programText += text;
    }
    m_payload.clear();
    // Counted and advanced even when the stream failed to inflate.
    ++m_packagesReceived;
    ++m_expectedPart;
    emit packageReceived(part);
    // NeverConfirmPackage leaves m_currentPart set, so a later done or storage request records an
    // error.
    if (m_packageFault == PackageFault::NeverConfirmPackage && part >= m_packageFaultPart)
        return;
    m_currentPart = 0;
    reply(ReceivePackage);
    m_awaitingAnnouncement = true;
    // With SilentAfterPart, the receipt is confirmed and the controller then goes silent before
    // asking for the next part.
    if (m_packageFault == PackageFault::SilentAfterPart && part >= m_packageFaultPart) {
        setSilent(true);
        return;
    }
    reply(AskPackInfo);
}

void ControllerSubstitute::startFirmware(const QByteArray &command)
{
    bool ok = false;
    // "$@OTA=" is 6 characters, so the rest is the size.
    const int size = command.mid(6).toInt(&ok);
    if (!ok || size <= 0) {
        recordError(QStringLiteral("bad firmware size in \"%1\"").arg(QString::fromLatin1(command)));
        reply("error:" + QByteArray::number(ErrorInvalidStatement));
        return;
    }
    reply("ok");
    m_firmware.clear();
    m_firmwareSize = size;
    m_firmwareComplete = false;
    // With 2500 bytes and blocks of 1024, blocks of 1024, 1024 and 452 are taken. OTA OK is sent
    // here and after each block but the last, which gets OTA done.
    m_blockRemaining = std::min(m_profile.firmwareBlockSize, size);
    reply("[MSG:OTA OK]");
    m_mode = InputMode::FirmwareBlock;
}

void ControllerSubstitute::finishFirmwareBlock()
{
    const int remaining = m_firmwareSize - m_firmware.size();
    if (remaining > 0) {
        m_blockRemaining = std::min(m_profile.firmwareBlockSize, remaining);
        reply("[MSG:OTA OK]");
        return;
    }
    m_mode = InputMode::Lines;
    m_firmwareComplete = true;
    reply("[MSG:OTA done]");
    emit firmwareCompleted();
}

void ControllerSubstitute::softReset()
{
    // A reset throws away what is waiting unanswered and any transfer; after
    // an alarm the controller starts locked. As GRBL, a reset while the
    // machine moves stops it at once: ALARM:3, the position may be lost.
    if (m_state == "Run" || m_state == "Jog") {
        reply("ALARM:3");
        m_locked = true;
    }
    // Both timers stop, so no delayed answer or homing end arrives after the reset.
    m_paceTimer->stop();
    m_homingTimer->stop();
    if (m_homing) {
        m_homing = false;
        // An interrupted homing leaves the machine locked, and the state becomes Alarm below.
        m_locked = true;
    }
    m_alarmBlocked = false;
    if (m_locked)
        m_state = "Alarm";
    else if (m_state == "Alarm" || m_state == "Home")
        m_state = "Idle";
    m_partialLine.clear();
    m_pendingLines.clear();
    m_mode = InputMode::Lines;
    m_storageRequested = false;
    m_awaitingAnnouncement = false;
    m_currentPart = 0;
    m_expectedPart = 1;
    m_payload.clear();
    // With doubleBannerOnFirstReset, the first reset since construction sends the banner twice.
    if (m_profile.doubleBannerOnFirstReset && !m_booted)
        writeRaw("\r\n" + m_profile.banner + "\r\n");
    m_booted = true;
    writeRaw("\r\n" + m_profile.banner + "\r\n");
    // The lock message follows the banner, as sent by a board that starts in alarm.
    if (m_locked)
        reply(LockMessage);
}

void ControllerSubstitute::reply(const QByteArray &line)
{
    // Every reply ends in CRLF.
    writeRaw(line + "\r\n");
}

void ControllerSubstitute::writeRaw(const QByteArray &bytes)
{
    if (!m_silent)
        sendToLink(bytes);
}

void ControllerSubstitute::sendToLink(const QByteArray &bytes)
{
    if (m_memory) {
        // A serial port hands long output over in pieces, and the link must
        // cope with that (a reply too long to be one shows before its end).
        for (int at = 0; at < bytes.size(); at += MemoryPieceSize)
            m_memory->deliver(bytes.mid(at, MemoryPieceSize));
    } else if (m_port.isOpen()) {
        m_port.write(bytes);
    }
}

void ControllerSubstitute::recordError(const QString &error)
{
    qWarning() << "ControllerSubstitute:" << error;
    // Kept for tests to inspect until clearRecords; an error never changes the answer flow by
    // itself.
    m_errors.append(error);
}
