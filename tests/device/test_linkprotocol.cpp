// The device link's protocol over the in-memory transport on a hand-moved
// clock: the link runs on the test's thread, the far end answers as the
// controller does, and every time limit is checked at its real length, to the
// millisecond, without waiting for it. The end-to-end tests over a real pty
// are in test_lowergrbl.
#include "common/settingsindex.h"
#include "common/testenvironment.h"
#include "device/linkclock.h"
#include "linkharness.h"
#include "device/lowergrbl.h"
#include "device/memorytransport.h"
#include "device/panelmessage.h"
#include "gcode/gcodebuffer.h"

#include <QLoggingCategory>
#include <QSettings>
#include <QtTest>

#include <memory>

namespace {

// The controller at the far end of a MemoryTransport: answers what the link
// relies on, at once, each time it is pumped.
class FarEnd
{
public:
    explicit FarEnd(MemoryTransport *port)
        : m_port(port)
    {
    }

    QByteArray hardware = "1.0.0";
    QByteArray version = "0.1.5";
    int bufferSize = 1024;
    bool answerHoming = true;
    bool askForPackages = true; // after "ask pack_info", ask for the payload too
    bool silent = false;
    // Replies are handed over one byte at a time.
    bool byteByByte = false;

    QList<QByteArray> lines;
    QByteArray raw;

    // Answers everything the link wrote, and what it writes in turn.
    void pump()
    {
        for (;;) {
            const QByteArray bytes = m_port->takeWritten();
            if (!bytes.isEmpty()) {
                raw += bytes;
                for (const char c : bytes)
                    take(c);
            } else if (m_askNextPart) {
                m_askNextPart = false;
                reply("msg@printing ask pack_info");
            } else {
                return;
            }
        }
    }
    int count(char c) const { return raw.count(c); }

private:
    void take(char c)
    {
        if (m_payloadLeft > 0) {
            if (--m_payloadLeft == 0) {
                reply("msg@printing receive package");
                // Asked once the link has said whether the file is done.
                m_askNextPart = true;
            }
            return;
        }
        if (m_homing && c != '\x18')
            return; // a homing controller answers nothing, not even '?'
        switch (c) {
        case '\x18':
            m_pending.clear();
            m_homing = false;
            reply("Grbl 1.1h ['$' for help]");
            return;
        case '?':
            reply("<Idle|MPos:0.000,0.000,0.000|FS:0,0>");
            return;
        case '!':
        case '~':
            return;
        case '\n':
            line(m_pending);
            m_pending.clear();
            return;
        default:
            m_pending += c;
        }
    }

    void line(const QByteArray &text)
    {
        lines.append(text);
        if (text == "$I") {
            reply("[VER:" + version + ",memory controller]");
            reply("[HARDVER:" + hardware + "]");
            reply("[OPT:V,15," + QByteArray::number(bufferSize) + "]");
            reply("ok");
        } else if (text == "$$") {
            for (const char *setting : {"$3=3", "$22=1", "$30=1000", "$100=80.000", "$101=80.000",
                                        "$110=6000.000", "$111=6000.000", "$130=400.000", "$131=400.000"})
                reply(setting);
            reply("ok");
        } else if (text == "$H") {
            if (answerHoming)
                reply("ok");
            else
                m_homing = true;
        } else if (text == "$@print@storage=psram") {
            reply("msg@printing ask pack_info");
        } else if (text == "$@file@done") {
            m_askNextPart = false;
            reply("[MSG:Pgm End]");
        } else if (text.startsWith("$@file@name=")) {
            const int size = text.mid(text.indexOf("@size=") + 6).split('@').first().toInt();
            if (askForPackages) {
                m_payloadLeft = size;
                reply("msg@printing ask package");
            }
        } else {
            reply("ok");
            if (text == "M2")
                reply("[MSG:Pgm End]");
        }
    }

    void reply(const QByteArray &text)
    {
        if (silent)
            return;
        const QByteArray bytes = text + "\r\n";
        if (!byteByByte) {
            m_port->deliver(bytes);
            return;
        }
        for (const char c : bytes)
            m_port->deliver(QByteArray(1, c));
    }

    MemoryTransport *m_port;
    QByteArray m_pending;
    int m_payloadLeft = 0;
    bool m_homing = false;
    bool m_askNextPart = false;
};

// A link over memory on a manual clock, with its panel messages recorded.
struct MemoryLink
{
    explicit MemoryLink(const QStringList &ports, const QStringList &answering)
    {
        port = new MemoryTransport;
        port->setPorts(ports, answering);
        far = FarEnd(port);
        link.reset(new LowerGrbl(port, &clock));
        link->setPortListProvider([ports]() { return ports; });
        QObject::connect(link.get(), &LowerGrbl::sendPanelMessage,
                         [this](const QStringList &message) { messages += message; });
    }

    void send(SetLower code, const QString &value = QStringLiteral("0"))
    {
        link->getPanelMessage(QStringList{panelMessageText(code, value)});
        far.pump();
    }
    // Moves the clock on and lets the far end answer what the link wrote.
    void advance(qint64 milliseconds)
    {
        clock.advance(milliseconds);
        far.pump();
    }
    void job(const QList<GCodeBuffer> &records)
    {
        link->grblGcodePrint(records);
        far.pump();
    }

    QStringList values(SetPanel code) const { return panelValues(messages, code); }
    int count(SetPanel code) const { return values(code).size(); }

    ManualClock clock; // outlives the link and its timers
    MemoryTransport *port = nullptr;
    std::unique_ptr<LowerGrbl> link;
    FarEnd far{nullptr};
    QStringList messages;
};

std::unique_ptr<MemoryLink> connectedLink(const QByteArray &hardware)
{
    auto m = std::make_unique<MemoryLink>(QStringList{"mem0"}, QStringList{"mem0"});
    m->far.hardware = hardware;
    m->send(LowerAutoConnect);
    return m;
}

QList<GCodeBuffer> jobOf(int moves)
{
    QList<GCodeBuffer> job;
    for (int i = 0; i < moves; ++i) {
        GCodeBuffer move;
        move.setG(1);
        move.setX(i * 0.5);
        move.setY(-1);
        move.setS(500);
        move.setF(3000);
        job.append(move);
    }
    GCodeBuffer end;
    end.setM(2);
    job.append(end);
    return job;
}

} // namespace

class TestLinkProtocol : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerGCodeBufferMetaTypes();
        QLoggingCategory::setFilterRules("scribo.device.debug=false");
    }

    // Each test starts from the stored defaults (no port used last, the maker's board).
    void init()
    {
        QSettings settings{QLatin1String(SettingsIndex::Organisation), QLatin1String(SettingsIndex::Application)};
        settings.remove(QStringLiteral("lowerGrbl"));
    }

    // The hand-moved clock fires timers in the order they fall due, a
    // repeating one each time, and a timer started from a timeout counts
    // from that moment.
    void manualClockFiresInOrder()
    {
        ManualClock clock;
        QObject owner;
        QStringList fired;
        LinkTimer *repeating = clock.createTimer(&owner);
        LinkTimer *once = clock.createTimer(&owner);
        LinkTimer *chained = clock.createTimer(&owner);
        once->setSingleShot(true);
        chained->setSingleShot(true);
        QObject::connect(repeating, &LinkTimer::timeout, [&]() { fired << QStringLiteral("r%1").arg(clock.now()); });
        QObject::connect(once, &LinkTimer::timeout, [&]() {
            fired << QStringLiteral("o%1").arg(clock.now());
            chained->start(250);
        });
        QObject::connect(chained, &LinkTimer::timeout, [&]() { fired << QStringLiteral("c%1").arg(clock.now()); });
        repeating->start(1000);
        once->start(2000);
        clock.advance(1999);
        QCOMPARE(fired, (QStringList{"r1000"}));
        clock.advance(1001);
        // At 2000 both fall due: the one armed earlier (at 0, the repeating
        // one again at 1000) fires first.
        QCOMPARE(fired, (QStringList{"r1000", "o2000", "r2000", "c2250", "r3000"}));
        QVERIFY(!once->isActive());
        repeating->stop();
        clock.advance(10000);
        QCOMPARE(fired.size(), 5);
        QCOMPARE(clock.nextDue(), qint64(-1));
    }

    // Each candidate gets the scan interval (2.5 s) to answer the soft reset.
    void scanGivesEachCandidateItsInterval()
    {
        MemoryLink m(QStringList{"mem0", "mem1", "mem2"}, QStringList{"mem0", "mem1", "mem2"});
        m.far.silent = true; // nothing answers on the first two
        m.send(LowerAutoConnect);
        QCOMPARE(m.port->openPort(), QStringLiteral("mem0"));
        QCOMPARE(m.far.raw, QByteArray("\x18"));
        m.advance(2499);
        QCOMPARE(m.port->openPort(), QStringLiteral("mem0"));
        m.advance(1);
        QCOMPARE(m.port->openPort(), QStringLiteral("mem1"));
        m.advance(2499);
        m.far.silent = false;
        m.advance(1);
        QCOMPARE(m.port->openPort(), QStringLiteral("mem2"));
        QCOMPARE(m.values(PanelConnected), QStringList{"mem2"});
        QCOMPARE(m.far.count('\x18'), 3);
        QVERIFY(m.far.lines.contains("$$"));
        // Accepted: the scan stops and stays on the machine.
        m.advance(60000);
        QCOMPARE(m.port->openPort(), QStringLiteral("mem2"));
        QCOMPARE(m.port->openCount(), 3);
    }

    void noAnswerEndsTheScan()
    {
        MemoryLink m(QStringList{"mem0", "mem1"}, QStringList{"mem1"});
        m.far.silent = true;
        m.send(LowerAutoConnect);
        // mem0 cannot be opened: mem1 is tried at once.
        QCOMPARE(m.port->openPort(), QStringLiteral("mem1"));
        m.advance(2499);
        QCOMPARE(m.count(PanelLinkError), 0);
        m.advance(1);
        QCOMPARE(m.values(PanelLinkError), QStringList{DeviceLinkError::NoController});
        QVERIFY(m.port->openPort().isEmpty());
    }

    void repliesSplitAtEveryByteAreRead()
    {
        MemoryLink m(QStringList{"mem0"}, QStringList{"mem0"});
        m.far.byteByByte = true;
        m.far.hardware = "2.0.0";
        m.far.version = "0.1.5";
        m.send(LowerAutoConnect);
        QCOMPARE(m.values(PanelConnected), QStringList{"mem0"});
        QCOMPARE(m.values(PanelHardwareVersion), QStringList{"2.0.0"});
        QCOMPARE(m.values(PanelOtaAvailable), QStringList{"1"});
        QCOMPARE(m.values(PanelMaxSpeedX), QStringList{"75"});
        QCOMPARE(m.values(PanelWorkWidth), QStringList{"400"});
    }

    void lineJobRunsToItsEnd()
    {
        auto m = connectedLink("1.0.0");
        QCOMPARE(m->count(PanelConnected), 1);
        m->far.lines.clear();
        const QList<GCodeBuffer> job = jobOf(2000);
        m->job(job);
        QCOMPARE(m->count(PanelPrintDone), 1);
        QStringList expected;
        for (const GCodeBuffer &record : job)
            expected.append(gcodeBuffer2Str(record).trimmed());
        QStringList sent;
        for (const QByteArray &line : qAsConst(m->far.lines)) {
            if (line.startsWith('G') || line.startsWith('M'))
                sent.append(QString::fromLatin1(line));
        }
        // The laser line after "Pgm End" is not part of the job.
        QCOMPARE(sent.mid(0, expected.size()), expected);
        QCOMPARE(m->values(PanelProgress).last(), QStringLiteral("100"));
    }

    // The package time-out at its real length: 50 s after the announcement.
    void packageWaitEndsAtFiftySeconds()
    {
        auto m = connectedLink("4.0.0");
        QCOMPARE(m->count(PanelConnected), 1);
        m->far.askForPackages = false;
        const int resets = m->far.count('\x18');
        m->job(jobOf(20000));
        QCOMPARE(m->count(PanelTransferStart), 1);
        m->advance(49999);
        QCOMPARE(m->count(PanelLinkError), 0);
        QCOMPARE(m->far.count('\x18'), resets);
        m->advance(1);
        QCOMPARE(m->values(PanelLinkError), QStringList{DeviceLinkError::PackageTimeout});
        QCOMPARE(m->far.count('\x18'), resets + 1);
        QCOMPARE(m->count(PanelPrintDone), 0);
    }

    void packagedJobIsTransferred()
    {
        auto m = connectedLink("3.0.0");
        m->job(jobOf(20000));
        QCOMPARE(m->count(PanelTransferDone), m->count(PanelTransferStart));
        QVERIFY(m->count(PanelTransferStart) >= 2);
        QVERIFY(m->far.lines.contains("$@file@done"));
        m->advance(60000);
        QCOMPARE(m->count(PanelLinkError), 0);
    }

    // Homing may take minutes; at four minutes the link gives up.
    void homingLimitIsFourMinutes()
    {
        MemoryLink m(QStringList{"mem0"}, QStringList{"mem0"});
        m.far.answerHoming = false;
        m.send(LowerAutoConnect);
        QCOMPARE(m.count(PanelConnected), 1);
        QVERIFY(m.far.lines.contains("$H"));
        const int resets = m.far.count('\x18');
        m.advance(239999);
        QCOMPARE(m.count(PanelLinkError), 0);
        QCOMPARE(m.far.count('\x18'), resets);
        m.advance(1);
        QCOMPARE(m.values(PanelLinkError), QStringList{DeviceLinkError::HomingTimeout});
        QCOMPARE(m.far.count('\x18'), resets + 1);
    }

    // A line job whose controller falls silent: asked after 10 s, ended 10 s later.
    void silentControllerEndsALineJob()
    {
        auto m = connectedLink("1.0.0");
        m->far.silent = true;
        const int resets = m->far.count('\x18');
        m->job(jobOf(400));
        m->advance(19999);
        QCOMPARE(m->count(PanelLinkError), 0);
        QCOMPARE(m->far.count('\x18'), resets);
        m->advance(1);
        QCOMPARE(m->values(PanelLinkError), QStringList{DeviceLinkError::StoppedAnswering});
        // The reset halts a controller that is only wedged.
        QCOMPARE(m->far.count('\x18'), resets + 1);
    }

    // The watch looks at the port every second.
    void unpluggedPortIsReportedOnce()
    {
        auto m = connectedLink("1.0.0");
        m->port->setPorts(QStringList{}, QStringList{});
        m->advance(999);
        QCOMPARE(m->count(PanelDisconnected), 0);
        m->advance(1);
        QCOMPARE(m->values(PanelDisconnected), QStringList{"mem0"});
        m->port->unplug();
        m->advance(5000);
        QCOMPARE(m->count(PanelDisconnected), 1);
        QVERIFY(m->port->openPort().isEmpty());
    }

    void stockBoardGetsNoMakerCommands()
    {
        MemoryLink m(QStringList{"mem0"}, QStringList{"mem0"});
        m.far.bufferSize = 128;
        m.send(LowerStandardGrbl, QStringLiteral("1"));
        m.send(LowerAutoConnect);
        QCOMPARE(m.count(PanelConnected), 1);
        m.send(LowerLaserOpen, QStringLiteral("1"));
        m.send(LowerLocTool, QStringLiteral("1"));
        for (const QByteArray &line : qAsConst(m.far.lines)) {
            QVERIFY2(!line.startsWith("M10"), line.constData());
            QVERIFY2(!line.startsWith("$@"), line.constData());
        }
        QVERIFY(m.values(PanelLinkError).last().startsWith(DeviceLinkError::NotOnStandardGrbl));
    }
};

SCRIBO_TEST_CORE_MAIN(TestLinkProtocol)
#include "test_linkprotocol.moc"
