/*
 * Tests the command-line side of the program in two layers: parseCommandLine is called directly on
 * argument lists, and the built binary is started as a child process with no display, its exit
 * code, standard output and standard error gathered into a Run and checked. Jobs written with
 * --gcode are traced for where they burn, compared byte for byte between runs and files, and then
 * replayed through --send over a pseudo-terminal pair to a ControllerSubstitute, whose recorded
 * program text must match. Some cases write the program's stored settings before a run and clear
 * or remove them afterwards, so those steps must stay around the run they affect. Fixture files
 * live in a QTemporaryDir per test and vanish with it.
 */
#include "app/commandline.h"
#include "common/burntrace.h"
#include "common/testenvironment.h"
#include "controllersubstitute.h"
#include "ptypair.h"

#include <QFileInfo>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

namespace {

// Outcome of one child run. The defaults are what a run that never finished reports, because
// runScribo returns this untouched after killing a process that ran past its wait.
struct Run
{
    // Stays -1 unless the process ended and its code was read; -1 also makes any exit-code
    // comparison fail on a timeout.
    int exitCode = -1;
    // True by default so that a run that timed out is treated as a failure by the crash checks.
    bool crashed = true;
    // Everything the program wrote to standard output, which holds the G-code when no -o file is
    // given.
    QByteArray out;
    // Everything written to standard error: notices, summaries, progress and error messages that
    // the tests search by substring.
    QByteArray err;
};

// Starts the program as a user would, without a display.
void startScribo(QProcess &process, const QStringList &arguments)
{
    // Starts from the test's own environment and removes the variables that name a display or a
    // platform plugin, so the program finds no display; the "preview without display" error row
    // relies on this to get its Usage exit.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    // SCRIBO_BINARY expands to a string literal naming the binary under test; start returns at
    // once and the caller decides how to wait.
    process.start(QStringLiteral(SCRIBO_BINARY), arguments);
}

// Runs the program to completion, blocking for at most 300000 ms (five minutes). On timeout it
// kills and reaps the process and returns the default Run, so a caller's checks on crashed or
// exitCode then fail.
Run runScribo(const QStringList &arguments)
{
    QProcess process;
    startScribo(process, arguments);
    Run run;
    if (!process.waitForFinished(300000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // An abnormal exit marks a crash; exitCode is still copied, but only a normal exit gives it
    // meaning.
    run.crashed = process.exitStatus() != QProcess::NormalExit;
    run.exitCode = process.exitCode();
    // Both channels are read only after exit; they are kept apart, so G-code on standard output
    // never mixes with messages on standard error.
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// Same capture as the end of runScribo, for processes started with startScribo and polled by
// QTRY_VERIFY_WITH_TIMEOUT. That macro keeps the test's event loop turning while the child runs,
// which lets the ControllerSubstitute's signals and timers answer on the pty; a blocking
// waitForFinished would not.
Run finishedRun(QProcess &process)
{
    Run run;
    run.crashed = process.exitStatus() != QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// Long enough for a silent port (one scan interval, 2.5 s) and for a job on
// a loaded machine.
constexpr int SendWait = 60000;

} // namespace

// Each slot with a _data partner runs once per row of its table; most slots start the real binary,
// so the suite's timing depends on the machine.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    // Rows give the arguments after the program name, the expected mode, the output name and the
    // work area. Width and height stay 150 by 150 unless --area is given, which fixes the parser's
    // default area. Rows expecting Invalid only need their mode, since parsing() returns after
    // checking it.
    void parsing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("output");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        using M = CommandLineRequest::Mode;
        QTest::newRow("window") << QStringList{} << int(M::Window) << "" << 150.0 << 150.0;
        QTest::newRow("window with design") << QStringList{"a.svg"} << int(M::Window) << "" << 150.0 << 150.0;
        QTest::newRow("gcode") << QStringList{"--gcode", "a.svg"} << int(M::Gcode) << "" << 150.0 << 150.0;
        QTest::newRow("gcode to file, area")
            << QStringList{"--gcode", "a.svg", "-o", "b.gc", "--area", "300x200.5"} << int(M::Gcode) << "b.gc"
            << 300.0 << 200.5;
        // "-" as the output name turns into an empty output, the same as giving no -o: the job
        // goes to standard output.
        QTest::newRow("gcode to standard output") << QStringList{"--gcode", "a.svg", "-o", "-"} << int(M::Gcode) << ""
                                                  << 150.0 << 150.0;
        // A path spelled "./-" is kept as written, so a file literally named - can still be the
        // output.
        QTest::newRow("gcode to a file named -") << QStringList{"--gcode", "a.svg", "-o", "./-"} << int(M::Gcode)
                                                 << "./-" << 150.0 << 150.0;
        // Options may come before the job option, and the separator in --area may be an upper-case
        // X: "10X20" gives 10 by 20 mm.
        QTest::newRow("options first") << QStringList{"--area", "10X20", "--gcode", "a.svg"} << int(M::Gcode) << ""
                                       << 10.0 << 20.0;
        QTest::newRow("preview") << QStringList{"--preview", "a.svg"} << int(M::Preview) << "" << 150.0 << 150.0;
        QTest::newRow("help") << QStringList{"--help"} << int(M::Help) << "" << 150.0 << 150.0;
        QTest::newRow("no design") << QStringList{"--gcode"} << int(M::Invalid) << "" << 150.0 << 150.0;
        QTest::newRow("no output name") << QStringList{"--gcode", "a.svg", "-o"} << int(M::Invalid) << "" << 150.0
                                        << 150.0;
        // Each of these is refused: a zero or negative side, a missing or extra dimension, text,
        // non-finite values, or a side as large as 20000.
        for (const char *area : {"0x10", "-5x10", "10", "10x", "axb", "10x10x10", "20000x10", "nanxinf"})
            QTest::addRow("area %s", area) << QStringList{"--gcode", "a.svg", "--area", area} << int(M::Invalid)
                                           << "" << 150.0 << 150.0;
        QTest::newRow("unknown option") << QStringList{"--gcode", "a.svg", "--fast"} << int(M::Invalid) << ""
                                        << 150.0 << 150.0;
        QTest::newRow("two designs") << QStringList{"--gcode", "a.svg", "b.svg"} << int(M::Invalid) << "" << 150.0
                                     << 150.0;
        QTest::newRow("both jobs") << QStringList{"--gcode", "a.svg", "--preview", "a.svg"} << int(M::Invalid)
                                   << "" << 150.0 << 150.0;
        QTest::newRow("output without job") << QStringList{"a.svg", "-o", "b.gc"} << int(M::Invalid) << ""
                                            << 150.0 << 150.0;
        QTest::newRow("output with preview") << QStringList{"--preview", "a.svg", "-o", "b.gc"} << int(M::Invalid)
                                             << "" << 150.0 << 150.0;
        // --area goes with --send when a design is sent; the "area with a g-code job" row below
        // shows that with a .gc file it is refused.
        QTest::newRow("send design") << QStringList{"--send", "a.svg", "--port", "/dev/ttyUSB0", "--area", "40x30"}
                                     << int(M::Send) << "" << 40.0 << 30.0;
        QTest::newRow("send job, port first") << QStringList{"--port", "/dev/ttyUSB0", "--send", "a.gc"}
                                              << int(M::Send) << "" << 150.0 << 150.0;
        QTest::newRow("send without port") << QStringList{"--send", "a.gc"} << int(M::Invalid) << "" << 150.0
                                           << 150.0;
        QTest::newRow("port without name") << QStringList{"--send", "a.gc", "--port"} << int(M::Invalid) << ""
                                           << 150.0 << 150.0;
        QTest::newRow("port without send") << QStringList{"--gcode", "a.svg", "--port", "/dev/ttyUSB0"}
                                           << int(M::Invalid) << "" << 150.0 << 150.0;
        QTest::newRow("port alone") << QStringList{"--port", "/dev/ttyUSB0"} << int(M::Invalid) << "" << 150.0
                                    << 150.0;
        // Output names belong to --gcode alone; a send writes no file.
        QTest::newRow("output with send") << QStringList{"--send", "a.svg", "--port", "p", "-o", "b.gc"}
                                          << int(M::Invalid) << "" << 150.0 << 150.0;
        QTest::newRow("area with a g-code job") << QStringList{"--send", "a.gc", "--port", "p", "--area", "40x30"}
                                                << int(M::Invalid) << "" << 150.0 << 150.0;
        QTest::newRow("send and gcode") << QStringList{"--send", "a.svg", "--port", "p", "--gcode", "a.svg"}
                                        << int(M::Invalid) << "" << 150.0 << 150.0;
    }

    // Checks the parser without starting a process. Every Invalid request must carry an error text
    // and every other request none; output, port and area are compared only for valid requests.
    void parsing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, mode);
        QFETCH(QString, output);
        QFETCH(double, width);
        QFETCH(double, height);
        // parseCommandLine takes an argv-style list whose first element is the program name, so
        // "scribo" is put in front of the row's arguments.
        const CommandLineRequest request = parseCommandLine(QStringList{"scribo"} + arguments);
        QCOMPARE(int(request.mode), mode);
        // The error text is empty exactly when the mode is not Invalid, in both directions.
        QCOMPARE(request.error.isEmpty(), mode != int(CommandLineRequest::Mode::Invalid));
        if (mode == int(CommandLineRequest::Mode::Invalid))
            return;
        QCOMPARE(request.output, output);
        // Every valid Send row names /dev/ttyUSB0, so the port is compared against that one
        // literal.
        if (mode == int(CommandLineRequest::Mode::Send))
            QCOMPARE(request.port, QString("/dev/ttyUSB0"));
        QCOMPARE(request.areaWidthMm, width);
        QCOMPARE(request.areaHeightMm, height);
    }

    // Collects every .svg file in the test-data root (the empty folder name) and in its jobs/
    // subfolder, sorted by name, one row each with its full path.
    void everyDesignGivesAJob_data()
    {
        QTest::addColumn<QString>("design");
        for (const QString &folder : {QString(), QStringLiteral("jobs/")}) {
            const QStringList files = QDir(ScriboTest::dataPath(folder))
                                          .entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
            for (const QString &file : files) {
                // Nothing in it burns: refused (see errorsExitWithAMessage).
                if (folder + file != QLatin1String("jobs/empty.svg"))
                    QTest::newRow(qPrintable(folder + file)) << ScriboTest::dataPath(folder + file);
            }
        }
    }

    // Converts one design with the default area and checks only the frame of the job, not its
    // moves.
    void everyDesignGivesAJob()
    {
        QFETCH(QString, design);
        QStringList arguments{QStringLiteral("--gcode"), design};
        // The one design larger than the default work area (397 mm square).
        if (design.endsWith(QLatin1String("black_cat.svg")))
            arguments << QStringLiteral("--area") << QStringLiteral("400x400");
        const Run run = runScribo(arguments);
        QVERIFY(!run.crashed);
        QVERIFY2(run.exitCode == 0, run.err.constData());
        // Every job must open with the same six-line preamble and end by going back to X0 Y0 and
        // M2; the end line also fixes the four-decimal number format.
        QVERIFY(run.out.startsWith("G00\nG17\nG40\nG21\nG54\nM106\n"));
        QVERIFY(run.out.endsWith("G0X0.0000Y0.0000\nM2\n"));
    }

    // Drawings, plots and pictures come into a new design, as in the window.
    void importedFilesGiveAJob_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("cuts");
        QTest::newRow("dxf") << ScriboTest::dataPath(QStringLiteral("librecad__wt20.dxf")) << true;
        QTest::newRow("DXF upper case") << ScriboTest::dataPath(QStringLiteral("ezdxf__POLI-ALL210_12.DXF")) << true;
        QTest::newRow("plt") << ScriboTest::dataPath(QStringLiteral("java-hpgl2gcode__randomLEDController_Pen5.plt"))
                             << true;
        QTest::newRow("picture") << ScriboTest::dataPath(QStringLiteral("x-image__tux.png")) << false;
    }
    // Files that are not SVG go straight to --gcode; the job must have the usual preamble and
    // ending and at least one G1 move.
    void importedFilesGiveAJob()
    {
        QFETCH(QString, file);
        QFETCH(bool, cuts);
        const Run run = runScribo({QStringLiteral("--gcode"), file});
        QVERIFY(!run.crashed);
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QVERIFY(run.out.startsWith("G00\nG17\nG40\nG21\nG54\nM106\n"));
        QVERIFY(run.out.endsWith("G0X0.0000Y0.0000\nM2\n"));
        QVERIFY(run.out.contains("G1"));
        // The sign check is skipped for the picture row, whose cuts column is false.
        if (cuts) {
            // The outlines lie inside the 150 x 150 mm work area, centred.
            QVERIFY(!run.out.contains("X-"));
            QVERIFY(!run.out.contains("Y-"));
        }
    }

    // Drawings in metres and MTexts as AutoCAD 2018 writes them burn at
    // their true size; the unit taken is said on standard error, in the
    // user's language.
    void drawingsBurnAtTheirTrueSize_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QString>("notice");
        QTest::newRow("metres") << "import/metres.dxf" << QString() << QSizeF(40, 30)
                                << QStringLiteral("metres.dxf: drawing units: metres → mm ×1000");
        QTest::newRow("metres, in Korean") << "import/metres.dxf" << "Korean" << QSizeF(40, 30)
                                           << QStringLiteral("metres.dxf: 도면 단위: 미터 → mm ×1000");
        // The text lies inside its 60 x 40 mm frame.
        QTest::newRow("AutoCAD 2018 MText") << "import/mtext2018.dxf" << QString() << QSizeF(60, 40) << QString();
        QTest::newRow("no units") << "librecad__wt20.dxf" << QString() << QSizeF(23.3, 26.6)
                                  << QStringLiteral("librecad__wt20.dxf: drawing units: none given → read as millimetres");
    }
    // For the Korean row the language is written to stored settings before the run. The job's G0
    // and G1 lines are read in order while the current position is tracked, and both ends of each
    // G1 move are added to a bounding rectangle; G0 travel does not count. The rectangle must
    // match the row's size within 0.2 mm on each side.
    void drawingsBurnAtTheirTrueSize()
    {
        QFETCH(QString, file);
        QFETCH(QString, language);
        QFETCH(QSizeF, size);
        QFETCH(QString, notice);
        if (!language.isEmpty()) {
            QSettings settings(QStringLiteral("lumacraft"), QStringLiteral("controlApp"));
            settings.setValue(QStringLiteral("languages/language"), language);
        }
        const Run run = runScribo({QStringLiteral("--gcode"), ScriboTest::dataPath(file)});
        // The settings are cleared straight after the run and before any check, because a failing
        // QVERIFY returns at once and would otherwise leave the language set for later tests.
        QSettings(QStringLiteral("lumacraft"), QStringLiteral("controlApp")).clear();
        QVERIFY(!run.crashed);
        QVERIFY2(run.exitCode == 0, run.err.constData());
        // The extent of the burning moves, from where each starts.
        QRectF extent;
        QPointF at;
        // Group 1 is the move kind; groups 2 and 3 are the optional X and Y values. An axis that
        // is left out keeps its previous value, as G-code moves do.
        const QRegularExpression move(QStringLiteral("^G([01])(?:X(-?[0-9.]+))?(?:Y(-?[0-9.]+))?"));
        auto include = [&extent](QPointF p) {
            // A tiny rectangle stands for a point because QRectF::united ignores null rectangles,
            // so a zero-sized one would never enlarge the extent.
            const QRectF r(p, QSizeF(1e-9, 1e-9));
            // The first point seeds the extent; later ones widen it.
            extent = extent.isNull() ? r : extent.united(r);
        };
        for (const QByteArray &line : run.out.split('\n')) {
            const QRegularExpressionMatch m = move.match(QString::fromLatin1(line));
            // Lines with neither axis, such as the bare G00 in the preamble, do not move the head
            // and are skipped.
            if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
                continue;
            // at starts at (0, 0), so the first move is taken to start from the machine origin.
            const QPointF from = at;
            if (!m.captured(2).isEmpty())
                at.setX(m.captured(2).toDouble());
            if (!m.captured(3).isEmpty())
                at.setY(m.captured(3).toDouble());
            // Only burning moves count: G0X10Y10 followed by G1X50 adds (10, 10) and (50, 10), a
            // width of 40 and a height of almost 0.
            if (m.captured(1) == QLatin1String("1")) {
                include(from);
                include(at);
            }
        }
        QVERIFY2(std::abs(extent.width() - size.width()) < 0.2 && std::abs(extent.height() - size.height()) < 0.2,
                 qPrintable(QStringLiteral("%1 x %2").arg(extent.width()).arg(extent.height())));
        if (!notice.isEmpty())
            QVERIFY2(QString::fromUtf8(run.err).contains(notice), run.err.constData());
    }

    // Two runs, one with the default area and one with an explicit 150x150, must give identical
    // bytes, which shows both that the output repeats and that 150 by 150 is the default. With -o
    // the same bytes must go to the file and nothing to standard output.
    void outputIsTheSameEveryTimeAndInTheFile()
    {
        const QString design = ScriboTest::dataPath(QStringLiteral("inkscape-tutorials__tutorial-shapes.svg"));
        const Run first = runScribo({QStringLiteral("--gcode"), design});
        const Run second = runScribo({QStringLiteral("--gcode"), design, QStringLiteral("--area"),
                                      QStringLiteral("150x150")});
        QCOMPARE(first.exitCode, 0);
        // Guards against two runs agreeing only because both wrote next to nothing.
        QVERIFY(first.out.size() > 1000);
        QVERIFY(first.out == second.out);

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("job.gc"));
        const Run toFile = runScribo({QStringLiteral("--gcode"), design, QStringLiteral("-o"), file});
        QCOMPARE(toFile.exitCode, 0);
        QVERIFY(toFile.out.isEmpty());
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll() == first.out);
    }

    // A frame and a dot inside three nested transforms, in a design 10 mm
    // square whose user unit is a millimetre: the frame is cut from 1 to 9 mm
    // on both axes (its turn maps it onto itself), the dot (radius 0.5 mm with
    // a 0.4 mm stroke) is engraved around (7.5, 2.5) mm, where it stands
    // after the quarter turn.
    void nestedTransformsBurnWhereTheyAreShown()
    {
        const Run run = runScribo({QStringLiteral("--gcode"),
                                   ScriboTest::dataPath(QStringLiteral("svg2gcode__square_transformed_nested.svg"))});
        QCOMPARE(run.exitCode, 0);
        // The trace splits the burned segments by their relative flag: relative ones are taken as
        // engraved, the rest as cut.
        const ScriboTest::BurnTrace trace =
            ScriboTest::traceJobText(QString::fromLatin1(run.out).split(QLatin1Char('\n')));
        QList<ScriboTest::BurnSegment> cut, engraved;
        for (const ScriboTest::BurnSegment &segment : trace.burned)
            (segment.relative ? engraved : cut).append(segment);
        const QRectF frame = ScriboTest::burnedExtent(cut, 0);
        const QRectF dot = ScriboTest::burnedExtent(engraved, 0);
        const QString report = QStringLiteral("cut %1..%2 x %3..%4, engraved %5..%6 x %7..%8")
                                   .arg(frame.left()).arg(frame.right()).arg(frame.top()).arg(frame.bottom())
                                   .arg(dot.left()).arg(dot.right()).arg(dot.top()).arg(dot.bottom());
        // Each edge of the frame must lie within 0.01 mm of 1 or 9 mm.
        QVERIFY2(qAbs(frame.left() - 1) < 0.01 && qAbs(frame.right() - 9) < 0.01 && qAbs(frame.top() - 1) < 0.01
                     && qAbs(frame.bottom() - 9) < 0.01,
                 qPrintable(report));
        // The dot reaches 0.5 mm radius plus half the 0.4 mm stroke, 0.7 mm from its centre; the
        // window allows 0.8 mm around (7.5, 2.5). Requiring a non-null rectangle means an empty
        // engraving cannot pass.
        QVERIFY2(!dot.isNull() && dot.left() > 6.7 && dot.right() < 8.3 && dot.top() > 1.7 && dot.bottom() < 3.3,
                 qPrintable(report));
    }

    // The same raster design in a 20 by 20 mm area and in the default area; the clipped job must
    // be smaller, compared by byte count alone.
    void areaChangesTheJob()
    {
        const QString design = ScriboTest::dataPath(QStringLiteral("jobs/raster.svg"));
        const Run small = runScribo({QStringLiteral("--gcode"), design, QStringLiteral("--area"),
                                     QStringLiteral("20x20")});
        const Run large = runScribo({QStringLiteral("--gcode"), design});
        QCOMPARE(small.exitCode, 0);
        QCOMPARE(large.exitCode, 0);
        // The work area clips the engraving.
        QVERIFY(small.out.size() < large.out.size());
    }

    // Writes a design with two filtered rectangles (one by style, one by attribute) and one masked
    // rectangle. The job must still be made, while standard error counts what was not honoured by
    // kind and reports the overrun. With width 100mm and a viewBox of 100, one user unit is one
    // millimetre, so x=-5 gives the 5.00 mm.
    void whatCannotBeHonouredIsCountedOnStandardError()
    {
        QTemporaryDir dir;
        const QString design = dir.filePath(QStringLiteral("filtered.svg"));
        QFile file(design);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<svg xmlns='http://www.w3.org/2000/svg' width='100mm' height='100mm' viewBox='0 0 100 100'>"
                   "<g><rect x='-5' y='10' width='20' height='20' style='fill:none;stroke:#000;filter:url(#f)'/>"
                   "<rect x='30' y='10' width='20' height='20' fill='none' stroke='#000' filter='url(#f)'/>"
                   "<rect x='60' y='10' width='20' height='20' fill='none' stroke='#000' mask='url(#m)'/></g></svg>");
        file.close();
        const Run run = runScribo({QStringLiteral("--gcode"), design, QStringLiteral("--area"),
                                   QStringLiteral("150x150")});
        QCOMPARE(run.exitCode, 0);
        // The job still ends normally even though parts of the design were not honoured.
        QVERIFY(run.out.endsWith("M2\n"));
        const QString err = QString::fromUtf8(run.err);
        QVERIFY2(err.contains(QStringLiteral("not honoured: 2 x filter")), qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral("not honoured: 1 x mask")), qPrintable(err));
        // The first square starts 5 mm left of the machine's zero.
        QVERIFY2(err.contains(QStringLiteral("reaches outside")) && err.contains(QStringLiteral("by 5.00 mm left")),
                 qPrintable(err));

        // A design that is honoured in full says nothing.
        const Run clean = runScribo({QStringLiteral("--gcode"), ScriboTest::dataPath(QStringLiteral("jobs/vector.svg"))});
        QCOMPARE(clean.exitCode, 0);
        QVERIFY2(!clean.err.contains("not honoured") && !clean.err.contains("outside"), clean.err.constData());
    }

    // After the job, one line on standard error says what it does, with the
    // stored machine values: slower axes make the same job take longer.
    void summaryLineFollowsTheJob_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("gcode") << "--gcode";
    }

    // Runs the raster design twice with different stored axis rates. The first run uses the
    // defaults, since the settings group is removed beforehand; the second stores 1200 for both
    // axes' maximum rate. The estimated time must more than double while the burn length stays
    // identical, as a string, because only speeds changed.
    void summaryLineFollowsTheJob()
    {
        QFETCH(QString, mode);
        const QString design = ScriboTest::dataPath(QStringLiteral("jobs/raster.svg"));
        static const QRegularExpression form(QStringLiteral(
            "^estimated (\\d+\\.\\d) s, burn (\\d+\\.\\d) mm, travel (\\d+\\.\\d) mm, "
            "extent X(-?\\d+\\.\\d)\u2013(-?\\d+\\.\\d) Y(-?\\d+\\.\\d)\u2013(-?\\d+\\.\\d) mm$"));
        // Returns the match only when exactly one line matches; none or several give an empty
        // match, which fails the hasMatch checks.
        auto summaryOf = [&](const Run &run) {
            QRegularExpressionMatch found;
            int lines = 0;
            for (const QString &line : QString::fromUtf8(run.err).split(QLatin1Char('\n'))) {
                const QRegularExpressionMatch match = form.match(line);
                if (match.hasMatch()) {
                    found = match;
                    ++lines;
                }
            }
            return lines == 1 ? found : QRegularExpressionMatch();
        };
        QSettings settings(QStringLiteral("lumacraft"), QStringLiteral("controlApp"));
        // Removed before the run as well, because a failed check in an earlier run returns before
        // the removal at the end and could leave slow rates stored.
        settings.remove(QStringLiteral("lowerGrbl"));
        // sync writes the settings to storage before the child process starts; the child reads
        // them from there, not from this object.
        settings.sync();
        const Run quick = runScribo({mode, design});
        QCOMPARE(quick.exitCode, 0);
        const QRegularExpressionMatch first = summaryOf(quick);
        QVERIFY2(first.hasMatch(), quick.err.constData());
        // The raster design: 30 mm wide rows from the origin.
        QCOMPARE(first.captured(4), QStringLiteral("0.0"));
        QCOMPARE(first.captured(5), QStringLiteral("30.0"));
        QVERIFY(first.captured(2).toDouble() > 100);

        settings.setValue(QStringLiteral("lowerGrbl/grbl_max_rateX"), 1200.0);
        settings.setValue(QStringLiteral("lowerGrbl/grbl_max_rateY"), 1200.0);
        settings.sync();
        const Run slow = runScribo({mode, design});
        const QRegularExpressionMatch second = summaryOf(slow);
        QVERIFY2(second.hasMatch(), slow.err.constData());
        QVERIFY2(second.captured(1).toDouble() > 2 * first.captured(1).toDouble(), slow.err.constData());
        // Group 2 is the burn length, which must not change with the axis rates.
        QCOMPARE(second.captured(2), first.captured(2));
        settings.remove(QStringLiteral("lowerGrbl"));
    }

    // Arguments starting with @ are placeholders that errorsExitWithAMessage replaces with files
    // or folders made in a temporary directory. Each row gives the exit code expected and a
    // fragment that must appear on standard error.
    void errorsExitWithAMessage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        const QString good = ScriboTest::dataPath(QStringLiteral("jobs/vector.svg"));
        QTest::newRow("missing design") << QStringList{"--gcode", "/nonexistent/design.svg"}
                                        << CommandLineExit::DesignUnreadable << "no such file";
        QTest::newRow("folder as design") << QStringList{"--gcode", ScriboTest::dataPath()}
                                          << CommandLineExit::DesignUnreadable << "folder";
        QTest::newRow("unparsable design") << QStringList{"--gcode", "@garbage"} << CommandLineExit::DesignUnreadable
                                           << "not a readable SVG";
        QTest::newRow("empty design") << QStringList{"--gcode", "@empty"} << CommandLineExit::DesignUnreadable
                                      << "not a readable SVG";
        QTest::newRow("not svg") << QStringList{"--gcode", "@html"} << CommandLineExit::DesignUnreadable
                                 << "not a readable SVG";
        QTest::newRow("empty drawing") << QStringList{"--gcode", "@emptydxf"} << CommandLineExit::DesignUnreadable
                                       << "empty";
        // Read, but nothing in it can be burned.
        QTest::newRow("drawing of points") << QStringList{"--gcode", "@pointsdxf"} << CommandLineExit::NoJob
                                           << "holds nothing that can be imported (left out: 1 × points)";
        // A drawing whose block placements go past the program's cap, with nothing drawn before it
        // stops, is refused as having no job.
        QTest::newRow("drawing cut off at the cap with nothing drawn")
            << QStringList{"--gcode", "@emptyarray"} << CommandLineExit::NoJob << "past the cap of 5000000 block placements";
        QTest::newRow("binary drawing")
            << QStringList{"--gcode", ScriboTest::dataPath(QStringLiteral("ezdxf__bin_dxf_r12.dxf"))}
            << CommandLineExit::DesignUnreadable << "binary";
        QTest::newRow("output folder missing")
            << QStringList{"--gcode", good, "-o", "/nonexistent/folder/job.gc"} << CommandLineExit::OutputUnwritable
            << "cannot write";
        QTest::newRow("output is a folder") << QStringList{"--gcode", good, "-o", "@dir"}
                                            << CommandLineExit::OutputUnwritable << "cannot write";
        // Writing the job over its own design would destroy the design.
        QTest::newRow("output is the design") << QStringList{"--gcode", "@design", "-o", "@design"}
                                              << CommandLineExit::Usage << "the design itself";
        // Writing through a symbolic link to the design must be caught as well, so the program
        // compares the files the names lead to, not the names.
        QTest::newRow("output is the design by a link") << QStringList{"--gcode", "@design", "-o", "@link"}
                                                        << CommandLineExit::Usage << "the design itself";
        QTest::newRow("bad area") << QStringList{"--gcode", good, "--area", "0x0"} << CommandLineExit::Usage
                                  << "--area";
        QTest::newRow("unknown option") << QStringList{"--gcode", good, "--fast"} << CommandLineExit::Usage
                                        << "unknown option";
        // Relies on startScribo having removed the display variables.
        QTest::newRow("preview without display") << QStringList{"--preview", good} << CommandLineExit::Usage
                                                 << "display";
        QTest::newRow("no job") << QStringList{"--gcode", "@zerospacing"} << CommandLineExit::NoJob
                                << "not positive";
        QTest::newRow("nothing to engrave") << QStringList{"--gcode", ScriboTest::dataPath("jobs/empty.svg")}
                                            << CommandLineExit::NoJob << "nothing to engrave";
        QTest::newRow("only white") << QStringList{"--gcode", "@white"} << CommandLineExit::NoJob
                                    << "nothing to engrave";
        // For send rows @dir, a folder, stands as the port; these rows fail on the job before any
        // port is used.
        QTest::newRow("send nothing to engrave") << QStringList{"--send", "@white", "--port", "@dir"}
                                                 << CommandLineExit::NoJob << "nothing to engrave";
        // A job that cannot be made is refused before any port is opened.
        QTest::newRow("send without port") << QStringList{"--send", good} << CommandLineExit::Usage << "--port";
        QTest::newRow("send missing design") << QStringList{"--send", "/nonexistent/design.svg", "--port", "@dir"}
                                             << CommandLineExit::DesignUnreadable << "no such file";
        QTest::newRow("send missing job") << QStringList{"--send", "/nonexistent/job.gc", "--port", "@dir"}
                                          << CommandLineExit::DesignUnreadable << "no such file";
        QTest::newRow("send unparsable design") << QStringList{"--send", "@garbage", "--port", "@dir"}
                                                << CommandLineExit::DesignUnreadable << "not a readable SVG";
        // The fixture has a '!' on its second line, and the message quotes that line and
        // character.
        QTest::newRow("send g-code with a feed hold") << QStringList{"--send", "@foreign", "--port", "@dir"}
                                                      << CommandLineExit::DesignUnreadable << "line 2: '!'";
        QTest::newRow("send only comments") << QStringList{"--send", "@noend", "--port", "@dir"}
                                            << CommandLineExit::NoJob << "no G-code lines";
        // --standard-grbl is accepted only together with --send.
        QTest::newRow("standard mode without send") << QStringList{"--gcode", good, "--standard-grbl"}
                                                    << CommandLineExit::Usage << "go with --send";
    }

    // Replaces each @ placeholder with a freshly written fixture, runs the program and expects no
    // crash, the row's exit code, nothing on standard output and the row's fragment on standard
    // error. If design.svg was made, it must still equal the original, proving the job was not
    // written over it.
    void errorsExitWithAMessage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QTemporaryDir dir;
        auto fixture = [&dir](const QString &name, const QByteArray &content) {
            const QString path = dir.filePath(name);
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(content);
            return path;
        };
        for (QString &argument : arguments) {
            if (argument == QLatin1String("@garbage"))
                argument = fixture("garbage.svg", "<svg><rect></svg");
            else if (argument == QLatin1String("@emptydxf"))
                argument = fixture("empty.dxf", "");
            else if (argument == QLatin1String("@pointsdxf"))
                argument = fixture("points.dxf", "0\nSECTION\n2\nENTITIES\n0\nPOINT\n8\n0\n10\n1\n20\n1\n0\nENDSEC\n0\nEOF\n");
            else if (argument == QLatin1String("@emptyarray"))
                argument = fixture("array.dxf", "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nE\n70\n0\n10\n0\n20\n0\n"
                                                "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nE\n"
                                                "10\n0\n20\n0\n70\n30000\n71\n30000\n44\n1\n45\n1\n0\nENDSEC\n0\nEOF\n");
            else if (argument == QLatin1String("@empty"))
                argument = fixture("empty.svg", "");
            else if (argument == QLatin1String("@html"))
                argument = fixture("page.svg", "<html><body/></html>");
            else if (argument == QLatin1String("@foreign"))
                argument = fixture("foreign.gc", "G0X1Y1\nG1 X2 ! ; cut\nM2\n");
            else if (argument == QLatin1String("@noend"))
                argument = fixture("noend.gc", "; G0X1.0000Y1.0000\n(G1X2.0000Y1.0000)\n\n");
            else if (argument == QLatin1String("@dir"))
                argument = dir.path();
            else if (argument == QLatin1String("@design") || argument == QLatin1String("@link")) {
                // In the "output is the design" row both arguments are @design and resolve to this
                // one file.
                const QString design = dir.filePath("design.svg");
                // Copied only once, because QFile::copy does not overwrite an existing file.
                if (!QFileInfo::exists(design))
                    QVERIFY(QFile::copy(ScriboTest::dataPath(QStringLiteral("jobs/vector.svg")), design));
                // The link is made only for the @link argument, pointing at the design already
                // copied for the earlier @design.
                if (argument == QLatin1String("@link"))
                    QVERIFY(QFile::link(design, dir.filePath("link.svg")));
                argument = argument == QLatin1String("@link") ? dir.filePath("link.svg") : design;
            }
            else if (argument == QLatin1String("@white"))
                argument = fixture("white.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100mm\" "
                                                "height=\"100mm\"><rect x=\"10\" y=\"10\" width=\"50\" "
                                                "height=\"50\" fill=\"#fff\"/></svg>");
            else if (argument == QLatin1String("@zerospacing"))
                argument = fixture("zero.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                               "xmlns:lumacraft=\"http://www.lumacraft.net/scribo\">"
                                               "<rect x=\"10\" y=\"10\" width=\"100\" height=\"100\" "
                                               "style=\"fill:#000\" lumacraft:scanAccuracy=\"0\"/></svg>");
        }
        const Run run = runScribo(arguments);
        QVERIFY(!run.crashed);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.contains(message.toUtf8()), run.err.constData());
        // Opens only when a row made design.svg; for other rows the check is skipped.
        QFile design(dir.filePath("design.svg"));
        if (design.open(QIODevice::ReadOnly)) {
            QFile original(ScriboTest::dataPath(QStringLiteral("jobs/vector.svg")));
            QVERIFY(original.open(QIODevice::ReadOnly));
            QCOMPARE(design.readAll(), original.readAll());
        }
    }

    // What --gcode writes for a design is what reaches the controller, both
    // when the design itself is sent and when the written file is.
    void sendsTheJobToTheController_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<QStringList>("area");
        QTest::addColumn<bool>("viaFile");
        QTest::addColumn<QByteArray>("hardware");
        const QStringList none;
        const QStringList small{QStringLiteral("--area"), QStringLiteral("20x20")};
        QTest::newRow("design, lines") << "jobs/vector.svg" << none << false << QByteArray("1.0.0");
        QTest::newRow("design in a small area") << "jobs/raster.svg" << small << false << QByteArray("1.0.0");
        QTest::newRow("design, packages") << "jobs/groups.svg" << none << false << QByteArray("3.0.0");
        QTest::newRow("written job, lines") << "jobs/text.svg" << none << true << QByteArray("2.0.0");
        QTest::newRow("written job, packages") << "jobs/both.svg" << small << true << QByteArray("4.0.0");
    }

    // First writes the job with --gcode -o, then sends either the design itself (with the same
    // area options) or the written file to a substitute controller on a pseudo-terminal. The
    // controller's recorded program text must equal the written file byte for byte, with one
    // program end, no buffer overrun and no errors.
    void sendsTheJobToTheController()
    {
        QFETCH(QString, design);
        QFETCH(QStringList, area);
        QFETCH(bool, viaFile);
        QFETCH(QByteArray, hardware);
        const QString designPath = ScriboTest::dataPath(design);
        QTemporaryDir dir;
        const QString jobFile = dir.filePath(QStringLiteral("job.gc"));
        const Run written
            = runScribo(QStringList{QStringLiteral("--gcode"), designPath, QStringLiteral("-o"), jobFile} + area);
        QCOMPARE(written.exitCode, 0);
        QFile file(jobFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray expected = file.readAll();
        QVERIFY(expected.endsWith("M2\n"));

        PtyPair pair;
        QVERIFY(pair.open());
        ControllerSubstitute::Profile profile;
        profile.hardwareLine = hardware;
        profile.version = "0.2.2";
        ControllerSubstitute controller(profile);
        QVERIFY(controller.open(pair));

        QProcess process;
        startScribo(process, QStringList{QStringLiteral("--send"), viaFile ? jobFile : designPath,
                                         QStringLiteral("--port"), pair.hostPath()}
                                 + (viaFile ? QStringList() : area));
        // Polled rather than waited on, so the substitute can answer the child over the pty.
        QTRY_VERIFY_WITH_TIMEOUT(process.state() == QProcess::NotRunning, SendWait);
        const Run run = finishedRun(process);
        QVERIFY(!run.crashed);
        QVERIFY2(run.exitCode == CommandLineExit::Ok, run.err.constData());
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.contains("sent 100 %"), run.err.constData());
        QVERIFY2(run.err.contains("job finished"), run.err.constData());
        // Progress in whole tens, each step once, ending at 100.
        QList<int> steps;
        for (const QByteArray &line : run.err.split('\n')) {
            if (line.startsWith("scribo: sent "))
                steps << line.mid(13, line.size() - 15).toInt();
        }
        QVERIFY(!steps.isEmpty());
        QCOMPARE(steps.last(), 100);
        // Every step must be a multiple of ten and larger than the one before, so no step repeats.
        for (int i = 0; i < steps.size(); ++i) {
            QCOMPARE(steps.at(i) % 10, 0);
            QVERIFY(i == 0 || steps.at(i) > steps.at(i - 1));
        }

        // Only G-code lines are recorded as program text: the link's own
        // "$" commands around the job do not show up here.
        QCOMPARE(controller.programText().size(), expected.size());
        QVERIFY(controller.programText() == expected);
        QCOMPARE(controller.programEnds(), 1);
        QVERIFY(!controller.overrun());
        QVERIFY2(controller.errors().isEmpty(), qPrintable(controller.errors().join('\n')));
    }

    void reportsDeviceFailures_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        QTest::newRow("silent controller") << "silent" << "no controller answered on ";
        QTest::newRow("missing port") << "missing" << "no controller answered on ";
        QTest::newRow("controller refused") << "refused" << "controller refused";
        QTest::newRow("link lost") << "unplugged" << "link lost";
    }

    // Four ways the device side fails: a controller that never answers, a port path the test never
    // creates, a receive buffer too small for the link, and a line closed in the middle of the
    // job. Each must end with DeviceFailed, the row's message, nothing on standard output and no
    // "job finished".
    void reportsDeviceFailures()
    {
        QFETCH(QString, failure);
        QFETCH(QString, message);
        PtyPair pair;
        QVERIFY(pair.open());
        ControllerSubstitute::Profile profile;
        profile.version = "0.2.2";
        // Below the smallest receive buffer the link works with.
        profile.bufferSize = failure == "refused" ? 512 : 1024;
        // Slow enough that the line can be pulled out in the middle of the job.
        profile.replyDelayMs = failure == "unplugged" ? 5 : 0;
        ControllerSubstitute controller(profile);
        QVERIFY(controller.open(pair));
        controller.setSilent(failure == "silent");
        if (failure == "unplugged") {
            // Counts the newlines in the program text after each received line; once ten lines
            // have arrived the controller is closed.
            connect(&controller, &ControllerSubstitute::lineReceived, &controller, [&controller]() {
                if (controller.programText().count('\n') == 10)
                    QTimer::singleShot(0, &controller, [&controller]() { controller.close(); });
            });
        }

        // The missing-port row names a path inside the pair's folder that nothing creates, so
        // opening it fails.
        const QString port = failure == "missing" ? pair.folder() + "/nothing-here" : pair.hostPath();
        QProcess process;
        startScribo(process, {QStringLiteral("--send"), ScriboTest::dataPath(QStringLiteral("jobs/text.svg")),
                              QStringLiteral("--port"), port});
        QTRY_VERIFY_WITH_TIMEOUT(process.state() == QProcess::NotRunning, SendWait);
        const Run run = finishedRun(process);
        QVERIFY(!run.crashed);
        QCOMPARE(run.exitCode, CommandLineExit::DeviceFailed);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.contains(message.toUtf8()), run.err.constData());
        QVERIFY(!run.err.contains("job finished"));
    }

    // Files from other programs, stock boards and the controller's refusals,
    // through the real program against the controller substitute.
    void sendsGcodeFilesAsWritten_data()
    {
        QTest::addColumn<QByteArray>("file");   // empty: the job --gcode writes for vector.svg
        QTest::addColumn<QStringList>("options");
        // "maker", "stock", "alarm"; "waiting": a maker board still to set off
        // on the job's first moves when a line is rejected
        QTest::addColumn<QString>("controller_");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("executed"); // program text the controller ran; "-" not checked
        QTest::addColumn<QString>("message");
        const QByteArray foreign = "; made by another program\n"
                                   "G21 G90 (millimetres, absolute)\n"
                                   "M3 S0\n"
                                   "G0 X10 Y10\n"
                                   "G1 X20 Y10 S800 F1200 ; cut\n"
                                   "G2 X30 Y20 I10 J0\n"
                                   "G3 X20 Y30 R10.5\n"
                                   "G4 P0.25\n"
                                   "G0 Z1.\n"
                                   "\n"
                                   "M5\n";
        QTest::newRow("foreign file without M2") << foreign << QStringList() << "maker" << 0
                                                 << QByteArray("G21 G90\nM3 S0\nG0 X10 Y10\nG1 X20 Y10 S800 F1200\n"
                                                               "G2 X30 Y20 I10 J0\nG3 X20 Y30 R10.5\nG4 P0.25\n"
                                                               "G0 Z1.\nM5\n")
                                                 << "job finished";
        QTest::newRow("standard board, 128 bytes") << QByteArray() << QStringList{"--standard-grbl"} << "stock" << 0
                                                   << QByteArray() << "job finished";
        QTest::newRow("rejected line stops the job")
            << QByteArray("G21\nG1 X1 F100\nG99999999999999999999\nG1 X2\nG1 X3\nM2\n") << QStringList() << "maker"
            << CommandLineExit::LinesRejected << QByteArray("-")
            << "line 3: G99999999999999999999: error:20 unsupported or invalid G-code command; the controller is "
               "in alarm: ALARM:3 reset while moving; position likely lost, home again";
        // Nothing moved yet: the reset raises no alarm, and none is claimed.
        QTest::newRow("rejected line before any move")
            << QByteArray("G21\nG1 X1 F100\nG99999999999999999999\nG1 X2\nG1 X3\nM2\n") << QStringList() << "waiting"
            << CommandLineExit::LinesRejected << QByteArray("-")
            << "line 3: G99999999999999999999: error:20 unsupported or invalid G-code command\n";
        QTest::newRow("rejected lines counted")
            << QByteArray("G21\nG1 X1 F100\nG99999999999999999999\nG1 X2\nG7\nM2\n")
            << QStringList{"--continue-on-error"} << "maker" << CommandLineExit::LinesRejected << QByteArray("-")
            << "job finished with 2 rejected lines";
        QTest::newRow("alarm") << QByteArray("G21\nG1 X1 F100\nG1 X2\nG1 X3\nM2\n") << QStringList() << "alarm"
                               << CommandLineExit::DeviceFailed << QByteArray("-")
                               << "ALARM:2 soft limit: a motion target exceeds the machine's travel";
    }

    // Either writes the row's bytes as the job file or, for an empty row, writes the job --gcode
    // makes for vector.svg. The substitute is set up as a stock board (version 1.1h, 128-byte
    // buffer) or a maker board (0.1.5, 1024 bytes), with some rows adding hooks that hold lines or
    // raise an alarm. The program text the controller ran is compared where the row gives it.
    void sendsGcodeFilesAsWritten()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, options);
        QFETCH(QString, controller_);
        const QString controllerKind = controller_;
        QFETCH(int, exitCode);
        QFETCH(QByteArray, executed);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString jobFile = dir.filePath(QStringLiteral("job.gc"));
        if (file.isEmpty()) {
            const Run written = runScribo({QStringLiteral("--gcode"), ScriboTest::dataPath(QStringLiteral("jobs/vector.svg")),
                                           QStringLiteral("-o"), jobFile});
            QCOMPARE(written.exitCode, 0);
            QFile job(jobFile);
            QVERIFY(job.open(QIODevice::ReadOnly));
            // What a stock board runs: the job without its fan lines.
            for (const QByteArray &line : job.readAll().split('\n')) {
                // The stock board's expected text is the job without empty lines and without the
                // fan lines M106 and M107.
                if (!line.isEmpty() && line != "M106" && line != "M107")
                    executed += line + '\n';
            }
        } else {
            QFile job(jobFile);
            QVERIFY(job.open(QIODevice::WriteOnly));
            job.write(file);
        }

        PtyPair pair;
        QVERIFY(pair.open());
        ControllerSubstitute::Profile profile;
        profile.version = controllerKind == "stock" ? "1.1h" : "0.1.5";
        profile.stockGrbl = controllerKind == "stock";
        profile.bufferSize = controllerKind == "stock" ? 128 : 1024;
        profile.replyDelayMs = 1;
        ControllerSubstitute controller(profile);
        QVERIFY(controller.open(pair));
        // Applies only to rejected rows without --continue-on-error, whose options column is
        // empty.
        if (exitCode == CommandLineExit::LinesRejected && options.isEmpty()) {
            // The lines after the rejected one wait in the buffer, unrun.
            const bool moving = controllerKind != "waiting";
            connect(&controller, &ControllerSubstitute::lineReceived, &controller,
                    [&controller, moving](const QByteArray &line) {
                        // When the bad line arrives the substitute holds every line after it; for
                        // the "maker" row it also reports a running status, so the reset that
                        // follows raises an alarm, while the "waiting" row stays idle and none is
                        // claimed.
                        if (line.startsWith("G9999")) {
                            controller.holdLines(true);
                            if (moving)
                                controller.setStatus(1, 0, "Run");
                        }
                    });
        }
        if (controllerKind == "alarm") {
            connect(&controller, &ControllerSubstitute::lineReceived, &controller, [&controller](const QByteArray &line) {
                // The alarm is raised once the third line of the alarm row's file arrives.
                if (line == "G1 X2")
                    controller.raiseAlarm(2);
            });
        }

        QProcess process;
        startScribo(process, QStringList{QStringLiteral("--send"), jobFile, QStringLiteral("--port"), pair.hostPath()}
                                 + options);
        QTRY_VERIFY_WITH_TIMEOUT(process.state() == QProcess::NotRunning, SendWait);
        const Run run = finishedRun(process);
        QVERIFY(!run.crashed);
        QVERIFY2(run.exitCode == exitCode, run.err.constData());
        QVERIFY2(run.err.contains(message.toUtf8()), run.err.constData());
        // "-" marks rows whose program text is not compared.
        if (executed != "-")
            QCOMPARE(controller.programText(), executed);
        QVERIFY(!controller.overrun());
        if (controllerKind == "stock")
            QVERIFY(!controller.rawReceived().contains("$H") && !controller.rawReceived().contains("$@"));
        if (exitCode == CommandLineExit::LinesRejected && options.isEmpty()) {
            // Held and reset before the program ended: the lines after the
            // rejected one never ran.
            QVERIFY(!controller.programText().contains("G1 X3"));
            // Exactly one feed hold, sent as the realtime '!' character, stops the job after the
            // rejected line.
            QCOMPARE(controller.realtimeCount('!'), 1);
        }
    }
};

SCRIBO_TEST_MAIN(TestCommandLine)
#include "test_commandline.moc"
