// The job time estimate against GRBL 1.1 itself: the recorded times are those
// of the firmware's simulator (grbl-sim built from the firmware's sources)
// running each job with the laser profile below, from the first step to the
// last. The simulator does not run here.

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
        // grbl-sim (GRBL 1.1h), laserProfile(), seconds from first to last step.
        QByteArray reversals("G21\nG91\nG1X20F12000\n");
        for (int i = 0; i < 5; ++i)
            reversals += "G1X-20\nG1X20\n";
        QTest::newRow("out and back") << QByteArray("G21\nG90\nG1X100F6000\nG0X0\n") << 1.650;
        QTest::newRow("reversing rows") << reversals << 2.201;
        QTest::newRow("image-bw") << fileText("jobs/image-bw.gc") << 3.210;
    }

    void matchesTheFirmware()
    {
        QFETCH(QByteArray, job);
        QFETCH(double, simulatedSeconds);
        QVERIFY(!job.isEmpty());
        const JobTimeEstimate estimate = estimateJobTime(recordsOf(job), laserProfile());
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
