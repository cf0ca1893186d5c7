#include "app/jobsummary.h"
#include "app/linkstate.h"
#include "common/testenvironment.h"
#include "device/panelmessage.h"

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

} // namespace

class TestJobSummary : public QObject
{
    Q_OBJECT

private slots:
    void squareOfTenMillimetres()
    {
        // Travel to (10,10), then a 10 mm square at 600 mm/min, then home.
        const QList<GCodeBuffer> job{mode(90), move(0, 10, 10), move(1, 20, 10, 600, 500), move(1, 20, 20),
                                     move(1, 10, 20), move(1, 10, 10), move(0, 0, 0)};
        MachineMotion fast;
        fast.accelerationMmPerS2 = 1e9; // no ramps: time is length / speed
        fast.maxRateMmPerMin = 6000;    // 100 mm/s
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
        MachineMotion slow;
        slow.accelerationMmPerS2 = 100;
        // 1 mm never reaches 100 mm/s: accelerate half way, brake the other half.
        QVERIFY(qAbs(summarizeJob(job, slow).estimatedSeconds - 2 * std::sqrt(1.0 / 100)) < 1e-9);
    }

    void relativeRowsAndOverScanCount()
    {
        // A raster row in relative mode that starts 0.25 mm left of the origin.
        const QList<GCodeBuffer> job{mode(90), move(0, 0.5, 1), mode(91), move(1, -0.75, 0, 1200, 100),
                                     move(1, 5, 0), mode(90), move(0, 0, 0)};
        const JobSummary s = summarizeJob(job, MachineMotion());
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
        const JobSummary s = summarizeJob(job, MachineMotion());
        QVERIFY(!s.burns);
        QCOMPARE(s.cutLengthMm, 0.0);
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
