/*
 * Tests the controller substitute over real pseudo-terminals: each test opens a PtyPair, puts the
 * substitute on its device end and a HostPort on the host end, writes bytes as the link would, and
 * waits with the QTRY macros, for up to WaitMs, for the expected reply lines. The checks cover the
 * GRBL-like line dialogue (one ok per counted line, real-time bytes, status, settings, locks,
 * alarms, homing), the package dialogue with zlib payloads and injected faults, firmware blocks,
 * and a port that is closed or hung up. Besides the replies on the wire, most tests read the
 * substitute's own records (counted lines, program text, errors, overrun, bytes in flight) to show
 * what it saw. connectPair builds the test state and cleanup tears it down after every test.
 */
#include "common/testenvironment.h"

#include "controllersubstitute.h"
#include "ptypair.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSignalSpy>

#include <zlib.h>

#include <memory>
#include <signal.h>

namespace {

// Generous: the machine running the suite is shared and loaded.
constexpr int WaitMs = 20000;

QByteArray zlibCompress(const QByteArray &text)
{
    // compressBound gives the worst-case size, so the one-shot compress always has room; compress
    // then writes the real size back into size.
    uLongf size = compressBound(uLong(text.size()));
    QByteArray out(int(size), Qt::Uninitialized);
    if (compress(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(text.constData()),
                 uLong(text.size()))
        != Z_OK)
        return {};
    // Cut to the size compress reported. Any zlib failure returns an empty array instead.
    out.truncate(int(size));
    return out;
}

// A job-like text of whole lines, exactly `bytes` long.
QByteArray gcodeText(int bytes, int lineLength = 24)
{
    QByteArray text;
    int n = 0;
    while (text.size() < bytes) {
        // Each line takes lineLength bytes or whatever is left. For bytes 50 and lineLength 24,
        // two lines of 23 characters plus '\n' make 48, then length 2 leaves one character, 'G',
        // and a '\n', for exactly 50.
        const int length = std::min(lineLength, bytes - text.size());
        QByteArray line = "G1X" + QByteArray::number(n++ % 1000);
        // leftJustified pads with '0' after the number and, with truncate set, cuts longer text,
        // so the line has length-1 characters before its '\n'; a length of 1 gives a bare '\n'.
        line = line.leftJustified(length - 1, '0', true);
        text += line.left(length - 1) + '\n';
    }
    return text;
}

QByteArray announcement(int part, const QByteArray &payload, int textSize)
{
    // One '\n'-ended line with part number, compressed size and text size. For example, part 1
    // with a 900-byte payload of 5000 text bytes reads
    // name=part1.gzip@size=900@uncompress_size=5000.
    return "$@file@name=part" + QByteArray::number(part) + ".gzip@size=" + QByteArray::number(payload.size())
           + "@uncompress_size=" + QByteArray::number(textSize) + "\n";
}

// The link's side of the line, reduced to a port that collects what arrives.
class HostPort
{
public:
    bool open(const QString &path)
    {
        port.setPortName(path);
        port.setBaudRate(QSerialPort::Baud115200);
        // Everything that arrives is appended raw, so tests can look at partial lines and binary
        // bytes as well as whole lines.
        QObject::connect(&port, &QSerialPort::readyRead, [this] { received += port.readAll(); });
        return port.open(QIODevice::ReadWrite);
    }
    void write(const QByteArray &bytes) { port.write(bytes); }

    // Complete "\r\n"-terminated lines received so far, empty ones dropped.
    QList<QByteArray> lines() const
    {
        QList<QByteArray> result;
        int start = 0;
        // Walks from one "\r\n" to the next. Bytes after the last terminator belong to an
        // unfinished line and are left out, so "ok\r\n\r\nok\r\nG" gives ok, ok.
        for (int end = received.indexOf("\r\n"); end >= 0; end = received.indexOf("\r\n", start)) {
            if (end > start)
                result << received.mid(start, end - start);
            start = end + 2;
        }
        return result;
    }
    // Whole-line equality, so "ok" is not counted inside longer lines such as status or message
    // lines.
    int count(const QByteArray &line) const { return int(lines().count(line)); }
    int countContaining(const QByteArray &text) const
    {
        int n = 0;
        const auto all = lines();
        for (const QByteArray &line : all)
            n += line.contains(text) ? 1 : 0;
        return n;
    }

    QSerialPort port;
    QByteArray received;
};

} // namespace

class TestControllerSubstitute : public QObject
{
    Q_OBJECT

private:
    // One pty pair with a substitute on the device end and a host port on
    // the other, rebuilt for every test.
    bool connectPair(const ControllerSubstitute::Profile &profile = {})
    {
        // A fresh pair for each test, in its own temporary folder because no folder is passed.
        pair = std::make_unique<PtyPair>();
        if (!pair->open())
            return false;
        substitute = std::make_unique<ControllerSubstitute>(profile);
        host = std::make_unique<HostPort>();
        // True only if both the substitute's end and the host's end opened.
        return substitute->open(*pair) && host->open(pair->hostPath());
    }

    std::unique_ptr<PtyPair> pair;
    std::unique_ptr<ControllerSubstitute> substitute;
    std::unique_ptr<HostPort> host;

private slots:
    // The reverse of connectPair: the host port and the substitute let go of their ends before the
    // pair's socat is stopped.
    void cleanup()
    {
        host.reset();
        substitute.reset();
        pair.reset();
    }

    void ptyPairCarriesBytesAndEndsCleanly()
    {
        PtyPair own;
        QVERIFY(own.open());
        QVERIFY(QFileInfo(own.hostPath()).isSymLink());
        QVERIFY(own.hostPtyName().startsWith("/dev/"));
        QVERIFY(own.hostPtyName() != own.devicePtyName());
        const qint64 pid = own.processId();
        QVERIFY(pid > 0);

        HostPort a, b;
        QVERIFY(a.open(own.hostPath()));
        QVERIFY(b.open(own.devicePath()));
        // NUL, 0xff and CR LF arrive unchanged, which shows both terminals are raw, with no echo
        // and no line translation.
        a.write(QByteArray("\x00\xff\r\n?", 5));
        QTRY_COMPARE_WITH_TIMEOUT(b.received, QByteArray("\x00\xff\r\n?", 5), WaitMs);
        a.port.close();
        b.port.close();

        own.close();
        QVERIFY(!own.isOpen());
        QVERIFY(!QFileInfo::exists(own.hostPath()));
        // Reaped, not a zombie: the process id no longer exists.
        QCOMPARE(::kill(pid_t(pid), 0), -1);
    }

    void groupHoldsSeveralCandidatesOneAnswering()
    {
        PtyPairGroup group;
        // Three pairs in the group's folder, host ends named cu.usbserial-0 to cu.usbserial-2.
        QVERIFY(group.open(3, "cu.usbserial-"));
        QCOMPARE(group.hostPaths().size(), 3);
        for (const QString &path : group.hostPaths())
            QCOMPARE(QFileInfo(path).absolutePath(), group.folder());
        QVERIFY(group.hostPaths().at(0).endsWith("/cu.usbserial-0"));

        // The substitute sits on the third pair only. Every candidate then writes the reset byte
        // 0x18, and only the one on that pair gets a banner back.
        ControllerSubstitute machine;
        QVERIFY(machine.open(group.at(2)));
        HostPort candidates[3];
        for (int i = 0; i < 3; ++i) {
            QVERIFY(candidates[i].open(group.hostPaths().at(i)));
            candidates[i].write(QByteArray(1, 0x18));
        }
        QTRY_VERIFY_WITH_TIMEOUT(candidates[2].received.contains("Grbl"), WaitMs);
        // The silent candidates carried their byte to nobody.
        QCOMPARE(machine.realtimeCount(0x18), 1);
        QVERIFY(candidates[0].received.isEmpty());
        QVERIFY(candidates[1].received.isEmpty());
    }

    void softResetAnswersWithBanner_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::newRow("unlocked") << false;
        QTest::newRow("locked") << true;
    }

    void softResetAnswersWithBanner()
    {
        QFETCH(bool, locked);
        ControllerSubstitute::Profile profile;
        profile.locked = locked;
        QVERIFY(connectPair(profile));

        host->write(QByteArray(1, 0x18));
        // The banner has to be the very first thing received: a blank line, then the version line.
        // A locked profile adds a message containing "to unlock".
        QTRY_VERIFY_WITH_TIMEOUT(host->received.startsWith("\r\nGrbl 1.1h ['$' for help]\r\n"), WaitMs);
        if (locked)
            QTRY_COMPARE_WITH_TIMEOUT(host->countContaining("to unlock"), 1, WaitMs);
        // 0x18 is taken as a real-time byte: it gets no ok and adds no counted line.
        QCOMPARE(host->count("ok"), 0);
        QCOMPARE(substitute->realtimeCount(0x18), 1);
        QVERIFY(substitute->countedLines().isEmpty());
    }

    void identificationLines_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<QByteArray>("hardware");
        QTest::addColumn<int>("buffer");
        QTest::newRow("line streaming") << QByteArray("0.1.4") << QByteArray("1.0.0") << 1024;
        QTest::newRow("packages") << QByteArray("0.2.2") << QByteArray("3.0.0") << 2048;
        QTest::newRow("small buffer") << QByteArray("1.1h") << QByteArray("2.0.0") << 128;
    }

    void identificationLines()
    {
        QFETCH(QByteArray, version);
        QFETCH(QByteArray, hardware);
        QFETCH(int, buffer);
        ControllerSubstitute::Profile profile;
        profile.version = version;
        profile.hardwareLine = hardware;
        profile.bufferSize = buffer;
        QVERIFY(connectPair(profile));

        host->write("$I\n");
        QTRY_COMPARE_WITH_TIMEOUT(host->count("ok"), 1, WaitMs);
        const QList<QByteArray> lines = host->lines();
        QCOMPARE(lines.size(), 4);
        // The shapes the link reads: version up to the first comma, hardware
        // line, and the buffer as the second number of the option line.
        QVERIFY(lines[0].startsWith("[VER:"));
        // For "[VER:0.2.2,..." the comma is at index 10, so mid(5, 5) gives "0.2.2".
        QCOMPARE(lines[0].mid(5, lines[0].indexOf(',') - 5), version);
        QCOMPARE(lines[1], "[HARDVER:" + hardware + "]");
        QVERIFY(lines[2].startsWith("[OPT:"));
        // Splitting on runs of characters that are neither digits nor dots leaves only the
        // numbers. For "[OPT:V,15,128]" these are 15 and 128, so numbers[1] is the buffer size.
        const QStringList numbers =
            QString::fromLatin1(lines[2]).split(QRegularExpression("[^\\d.]+"), Qt::SkipEmptyParts);
        QVERIFY(numbers.size() >= 2);
        QCOMPARE(numbers[1].toInt(), buffer);
        QCOMPARE(lines[3], QByteArray("ok"));
    }

    void oneAnswerPerCountedLineNoneForRealtime()
    {
        QVERIFY(connectPair());
        // Sets the position and state that the status reply will carry.
        substitute->setStatus(12.5, 40, "Idle");
        // A status query in the middle of a line does not split it.
        host->write("G00 G17\nG1X1?0Y5\n!~\n$J=G21G91X0Y-5F16000\n");
        QTRY_COMPARE_WITH_TIMEOUT(host->count("ok"), 4, WaitMs);
        // '!' and '~' are taken out as real-time bytes, which leaves an empty third line; it is
        // still counted and answered, so four lines get four oks.
        QCOMPARE(substitute->countedLines(),
                 (QList<QByteArray>{"G00 G17", "G1X10Y5", "", "$J=G21G91X0Y-5F16000"}));
        // Only the G-code lines become program text; the empty line and the jog do not.
        QCOMPARE(substitute->programText(), QByteArray("G00 G17\nG1X10Y5\n"));
        QCOMPARE(substitute->realtimeCount('?'), 1);
        QCOMPARE(substitute->realtimeCount('!'), 1);
        QCOMPARE(substitute->realtimeCount('~'), 1);
        QCOMPARE(host->countContaining("MPos"), 1);
        QVERIFY(substitute->errors().isEmpty());
        QVERIFY(!substitute->overrun());
    }

    void statusReportCarriesPosition()
    {
        QVERIFY(connectPair());
        substitute->setStatus(12.5, -3, "Run");
        host->write("?");
        QTRY_COMPARE_WITH_TIMEOUT(host->countContaining("MPos"), 1, WaitMs);
        const QByteArray status = host->lines().constFirst();
        // Three decimals per coordinate, a zero third axis, and fixed FS and Ov fields.
        QCOMPARE(status, QByteArray("<Run|MPos:12.500,-3.000,0.000|FS:0,0|Ov:100,100,100>"));
        QCOMPARE(host->count("ok"), 0);
    }

    void overrunIsDetected_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("overrun");
        // The default profile's buffer holds 1024 bytes, so 1024 fits and anything larger
        // overruns.
        QTest::newRow("exactly the buffer") << 1024 << false;
        QTest::newRow("one byte more") << 1025 << true;
        QTest::newRow("a flood") << 5000 << true;
    }

    void overrunIsDetected()
    {
        QFETCH(int, bytes);
        QFETCH(bool, overrun);
        QVERIFY(connectPair());
        // With lines held nothing is answered, so every written byte stays in flight and
        // maxBytesInFlight ends up equal to bytes.
        substitute->holdLines(true);
        const QByteArray text = gcodeText(bytes);
        host->write(text);
        QTRY_COMPARE_WITH_TIMEOUT(substitute->rawReceived().size(), bytes, WaitMs);
        QCOMPARE(substitute->overrun(), overrun);
        QCOMPARE(substitute->maxBytesInFlight(), bytes);
        QCOMPARE(host->count("ok"), 0);

        // Once released, every line is answered: one ok per '\n' in the text, and nothing is left
        // in flight.
        substitute->holdLines(false);
        QTRY_COMPARE_WITH_TIMEOUT(host->count("ok"), text.count('\n'), WaitMs);
        QCOMPARE(substitute->bytesInFlight(), 0);
        QCOMPARE(substitute->programText(), text);
    }

    // A sender that keeps to character counting never overruns a controller
    // that answers at its own pace, and every byte arrives in order.
    void characterCountingSenderFitsThePacedBuffer()
    {
        ControllerSubstitute::Profile profile;
        // A 1 ms reply delay keeps the controller slower than the writes, so the sender really has
        // to wait for its oks.
        profile.replyDelayMs = 1;
        QVERIFY(connectPair(profile));
        const QByteArray text = gcodeText(6000, 30);
        // split leaves an empty piece after the final '\n'; mid keeps only as many pieces as there
        // are real lines.
        const QList<QByteArray> lines = text.split('\n').mid(0, text.count('\n'));

        int next = 0;
        int answered = 0;
        QList<int> inFlight;
        int free = profile.bufferSize;
        auto refill = [&] {
            // Character counting: a line goes out only if its bytes plus '\n' fit in the space not
            // yet answered for. With 30-byte lines and a 1024-byte buffer, 34 lines (1020 bytes)
            // go out and the 35th waits for an ok.
            while (next < lines.size() && lines[next].size() + 1 <= free) {
                host->write(lines[next] + '\n');
                inFlight << lines[next].size() + 1;
                free -= inFlight.last();
                ++next;
            }
        };
        refill();
        while (answered < lines.size()) {
            QTRY_VERIFY_WITH_TIMEOUT(host->count("ok") > answered, WaitMs);
            // Each new ok frees the oldest line in flight, because answers come back in the order
            // the lines were sent.
            for (const int oks = host->count("ok"); answered < oks; ++answered)
                free += inFlight.takeFirst();
            refill();
        }
        QCOMPARE(substitute->programText(), text);
        QVERIFY(!substitute->overrun());
        QVERIFY(substitute->maxBytesInFlight() <= profile.bufferSize);
        QVERIFY(substitute->errors().isEmpty());
    }

    void settingsDumpAndChanges()
    {
        QVERIFY(connectPair());
        host->write("$$\n");
        QTRY_COMPARE_WITH_TIMEOUT(host->count("ok"), 1, WaitMs);
        QList<QByteArray> lines = host->lines();
        QCOMPARE(lines.takeLast(), QByteArray("ok"));
        // One line per default setting besides the final ok.
        QCOMPARE(lines.size(), ControllerSubstitute::defaultSettings().size());
        // Each line has the form $number=value, optionally negative and with a decimal part; the
        // numbers must rise when compared as integers.
        const QRegularExpression shape("^\\$(\\d+)=-?\\d+(\\.\\d+)?$");
        int previous = -1;
        for (const QByteArray &line : qAsConst(lines)) {
            const auto match = shape.match(QString::fromLatin1(line));
            QVERIFY2(match.hasMatch(), line.constData());
            QVERIFY(match.captured(1).toInt() > previous); // $100/$101 before $110/$111
            previous = match.captured(1).toInt();
        }
        QVERIFY(lines.contains("$100=80.000"));

        host->received.clear();
        // Sets $130 and then dumps again: two oks, and the dump shows the value exactly as sent,
        // with no decimals added.
        host->write("$130=450\n$$\n");
        QTRY_COMPARE_WITH_TIMEOUT(host->count("ok"), 2, WaitMs);
        QVERIFY(host->lines().contains("$130=450"));
        QCOMPARE(substitute->settings().value(130), QByteArray("450"));

        host->received.clear();
        // $RST=* restores the defaults, so $130 goes back to 400.000; $999 is refused with error:3
        // and recorded as the one error.
        host->write("$RST=*\n$999=1\n");
        QTRY_COMPARE_WITH_TIMEOUT(host->lines().size(), 2, WaitMs);
        QCOMPARE(host->lines(), (QList<QByteArray>{"ok", "error:3"}));
        QCOMPARE(substitute->settings().value(130), QByteArray("400.000"));
        QCOMPARE(substitute->errors().size(), 1);
    }

    void injectedErrorReplacesOneOk()
    {
        QVERIFY(connectPair());
        // failLine(2, 20) answers the second counted line with error:20 instead of ok; that line
        // is still counted.
        substitute->failLine(2, 20);
        host->write("G0X1\nG0X2\nG0X3\n");
        QTRY_COMPARE_WITH_TIMEOUT(host->lines().size(), 3, WaitMs);
        QCOMPARE(host->lines(), (QList<QByteArray>{"ok", "error:20", "ok"}));
        QCOMPARE(substitute->countedLines().size(), 3);
    }

    void lockedControllerRefusesMotionUntilUnlocked()
    {
        QVERIFY(connectPair());
        // lock() sends the lock message without being asked, and it is the first line the host
        // gets.
        substitute->lock();
        QTRY_COMPARE_WITH_TIMEOUT(host->countContaining("to unlock"), 1, WaitMs);
        QVERIFY(host->lines().constFirst().startsWith("[MSG:"));
        // The first G0X1 is refused with error:9, $X unlocks, and the second G0X1 is accepted: two
        // oks, with the error before both.
        host->write("G0X1\n$X\nG0X1\n");
        QTRY_COMPARE_WITH_TIMEOUT(host->count("ok"), 2, WaitMs);
        QCOMPARE(host->count("error:9"), 1);
        QVERIFY(host->lines().indexOf("error:9") < host->lines().indexOf("ok"));
        QVERIFY(!substitute->isLocked());
    }

    void programEndFollowsTheLastLine()
    {
        QVERIFY(connectPair());
        host->write("G1X1\nM2\n");
        QTRY_COMPARE_WITH_TIMEOUT(host->count("[MSG:Pgm End]"), 1, WaitMs);
        // M2 gets its ok first, then Pgm End.
        QCOMPARE(host->lines(), (QList<QByteArray>{"ok", "ok", "[MSG:Pgm End]"}));

        // With automatic program end off, M2 only gets its ok; endProgram then sends the second
        // Pgm End, and programEnds counts both.
        substitute->setAutoProgramEnd(false);
        host->write("M2\n");
        QTRY_COMPARE_WITH_TIMEOUT(host->count("ok"), 3, WaitMs);
        substitute->endProgram();
        QTRY_COMPARE_WITH_TIMEOUT(host->count("[MSG:Pgm End]"), 2, WaitMs);
        QCOMPARE(host->lines().last(), QByteArray("[MSG:Pgm End]"));
        QCOMPARE(substitute->programEnds(), 2);
    }

    void packageDialogue_data()
    {
        QTest::addColumn<QList<int>>("partSizes");
        QTest::newRow("one part") << QList<int>{5000};
        QTest::newRow("three parts") << QList<int>{153620, 153610, 900};
    }

    void packageDialogue()
    {
        QFETCH(QList<int>, partSizes);
        ControllerSubstitute::Profile profile;
        profile.hardwareLine = "3.0.0";
        QVERIFY(connectPair(profile));

        // The storage request is answered by asking for the first part's info.
        host->write("$@print@storage=psram\n");
        QTRY_COMPARE_WITH_TIMEOUT(host->countContaining("ask pack_info"), 1, WaitMs);
        QByteArray job;
        // For each part, the announcement brings "ask package" and the payload brings "receive
        // package" and then the next "ask pack_info", so after part i the host holds i+2 info
        // requests. Each part uses its own line length, 20+i.
        for (int i = 0; i < partSizes.size(); ++i) {
            const QByteArray text = gcodeText(partSizes[i], 20 + i);
            const QByteArray payload = zlibCompress(text);
            job += text;
            host->write(announcement(i + 1, payload, text.size()));
            QTRY_COMPARE_WITH_TIMEOUT(host->countContaining("ask package"), i + 1, WaitMs);
            host->write(payload);
            QTRY_COMPARE_WITH_TIMEOUT(host->countContaining("receive package"), i + 1, WaitMs);
            QTRY_COMPARE_WITH_TIMEOUT(host->countContaining("ask pack_info"), i + 2, WaitMs);
        }
        // $@file@done ends the job, and the controller answers with Pgm End.
        host->write("$@file@done\n");
        QTRY_COMPARE_WITH_TIMEOUT(host->count("[MSG:Pgm End]"), 1, WaitMs);

        QVERIFY2(substitute->errors().isEmpty(), qPrintable(substitute->errors().join('\n')));
        QCOMPARE(substitute->packagesReceived(), partSizes.size());
        QCOMPARE(substitute->programText(), job);
        QVERIFY(substitute->fileDoneReceived());
        // The dialogue lines are not counted commands.
        QCOMPARE(host->count("ok"), 0);
        QVERIFY(substitute->countedLines().isEmpty());
        // The first reply, the one to the storage request, is the printing message.
        QVERIFY(host->lines().constFirst().contains("msg@printing"));
        // Payload bytes that look like real-time commands are payload.
        QCOMPARE(substitute->realtimeCount('?') + substitute->realtimeCount(0x18), 0);
    }

    void packageViolationsAreRecorded_data()
    {
        QTest::addColumn<QByteArray>("hardware");
        QTest::addColumn<int>("part");
        QTest::addColumn<int>("sizeChange");   // added to the announced text size
        QTest::addColumn<int>("corruptByte");  // payload byte to flip, -1 none
        QTest::addColumn<QString>("error");
        // sizeChange -10 announces fewer bytes than the text holds and +10 more; corruptByte 40
        // flips payload byte 40; the last row announces part 2 while part 1 is due.
        QTest::newRow("decompresses larger") << QByteArray("4.0.0") << 1 << -10 << -1 << "more than the announced";
        QTest::newRow("decompresses smaller") << QByteArray("4.0.0") << 1 << 10 << -1 << "decompresses to";
        QTest::newRow("broken stream") << QByteArray("4.0.0") << 1 << 0 << 40 << "not a valid zlib stream";
        QTest::newRow("wrong part number") << QByteArray("3.0.0") << 2 << 0 << -1 << "part 1 expected";
    }

    void packageViolationsAreRecorded()
    {
        QFETCH(QByteArray, hardware);
        QFETCH(int, part);
        QFETCH(int, sizeChange);
        QFETCH(int, corruptByte);
        QFETCH(QString, error);
        ControllerSubstitute::Profile profile;
        profile.hardwareLine = hardware;
        QVERIFY(connectPair(profile));

        host->write("$@print@storage=psram\n");
        QTRY_COMPARE_WITH_TIMEOUT(host->countContaining("ask pack_info"), 1, WaitMs);
        const QByteArray text = gcodeText(3000);
        QByteArray payload = zlibCompress(text);
        if (corruptByte >= 0)
            payload[corruptByte] = char(payload[corruptByte] ^ 0x5a);
        host->write(announcement(part, payload, text.size() + sizeChange));
        QTRY_COMPARE_WITH_TIMEOUT(host->countContaining("ask package"), 1, WaitMs);
        host->write(payload);
        // The payload is taken in either way; the fault shows only in errors(), matched against
        // the row's text.
        QTRY_COMPARE_WITH_TIMEOUT(substitute->packagesReceived(), 1, WaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!substitute->errors().isEmpty(), WaitMs);
        QVERIFY2(substitute->errors().join('\n').contains(error), qPrintable(substitute->errors().join('\n')));
    }

    void storageRequestNeedsAPackageController()
    {
        QVERIFY(connectPair()); // hardware 1.0.0 streams lines
        // On the default profile the storage request gets no answer and is recorded as an error;
        // the status query after it is answered, and its reply is the only line.
        host->write("$@print@storage=psram\n?");
        QTRY_COMPARE_WITH_TIMEOUT(host->countContaining("MPos"), 1, WaitMs);
        QCOMPARE(host->lines().size(), 1);
        QCOMPARE(substitute->errors().size(), 1);
        QVERIFY(!substitute->storageRequested());
    }

    void packageFaults_data()
    {
        QTest::addColumn<int>("fault");
        QTest::newRow("never asks for the payload") << int(ControllerSubstitute::PackageFault::NeverAskPackage);
        QTest::newRow("never confirms the payload") << int(ControllerSubstitute::PackageFault::NeverConfirmPackage);
    }

    void packageFaults()
    {
        QFETCH(int, fault);
        const auto packageFault = ControllerSubstitute::PackageFault(fault);
        ControllerSubstitute::Profile profile;
        profile.hardwareLine = "3.0.0";
        QVERIFY(connectPair(profile));
        substitute->setPackageFault(packageFault, 1);

        host->write("$@print@storage=psram\n");
        QTRY_COMPARE_WITH_TIMEOUT(host->countContaining("ask pack_info"), 1, WaitMs);
        const QByteArray text = gcodeText(2000);
        const QByteArray payload = zlibCompress(text);
        host->write(announcement(1, payload, text.size()));
        QTRY_COMPARE_WITH_TIMEOUT(substitute->announcements().size(), 1, WaitMs);
        // With NeverConfirmPackage the payload is still asked for and taken in whole; only the
        // confirmation is missing.
        if (packageFault == ControllerSubstitute::PackageFault::NeverConfirmPackage) {
            QTRY_COMPARE_WITH_TIMEOUT(host->countContaining("ask package"), 1, WaitMs);
            host->write(payload);
            QTRY_COMPARE_WITH_TIMEOUT(substitute->packagesReceived(), 1, WaitMs);
            QCOMPARE(substitute->programText(), text);
        }
        // Whatever comes next is answered in order, so its answer proves the
        // missing message is not merely late.
        host->write("?");
        QTRY_COMPARE_WITH_TIMEOUT(host->countContaining("MPos"), 1, WaitMs);
        QCOMPARE(host->countContaining("receive package"), 0);
        QCOMPARE(host->countContaining("ask package"),
                 packageFault == ControllerSubstitute::PackageFault::NeverAskPackage ? 0 : 1);
    }

    void fallsSilentAfterConfirmingAPart()
    {
        ControllerSubstitute::Profile profile;
        profile.hardwareLine = "3.0.0";
        QVERIFY(connectPair(profile));
        substitute->setPackageFault(ControllerSubstitute::PackageFault::SilentAfterPart, 1);

        host->write("$@print@storage=psram\n");
        QTRY_COMPARE_WITH_TIMEOUT(host->countContaining("ask pack_info"), 1, WaitMs);
        const QByteArray text = gcodeText(2000);
        const QByteArray payload = zlibCompress(text);
        host->write(announcement(1, payload, text.size()));
        QTRY_COMPARE_WITH_TIMEOUT(host->countContaining("ask package"), 1, WaitMs);
        host->write(payload);
        QTRY_COMPARE_WITH_TIMEOUT(host->countContaining("receive package"), 1, WaitMs);
        QCOMPARE(substitute->programText(), text);
        // The confirmation did go out, and from then on the substitute is silent.
        QVERIFY(substitute->isSilent());
        // Nothing more: no request for the next part, no status answer.
        host->write("?");
        // The raw record shows the '?' arrived, so the missing status reply is silence, not delay.
        QTRY_VERIFY_WITH_TIMEOUT(substitute->rawReceived().endsWith('?'), WaitMs);
        QCOMPARE(host->countContaining("ask pack_info"), 1);
        QCOMPARE(host->countContaining("MPos"), 0);
    }

    void firmwareIsAskedForInBlocks_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("several blocks and a remainder") << 4096 * 3 + 1000;
        QTest::newRow("exact blocks") << 4096 * 2;
        QTest::newRow("less than a block") << 10;
    }

    void firmwareIsAskedForInBlocks()
    {
        QFETCH(int, size);
        QVERIFY(connectPair());
        // Every byte value, real-time and line feeds included.
        QByteArray image(size, Qt::Uninitialized);
        // 7 is odd, so the first 256 bytes take each value from 0 to 255 exactly once.
        for (int i = 0; i < size; ++i)
            image[i] = char((i * 7) & 0xff);

        // A command sent before the first block was asked for is a command.
        host->write("$@OTA=" + QByteArray::number(size) + "\nG0X9\n");
        // Rounds up: 4096*3+1000 gives 4 blocks, the last one 1000 bytes long; 4096*2 gives 2; 10
        // gives 1.
        const int blocks = (size + 4095) / 4096;
        for (int block = 0; block < blocks; ++block) {
            // Block b is written only after the host has seen b+1 "OTA OK" requests; mid hands
            // over a shorter last block on its own.
            QTRY_COMPARE_WITH_TIMEOUT(host->countContaining("OTA OK"), block + 1, WaitMs);
            host->write(image.mid(block * 4096, 4096));
        }
        QTRY_COMPARE_WITH_TIMEOUT(host->countContaining("OTA done"), 1, WaitMs);
        QCOMPARE(host->countContaining("OTA OK"), blocks);
        // Exactly two plain oks, and the first line received is one of them; the image bytes never
        // become commands or real-time bytes, and the last line is a closing message.
        QCOMPARE(host->count("ok"), 2);
        QCOMPARE(host->lines().constFirst(), QByteArray("ok"));
        QVERIFY(host->lines().constLast().startsWith("[MSG:"));
        QCOMPARE(substitute->firmwareReceived(), image);
        QVERIFY(substitute->firmwareComplete());
        QCOMPARE(substitute->realtimeCount('?') + substitute->realtimeCount(0x18), 0);
        QVERIFY(substitute->errors().isEmpty());

        // Back to commands afterwards.
        host->write("G0X1\n");
        QTRY_COMPARE_WITH_TIMEOUT(host->count("ok"), 3, WaitMs);
        // The program text holds G0X9 from before the blocks and G0X1 from after, and nothing from
        // the image.
        QCOMPARE(substitute->programText(), QByteArray("G0X9\nG0X1\n"));
    }

    void delayedAnswersKeepTheirOrder()
    {
        ControllerSubstitute::Profile profile;
        profile.replyDelayMs = 5;
        QVERIFY(connectPair(profile));
        substitute->failLine(3, 2);
        host->write("G0X1\n$I\nG0X2\nM30\n");
        QTRY_COMPARE_WITH_TIMEOUT(host->count("[MSG:Pgm End]"), 1, WaitMs);
        const QList<QByteArray> lines = host->lines();
        // Eight lines: ok, the three info lines and ok for $I, error:2, ok for M30, then Pgm End.
        // The reply delay must not reorder them.
        QCOMPARE(lines.size(), 8);
        QCOMPARE(lines[0], QByteArray("ok"));
        QVERIFY(lines[1].startsWith("[VER:"));
        QCOMPARE(lines.mid(4), (QList<QByteArray>{"ok", "error:2", "ok", "[MSG:Pgm End]"}));
    }

    void softResetDropsUnansweredLines()
    {
        QVERIFY(connectPair());
        substitute->holdLines(true);
        host->write("G0X1\nG0X2\nG0X");
        // 13 bytes: two whole lines of 5 and the unfinished "G0X".
        QTRY_COMPARE_WITH_TIMEOUT(substitute->bytesInFlight(), 13, WaitMs);
        host->write(QByteArray(1, 0x18));
        QTRY_VERIFY_WITH_TIMEOUT(host->received.contains("Grbl"), WaitMs);
        // The reset discards everything not yet answered, the partial line included, so G0X3 is
        // the only line counted afterwards.
        QCOMPARE(substitute->bytesInFlight(), 0);
        substitute->holdLines(false);
        host->write("G0X3\n");
        QTRY_COMPARE_WITH_TIMEOUT(host->count("ok"), 1, WaitMs);
        QCOMPARE(substitute->countedLines(), QList<QByteArray>{"G0X3"});
    }

    void unexpectedBytesAreRecorded()
    {
        QVERIFY(connectPair());
        // Two bytes that do not belong in G-code, 0x01 and 0xe9, are each recorded as an error,
        // while the line itself is still answered.
        host->write(QByteArray("G0\x01X1\xe9\n", 7));
        QTRY_COMPARE_WITH_TIMEOUT(host->count("ok"), 1, WaitMs);
        QCOMPARE(substitute->errors().size(), 2);
        QVERIFY(substitute->errors().constFirst().contains("0x01"));
    }

    void silentControllerAnswersNothing()
    {
        QVERIFY(connectPair());
        substitute->setSilent(true);
        host->write(QByteArray(1, 0x18) + "$I\n?");
        // One reset byte, "$I\n" and '?' make five bytes, all taken in while silent.
        QTRY_COMPARE_WITH_TIMEOUT(substitute->rawReceived().size(), 5, WaitMs);
        substitute->setSilent(false);
        // Replies go out in order, so once this one is here, nothing from the
        // silent time can still be on its way.
        host->write("?");
        QTRY_COMPARE_WITH_TIMEOUT(host->countContaining("MPos"), 1, WaitMs);
        QCOMPARE(host->lines().size(), 1);
        QVERIFY(substitute->countedLines().isEmpty());
    }

    void closedControllerCanReturn()
    {
        QVERIFY(connectPair());
        // closePort lets go of the substitute's end only. The pair stays open, so the substitute
        // can open the same pair again and answer the reset.
        substitute->closePort();
        QVERIFY(!substitute->isOpen());
        QVERIFY(pair->isOpen());
        host->write("G0X1\n");
        QVERIFY(substitute->open(*pair));
        host->write(QByteArray(1, 0x18));
        QTRY_VERIFY_WITH_TIMEOUT(host->received.contains("Grbl"), WaitMs);
    }

    // The host's end is hung up, as a tty is when its USB device goes: the
    // port reports read errors (Linux gives end-of-file on a hung-up tty, which
    // Qt reports as ReadError, not ResourceError).
    void unpluggedDeviceIsSeenByTheHost()
    {
        qRegisterMetaType<QSerialPort::SerialPortError>();
        QVERIFY(connectPair());
        QSignalSpy errors(&host->port, &QSerialPort::errorOccurred);
        // close() takes the pair down as well: socat no longer runs and the host link is gone,
        // which hangs up the host's terminal.
        substitute->close();
        QVERIFY(!substitute->isOpen());
        QVERIFY(!pair->isOpen());
        QVERIFY(!QFileInfo::exists(pair->hostPath()));
        QTRY_VERIFY_WITH_TIMEOUT(!errors.isEmpty(), WaitMs);
        const auto error = errors.constFirst().at(0).value<QSerialPort::SerialPortError>();
        // QTest::toString hands over a new[] buffer; QVERIFY2 does not free it.
        const QScopedArrayPointer<char> name(QTest::toString(error));
        QVERIFY2(error == QSerialPort::ReadError || error == QSerialPort::ResourceError, name.data());
        host->port.close();
    }

    // What real GRBL 1.1 does, which the link must cope with.
    void answersAsRealGrbl_data()
    {
        QTest::addColumn<bool>("stock");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QList<QByteArray>>("answers");
        const QList<QByteArray> none;
        // stock picks a profile without fan commands or a hardware line. sent is written all at
        // once, and the answers must match line for line.
        QTest::newRow("unknown G code") << false << QByteArray("G99999999999999999999\n")
                                        << QList<QByteArray>{"error:20"};
        QTest::newRow("unknown letter") << false << QByteArray("G1 W5\n") << QList<QByteArray>{"error:20"};
        QTest::newRow("bad number") << false << QByteArray("G1 X1.2.3\n") << QList<QByteArray>{"error:2"};
        // "G1 X" plus 90 digits is 94 characters, and the line is answered with error:11.
        QTest::newRow("line too long") << false << QByteArray("G1 X" + QByteArray(90, '1') + "\n")
                                       << QList<QByteArray>{"error:11"};
        QTest::newRow("arc, dwell, Z") << false << QByteArray("G2 X1 Y1 I1 J0 F100\nG4 P0.5\nG0 Z1\n")
                                       << QList<QByteArray>{"ok", "ok", "ok"};
        QTest::newRow("fan on the maker's board") << false << QByteArray("M106\nM107\n")
                                                  << QList<QByteArray>{"ok", "ok"};
        QTest::newRow("fan on a stock board") << true << QByteArray("M106\nM107\n")
                                              << QList<QByteArray>{"error:20", "error:20"};
        QTest::newRow("stock build info") << true << QByteArray("$I\n")
                                          << QList<QByteArray>{"[VER:1.1h,Scribo test controller]",
                                                               "[OPT:V,15,128]", "ok"};
    }

    void answersAsRealGrbl()
    {
        QFETCH(bool, stock);
        QFETCH(QByteArray, sent);
        QFETCH(QList<QByteArray>, answers);
        ControllerSubstitute::Profile profile;
        profile.stockGrbl = stock;
        // The stock profile gets GRBL 1.1's 128-byte buffer and version 1.1h; the other gets 1024
        // and its own version.
        profile.bufferSize = stock ? 128 : 1024;
        profile.version = stock ? "1.1h" : "0.1.5";
        QVERIFY(connectPair(profile));
        host->write(sent);
        QTRY_COMPARE_WITH_TIMEOUT(host->lines().size(), answers.size(), WaitMs);
        QCOMPARE(host->lines(), answers);
    }

    void alarmBlocksUntilReset()
    {
        QVERIFY(connectPair());
        // alarmAtLine(2, 1) answers the second line with ALARM:1 and a reset message instead of
        // ok, and the third line then gets nothing.
        substitute->alarmAtLine(2, 1);
        host->write("G1 X1 F100\nG1 X2\nG1 X3\n");
        QTRY_COMPARE_WITH_TIMEOUT(host->lines(),
                                  (QList<QByteArray>{"ok", "ALARM:1", "[MSG:Reset to continue]"}), WaitMs);
        // Nothing but status answers until the reset.
        host->write("G1 X4\n$X\n?");
        // Four lines in all: the three from the alarm plus the Alarm status reply; G1 X4 and $X
        // get no answer.
        QTRY_COMPARE_WITH_TIMEOUT(host->lines().size(), 4, WaitMs);
        QVERIFY(host->lines().last().startsWith("<Alarm|"));
        host->write("\x18");
        QTRY_VERIFY_WITH_TIMEOUT(host->lines().contains("[MSG:'$H'|'$X' to unlock]"), WaitMs);
        // What came before the reset's answer: the status answer and nothing else.
        QVERIFY2(!host->lines().at(4).startsWith("ok") && !host->lines().at(4).startsWith("error"),
                 host->lines().at(4).constData());
        // Locked after the reset: G-code refused until unlocked.
        host->received.clear();
        // After the reset: error:9, then $X's unlock message and its ok, then ok for the repeated
        // move.
        host->write("G1 X5\n$X\nG1 X5\n");
        QTRY_COMPARE_WITH_TIMEOUT(host->lines(),
                                  (QList<QByteArray>{"error:9", "[MSG:Caution: Unlocked]", "ok", "ok"}), WaitMs);
    }

    void homingIsSilent_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::newRow("homes") << "ok";
        QTest::newRow("switch not found") << "ALARM:9";
        QTest::newRow("homing disabled") << "error:5";
    }

    void homingIsSilent()
    {
        QFETCH(QString, outcome);
        ControllerSubstitute::Profile profile;
        // Homing lasts 600 ms, so the '?' written below arrives while homing is still in progress.
        profile.homingMs = 600;
        QVERIFY(connectPair(profile));
        if (outcome == "ALARM:9")
            substitute->failNextHoming(true);
        // $22 set to 0 makes $H fail at once with error:5, without any homing.
        if (outcome == "error:5")
            substitute->setSetting(22, "0");
        host->write("$H\n");
        if (outcome != "error:5") {
            QTRY_VERIFY_WITH_TIMEOUT(substitute->isHoming(), WaitMs);
            // Not even a status answer while homing.
            host->write("?");
            QTRY_VERIFY_WITH_TIMEOUT(substitute->rawReceived().endsWith('?'), WaitMs);
            QVERIFY(host->lines().isEmpty());
        }
        QTRY_VERIFY_WITH_TIMEOUT(!host->lines().isEmpty(), WaitMs);
        // The first line after homing is its outcome: ok, ALARM:9 or error:5.
        QCOMPARE(host->lines().first(), outcome.toLatin1());
    }
};

SCRIBO_TEST_CORE_MAIN(TestControllerSubstitute)
#include "test_controllersubstitute.moc"
