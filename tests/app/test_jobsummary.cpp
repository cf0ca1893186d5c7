#include "app/jobsummary.h"
#include "app/linkstate.h"
#include "common/testenvironment.h"
#include "device/panelmessage.h"

#include <QSettings>

#include <cmath>
#include <optional>

namespace {

GCodeBuffer move(int g, double x, double y, double f = -1, double s = -1)
{
    GCodeBuffer r;
    r.setG(g);
    r.setX(x);
    r.setY(y);
    if (f != -1)
        r.setF(f);
    if (s != -1)
        r.setS(s);
    return r;
}

// A relative move: only the differences given are present.
GCodeBuffer step(int g, std::optional<double> dx, std::optional<double> dy, double f = -1, double s = -1)
{
    GCodeBuffer r;
    r.setG(g);
    r.setAbsolute(false);
    if (dx)
        r.setX(*dx);
    if (dy)
        r.setY(*dy);
    if (f != -1)
        r.setF(f);
    if (s != -1)
        r.setS(s);
    return r;
}

GCodeBuffer mode(int g)
{
    GCodeBuffer r;
    r.setG(g);
    return r;
}

// The laser on in dynamic power mode, as every job's header switches it.
GCodeBuffer laserOn()
{
    GCodeBuffer r;
    r.setM(4);
    return r;
}

} // namespace

class TestJobSummary : public QObject
{
    Q_OBJECT

private slots:
    void squareOfTenMillimetres()
    {
        // Travel to (10,10), then a 10 mm square at 600 mm/min, then home.
        const QList<GCodeBuffer> job{laserOn(), mode(90), move(0, 10, 10), move(1, 20, 10, 600, 500), move(1, 20, 20),
                                     move(1, 10, 20), move(1, 10, 10), move(0, 0, 0)};
        MachineLimits fast;
        fast.accelerationMmPerS2[0] = fast.accelerationMmPerS2[1] = 1e9; // no ramps: time is length / speed
        fast.maxRateMmPerMin[0] = fast.maxRateMmPerMin[1] = 6000 * std::sqrt(0.5); // 100 mm/s on the diagonal
        const JobSummary s = summarizeJob(job, fast);
        QVERIFY(s.burns);
        QCOMPARE(s.cutLengthMm, 40.0);
        QVERIFY(qAbs(s.travelLengthMm - 2 * std::hypot(10.0, 10.0)) < 1e-9);
        QVERIFY(qAbs(s.estimatedSeconds - (4.0 + 2 * std::hypot(10.0, 10.0) / 100)) < 1e-3);
        QCOMPARE(s.extentMm, QRectF(0, 0, 20, 20));
        QVERIFY(jobFitsWorkArea(s, 20, 20));
        QVERIFY(!jobFitsWorkArea(s, 19.9, 20));
    }

    void rampsMakeShortMovesSlower()
    {
        const QList<GCodeBuffer> job{move(1, 1, 0, 6000)};
        MachineLimits slow;
        slow.accelerationMmPerS2[0] = slow.accelerationMmPerS2[1] = 100;
        // 1 mm never reaches 100 mm/s: accelerate half way, brake the other half.
        QVERIFY(qAbs(summarizeJob(job, slow).estimatedSeconds - 2 * std::sqrt(1.0 / 100)) < 1e-9);
    }

    void movesFlowThroughStraightJunctions_data()
    {
        QTest::addColumn<double>("segmentMm");
        QTest::addColumn<int>("segments");
        QTest::addColumn<double>("seconds");
        // 100 mm at 100 mm/s with 2000 mm/s^2: one ramp up, one down, 0.05 s
        // lost to them, however the line is cut (the planner looks 15 moves ahead).
        QTest::newRow("one move") << 100.0 << 1 << 1.05;
        QTest::newRow("1 mm pieces") << 1.0 << 100 << 1.05;
        QTest::newRow("0.1 mm pieces") << 0.1 << 1000 << 0.0; // look-ahead too short to reach full speed
    }

    void movesFlowThroughStraightJunctions()
    {
        QFETCH(double, segmentMm);
        QFETCH(int, segments);
        QFETCH(double, seconds);
        QList<GCodeBuffer> job{laserOn(), mode(90)};
        for (int i = 1; i <= segments; ++i)
            job.append(move(1, i * segmentMm, 0, i == 1 ? 6000 : -1, i == 1 ? 500 : -1));
        MachineLimits limits;
        limits.accelerationMmPerS2[0] = limits.accelerationMmPerS2[1] = 2000;
        const double estimated = summarizeJob(job, limits).estimatedSeconds;
        if (seconds == 0) {
            // 15 pieces of 0.1 mm brake from sqrt(2 * 2000 * 1.5) = 77.5 mm/s at most.
            QVERIFY(estimated > 100 / 77.5);
            QVERIFY(estimated < 100 / 70.0);
        } else {
            QVERIFY2(qAbs(estimated - seconds) < 0.01, qPrintable(QString::number(estimated)));
        }
    }

    void relativeRowsAndOverScanCount()
    {
        // A raster row in relative mode that starts 0.25 mm left of the origin.
        const QList<GCodeBuffer> job{laserOn(), mode(90), move(0, 0.5, 1), mode(91), move(1, -0.75, 0, 1200, 100),
                                     move(1, 5, 0), mode(90), move(0, 0, 0)};
        const JobSummary s = summarizeJob(job);
        QCOMPARE(s.extentMm.left(), -0.25);
        QCOMPARE(s.extentMm.right(), 4.75);
        QCOMPARE(s.cutLengthMm, 5.75);
        // The head leaves the work area on the left: the user is asked.
        QVERIFY(!jobFitsWorkArea(s, 150, 150));
    }

    // A coordinate or difference of exactly -1 mm is a move like any other:
    // it is written, followed and counted.
    void minusOneMillimetre_data()
    {
        QTest::addColumn<QList<GCodeBuffer>>("moves");
        QTest::addColumn<QStringList>("text");
        QTest::addColumn<double>("burnMm");
        QTest::addColumn<double>("travelMm");
        QTest::addColumn<QRectF>("extent");

        QTest::newRow("absolute cut to X-1")
            << QList<GCodeBuffer>{move(0, 1, 0), move(1, -1, 0, 600, 500)}
            << QStringList{"G0X1.0000Y0.0000", "G1X-1.0000Y0.0000S500.0000F600.0000"} << 2.0 << 1.0
            << QRectF(QPointF(-1, 0), QPointF(1, 0));
        QTest::newRow("absolute rapid to -1,-1, cut to Y-1 from 2")
            << QList<GCodeBuffer>{move(0, -1, -1), move(0, 2, 2), move(1, 2, -1, 600, 500)}
            << QStringList{"G0X-1.0000Y-1.0000", "G0X2.0000Y2.0000", "G1X2.0000Y-1.0000S500.0000F600.0000"}
            << 3.0 << std::hypot(1.0, 1.0) + std::hypot(3.0, 3.0) << QRectF(QPointF(-1, -1), QPointF(2, 2));
        QTest::newRow("relative -1 on each axis")
            << QList<GCodeBuffer>{mode(91), step(1, -1, std::nullopt, 600, 500), step(1, std::nullopt, -1),
                                  step(0, -1, -1)}
            << QStringList{"G91", "G1X-1.0000S500.0000F600.0000", "G1Y-1.0000", "G0X-1.0000Y-1.0000"} << 2.0
            << std::hypot(1.0, 1.0) << QRectF(QPointF(-2, -2), QPointF(0, 0));
        QTest::newRow("relative -1 diagonal burn")
            << QList<GCodeBuffer>{mode(91), step(1, -1, -1, 600, 500), step(1, 1, std::nullopt)}
            << QStringList{"G91", "G1X-1.0000Y-1.0000S500.0000F600.0000", "G1X1.0000"}
            << std::hypot(1.0, 1.0) + 1.0 << 0.0 << QRectF(QPointF(-1, -1), QPointF(0, 0));
    }

    void minusOneMillimetre()
    {
        QFETCH(QList<GCodeBuffer>, moves);
        QFETCH(QStringList, text);
        QFETCH(double, burnMm);
        QFETCH(double, travelMm);
        QFETCH(QRectF, extent);

        QStringList written;
        for (const GCodeBuffer &record : moves)
            written.append(gcodeBuffer2Str(record).chopped(1));
        QCOMPARE(written, text);

        const JobSummary s = summarizeJob(QList<GCodeBuffer>{laserOn(), mode(90)} + moves);
        QVERIFY2(qAbs(s.cutLengthMm - burnMm) < 1e-9, qPrintable(QString::number(s.cutLengthMm)));
        QVERIFY2(qAbs(s.travelLengthMm - travelMm) < 1e-9, qPrintable(QString::number(s.travelLengthMm)));
        QCOMPARE(s.extentMm, extent);
    }

    void headerAndFooterAloneBurnNothing()
    {
        GCodeBuffer powerOnly;
        powerOnly.setG(1);
        powerOnly.setS(0);
        const QList<GCodeBuffer> job{mode(90), powerOnly, move(0, 0, 0)};
        const JobSummary s = summarizeJob(job);
        QVERIFY(!s.burns);
        QCOMPARE(s.cutLengthMm, 0.0);
    }

    // The same stored numbers mean other speeds on the two kinds of board:
    // F12000 and a rate of 12000 are 200 mm/s on a stock board (mm/min) and
    // 150 mm/s on the maker's (80 per mm/s; steps per second at 80 steps/mm).
    void storedValuesAreReadAsTheBoardReadsThem_data()
    {
        QTest::addColumn<int>("board");
        QTest::addColumn<double>("speedMmPerS");
        QTest::newRow("stock board") << 1 << 200.0;
        QTest::newRow("maker's board") << 0 << 150.0;
        QTest::newRow("stored choice: maker's") << -1 << 150.0;
    }

    void storedValuesAreReadAsTheBoardReadsThem()
    {
        QFETCH(int, board);
        QFETCH(double, speedMmPerS);
        QSettings settings(QStringLiteral("lumacraft"), QStringLiteral("controlApp"));
        settings.remove(QStringLiteral("lowerGrbl"));
        settings.setValue(QStringLiteral("lowerGrbl/standardGrbl"), false);
        for (const char *axis : {"X", "Y"}) {
            settings.setValue(QStringLiteral("lowerGrbl/grbl_max_rate%1").arg(QLatin1String(axis)), 12000.0);
            settings.setValue(QStringLiteral("lowerGrbl/grbl_acceleration%1").arg(QLatin1String(axis)), 2000.0);
            settings.setValue(QStringLiteral("lowerGrbl/grbl_steps_per_mm%1").arg(QLatin1String(axis)), 80.0);
        }
        settings.sync();
        // One cut at F12000 and one rapid back, 600 mm each.
        const QList<GCodeBuffer> job{laserOn(), mode(90), move(1, 600, 0, 12000, 500), move(0, 0, 0)};
        const double ramps = speedMmPerS / 2000; // one ramp up and one down per move
        const double expected = 2 * (600 / speedMmPerS + ramps);
        const double estimated = summarizeJob(job, storedMachineLimits(board)).estimatedSeconds;
        QVERIFY2(qAbs(estimated - expected) < 1e-6, qPrintable(QString::number(estimated)));
        settings.remove(QStringLiteral("lowerGrbl"));
    }

    void linkStateFollowsTheMessages()
    {
        LinkState state;
        state.follow({panelMessageText(PanelConnected, "/dev/ttyUSB0")});
        QVERIFY(state.isConnected());
        state.jobHandedOver();
        QVERIFY(state.isJobRunning());
        QCOMPARE(state.remainingMs(), qint64(-1)); // nothing known yet
        state.follow({panelMessageNumber(PanelProgress, 50)});
        QVERIFY(state.remainingMs() >= 0);
        // A rejected line warns; a lost link ends the job.
        state.follow({panelMessageText(PanelLinkError, QString::fromLatin1(DeviceLinkError::ControllerError) + "error:2")});
        QVERIFY(state.isJobRunning());
        state.follow({panelMessageText(PanelLinkError, DeviceLinkError::LinkLost)});
        QVERIFY(!state.isJobRunning());
        state.jobHandedOver();
        state.follow({panelMessageText(PanelDisconnected, "/dev/ttyUSB0")});
        QVERIFY(!state.isConnected());
        QVERIFY(!state.isJobRunning());
    }
};

SCRIBO_TEST_CORE_MAIN(TestJobSummary)
#include "test_jobsummary.moc"
