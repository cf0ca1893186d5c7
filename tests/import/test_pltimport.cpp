/*
 * Tests the HP-GL plot importer at two levels. tokenizeHpgl splits bytes into HpglCommand records
 * with a name, numbers, an optional label and a continued flag. readPlt plays those commands into
 * an ImportResult holding one named outline element per pen, counts of skipped features and an
 * error text. The local helpers build expected polylines and print command lists as text, while
 * the ImportFixtures helpers measure an outline's bounding box and length in millimetres. Rows
 * cover pen moves, scaling, rotation, arcs and chord angles, dashes, the segment budget and
 * refused input.
 */
#include "importfixtures.h"

#include "import/pltimport.h"

#include <QCoreApplication>
#include <QElapsedTimer>

using namespace ImportFixtures;

Q_DECLARE_METATYPE(QList<QPainterPath>)

namespace {

// Starts at the first point and draws to each next one; an empty list yields a path moved to the
// origin, since value(0) falls back to a default point.
QPainterPath polyline(const QList<QPointF> &points)
{
    QPainterPath path;
    path.moveTo(points.value(0));
    for (int i = 1; i < points.size(); ++i)
        path.lineTo(points.at(i));
    return path;
}

// Prints each command as its name, its numbers joined with commas and any label in quotes, with
// commands separated by spaces, for example PU0,0 PD100,0. Numbers are printed from their parsed
// values, so +2.25 prints as 2.25 and .5 as 0.5.
QString commandsText(const QList<HpglCommand> &commands)
{
    QStringList parts;
    for (const HpglCommand &c : commands) {
        QStringList numbers;
        for (double v : c.numbers)
            numbers << QString::number(v);
        parts << QString::fromLatin1(c.name) + numbers.join(QLatin1Char(','))
                + (c.label.isEmpty() ? QString() : QStringLiteral("\"%1\"").arg(QString::fromLatin1(c.label)));
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

class TestPltImport : public QObject
{
    Q_OBJECT
private slots:
    void tokenizer_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("commands");
        QTest::newRow("one per line") << QByteArray("IN;\nSP1;\nPU0,0;\n") << "IN SP1 PU0,0";
        QTest::newRow("several per line") << QByteArray("IN;SP1;PU0,0;PD100,0;") << "IN SP1 PU0,0 PD100,0";
        // Without semicolons a new command starts at each two-letter name, and spaces separate
        // numbers like commas.
        QTest::newRow("no semicolons") << QByteArray("SP1PU0 0PD10 10 20 20") << "SP1 PU0,0 PD10,10,20,20";
        QTest::newRow("spaces and commas") << QByteArray("PD 1 , 2,3 4 ;") << "PD1,2,3,4";
        QTest::newRow("decimals and signs") << QByteArray("PR-1.5,+2.25,.5,-.5;") << "PR-1.5,2.25,0.5,-0.5";
        QTest::newRow("lower case") << QByteArray("sp2;pu10,10;") << "SP2 PU10,10";
        QTest::newRow("trailing comma") << QByteArray("PD1,2,3,4,;") << "PD1,2,3,4";
        QTest::newRow("CRLF and form feed") << QByteArray("PU1,2;\r\n\fPD3,4;\r\n") << "PU1,2 PD3,4";
        // Label text runs up to the ETX byte 0x03 by default, so the letters PD inside it are not
        // read as a command.
        QTest::newRow("label skipped") << QByteArray("LBPD not a command\x03PD1,1;") << "LB\"PD not a command\" PD1,1";
        // DT* makes * the label terminator, so the semicolon inside the label is kept as text.
        QTest::newRow("label terminator") << QByteArray("DT*;LBab;c*PU1,1;") << "DT LB\"ab;c\" PU1,1";
        // Escape sequences and the PJL line around the HP-GL part are dropped, leaving only the
        // plot commands.
        QTest::newRow("escape wrappers") << QByteArray("\x1b%-12345X@PJL ENTER LANGUAGE=HPGL2\n\x1b%0BIN;PD1,1;\x1b%0A\x1b" "E")
                                         << "IN PD1,1";
        QTest::newRow("device control") << QByteArray("\x1b.I81;;17:\x1b.(IN;") << "IN";
        QTest::newRow("empty") << QByteArray() << "";
    }
    void tokenizer()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, commands);
        QCOMPARE(commandsText(tokenizeHpgl(bytes)), commands);
    }

    // 5000 numbers on one PD split into a first command of MaxNumbers values and one continued
    // command with the rest; the two-command check holds only while MaxNumbers is at least 2500.
    void longParameterListsComeInEvenParts()
    {
        QByteArray text = "PD";
        for (int i = 0; i < 5000; ++i)
            text += QByteArray::number(i) + ",";
        const QList<HpglCommand> commands = tokenizeHpgl(text);
        QCOMPARE(commands.size(), 2);
        QCOMPARE(commands.at(0).numbers.size(), HpglTokenizer::MaxNumbers);
        QVERIFY(!commands.at(0).continued);
        QVERIFY(commands.at(1).continued);
        QCOMPARE(commands.at(1).numbers.size(), 5000 - HpglTokenizer::MaxNumbers);
    }

    // Outlines in millimetres (40 plotter units each), y up.
    void plotting_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<QPainterPath>>("paths");
        // Converts plotter units to millimetres: mm(100, 0) is 2.5 mm along x.
        const auto mm = [](double x, double y) { return QPointF(x / 40, y / 40); };
        QTest::newRow("one pen, lines")
            << QByteArray("SP1;PU0,0;PD100,0;PD100,100;") << QStringList{"pen 1"}
            << QList<QPainterPath>{polyline({mm(0, 0), mm(100, 0), mm(100, 100)})};
        QTest::newRow("several pairs") << QByteArray("SP1;PU0,0;PD40,0,40,40,0,40;") << QStringList{"pen 1"}
                                       << QList<QPainterPath>{polyline({mm(0, 0), mm(40, 0), mm(40, 40), mm(0, 40)})};
        // PU; lifts the pen without moving, PA80,0 then moves with it up, and PD; lowers it again,
        // so the path gets a second subpath starting at (2, 0) mm.
        QTest::newRow("PU without coordinates only lifts")
            << QByteArray("SP1;PU0,0;PD40,0;PU;PA80,0;PD;PA80,40;") << QStringList{"pen 1"}
            << QList<QPainterPath>{[&] {
                   QPainterPath p = polyline({mm(0, 0), mm(40, 0)});
                   p.moveTo(mm(80, 0));
                   p.lineTo(mm(80, 40));
                   return p;
               }()};
        // PR makes later coordinates relative: from (10, 10), the pairs 40,0 and 0,40 reach (50,
        // 10) and (50, 50).
        QTest::newRow("relative") << QByteArray("SP1;PU10,10;PR;PD40,0,0,40;") << QStringList{"pen 1"}
                                  << QList<QPainterPath>{polyline({mm(10, 10), mm(50, 10), mm(50, 50)})};
        QTest::newRow("implicit pen") << QByteArray("PU0,0;PD40,0;") << QStringList{"pen 1"}
                                      << QList<QPainterPath>{polyline({mm(0, 0), mm(40, 0)})};
        // Elements follow the order in which pens were selected, so pen 2 comes before pen 1.
        QTest::newRow("two pens in order")
            << QByteArray("SP2;PU0,0;PD40,0;SP1;PU0,40;PD40,40;") << QStringList{"pen 2", "pen 1"}
            << QList<QPainterPath>{polyline({mm(0, 0), mm(40, 0)}), polyline({mm(0, 40), mm(40, 40)})};
        // A pen that only moved with the pen up gives no element.
        QTest::newRow("pen that drew nothing") << QByteArray("SP3;PU5,5;SP1;PU0,0;PD4,0;") << QStringList{"pen 1"}
                                               << QList<QPainterPath>{polyline({mm(0, 0), mm(4, 0)})};
        // SP0 selects no pen, so even a drawn line yields no element.
        QTest::newRow("SP0 draws nothing") << QByteArray("SP0;PU0,0;PD40,0;") << QStringList{}
                                           << QList<QPainterPath>{};
        // IP spans 0 to 400 plotter units and SC maps user 0 to 10 onto it, so one user unit is 40
        // plotter units: PD10,0 ends at 400 units, 10 mm.
        QTest::newRow("scaled") << QByteArray("IP0,0,400,400;SC0,10,0,10;SP1;PU0,0;PD10,0;")
                                << QStringList{"pen 1"} << QList<QPainterPath>{polyline({mm(0, 0), mm(400, 0)})};
        // RO90 turns the plot a quarter, so a move along x comes out along y: 40,0 ends at (0, 1)
        // mm.
        QTest::newRow("rotated") << QByteArray("RO90;SP1;PU0,0;PD40,0;") << QStringList{"pen 1"}
                                 << QList<QPainterPath>{polyline({mm(0, 0), mm(0, 40)})};
        // Selectors beyond every valid choice select nothing special.
        QTest::newRow("scale type out of range")
            << QByteArray("IP0,0,400,400;SC0,10,0,10,99999999999999;SP1;PU0,0;PD10,0;") << QStringList{"pen 1"}
            << QList<QPainterPath>{polyline({mm(0, 0), mm(400, 0)})};
        // A rotation of 400 nines, outside every valid angle, leaves the plot unrotated.
        QTest::newRow("rotation out of range")
            << QByteArray("RO" + QByteArray(400, '9') + ";SP1;PU0,0;PD40,0;") << QStringList{"pen 1"}
            << QList<QPainterPath>{polyline({mm(0, 0), mm(40, 0)})};
        // A pen number far below any valid one selects no pen, as SP0 does.
        QTest::newRow("pen out of range") << QByteArray("SP-" + QByteArray(400, '9') + ";PU0,0;PD40,0;")
                                          << QStringList{} << QList<QPainterPath>{};
        QTest::newRow("edge rectangle") << QByteArray("SP1;PU0,0;ER40,80;") << QStringList{"pen 1"}
                                        << QList<QPainterPath>{[&] {
                                               QPainterPath p = polyline({mm(0, 0), mm(40, 0), mm(40, 80), mm(0, 80)});
                                               p.closeSubpath();
                                               return p;
                                           }()};
    }
    void plotting()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, names);
        QFETCH(QList<QPainterPath>, paths);
        const ImportResult result = readPlt(bytes);
        QVERIFY2(result.ok(), qPrintable(result.error));
        QStringList got;
        for (const ImportedElement &e : result.elements)
            got << e.name;
        QCOMPARE(got, names);
        for (int i = 0; i < paths.size(); ++i)
            QCOMPARE(result.elements.at(i).path, paths.at(i));
    }

    void circlesAndArcs_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<double>("length");
        // CI400 around (400, 400) units has a 10 mm radius, so it spans 0 to 20 mm with a
        // circumference of 20π.
        QTest::newRow("circle") << QByteArray("SP1;PA400,400;CI400;") << QRectF(0, 0, 20, 20) << 20 * M_PI;
        // AA0,0,180 from (10, 0) mm sweeps counterclockwise about the origin through (0, 10) to
        // (-10, 0): a half circle of length 10π above the x axis.
        QTest::newRow("half arc absolute") << QByteArray("SP1;PU400,0;PD;AA0,0,180;") << QRectF(-10, 0, 20, 10)
                                           << 10 * M_PI;
        // AR takes its centre relative to the pen, here (0, 0), and a negative sweep runs
        // clockwise from (10, 0) to (0, -10) mm.
        QTest::newRow("quarter arc relative") << QByteArray("SP1;PU400,0;PD;AR-400,0,-90;")
                                              << QRectF(0, -10, 10, 10) << 5 * M_PI;
    }
    void circlesAndArcs()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QRectF, box);
        QFETCH(double, length);
        const ImportResult result = readPlt(bytes);
        QVERIFY(result.ok());
        const Figures f = outlineFigures(result);
        QVERIFY2(boxNear(f.box, box, 1e-6), qPrintable(describe(f.box)));
        QVERIFY2(std::abs(f.length - length) < length * 1e-3, qPrintable(QString::number(f.length)));
    }

    // Arcs and circles are defined in user units: where SC scales x and y
    // differently they are ellipses, and the pen ends where the arc ends.
    void arcsFollowTheScaling_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<double>("length");
        // One user unit is 1 mm across and 0.5 mm up.
        const QByteArray scaled = "IN;IP0,0,4000,2000;SC0,100,0,100;SP1;";
        // Ramanujan's perimeter of the 50 x 25 ellipse.
        const double ellipse = M_PI * (3 * 75 - std::sqrt(175.0 * 125.0));
        // IP spans 100 by 50 mm and SC maps 0 to 100 user units on both axes, so CI50 about (50,
        // 50) user units is an ellipse with semi-axes of 50 and 25 mm about (50, 25) mm, filling
        // 100 by 50 mm.
        QTest::newRow("circle") << scaled + "PA50,50;CI50;" << QRectF(0, 0, 100, 50) << ellipse;
        QTest::newRow("arc absolute") << scaled + "PU100,50;PD;AA50,50,360;" << QRectF(0, 0, 100, 50) << ellipse;
        // A quarter from (100, 25) to (50, 50) mm, then a line on from there.
        QTest::newRow("arc then line") << scaled + "PU100,50;PD;AA50,50,90;PD100,100;" << QRectF(50, 25, 50, 25)
                                       << ellipse / 4 + 50;
        // AR-50,0 from the pen at (100, 50) user units names the same centre as AA50,50, so this
        // row must match the absolute one.
        QTest::newRow("arc relative") << scaled + "PU100,50;PD;AR-50,0,90;PD100,100;" << QRectF(50, 25, 50, 25)
                                      << ellipse / 4 + 50;
        // ER20,20 from (10, 10) user units is 20 by 10 mm at (10, 5) mm, a perimeter of 60 mm.
        QTest::newRow("rectangle") << scaled + "PA10,10;ER20,20;" << QRectF(10, 5, 20, 10) << 60.0;
        // Isotropic scaling keeps circles round.
        QTest::newRow("isotropic") << QByteArray("IN;IP0,0,4000,2000;SC0,100,0,100,1;SP1;PA50,50;CI25;")
                                   << QRectF(37.5, 12.5, 25, 25) << 25 * M_PI;
    }
    void arcsFollowTheScaling()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QRectF, box);
        QFETCH(double, length);
        const ImportResult result = readPlt(bytes);
        QVERIFY(result.ok());
        const Figures f = outlineFigures(result);
        QVERIFY2(boxNear(f.box, box, 1e-3), qPrintable(describe(f.box)));
        QVERIFY2(std::abs(f.length - length) < length * 1e-3, qPrintable(QString::number(f.length)));
    }

    // A chord angle draws the arc as a plotter does: straight chords.
    void chordAngleIsHonoured_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("chords");
        QTest::addColumn<double>("length");
        // A 10 mm radius cut in 30 degree chords gives 12 chords, each 2 · 10 · sin(15°) long, so
        // 240 · sin(π/12) in all.
        QTest::newRow("circle in 30 degree chords") << QByteArray("SP1;PA0,0;CI400,30;") << 12 << 240 * std::sin(M_PI / 12);
        // A 90 degree sweep in 45 degree chords gives 2 chords of 20 · sin(22.5°) each.
        QTest::newRow("quarter in 45 degree chords") << QByteArray("SP1;PU400,0;PD;AA0,0,90,45;") << 2
                                                     << 40 * std::sin(M_PI / 8);
        // A chord angle of 0.1 degree is raised to 0.5 degree: 720 chords of 20 · sin(π/720) each.
        QTest::newRow("below the smallest chord") << QByteArray("SP1;PA0,0;CI400,0.1;") << 720
                                                  << 1440 * 10 * std::sin(M_PI / 720);
    }
    void chordAngleIsHonoured()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, chords);
        QFETCH(double, length);
        const ImportResult result = readPlt(bytes);
        QVERIFY(result.ok());
        QCOMPARE(result.elements.size(), 1);
        const QPainterPath &path = result.elements.at(0).path;
        int lines = 0;
        for (int i = 0; i < path.elementCount(); ++i) {
            // No curve element may appear, since each chord must be a straight line segment.
            QVERIFY(path.elementAt(i).type != QPainterPath::CurveToElement);
            lines += path.elementAt(i).type == QPainterPath::LineToElement;
        }
        QCOMPARE(lines, chords);
        QVERIFY2(std::abs(outlineLength(path) - length) < 1e-6, qPrintable(QString::number(outlineLength(path))));
    }

    // A sweep of many turns goes over the same circle: drawn once, and the
    // pen ends where the whole sweep ends.
    void hugeSweepsDrawOneTurn()
    {
        QElapsedTimer clock;
        clock.start();
        const ImportResult result = readPlt(readData(QStringLiteral("regressions/plt/arc-sweep-999999")));
        QVERIFY2(result.ok(), qPrintable(result.error));
        int elements = 0;
        for (const ImportedElement &e : result.elements)
            elements += e.path.elementCount();
        // Fewer than 2000 path elements over the whole file shows that the repeated turns are not
        // all drawn.
        QVERIFY2(elements < 2000, qPrintable(QString::number(elements)));
        // 999990 degrees are 2777 whole turns and 270 more, so the arc ends at (0, -10) mm; one
        // turn of 20π plus the 10 mm line back to the origin gives the expected length.
        const ImportResult one = readPlt("SP1;PU400,0;PD;AA0,0,999990;PD0,0;");
        // 999 990 degrees end at 270: the line goes on from (0, -10).
        QVERIFY2(boxNear(outlineFigures(one).box, QRectF(-10, -10, 20, 20), 1e-6), qPrintable(describe(outlineFigures(one).box)));
        QVERIFY(std::abs(outlineFigures(one).length - (20 * M_PI + 10)) < 1e-2);
        QVERIFY(clock.elapsed() < 10000);
    }

    // Lines, chords of arcs and dashes all count against the segment budget:
    // a plot past it gives an error and nothing drawn, one within it reads.
    void segmentBudgetIsHonoured_data()
    {
        QTest::addColumn<QByteArray>("plot");
        QTest::addColumn<int>("budget");
        QTest::addColumn<bool>("readable");
        QByteArray lines = "IN;SP1;PU0,0;PD";
        for (int i = 1; i <= 100; ++i)
            lines += QByteArray::number(i * 40) + "," + QByteArray::number(i % 2 * 40) + (i < 100 ? "," : ";");
        QTest::newRow("100 lines, budget 50") << lines << 50 << false;
        QTest::newRow("100 lines, budget 200") << lines << 200 << true;
        // A circle is drawn as 72 chords of 5 degrees.
        QTest::newRow("circle, budget 50") << QByteArray("IN;SP1;PU400,400;CI400;") << 50 << false;
        // 72 chords exceed a budget of 50 but fit within 100.
        QTest::newRow("circle, budget 100") << QByteArray("IN;SP1;PU400,400;CI400;") << 100 << true;
        // LT2,1 makes each pattern 1 % of the 312.5 mm default diagonal, 3.125 mm, so the 1000 mm
        // line needs 320 patterns, far beyond 20 segments.
        QTest::newRow("dashed metre, budget 20") << QByteArray("IN;SP1;LT2,1;PU0,0;PD40000,0;") << 20 << false;
        QTest::newRow("dashed metre, full budget") << QByteArray("IN;SP1;LT2,1;PU0,0;PD40000,0;") << MaxPltPoints << true;
    }

    void segmentBudgetIsHonoured()
    {
        QFETCH(QByteArray, plot);
        QFETCH(int, budget);
        QFETCH(bool, readable);
        const ImportResult result = readPlt(plot, budget);
        QCOMPARE(result.ok(), readable);
        if (readable) {
            QVERIFY(!result.elements.isEmpty());
        } else {
            QVERIFY(result.elements.isEmpty());
            // The error must name the budget it exceeded, as in more than 50 segments.
            QVERIFY2(result.error.contains(QStringLiteral("more than %1 segments").arg(budget)), qPrintable(result.error));
        }
    }

    void lineTypesBurnTheirDashes_data()
    {
        QTest::addColumn<QByteArray>("lineType");
        QTest::addColumn<double>("burned");
        QTest::addColumn<QString>("counted");
        // A 25 mm line.
        QTest::newRow("solid") << QByteArray("LT;") << 25.0 << QString();
        // PD1000,0 draws 25 mm; type 2 with a 10 mm pattern, the trailing 1 giving the length in
        // millimetres, is 5 mm on and 5 mm off, so 5 + 5 + 5 mm are burned.
        QTest::newRow("dashes of 10 mm") << QByteArray("LT2,10,1;") << 15.0 << QString();
        // Type 3 is 7 mm on and 3 mm off per 10 mm: 7 + 7 plus the last 5 mm of a third dash make
        // 19 mm.
        QTest::newRow("70/30 of 10 mm") << QByteArray("LT3,10,1;") << 19.0 << QString();
        // 4 % of the default P1-P2 diagonal (312.5 mm): one 12.5 mm pattern and a half.
        QTest::newRow("relative length") << QByteArray("LT2;") << 12.5 << QString();
        // Adaptive: whole patterns on the line, half of it burned.
        QTest::newRow("adaptive") << QByteArray("LT-2,10,1;") << 12.5 << QString();
        // Dotted and unknown types are drawn solid and counted once under their skipped label.
        QTest::newRow("dots") << QByteArray("LT1,10,1;") << 25.0 << "dotted line types (drawn solid)";
        QTest::newRow("unknown") << QByteArray("LT12,10,1;") << 25.0 << "unknown line types (drawn solid)";
    }
    void lineTypesBurnTheirDashes()
    {
        QFETCH(QByteArray, lineType);
        QFETCH(double, burned);
        QFETCH(QString, counted);
        const ImportResult result = readPlt("IN;SP1;" + lineType + "PU0,0;PD1000,0;");
        QVERIFY(result.ok());
        QVERIFY2(std::abs(outlineFigures(result).length - burned) < 1e-6,
                 qPrintable(QString::number(outlineFigures(result).length)));
        if (!counted.isEmpty())
            QCOMPARE(result.skipped.value(counted), 1);
    }

    void dashesGoOnAcrossVectorsAndArcs()
    {
        // 10 mm dashes over two 7.5 mm vectors: 5 on, 2.5 off | 2.5 off, 5 on.
        const ImportResult lines = readPlt("IN;SP1;LT2,10,1;PU0,0;PD300,0,600,0;");
        QVERIFY(std::abs(outlineFigures(lines).length - 10) < 1e-6);
        // A dashed circle burns half its chords' length.
        const ImportResult circle = readPlt("IN;SP1;LT-2,5,1;PA0,0;CI400,5;");
        // Adaptive 5 mm dashes on a circle of 5 degree chords: 72 chords of 20 · sin(π/72) mm
        // each, half of which is burned.
        const double chords = 72 * 20 * std::sin(M_PI / 72);
        QVERIFY2(std::abs(outlineFigures(circle).length - chords / 2) < 1e-6,
                 qPrintable(QString::number(outlineFigures(circle).length)));
    }

    // The shared real-world plots against figures computed independently
    // from their instruction lists.
    void realPlots_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<double>("length");
        QTest::newRow("inter.hp") << "hp2xx__inter.hp" << QRectF(QPointF(2.025, 2.6), QPointF(188.75, 180.8))
                                  << 8265.0716;
        QTest::newRow("spectrum.plt") << "hp2xx__colour-bands.plt" << QRectF(QPointF(-186.9, 0), QPointF(0, 271))
                                      << 5719.4405;
        QTest::newRow("pen 5") << "java-hpgl2gcode__randomLEDController_Pen5.plt"
                               << QRectF(QPointF(0.075, 0.075), QPointF(71.2, 86.425)) << 347.5097;
    }
    void realPlots()
    {
        QFETCH(QString, file);
        QFETCH(QRectF, box);
        QFETCH(double, length);
        const ImportResult result = readPlt(readData(file));
        QVERIFY2(result.ok(), qPrintable(result.error));
        const Figures f = outlineFigures(result);
        QVERIFY2(boxNear(f.box, box, 0.005), qPrintable(describe(f.box)));
        // Real plots allow 0.005 mm on the box and 0.5 % on the length.
        QVERIFY2(std::abs(f.length - length) <= length * 0.005, qPrintable(QString::number(f.length)));
    }

    void badInput_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("white space") << QByteArray(" \r\n\t");
        // Numbers and separators with no command name leave nothing to draw, so readPlt must fail.
        QTest::newRow("no instruction") << QByteArray("1234,5678;;;");
    }
    void badInput()
    {
        QFETCH(QByteArray, bytes);
        const ImportResult result = readPlt(bytes);
        QVERIFY(!result.ok());
        QVERIFY(result.elements.isEmpty());
    }

    void hugeOneLinePlotIsRefused()
    {
        // 50 MB on one line: more points than a plot may have.
        QByteArray text = "IN;SP1;PD";
        // Reserving the full size up front keeps the loop from reallocating as the text grows.
        text.reserve(50 * 1024 * 1024 + 64);
        const QByteArray pair = "1234,5678,";
        // Ten-byte pairs fill about 5.2 million points, past the point limit.
        while (text.size() < 50 * 1024 * 1024)
            text += pair;
        const ImportResult result = readPlt(text);
        QVERIFY(!result.ok());
        QVERIFY(result.elements.isEmpty());
    }

    void outOfRangeNumbersAreSkipped()
    {
        // The twenty-digit coordinate is dropped and counted; the pen stays at the origin, so
        // PD40,0 draws a single 1 mm line.
        const ImportResult result = readPlt("SP1;PU0,0;PD99999999999999999999,0;PD40,0;");
        QVERIFY(result.ok());
        QCOMPARE(result.skipped.value(QStringLiteral("coordinates out of range")), 1);
        QCOMPARE(outlineFigures(result).length, 1.0);
    }
};

SCRIBO_TEST_CORE_MAIN(TestPltImport)
#include "test_pltimport.moc"
