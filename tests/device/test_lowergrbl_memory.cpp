// The device link against the controller substitute over the in-memory
// transport, both on one hand-moved clock: replies, character counting,
// streaming, packages, errors and alarms, time-outs and settings. Every time
// limit runs at its own length without being waited for. The end-to-end tests
// over a real pty (scan, identification, a lost port, the job runner) are in
// test_lowergrbl.
#include "common/settingsindex.h"
#include "common/testenvironment.h"

#include "controllersubstitute.h"
#include "linktestjobs.h"
#include "memorylink.h"

#include "device/jobpackage.h"
#include "device/linkclock.h"
#include "device/lowergrbl.h"
#include "device/panelmessage.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSettings>

namespace {

// The longest a test waits for anything, in the clock's time.
constexpr int Wait = 20000;

using Connection = MemoryConnection;

#define CONNECT_OR_FAIL(connection, ...)                                                                    \
    do {                                                                                                    \
        QVERIFY((connection).open(__VA_ARGS__));                                                            \
        RUN_COMPARE(connection, (connection).link->count(PanelConnected), 1, Wait);                         \
    } while (0)

// Returns once the controller has answered everything the link wrote, and the
// link has read every answer: two status queries go out behind whatever came
// before them and are answered in turn.
bool roundTrip(Connection &c)
{
    for (int i = 0; i < 2; ++i) {
        const int queries = c.controller->realtimeCount('?');
        const int answers = c.link->count(PanelPosition);
        c.link->send(LowerGetCoord);
        if (!c.runUntil([&]() { return c.controller->realtimeCount('?') > queries && c.link->count(PanelPosition) > answers; },
                        Wait))
            return false;
    }
    return true;
}

// The controller reports the machine running once `count` lines have come
// in, as a machine sets off on a job's first moves.
void runAfterLines(Connection &c, int count)
{
    QObject::connect(c.controller.get(), &ControllerSubstitute::lineReceived, c.controller.get(), [&c, count]() {
        if (c.controller->countedLines().size() == count)
            c.controller->setStatus(0, 0, "Run");
    });
}

} // namespace

class TestLowerGrblMemory : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Each test starts from the stored defaults.
    void init();

    void streamsLargeJob_data();
    void streamsLargeJob();
    void stopAndPauseWaitForThePackage_data();
    void stopAndPauseWaitForThePackage();
    void stalledPackageTransferEndsTheJob_data();
    void stalledPackageTransferEndsTheJob();
    void everyPackageWaitHasATimeLimit_data();
    void everyPackageWaitHasATimeLimit();
    void heldBackStopDiesWithItsJob();
    void heldBackStopIsForgottenByTheNextJob();
    void storedJobIsWatchedUntilItsEnd();
    void silentControllerEndsALineJob();
    void slowControllerKeepsALineJob();
    void unlocksAfterLockMessage();
    void settingsAndStatusReachThePanel();
    void frameProgramIsCountedLineByLine();
    void jogsInEveryDirection_data();
    void jogsInEveryDirection();
    void upgradesFirmware_data();
    void upgradesFirmware();
    void survivesBadReplies_data();
    void survivesBadReplies();
    void rejectedLineStopsTheJob_data();
    void rejectedLineStopsTheJob();
    void alarmEndsTheJob();
    void homingIsWaitedFor_data();
    void homingIsWaitedFor();
    void progressCountsAcknowledgedLines();
    void streamingKeepsReserveAndRefillsFromThreshold();
    void jobLogIsSummarised();
    void jobsAreRefusedWhileOneRuns();
    void endlessReplyWithoutLineFeedEndsTheJob();
    void panelCommandsReachTheControllerByteForByte_data();
    void panelCommandsReachTheControllerByteForByte();
    void consoleAndLivePosition();
    void standardGrblBoard();
    void standardGrblPowerFollowsTheBoard();
    void movesFollowTheBoardsConvention_data();
    void movesFollowTheBoardsConvention();
    void stockBoardPowerIsReadFromTheBoard_data();
    void stockBoardPowerIsReadFromTheBoard();
    void noiseDoesNotKeepAJobAlive_data();
    void noiseDoesNotKeepAJobAlive();
    void jobEndsWithoutProgramEndMessage_data();
    void jobEndsWithoutProgramEndMessage();
    void alarmBlocksJobsUntilUnlocked_data();
    void alarmBlocksJobsUntilUnlocked();
    void overridesReachTheRunningJob();
    void homingOnConnectFollowsTheSetting_data();
    void homingOnConnectFollowsTheSetting();
};

void TestLowerGrblMemory::initTestCase()
{
    registerGCodeBufferMetaTypes();
    // The per-line traffic of long jobs would drown the test log.
    QLoggingCategory::setFilterRules("scribo.device.debug=false");
    QVERIFY(QFile::exists(":/ota/kx2020_v0.1.5encode.bin"));
}

void TestLowerGrblMemory::init()
{
    QSettings settings{QLatin1String(SettingsIndex::Organisation), QLatin1String(SettingsIndex::Application)};
    settings.remove(QStringLiteral("lowerGrbl"));
}

void TestLowerGrblMemory::streamsLargeJob_data()
{
    QTest::addColumn<QByteArray>("hardware");
    QTest::addColumn<int>("bufferSize");
    QTest::addColumn<bool>("packages");
    QTest::newRow("lines, 1024-byte buffer") << QByteArray("1.0.0") << 1024 << false;
    QTest::newRow("lines, 2048-byte buffer") << QByteArray("2.0.0") << 2048 << false;
    QTest::newRow("packages, 3.0.0") << QByteArray("3.0.0") << 1024 << true;
    QTest::newRow("packages, 4.0.0") << QByteArray("4.0.0") << 1024 << true;
}

void TestLowerGrblMemory::streamsLargeJob()
{
    QFETCH(QByteArray, hardware);
    QFETCH(int, bufferSize);
    QFETCH(bool, packages);
    Connection c;
    CONNECT_OR_FAIL(c, profileFor(hardware, "0.2.2", bufferSize));
    RUN_VERIFY(c, c.controller->countedLines().contains("$$"), Wait);
    c.controller->clearRecords();

    const QList<GCodeBuffer> job = makeJob(100000);
    emit c.link->lowerSetGcode(job);
    RUN_COMPARE(c, c.link->count(PanelPrintDone), 1, 60000);

    const QByteArray expected = jobText(job);
    QCOMPARE(c.controller->programText().size(), expected.size());
    QVERIFY(c.controller->programText() == expected);
    QVERIFY(!c.controller->overrun());
    QVERIFY(c.controller->maxBytesInFlight() <= bufferSize);
    QCOMPARE(c.link->last(PanelProgress), QString("100"));
    QVERIFY2(c.controller->errors().isEmpty(), qPrintable(c.controller->errors().join('\n')));
    QCOMPARE(c.controller->storageRequested() || c.controller->fileDoneReceived(), packages);
    if (packages) {
        QVERIFY(c.controller->packagesReceived() >= 2);
        QCOMPARE(c.controller->announcements().size(), c.controller->packagesReceived());
        QVERIFY(c.controller->announcements().first().startsWith("$@file@name=part1.gzip@size="));
    }
    QVERIFY(c.link->values(PanelLinkError).isEmpty());
}

void TestLowerGrblMemory::stopAndPauseWaitForThePackage_data()
{
    QTest::addColumn<bool>("confirmLate");
    QTest::newRow("carried out at receive package") << true;
    QTest::newRow("carried out at the time-out") << false;
}

void TestLowerGrblMemory::stopAndPauseWaitForThePackage()
{
    QFETCH(bool, confirmLate);
    Connection c;
    CONNECT_OR_FAIL(c, profileFor("3.0.0"), confirmLate ? 50000 : 1500);
    c.controller->setPackageFault(ControllerSubstitute::PackageFault::NeverConfirmPackage, 1);

    // The scan's soft reset has been counted already.
    const int resets = c.controller->realtimeCount('\x18');
    emit c.link->lowerSetGcode(makeJob(30000));
    RUN_COMPARE(c, c.controller->packagesReceived(), 1, Wait);

    c.link->sendAndWait(LowerStopPrint);
    c.link->sendAndWait(LowerPausePrint, "1");
    c.link->sendAndWait(LowerPausePrint, "0"); // a resume during a transfer is lost
    QCOMPARE(c.controller->realtimeCount('\x18'), resets);
    QCOMPARE(c.controller->realtimeCount('!'), 0);

    if (confirmLate)
        c.controller->sendLine("msg@printing receive package");
    RUN_COMPARE(c, c.controller->realtimeCount('\x18'), resets + 1, Wait);
    // At "receive package" the pause follows the stop; at the time-out the
    // reset leaves nothing to pause.
    RUN_COMPARE(c, c.controller->realtimeCount('!'), confirmLate ? 1 : 0, Wait);
    QVERIFY(roundTrip(c));
    // Once, and only after the wait: nothing came early or twice.
    QCOMPARE(c.controller->realtimeCount('\x18'), resets + 1);
    QCOMPARE(c.controller->realtimeCount('!'), confirmLate ? 1 : 0);
    QCOMPARE(c.controller->realtimeCount('~'), 0);
    // The rest of the job was dropped: no second part.
    QCOMPARE(c.controller->announcements().size(), 1);
    QVERIFY(!c.link->values(PanelLinkError).contains(DeviceLinkError::PackageTimeout));
}

void TestLowerGrblMemory::stalledPackageTransferEndsTheJob_data()
{
    QTest::addColumn<int>("fault");
    QTest::newRow("never asks for the package") << int(ControllerSubstitute::PackageFault::NeverAskPackage);
    QTest::newRow("never confirms it") << int(ControllerSubstitute::PackageFault::NeverConfirmPackage);
    QTest::newRow("never asks for the first part") << int(ControllerSubstitute::PackageFault::NeverAskFirstPart);
    QTest::newRow("falls silent") << -1;
}

void TestLowerGrblMemory::stalledPackageTransferEndsTheJob()
{
    QFETCH(int, fault);
    Connection c;
    CONNECT_OR_FAIL(c, profileFor("4.0.0"), 1000);
    QMetaObject::Connection silencing;
    if (fault >= 0)
        c.controller->setPackageFault(ControllerSubstitute::PackageFault(fault), 2);
    else
        silencing = connect(c.controller.get(), &ControllerSubstitute::packageReceived, c.controller.get(),
                            [&c]() { c.controller->setSilent(true); });

    const int resetsBefore = c.controller->realtimeCount('\x18');
    emit c.link->lowerSetGcode(makeJob(40000));
    RUN_COMPARE(c, c.link->values(PanelLinkError), QStringList{DeviceLinkError::PackageTimeout}, Wait);
    QCOMPARE(c.link->count(PanelPrintDone), 0);
    QVERIFY(!c.controller->overrun());
    // The time-out leaves the controller reset (a silent one hears it too).
    if (fault >= 0)
        RUN_COMPARE(c, c.controller->realtimeCount('\x18'), resetsBefore + 1, Wait);
    else
        RUN_VERIFY(c, c.controller->rawReceived().endsWith('\x18'), Wait);

    // The link still works: a new job after the controller recovers.
    disconnect(silencing);
    c.controller->setSilent(false);
    c.controller->setPackageFault(ControllerSubstitute::PackageFault::None);
    const int resets = c.controller->realtimeCount('\x18');
    c.link->send(LowerStopPrint);
    RUN_COMPARE(c, c.controller->realtimeCount('\x18'), resets + 1, Wait);
    // The status answer comes after the reset's banner: the link has seen it.
    c.link->send(LowerGetCoord);
    RUN_COMPARE(c, c.link->count(PanelPosition), 1, Wait);
    c.controller->clearRecords();
    const QList<GCodeBuffer> job = makeJob(5000);
    emit c.link->lowerSetGcode(job);
    RUN_COMPARE(c, c.link->count(PanelPrintDone), 1, Wait);
    QVERIFY(c.controller->programText() == jobText(job));
}

void TestLowerGrblMemory::everyPackageWaitHasATimeLimit_data()
{
    // Each row stops the controller at one of the link's waits in the
    // package dialogue; `fault` is a ControllerSubstitute::PackageFault.
    QTest::addColumn<int>("fault");
    QTest::addColumn<bool>("firstPart"); // the fault strikes the first part, else the last
    QTest::newRow("after the storage request")
        << int(ControllerSubstitute::PackageFault::NeverAskFirstPart) << true;
    QTest::newRow("between parts") << int(ControllerSubstitute::PackageFault::SilentAfterPart) << true;
    QTest::newRow("for the last part's answer")
        << int(ControllerSubstitute::PackageFault::NeverConfirmPackage) << false;
}

void TestLowerGrblMemory::everyPackageWaitHasATimeLimit()
{
    QFETCH(int, fault);
    QFETCH(bool, firstPart);
    const auto packageFault = ControllerSubstitute::PackageFault(fault);
    Connection c;
    CONNECT_OR_FAIL(c, profileFor("3.0.0"), 1000);
    RUN_VERIFY(c, c.controller->countedLines().contains("$$"), Wait);

    const QList<GCodeBuffer> job = makeJob(30000);
    const int parts = partsOf(job);
    QVERIFY(parts >= 2);
    c.controller->setPackageFault(packageFault, firstPart ? 1 : parts);
    c.controller->clearRecords();
    // Payload bytes may be 0x18 too: only those after the last part count.
    int rawResetsAtPart = 0;
    connect(c.controller.get(), &ControllerSubstitute::packageReceived, c.controller.get(),
            [&]() { rawResetsAtPart = c.controller->rawReceived().count('\x18'); });
    emit c.link->lowerSetGcode(job);
    RUN_COMPARE(c, c.link->values(PanelLinkError), QStringList{DeviceLinkError::PackageTimeout}, Wait);
    QCOMPARE(c.link->count(PanelPrintDone), 0);

    // The job stood at the wait the row meant.
    QVERIFY(c.controller->rawReceived().contains(JobPackage::storageRequest()));
    const int received = packageFault == ControllerSubstitute::PackageFault::NeverAskFirstPart ? 0
                         : firstPart                                                        ? 1
                                                                                            : parts;
    QCOMPARE(c.controller->packagesReceived(), received);
    QCOMPARE(c.controller->announcements().size(), received);
    QVERIFY(!c.controller->fileDoneReceived());

    // The time-out left the controller reset (a silent one hears it too)...
    if (packageFault == ControllerSubstitute::PackageFault::SilentAfterPart)
        RUN_VERIFY(c, c.controller->rawReceived().count('\x18') > rawResetsAtPart, Wait);
    else
        RUN_COMPARE(c, c.controller->realtimeCount('\x18'), 1, Wait);
    // ...and the link ready: the next job runs whole, with nothing between.
    c.controller->setSilent(false);
    c.controller->setPackageFault(ControllerSubstitute::PackageFault::None);
    QVERIFY(roundTrip(c));
    QCOMPARE(c.link->values(PanelLinkError).size(), 1);
    c.controller->clearRecords();
    const QList<GCodeBuffer> next = makeJob(5000);
    emit c.link->lowerSetGcode(next);
    RUN_COMPARE(c, c.link->count(PanelPrintDone), 1, Wait);
    QVERIFY(c.controller->programText() == jobText(next));
    QCOMPARE(c.link->values(PanelLinkError).size(), 1);
    QVERIFY(!c.controller->overrun());
}

void TestLowerGrblMemory::heldBackStopDiesWithItsJob()
{
    Connection c;
    CONNECT_OR_FAIL(c, profileFor("3.0.0"));
    c.controller->setPackageFault(ControllerSubstitute::PackageFault::NeverConfirmPackage, 1);
    emit c.link->lowerSetGcode(makeJob(30000));
    RUN_COMPARE(c, c.controller->packagesReceived(), 1, Wait);
    c.link->sendAndWait(LowerStopPrint); // held back: a package is in flight
    c.link->sendAndWait(LowerPausePrint, "1");
    // A new connection ends that job; its stop and pause must not hit the next one.
    c.link->send(LowerAutoConnect);
    RUN_COMPARE(c, c.link->count(PanelConnected), 2, Wait);
    c.controller->setPackageFault(ControllerSubstitute::PackageFault::None);
    c.controller->clearRecords();
    const QList<GCodeBuffer> job = makeJob(30000);
    emit c.link->lowerSetGcode(job);
    RUN_COMPARE(c, c.link->count(PanelPrintDone), 1, Wait);
    QVERIFY(c.controller->programText() == jobText(job));
    QCOMPARE(c.controller->realtimeCount('\x18'), 0);
    QCOMPARE(c.controller->realtimeCount('!'), 0);
    QVERIFY(c.link->values(PanelLinkError).contains(DeviceLinkError::JobEndedByRescan));
}

void TestLowerGrblMemory::heldBackStopIsForgottenByTheNextJob()
{
    // An alarm ends a job while its stop and pause wait for the package in
    // flight; they belong to that job and must not hit the next one.
    Connection c;
    CONNECT_OR_FAIL(c, profileFor("3.0.0"));
    RUN_VERIFY(c, c.controller->countedLines().contains("$$"), Wait);
    c.controller->setPackageFault(ControllerSubstitute::PackageFault::NeverConfirmPackage, 1);
    emit c.link->lowerSetGcode(makeJob(30000));
    RUN_COMPARE(c, c.controller->packagesReceived(), 1, Wait);
    c.link->sendAndWait(LowerStopPrint); // held back: a package is in flight
    c.link->sendAndWait(LowerPausePrint, "1");
    c.controller->raiseAlarm(9);
    RUN_VERIFY(c, c.link->values(PanelLinkError).size() == 1
                    && c.link->values(PanelLinkError).first().startsWith(DeviceLinkError::JobAlarm),
                Wait);
    // The user unlocks the machine; the link never resets it on its own.
    c.link->send(LowerConsoleCommand, "$X");
    RUN_VERIFY(c, !c.controller->isLocked(), Wait);
    // The link takes jobs again once it has read the unlock's answer.
    RUN_COMPARE(c, c.link->count(PanelAlarmCleared), 1, Wait);

    c.controller->setPackageFault(ControllerSubstitute::PackageFault::None);
    c.controller->clearRecords();
    const int resets = c.controller->realtimeCount('\x18');
    const int holds = c.controller->realtimeCount('!');
    const QList<GCodeBuffer> job = makeJob(30000);
    QVERIFY(partsOf(job) >= 2);
    emit c.link->lowerSetGcode(job);
    RUN_COMPARE(c, c.link->count(PanelPrintDone), 1, Wait);
    QVERIFY(c.controller->programText() == jobText(job));
    QCOMPARE(c.controller->realtimeCount('\x18'), resets);
    QCOMPARE(c.controller->realtimeCount('!'), holds);
    QCOMPARE(c.link->values(PanelLinkError).size(), 1);
}

void TestLowerGrblMemory::storedJobIsWatchedUntilItsEnd()
{
    // After the last part the controller runs the stored job; the link
    // follows it with status queries and gives up if it falls silent.
    Connection c;
    CONNECT_OR_FAIL(c, profileFor("4.0.0"), 50000, 300, 600);
    c.controller->setAutoProgramEnd(false);
    emit c.link->lowerSetGcode(makeJob(20000));
    RUN_VERIFY(c, c.controller->fileDoneReceived(), Wait);
    // Alive for a while: status answers keep the job.
    const int queries = c.controller->realtimeCount('?');
    RUN_VERIFY(c, c.controller->realtimeCount('?') >= queries + 2, Wait);
    QVERIFY(c.link->values(PanelLinkError).isEmpty());
    c.controller->setSilent(true);
    RUN_COMPARE(c, c.link->values(PanelLinkError), QStringList{DeviceLinkError::StoppedAnswering}, Wait);
    QCOMPARE(c.link->count(PanelPrintDone), 0);
}

void TestLowerGrblMemory::silentControllerEndsALineJob()
{
    Connection c;
    CONNECT_OR_FAIL(c, profileFor("1.0.0"), 50000, 200, 1500);
    int silentFrom = -1;
    QMetaObject::Connection silencing =
        connect(c.controller.get(), &ControllerSubstitute::lineReceived, c.controller.get(), [&c, &silentFrom]() {
            if (c.controller->countedLines().size() >= 200 && !c.controller->isSilent()) {
                c.controller->setSilent(true);
                silentFrom = c.controller->rawReceived().size();
            }
        });

    emit c.link->lowerSetGcode(makeJob(20000));
    RUN_COMPARE(c, c.link->values(PanelLinkError), QStringList{DeviceLinkError::StoppedAnswering}, Wait);
    QCOMPARE(c.link->count(PanelPrintDone), 0);
    QVERIFY(silentFrom >= 0);
    // The link asked for the status before giving up, then reset the controller.
    auto afterSilence = [&c, silentFrom]() { return c.controller->rawReceived().mid(silentFrom); };
    const int query = afterSilence().indexOf('?');
    QVERIFY(query >= 0);
    RUN_VERIFY(c, afterSilence().indexOf('\x18', query) > query, Wait);
    QVERIFY(!c.controller->overrun());

    // The controller answers again: a new job runs to its end.
    disconnect(silencing);
    c.controller->setSilent(false);
    const int resets = c.controller->realtimeCount('\x18');
    c.link->send(LowerStopPrint);
    RUN_COMPARE(c, c.controller->realtimeCount('\x18'), resets + 1, Wait);
    c.link->send(LowerGetCoord);
    RUN_COMPARE(c, c.link->count(PanelPosition), 1, Wait);
    c.controller->clearRecords();
    const QList<GCodeBuffer> job = makeJob(5000);
    emit c.link->lowerSetGcode(job);
    RUN_COMPARE(c, c.link->count(PanelPrintDone), 1, Wait);
    QVERIFY(c.controller->programText() == jobText(job));
    QCOMPARE(c.link->values(PanelLinkError), QStringList{DeviceLinkError::StoppedAnswering});
}

void TestLowerGrblMemory::slowControllerKeepsALineJob()
{
    Connection c;
    CONNECT_OR_FAIL(c, profileFor("1.0.0"), 50000, 200, 1500);
    QMetaObject::Connection holding =
        connect(c.controller.get(), &ControllerSubstitute::lineReceived, c.controller.get(), [&c]() {
            if (c.controller->countedLines().size() >= 200)
                c.controller->holdLines(true);
        });

    const QList<GCodeBuffer> job = makeJob(5000);
    emit c.link->lowerSetGcode(job);
    RUN_VERIFY(c, c.controller->countedLines().size() >= 200, Wait);
    disconnect(holding);
    // Each status answer counts as life: the link keeps asking instead of
    // giving up, through several quiet periods in a row.
    const int queries = c.controller->realtimeCount('?');
    RUN_VERIFY(c, c.controller->realtimeCount('?') >= queries + 3, Wait);
    QVERIFY(c.link->values(PanelLinkError).isEmpty());

    c.controller->holdLines(false);
    RUN_COMPARE(c, c.link->count(PanelPrintDone), 1, Wait);
    QVERIFY(c.controller->programText() == jobText(job));
    QVERIFY(c.link->values(PanelLinkError).isEmpty());
    QVERIFY(!c.controller->overrun());
}

void TestLowerGrblMemory::unlocksAfterLockMessage()
{
    Connection c;
    CONNECT_OR_FAIL(c, profileFor("1.0.0"));
    RUN_VERIFY(c, c.controller->countedLines().contains("$$"), Wait);
    const int queries = c.controller->realtimeCount('?');
    c.controller->lock();
    RUN_VERIFY(c, !c.controller->isLocked(), Wait);
    QVERIFY(c.controller->countedLines().contains("$X"));
    // After the unlock's "ok" the link asks where the head is.
    RUN_COMPARE(c, c.controller->realtimeCount('?'), queries + 1, Wait);
}

void TestLowerGrblMemory::settingsAndStatusReachThePanel()
{
    ControllerSubstitute::Profile profile = profileFor("2.0.0", "0.1.6");
    Connection c;
    c.makeController(profile);
    c.controller->setSetting(100, "80.000");
    c.controller->setSetting(110, "6000.000");
    c.controller->setSetting(111, "8000.000");
    c.controller->setSetting(130, "400.000");
    c.controller->setSetting(131, "300.000");
    c.controller->setSetting(3, "1");
    c.connectLink(LinkOptions());

    RUN_COMPARE(c, c.link->last(PanelMaxSpeedX), QString("75"), Wait);
    RUN_COMPARE(c, c.link->last(PanelWorkHeight), QString("300"), Wait);
    QCOMPARE(c.link->last(PanelWorkWidth), QString("400"));
    QCOMPARE(c.link->last(PanelDirection), QString("1"));

    c.controller->setStatus(10, 20);
    c.link->send(LowerGetCoord);
    RUN_COMPARE(c, c.link->last(PanelPosition), QString("value:x10.000,y20.000"), Wait);

    // A machine setting from the panel, with the steps the controller reported.
    c.link->send(LowerRunPara, "value:speedX100");
    RUN_VERIFY(c, c.controller->countedLines().contains("$110=8000"), Wait);
}

void TestLowerGrblMemory::frameProgramIsCountedLineByLine()
{
    // The controller works slowly, so its buffer fills: had the frame been
    // counted once, its eight extra answers would let the job overrun it.
    ControllerSubstitute::Profile profile = profileFor("1.0.0", "0.1.5");
    profile.replyDelayMs = 1;
    Connection c;
    CONNECT_OR_FAIL(c, profile);
    c.link->sendNumber(LowerMoveSpeed, 200);
    emit c.link->lowerSetFrame(QRectF(12.5, 25, 125, 250));
    const QList<GCodeBuffer> job = makeJob(1500);
    emit c.link->lowerSetGcode(job);
    RUN_COMPARE(c, c.link->count(PanelPrintDone), 1, 60000);

    const QList<QByteArray> lines = c.controller->countedLines();
    const int first = lines.indexOf("G00 G17 G40 G21 G54");
    QVERIFY(first >= 0);
    const QList<QByteArray> frame{"G00 G17 G40 G21 G54", "G90", "G0X1Y2", "G1X11F16000", "G1Y22",
                                  "G1X1", "G1Y2", "G0", "G90"};
    QCOMPARE(lines.mid(first, 9), frame);
    QVERIFY(!c.controller->overrun());
    QVERIFY(c.controller->maxBytesInFlight() <= 1024);
}

void TestLowerGrblMemory::jogsInEveryDirection_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("up") << 1 << QByteArray("$J=G21G91X0Y-5F16000");
    QTest::newRow("down") << 2 << QByteArray("$J=G21G91X0Y5F16000");
    QTest::newRow("left") << 3 << QByteArray("$J=G21G91X-5Y0F16000");
    QTest::newRow("right") << 4 << QByteArray("$J=G21G91X5Y0F16000");
}

void TestLowerGrblMemory::jogsInEveryDirection()
{
    QFETCH(int, direction);
    QFETCH(QByteArray, line);
    Connection c;
    CONNECT_OR_FAIL(c, profileFor("1.0.0"));
    c.link->sendNumber(LowerMoveSpeed, 200);
    c.link->sendNumber(LowerMoveDistance, 5);
    c.link->sendNumber(LowerMove, direction + 0.7); // the panel's value is truncated
    RUN_VERIFY(c, c.controller->countedLines().contains(line), Wait);
}

void TestLowerGrblMemory::upgradesFirmware_data()
{
    QTest::addColumn<QByteArray>("hardware");
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<QString>("image");
    QTest::addColumn<int>("outcome"); // the panel message that answers the request
    QTest::newRow("1.0.0") << QByteArray("1.0.0") << QByteArray("0.1.4") << ":/ota/kx2020_v0.1.5encode.bin"
                           << int(PanelOtaStarted);
    QTest::newRow("2.0.0") << QByteArray("2.0.0") << QByteArray("0.1.5") << ":/ota/vela_grbl_v0.1.6encode.bin"
                           << int(PanelOtaStarted);
    QTest::newRow("3.0.0") << QByteArray("3.0.0") << QByteArray("0.2.1") << ":/ota/kx2020_ble_v0.2.2encode.bin"
                           << int(PanelOtaStarted);
    QTest::newRow("4.0.0") << QByteArray("4.0.0") << QByteArray("0.2.1") << ":/ota/kr5050_v0.2.2encode.bin"
                           << int(PanelOtaStarted);
    QTest::newRow("current") << QByteArray("1.0.0") << QByteArray("0.1.5") << "" << int(PanelOtaUpToDate);
    QTest::newRow("unknown hardware") << QByteArray("5.0.0") << QByteArray("0.1.0") << "" << int(PanelOtaError);
}

void TestLowerGrblMemory::upgradesFirmware()
{
    QFETCH(QByteArray, hardware);
    QFETCH(QByteArray, version);
    QFETCH(QString, image);
    QFETCH(int, outcome);
    Connection c;
    CONNECT_OR_FAIL(c, profileFor(hardware, version));
    c.link->send(LowerOtaUpgrade);
    // A second press while the upgrade runs changes nothing.
    if (!image.isEmpty())
        c.link->send(LowerOtaUpgrade);
    RUN_COMPARE(c, c.link->count(SetPanel(outcome)), 1, Wait);
    if (image.isEmpty()) {
        QVERIFY(roundTrip(c));
        QVERIFY(!c.controller->rawReceived().contains("$@OTA="));
        return;
    }
    QFile file(image);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    RUN_COMPARE(c, c.link->count(PanelOtaDone), 1, Wait);
    QCOMPARE(c.link->count(PanelOtaStarted), 1);
    QVERIFY(c.controller->firmwareComplete());
    QCOMPARE(c.controller->firmwareSize(), bytes.size());
    QVERIFY(c.controller->firmwareReceived() == bytes);
    const int blocks = (bytes.size() + 4095) / 4096;
    QCOMPARE(c.link->count(PanelOtaProgress), blocks);
    QCOMPARE(c.link->last(PanelOtaProgress), QString("1"));
    QVERIFY(c.controller->errors().isEmpty());
}

void TestLowerGrblMemory::survivesBadReplies_data()
{
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::addColumn<QString>("told");
    QTest::newRow("garbage") << QList<QByteArray>{"qwertz", "[", "]]]", ":::", "$", "MPos"} << "";
    QByteArray binary;
    for (int i = 0; i < 256; ++i)
        binary += char(i == '\n' ? 0 : i);
    QTest::newRow("binary") << QList<QByteArray>{binary, QByteArray("\0ok", 3), QByteArray("\xff\xfe\x00", 3)}
                            << "";
    QTest::newRow("100 KB line") << QList<QByteArray>{QByteArray(100 * 1024, 'x')}
                                 << DeviceLinkError::ReplyTooLong;
    QTest::newRow("ok with nothing pending") << repeated(8, "ok") << "";
    QTest::newRow("errors with nothing pending") << repeated(3, "error:9") << "";
    QTest::newRow("repeated banners") << repeated(3, "Grbl 1.1h ['$' for help]") << "";
    QTest::newRow("transfer messages out of turn")
        << QList<QByteArray>{"msg@printing ask package", "msg@printing receive package",
                             "msg@printing ask pack_info", "[MSG:OTA OK]", "[MSG:Pgm End]"}
        << "";
}

void TestLowerGrblMemory::survivesBadReplies()
{
    QFETCH(QList<QByteArray>, lines);
    QFETCH(QString, told);
    Connection c;
    CONNECT_OR_FAIL(c, profileFor("1.0.0"));
    RUN_VERIFY(c, c.controller->countedLines().contains("$$"), Wait);
    for (const QByteArray &line : lines)
        c.controller->sendLine(line);
    if (!told.isEmpty())
        RUN_COMPARE(c, c.link->values(PanelLinkError), QStringList{told}, Wait);

    // The link still reads replies and streams a job within the buffer.
    c.controller->setStatus(3, 4);
    c.link->send(LowerGetCoord);
    RUN_COMPARE(c, c.link->last(PanelPosition), QString("value:x3.000,y4.000"), Wait);
    c.controller->clearRecords();
    const QList<GCodeBuffer> job = makeJob(3000);
    const int done = c.link->count(PanelPrintDone);
    emit c.link->lowerSetGcode(job);
    RUN_COMPARE(c, c.link->count(PanelPrintDone), done + 1, Wait);
    QVERIFY(c.controller->programText() == jobText(job));
    QVERIFY(!c.controller->overrun());
    QCOMPARE(c.link->count(PanelDisconnected), 0);
}

void TestLowerGrblMemory::rejectedLineStopsTheJob_data()
{
    QTest::addColumn<bool>("continueOnError");
    QTest::addColumn<bool>("moving"); // the machine runs the job's first moves when the line is rejected
    QTest::newRow("stop at the first (default), machine moving") << false << true;
    QTest::newRow("stop at the first, machine not yet moving") << false << false;
    QTest::newRow("report and continue") << true << false;
}

void TestLowerGrblMemory::rejectedLineStopsTheJob()
{
    QFETCH(bool, continueOnError);
    QFETCH(bool, moving);
    ControllerSubstitute::Profile profile = profileFor("2.0.0", "0.1.6");
    // Answers come a little late, so that lines after the rejected one are
    // already in the controller's buffer, as on a real machine.
    profile.replyDelayMs = 1;
    LinkOptions options;
    options.continueOnLineError = continueOnError;
    Connection c;
    QVERIFY(c.openWith(profile, options));
    RUN_COMPARE(c, c.link->count(PanelConnected), 1, Wait);
    RUN_VERIFY(c, c.controller->countedLines().contains("$$"), Wait);
    const int before = c.controller->countedLines().size();
    QList<GCodeBuffer> job = makeJob(2000);
    GCodeBuffer fan;
    fan.setM(106);
    job.insert(1, fan);
    // The header's fan line is rejected as on stock boards: expected, not counted.
    c.controller->failLine(before + 2, 20);
    c.controller->failLine(before + 500, 22);
    c.controller->failLine(before + 900, 33);
    const int resets = c.controller->realtimeCount('\x18');
    if (moving)
        runAfterLines(c, before + 10);
    emit c.link->lowerSetGcode(job);
    if (!continueOnError) {
        RUN_VERIFY(c, !c.link->values(PanelLinkError).isEmpty(), Wait);
        const QString expected = QString(DeviceLinkError::JobLineRejected) + "line 500: "
            + QString::fromLatin1(JobPackage::recordLine(job.at(499))).trimmed()
            + ": error:22 feed rate not set";
        QCOMPARE(c.link->values(PanelLinkError).first(), expected);
        // Held, then reset: nothing buffered after the rejected line runs.
        RUN_COMPARE(c, c.controller->realtimeCount('\x18'), resets + 1, Wait);
        QCOMPARE(c.controller->realtimeCount('!'), 1);
        QVERIFY(c.controller->rawReceived().lastIndexOf('!') < c.controller->rawReceived().lastIndexOf('\x18'));
        QVERIFY(roundTrip(c));
        QCOMPARE(c.link->count(PanelPrintDone), 0);
        QVERIFY(c.controller->countedLines().size() < before + 1000);
        c.controller->clearFailures();
        if (moving) {
            // Stopped mid-move, the controller raised ALARM:3: the machine is
            // locked until the user unlocks (or homes) it, and then the link
            // is ready for the next job.
            QCOMPARE(c.link->values(PanelAlarm), QStringList{"3 reset while moving; position likely lost, home again"});
            QCOMPARE(c.link->values(PanelLinkError), QStringList({expected, DeviceLinkError::StillLocked}));
            c.link->send(LowerUnlock);
            RUN_COMPARE(c, c.link->count(PanelAlarmCleared), 1, Wait);
        } else {
            // Nothing moved: the controller restarts without an alarm, and
            // the link claims none.
            QVERIFY(c.link->values(PanelAlarm).isEmpty());
            QCOMPARE(c.link->values(PanelLinkError), QStringList{expected});
        }
        emit c.link->lowerSetGcode(makeJob(300));
        RUN_COMPARE(c, c.link->count(PanelPrintDone), 1, Wait);
    } else {
        RUN_COMPARE(c, c.link->count(PanelPrintDone), 1, Wait);
        const QStringList errors = c.link->values(PanelLinkError);
        QCOMPARE(errors.size(), 3);
        QVERIFY(errors.at(0).startsWith(QString(DeviceLinkError::ControllerError) + "line 500: "));
        QVERIFY(errors.at(1).startsWith(QString(DeviceLinkError::ControllerError) + "line 900: "));
        QVERIFY(errors.at(1).endsWith("error:33 invalid motion target"));
        QCOMPARE(errors.at(2), QString(DeviceLinkError::LinesRejected) + "2");
        QCOMPARE(c.controller->realtimeCount('\x18'), resets);
        QCOMPARE(c.link->last(PanelProgress), QString("100"));
    }
    QVERIFY(!c.controller->overrun());
}

void TestLowerGrblMemory::alarmEndsTheJob()
{
    Connection c;
    ControllerSubstitute::Profile profile = profileFor("1.0.0", "0.1.5");
    profile.replyDelayMs = 1;
    LinkOptions options;
    options.silenceQuietMs = 300;
    options.silenceAnswerMs = 1000;
    // The idle poll is the link's own clock here (see below).
    options.statusPollMs = 1500;
    QVERIFY(c.openWith(profile, options));
    RUN_COMPARE(c, c.link->count(PanelConnected), 1, Wait);
    RUN_VERIFY(c, c.controller->countedLines().contains("$$"), Wait);
    const int before = c.controller->countedLines().size();
    c.controller->alarmAtLine(before + 300, 1);
    emit c.link->lowerSetGcode(makeJob(5000));
    RUN_COMPARE(c, c.link->values(PanelAlarm),
                 QStringList{"1 hard limit switch triggered; position likely lost, home again"}, Wait);
    RUN_COMPARE(c, c.link->values(PanelLinkError).size(), 2, Wait);
    QCOMPARE(c.link->values(PanelLinkError).at(0),
             QString(DeviceLinkError::JobAlarm) + "ALARM:1 hard limit switch triggered; position likely lost, home again");
    QCOMPARE(c.link->values(PanelLinkError).at(1),
             QString(DeviceLinkError::ControllerBlocked) + "[MSG:Reset to continue]");
    // Ended at once, not by the silence watch long after: two ticks of the
    // idle poll later the watch (1.3 s) would have struck.
    const int queries = c.controller->realtimeCount('?');
    RUN_VERIFY(c, c.controller->realtimeCount('?') >= queries + 2, Wait);
    QCOMPARE(c.link->values(PanelLinkError).size(), 2);
    QCOMPARE(c.link->count(PanelPrintDone), 0);
    // The reset is the user's: after it the controller is locked and the
    // link does not unlock a machine that raised an alarm.
    c.link->send(LowerStopPrint);
    RUN_VERIFY(c, c.link->values(PanelLinkError).contains(DeviceLinkError::StillLocked), Wait);
    QVERIFY(roundTrip(c));
    QVERIFY(!c.controller->countedLines().contains("$X"));
    QVERIFY(c.controller->isLocked());
}

void TestLowerGrblMemory::homingIsWaitedFor_data()
{
    QTest::addColumn<QString>("outcome");
    QTest::newRow("homes") << "ok";
    QTest::newRow("switch not found") << "alarm";
    QTest::newRow("homing disabled") << "disabled";
    QTest::newRow("never ends") << "timeout";
}

void TestLowerGrblMemory::homingIsWaitedFor()
{
    QFETCH(QString, outcome);
    ControllerSubstitute::Profile profile = profileFor("1.0.0", "0.1.5");
    // Homing outlasts the silence watch several times over.
    profile.homingMs = outcome == "timeout" ? 600000 : 2500;
    LinkOptions options;
    options.silenceQuietMs = 200;
    options.silenceAnswerMs = 300;
    options.homingLimitMs = outcome == "timeout" ? 2000 : 60000;
    options.statusPollMs = 100;
    Connection c;
    c.makeController(profile);
    if (outcome == "alarm")
        c.controller->failNextHoming(true);
    if (outcome == "disabled")
        c.controller->setSetting(22, "0");
    c.connectLink(options);
    RUN_COMPARE(c, c.link->count(PanelConnected), 1, Wait);

    // A job sent at once waits behind the homing cycle.
    const QList<GCodeBuffer> job = makeJob(400);
    emit c.link->lowerSetGcode(job);
    if (outcome == "ok" || outcome == "disabled") {
        RUN_COMPARE(c, c.link->count(PanelPrintDone), 1, Wait);
        QVERIFY(c.link->values(PanelLinkError).isEmpty());
        QCOMPARE(c.controller->realtimeCount('\x18'), 1); // the scan's only
    } else if (outcome == "alarm") {
        RUN_COMPARE(c, c.link->values(PanelAlarm),
                     QStringList{"9 homing failed: limit switch not found within the search distance"}, Wait);
        QVERIFY(c.link->values(PanelLinkError).first().startsWith(DeviceLinkError::JobAlarm));
        QVERIFY(roundTrip(c));
        QVERIFY(!c.controller->countedLines().contains("$X"));
        QCOMPARE(c.link->count(PanelPrintDone), 0);
    } else {
        RUN_COMPARE(c, c.link->values(PanelLinkError), QStringList{DeviceLinkError::HomingTimeout}, Wait);
        RUN_COMPARE(c, c.controller->realtimeCount('\x18'), 2, Wait);
    }
    QVERIFY(!c.link->values(PanelLinkError).contains(DeviceLinkError::StoppedAnswering));
}

void TestLowerGrblMemory::progressCountsAcknowledgedLines()
{
    Connection c;
    CONNECT_OR_FAIL(c, profileFor("1.0.0", "0.1.5"));
    RUN_VERIFY(c, c.controller->countedLines().contains("$$"), Wait);
    c.controller->holdLines(true);
    // Fits the controller's buffer whole: every line is written at once.
    QList<GCodeBuffer> job;
    for (int i = 0; i < 20; ++i) {
        GCodeBuffer r;
        r.setG(1);
        r.setX(i);
        job.append(r);
    }
    emit c.link->lowerSetGcode(job);
    RUN_COMPARE(c, c.controller->rawReceived().count("G1X19.0000"), 1, Wait);
    QVERIFY(roundTrip(c));
    QVERIFY2(c.link->values(PanelProgress).isEmpty(), qPrintable(c.link->values(PanelProgress).join(' ')));
    c.controller->holdLines(false);
    // No program end in the job: done when every line is answered and the
    // controller reports Idle.
    RUN_COMPARE(c, c.link->count(PanelPrintDone), 1, Wait);
    QCOMPARE(c.link->last(PanelProgress), QString("100"));
    QCOMPARE(c.link->values(PanelProgress).size(), 20);
}

void TestLowerGrblMemory::streamingKeepsReserveAndRefillsFromThreshold()
{
    Connection c;
    CONNECT_OR_FAIL(c, profileFor("1.0.0", "0.1.5"));
    RUN_VERIFY(c, c.controller->greetingAnswered(), Wait);
    // The link has read the greeting's last answers: its count of free room
    // starts from the whole buffer.
    QVERIFY(roundTrip(c));
    c.controller->holdLines(true);
    c.controller->clearRecords();
    const QList<GCodeBuffer> job = makeJob(3000);
    int longest = 0;
    for (const GCodeBuffer &record : job)
        longest = std::max(longest, int(JobPackage::recordLine(record).size()));
    emit c.link->lowerSetGcode(job);
    // Filled up to the 100-byte reserve, not beyond and not far short of it.
    RUN_VERIFY(c, c.controller->bytesInFlight() > 0, Wait);
    QVERIFY(roundTrip(c));
    const int filled = c.controller->bytesInFlight();
    QVERIFY2(filled <= 1024 - 100 && filled > 1024 - 100 - longest, qPrintable(QString::number(filled)));

    // Answers free room line by line; nothing more is sent until 300 bytes are free.
    int answeredWithoutRefill = 0;
    for (;;) {
        const int before = c.controller->realtimeCount('?');
        const int sent = c.controller->rawReceived().size();
        const int inFlight = c.controller->bytesInFlight();
        c.controller->processOne();
        QVERIFY(roundTrip(c));
        // Status queries are the only real-time bytes written here.
        if (c.controller->rawReceived().size() - sent > c.controller->realtimeCount('?') - before) {
            // The refill came with the answer that made 300 bytes free.
            const int freeAfterAnswer = 1024 - (inFlight - int(c.controller->countedLines().last().size()) - 1);
            QVERIFY2(freeAfterAnswer >= 300, qPrintable(QString::number(freeAfterAnswer)));
            break;
        }
        QVERIFY(++answeredWithoutRefill < 100);
    }
    QVERIFY(answeredWithoutRefill >= 5);
    c.controller->holdLines(false);
    RUN_COMPARE(c, c.link->count(PanelPrintDone), 1, Wait);
    QVERIFY(c.controller->programText() == jobText(job));
}

namespace {
QAtomicInt deviceLogLines;
QtMessageHandler previousHandler = nullptr;
void countDeviceLines(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (qstrcmp(context.category, "scribo.device") == 0)
        deviceLogLines.fetchAndAddRelaxed(1);
    else if (previousHandler)
        previousHandler(type, context, message);
}
} // namespace

void TestLowerGrblMemory::jobLogIsSummarised()
{
    Connection c;
    CONNECT_OR_FAIL(c, profileFor("1.0.0", "0.1.5"));
    RUN_VERIFY(c, c.controller->greetingAnswered(), Wait);
    const int before = c.controller->countedLines().size();
    c.controller->failLine(before + 1500, 33);
    QLoggingCategory::setFilterRules("scribo.device.debug=true");
    deviceLogLines = 0;
    previousHandler = qInstallMessageHandler(countDeviceLines);
    c.link->sendAndWait(LowerContinueOnLineError, "1");
    emit c.link->lowerSetGcode(makeJob(5000));
    RUN_COMPARE(c, c.link->count(PanelPrintDone), 1, Wait);
    qInstallMessageHandler(previousHandler);
    QLoggingCategory::setFilterRules("scribo.device.debug=false");
    // Start, five summaries, the rejected line, the end, a few lines around
    // the program end and a few for each time the link waited for room;
    // never one per reply: the job has 5000.
    const int lines = deviceLogLines.loadRelaxed();
    QVERIFY2(lines >= 7 && lines <= 200, qPrintable(QString::number(lines)));
}

void TestLowerGrblMemory::jobsAreRefusedWhileOneRuns()
{
    Connection c;
    CONNECT_OR_FAIL(c, profileFor("1.0.0", "0.1.5"));
    RUN_VERIFY(c, c.controller->countedLines().contains("$$"), Wait);
    emit c.link->lowerSetGcode(QList<GCodeBuffer>());
    RUN_COMPARE(c, c.link->values(PanelLinkError), QStringList{DeviceLinkError::EmptyJob}, Wait);
    c.controller->holdLines(true);
    const QList<GCodeBuffer> job = makeJob(3000);
    emit c.link->lowerSetGcode(job);
    emit c.link->lowerSetGcode(makeJob(50));
    RUN_COMPARE(c, c.link->values(PanelLinkError),
                 (QStringList{DeviceLinkError::EmptyJob, DeviceLinkError::JobRunning}), Wait);
    c.controller->clearRecords();
    c.controller->holdLines(false);
    RUN_COMPARE(c, c.link->count(PanelPrintDone), 1, Wait);
    QVERIFY(c.controller->programText() == jobText(job));
}

void TestLowerGrblMemory::endlessReplyWithoutLineFeedEndsTheJob()
{
    Connection c;
    CONNECT_OR_FAIL(c, profileFor("1.0.0", "0.1.5"), 50000, 300, 600);
    RUN_VERIFY(c, c.controller->countedLines().contains("$$"), Wait);
    LinkTimer *noise = c.clock.createTimer(c.controller.get());
    connect(noise, &LinkTimer::timeout, c.controller.get(), [&c]() {
        // Bytes keep coming, but never a line.
        c.controller->babble(QByteArray(200, 'x'));
    });
    connect(c.controller.get(), &ControllerSubstitute::lineReceived, c.controller.get(), [&c, noise]() {
        if (c.controller->countedLines().size() >= 50 && !noise->isActive()) {
            c.controller->setSilent(true);
            noise->start(20);
        }
    });
    emit c.link->lowerSetGcode(makeJob(20000));
    RUN_VERIFY(c, c.link->values(PanelLinkError).contains(DeviceLinkError::StoppedAnswering), Wait);
    noise->stop();
    QCOMPARE(c.link->count(PanelPrintDone), 0);
}

void TestLowerGrblMemory::panelCommandsReachTheControllerByteForByte_data()
{
    QTest::addColumn<QStringList>("messages"); // "code value" pairs
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("home") << QStringList{"4 0"} << QByteArray("$H\n");
    QTest::newRow("restore defaults") << QStringList{"23 0"} << QByteArray("$RST=*\n");
    QTest::newRow("positioning tool on") << QStringList{"24 1"} << QByteArray("$@LOC=1\n");
    QTest::newRow("roller 2") << QStringList{"25 2"} << QByteArray("$@STEX=2\n");
    QTest::newRow("roller off") << QStringList{"25 10"} << QByteArray("$@STEX=10\n");
    QTest::newRow("set position") << QStringList{"6 100", "21 value:x10,y20"}
                                  << QByteArray("$J=G21G90X10Y20F8000\n");
    QTest::newRow("laser gate off: idle power writes the off lines")
        << QStringList{"3 50"} << QByteArray("S0 G0 M5\nM107\n");
    QTest::newRow("laser on at idle power") << QStringList{"3 50", "2 1"}
                                            << QByteArray("S0 G0 M5\nM107\nM106 G1F100 S0\nM3 G1F100 S500\n");
    QTest::newRow("laser on, low power") << QStringList{"3 5", "2 1"}
                                         << QByteArray("S0 G0 M5\nM107\nM107\nM3 G1F100 S50\n");
    QTest::newRow("pause and resume") << QStringList{"14 1", "14 0"} << QByteArray("!~");
    QTest::newRow("status") << QStringList{"20 0"} << QByteArray("?");
}

void TestLowerGrblMemory::panelCommandsReachTheControllerByteForByte()
{
    QFETCH(QStringList, messages);
    QFETCH(QByteArray, bytes);
    Connection c;
    CONNECT_OR_FAIL(c, profileFor("1.0.0", "0.1.5"));
    RUN_VERIFY(c, c.controller->greetingAnswered(), Wait);
    c.controller->clearRecords();
    for (const QString &message : messages) {
        const int space = message.indexOf(' ');
        c.link->sendAndWait(SetLower(message.left(space).toInt()), message.mid(space + 1));
    }
    RUN_COMPARE(c, c.controller->rawReceived().size(), bytes.size(), Wait);
    // Nothing else came before the round trip's two status queries.
    QVERIFY(roundTrip(c));
    QCOMPARE(c.controller->rawReceived(), bytes + "??");
}

void TestLowerGrblMemory::consoleAndLivePosition()
{
    LinkOptions options;
    options.statusPollMs = 50;
    Connection c;
    QVERIFY(c.openWith(profileFor("1.0.0", "0.1.5"), options));
    RUN_COMPARE(c, c.link->count(PanelConnected), 1, Wait);
    RUN_VERIFY(c, c.controller->countedLines().contains("$$"), Wait);
    c.controller->setStatus(12.5, 7.25, "Idle");
    RUN_VERIFY(c, c.link->values(PanelLivePosition).contains("12.500,7.250"), Wait);
    QCOMPARE(c.link->last(PanelMachineState), QString("Idle"));
    // The poll feeds the live position only, not the position boxes.
    QCOMPARE(c.link->count(PanelPosition), 0);

    c.link->send(LowerConsoleCommand, "G0 X5");
    RUN_VERIFY(c, c.link->values(PanelConsoleLine).contains("> G0 X5"), Wait);
    RUN_VERIFY(c, c.controller->countedLines().contains("G0 X5"), Wait);
    c.link->send(LowerConsoleCommand, "G0 X5 !");
    RUN_VERIFY(c, c.link->values(PanelLinkError).size() == 1, Wait);
    QVERIFY(c.link->values(PanelLinkError).first().startsWith(DeviceLinkError::ConsoleRefused));
    // A rejected console line is shown with its meaning.
    c.link->send(LowerConsoleCommand, "G5");
    RUN_VERIFY(c, c.link->values(PanelConsoleLine).contains("< error:20"), Wait);
    RUN_VERIFY(c, c.link->values(PanelLinkError).contains(QString(DeviceLinkError::CommandRejected)
                                                        + "G5: error:20 unsupported or invalid G-code command"),
                Wait);

    // During a job typed lines are refused, and the console gets summaries.
    c.controller->holdLines(true);
    emit c.link->lowerSetGcode(makeJob(3000));
    RUN_VERIFY(c, c.controller->rawReceived().contains("G00\n"), Wait);
    c.link->send(LowerConsoleCommand, "$$");
    RUN_VERIFY(c, c.link->values(PanelLinkError).contains(QString(DeviceLinkError::ConsoleRefused) + "a job is running"),
                Wait);
    const int consoleBefore = c.link->count(PanelConsoleLine);
    c.controller->holdLines(false);
    RUN_COMPARE(c, c.link->count(PanelPrintDone), 1, Wait);
    const int duringJob = c.link->count(PanelConsoleLine) - consoleBefore;
    QVERIFY2(duringJob <= 10, qPrintable(QString::number(duringJob)));
    QVERIFY(c.link->values(PanelConsoleLine).contains("< 3000 of 3000 lines acknowledged"));
}

void TestLowerGrblMemory::standardGrblBoard()
{
    ControllerSubstitute::Profile profile = stockProfile();
    profile.replyDelayMs = 1;
    LinkOptions options;
    options.standardGrbl = true;
    Connection c;
    QVERIFY(c.openWith(profile, options));
    RUN_COMPARE(c, c.link->count(PanelConnected), 1, Wait);
    RUN_VERIFY(c, c.controller->countedLines().contains("$$"), Wait);
    QVERIFY(!c.controller->countedLines().contains("$H")); // no homing on connect
    c.controller->clearRecords();
    QList<GCodeBuffer> job = makeJob(3000);
    GCodeBuffer fan;
    fan.setM(106);
    job.insert(1, fan);
    fan.setM(107);
    job.insert(job.size() - 1, fan);
    emit c.link->lowerSetGcode(job);
    RUN_COMPARE(c, c.link->count(PanelPrintDone), 1, Wait);
    job.removeAt(1);
    job.removeAt(job.size() - 2);
    QVERIFY(c.controller->programText() == jobText(job));
    QVERIFY(!c.controller->overrun());
    // The buffer was kept full, not trickled.
    QVERIFY(c.controller->maxBytesInFlight() > 100);
    QVERIFY(c.link->values(PanelLinkError).isEmpty());
    // The maker's commands are refused with a reason.
    c.link->send(LowerLocTool, "1");
    c.link->send(LowerOtaUpgrade);
    RUN_COMPARE(c, c.link->values(PanelLinkError).size(), 2, Wait);
    QCOMPARE(c.link->values(PanelLinkError).at(0), QString(DeviceLinkError::NotOnStandardGrbl) + "pointer tool");
    QCOMPARE(c.link->values(PanelLinkError).at(1), QString(DeviceLinkError::NotOnStandardGrbl) + "firmware upgrade");
    QVERIFY(!c.controller->rawReceived().contains("$@"));
}

void TestLowerGrblMemory::standardGrblPowerFollowsTheBoard()
{
    ControllerSubstitute::Profile profile = stockProfile();
    LinkOptions options;
    options.standardGrbl = true;
    Connection c;
    c.makeController(profile);
    c.controller->setSetting(30, "255");
    c.connectLink(options);
    RUN_COMPARE(c, c.link->count(PanelConnected), 1, Wait);
    RUN_VERIFY(c, c.controller->greetingAnswered(), Wait);
    c.controller->clearRecords();
    QList<GCodeBuffer> job;
    GCodeBuffer full;
    full.setG(1);
    full.setX(5);
    full.setS(1000);
    job.append(full);
    full.setS(500);
    job.append(full);
    GCodeBuffer end;
    end.setM(2);
    job.append(end);
    emit c.link->lowerSetGcode(job);
    RUN_COMPARE(c, c.link->count(PanelPrintDone), 1, Wait);
    QCOMPARE(c.controller->programText(), QByteArray("G1X5.0000S255.0000\nG1X5.0000S127.5000\nM2\n"));
    // The pointer laser too: half power is S127.5 on this board.
    c.link->sendAndWait(LowerIdlePower, "50");
    c.link->sendAndWait(LowerLaserOpen, "1");
    RUN_VERIFY(c, c.controller->countedLines().contains("M3 G1F100 S127.5"), Wait);
    QVERIFY(!c.controller->rawReceived().contains("M10"));
}

void TestLowerGrblMemory::movesFollowTheBoardsConvention_data()
{
    // A jog speed of 150 mm/s: a stock board takes F in mm/min (x 60); the
    // maker's boards keep their factor, the X steps per millimetre (80).
    QTest::addColumn<bool>("standard");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("stock jog") << true << "jog" << QByteArray("$J=G21G91X0Y-10F9000");
    QTest::newRow("maker jog") << false << "jog" << QByteArray("$J=G21G91X0Y-10F12000");
    QTest::newRow("stock go to") << true << "goto" << QByteArray("$J=G21G90X10Y20F9000");
    QTest::newRow("maker go to") << false << "goto" << QByteArray("$J=G21G90X10Y20F12000");
    QTest::newRow("stock frame") << true << "frame" << QByteArray("G1X10F9000");
    QTest::newRow("maker frame") << false << "frame" << QByteArray("G1X10F12000");
    QTest::newRow("stock max speed") << true << "maxspeed" << QByteArray("$110=9000");
    QTest::newRow("maker max speed") << false << "maxspeed" << QByteArray("$110=12000");
}

void TestLowerGrblMemory::movesFollowTheBoardsConvention()
{
    QFETCH(bool, standard);
    QFETCH(QString, command);
    QFETCH(QByteArray, line);
    LinkOptions options;
    options.standardGrbl = standard;
    Connection c;
    QVERIFY(c.openWith(standard ? stockProfile() : profileFor("1.0.0", "0.1.5"), options));
    RUN_COMPARE(c, c.link->count(PanelConnected), 1, Wait);
    // The board's own rates reach the panel in mm/s by the same convention.
    RUN_COMPARE(c, c.link->last(PanelMaxSpeedX), standard ? QString("100") : QString("75"), Wait);
    c.link->sendAndWait(LowerMoveSpeed, "150");
    c.link->sendAndWait(LowerMoveDistance, "10");
    if (command == "jog")
        c.link->sendAndWait(LowerMove, "1");
    else if (command == "goto")
        c.link->sendAndWait(LowerSetCoord, "value:x10,y20");
    else if (command == "maxspeed")
        c.link->sendAndWait(LowerRunPara, "value:speedX150");
    else
        emit c.link->lowerSetFrame(QRectF(0, 0, 125, 125));
    RUN_VERIFY(c, c.controller->countedLines().contains(line), Wait);
}

void TestLowerGrblMemory::stockBoardPowerIsReadFromTheBoard_data()
{
    // A 60 % item is S600 in the program's 0..1000; the board's $30 decides
    // what that is on the wire, whatever an earlier run left in the settings.
    QTest::addColumn<QByteArray>("boardMax");
    QTest::addColumn<double>("storedMax");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("$30=255, fresh settings") << QByteArray("255") << -1.0 << QByteArray("S153.0000");
    QTest::newRow("$30=1000 after a run with 255") << QByteArray("1000") << 255.0 << QByteArray("S600.0000");
    QTest::newRow("$30=255 after a run with 1000") << QByteArray("255") << 1000.0 << QByteArray("S153.0000");
}

void TestLowerGrblMemory::stockBoardPowerIsReadFromTheBoard()
{
    QFETCH(QByteArray, boardMax);
    QFETCH(double, storedMax);
    QFETCH(QByteArray, expected);
    {
        QSettings settings("lumacraft", "controlApp");
        if (storedMax < 0)
            settings.remove("lowerGrbl/grbl_rpm_max");
        else
            settings.setValue("lowerGrbl/grbl_rpm_max", storedMax);
    }
    ControllerSubstitute::Profile profile = stockProfile();
    LinkOptions options;
    options.standardGrbl = true;
    Connection c;
    c.makeController(profile);
    c.controller->setSetting(30, boardMax);
    // The settings dump waits until the job has been handed over: the job
    // must not be scaled before the board has told its $30.
    connect(c.controller.get(), &ControllerSubstitute::lineReceived, c.controller.get(),
            [&c](const QByteArray &line) {
                if (line == "$I")
                    c.controller->holdLines(true);
            });
    c.connectLink(options);
    RUN_COMPARE(c, c.link->count(PanelConnected), 1, Wait);
    QList<GCodeBuffer> job;
    GCodeBuffer burn;
    burn.setG(1);
    burn.setX(5);
    burn.setS(600);
    job.append(burn);
    GCodeBuffer end;
    end.setM(2);
    job.append(end);
    // Handed over while the dump still waits in the controller.
    c.link->link->grblGcodePrint(job);
    RUN_VERIFY(c, c.controller->rawReceived().contains("$$\n"), Wait);
    c.controller->holdLines(false);
    RUN_COMPARE(c, c.link->count(PanelPrintDone), 1, Wait);
    QCOMPARE(c.controller->programText(), QByteArray("G1X5.0000" + expected + "\nM2\n"));
    QVERIFY(c.link->values(PanelLinkError).isEmpty());
}

void TestLowerGrblMemory::noiseDoesNotKeepAJobAlive_data()
{
    QTest::addColumn<QByteArray>("noise");
    QTest::newRow("garbage") << QByteArray("#x\xff\x01q");
    QTest::newRow("like ok") << QByteArray("okay");
    QTest::newRow("like an error") << QByteArray("error:");
    QTest::newRow("like an alarm") << QByteArray("ALARM:x");
    QTest::newRow("half a status report") << QByteArray("<Idle|MPos:1.000,2.000");
    QTest::newRow("half a message") << QByteArray("[MSG:Pgm");
    QTest::newRow("like a setting") << QByteArray("$$$");
}

void TestLowerGrblMemory::noiseDoesNotKeepAJobAlive()
{
    QFETCH(QByteArray, noise);
    Connection c;
    CONNECT_OR_FAIL(c, profileFor("1.0.0", "0.1.5"), 50000, 300, 300);
    RUN_VERIFY(c, c.link->count(PanelMaxSpeedY) > 0, Wait);
    // The job fills the controller's buffer up to the link's reserve (100
    // bytes, lines under 40) and then waits for answers.
    c.controller->holdLines(true);
    emit c.link->lowerSetGcode(makeJob(20000));
    RUN_VERIFY(c, c.controller->bytesInFlight() > 1024 - 100 - 40, Wait);
    // From here the controller says nothing it means.
    c.controller->setSilent(true);
    const int floodStart = c.controller->rawReceived().size();
    LinkTimer *flood = c.clock.createTimer(c.controller.get());
    connect(flood, &LinkTimer::timeout, c.controller.get(), [&c, &noise]() {
        c.controller->babble(noise + "\r\n" + noise + "\r\n");
    });
    const qint64 floodFrom = c.clock.now();
    flood->start(5);
    RUN_VERIFY(c, c.link->values(PanelLinkError).contains(DeviceLinkError::UnreadableReplies), Wait);
    // Within the silence limits (300 + 300 ms).
    const qint64 waited = c.clock.now() - floodFrom;
    QVERIFY2(waited <= 300 + 300, qPrintable(QString::number(waited)));
    // The stop byte reaches the controller.
    RUN_VERIFY(c, c.controller->rawReceived().indexOf('\x18', floodStart) >= 0, Wait);
    flood->stop();
    // Not one more job line went out for the noise.
    const QByteArray after = c.controller->rawReceived().mid(floodStart);
    QVERIFY2(!after.contains('\n'), after.constData());
    QCOMPARE(c.link->count(PanelPrintDone), 0);
}

void TestLowerGrblMemory::jobEndsWithoutProgramEndMessage_data()
{
    QTest::addColumn<QByteArray>("last");
    QTest::addColumn<bool>("endMessage");
    QTest::addColumn<bool>("rejectLast");
    QTest::newRow("M2, message") << QByteArray("M2") << true << false;
    QTest::newRow("M02, message") << QByteArray("M02") << true << false;
    QTest::newRow("M30, message") << QByteArray("M30") << true << false;
    QTest::newRow("M030, message") << QByteArray("M030") << true << false;
    QTest::newRow("m30, message") << QByteArray("m30") << true << false;
    QTest::newRow("M2, no message") << QByteArray("M2") << false << false;
    QTest::newRow("M030, no message") << QByteArray("M030") << false << false;
    QTest::newRow("no end line") << QByteArray("G0X0Y0") << false << false;
    QTest::newRow("M2 rejected") << QByteArray("M2") << false << true;
}

void TestLowerGrblMemory::jobEndsWithoutProgramEndMessage()
{
    QFETCH(QByteArray, last);
    QFETCH(bool, endMessage);
    QFETCH(bool, rejectLast);
    LinkOptions options;
    options.continueOnLineError = true;
    Connection c;
    QVERIFY(c.openWith(profileFor("1.0.0", "0.1.5"), options));
    RUN_COMPARE(c, c.link->count(PanelConnected), 1, Wait);
    RUN_VERIFY(c, c.link->count(PanelMaxSpeedY) > 0, Wait);
    c.controller->clearRecords();
    c.controller->setAutoProgramEnd(endMessage);
    QList<QByteArray> lines = repeated(200, "G1X1Y1F3000\n");
    lines.append(last + "\n");
    if (rejectLast)
        c.controller->failLine(lines.size(), 20);
    emit c.link->lowerSetLines(lines, {});
    RUN_COMPARE(c, c.link->count(PanelPrintDone), 1, Wait);
    QCOMPARE(c.controller->programEnds(), endMessage ? 1 : 0);
    const QStringList errors = c.link->values(PanelLinkError);
    if (rejectLast)
        QCOMPARE(errors.last(), QString(DeviceLinkError::LinesRejected) + "1");
    else
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('|')));
    // Ended once: a late end message does not end it again.
    c.controller->endProgram();
    RUN_COMPARE(c, c.controller->programEnds(), endMessage ? 2 : 1, Wait);
    c.link->sendAndWait(LowerGetCoord);
    RUN_VERIFY(c, c.link->count(PanelPosition) > 0, Wait);
    QCOMPARE(c.link->count(PanelPrintDone), 1);
}

void TestLowerGrblMemory::alarmBlocksJobsUntilUnlocked_data()
{
    QTest::addColumn<QString>("cause");
    QTest::newRow("alarm mid-job") << "alarm";
    QTest::newRow("stop at a rejected line") << "error";
}

void TestLowerGrblMemory::alarmBlocksJobsUntilUnlocked()
{
    QFETCH(QString, cause);
    Connection c;
    ControllerSubstitute::Profile profile = profileFor("1.0.0", "0.1.5");
    profile.replyDelayMs = 1;
    CONNECT_OR_FAIL(c, profile);
    RUN_VERIFY(c, c.link->count(PanelMaxSpeedY) > 0, Wait);
    const int before = c.controller->countedLines().size();
    if (cause == "alarm") {
        c.controller->alarmAtLine(before + 100, 2);
    } else {
        c.controller->failLine(before + 100, 33);
        runAfterLines(c, before + 10);
    }
    emit c.link->lowerSetGcode(makeJob(2000));
    RUN_COMPARE(c, c.link->count(PanelAlarm), 1, Wait);
    QCOMPARE(c.link->last(PanelAlarm), cause == "alarm"
                                          ? QString("2 soft limit: a motion target exceeds the machine's travel; position kept")
                                          : QString("3 reset while moving; position likely lost, home again"));
    if (cause == "alarm")
        c.link->send(LowerStopPrint); // the reset the controller asks for
    // The next job is refused with the reason until the machine is unlocked.
    const int linesBefore = c.controller->countedLines().size();
    emit c.link->lowerSetGcode(makeJob(50));
    RUN_VERIFY(c, c.link->values(PanelLinkError).contains(DeviceLinkError::JobRefusedLocked), Wait);
    c.link->send(LowerUnlock);
    RUN_COMPARE(c, c.link->count(PanelAlarmCleared), 1, Wait);
    QVERIFY(c.controller->countedLines().mid(linesBefore).contains("$X"));
    QVERIFY(!c.controller->isLocked());
    emit c.link->lowerSetGcode(makeJob(50));
    RUN_COMPARE(c, c.link->count(PanelPrintDone), 1, Wait);
}

void TestLowerGrblMemory::overridesReachTheRunningJob()
{
    Connection c;
    CONNECT_OR_FAIL(c, profileFor("1.0.0", "0.1.5"));
    RUN_VERIFY(c, c.link->count(PanelMaxSpeedY) > 0, Wait);
    // Outside a job the controls set the next job's values: nothing is sent.
    c.link->sendAndWait(LowerFeedOverride, "120");
    c.controller->holdLines(true);
    emit c.link->lowerSetGcode(makeJob(3000));
    RUN_VERIFY(c, c.controller->bytesInFlight() > 0, Wait);
    RUN_COMPARE(c, c.link->last(PanelOverridesAvailable), QString("1"), Wait);
    QCOMPARE(c.controller->overrideBytes(), QByteArray());
    c.link->sendAndWait(LowerFeedOverride, "120");
    c.link->sendAndWait(LowerPowerOverride, "85");
    RUN_COMPARE(c, c.controller->spindleOverride(), 85, Wait);
    QCOMPARE(c.controller->overrideBytes(), QByteArray("\x90\x91\x91\x99\x9b\x9d\x9d\x9d\x9d\x9d"));
    QCOMPARE(c.controller->feedOverride(), 120);
    // The panel shows what the controller reports.
    RUN_COMPARE(c, c.link->last(PanelOverride), QString("120,100,85"), Wait);
    c.controller->holdLines(false);
    RUN_COMPARE(c, c.link->count(PanelPrintDone), 1, Wait);
    // The next job starts at 100 % again.
    emit c.link->lowerSetGcode(makeJob(20));
    RUN_COMPARE(c, c.link->count(PanelPrintDone), 2, Wait);
    QCOMPARE(c.controller->feedOverride(), 100);
    QCOMPARE(c.controller->spindleOverride(), 100);
}

void TestLowerGrblMemory::homingOnConnectFollowsTheSetting_data()
{
    QTest::addColumn<bool>("standard");
    QTest::addColumn<int>("setting");
    QTest::addColumn<bool>("homes");
    QTest::newRow("maker, default") << false << -1 << true;
    QTest::newRow("maker, off") << false << 0 << false;
    QTest::newRow("stock, default") << true << -1 << false;
    QTest::newRow("stock, on") << true << 1 << true;
}

void TestLowerGrblMemory::homingOnConnectFollowsTheSetting()
{
    QFETCH(bool, standard);
    QFETCH(int, setting);
    QFETCH(bool, homes);
    ControllerSubstitute::Profile profile = standard ? stockProfile() : profileFor("1.0.0", "0.1.5");
    profile.homingMs = 100;
    LinkOptions options;
    options.standardGrbl = standard;
    options.homeOnConnect = setting;
    Connection c;
    QVERIFY(c.openWith(profile, options));
    RUN_COMPARE(c, c.link->count(PanelConnected), 1, Wait);
    RUN_VERIFY(c, c.link->count(PanelMaxSpeedY) > 0, Wait);
    QCOMPARE(c.controller->countedLines().contains("$H"), homes);
    // The user sees homing while it runs, and its end.
    const QStringList homing = homes ? QStringList{"1", "0"} : QStringList();
    QCOMPARE(c.link->values(PanelHoming), homing);
}

SCRIBO_TEST_CORE_MAIN(TestLowerGrblMemory)
#include "test_lowergrbl_memory.moc"
