#include "importfixtures.h"

#include "import/pltimport.h"

#include <QCoreApplication>

using namespace ImportFixtures;

Q_DECLARE_METATYPE(QList<QPainterPath>)

namespace {

QPainterPath polyline(const QList<QPointF> &points)
{
    QPainterPath path;
    path.moveTo(points.value(0));
    for (int i = 1; i < points.size(); ++i)
        path.lineTo(points.at(i));
    return path;
}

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
        QTest::newRow("no semicolons") << QByteArray("SP1PU0 0PD10 10 20 20") << "SP1 PU0,0 PD10,10,20,20";
        QTest::newRow("spaces and commas") << QByteArray("PD 1 , 2,3 4 ;") << "PD1,2,3,4";
        QTest::newRow("decimals and signs") << QByteArray("PR-1.5,+2.25,.5,-.5;") << "PR-1.5,2.25,0.5,-0.5";
        QTest::newRow("lower case") << QByteArray("sp2;pu10,10;") << "SP2 PU10,10";
        QTest::newRow("trailing comma") << QByteArray("PD1,2,3,4,;") << "PD1,2,3,4";
        QTest::newRow("CRLF and form feed") << QByteArray("PU1,2;\r\n\fPD3,4;\r\n") << "PU1,2 PD3,4";
        QTest::newRow("label skipped") << QByteArray("LBPD not a command\x03PD1,1;") << "LB\"PD not a command\" PD1,1";
        QTest::newRow("label terminator") << QByteArray("DT*;LBab;c*PU1,1;") << "DT LB\"ab;c\" PU1,1";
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
        const auto mm = [](double x, double y) { return QPointF(x / 40, y / 40); };
        QTest::newRow("one pen, lines")
            << QByteArray("SP1;PU0,0;PD100,0;PD100,100;") << QStringList{"pen 1"}
            << QList<QPainterPath>{polyline({mm(0, 0), mm(100, 0), mm(100, 100)})};
        QTest::newRow("several pairs") << QByteArray("SP1;PU0,0;PD40,0,40,40,0,40;") << QStringList{"pen 1"}
                                       << QList<QPainterPath>{polyline({mm(0, 0), mm(40, 0), mm(40, 40), mm(0, 40)})};
        QTest::newRow("PU without coordinates only lifts")
            << QByteArray("SP1;PU0,0;PD40,0;PU;PA80,0;PD;PA80,40;") << QStringList{"pen 1"}
            << QList<QPainterPath>{[&] {
                   QPainterPath p = polyline({mm(0, 0), mm(40, 0)});
                   p.moveTo(mm(80, 0));
                   p.lineTo(mm(80, 40));
                   return p;
               }()};
        QTest::newRow("relative") << QByteArray("SP1;PU10,10;PR;PD40,0,0,40;") << QStringList{"pen 1"}
                                  << QList<QPainterPath>{polyline({mm(10, 10), mm(50, 10), mm(50, 50)})};
        QTest::newRow("implicit pen") << QByteArray("PU0,0;PD40,0;") << QStringList{"pen 1"}
                                      << QList<QPainterPath>{polyline({mm(0, 0), mm(40, 0)})};
        QTest::newRow("two pens in order")
            << QByteArray("SP2;PU0,0;PD40,0;SP1;PU0,40;PD40,40;") << QStringList{"pen 2", "pen 1"}
            << QList<QPainterPath>{polyline({mm(0, 0), mm(40, 0)}), polyline({mm(0, 40), mm(40, 40)})};
        QTest::newRow("pen that drew nothing") << QByteArray("SP3;PU5,5;SP1;PU0,0;PD4,0;") << QStringList{"pen 1"}
                                               << QList<QPainterPath>{polyline({mm(0, 0), mm(4, 0)})};
        QTest::newRow("SP0 draws nothing") << QByteArray("SP0;PU0,0;PD40,0;") << QStringList{}
                                           << QList<QPainterPath>{};
        QTest::newRow("scaled") << QByteArray("IP0,0,400,400;SC0,10,0,10;SP1;PU0,0;PD10,0;")
                                << QStringList{"pen 1"} << QList<QPainterPath>{polyline({mm(0, 0), mm(400, 0)})};
        QTest::newRow("rotated") << QByteArray("RO90;SP1;PU0,0;PD40,0;") << QStringList{"pen 1"}
                                 << QList<QPainterPath>{polyline({mm(0, 0), mm(0, 40)})};
        // Selectors beyond every valid choice select nothing special.
        QTest::newRow("scale type out of range")
            << QByteArray("IP0,0,400,400;SC0,10,0,10,99999999999999;SP1;PU0,0;PD10,0;") << QStringList{"pen 1"}
            << QList<QPainterPath>{polyline({mm(0, 0), mm(400, 0)})};
        QTest::newRow("rotation out of range")
            << QByteArray("RO" + QByteArray(400, '9') + ";SP1;PU0,0;PD40,0;") << QStringList{"pen 1"}
            << QList<QPainterPath>{polyline({mm(0, 0), mm(40, 0)})};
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
        QTest::newRow("circle") << QByteArray("SP1;PA400,400;CI400;") << QRectF(0, 0, 20, 20) << 20 * M_PI;
        QTest::newRow("half arc absolute") << QByteArray("SP1;PU400,0;PD;AA0,0,180;") << QRectF(-10, 0, 20, 10)
                                           << 10 * M_PI;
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
        QVERIFY2(std::abs(f.length - length) <= length * 0.005, qPrintable(QString::number(f.length)));
    }

    void badInput_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("white space") << QByteArray(" \r\n\t");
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
        text.reserve(50 * 1024 * 1024 + 64);
        const QByteArray pair = "1234,5678,";
        while (text.size() < 50 * 1024 * 1024)
            text += pair;
        const ImportResult result = readPlt(text);
        QVERIFY(!result.ok());
        QVERIFY(result.elements.isEmpty());
    }

    void outOfRangeNumbersAreSkipped()
    {
        const ImportResult result = readPlt("SP1;PU0,0;PD99999999999999999999,0;PD40,0;");
        QVERIFY(result.ok());
        QCOMPARE(result.skipped.value(QStringLiteral("coordinates out of range")), 1);
        QCOMPARE(outlineFigures(result).length, 1.0);
    }
};

SCRIBO_TEST_CORE_MAIN(TestPltImport)
#include "test_pltimport.moc"
