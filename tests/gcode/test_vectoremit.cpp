/*
 * Checks path2GcodeBufferIncrement, which turns a list of outlines into G-code records, against
 * the exact text of each record. Each data row gives outlines separated by '|' and per-outline
 * power, speed and X/Y backlash lists separated by commas, and these are parsed by the helpers
 * below. The expected lines follow the pattern the rows show: a rapid G0 to each outline's start,
 * G1 cuts carrying S and F on the first cut of each outline, and a rapid take-up move wherever an
 * axis reverses, with backlash offsets added to later coordinates. Other slots cover parameter
 * sets that must yield no records and a warning, parameter lists longer than needed, and the bytes
 * written to a job file.
 */
#include "common/testenvironment.h"
#include "gcode/vectoremit.h"
#include "pathfixtures.h"

#include <limits>

using PathFixtures::pathFrom;

namespace {

// Splits on commas and drops empty parts, so an empty string gives an empty list, as the "no
// outlines" and "speed list short" rows rely on. Each value goes through parseCoordinate, so list
// values are read the same way as path coordinates.
QList<double> numbers(const QString &text)
{
    QList<double> values;
    // Parts are trimmed, so "50, 20" and "50,20" give the same list.
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        values << PathFixtures::parseCoordinate(part.trimmed());
    return values;
}

// Splits on '|' and drops only empty parts. A part made only of spaces survives the split and is
// trimmed to an empty string, which gives an empty outline that still takes up a slot; the "empty
// outline" row relies on this.
QList<QPainterPath> outlines(const QString &text)
{
    QList<QPainterPath> paths;
    for (const QString &outline : text.split(QLatin1Char('|'), Qt::SkipEmptyParts))
        paths << pathFrom(outline.trimmed());
    return paths;
}

// chopped(1) drops the last character of each record's text, which is the newline that
// jobTextOnDisk shows every record ends with, so rows can list bare commands.
QStringList lines(const QList<GCodeBuffer> &records)
{
    QStringList text;
    for (const GCodeBuffer &record : records)
        text << gcodeBuffer2Str(record).chopped(1);
    return text;
}

// Starts and ends at the origin and runs +X, +Y, −X, −Y, so X reverses once at (100, 100) and Y
// reverses once at (0, 100).
const QString kSquare = QStringLiteral("M0 0 L100 0 L100 100 L0 100 L0 0");
// Scale from path units to millimetres: the 100-unit square side becomes 100 × 0.08 = 8 mm.
constexpr float kMillimetresPerUnit = 0.08f;

} // namespace

class TestVectorEmit : public QObject
{
    Q_OBJECT

private slots:
    // Each row lists one value per outline in every parameter string. The function is called with
    // a feed of 2400 and a full power of 1000, and power and speed act as percentages of these.
    void emission_data()
    {
        QTest::addColumn<QString>("paths");
        QTest::addColumn<QString>("power");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<QString>("xBacklash");
        QTest::addColumn<QString>("yBacklash");
        QTest::addColumn<float>("scale");
        // For the square row, the corner at 100 units becomes X8.0000, power 50 gives S500 (50% of
        // 1000), and speed 100 gives F2400 (100% of 2400). S and F appear only on the outline's
        // first G1.
        QTest::addColumn<QStringList>("expected");

        // Every reversal gets a take-up move, even with no backlash.
        QTest::newRow("square") << kSquare << "50" << "100" << "0" << "0" << kMillimetresPerUnit
                                << QStringList{"G0X0.0000Y0.0000",
                                               "G1X8.0000S500.0000F2400.0000",
                                               "G1Y8.0000",
                                               "G0X8.0000Y8.0000",
                                               "G1X0.0000",
                                               "G0X0.0000Y8.0000",
                                               "G1Y0.0000"};
        // After the X reversal every X is shifted by the backlash, until X
        // reverses back (at the next outline), which takes it up again: that
        // take-up move goes to X0, which must not read as "no move".
        QTest::newRow("square with X backlash")
            << kSquare + " | M200 0 L300 0" << "50,50" << "100,100" << "0.2,0.2" << "0,0"
            << kMillimetresPerUnit
            << QStringList{"G0X0.0000Y0.0000", "G1X8.0000S500.0000F2400.0000", "G1Y8.0000",
                           "G0X8.2000Y8.0000", "G1X0.2000", "G0X0.2000Y8.0000", "G1Y0.0000",
                           "G0X0.0000Y0.0000", "G0X16.0000Y0.0000",
                           "G1X24.0000S500.0000F2400.0000"};
        // The Y offset builds up across outlines. The first reversal adds 0.3, so Y4 is sent as
        // 4.3. The second outline's reversal subtracts its own 0.7, so the take-up goes to 4.3 −
        // 0.7 = 3.6, and every later Y is 0.4 low: 16 is sent as 15.6 and 24 as 23.6.
        QTest::newRow("Y backlash of the outline in progress")
            << "M0 0 L0 100 L0 50 | M0 200 L0 300" << "100,100" << "100,100" << "0,0"
            << "0.3,0.7" << kMillimetresPerUnit
            << QStringList{"G0X0.0000Y0.0000", "G1Y8.0000S1000.0000F2400.0000",
                           "G0X0.0000Y8.3000", "G1Y4.3000",
                           "G0X0.0000Y3.6000", "G0X0.0000Y15.6000",
                           "G1Y23.6000S1000.0000F2400.0000"};
        // Powers of 50 and 20 give S500 and S200, and a speed of 50 gives F1200. The second
        // segment of the first outline carries no S or F. The third outline repeats S200 F1200
        // although they match the second.
        QTest::newRow("each outline states its power and feed")
            << "M0 0 L10 0 L15 0 | M20 0 L30 0 | M40 0 L50 0" << "50,20,20" << "100,50,50"
            << "0,0,0" << "0,0,0" << 1.0f
            << QStringList{"G0X0.0000Y0.0000", "G1X10.0000S500.0000F2400.0000", "G1X15.0000",
                           "G0X20.0000Y0.0000", "G1X30.0000S200.0000F1200.0000",
                           "G0X40.0000Y0.0000", "G1X50.0000S200.0000F1200.0000"};
        // The machine never received the lone move's power: the next outline
        // must state its own even when equal.
        QTest::newRow("outline with only a move")
            << "M0 0 L10 0 | M20 20 | M30 30 L40 30" << "50,70,70" << "100,100,100" << "0,0,0"
            << "0,0,0" << 1.0f
            << QStringList{"G0X0.0000Y0.0000", "G1X10.0000S500.0000F2400.0000",
                           "G0X20.0000Y20.0000", "G0X30.0000Y30.0000",
                           "G1X40.0000S700.0000F2400.0000"};
        // The zero-length segment still emits a G1 with S and F but no coordinates, so power and
        // feed are set before the cut to X5.
        QTest::newRow("zero-length line") << "M0 0 L0 0 L5 0" << "50" << "100" << "0" << "0"
                                          << 1.0f
                                          << QStringList{"G0X0.0000Y0.0000",
                                                         "G1S500.0000F2400.0000", "G1X5.0000"};
        // A real coordinate of -1 mm is written like any other.
        QTest::newRow("coordinate of -1 mm")
            << "M-1 5 L-1 10 L3 10 L3 -1" << "50" << "100" << "0" << "0" << 1.0f
            << QStringList{"G0X-1.0000Y5.0000", "G1Y10.0000S500.0000F2400.0000",
                           "G0X-1.0000Y10.0000", "G1X3.0000", "G0X3.0000Y10.0000", "G1Y-1.0000"};
        // The curve segment and its end point give no output, so the cut runs straight from (0, 0)
        // to X40.
        QTest::newRow("curves are ignored") << "M0 0 C10 10 20 10 30 0 L40 0" << "50" << "100"
                                            << "0" << "0" << 1.0f
                                            << QStringList{"G0X0.0000Y0.0000",
                                                           "G1X40.0000S500.0000F2400.0000"};
        // A direction needs a move of more than 0.01 mm; once known, a move
        // back of less than 0.0001 mm is no reversal.
        QTest::newRow("small moves")
            << "M-0.005 0 L10 0 L9.99993 0 L5 0" << "50" << "100" << "1" << "0" << 1.0f
            << QStringList{"G0X-0.0050Y0.0000", "G1X10.0000S500.0000F2400.0000",
                           "G1X9.9999", "G0X10.9999Y0.0000", "G1X6.0000"};
        // An undefined point is skipped; the point after it is reached by a
        // rapid move, never by a cut from an unknown place.
        QTest::newRow("undefined point")
            << "M0 0 L10 0 Lnan 5 L10 10 L0 10 | Minf 0 L20 20" << "50,50" << "100,100"
            << "0,0" << "0,0" << 1.0f
            << QStringList{"G0X0.0000Y0.0000", "G1X10.0000S500.0000F2400.0000",
                           "G0X10.0000Y10.0000", "G0X10.0000Y10.0000", "G1X0.0000",
                           "G0X0.0000Y10.0000", "G0X20.0000Y20.0000"};
        // With no outlines and all lists empty, no records at all are expected.
        QTest::newRow("no outlines") << "" << "" << "" << "" << "" << 1.0f << QStringList{};
        // The blank first outline still uses the first entry of every list. The drawn outline
        // takes the second entries.
        QTest::newRow("empty outline") << " | M0 0 L1 0" << "50,50" << "100,100" << "0,0" << "0,0"
                                       << 1.0f
                                       << QStringList{"G0X0.0000Y0.0000",
                                                      "G1X1.0000S500.0000F2400.0000"};
    }

    // Runs one row: parses the outlines and lists, emits with feed 2400 and full power 1000, and
    // compares the record texts.
    void emission()
    {
        QFETCH(QString, paths);
        QFETCH(QString, power);
        QFETCH(QString, speed);
        QFETCH(QString, xBacklash);
        QFETCH(QString, yBacklash);
        QFETCH(float, scale);
        QFETCH(QStringList, expected);

        const QList<QPainterPath> input = outlines(paths);
        const QList<GCodeBuffer> records =
            path2GcodeBufferIncrement(input, scale, 2400, 1000, numbers(power), numbers(speed),
                                      numbers(xBacklash), numbers(yBacklash));
        // Compares the whole list, so a missing or extra take-up move fails the row just like a
        // wrong coordinate.
        QCOMPARE(lines(records), expected);
        // Every record must be in absolute mode and carry no M word, whatever the row.
        for (const GCodeBuffer &record : records) {
            QVERIFY(record.absolute());
            QVERIFY(!record.hasM());
        }
    }

    // The records keep -1 mm itself, not a neighbour of it that prints the same.
    void minusOneIsKeptExactly()
    {
        const QList<GCodeBuffer> records = path2GcodeBufferIncrement(
            outlines(QStringLiteral("M-1 -1 L-1 5")), 1.0f, 2400, 1000, {50}, {100}, {0}, {0});
        // Y reverses at (-1, -1): the take-up move goes there too.
        QCOMPARE(lines(records),
                 (QStringList{"G0X-1.0000Y-1.0000", "G0X-1.0000Y-1.0000", "G1Y5.0000S500.0000F2400.0000"}));
        // Record 0 is the rapid to the start and record 1 is the take-up for the Y reversal. Both
        // must hold exactly −1.0, not only print as −1.0000.
        for (int i : {0, 1}) {
            QCOMPARE(records.at(i).x(), -1.0);
            QCOMPARE(records.at(i).y(), -1.0);
        }
        // The cut moves only in Y, so X is left out of the third record.
        QVERIFY(!records.at(2).hasX());
    }

    // Every row keeps two square outlines and breaks exactly one parameter. A one-entry list is
    // too short for two outlines.
    void unusableParametersMakeNoJob_data()
    {
        QTest::addColumn<QString>("power");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<QString>("xBacklash");
        QTest::addColumn<QString>("yBacklash");
        QTest::addColumn<double>("paintPower");
        QTest::addColumn<float>("scale");

        // Used as the full power in the "full power not a number" row.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("power list short") << "50" << "100,100" << "0,0" << "0,0" << 1000.0 << 1.0f;
        // An empty string parses to an empty speed list.
        QTest::newRow("speed list short") << "50,50" << "" << "0,0" << "0,0" << 1000.0 << 1.0f;
        QTest::newRow("X backlash short") << "50,50" << "100,100" << "0" << "0,0" << 1000.0 << 1.0f;
        QTest::newRow("Y backlash short") << "50,50" << "100,100" << "0,0" << "0" << 1000.0 << 1.0f;
        QTest::newRow("power not a number") << "50,nan" << "100,100" << "0,0" << "0,0" << 1000.0
                                            << 1.0f;
        // Only the second outline's X backlash is infinite, so the check must cover every entry,
        // not just the first.
        QTest::newRow("infinite backlash") << "50,50" << "100,100" << "0,inf" << "0,0" << 1000.0
                                           << 1.0f;
        QTest::newRow("full power not a number") << "50,50" << "100,100" << "0,0" << "0,0" << nan
                                                 << 1.0f;
        // A cut without power or feed is a setting gone wrong: it is refused
        // with a message instead of sent.
        QTest::newRow("zero power") << "50,0" << "100,100" << "0,0" << "0,0" << 1000.0 << 1.0f;
        QTest::newRow("negative power") << "-5,50" << "100,100" << "0,0" << "0,0" << 1000.0 << 1.0f;
        QTest::newRow("zero speed") << "50,50" << "100,0" << "0,0" << "0,0" << 1000.0 << 1.0f;
        QTest::newRow("negative speed") << "50,50" << "-100,100" << "0,0" << "0,0" << 1000.0 << 1.0f;
        QTest::newRow("zero full power") << "50,50" << "100,100" << "0,0" << "0,0" << 0.0 << 1.0f;
        QTest::newRow("negative full power") << "50,50" << "100,100" << "0,0" << "0,0" << -1000.0 << 1.0f;
        // An infinite scale is refused even though every list is complete and finite.
        QTest::newRow("infinite scale") << "50,50" << "100,100" << "0,0" << "0,0" << 1000.0
                                        << std::numeric_limits<float>::infinity();
    }

    // Emits the broken row for two squares and expects an empty result together with the warning.
    void unusableParametersMakeNoJob()
    {
        QFETCH(QString, power);
        QFETCH(QString, speed);
        QFETCH(QString, xBacklash);
        QFETCH(QString, yBacklash);
        QFETCH(double, paintPower);
        QFETCH(float, scale);

        // ignoreMessage also makes the slot fail if no warning containing "no records made" is
        // emitted, so silent refusal does not pass.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no records made"));
        const QList<GCodeBuffer> records = path2GcodeBufferIncrement(
            outlines(kSquare + " | " + kSquare), scale, 2400, paintPower, numbers(power),
            numbers(speed), numbers(xBacklash), numbers(yBacklash));
        QVERIFY(records.isEmpty());
    }

    // Extra entries past the number of outlines are ignored. The output is the same as with
    // one-entry lists of 50, 100, 0 and 0.
    void longerParameterListsAreFine()
    {
        const QList<GCodeBuffer> records = path2GcodeBufferIncrement(
            outlines(QStringLiteral("M0 0 L10 0")), 1.0f, 2400, 1000, {50, 60}, {100, 100}, {0, 0},
            {0, 0, 0});
        QCOMPARE(lines(records),
                 (QStringList{"G0X0.0000Y0.0000", "G1X10.0000S500.0000F2400.0000"}));
    }

    // Writes each record's full text, including its newline, to a temporary file and reads it back
    // byte for byte.
    void jobTextOnDisk()
    {
        // The records as the saved job file holds them, one line each.
        const QList<GCodeBuffer> records = path2GcodeBufferIncrement(
            outlines(kSquare), kMillimetresPerUnit, 2400, 1000, {50}, {100}, {0}, {0});
        // The temporary directory and the file in it are removed when dir goes out of scope.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile file(dir.filePath(QStringLiteral("square.gc")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (const GCodeBuffer &record : records)
            file.write(gcodeBuffer2Str(record).toLatin1());
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The same seven lines as the square row, each ending with a newline.
        QCOMPARE(file.readAll(), QByteArray("G0X0.0000Y0.0000\n"
                                            "G1X8.0000S500.0000F2400.0000\n"
                                            "G1Y8.0000\n"
                                            "G0X8.0000Y8.0000\n"
                                            "G1X0.0000\n"
                                            "G0X0.0000Y8.0000\n"
                                            "G1Y0.0000\n"));
    }
};

// Expands to this test's main function, with the core application variant.
SCRIBO_TEST_CORE_MAIN(TestVectorEmit)
#include "test_vectoremit.moc"
