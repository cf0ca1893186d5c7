// The job time estimate against GRBL 1.1 itself: the recorded times are those
// of the firmware's simulator (grbl-sim built from the GRBL 1.1h sources)
// running each job with the laser profile below, from the first step to the
// last, read from the simulator's own clock. The simulator was run in lock
// step with the firmware's main loop (the clock advances only while the
// firmware waits), so its figures do not depend on the host's load, and with
// a receive check that never drops a byte. It does not run here.

#include "common/testenvironment.h"
#include "gcode/jobtime.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

// The profile every recorded time was simulated with.
MachineLimits laserProfile()
{
    MachineLimits limits;
    limits.stepsPerMm[0] = limits.stepsPerMm[1] = 80;
    limits.maxRateMmPerMin[0] = limits.maxRateMmPerMin[1] = 12000;
    limits.accelerationMmPerS2[0] = limits.accelerationMmPerS2[1] = 2000;
    limits.junctionDeviationMm = 0.01;
    limits.laserMode = true;
    return limits;
}

// The job's lines back as records: relative records are those after G91.
QList<GCodeBuffer> recordsOf(const QByteArray &text)
{
    static const QRegularExpression word(QStringLiteral("([GMXYSF])(-?[0-9.]+)"));
    QList<GCodeBuffer> records;
    bool relative = false;
    for (const QByteArray &line : text.split('\n')) {
        GCodeBuffer record;
        const QString l = QString::fromLatin1(line.trimmed());
        if (l.isEmpty())
            continue;
        bool modeWord = false;
        auto it = word.globalMatch(l);
        while (it.hasNext()) {
            const auto m = it.next();
            const double v = m.captured(2).toDouble();
            switch (m.captured(1).at(0).toLatin1()) {
            case 'G':
                record.setG(m.captured(2) == QLatin1String("00") ? GCodeBuffer::RapidWordG00 : v);
                modeWord = v == 90 || v == 91;
                break;
            case 'M': record.setM(v); break;
            case 'X': record.setX(v); break;
            case 'Y': record.setY(v); break;
            case 'S': record.setS(v); break;
            case 'F': record.setF(v); break;
            }
        }
        if (relative && !modeWord)
            record.setAbsolute(false);
        if (modeWord)
            relative = record.g() == 91;
        records.append(record);
    }
    return records;
}

QByteArray fileText(const QString &name)
{
    QFile file(ScriboTest::dataPath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestJobTime : public QObject
{
    Q_OBJECT

private slots:
    void matchesTheFirmware_data()
    {
        QTest::addColumn<QByteArray>("job");
        QTest::addColumn<double>("simulatedSeconds");
        QTest::addColumn<bool>("makerBoard");
        QByteArray reversals("G21\nG91\nG1X20F12000\n");
        for (int i = 0; i < 5; ++i)
            reversals += "G1X-20\nG1X20\n";
        // Half-millimetre cuts, each followed by a rapid to where the head
        // already is: in constant-power mode every one of those waits for the
        // buffer, so the head stops after each cut; in dynamic mode it flows.
        auto pointRapids = [](int spindle) {
            QByteArray job = "G21\nG90\nM" + QByteArray::number(spindle) + "\nG1X0.5F12000S500\n";
            for (int i = 2; i < 22; ++i)
                job += "G0X" + QByteArray::number((i - 1) * 0.5) + "\nG1X" + QByteArray::number(i * 0.5) + "\n";
            return job;
        };
        QTest::newRow("out and back") << QByteArray("G21\nG90\nG1X100F6000\nG0X0\n") << 1.650 << false;
        QTest::newRow("reversing rows") << reversals << 2.201 << false;
        QTest::newRow("rapids in place, M3") << pointRapids(3) << 0.668 << false;
        QTest::newRow("rapids in place, M4") << pointRapids(4) << 0.143 << false;

        // Every job of the golden job files.
        const QList<QPair<const char *, double>> golden{
            {"both", 5.464},           {"empty", 0},
            {"fillcut", 5.801},        {"groups", 10.885},
            {"image-atkinson", 4.091}, {"image-bayer", 4.196},
            {"image-bw", 3.348},       {"image-floyd", 4.248},
            {"image-gray-toned", 4.415}, {"image-gray", 4.278},
            {"image-halftone", 3.775}, {"image-jarvis", 4.257},
            {"image-sierra", 4.217},   {"image-stucki", 4.219},
            {"machine", 7.965},        {"raster", 7.706},
            {"scantimes3", 3.430},     {"text", 2.177},
            {"vector", 4.691},
        };
        for (const auto &job : golden) {
            QTest::newRow(job.first) << fileText(QStringLiteral("jobs/%1.gc").arg(QLatin1String(job.first)))
                                     << job.second << false;
        }

        // Whole designs as the command line makes them: a picture, outlines,
        // and a filled shape with its stroke.
        QTest::newRow("raster design") << fileText("timing/tux-raster.gc") << 198.124 << false;
        QTest::newRow("vector design") << fileText("timing/shapes-vector.gc") << 8.548 << false;
        QTest::newRow("mixed design") << fileText("timing/filled-stroke-mixed.gc") << 244.627 << false;

        // The maker's boards read F as 80 per mm/s and their rates as steps
        // per second: F12000 and a stored rate of 12000 are 150 mm/s there.
        // Simulated with every F times 0.75 and $110=$111=9000: what they run.
        QTest::newRow("vector, maker's board") << fileText("jobs/vector.gc") << 5.331 << true;
        QTest::newRow("raster, maker's board") << fileText("jobs/raster.gc") << 7.947 << true;
        QTest::newRow("image-bw, maker's board") << fileText("jobs/image-bw.gc") << 3.359 << true;
        QTest::newRow("machine, maker's board") << fileText("jobs/machine.gc") << 8.541 << true;
    }

    void matchesTheFirmware()
    {
        QFETCH(QByteArray, job);
        QFETCH(double, simulatedSeconds);
        QFETCH(bool, makerBoard);
        QVERIFY(!job.isEmpty());
        MachineLimits limits = laserProfile();
        if (makerBoard) {
            limits.maxRateMmPerMin[0] = limits.maxRateMmPerMin[1] = 12000.0 / 80 * 60;
            limits.feedUnitMmPerMin = 60.0 / 80;
        }
        const JobTimeEstimate estimate = estimateJobTime(recordsOf(job), limits);
        QVERIFY2(std::fabs(estimate.seconds - simulatedSeconds) <= 0.05 * simulatedSeconds,
                 qPrintable(QStringLiteral("%1 s against %2 s").arg(estimate.seconds).arg(simulatedSeconds)));
    }

    void laserOffMovesAreTravel()
    {
        // Rapid, zero power, and a cut before the laser is switched on.
        const QByteArray job("G90\nG1X5F600S500\nM4\nG0X10\nG1X20S0\nG1X30S500\nG1X35\nM5\nG1X40\n");
        const JobTimeEstimate estimate = estimateJobTime(recordsOf(job), laserProfile());
        QCOMPARE(estimate.burnMm, 15.0);
        QCOMPARE(estimate.travelMm, 25.0);
        QVERIFY(estimate.burns);
        QCOMPARE(estimate.extentMm, QRectF(0, 0, 40, 0));
    }

    void recordTimesRiseToTheTotal()
    {
        const QList<GCodeBuffer> job = recordsOf(fileText("jobs/vector.gc"));
        const JobTimeEstimate estimate = estimateJobTime(job, laserProfile());
        QCOMPARE(estimate.recordEndSeconds.size(), job.size());
        QVERIFY(std::is_sorted(estimate.recordEndSeconds.begin(), estimate.recordEndSeconds.end()));
        QCOMPARE(estimate.recordEndSeconds.last(), estimate.seconds);
        QVERIFY(estimate.seconds > 0);
    }
};

SCRIBO_TEST_CORE_MAIN(TestJobTime)
#include "test_jobtime.moc"
