/*
 * Tests GCodeBuffer, a record of optional G, X, Y, S, F and M words plus an absolute flag, and
 * gcodeBuffer2Str, which writes a record as one line. The table test sets only the words a row
 * gives and compares the written line. The other tests check clearing a word, equality, the record
 * built by gcodeBufferIncrementPath, and QVariant transport after type registration. The rows show
 * numbers written with four decimals and G and M as integers: G -2 writes "G00", G -3 writes only
 * a newline whatever else is set, and G 2.7 writes "G2".
 */
#include "common/testenvironment.h"
#include "gcode/gcodebuffer.h"

class TestGCodeBuffer : public QObject
{
    Q_OBJECT

private slots:
    // Words are given as text: "-" leaves the word out.
    void textForm_data()
    {
        // Every word is a text column, so "-" can mean "not set" while -1 stays an ordinary value.
        QTest::addColumn<QString>("g");
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::addColumn<QString>("s");
        QTest::addColumn<QString>("f");
        QTest::addColumn<QString>("m");
        QTest::addColumn<bool>("absolute");
        QTest::addColumn<QString>("text");

        QTest::newRow("cutting move") << "1" << "10" << "5" << "500" << "3000" << "-" << true
                                      << "G1X10.0000Y5.0000S500.0000F3000.0000\n";
        // G -2 is written as the two-digit "G00" rather than as a number.
        QTest::newRow("G00 word") << "-2" << "-" << "-" << "-" << "-" << "-" << true << "G00\n";
        QTest::newRow("M word alone") << "-" << "-" << "-" << "-" << "-" << "106" << true << "M106\n";
        QTest::newRow("relative raster move") << "1" << "0.08" << "-" << "250" << "-" << "-" << false
                                              << "G1X0.0800S250.0000\n";
        QTest::newRow("relative record without coordinates") << "90" << "-" << "-" << "-" << "-" << "-" << false
                                                             << "G90\n";
        // G -3 suppresses every other word: the line is just a newline.
        QTest::newRow("end marker") << "-3" << "1" << "2" << "3" << "4" << "5" << true << "\n";
        QTest::newRow("fractional G truncates") << "2.7" << "-" << "-" << "-" << "-" << "-" << true << "G2\n";
        // -1 for X is a real coordinate, not an "unset" marker, in absolute mode as well as
        // relative.
        QTest::newRow("absolute -1 mm is a coordinate") << "0" << "-1" << "3" << "-" << "-" << "-" << true
                                                        << "G0X-1.0000Y3.0000\n";
        QTest::newRow("absolute cut to -1,-1") << "1" << "-1" << "-1" << "-1" << "-1" << "-" << true
                                               << "G1X-1.0000Y-1.0000S-1.0000F-1.0000\n";
        QTest::newRow("relative -1 mm") << "1" << "-1" << "-1" << "-" << "-" << "-" << false
                                        << "G1X-1.0000Y-1.0000\n";
        QTest::newRow("absolute zero is written") << "0" << "0" << "0" << "-" << "-" << "-" << true
                                                  << "G0X0.0000Y0.0000\n";
        // -0.00004 rounds to four decimals but keeps its sign: "-0.0000".
        QTest::newRow("negative values") << "1" << "-12.5" << "-0.00004" << "0" << "-" << "-" << false
                                         << "G1X-12.5000Y-0.0000S0.0000\n";
        // The word order is G, then M, then S, whatever order the setters ran in.
        QTest::newRow("G and M together") << "0" << "-" << "-" << "0" << "-" << "3" << true << "G0M3S0.0000\n";
        QTest::newRow("M -1 is a word") << "-" << "-" << "-" << "-" << "-" << "-1" << true << "M-1\n";
    }

    void textForm()
    {
        QFETCH(QString, g);
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(QString, s);
        QFETCH(QString, f);
        QFETCH(QString, m);
        QFETCH(bool, absolute);
        QFETCH(QString, text);

        GCodeBuffer record;
        // Skips the setter for "-", so that word is never set; for any other text the parsed
        // number goes to the given setter.
        auto put = [](const QString &word, auto setter) {
            if (word != QLatin1String("-"))
                setter(word.toDouble());
        };
        put(g, [&](double v) { record.setG(v); });
        put(x, [&](double v) { record.setX(v); });
        put(y, [&](double v) { record.setY(v); });
        put(s, [&](double v) { record.setS(v); });
        put(f, [&](double v) { record.setF(v); });
        put(m, [&](double v) { record.setM(v); });
        record.setAbsolute(absolute);
        QCOMPARE(gcodeBuffer2Str(record), text);
        // hasX is true exactly when X was given, including when X is 0 or -1.
        QCOMPARE(record.hasX(), x != QLatin1String("-"));
    }

    void clearedWordIsGone()
    {
        GCodeBuffer record;
        QVERIFY(record.isEmpty());
        record.setG(1);
        record.setX(-1);
        QCOMPARE(gcodeBuffer2Str(record), QStringLiteral("G1X-1.0000\n"));
        // Clearing X removes the word entirely, so the line drops back to "G1".
        record.clearX();
        QVERIFY(!record.hasX());
        QCOMPARE(gcodeBuffer2Str(record), QStringLiteral("G1\n"));
        GCodeBuffer other;
        other.setG(1);
        // Equality depends only on which words are set: a cleared X equals an X that was never
        // set.
        QVERIFY(record == other);
        other.setS(0);
        // Setting S, even to 0, makes the records differ.
        QVERIFY(record != other);
    }

    void incrementPathMakesOneAbsoluteRecord()
    {
        // G 0, X 8 and Y -1 with no S or F give a single record: absolute, without M, and without
        // S or F in its line.
        const QList<GCodeBuffer> list = gcodeBufferIncrementPath(0, 8, -1, std::nullopt, std::nullopt);
        QCOMPARE(list.size(), 1);
        QVERIFY(!list.first().hasM());
        QVERIFY(list.first().absolute());
        QCOMPARE(gcodeBuffer2Str(list.first()), QStringLiteral("G0X8.0000Y-1.0000\n"));
    }

    void listTravelsThroughQueuedSignals()
    {
        // The types must be registered before the list can be looked up by name or carried through
        // a QVariant.
        registerGCodeBufferMetaTypes();
        QVERIFY(QMetaType::type("QList<GCodeBuffer>") != QMetaType::UnknownType);
        // The arguments 1 to 5 come out as G1, X2, Y3, S4 and F5.
        QList<GCodeBuffer> jobs = gcodeBufferIncrementPath(1, 2, 3, 4, 5);
        const QVariant v = QVariant::fromValue(jobs);
        QCOMPARE(gcodeBuffer2Str(v.value<QList<GCodeBuffer>>().first()),
                 QStringLiteral("G1X2.0000Y3.0000S4.0000F5.0000\n"));
    }
};

SCRIBO_TEST_CORE_MAIN(TestGCodeBuffer)
#include "test_gcodebuffer.moc"
