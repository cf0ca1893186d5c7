// The device link end to end against a controller substitute over
// pseudo-terminals: the scan, identification, a port that vanishes, the job
// runner, a job over real serial I/O. The protocol itself is tested over
// memory in test_lowergrbl_memory.
#include "common/testenvironment.h"

#include "controllersubstitute.h"
#include "linkharness.h"
#include "linktestjobs.h"
#include "ptypair.h"

#include "device/devicejobrunner.h"
#include "device/gcodefile.h"
#include "device/lowergrbl.h"
#include "device/panelmessage.h"
#include "device/serialtransport.h"

#include <QDir>
#include <QSettings>
#include <QSerialPort>
#include <QTemporaryDir>
#include <memory>

namespace {

constexpr int Wait = 20000;

// One substitute on one pty pair, and a link that has connected to it.
struct Connection
{
    PtyPair pair;
    std::unique_ptr<ControllerSubstitute> controller;
    std::unique_ptr<LinkHarness> link;

    bool open(const ControllerSubstitute::Profile &profile, int packageTimeoutMs = 50000,
              int silenceQuietMs = 10000, int silenceAnswerMs = 10000)
    {
        LinkHarness::Options options;
        options.packageTimeoutMs = packageTimeoutMs;
        options.silenceQuietMs = silenceQuietMs;
        options.silenceAnswerMs = silenceAnswerMs;
        return openWith(profile, options);
    }

    bool openWith(const ControllerSubstitute::Profile &profile, LinkHarness::Options options)
    {
        if (!pair.open())
            return false;
        controller.reset(new ControllerSubstitute(profile));
        if (!controller->open(pair))
            return false;
        options.candidates = QStringList{pair.hostPath()};
        link.reset(new LinkHarness(options));
        link->send(LowerAutoConnect);
        return true;
    }

    ~Connection()
    {
        link.reset(); // stops the link's thread before its peer goes
        controller.reset();
    }
};

#define CONNECT_OR_FAIL(connection, ...)                                                                    \
    do {                                                                                                    \
        QVERIFY((connection).open(__VA_ARGS__));                                                            \
        WAIT_COMPARE((connection).link->count(PanelConnected), 1, Wait);                      \
    } while (0)

} // namespace

class TestLowerGrbl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void discoveryFindsTheOneControllerThatAnswers();
    void noCandidateIsReported();
    void identifiesHardwareLines_data();
    void identifiesHardwareLines();
    void refusesSmallReceiveBuffers_data();
    void refusesSmallReceiveBuffers();

    void repeatedBannersDuringIdentification();
    void disconnectIsReportedOnce();
    void stopReachesTheControllerBeforeTheRunEnds();
    void staleBannerIsNotAnswered();
    void rescanEndingAJobIsReported();
    void repliesSplitAtEveryByte();
    void settingsAreWrittenWhenTheLinkEnds();
    void doubleBannerIsCountedOnce();

    void serialPortsAreFoundByTheirNames_data();
    void serialPortsAreFoundByTheirNames();
    void runnerSendsAJob_data();
    void runnerSendsAJob();
    void runnerReportsFailures_data();
    void runnerReportsFailures();
};

void TestLowerGrbl::initTestCase()
{
    registerGCodeBufferMetaTypes();
    // The per-line traffic of long jobs would drown the test log.
    QLoggingCategory::setFilterRules("scribo.device.debug=false");
}

void TestLowerGrbl::discoveryFindsTheOneControllerThatAnswers()
{
    // Candidate 0 has nothing behind it, candidate 1 a controller with a
    // stock GRBL buffer (refused), candidate 2 the machine.
    PtyPairGroup ports;
    QVERIFY(ports.open(3));
    ControllerSubstitute small(profileFor("1.0.0", "0.1.5", 128));
    ControllerSubstitute machine(profileFor("2.0.0", "0.1.6"));
    QVERIFY(small.open(ports.at(1)));
    QVERIFY(machine.open(ports.at(2)));

    LinkHarness::Options options;
    options.candidates = ports.hostPaths();
    options.scanIntervalMs = 5000; // candidate 0 waits it out
    LinkHarness link(options);
    link.send(LowerAutoConnect);

    WAIT_COMPARE(link.count(PanelConnected), 1, Wait);
    QCOMPARE(link.last(PanelConnected), ports.hostPaths().at(2));
    QCOMPARE(link.values(PanelPortList), QStringList{ports.hostPaths().join(' ') + ' '});
    QCOMPARE(link.values(PanelLinkError), QStringList{DeviceLinkError::ControllerRefused});
    // The refused controller was asked once and then told nothing more.
    QCOMPARE(small.rawReceived().count("$I\n"), 1);
    QVERIFY(!small.rawReceived().contains("$H"));
    // The machine gets homing and the settings dump after acceptance.
    WAIT_VERIFY(machine.countedLines().contains("$$"), Wait);
    QVERIFY(machine.errors().isEmpty());
}

void TestLowerGrbl::noCandidateIsReported()
{
    LinkHarness::Options options;
    options.scanIntervalMs = 500; // nothing ever answers: no need to be generous
    LinkHarness link(options);
    link.send(LowerAutoConnect);
    WAIT_COMPARE(link.values(PanelPortList), QStringList{"none"}, Wait);

    // A port that exists but has no controller behind it.
    PtyPair pair;
    QVERIFY(pair.open());
    link.send(LowerConnectPort, pair.hostPath());
    WAIT_COMPARE(link.values(PanelLinkError), QStringList{DeviceLinkError::NoController}, Wait);
    QCOMPARE(link.count(PanelConnected), 0);
}

void TestLowerGrbl::identifiesHardwareLines_data()
{
    QTest::addColumn<QByteArray>("hardware");
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<QString>("panelHardware");
    QTest::addColumn<int>("notices");
    QTest::newRow("1.0.0 old") << QByteArray("1.0.0") << QByteArray("0.1.4") << "1.0.0" << 1;
    QTest::newRow("1.0.0 current") << QByteArray("1.0.0") << QByteArray("0.1.5") << "1.0.0" << 0;
    QTest::newRow("2.0.0 old") << QByteArray("2.0.0") << QByteArray("0.1.5") << "2.0.0" << 1;
    QTest::newRow("2.0.0 current") << QByteArray("2.0.0") << QByteArray("0.1.6") << "2.0.0" << 0;
    QTest::newRow("3.0.0 old") << QByteArray("3.0.0") << QByteArray("0.2.1") << "3.0.0" << 1;
    QTest::newRow("4.0.0 current") << QByteArray("4.0.0") << QByteArray("0.2.2") << "4.0.0" << 0;
    QTest::newRow("unknown line") << QByteArray("5.0.0") << QByteArray("0.0.1") << "" << 0;
    QTest::newRow("1.0 is no line") << QByteArray("1.0") << QByteArray("0.0.1") << "" << 0;
}

void TestLowerGrbl::identifiesHardwareLines()
{
    QFETCH(QByteArray, hardware);
    QFETCH(QByteArray, version);
    QFETCH(QString, panelHardware);
    QFETCH(int, notices);
    Connection c;
    CONNECT_OR_FAIL(c, profileFor(hardware, version));
    QCOMPARE(c.link->last(PanelHardwareVersion), panelHardware);
    QCOMPARE(c.link->count(PanelOtaAvailable), notices);
}

void TestLowerGrbl::refusesSmallReceiveBuffers_data()
{
    QTest::addColumn<int>("bufferSize");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("1023") << 1023 << false;
    QTest::newRow("stock grbl") << 128 << false;
    QTest::newRow("1024") << 1024 << true;
}

void TestLowerGrbl::refusesSmallReceiveBuffers()
{
    QFETCH(int, bufferSize);
    QFETCH(bool, accepted);
    Connection c;
    QVERIFY(c.open(profileFor("1.0.0", "0.1.5", bufferSize)));
    if (accepted) {
        WAIT_COMPARE(c.link->count(PanelConnected), 1, Wait);
        return;
    }
    // Refused, then the scan runs out of candidates.
    WAIT_COMPARE(c.link->values(PanelLinkError),
                              (QStringList{DeviceLinkError::ControllerRefused, DeviceLinkError::NoController}), Wait);
    QCOMPARE(c.link->count(PanelConnected), 0);
    QCOMPARE(c.controller->rawReceived().count("$I\n"), 1);
    QVERIFY(!c.controller->rawReceived().contains("$H"));
}

void TestLowerGrbl::repeatedBannersDuringIdentification()
{
    // The controller greets on open and again on the soft reset, so it is
    // asked twice and answers twice; the link must count correctly anyway.
    ControllerSubstitute::Profile profile = profileFor("1.0.0", "0.1.5");
    profile.bannerOnOpen = true;
    profile.replyDelayMs = 1;
    Connection c;
    CONNECT_OR_FAIL(c, profile);
    QCOMPARE(c.controller->rawReceived().count("$I\n"), 1);
    const QList<GCodeBuffer> job = makeJob(1000);
    emit c.link->lowerSetGcode(job);
    WAIT_COMPARE(c.link->count(PanelPrintDone), 1, 60000);
    QVERIFY(!c.controller->overrun());
    QCOMPARE(c.link->count(PanelConnected), 1);
    QVERIFY(c.link->values(PanelLinkError).isEmpty());
}

void TestLowerGrbl::disconnectIsReportedOnce()
{
    ControllerSubstitute::Profile profile = profileFor("1.0.0");
    profile.replyDelayMs = 2;
    Connection c;
    CONNECT_OR_FAIL(c, profile);
    emit c.link->lowerSetGcode(makeJob(20000));
    WAIT_VERIFY(c.controller->countedLines().size() > 50, Wait);
    c.controller->close();
    WAIT_COMPARE(c.link->count(PanelDisconnected), 1, Wait);
    QCOMPARE(c.link->last(PanelDisconnected), c.pair.hostPath());
    // Whatever else the lost port raised has been handled by now (the link
    // handles messages in order); nothing more is reported.
    c.link->sendAndWait(LowerStandardGrbl, "0");
    c.link->sendAndWait(LowerStandardGrbl, "0");
    QCoreApplication::processEvents();
    QCOMPARE(c.link->count(PanelDisconnected), 1);
    QCOMPARE(c.link->count(PanelPrintDone), 0);
}

void TestLowerGrbl::stopReachesTheControllerBeforeTheRunEnds()
{
    // The controller goes quiet mid-job; the runner gives up and ends the
    // link at once. The reset must be on the wire by then.
    PtyPair pair;
    QVERIFY(pair.open());
    ControllerSubstitute controller(profileFor("1.0.0", "0.1.5"));
    QVERIFY(controller.open(pair));
    connect(&controller, &ControllerSubstitute::lineReceived, &controller, [&controller]() {
        if (controller.countedLines().size() >= 100)
            controller.holdLines(true);
    });
    DeviceJobRunner runner;
    DeviceJobRunner::Options options;
    options.scanIntervalMs = 10000;
    options.silenceQuietMs = 200;
    options.silenceAnswerMs = 200;
    runner.setOptions(options);
    bool finished = false;
    int outcome = -1;
    connect(&runner, &DeviceJobRunner::finished, this, [&](int result, const QString &) {
        finished = true;
        outcome = result;
    });
    // Status answers still come while lines are held: make it fully silent.
    connect(&controller, &ControllerSubstitute::lineReceived, &controller, [&controller]() {
        if (controller.countedLines().size() >= 100)
            controller.setSilent(true);
    });
    runner.start(pair.hostPath(), makeJob(20000));
    WAIT_VERIFY(finished, Wait);
    QCOMPARE(outcome, int(DeviceJobRunner::DeviceFailed));
    // The link's thread is gone; whatever it wrote is in the pty now.
    WAIT_VERIFY(controller.rawReceived().count('\x18') >= 2, 3000);
}

void TestLowerGrbl::staleBannerIsNotAnswered()
{
    ControllerSubstitute::Profile profile = profileFor("1.0.0", "0.1.5");
    profile.bannerOnOpen = true; // the power-up banner waits in the port
    Connection c;
    CONNECT_OR_FAIL(c, profile);
    // Whatever banners came, the identification was asked for once: by the
    // time the settings dump is answered every banner has been read.
    WAIT_VERIFY(c.link->count(PanelMaxSpeedY) > 0, Wait);
    const QByteArray raw = c.controller->rawReceived();
    QCOMPARE(raw.count("$I\n"), 1);
    QVERIFY(raw.indexOf('\x18') < raw.indexOf("$I\n"));
}

void TestLowerGrbl::rescanEndingAJobIsReported()
{
    Connection c;
    CONNECT_OR_FAIL(c, profileFor("1.0.0", "0.1.5"));
    WAIT_VERIFY(c.controller->countedLines().contains("$$"), Wait);
    c.controller->holdLines(true);
    emit c.link->lowerSetGcode(makeJob(3000));
    WAIT_VERIFY(c.controller->rawReceived().contains("G00\n"), Wait);
    c.link->send(LowerAutoConnect);
    WAIT_COMPARE(c.link->values(PanelLinkError), QStringList{DeviceLinkError::JobEndedByRescan}, Wait);
    // Connected again, a new job is taken.
    c.controller->holdLines(false);
    WAIT_COMPARE(c.link->count(PanelConnected), 2, Wait);
    c.controller->clearRecords();
    const QList<GCodeBuffer> job = makeJob(500);
    emit c.link->lowerSetGcode(job);
    WAIT_COMPARE(c.link->count(PanelPrintDone), 1, Wait);
    QVERIFY(c.controller->programText() == jobText(job));
}

void TestLowerGrbl::repliesSplitAtEveryByte()
{
    // A hand-driven controller that writes every reply one byte at a time.
    PtyPair pair;
    QVERIFY(pair.open());
    QSerialPort device;
    device.setPortName(pair.devicePath());
    QVERIFY(device.open(QIODevice::ReadWrite));
    QByteArray received;
    auto dribble = [&device](const QByteArray &bytes) {
        for (char byte : bytes) {
            device.write(&byte, 1);
            device.waitForBytesWritten(1000);
            QCoreApplication::processEvents();
        }
    };
    LinkHarness::Options options;
    options.candidates = QStringList{pair.hostPath()};
    options.scanIntervalMs = 5000;
    LinkHarness link(options);
    link.send(LowerAutoConnect);

    WAIT_VERIFY((received += device.readAll()).contains('\x18'), Wait);
    dribble("\r\nGrbl 1.1h ['$' for help]\r\n");
    WAIT_VERIFY((received += device.readAll()).contains("$I\n"), Wait);
    dribble("[VER:0.1.4,x]\r\n[HARDVER:1.0.0]\r\n[OPT:V,15,1024]\r\nok\r\n");
    WAIT_COMPARE(link.count(PanelConnected), 1, Wait);
    QCOMPARE(link.last(PanelHardwareVersion), QString("1.0.0"));
    QCOMPARE(link.count(PanelOtaAvailable), 1);
    dribble("$100=80\r\n$110=6000.000\r\n");
    WAIT_COMPARE(link.last(PanelMaxSpeedX), QString("75"), Wait);
    dribble("<Idle|MPos:1.500,2.500,0.000>\n");
    WAIT_COMPARE(link.last(PanelPosition), QString("value:x1.500,y2.500"), Wait);
}

void TestLowerGrbl::settingsAreWrittenWhenTheLinkEnds()
{
    {
        Connection c;
        QVERIFY(c.pair.open());
        c.controller.reset(new ControllerSubstitute(profileFor("1.0.0")));
        c.controller->setSetting(130, "321.000");
        QVERIFY(c.controller->open(c.pair));
        LinkHarness::Options options;
        options.candidates = QStringList{c.pair.hostPath()};
        c.link.reset(new LinkHarness(options));
        c.link->send(LowerAutoConnect);
        WAIT_COMPARE(c.link->last(PanelWorkWidth), QString("321"), Wait);
    }
    QSettings settings("lumacraft", "controlApp");
    QCOMPARE(settings.value("lowerGrbl/grbl_max_travelX").toDouble(), 321.0);
    QCOMPARE(settings.value("lowerGrbl/maxLaserPowerValue").toDouble(), 1000.0);
}

void TestLowerGrbl::doubleBannerIsCountedOnce()
{
    // A stock board that boots while the port opens greets twice; its
    // 128-byte serial buffer loses whatever arrives while it is full.
    ControllerSubstitute::Profile profile = stockProfile();
    profile.doubleBannerOnFirstReset = true;
    profile.dropWhenFull = true;
    profile.replyDelayMs = 1;
    LinkHarness::Options options;
    options.standardGrbl = true;
    Connection c;
    QVERIFY(c.openWith(profile, options));
    WAIT_COMPARE(c.link->count(PanelConnected), 1, Wait);
    WAIT_VERIFY(c.link->count(PanelMaxSpeedY) > 0, Wait);
    QCOMPARE(c.controller->rawReceived().count("$I\n"), 1);
    c.controller->clearRecords();
    const QList<GCodeBuffer> job = makeJob(1500);
    emit c.link->lowerSetGcode(job);
    WAIT_COMPARE(c.link->count(PanelPrintDone), 1, 60000);
    QCOMPARE(c.controller->droppedBytes(), 0);
    QVERIFY(c.controller->programText() == jobText(job));
    // Every line was answered once, by an "ok".
    QCOMPARE(c.controller->countedLines().size(), job.size());
    QVERIFY(c.link->values(PanelLinkError).isEmpty());
    QVERIFY(c.controller->errors().isEmpty());
}

// The port watch asks whether the connected port still exists, by the name
// the serial port gives: below /dev that name drops the "/dev/" (a pty is
// "pts/3", a by-id link "serial/by-id/..."), and it must not be read as a
// path relative to the working folder.
void TestLowerGrbl::serialPortsAreFoundByTheirNames_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("exists");
    QTest::newRow("pty node, absolute") << "node" << true;
    QTest::newRow("pty node, as the open port names it") << "opened node" << true;
    QTest::newRow("pty node without /dev/") << "relative node" << true;
    QTest::newRow("link outside /dev") << "link" << true;
    QTest::newRow("link, as the open port names it") << "opened link" << true;
    QTest::newRow("missing node") << "missing node" << false;
    QTest::newRow("missing name") << "missing name" << false;
}

void TestLowerGrbl::serialPortsAreFoundByTheirNames()
{
    QFETCH(QString, kind);
    QFETCH(bool, exists);
    PtyPair pair;
    QVERIFY(pair.open());
    const QString node = pair.hostPtyName();
    QVERIFY(node.startsWith(QStringLiteral("/dev/pts/")));
    SerialTransport transport;
    QString name;
    if (kind == QLatin1String("node")) {
        name = node;
    } else if (kind == QLatin1String("opened node") || kind == QLatin1String("opened link")) {
        QVERIFY(transport.open(kind == QLatin1String("opened node") ? node : pair.hostPath()));
        name = transport.portName();
    } else if (kind == QLatin1String("relative node")) {
        name = node.mid(5);
    } else if (kind == QLatin1String("link")) {
        name = pair.hostPath();
    } else if (kind == QLatin1String("missing node")) {
        name = QStringLiteral("pts/999999");
    } else {
        name = QStringLiteral("ttyNoSuchPort0");
    }
    // Run from a folder that holds nothing of /dev, as a user may start the program anywhere.
    QTemporaryDir elsewhere;
    const QString before = QDir::currentPath();
    QDir::setCurrent(elsewhere.path());
    const bool found = transport.portExists(name);
    QDir::setCurrent(before);
    QVERIFY2(found == exists, qPrintable(name));
}

void TestLowerGrbl::runnerSendsAJob_data()
{
    QTest::addColumn<QByteArray>("hardware");
    QTest::newRow("lines") << QByteArray("1.0.0");
    QTest::newRow("packages") << QByteArray("3.0.0");
}

void TestLowerGrbl::runnerSendsAJob()
{
    QFETCH(QByteArray, hardware);
    PtyPair pair;
    QVERIFY(pair.open());
    ControllerSubstitute controller(profileFor(hardware, "0.2.2"));
    QVERIFY(controller.open(pair));

    const QList<GCodeBuffer> generated = makeJob(20000);
    const GcodeFile::Content file = GcodeFile::read(jobText(generated));
    QVERIFY(file.usable);

    DeviceJobRunner runner;
    QList<double> progress;
    bool finished = false;
    bool success = false;
    QString message;
    connect(&runner, &DeviceJobRunner::progress, this, [&](double p) { progress.append(p); });
    connect(&runner, &DeviceJobRunner::finished, this, [&](int outcome, const QString &text) {
        finished = true;
        success = outcome == DeviceJobRunner::Done;
        message = text;
    });
    runner.startLines(pair.hostPath(), file.lines, file.sourceLines);
    WAIT_VERIFY(finished, 60000);
    QVERIFY2(success, qPrintable(message));
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.last(), 100.0);
    QVERIFY(controller.programText() == jobText(generated));
    QVERIFY(!controller.overrun());
    QVERIFY(!runner.isRunning());
}

void TestLowerGrbl::runnerReportsFailures_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("messageStart");
    QTest::newRow("no controller") << "silent" << "no controller answered on ";
    QTest::newRow("refused") << "refused" << DeviceLinkError::ControllerRefused;
    QTest::newRow("link lost") << "unplugged" << "link lost: ";
    QTest::newRow("no such port") << "missing" << "no controller answered on ";
}

void TestLowerGrbl::runnerReportsFailures()
{
    QFETCH(QString, failure);
    QFETCH(QString, messageStart);
    PtyPair pair;
    QVERIFY(pair.open());
    ControllerSubstitute::Profile profile = profileFor("1.0.0", "0.1.5", failure == "refused" ? 512 : 1024);
    profile.replyDelayMs = failure == "unplugged" ? 2 : 0;
    ControllerSubstitute controller(profile);
    QVERIFY(controller.open(pair));
    controller.setSilent(failure == "silent");

    DeviceJobRunner runner;
    DeviceJobRunner::Options options;
    options.scanIntervalMs = 1500;
    runner.setOptions(options);
    bool finished = false;
    bool success = true;
    QString message;
    connect(&runner, &DeviceJobRunner::finished, this, [&](int outcome, const QString &text) {
        finished = true;
        success = outcome == DeviceJobRunner::Done;
        message = text;
    });
    if (failure == "unplugged") {
        connect(&runner, &DeviceJobRunner::progress, this, [&](double p) {
            if (p > 5 && controller.isOpen())
                controller.close();
        });
    }
    runner.start(failure == "missing" ? pair.folder() + "/nothing-here" : pair.hostPath(), makeJob(20000));
    WAIT_VERIFY(finished, Wait);
    QVERIFY(!success);
    QVERIFY2(message.startsWith(messageStart), qPrintable(message));
}

SCRIBO_TEST_CORE_MAIN(TestLowerGrbl)
#include "test_lowergrbl.moc"
