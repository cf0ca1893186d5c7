#include "app/jobsummary.h"
#include "app/linkstate.h"
#include "common/testenvironment.h"
#include "device/panelmessage.h"

#include <QSettings>

namespace {

GCodeBuffer move(int g, double x, double y, double f = -1, double s = -1)
{
    GCodeBuffer r;
    r.g = g;
    r.x = x;
    r.y = y;
    r.f = f;
    r.s = s;
    return r;
}

GCodeBuffer mode(int g)
{
    GCodeBuffer r;
    r.g = g;
    return r;
}

// The laser on in dynamic power mode, as every job's header switches it.
GCodeBuffer laserOn()
{
    GCodeBuffer r;
    r.m = 4;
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

    void headerAndFooterAloneBurnNothing()
    {
        GCodeBuffer powerOnly;
        powerOnly.g = 1;
        powerOnly.s = 0;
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
