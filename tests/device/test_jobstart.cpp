// Where a generated job starts and what it asks of the board, seen on the
// wire: the design is assembled as the window assembles it, placed at its
// origin, and sent through a pseudo-terminal to the controller substitute.
#include "common/testenvironment.h"

#include "controllersubstitute.h"
#include "linkharness.h"
#include "ptypair.h"

#include "device/lowergrbl.h"
#include "device/panelmessage.h"
#include "job/jobassembly.h"
#include "job/joborigin.h"

#include <QEventLoop>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

// Lets JobOrigin be a QTest data column and be read back with QFETCH in originChoicesOnTheWire.
Q_DECLARE_METATYPE(JobOrigin)

namespace {

// The bound handed to every WAIT_VERIFY and WAIT_COMPARE below, so each wait on the link or the
// controller substitute has the same limit.
constexpr int Wait = 20000;

// A 20 x 10 mm outline whose box starts at (10, 20) mm; `extra` adds
// attributes (air assist, laser mode).
QString outlineDesign(const QString &extra = QString())
{
    // The rect is in design units at 12.5 per mm: x 125 and y 250 give the corner (10, 20) mm, and
    // 250 by 125 give 20 x 10 mm, which is DesignBox; an empty `extra` leaves the rect with only
    // the attributes shown.
    return QStringLiteral(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:lumacraft=\"http://www.lumacraft.net/scribo\" "
               "width=\"1875\" height=\"1875\">\n"
               "<rect x=\"125\" y=\"250\" width=\"250\" height=\"125\" style=\"fill:none;stroke:#000\" "
               "lumacraft:scanPower=\"50\" lumacraft:scanSpeed=\"100\" lumacraft:scanTimes=\"1\" "
               "lumacraft:XMotorMovementError=\"0\" lumacraft:YMotorMovementError=\"0\" %1/>\n</svg>\n")
        .arg(extra);
}

// Must stay equal to the rect in outlineDesign, since placeJob and originShift place the job from
// this box, not from the SVG.
const QRectF DesignBox(10, 20, 20, 10);

// Only the records are kept; the rest of the JobResult is dropped, so any placement must be done
// by the caller with placeJob.
QList<GCodeBuffer> assembled(const QString &svg)
{
    JobResult result = assembleJob(svg, readJobSettings(nullptr, 0));
    return result.records;
}

// The lines of the program text that move the head (carry X or Y).
QList<QByteArray> motionLines(const QByteArray &program)
{
    // A line counts when X or Y appears anywhere in it; empty pieces from the split, such as one
    // after a final newline, carry neither and are dropped.
    QList<QByteArray> moves;
    for (const QByteArray &line : program.split('\n')) {
        if (line.contains('X') || line.contains('Y'))
            moves.append(line);
    }
    return moves;
}

// Builds the unplaced job's text so it can be split into motion lines the same way as the
// controller's received program, letting the two be compared line by line.
QByteArray jobBytes(const QList<GCodeBuffer> &job)
{
    QByteArray text;
    for (const GCodeBuffer &record : job)
        text += gcodeBuffer2Str(record).toLatin1();
    return text;
}

// The X and Y words of a motion line (0 for a word it lacks).
QPointF wordValues(const QByteArray &line)
{
    // Reads the number after the first occurrence of the letter, taking digits, '.' and '-'; for
    // "G0X-5.0000Y-1.0000" X starts at index 2 and reading stops at 'Y', giving -5.
    auto word = [&line](char letter) {
        const int at = line.indexOf(letter);
        if (at < 0)
            return 0.0;
        int end = at + 1;
        while (end < line.size() && (isdigit(line.at(end)) || line.at(end) == '.' || line.at(end) == '-'))
            ++end;
        return line.mid(at + 1, end - at - 1).toDouble();
    };
    return QPointF(word('X'), word('Y'));
}

// Owns both ends of one pty: the controller substitute opens the pair and the link harness is
// pointed at the pair's host path.
struct Connection
{
    PtyPair pair;
    std::unique_ptr<ControllerSubstitute> controller;
    std::unique_ptr<LinkHarness> link;

    bool open(const ControllerSubstitute::Profile &profile, bool standardGrbl,
              const std::function<void(ControllerSubstitute &)> &prepare = {})
    {
        // Order matters: the pty first, then the substitute with `prepare` applied before it
        // opens, so its status, offsets or settings are already in place when the link greets it;
        // if either open fails, no link is created.
        if (!pair.open())
            return false;
        controller.reset(new ControllerSubstitute(profile));
        if (prepare)
            prepare(*controller);
        if (!controller->open(pair))
            return false;
        // The link is given only this pty as a candidate and told not to home, then
        // LowerAutoConnect starts the connection; readiness is checked separately with ready().
        LinkHarness::Options options;
        options.candidates = QStringList{pair.hostPath()};
        options.standardGrbl = standardGrbl;
        options.homeOnConnect = 0;
        link.reset(new LinkHarness(options));
        link->send(LowerAutoConnect);
        return true;
    }

    // Connected, and the greeting (with the settings dump) answered.
    bool ready() const { return link->count(PanelConnected) == 1 && controller->greetingAnswered(); }

    // Calls grblGcodePrintAtHead by name through a queued connection, so it runs from the link
    // object's event loop; Q_ARG needs the types registered in initTestCase.
    void sendAtHead(const QList<GCodeBuffer> &job)
    {
        QMetaObject::invokeMethod(link->link, "grblGcodePrintAtHead", Qt::QueuedConnection,
                                  Q_ARG(QList<GCodeBuffer>, job));
    }

    // The link goes first and then the controller, so the pty pair, destroyed after the body,
    // outlives both ends.
    ~Connection()
    {
        link.reset();
        controller.reset();
    }
};

// A stock board: empty hardware line, version 1.1h and a 128-byte buffer; tests pair it with
// standardGrbl set on the link.
ControllerSubstitute::Profile stockProfile()
{
    ControllerSubstitute::Profile profile;
    profile.hardwareLine = "";
    profile.version = "1.1h";
    profile.bufferSize = 128;
    profile.stockGrbl = true;
    return profile;
}

// A maker board with a hardware line; fields not set keep Profile's defaults.
ControllerSubstitute::Profile makerProfile()
{
    ControllerSubstitute::Profile profile;
    profile.hardwareLine = "1.0.0";
    profile.version = "0.2.2";
    return profile;
}

// The user point defaults to (0, 0) for the rows that do not use it.
JobOrigin origin(JobOriginMode mode, int anchor, QPointF user = QPointF())
{
    JobOrigin o;
    o.mode = mode;
    o.anchor = anchor;
    o.userOrigin = user;
    return o;
}

} // namespace

class TestJobStart : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void originChoicesOnTheWire_data();
    void originChoicesOnTheWire();
    void headMustStandStill();
    void frameAtTheHeadReturnsThere();
    void userOriginIsTakenFromTheHead();
    void airAssistOnlyWhereFitted_data();
    void airAssistOnlyWhereFitted();
    void dynamicPowerWithLaserModeOffAsksFirst_data();
    void dynamicPowerWithLaserModeOffAsksFirst();
};

void TestJobStart::initTestCase()
{
    // Needed before any QList<GCodeBuffer> travels through Q_ARG or the lowerSetGcode signal.
    registerGCodeBufferMetaTypes();
    QLoggingCategory::setFilterRules("scribo.device.debug=false");
}

void TestJobStart::originChoicesOnTheWire_data()
{
    QTest::addColumn<JobOrigin>("choice");
    QTest::addColumn<QPointF>("machinePosition");
    QTest::addColumn<QPointF>("workOffset");
    QTest::addColumn<QByteArray>("firstMove");
    QTest::addColumn<QByteArray>("lastMove");

    const QPointF none(0, 0);
    // Every row reports the head standing at (50, 40) in machine coordinates.
    const QPointF head(50, 40);
    // The outline starts at its box's top left corner (10, 20) and the job
    // ends with the return to the origin.
    QTest::newRow("absolute") << origin(JobOriginMode::Absolute, AnchorCentre) << head << none
                              << QByteArray("G0X10.0000Y20.0000") << QByteArray("G0X0.0000Y0.0000");
    // Top left on the head: the corner (10, 20) moves to (50, 40), a shift of (40, 20), and the
    // job returns to the head.
    QTest::newRow("head, top left") << origin(JobOriginMode::HeadPosition, AnchorTopLeft) << head << none
                                    << QByteArray("G0X50.0000Y40.0000") << QByteArray("G0X50.0000Y40.0000");
    // The box's centre (20, 25) lands on the head: the corner is at (40, 35).
    QTest::newRow("head, centre") << origin(JobOriginMode::HeadPosition, AnchorCentre) << head << none
                                  << QByteArray("G0X40.0000Y35.0000") << QByteArray("G0X50.0000Y40.0000");
    // The board reports its machine position; the job's moves are in work
    // coordinates, 30 mm and 10 mm off: the head stands at (20, 30) there.
    QTest::newRow("head, work offset") << origin(JobOriginMode::HeadPosition, AnchorTopLeft) << head
                                       << QPointF(30, 10) << QByteArray("G0X20.0000Y30.0000")
                                       << QByteArray("G0X20.0000Y30.0000");
    // The bottom right corner (30, 30) on the user origin (100, 80).
    QTest::newRow("user origin, bottom right")
        << origin(JobOriginMode::UserOrigin, AnchorBottomRight, QPointF(100, 80)) << head << none
        << QByteArray("G0X80.0000Y70.0000") << QByteArray("G0X100.0000Y80.0000");
    // A coordinate of exactly -1 is still written.
    QTest::newRow("user origin at y -1") << origin(JobOriginMode::UserOrigin, AnchorTopLeft, QPointF(-5, -1))
                                         << head << none << QByteArray("G0X-5.0000Y-1.0000")
                                         << QByteArray("G0X-5.0000Y-1.0000");
}

void TestJobStart::originChoicesOnTheWire()
{
    QFETCH(JobOrigin, choice);
    QFETCH(QPointF, machinePosition);
    QFETCH(QPointF, workOffset);
    QFETCH(QByteArray, firstMove);
    QFETCH(QByteArray, lastMove);

    // The unplaced copy is kept to measure the shift; placeJob changes `job` in place.
    const QList<GCodeBuffer> unplaced = assembled(outlineDesign());
    QList<GCodeBuffer> job = unplaced;
    placeJob(job, choice, DesignBox);
    // An absolute origin adds or removes no records.
    if (choice.mode == JobOriginMode::Absolute)
        QCOMPARE(job.size(), unplaced.size());

    Connection c;
    // A work offset is set only when non-zero, since isNull is true for (0, 0).
    QVERIFY(c.open(makerProfile(), false, [&](ControllerSubstitute &controller) {
        controller.setStatus(machinePosition.x(), machinePosition.y());
        if (!workOffset.isNull())
            controller.setWorkOffset(workOffset.x(), workOffset.y());
    }));
    WAIT_VERIFY(c.ready(), Wait);
    // Clears what the greeting and settings dump sent, so programText holds only the job.
    c.controller->clearRecords();
    // Only head placement goes through the at-head call, which needs the reported position; the
    // other modes are sent as plain jobs.
    if (choice.mode == JobOriginMode::HeadPosition)
        c.sendAtHead(job);
    else
        emit c.link->lowerSetGcode(job);
    WAIT_COMPARE(c.link->count(PanelPrintDone), 1, Wait);
    QVERIFY(c.link->values(PanelLinkError).isEmpty());

    const QList<QByteArray> moves = motionLines(c.controller->programText());
    // Guards the first and last lookups and the loop below.
    QVERIFY(moves.size() >= 5);
    QCOMPARE(moves.first(), firstMove);
    QCOMPARE(moves.last(), lastMove);
    // Every move between is the design's own, moved by the same amount:
    // the outline keeps its shape and size.
    const QList<QByteArray> own = motionLines(jobBytes(unplaced));
    // Placement adds no motion line of its own: the return to the origin is already the design's
    // last move.
    QCOMPARE(moves.size(), own.size());
    // For "head, centre": (40, 35) minus the design's first move (10, 20) gives a shift of (30,
    // 15).
    const QPointF delta = wordValues(moves.first()) - wordValues(own.first());
    // The last move is skipped: it is the return to the chosen origin, not the design moved by the
    // shift, and was checked on its own above.
    for (int i = 0; i + 1 < own.size(); ++i) {
        const QPointF expected = wordValues(own.at(i)) + delta;
        const QPointF actual = wordValues(moves.at(i));
        // A word absent from the design's line must stay absent, since wordValues reads 0 for it
        // and the value check would not notice.
        QCOMPARE(moves.at(i).contains('X'), own.at(i).contains('X'));
        QCOMPARE(moves.at(i).contains('Y'), own.at(i).contains('Y'));
        // The tolerance matches the four decimals written on the wire.
        QVERIFY2((!own.at(i).contains('X') || qAbs(actual.x() - expected.x()) < 1e-4)
                     && (!own.at(i).contains('Y') || qAbs(actual.y() - expected.y()) < 1e-4),
                 moves.at(i).constData());
    }
    // Nothing was set in the controller's coordinate system.
    for (const QByteArray &line : c.controller->countedLines())
        QVERIFY2(!line.contains("G92") && !line.contains("G10"), line.constData());
}

void TestJobStart::headMustStandStill()
{
    Connection c;
    QVERIFY(c.open(makerProfile(), false));
    WAIT_VERIFY(c.ready(), Wait);
    // The user jogs the head after connecting.
    c.controller->setStatus(5, 5, "Jog");
    c.controller->clearRecords();
    QList<GCodeBuffer> job = assembled(outlineDesign());
    placeJob(job, origin(JobOriginMode::HeadPosition, AnchorTopLeft), DesignBox);
    c.sendAtHead(job);
    // Refused while moving, and nothing of the job is written.
    WAIT_COMPARE(c.link->last(PanelLinkError), QString::fromLatin1(DeviceLinkError::HeadMoving), Wait);
    QVERIFY(c.controller->programText().isEmpty());
    // Standing still, the same job starts.
    c.controller->setStatus(5, 5, "Idle");
    // The same placed records, resent unchanged, now start at the reported head (5, 5) for a
    // top-left anchor.
    c.sendAtHead(job);
    WAIT_COMPARE(c.link->count(PanelPrintDone), 1, Wait);
    QCOMPARE(motionLines(c.controller->programText()).first(), QByteArray("G0X5.0000Y5.0000"));
}

void TestJobStart::frameAtTheHeadReturnsThere()
{
    Connection c;
    QVERIFY(c.open(makerProfile(), false,
                   [](ControllerSubstitute &controller) { controller.setStatus(50, 40); }));
    WAIT_VERIFY(c.ready(), Wait);
    c.controller->clearRecords();
    // The design's box with its centre on the origin, in design units.
    const QPointF shift = originShift(origin(JobOriginMode::HeadPosition, AnchorCentre), DesignBox);
    const QRectF placed = DesignBox.translated(shift);
    const QRectF units(placed.x() * 12.5, placed.y() * 12.5, placed.width() * 12.5, placed.height() * 12.5);
    QMetaObject::invokeMethod(c.link->link, "grblFrameAtHead", Qt::QueuedConnection, Q_ARG(QRectF, units));
    // The frame ends by returning to the head, so this line appearing marks it done; frame lines
    // carry no decimals, unlike job lines.
    WAIT_VERIFY(c.controller->countedLines().contains("G0X50Y40"), Wait);
    const QList<QByteArray> lines = c.controller->countedLines();
    // The head (50, 40) plus the box corner (-10, -5) gives (40, 35); then X to 40 + 20 = 60 and Y
    // to 35 + 10 = 45.
    const int corner = lines.indexOf("G0X40Y35");
    QVERIFY(corner >= 0);
    // Only the prefix is compared, so the feed value is not pinned.
    QCOMPARE(lines.at(corner + 1).left(6), QByteArray("G1X60F"));
    QCOMPARE(lines.at(corner + 2), QByteArray("G1Y45"));
    QCOMPARE(lines.last(), QByteArray("G0X50Y40"));
}

void TestJobStart::userOriginIsTakenFromTheHead()
{
    Connection c;
    QVERIFY(c.open(makerProfile(), false,
                   [](ControllerSubstitute &controller) { controller.setWorkOffset(10, 10); }));
    WAIT_VERIFY(c.ready(), Wait);
    c.controller->setStatus(40.5, 30, "Jog");
    // Still moving: no position to take.
    c.link->send(LowerTakeHeadPosition);
    WAIT_COMPARE(c.link->last(PanelLinkError), QString::fromLatin1(DeviceLinkError::HeadMoving), Wait);
    QCOMPARE(c.link->count(PanelHeadPosition), 0);
    // Standing: its place in work coordinates, which the job's moves use.
    c.controller->setStatus(40.5, 30);
    c.link->send(LowerTakeHeadPosition);
    WAIT_COMPARE(c.link->count(PanelHeadPosition), 1, Wait);
    // The machine position (40.5, 30) less the work offset (10, 10) gives 30.5 and 20.
    QCOMPARE(c.link->last(PanelHeadPosition), QStringLiteral("30.5,20"));
}

void TestJobStart::airAssistOnlyWhereFitted_data()
{
    QTest::addColumn<bool>("stock");
    QTest::addColumn<bool>("fitted");
    QTest::newRow("maker board with air") << false << true;
    QTest::newRow("maker board without air") << false << false;
    QTest::newRow("stock board with air") << true << true;
    QTest::newRow("stock board without air") << true << false;
}

void TestJobStart::airAssistOnlyWhereFitted()
{
    QFETCH(bool, stock);
    QFETCH(bool, fitted);
    Connection c;
    // The stock flag also sets standardGrbl on the link, so the board type and the link's mode
    // always agree.
    QVERIFY(c.open(stock ? stockProfile() : makerProfile(), stock));
    // The air assist choice is sent before connecting finishes; the design asks for air in every
    // row.
    c.link->sendNumber(LowerAirAssist, fitted ? 1 : 0);
    WAIT_VERIFY(c.ready(), Wait);
    c.controller->clearRecords();
    emit c.link->lowerSetGcode(assembled(outlineDesign(QStringLiteral("lumacraft:airAssist=\"on\""))));
    WAIT_COMPARE(c.link->count(PanelPrintDone), 1, Wait);
    QVERIFY(c.link->values(PanelLinkError).isEmpty());

    const QList<QByteArray> program = c.controller->programText().split('\n');
    // Index of the first cutting move, or -1 when there is none; it must be above 0 since setup
    // lines come first.
    const int firstBurn = [&]() {
        for (int i = 0; i < program.size(); ++i) {
            if (program.at(i).startsWith("G1X"))
                return i;
        }
        return -1;
    }();
    QVERIFY(firstBurn > 0);
    // Searches backwards from the first cut, so M8 must come before it and M9 after it.
    const int airOn = program.lastIndexOf("M8", firstBurn);
    const int airOff = program.indexOf("M9", firstBurn);
    if (fitted) {
        QVERIFY(airOn >= 0);
        QVERIFY(airOff > firstBurn);
    } else {
        for (const QByteArray &line : program)
            QVERIFY2(line != "M7" && line != "M8" && line != "M9", line.constData());
        // The cut itself is all there.
        QVERIFY(program.contains("M2"));
    }
}

void TestJobStart::dynamicPowerWithLaserModeOffAsksFirst_data()
{
    QTest::addColumn<QByteArray>("laserMode"); // the board's $32
    QTest::addColumn<QString>("itemMode");     // the item's laser mode word
    QTest::addColumn<int>("answer");           // the user's answer; -1 when none is asked for
    QTest::addColumn<bool>("burns");
    QTest::newRow("laser mode on") << QByteArray("1") << QString() << -1 << true;
    QTest::newRow("off, M4, proceed") << QByteArray("0") << QString() << 1 << true;
    QTest::newRow("off, M4, cancel") << QByteArray("0") << QString() << 0 << false;
    QTest::newRow("off, M3 only") << QByteArray("0") << QStringLiteral("M3") << -1 << true;
}

void TestJobStart::dynamicPowerWithLaserModeOffAsksFirst()
{
    QFETCH(QByteArray, laserMode);
    QFETCH(QString, itemMode);
    QFETCH(int, answer);
    QFETCH(bool, burns);
    Connection c;
    // $32 is set before the substitute opens, so the settings dump at greeting already reports it.
    QVERIFY(c.open(stockProfile(), true,
                   [&](ControllerSubstitute &controller) { controller.setSetting(32, laserMode); }));
    WAIT_VERIFY(c.ready(), Wait);
    c.controller->clearRecords();
    // The laser mode attribute is added only for the row that names one.
    QList<GCodeBuffer> job = assembled(
        outlineDesign(itemMode.isEmpty() ? QString() : QStringLiteral("lumacraft:laserMode=\"%1\"").arg(itemMode)));
    if (!itemMode.isEmpty()) {
        // Only constant power: the header's M4 is the only one left to drop.
        for (GCodeBuffer &record : job) {
            if (record.hasM() && record.m() == 4)
                record.setM(3);
        }
    }
    emit c.link->lowerSetGcode(job);
    // Rows with an answer expect the link to ask first; the answer is sent only after the second
    // job has been refused.
    if (answer >= 0) {
        WAIT_COMPARE(c.link->count(PanelLaserModeOff), 1, Wait);
        // Held: nothing of the job reaches the board while the user decides,
        // and another job is refused meanwhile.
        emit c.link->lowerSetGcode(job);
        WAIT_COMPARE(c.link->last(PanelLinkError), QString::fromLatin1(DeviceLinkError::JobRunning), Wait);
        QVERIFY(c.controller->programText().isEmpty());
        c.link->sendNumber(LowerLaserModeAnswer, answer);
    }
    // A burned job reaches M2 on its own line and carries at least one cut; a declined one reports
    // LaserModeDeclined and writes nothing.
    if (burns) {
        WAIT_COMPARE(c.link->count(PanelPrintDone), 1, Wait);
        QVERIFY(c.controller->programText().contains("\nM2\n"));
        QVERIFY(c.controller->programText().contains("G1X"));
    } else {
        WAIT_COMPARE(c.link->last(PanelLinkError), QString::fromLatin1(DeviceLinkError::LaserModeDeclined), Wait);
        QVERIFY(c.controller->programText().isEmpty());
    }
    // Rows that need no question must never raise one.
    if (answer < 0)
        QCOMPARE(c.link->count(PanelLaserModeOff), 0);
}

SCRIBO_TEST_CORE_MAIN(TestJobStart)
#include "test_jobstart.moc"
