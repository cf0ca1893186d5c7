/*
 * Checks that SVG designs turn into the expected G-code jobs, run the way the window and the
 * command line build them. Helpers in the anonymous namespace build design text with per-element
 * engraving parameters and reduce the records to trimmed text, machine words, raster flags or
 * burned areas. Most tests pass a design through JobRun::make, which calls assembleJob, and then
 * check the records, report, raster groups or failure text it stores. Others trace the records
 * into burned segments and compare extents, lengths and shares in millimetres, using 0.08 mm per
 * design unit. The golden, far-coordinate and sort tests call makeDesignJob or SortItemList
 * directly.
 */
#include "common/burntrace.h"
#include "common/testenvironment.h"
#include "job/designjob.h"
#include "job/jobassembly.h"
#include "gcode/pathgeometry.h"

#include <algorithm>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <cmath>

namespace {

// Root element template: %1 and %2 become the width and height in design units. The default 1875 x
// 1875 is 150 x 150 mm at 0.08 mm per unit. The namespaces declared here let the element
// attributes below resolve.
const char *const Head =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
    "xmlns:lumacraft=\"http://www.lumacraft.net/scribo\" width=\"%1\" height=\"%2\">\n";

// Builds the per-element scan attributes. The arguments fill, in order, the line spacing in mm
// (accuracy), power, number of passes and scan angle. Speed stays at 100, and buffer and error
// terms stay at zero, so each test varies only what it passes. Tests that need other speeds or odd
// pass values edit this string afterwards with replace().
QString parameters(double accuracy = 0.5, double power = 100, double times = 1, double angle = 0)
{
    // The literal texts `scanPower="100"`, `scanSpeed="100"` and `scanTimes="1"` are what later
    // tests search for with replace(). A different default here would make those replacements do
    // nothing.
    return QStringLiteral("lumacraft:scanAccuracy=\"%1\" lumacraft:scanPower=\"%2\" lumacraft:scanSpeed=\"100\" "
                          "lumacraft:scanTimes=\"%3\" lumacraft:scanAngle=\"%4\" lumacraft:scanBuffer=\"0\" "
                          "lumacraft:scanError=\"0\" lumacraft:XMotorMovementError=\"0\" "
                          "lumacraft:YMotorMovementError=\"0\"")
        .arg(accuracy)
        .arg(power)
        .arg(times)
        .arg(angle);
}

// Wraps a body in the root element. The width and height are also the work area for the cases that
// pass zero or negative sizes.
QString design(const QString &body, double width = 1875, double height = 1875)
{
    return QString::fromLatin1(Head).arg(width).arg(height) + body + QStringLiteral("</svg>\n");
}

// Converts each record to its G-code text and trims it, so lists of lines compare exactly against
// Header, Footer and one another, whatever line endings the converter adds.
QStringList lines(const QList<GCodeBuffer> &job)
{
    QStringList out;
    for (const GCodeBuffer &record : job)
        out.append(gcodeBuffer2Str(record).trimmed());
    return out;
}

// The six records every job starts with. Tests slice a job with Header.size() and compare the
// start against this list.
const QStringList Header = {"G00", "G17", "G40", "G21", "G54", "M106"};
// The eight records every job ends with. machineWords and picturesOfEveryKind rely on this count
// to cut the footer off.
const QStringList Footer = {"M107", "G90", "M9", "G1S0.0000", "M5", "G90", "G0X0.0000Y0.0000", "M2"};

// Reads a file into a base64 data URI, so a picture can be embedded without a link. The MIME type
// is image/png for png, and otherwise "image/" plus the suffix, so x.jpg gives image/jpg. An
// unreadable file gives an empty string, which the picture tests then treat as an href with no
// data.
QString dataUri(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString suffix = QFileInfo(file).suffix();
    const QString mime = suffix == QLatin1String("png") ? QStringLiteral("image/png")
                                                        : QStringLiteral("image/") + suffix;
    return QStringLiteral("data:%1;base64,%2").arg(mime, QString::fromLatin1(f.readAll().toBase64()));
}

// An image element at (125, 125) design units, that is 10 mm from each edge. The lumacraft:image
// attribute carries the picture mode, followed by the default scan parameters and the href.
// Callers move it by replacing the x attribute text.
QString imageElement(const QString &href, const QString &mode, double width = 150, double height = 150)
{
    return QStringLiteral("<image x=\"125\" y=\"125\" width=\"%1\" height=\"%2\" lumacraft:image=\"%3\" %4 "
                          "xlink:href=\"%5\"/>\n")
        .arg(width)
        .arg(height)
        .arg(mode, parameters(), href);
}

// Whether the job holds raster rows (they run in relative coordinates).
bool hasRaster(const QList<GCodeBuffer> &job)
{
    // Any G91 record marks the job as having raster rows, because in these jobs only the raster
    // groups switch to relative coordinates.
    for (const GCodeBuffer &record : job) {
        if (record.hasG() && record.g() == 91)
            return true;
    }
    return false;
}

// Records that engrave (relative G1 with power above zero).
int burningMoves(const QList<GCodeBuffer> &job)
{
    int count = 0;
    // Counts every G1 record with S above zero, whatever its coordinate mode. Records without S
    // are not counted when s() reads zero for them.
    for (const GCodeBuffer &record : job) {
        if (record.g() == 1 && record.s() > 0)
            ++count;
    }
    return count;
}

// Job generation as the window runs it for a design whose elements carry
// their own parameters: no element defaults, full-scale power 1000 and feed 1500.
struct JobRun
{
    // Default-constructed settings, as the window holds them. Tests read paintPower from here as
    // the full-scale power, and some set designFolder before calling make.
    JobSettings settings;
    // The records of the last make. They are replaced on every call, including with an empty list
    // when assembly fails.
    QList<GCodeBuffer> records;
    // The design report of the last run. Tests read notHonoured, burnExtent and the overshoot from
    // it.
    DesignReport report;
    // One entry per raster group the assembler formed. Tests compare its size to check when shapes
    // share or split a group.
    QList<PaintParameter> rasterGroups;

    // Runs assembleJob with a fresh report and copies the records, report and raster groups into
    // the members. It returns the failure text, empty on success. Because the members are
    // overwritten, one JobRun can be reused, as cancellingLeavesNoJob and
    // intermediateFileIsUtf8AndOptional do.
    QString make(const QString &svgText, const JobProgress &progress = {})
    {
        JobResult result = assembleJob(svgText, settings, DesignReport(), progress);
        records = result.records;
        report = result.report;
        rasterGroups = result.rasterGroups;
        return result.failure;
    }
};

// The machine words of a job between header and footer, every run of motion
// lines folded into one "move": what the air and laser do around the items.
QStringList machineWords(const QList<GCodeBuffer> &job)
{
    // Keeps M3, M4, M8 and M9, and folds each run of any other lines into one "move". For example,
    // the lines M4 M8 M4 M8 G90 G0 G1 G1 between header and footer give M4 M8 M4 M8 move.
    QStringList words;
    const QStringList all = lines(job);
    // Drops the first six and last eight lines, so a job with nothing between header and footer
    // gives an empty list.
    for (const QString &line : all.mid(Header.size(), all.size() - Header.size() - Footer.size())) {
        if (line == QLatin1String("M3") || line == QLatin1String("M4") || line == QLatin1String("M8")
            || line == QLatin1String("M9"))
            words.append(line);
        else if (words.isEmpty() || words.last() != QLatin1String("move"))
            words.append(QStringLiteral("move"));
    }
    return words;
}

// The share of `areaMm` that raster rows burn (rows run along x at angle 0,
// each as wide as the line spacing), and their mean power over full scale.
double burnedShare(const ScriboTest::BurnTrace &trace, const QRectF &areaMm, double spacing,
                   double fullPower = 0, double *meanPower = nullptr)
{
    // Each relative segment counts as a strip one line spacing tall. For example, a row burning
    // the whole 18 mm of an 18 x 18 mm window at spacing 0.08 adds 1.44 mm², and 225 such rows
    // give a share of 1.
    double burned = 0, powerLength = 0;
    for (const ScriboTest::BurnSegment &segment : trace.burned) {
        // Absolute moves are cuts, not raster, so they are skipped. A row is kept only when its
        // start y lies inside the window, so rows along x are tested once by their height.
        if (!segment.relative || segment.line.p1().y() < areaMm.top() || segment.line.p1().y() > areaMm.bottom())
            continue;
        // Clips the segment's x range to the window in either direction, so backward rows count
        // the same as forward ones and rows overhanging the edges count only their inside part.
        const double from = std::max(areaMm.left(), std::min(segment.line.x1(), segment.line.x2()));
        const double to = std::min(areaMm.right(), std::max(segment.line.x1(), segment.line.x2()));
        if (to > from) {
            burned += (to - from) * spacing;
            powerLength += (to - from) * segment.power;
        }
    }
    // The mean power is the length-weighted power divided by full scale. Rows at 250 with full
    // power 1000 give 0.25. It stays unwritten when the caller passes no pointer or no full power.
    if (meanPower && fullPower > 0)
        *meanPower = burned > 0 ? powerLength * spacing / burned / fullPower : 0;
    // Dividing by the window's area gives the burned share. It can exceed 1 when rows overlap or a
    // row sits exactly on both boundaries.
    return burned / (areaMm.width() * areaMm.height());
}

} // namespace

// QtTest suite. Each private slot is a test, and a slot with the _data suffix supplies its rows
// through QTest::addColumn and newRow.
class TestJobAssembly : public QObject
{
    Q_OBJECT

private slots:
    // ---- Golden jobs: designs in tests/data/jobs with their expected G-code ----
    void goldenJobs_data()
    {
        // Every .svg file in the jobs data folder becomes a row, sorted by name. Requiring at
        // least eight files means an empty or moved folder fails instead of passing with no rows.
        QTest::addColumn<QString>("svg");
        const QStringList files =
            QDir(ScriboTest::dataPath("jobs")).entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
        QVERIFY(files.size() >= 8);
        for (const QString &file : files)
            QTest::newRow(qPrintable(file)) << ScriboTest::dataPath("jobs/" + file);
    }

    void goldenJobs()
    {
        // makeDesignJob reads the file from disk and applies the settings read with no source, as
        // the command line does. Any outcome other than Made fails with its error text.
        QFETCH(QString, svg);
        // As the command line makes it: factory settings, a 150 x 150 mm work area.
        const DesignJob made = makeDesignJob(svg, 150, 150, readJobSettings(nullptr));
        QVERIFY2(made.outcome == DesignJob::Outcome::Made, qPrintable(made.error));
        QString text;
        for (const GCodeBuffer &record : made.job.records)
            text += gcodeBuffer2Str(record);

        // The expected file sits beside the design, with ".svg" (four characters) replaced by
        // ".gc".
        const QString golden = svg.left(svg.size() - 4) + QStringLiteral(".gc");
        // When the environment variable is set to 1, the golden file is rewritten from the current
        // output and the row is skipped rather than compared, so a regenerated file never passes
        // silently as a check.
        if (qEnvironmentVariableIntValue("SCRIBO_UPDATE_GOLDEN") == 1) {
            QFile out(golden);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(text.toLatin1());
            QSKIP("golden file rewritten");
        }
        QFile in(golden);
        QVERIFY2(in.open(QIODevice::ReadOnly), qPrintable(golden + " missing; run with SCRIBO_UPDATE_GOLDEN=1"));
        // Both sides are split on newlines. The line-by-line check runs first so a failure names
        // the first differing line number and its two texts. The size check afterwards catches
        // extra or missing trailing lines.
        const QStringList expected = QString::fromLatin1(in.readAll()).split(QLatin1Char('\n'));
        const QStringList actual = text.split(QLatin1Char('\n'));
        for (int i = 0; i < qMin(expected.size(), actual.size()); ++i)
            QVERIFY2(expected.at(i) == actual.at(i),
                     qPrintable(QStringLiteral("line %1: expected %2, got %3").arg(i + 1).arg(expected.at(i),
                                                                                         actual.at(i))));
        QCOMPARE(actual.size(), expected.size());
    }

    // ---- Worked cases ----
    void emptyDesignIsHeaderAndFooter_data()
    {
        // Every row yields nothing to burn: no element, an empty group, only definitions, a
        // zero-size outline with no fill, and an element name the renderer does not know.
        QTest::addColumn<QString>("body");
        QTest::newRow("no element") << QString();
        QTest::newRow("empty group") << QStringLiteral("<g/>\n");
        QTest::newRow("only definitions")
            << QStringLiteral("<defs><linearGradient id=\"a\"><stop offset=\"0\" style=\"stop-color:#000\"/>"
                              "</linearGradient></defs>\n");
        QTest::newRow("degenerate outline")
            << QStringLiteral("<rect x=\"0\" y=\"0\" width=\"0\" height=\"0\" style=\"fill:none\"/>\n");
        QTest::newRow("unknown shape") << QStringLiteral("<foo style=\"fill:none\"/>\n");
    }

    void emptyDesignIsHeaderAndFooter()
    {
        QFETCH(QString, body);
        // Even with nothing to burn the job must succeed, with the header, one M4 M8 pair and the
        // footer, and nothing in between.
        JobRun run;
        QCOMPARE(run.make(design(body)), QString());
        const QStringList expected = Header + QStringList{"M4", "M8"} + Footer;
        QCOMPARE(lines(run.records), expected);
    }

    void vectorOnlyJobHasTheSecondM4M8()
    {
        // A single stroked, unfilled rect of 100 x 50 units (8 x 4 mm) gives a pure vector job.
        JobRun run;
        run.make(design(QStringLiteral("<rect x=\"10\" y=\"10\" width=\"100\" height=\"50\" "
                                             "style=\"fill:none;stroke:#000\" %1/>\n")
                                  .arg(parameters())));
        const QStringList text = lines(run.records);
        // The first ten lines are the six header lines plus two M4 M8 pairs. The empty design
        // above has only one pair, so the second pair comes with the outlines.
        const QStringList start = Header + QStringList{"M4", "M8", "M4", "M8"};
        QCOMPARE(text.mid(0, 10), start);
        QCOMPARE(text.mid(text.size() - Footer.size()), Footer);
        QVERIFY(!hasRaster(run.records));
    }

    void rasterThenVectorSwitchesBackToAbsolute()
    {
        JobRun run;
        // A filled rect (raster) and a stroked rect (vector) with the same parameters, so the job
        // has relative rows followed by absolute cuts.
        run.make(design(QStringLiteral("<rect x=\"125\" y=\"125\" width=\"250\" height=\"125\" "
                                             "style=\"fill:#000\" %1/>\n"
                                             "<rect x=\"10\" y=\"10\" width=\"100\" height=\"50\" "
                                             "style=\"fill:none;stroke:#000\" %1/>\n")
                                  .arg(parameters())));
        const QList<GCodeBuffer> &job = run.records;
        // lastRelative ends as the last relative G1 anywhere in the job. firstAbsoluteCut is the
        // first absolute G1 after a relative one had been seen, so it can point into the middle of
        // the rows if they are split by absolute moves.
        int lastRelative = -1;
        int firstAbsoluteCut = -1;
        for (int i = 0; i < job.size(); ++i) {
            if (!job[i].absolute() && job[i].g() == 1)
                lastRelative = i;
            if (job[i].absolute() && job[i].g() == 1 && firstAbsoluteCut < 0 && i > lastRelative && lastRelative >= 0)
                firstAbsoluteCut = i;
        }
        QVERIFY(lastRelative > 0);
        QVERIFY(firstAbsoluteCut > lastRelative);
        int switches = 0;
        // Between the last row and the first cut there must be exactly one record with G90 whose
        // absolute() flag is still false, the record that switches back. Zero would leave the cut
        // in relative coordinates, and two would mean a redundant switch.
        for (int i = lastRelative + 1; i < firstAbsoluteCut; ++i) {
            if (job[i].hasG() && job[i].g() == 90 && !job[i].absolute())
                ++switches;
        }
        QCOMPARE(switches, 1);
    }

    void scanTimesRepeatsTheOutline_data()
    {
        // cutsOnce is the burning G1 count for one pass: four sides for the rect, two segments for
        // the open path.
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("cutsOnce");
        QTest::newRow("rect") << QStringLiteral("<rect x=\"10\" y=\"10\" width=\"100\" height=\"50\" ") << 4;
        QTest::newRow("path") << QStringLiteral("<path d=\"M 10 10 L 100 10 L 100 50\" ") << 2;
    }

    void scanTimesRepeatsTheOutline()
    {
        QFETCH(QString, shape);
        QFETCH(int, cutsOnce);
        // Each pass repeats the whole outline, so three passes must give three times the
        // single-pass count, for example 4 x 3 = 12 cuts for the rect.
        for (int times : {1, 3}) {
            JobRun run;
            run.make(design(shape + QStringLiteral("style=\"fill:none;stroke:#000\" %1/>\n")
                                              .arg(parameters(0.5, 100, times))));
            int cuts = 0;
            // A cut is an absolute G1 that does not state S as zero. Positioning moves written as
            // G1 S0 are not counted.
            for (const GCodeBuffer &record : run.records)
                cuts += record.g() == 1 && record.absolute() && !(record.hasS() && record.s() == 0) ? 1 : 0;
            QCOMPARE(cuts, cutsOnce * times);
        }
    }

    void passesBeyondTheLimitAreCappedAndReported_data()
    {
        QTest::addColumn<QString>("times");
        QTest::addColumn<int>("cuts");
        QTest::addColumn<bool>("reported");
        // Passes are capped at MaxOutlinePasses. At exactly the limit nothing is reported. Values
        // past an int or near the largest double are cut the capped number of times and reported
        // once. "nan" falls back to a single pass of two cuts with no report.
        QTest::newRow("at the limit") << QString::number(MaxOutlinePasses) << 2 * MaxOutlinePasses << false;
        QTest::newRow("beyond int") << QStringLiteral("3e9") << 2 * MaxOutlinePasses << true;
        QTest::newRow("near the largest double") << QStringLiteral("1e300") << 2 * MaxOutlinePasses << true;
        QTest::newRow("not a number") << QStringLiteral("nan") << 2 << false;
    }
    void passesBeyondTheLimitAreCappedAndReported()
    {
        QFETCH(QString, times);
        QFETCH(int, cuts);
        QFETCH(bool, reported);
        JobRun run;
        // The parameters are built with one pass and the literal scanTimes text is then replaced.
        // The value therefore reaches the parser as written, including "3e9" and "nan", which the
        // double argument of parameters() could not carry.
        QString shape = QStringLiteral("<path d=\"M 10 10 L 100 10 L 100 50\" style=\"fill:none;stroke:#000\" %1/>\n")
                            .arg(parameters(0.5, 100, 1));
        shape.replace(QStringLiteral("lumacraft:scanTimes=\"1\""), QStringLiteral("lumacraft:scanTimes=\"%1\"").arg(times));
        QVERIFY(run.make(design(shape)).isEmpty());
        int got = 0;
        for (const GCodeBuffer &record : run.records)
            got += record.g() == 1 && record.absolute() && !(record.hasS() && record.s() == 0) ? 1 : 0;
        QCOMPARE(got, cuts);
        // The report entry is keyed by its message text, so its wording must match the assembler's
        // exactly. value() gives 0 when the key is absent.
        const QString key = QStringLiteral("more than %1 passes on an outline (cut %1 times)").arg(MaxOutlinePasses);
        QCOMPARE(run.report.notHonoured.value(key), reported ? 1 : 0);
    }

    void equalParametersShareOneGroup_data()
    {
        QTest::addColumn<double>("secondPower");
        QTest::addColumn<int>("groups");
        // Two filled squares with equal parameters must share one raster group. Changing only the
        // second one's power to 50 splits them into two.
        QTest::newRow("equal") << 100.0 << 1;
        QTest::newRow("power differs") << 50.0 << 2;
    }

    void equalParametersShareOneGroup()
    {
        QFETCH(double, secondPower);
        QFETCH(int, groups);
        JobRun run;
        run.make(design(QStringLiteral("<rect x=\"125\" y=\"125\" width=\"125\" height=\"125\" "
                                             "style=\"fill:#000\" %1/>\n"
                                             "<rect x=\"375\" y=\"375\" width=\"125\" height=\"125\" "
                                             "style=\"fill:#000\" %2/>\n")
                                  .arg(parameters(), parameters(0.5, secondPower))));
        QCOMPARE(run.rasterGroups.size(), groups);
        // One positioning move (G90, G0, G91) per group.
        int positionings = 0;
        // Each raster group opens with one switch to relative coordinates, so the number of G91
        // records equals the number of groups.
        for (const GCodeBuffer &record : run.records)
            positionings += record.hasG() && record.g() == 91 ? 1 : 0;
        QCOMPARE(positionings, groups);
    }

    void lastImageTypeDecidesThreshold_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<bool>("greyLevels");
        // Two pictures in different modes with a mid-grey rect between them. The expected outcome
        // follows the mode of the later picture: gray last keeps intermediate powers, bw last
        // gives none.
        QTest::newRow("gray then bw") << "gray"
                                      << "bw" << false;
        QTest::newRow("bw then gray") << "bw"
                                      << "gray" << true;
    }

    void lastImageTypeDecidesThreshold()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(bool, greyLevels);
        JobRun run;
        // A mid-grey shape in the same group as the pictures shows whether
        // grey survives.
        const QString uri = dataUri(ScriboTest::dataPath("x-image__tux.png"));
        run.make(design(imageElement(uri, first)
                              + QStringLiteral("<rect x=\"500\" y=\"500\" width=\"200\" height=\"200\" "
                                               "style=\"fill:#808080\" %1/>\n")
                                    .arg(parameters())
                              + imageElement(uri, last).replace("x=\"125\"", "x=\"900\"")));
        bool intermediate = false;
        for (const GCodeBuffer &record : run.records) {
            // A relative G1 burning above zero but below the settings' paintPower shows a grey
            // level survived the threshold.
            if (record.g() == 1 && !record.absolute() && record.s() > 0 && record.s() < run.settings.paintPower)
                intermediate = true;
        }
        QCOMPARE(intermediate, greyLevels);
    }

    void rootThatWouldBeRemovedIsKept_data()
    {
        QTest::addColumn<QString>("rootStyle");
        // The root element gets a fill style of its own. A rendering step that drops hidden or
        // filled roots must still keep the children, so both rows expect burning moves and raster
        // rows.
        QTest::newRow("fill none") << "fill:none";
        QTest::newRow("filled") << "fill:#000";
    }

    void rootThatWouldBeRemovedIsKept()
    {
        QFETCH(QString, rootStyle);
        JobRun run;
        QString text = design(QStringLiteral("<rect x=\"125\" y=\"125\" width=\"125\" height=\"125\" "
                                             "style=\"fill:#000\" %1/>\n"
                                             "<rect x=\"10\" y=\"10\" width=\"100\" height=\"50\" "
                                             "style=\"fill:none;stroke:#000\" %1/>\n")
                                  .arg(parameters()));
        // The style is inserted by matching the end of the root's opening tag, which holds only
        // while design() uses a height of 1875.
        text.replace(QLatin1String("height=\"1875\">"),
                     QStringLiteral("height=\"1875\" style=\"%1\">").arg(rootStyle));
        QCOMPARE(run.make(text), QString());
        QVERIFY(burningMoves(run.records) > 0);
        QVERIFY(hasRaster(run.records));
    }

    void fillsAreInheritedAndStatedByAttribute_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<bool>("engraved");
        const QString p = parameters();
        // Each row states whether an absolute burning cut and raster rows are expected. Fill and
        // stroke are set by inheritance from a group, as presentation attributes, or in a style. A
        // rect with no fill at all renders black and is engraved. Shapes inside defs are never
        // drawn.
        QTest::newRow("group fill none")
            << QStringLiteral("<g style=\"fill:none;stroke:#000\"><rect x=\"10\" y=\"10\" width=\"100\" height=\"50\" %1/></g>")
                   .arg(p)
            << true << false;
        QTest::newRow("fill attribute none")
            << QStringLiteral("<rect x=\"10\" y=\"10\" width=\"100\" height=\"50\" fill=\"none\" stroke=\"#000\" %1/>").arg(p)
            << true << false;
        QTest::newRow("neither fill nor stroke")
            << QStringLiteral("<rect x=\"10\" y=\"10\" width=\"100\" height=\"50\" fill=\"none\" %1/>").arg(p)
            << false << false;
        QTest::newRow("stroke none guide")
            << QStringLiteral("<g stroke=\"#000\"><path d=\"M 10 10 L 100 10\" style=\"fill:none;stroke:none\" %1/></g>")
                   .arg(p)
            << false << false;
        QTest::newRow("no fill at all is black")
            << QStringLiteral("<rect x=\"125\" y=\"125\" width=\"100\" height=\"50\" %1/>").arg(p) << false << true;
        QTest::newRow("definitions are not drawn")
            << QStringLiteral("<defs><rect id=\"r\" x=\"125\" y=\"125\" width=\"100\" height=\"50\" %1/></defs>")
                   .arg(p)
            << false << false;
    }

    void fillsAreInheritedAndStatedByAttribute()
    {
        QFETCH(QString, body);
        QFETCH(bool, cut);
        QFETCH(bool, engraved);
        JobRun run;
        QCOMPARE(run.make(design(body)), QString());
        // A cut is an absolute G1 with S above zero. Raster is detected separately by G91, so a
        // row can expect either, both or neither.
        bool absoluteCut = false;
        for (const GCodeBuffer &record : run.records)
            absoluteCut = absoluteCut || (record.g() == 1 && record.absolute() && record.s() > 0);
        QCOMPARE(absoluteCut, cut);
        QCOMPARE(hasRaster(run.records), engraved);
    }

    void rasterScaleIsTheLineSpacing_data()
    {
        QTest::addColumn<double>("spacing");
        // The same 20 x 2 mm bar (250 x 25 units) is engraved at three line spacings. The row
        // count, row length and row step must scale with the spacing.
        QTest::newRow("0.5 mm") << 0.5;
        QTest::newRow("0.1 mm") << 0.1;
        QTest::newRow("0.05 mm") << 0.05;
    }

    // A 20 mm wide black bar is engraved over 20 mm and row by row at the line
    // spacing, whatever the spacing.
    void rasterScaleIsTheLineSpacing()
    {
        QFETCH(double, spacing);
        JobRun run;
        run.make(design(QStringLiteral("<rect x=\"125\" y=\"125\" width=\"250\" height=\"25\" "
                                             "style=\"fill:#000\" %1/>\n")
                                  .arg(parameters(spacing))));
        double burnt = 0;
        double rowStep = 0;
        int rows = 0;
        for (const GCodeBuffer &record : run.records) {
            // Burning relative rows add their x length. Relative G1 S0 records with a nonzero y
            // are the steps between rows, and the last one seen is taken as the step.
            if (record.g() == 1 && !record.absolute() && record.s() > 0) {
                burnt += qAbs(record.x());
                ++rows;
            }
            if (record.g() == 1 && !record.absolute() && record.hasS() && record.s() == 0 && record.hasY()
                && record.y() != 0)
                rowStep = qAbs(record.y());
        }
        QVERIFY(rows > 1);
        // The mean burned length per row must be 20 mm within one line spacing, for example
        // between 19.5 and 20.5 mm at 0.5 mm spacing.
        QVERIFY2(qAbs(burnt / rows - 20.0) <= spacing + 1e-6, qPrintable(QString::number(burnt / rows)));
        QVERIFY2(qAbs(rowStep - spacing) < 1e-4, qPrintable(QString::number(rowStep)));
        // Antialiased edges may add or drop one row.
        QVERIFY2(qAbs(rows - int(2.0 / spacing + 0.5)) <= 1, qPrintable(QString::number(rows)));
    }

    // A filled rect is engraved exactly over the area its cut outline
    // encloses, whatever the scan angle; the beam's track is one line spacing
    // wide. A fill touching the origin never sends the head below zero.
    void filledRectBurnsOnItsOutline_data()
    {
        // Each angle gets two rects in design units: 125, 187.5, 250 x 125, which is 10..30 x
        // 15..25 mm, and one at the origin, 0..8 x 0..4 mm.
        QTest::addColumn<double>("angle");
        QTest::addColumn<QRectF>("rect"); // design units
        QTest::addColumn<double>("tolerance");
        for (const double angle : {0.0, 45.0, 90.0, 180.0, 270.0}) {
            // Quarter turns move pixels onto pixels; other angles resample
            // the picture, which may shift an edge by up to half a pixel's
            // diagonal.
            const double tolerance = std::fmod(angle, 90.0) == 0 ? 1e-3 : 0.5 * std::sqrt(0.5);
            QTest::addRow("10..30 x 15..25 mm at %g", angle) << angle << QRectF(125, 187.5, 250, 125) << tolerance;
            QTest::addRow("touching the origin at %g", angle) << angle << QRectF(0, 0, 100, 50) << tolerance;
        }
    }

    void filledRectBurnsOnItsOutline()
    {
        QFETCH(double, angle);
        QFETCH(QRectF, rect);
        QFETCH(double, tolerance);
        const double spacing = 0.5;
        const QString shape = QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" style=\"fill:%5\" %6/>\n");
        // Builds and traces the same rect twice, once filled and once as a stroke-only outline, so
        // the engraving can be compared with where the cut would run.
        auto traced = [&](const QString &fill) {
            JobRun run;
            run.make(design(shape.arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height())
                                      .arg(fill, parameters(spacing, 100, 1, angle))));
            return ScriboTest::traceJob(run.records);
        };
        const ScriboTest::BurnTrace engraved = traced(QStringLiteral("#000"));
        const ScriboTest::BurnTrace cut = traced(QStringLiteral("none;stroke:#000"));
        QVERIFY(!engraved.burned.isEmpty());
        const QRectF outline = ScriboTest::burnedExtent(cut.burned, 0);
        // The cut outline must be exactly the rect scaled by 0.08 mm per unit. For example, 125,
        // 187.5, 250 x 125 units becomes 10, 15, 20 x 10 mm.
        QCOMPARE(outline, QRectF(rect.topLeft() * 0.08, rect.size() * 0.08));
        // The engraved extent is measured with the spacing as the track width, so rows that run
        // along the top and bottom edges cover the full outline.
        const QRectF burned = ScriboTest::burnedExtent(engraved.burned, spacing);
        const QString report = QStringLiteral("burned %1..%2 x %3..%4, outline %5..%6 x %7..%8")
                                   .arg(burned.left()).arg(burned.right()).arg(burned.top()).arg(burned.bottom())
                                   .arg(outline.left()).arg(outline.right()).arg(outline.top()).arg(outline.bottom());
        QVERIFY2(qAbs(burned.left() - outline.left()) <= tolerance && qAbs(burned.right() - outline.right()) <= tolerance
                     && qAbs(burned.top() - outline.top()) <= tolerance
                     && qAbs(burned.bottom() - outline.bottom()) <= tolerance,
                 qPrintable(report));
        // The head-position check runs only for quarter turns, where the tolerance is tight. It
        // rejects any traced position below zero on either axis, beyond a rounding margin.
        if (tolerance < 0.01) {
            for (const QPointF &position : engraved.positions)
                QVERIFY2(position.x() >= -1e-9 && position.y() >= -1e-9,
                         qPrintable(QStringLiteral("head sent to %1, %2").arg(position.x()).arg(position.y())));
        }
    }

    // A fill that is not one flat opaque colour burns as it looks: its grey
    // level over white in halftone dots, so the share of its area burned
    // follows its tone; it covers what lies below as it does on screen. A
    // flat opaque colour still burns solid.
    void tonedFillsBurnAsTheyLook_data()
    {
        QTest::addColumn<QString>("below");
        QTest::addColumn<QString>("shape");
        QTest::addColumn<double>("least");
        QTest::addColumn<double>("most");
        // A 20 x 20 mm square (125..375 units) at 0.08 mm spacing, one design unit per row. least
        // and most bound the burned share measured in the square's interior.
        const QString square = QStringLiteral("<rect x=\"125\" y=\"125\" width=\"250\" height=\"250\" %1 %2/>");
        // A black square of 300 units (8..32 mm) that covers the test square, so the rows marked
        // "below" check how the upper shape covers it.
        const QString dark = QStringLiteral("<rect x=\"100\" y=\"100\" width=\"300\" height=\"300\" fill=\"#000\" %1/>")
                                 .arg(parameters(0.08));
        const QString p = parameters(0.08);
        // Flat opaque colours, including grey and the engraving mark in either spelling, must burn
        // solid: a share of about one.
        QTest::newRow("flat black") << QString() << square.arg("fill=\"#000\"", p) << 0.97 << 1.01;
        QTest::newRow("flat grey") << QString() << square.arg("fill=\"#888\"", p) << 0.97 << 1.01;
        // The item panel's mark for an engraved fill, as set and as saved.
        QTest::newRow("engraving mark") << QString() << square.arg("fill=\"#80000000\"", p) << 0.97 << 1.01;
        QTest::newRow("engraving mark in the style") << QString() << square.arg("style=\"fill:#80000000\"", p)
                                                     << 0.97 << 1.01;
        QTest::newRow("engraving mark as saved")
            << QString() << square.arg("fill=\"#000000\" fill-opacity=\"0.502\"", p) << 0.97 << 1.01;
        // Transparency in any form (fill-opacity, opacity, a style, nested group opacities of 0.5
        // x 0.5 = 0.25) becomes halftone dots whose share follows the tone.
        QTest::newRow("half opacity is a tone") << QString() << square.arg("fill=\"#000\" fill-opacity=\"0.5\"", p)
                                                << 0.3 << 0.7;
        QTest::newRow("25 % transparent glow") << QString() << square.arg("fill=\"#000\" opacity=\"0.25\"", p)
                                               << 0.15 << 0.4;
        QTest::newRow("fill-opacity") << QString() << square.arg("fill=\"#000\" fill-opacity=\"0.25\"", p)
                                      << 0.15 << 0.4;
        QTest::newRow("opacity in the style") << QString() << square.arg("style=\"fill:#000;fill-opacity:0.25\"", p)
                                           << 0.15 << 0.4;
        QTest::newRow("group opacity") << QString()
                                       << "<g opacity=\"0.5\"><g opacity=\"0.5\">"
                                              + square.arg("fill=\"#000\"", p) + "</g></g>"
                                       << 0.15 << 0.4;
        // The faint gradient runs from white to light grey and burns almost nothing. The
        // black-to-white gradient averages to about half. Blurred grey also lands near half.
        QTest::newRow("faint white to light grey gradient") << QString() << square.arg("fill=\"url(#faint)\"", p)
                                                            << 0.0 << 0.1;
        QTest::newRow("black to white gradient") << QString() << square.arg("fill=\"url(#shade)\"", p) << 0.3
                                                 << 0.7;
        QTest::newRow("grey under a filter") << QString() << square.arg("fill=\"#888\" filter=\"url(#soft)\"", p)
                                             << 0.3 << 0.6;
        // A quarter-opacity black over solid black still looks black, so it burns solid. The
        // opaque faint gradient hides the black below, so nearly nothing burns.
        QTest::newRow("glow over black keeps it") << dark << square.arg("fill=\"#000\" opacity=\"0.25\"", p)
                                                  << 0.97 << 1.01;
        QTest::newRow("opaque faint gradient hides black") << dark << square.arg("fill=\"url(#faint)\"", p) << 0.0
                                                           << 0.1;
    }

    void tonedFillsBurnAsTheyLook()
    {
        QFETCH(QString, below);
        QFETCH(QString, shape);
        QFETCH(double, least);
        QFETCH(double, most);
        // Definitions for the gradients and the blur filter that the rows refer to by id. Rows
        // that do not use them are unaffected.
        const QString definitions = QStringLiteral(
            "<defs><linearGradient id=\"faint\"><stop offset=\"0\" stop-color=\"#fff\"/>"
            "<stop offset=\"1\" stop-color=\"#e0e0e0\"/></linearGradient>"
            "<linearGradient id=\"shade\"><stop offset=\"0\" stop-color=\"#000\"/>"
            "<stop offset=\"1\" stop-color=\"#fff\"/></linearGradient>"
            "<filter id=\"soft\"><feGaussianBlur stdDeviation=\"2\"/></filter></defs>\n");
        JobRun run;
        QCOMPARE(run.make(design(definitions + below + shape)), QString());
        // Inside the square, clear of its edges (mm).
        const double share = burnedShare(ScriboTest::traceJob(run.records), QRectF(11, 11, 18, 18), 0.08);
        QVERIFY2(share >= least && share <= most, qPrintable(QStringLiteral("burned share %1").arg(share)));
    }

    // A toned shape that is also cut is engraved in dots and still cut once
    // along its outline (20 x 20 mm), with its own parameters.
    void tonedFillAndCutKeepsItsCut()
    {
        JobRun run;
        // Quarter-opacity black with fill-and-cut: the fill is dotted like a toned fill and the
        // outline is cut as well.
        QCOMPARE(run.make(design(QStringLiteral("<rect x=\"125\" y=\"125\" width=\"250\" height=\"250\" "
                                                "fill=\"#000\" opacity=\"0.25\" lumacraft:fillAndCut=\"1\" %1/>")
                                     .arg(parameters(0.08)))),
                 QString());
        const ScriboTest::BurnTrace trace = ScriboTest::traceJob(run.records);
        double cut = 0;
        // Absolute segments are the cut. Their lengths must add to the 80 mm perimeter of the 20 x
        // 20 mm square, so the outline is cut exactly once.
        for (const ScriboTest::BurnSegment &segment : trace.burned)
            cut += segment.relative ? 0 : segment.line.length();
        QCOMPARE(cut, 80.0);
        const double share = burnedShare(trace, QRectF(11, 11, 18, 18), 0.08);
        QVERIFY2(share > 0.15 && share < 0.4, qPrintable(QString::number(share)));
    }

    // In grey mode the tone sets the power instead of the dots: every row
    // burns, at the share of full power the shape's darkness asks.
    void tonedFillInGreyModeBurnsAtItsTone()
    {
        JobRun run;
        // The same toned square in gray mode, where every row is expected to burn and the tone
        // sets the power instead of the dot density.
        QCOMPARE(run.make(design(QStringLiteral("<rect x=\"125\" y=\"125\" width=\"250\" height=\"250\" "
                                                "fill=\"#000\" opacity=\"0.25\" lumacraft:image=\"gray\" %1/>")
                                     .arg(parameters(0.08)))),
                 QString());
        double power = 0;
        // With full scale from the settings' paintPower, a quarter-opacity black must give a mean
        // power of about 0.25 of full, checked between 0.2 and 0.3.
        const double share = burnedShare(ScriboTest::traceJob(run.records), QRectF(11, 11, 18, 18), 0.08,
                                         run.settings.paintPower, &power);
        QVERIFY2(share > 0.97, qPrintable(QString::number(share)));
        QVERIFY2(power > 0.2 && power < 0.3, qPrintable(QString::number(power)));
    }

    // A filled shape's painted stroke is engraved with it at its width: the
    // raster rows and the burned extent the job reports both take in the
    // stroke's band (here 40 units wide, half of it outside the shape).
    void filledShapesStrokeIsEngraved_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QRectF>("extent"); // design units
        const QString p = parameters(0.08);
        // A 40-unit stroke extends 20 units outside the shape. The 200..600 x 200..400 rect is
        // therefore expected to burn 180..620 x 180..420 units, which is 14.4..49.6 x 14.4..33.6
        // mm.
        QTest::newRow("black stroke") << QStringLiteral("<rect x=\"200\" y=\"200\" width=\"400\" height=\"200\" "
                                                        "fill=\"#444\" stroke=\"#000\" stroke-width=\"40\" %1/>")
                                             .arg(p)
                                      << QRectF(180, 180, 440, 240);
        QTest::newRow("stroke of a white shape") << QStringLiteral("<circle cx=\"400\" cy=\"400\" r=\"200\" "
                                                                   "style=\"fill:#fff;stroke:#000;stroke-width:40\" %1/>")
                                                        .arg(p)
                                                 << QRectF(180, 180, 440, 440);
        QTest::newRow("width from a group") << QStringLiteral("<g stroke=\"#000\" stroke-width=\"40\"><rect x=\"200\" "
                                                              "y=\"200\" width=\"400\" height=\"200\" fill=\"#000\" %1/></g>")
                                                   .arg(p)
                                            << QRectF(180, 180, 440, 240);
        // A scale(2) group doubles both the rect and its 20-unit stroke, giving the same 40-unit
        // band as the unscaled rows.
        QTest::newRow("scaled by a group") << QStringLiteral("<g transform=\"scale(2)\"><rect x=\"100\" y=\"100\" "
                                                             "width=\"200\" height=\"100\" fill=\"#000\" stroke=\"#000\" "
                                                             "stroke-width=\"20\" %1/></g>")
                                                  .arg(p)
                                           << QRectF(180, 180, 440, 240);
        QTest::newRow("toned shape's stroke") << QStringLiteral("<rect x=\"200\" y=\"200\" width=\"400\" height=\"200\" "
                                                                "fill=\"#000\" fill-opacity=\"0.3\" stroke=\"#000\" "
                                                                "stroke-width=\"40\" %1/>")
                                                     .arg(p)
                                              << QRectF(180, 180, 440, 240);
    }

    void filledShapesStrokeIsEngraved()
    {
        QFETCH(QString, body);
        QFETCH(QRectF, extent);
        JobRun run;
        QCOMPARE(run.make(design(body)), QString());
        const QRectF burned = ScriboTest::burnedExtent(ScriboTest::traceJob(run.records).burned, 0.08);
        const QRectF expected(extent.topLeft() * 0.08, extent.size() * 0.08);
        // A quarter millimetre allows for one raster line plus one halftone dot cell at 0.08 mm
        // spacing.
        const double tolerance = 0.25; // mm: a raster line and a dot cell
        auto near = [&](const QRectF &a) {
            return std::abs(a.left() - expected.left()) <= tolerance && std::abs(a.right() - expected.right()) <= tolerance
                && std::abs(a.top() - expected.top()) <= tolerance && std::abs(a.bottom() - expected.bottom()) <= tolerance;
        };
        auto text = [](const QRectF &r) {
            return QStringLiteral("%1..%2 x %3..%4 mm").arg(r.left()).arg(r.right()).arg(r.top()).arg(r.bottom());
        };
        QVERIFY2(near(burned), qPrintable(QStringLiteral("burned ") + text(burned) + " expected " + text(expected)));
        // The report's burn extent is in design units and is scaled by 0.08 here, so it is held to
        // the same expected rectangle as the traced burn.
        const QRectF reported(run.report.burnExtent.topLeft() * 0.08, run.report.burnExtent.size() * 0.08);
        QVERIFY2(near(reported), qPrintable(QStringLiteral("reported ") + text(reported) + " expected " + text(expected)));
    }

    // A stroke reaching past the work area's edge is reported as burning
    // beyond it, as the canvas shows it there.
    void strokeBeyondTheWorkAreaIsReported()
    {
        JobRun run;
        // The rect's left edge is at 10 units and its 40-unit stroke reaches 20 units further out,
        // to -10 units. That is 0.8 mm past the work area's left edge, the overshoot expected.
        QCOMPARE(run.make(design(QStringLiteral("<rect x=\"10\" y=\"100\" width=\"200\" height=\"200\" fill=\"#000\" "
                                                "stroke=\"#000\" stroke-width=\"40\" %1/>")
                                     .arg(parameters(0.08)))),
                 QString());
        QVERIFY(run.report.reachesOutside());
        QCOMPARE(run.report.overshootMm().left(), 0.8);
    }

    // A cut or an engraving at no power or no feed is refused with a message
    // naming the values, never emitted.
    void powerAndSpeedMustBeAboveZero_data()
    {
        QTest::addColumn<QString>("fill");
        QTest::addColumn<QString>("power");
        QTest::addColumn<QString>("speed");
        // Each bad value is tried on a cut outline and on a filled raster shape: zero or negative
        // power, and zero or negative speed.
        for (const char *fill : {"none;stroke:#000", "#000"}) {
            QTest::addRow("fill %s, power 0", fill) << fill << "0" << "100";
            QTest::addRow("fill %s, power -20", fill) << fill << "-20" << "100";
            QTest::addRow("fill %s, speed 0", fill) << fill << "100" << "0";
            QTest::addRow("fill %s, speed -1", fill) << fill << "100" << "-1";
        }
    }

    void powerAndSpeedMustBeAboveZero()
    {
        QFETCH(QString, fill);
        QFETCH(QString, power);
        QFETCH(QString, speed);
        QString attributes = parameters();
        attributes.replace(QStringLiteral("scanPower=\"100\""), QStringLiteral("scanPower=\"%1\"").arg(power));
        attributes.replace(QStringLiteral("scanSpeed=\"100\""), QStringLiteral("scanSpeed=\"%1\"").arg(speed));
        // The first rect carries the bad values and the second valid parameters. One bad element
        // must refuse the whole job even when others are fine.
        const QString body = QStringLiteral("<rect x=\"125\" y=\"125\" width=\"250\" height=\"125\" style=\"fill:%1\" %2/>\n"
                                            "<rect x=\"500\" y=\"500\" width=\"100\" height=\"100\" style=\"fill:%1\" %3/>\n")
                                 .arg(fill, attributes, parameters());
        JobRun run;
        const QString message = run.make(design(body));
        // The message must mention both S and F, the power and feed words, and no records may
        // remain.
        QVERIFY2(message.contains(QStringLiteral("S")) && message.contains(QStringLiteral("F")), qPrintable(message));
        QVERIFY(run.records.isEmpty());
    }

    // ---- Progress and cancelling ----
    void progressRisesToCompletion()
    {
        JobRun run;
        QList<int> seen;
        // Two filled squares at different powers and one unfilled outline, so progress is reported
        // through more than one stage.
        const QString result = run.make(
            design(QStringLiteral("<rect x=\"125\" y=\"125\" width=\"125\" height=\"125\" style=\"fill:#000\" %1/>"
                                  "<rect x=\"375\" y=\"125\" width=\"125\" height=\"125\" style=\"fill:#000\" %2/>"
                                  "<rect x=\"10\" y=\"10\" width=\"100\" height=\"50\" style=\"fill:none\" %1/>")
                       .arg(parameters(), parameters(0.5, 40))),
            [&seen](int percent) {
                // Every percentage is recorded, and returning true lets the assembly continue.
                seen.append(percent);
                return true;
            });
        QCOMPARE(result, QString());
        // At least five reports, starting at 0, ending at 100 and never falling in between.
        QVERIFY(seen.size() >= 5);
        QCOMPARE(seen.first(), 0);
        QCOMPARE(seen.last(), 100);
        for (int i = 1; i < seen.size(); ++i)
            QVERIFY(seen[i] >= seen[i - 1]);
    }

    void cancellingLeavesNoJob_data()
    {
        QTest::addColumn<int>("stopAfterCalls");
        QTest::newRow("at once") << 1;
        QTest::newRow("during raster") << 6;
        QTest::newRow("at the end") << 1000;
    }

    void cancellingLeavesNoJob()
    {
        QFETCH(int, stopAfterCalls);
        JobRun run;
        // calls counts callbacks in the cancelled run. total counts them in a full run of the same
        // design.
        int calls = 0;
        int total = 0;
        const QString text = design(
            QStringLiteral("<rect x=\"125\" y=\"125\" width=\"125\" height=\"125\" style=\"fill:#000\" %1/>"
                           "<rect x=\"375\" y=\"125\" width=\"125\" height=\"125\" style=\"fill:#000\" %2/>")
                .arg(parameters(), parameters(0.5, 40)));
        // A first, uncancelled run measures how many progress callbacks the design makes, so
        // stopAt can be clamped to a call that really happens. The "at the end" row with 1000 thus
        // cancels on the last call.
        run.make(text, [&total](int) {
            ++total;
            return true;
        });
        const int stopAt = qMin(stopAfterCalls, total);
        // The callback returns false on call number stopAt. With stopAt 6, calls 1 to 5 return
        // true and the sixth refuses. With stopAt 1 the first call refuses.
        const QString result = run.make(text, [&calls, stopAt](int) { return ++calls < stopAt; });
        QVERIFY(!result.isEmpty());
        QVERIFY(run.records.isEmpty());
        // Equality shows the assembly made no callback after being refused, and the earlier checks
        // show it returned a failure and dropped every record.
        QCOMPARE(calls, stopAt);
    }


    // ---- Air assist and laser mode per item ----
    void machineChoicesAroundItems_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("words");
        // Each row lists the machine words after the header: the two opening M4 M8 pairs, then
        // per-item M3, M4, M8 and M9 around folded moves. Unrecognised values are ignored like
        // missing ones.
        const QString cut = QStringLiteral("<rect x=\"10\" y=\"10\" width=\"100\" height=\"50\" "
                                           "style=\"fill:none;stroke:#000\" %1 %2/>\n");
        const QString fill = QStringLiteral("<rect x=\"125\" y=\"125\" width=\"250\" height=\"125\" "
                                            "style=\"fill:#000\" %1 %2/>\n");
        const QStringList start = {"M4", "M8", "M4", "M8"};
        QTest::newRow("cut, as always") << cut.arg(parameters(), QString()) << start + QStringList{"move"};
        QTest::newRow("cut, unknown values ignored")
            << cut.arg(parameters(), "lumacraft:airAssist=\"yes\" lumacraft:laserMode=\"M7\"")
            << start + QStringList{"move"};
        // Air on surrounds the cut with M8 and M9. Air off emits M9 before the cut. M3 is emitted
        // for constant power, and stating M4 adds nothing because dynamic power is already set.
        QTest::newRow("cut with air")
            << cut.arg(parameters(), "lumacraft:airAssist=\"on\"") << start + QStringList{"M8", "move", "M9"};
        QTest::newRow("cut without air")
            << cut.arg(parameters(), "lumacraft:airAssist=\"off\"") << start + QStringList{"M9", "move"};
        QTest::newRow("cut at constant power")
            << cut.arg(parameters(), "lumacraft:laserMode=\"M3\"") << start + QStringList{"M3", "move"};
        QTest::newRow("cut at dynamic power said")
            << cut.arg(parameters(), "lumacraft:laserMode=\"M4\"") << start + QStringList{"move"};
        // An engraving with no air setting still turns the air off first. Each extra pass with air
        // on repeats the M8 before its moves.
        QTest::newRow("engraving, as always") << fill.arg(parameters(), QString()) << start + QStringList{"M9", "move"};
        QTest::newRow("engraving with air")
            << fill.arg(parameters(), "lumacraft:airAssist=\"on\"") << start + QStringList{"M8", "move", "M9"};
        QTest::newRow("engraving with air, two passes")
            << fill.arg(parameters(0.5, 100, 2), "lumacraft:airAssist=\"on\"")
            << start + QStringList{"M8", "move", "M8", "move", "M9"};
        QTest::newRow("engraving at constant power")
            << fill.arg(parameters(), "lumacraft:laserMode=\"M3\"") << start + QStringList{"M3", "M9", "move"};
        // Inner outlines are cut first: the constant-power inner one, then
        // the outer one back at dynamic power.
        QTest::newRow("inner constant, outer as always")
            << QStringLiteral("<rect x=\"10\" y=\"10\" width=\"500\" height=\"500\" "
                              "style=\"fill:none;stroke:#000\" %1/>\n"
                              "<rect x=\"100\" y=\"100\" width=\"100\" height=\"100\" "
                              "style=\"fill:none;stroke:#000\" %1 lumacraft:laserMode=\"M3\"/>\n")
                   .arg(parameters())
            << start + QStringList{"M3", "move", "M4", "move"};
        // Engraving with air and cutting as always: the air goes off after
        // the engraving and the cut keeps the air the rows left (off).
        QTest::newRow("engraving with air, then a cut")
            << fill.arg(parameters(), "lumacraft:airAssist=\"on\"") + cut.arg(parameters(), QString())
            << start + QStringList{"M8", "move", "M9", "move"};
    }

    void machineChoicesAroundItems()
    {
        QFETCH(QString, body);
        QFETCH(QStringList, words);
        JobRun run;
        QCOMPARE(run.make(design(body)), QString());
        QCOMPARE(machineWords(run.records), words);
    }

    void machineChoiceSplitsRasterGroups()
    {
        // Equal print parameters but different air: two groups, each burned
        // with its own air.
        JobRun run;
        QCOMPARE(run.make(design(QStringLiteral("<rect x=\"125\" y=\"125\" width=\"250\" height=\"125\" "
                                                "style=\"fill:#000\" %1 lumacraft:airAssist=\"on\"/>\n"
                                                "<rect x=\"125\" y=\"500\" width=\"250\" height=\"125\" "
                                                "style=\"fill:#000\" %1/>\n")
                                     .arg(parameters()))),
                 QString());
        QCOMPARE(run.rasterGroups.size(), 2);
        // After the opening words, the air-on group runs between M8 and M9, and the other group
        // follows with its own M9, so the groups split on air alone.
        QCOMPARE(machineWords(run.records), (QStringList{"M4", "M8", "M4", "M8", "M8", "move", "M9", "M9", "move"}));
    }


    // ---- Fill and cut ----
    void fillAndCutEngravesThenCutsInnerFirst_data()
    {
        QTest::addColumn<QString>("outerMode");
        QTest::addColumn<QString>("innerMode");
        QTest::addColumn<int>("cuts"); // outlines cut
        // The fillAndCut values for the outer and inner squares, and the number of outlines that
        // must be cut as a result.
        QTest::newRow("both engraved and cut") << "1" << "1" << 2;
        QTest::newRow("outer only engraved") << "0" << "1" << 1;
        QTest::newRow("neither cut") << "0" << "0" << 0;
    }

    void fillAndCutEngravesThenCutsInnerFirst()
    {
        QFETCH(QString, outerMode);
        QFETCH(QString, innerMode);
        QFETCH(int, cuts);
        JobRun run;
        // Outer 40 x 40 mm at (10, 10), inner 8 x 8 mm at (20, 20); inner last
        // in the file, so only the ordering puts its cut first.
        QCOMPARE(run.make(design(QStringLiteral("<rect x=\"125\" y=\"125\" width=\"500\" height=\"500\" "
                                                "style=\"fill:#000\" %1 lumacraft:fillAndCut=\"%2\"/>\n"
                                                "<rect x=\"250\" y=\"250\" width=\"100\" height=\"100\" "
                                                "style=\"fill:#000\" %1 lumacraft:fillAndCut=\"%3\"/>\n")
                                     .arg(parameters(), outerMode, innerMode))),
                 QString());
        // Traced from the text lines, so the check follows the G-code as written out, not the
        // records' flags.
        const ScriboTest::BurnTrace trace = ScriboTest::traceJobText(lines(run.records));
        // Engraving (relative rows) comes first, every cut (absolute) after it.
        int firstCut = -1;
        // Once the first absolute segment is seen, every later one must be absolute too: all
        // engraving precedes any cut.
        for (int i = 0; i < trace.burned.size(); ++i) {
            if (!trace.burned.at(i).relative && firstCut < 0)
                firstCut = i;
            if (firstCut >= 0)
                QVERIFY2(!trace.burned.at(i).relative, "engraving after a cut");
        }
        // value(0) returns a default segment on an empty trace. Whatever the row, the job must
        // begin with engraving.
        QVERIFY(trace.burned.value(0).relative);
        if (cuts == 0) {
            QCOMPARE(firstCut, -1);
            return;
        }
        QVERIFY(firstCut > 0);
        const QList<ScriboTest::BurnSegment> cutSegments = trace.burned.mid(firstCut);
        // The first outline cut is the inner square, whatever the file order.
        const QRectF inner(20, 20, 8, 8);
        // The inner square's perimeter is 32 mm. While the cumulative cut length is within 32 mm,
        // each segment must lie inside the inner 20..28 mm box, proving the inner outline is cut
        // first.
        double length = 0;
        QRectF all;
        for (int i = 0; i < cutSegments.size(); ++i) {
            const QLineF &line = cutSegments.at(i).line;
            length += line.length();
            all |= QRectF(line.p1(), line.p2()).normalized();
            if (length <= 32 + 1e-6)
                QVERIFY(inner.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(line.p1())
                        && inner.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(line.p2()));
        }
        // The total is 32 mm for the inner square alone, or 32 + 160 mm when the 40 mm outer
        // square is cut as well. The union of all cuts must match the squares actually cut.
        QCOMPARE(length, cuts == 2 ? 32.0 + 160.0 : 32.0);
        QCOMPARE(all, cuts == 2 ? QRectF(10, 10, 40, 40) : inner);
    }

    // ---- Fill patterns ----
    // A 20 x 10 mm rectangle at (10, 10) filled at a 1 mm line spacing: ten
    // rows of 20 mm; across, twenty columns of 10 mm; concentric passes at
    // 0.5, 1.5 ... 4.5 mm inside: 19 x 9, 17 x 7, 15 x 5, 13 x 3, 11 x 1.
    void fillPatternsBurnAsTheyShould_data()
    {
        // Each row gives the total burned length in mm, whether some run goes toward -X, whether
        // some run moves in Y, whether burning is relative raster, and the bounds of all burned
        // segments.
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<double>("length");
        QTest::addColumn<bool>("backward"); // some row runs toward -X
        QTest::addColumn<bool>("across");   // some burn runs along Y
        QTest::addColumn<bool>("rows");     // engraved as raster rows
        QTest::addColumn<QRectF>("bounds");

        // Rows run along the middle of each 1 mm line.
        const QRectF rows(10, 10.5, 20, 9);
        QTest::newRow("rows both ways") << "bothways" << 200.0 << true << false << true << rows;
        QTest::newRow("unknown value: both ways") << "spiral" << 200.0 << true << false << true << rows;
        QTest::newRow("one way") << "oneway" << 200.0 << false << false << true << rows;
        // Cross-hatch burns the ten 20 mm rows plus twenty 10 mm columns, 200 + 200 = 400 mm,
        // spanning the whole 10 mm height.
        QTest::newRow("cross-hatch") << "crosshatch" << 400.0 << true << true << true << QRectF(10, 10, 20, 10);
        // Concentric passes are absolute outlines with perimeters 2 x (19 + 9) = 56, 48, 40, 32
        // and 24 mm, 200 mm in total, inset half a millimetre.
        QTest::newRow("concentric passes") << "offset" << 2.0 * (28 + 24 + 20 + 16 + 12) << true << true << false
                                           << QRectF(10.5, 10.5, 19, 9);
    }

    void fillPatternsBurnAsTheyShould()
    {
        QFETCH(QString, pattern);
        QFETCH(double, length);
        QFETCH(bool, backward);
        QFETCH(bool, across);
        QFETCH(bool, rows);
        QFETCH(QRectF, bounds);

        const QString rect = QStringLiteral("<rect x=\"125\" y=\"125\" width=\"250\" height=\"125\" "
                                            "style=\"fill:#000\" %1 %2/>\n");
        JobRun run;
        QCOMPARE(run.make(design(rect.arg(parameters(1), QStringLiteral("lumacraft:fillPattern=\"%1\"").arg(pattern)))),
                 QString());
        const ScriboTest::BurnTrace trace = ScriboTest::traceJobText(lines(run.records));
        double burned = 0;
        bool sawBackward = false;
        bool sawAcross = false;
        QRectF all;
        for (const ScriboTest::BurnSegment &segment : trace.burned) {
            const QLineF &line = segment.line;
            burned += line.length();
            // Direction and axis are judged with a 1e-9 margin, so rounding noise does not count
            // as a backward or cross move.
            sawBackward = sawBackward || line.dx() < -1e-9;
            sawAcross = sawAcross || std::abs(line.dy()) > 1e-9;
            // Raster patterns must burn only with relative moves and the concentric pattern only
            // with absolute ones.
            QVERIFY2(segment.relative == rows, "burned by the wrong kind of move");
            all |= QRectF(line.p1(), line.p2()).normalized();
        }
        QVERIFY2(std::abs(burned - length) < 1e-3, qPrintable(QString::number(burned)));
        QCOMPARE(sawBackward, backward);
        QCOMPARE(sawAcross, across);
        QVERIFY2(std::abs(all.left() - bounds.left()) < 1e-3 && std::abs(all.top() - bounds.top()) < 1e-3
                     && std::abs(all.right() - bounds.right()) < 1e-3
                     && std::abs(all.bottom() - bounds.bottom()) < 1e-3,
                 qPrintable(QStringLiteral("%1 %2 %3 %4").arg(all.x()).arg(all.y()).arg(all.width()).arg(all.height())));

        // Rows both ways, however written, are the job every design had before.
        if (pattern == QLatin1String("bothways") || pattern == QLatin1String("spiral")) {
            // The explicit bothways value, and the unknown value that falls back to it, must give
            // a job line-for-line identical to one with no pattern attribute.
            JobRun plain;
            QCOMPARE(plain.make(design(rect.arg(parameters(1), QString()))), QString());
            QCOMPARE(lines(run.records), lines(plain.records));
        }
    }

    // Shapes that differ only in their pattern are engraved apart.
    void fillPatternSplitsRasterGroups()
    {
        JobRun run;
        // Same parameters at 1 mm spacing. One rect states oneway and the other has no pattern, so
        // they must land in two raster groups.
        QCOMPARE(run.make(design(QStringLiteral("<rect x=\"125\" y=\"125\" width=\"250\" height=\"125\" "
                                                "style=\"fill:#000\" %1 lumacraft:fillPattern=\"oneway\"/>\n"
                                                "<rect x=\"125\" y=\"500\" width=\"250\" height=\"125\" "
                                                "style=\"fill:#000\" %1/>\n")
                                     .arg(parameters(1)))),
                 QString());
        QCOMPARE(run.rasterGroups.size(), 2);
    }

    // ---- Kerf ----
    // Outer square 40 x 40 mm at (10, 10), inner 8 x 8 mm at (20, 20), each
    // its own element or both in one path; kerf 0.4 mm.
    void kerfMovesOutlinesOutAndHolesIn_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QRectF>("outer");
        QTest::addColumn<QRectF>("hole");

        // The outer square is 125..625 units (10..50 mm) and the inner one 250..350 units (20..28
        // mm). A kerf of 0.4 mm moves each outline half of that: outer outlines outward and holes
        // inward.
        const QString outer = QStringLiteral("<rect x=\"125\" y=\"125\" width=\"500\" height=\"500\" "
                                             "style=\"fill:none;stroke:#000\" %1 %2/>\n");
        const QString inner = QStringLiteral("<rect x=\"250\" y=\"250\" width=\"100\" height=\"100\" "
                                             "style=\"fill:none;stroke:#000\" %1 %2/>\n");
        const QString kerf = QStringLiteral("lumacraft:kerfWidth=\"0.4\"");
        QTest::newRow("two elements") << outer.arg(parameters(), kerf) + inner.arg(parameters(), kerf)
                                      << QRectF(9.8, 9.8, 40.4, 40.4) << QRectF(20.2, 20.2, 7.6, 7.6);
        // Both squares as subpaths of one path, which must be treated the same as separate
        // elements.
        QTest::newRow("one path") << QStringLiteral("<path d=\"M125,125 H625 V625 H125 Z M250,250 V350 H350 V250 Z\" "
                                                    "style=\"fill:none;stroke:#000\" %1 %2/>\n")
                                         .arg(parameters(), kerf)
                                  << QRectF(9.8, 9.8, 40.4, 40.4) << QRectF(20.2, 20.2, 7.6, 7.6);
        // Each outline uses its own kerf. Without one or with 0, the outer square stays on its
        // line while the hole still moves in by 0.2 mm.
        QTest::newRow("only the hole has a kerf")
            << outer.arg(parameters(), QString()) + inner.arg(parameters(), kerf) << QRectF(10, 10, 40, 40)
            << QRectF(20.2, 20.2, 7.6, 7.6);
        QTest::newRow("kerf 0") << outer.arg(parameters(), "lumacraft:kerfWidth=\"0\"") + inner.arg(parameters(), kerf)
                                << QRectF(10, 10, 40, 40) << QRectF(20.2, 20.2, 7.6, 7.6);
        // A kerf wider than the hole: the hole is still cut, on its line.
        QTest::newRow("kerf wider than the hole")
            << outer.arg(parameters(), "lumacraft:kerfWidth=\"10\"") + inner.arg(parameters(), "lumacraft:kerfWidth=\"10\"")
            << QRectF(5, 5, 50, 50) << QRectF(20, 20, 8, 8);
        // A kerf of 1e300 mm leaves the outer outline on its line instead of producing an unusable
        // offset.
        QTest::newRow("kerf beyond any beam")
            << outer.arg(parameters(), "lumacraft:kerfWidth=\"1e300\"") + inner.arg(parameters(), kerf)
            << QRectF(10, 10, 40, 40) << QRectF(20.2, 20.2, 7.6, 7.6);
    }

    void kerfMovesOutlinesOutAndHolesIn()
    {
        QFETCH(QString, body);
        QFETCH(QRectF, outer);
        QFETCH(QRectF, hole);
        JobRun run;
        QCOMPARE(run.make(design(body)), QString());
        const ScriboTest::BurnTrace trace = ScriboTest::traceJobText(lines(run.records));
        // Holes are cut first: split the cuts where they leave the hole's box.
        QRectF first;
        QRectF second;
        // Segments with both ends inside the hole's box (plus 0.001 mm) count as the hole's cut,
        // and everything else as the outer cut. The union of each group is then compared with the
        // expected rectangle.
        for (const ScriboTest::BurnSegment &segment : trace.burned) {
            const QRectF box = QRectF(segment.line.p1(), segment.line.p2()).normalized();
            const QRectF near = hole.adjusted(-1e-3, -1e-3, 1e-3, 1e-3);
            if (near.contains(segment.line.p1()) && near.contains(segment.line.p2()))
                first |= box;
            else
                second |= box;
        }
        auto same = [](const QRectF &a, const QRectF &b) {
            return std::abs(a.left() - b.left()) < 1e-3 && std::abs(a.top() - b.top()) < 1e-3
                && std::abs(a.right() - b.right()) < 1e-3 && std::abs(a.bottom() - b.bottom()) < 1e-3;
        };
        QVERIFY2(same(first, hole), qPrintable(QStringLiteral("%1 %2 %3 %4").arg(first.x()).arg(first.y()).arg(first.width()).arg(first.height())));
        QVERIFY2(same(second, outer), qPrintable(QStringLiteral("%1 %2 %3 %4").arg(second.x()).arg(second.y()).arg(second.width()).arg(second.height())));
    }

    // A grid of 15 x 15 squares (10 mm, each with a 4 mm square inside),
    // alone or all inside one frame: every outline finds the outlines around
    // it among hundreds, also the frame that spans the whole design.
    void kerfFindsEveryHoleAmongManyOutlines_data()
    {
        QTest::addColumn<bool>("framed");
        QTest::newRow("alone") << false;
        QTest::newRow("inside a frame") << true;
    }

    void kerfFindsEveryHoleAmongManyOutlines()
    {
        QFETCH(bool, framed);
        // A 15 x 15 grid, 450 outlines, or 451 with the frame.
        constexpr int Count = 15;
        // 12.5 design units per mm, the inverse of the 0.08 mm per unit used elsewhere.
        const double unitsPerMm = 12.5;
        const QString kerf = QStringLiteral("lumacraft:kerfWidth=\"0.4\"");
        const QString square = QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%3\" "
                                              "style=\"fill:none;stroke:#000\" %4 %5/>\n");
        // Squares start at 20 mm and repeat every 12 mm, leaving 2 mm gaps between 10 mm squares.
        auto left = [](int i) { return 20.0 + 12 * i; };
        QString body;
        // The frame starts at 10 mm and is (12 x 15 + 10) = 190 mm wide, reaching 200 mm, so it
        // encloses every square.
        if (framed)
            body += square.arg(10 * unitsPerMm).arg(10 * unitsPerMm).arg((12 * Count + 10) * unitsPerMm).arg(parameters(), kerf);
        for (int row = 0; row < Count; ++row) {
            for (int column = 0; column < Count; ++column) {
                body += square.arg(left(column) * unitsPerMm).arg(left(row) * unitsPerMm).arg(10 * unitsPerMm).arg(parameters(), kerf);
                body += square.arg((left(column) + 3) * unitsPerMm).arg((left(row) + 3) * unitsPerMm).arg(4 * unitsPerMm).arg(parameters(), kerf);
            }
        }
        JobRun run;
        QCOMPARE(run.make(design(body)), QString());
        const ScriboTest::BurnTrace trace = ScriboTest::traceJobText(lines(run.records));
        // The cuts of each square and of the square inside it, by where they lie.
        QVector<QRectF> outer(Count * Count), inner(Count * Count);
        for (const ScriboTest::BurnSegment &segment : trace.burned) {
            const QRectF box = QRectF(segment.line.p1(), segment.line.p2()).normalized();
            // Each segment is assigned to a grid cell by its centre, with cells starting at 19 mm.
            // The frame's edges lie at 10 or 200 mm, and floor((10 - 19) / 12) = -1 or floor((200
            // - 19) / 12) = 15, outside 0..14, so they are skipped.
            const int column = int(std::floor((box.center().x() - 19) / 12));
            const int row = int(std::floor((box.center().y() - 19) / 12));
            if (column < 0 || column >= Count || row < 0 || row >= Count)
                continue; // the frame
            // The 6 mm middle box of a cell holds the inner square even after a 0.2 mm offset
            // either way, so the inner and outer cuts of one cell are told apart.
            const QRectF middle(left(column) + 2, left(row) + 2, 6, 6);
            const bool inside = middle.contains(segment.line.p1()) && middle.contains(segment.line.p2());
            QRectF &extent = inside ? inner[row * Count + column] : outer[row * Count + column];
            extent |= box;
        }
        // Inside the frame a square is a hole and the square in it an island.
        const double out = framed ? -0.2 : 0.2;
        auto same = [](const QRectF &a, const QRectF &b) {
            return std::abs(a.left() - b.left()) < 1e-3 && std::abs(a.top() - b.top()) < 1e-3
                && std::abs(a.right() - b.right()) < 1e-3 && std::abs(a.bottom() - b.bottom()) < 1e-3;
        };
        for (int row = 0; row < Count; ++row) {
            for (int column = 0; column < Count; ++column) {
                const QRectF square(left(column), left(row), 10, 10);
                const QRectF island(left(column) + 3, left(row) + 3, 4, 4);
                QVERIFY2(same(outer.at(row * Count + column), square.adjusted(-out, -out, out, out)),
                         qPrintable(QStringLiteral("square %1, %2").arg(column).arg(row)));
                QVERIFY2(same(inner.at(row * Count + column), island.adjusted(out, out, -out, -out)),
                         qPrintable(QStringLiteral("inner square %1, %2").arg(column).arg(row)));
            }
        }
    }

    // No kerf, or one that is no width, cuts on the line: the job is the one
    // the design always made.
    void kerfAbsentOrNoWidthLeavesTheJob_data()
    {
        QTest::addColumn<QString>("value");
        // Zero, a negative width, text that is not a number and an empty value must all behave as
        // if no kerf were given.
        QTest::newRow("0") << "0";
        QTest::newRow("negative") << "-0.4";
        QTest::newRow("not a number") << "wide";
        QTest::newRow("empty") << "";
    }

    void kerfAbsentOrNoWidthLeavesTheJob()
    {
        QFETCH(QString, value);
        const QString shapes = QStringLiteral("<rect x=\"125\" y=\"125\" width=\"500\" height=\"500\" "
                                              "style=\"fill:none;stroke:#000\" %1 %2/>\n"
                                              "<ellipse cx=\"300\" cy=\"300\" rx=\"50\" ry=\"30\" "
                                              "style=\"fill:none;stroke:#000\" %1 %2/>\n");
        JobRun with;
        QCOMPARE(with.make(design(shapes.arg(parameters(), QStringLiteral("lumacraft:kerfWidth=\"%1\"").arg(value)))),
                 QString());
        JobRun without;
        QCOMPARE(without.make(design(shapes.arg(parameters(), QString()))), QString());
        // The ellipse is included along with the rect, so curved outlines are compared too. Equal
        // text means no offset step touched them.
        QCOMPARE(lines(with.records), lines(without.records));
    }

    // ---- Picture modes ----
    void dithersBurnAtTheLineSpacing_data()
    {
        QTest::addColumn<QString>("mode");
        // Every dithering mode named here, each run on the same flat grey picture.
        for (const char *mode : {"floyd", "jarvis", "stucki", "atkinson", "sierra", "bayer"})
            QTest::newRow(mode) << mode;
    }

    // A dithered picture burns dots of one line spacing at full power only,
    // and about as much of its area as the picture is dark.
    void dithersBurnAtTheLineSpacing()
    {
        QFETCH(QString, mode);
        // A 40 x 40 pixel picture filled with level 191, encoded as PNG into memory and embedded
        // as a data URI, so no file is read.
        QImage grey(40, 40, QImage::Format_Grayscale8);
        grey.fill(qRgb(191, 191, 191)); // a quarter dark
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        grey.save(&buffer, "png");
        const QString href = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
        JobRun run;
        // 250 design units at 0.5 mm spacing: 40 rows of 40 dots.
        QCOMPARE(run.make(design(imageElement(href, mode, 250, 250))), QString());
        const ScriboTest::BurnTrace trace = ScriboTest::traceJobText(lines(run.records));
        double burned = 0;
        for (const ScriboTest::BurnSegment &segment : trace.burned) {
            // Dithering emits only full-power dots. With full scale at 1000, no segment may burn
            // at another power or move in y.
            QCOMPARE(segment.power, 1000.0);
            QVERIFY(segment.line.dy() == 0);
            burned += segment.line.length();
        }
        // Each burned run is as long as its dots, one line spacing wide.
        const double area = burned * 0.5 / (20.0 * 20.0);
        QVERIFY2(area > 0.15 && area < 0.3, qPrintable(QString::number(area)));
    }

    // ---- Bad input ----
    void picturesOfEveryKind_data()
    {
        QTest::addColumn<QString>("href");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("burns"); // a real picture in an engraving mode leaves marks
        // Every picture file in the test data folder, in each of the supported formats, is tried
        // in each mode. At least one such file must exist so the test cannot pass empty.
        const QStringList files = QDir(ScriboTest::dataPath()).entryList(
            {QStringLiteral("*.png"), QStringLiteral("*.gif"), QStringLiteral("*.jpg"), QStringLiteral("*.bmp"),
             QStringLiteral("*.tiff")},
            QDir::Files, QDir::Name);
        QVERIFY(!files.isEmpty());
        for (const QString &file : files) {
            for (const char *mode : {"bw", "gray", "halftone", "", "unknown"})
                QTest::addRow("%s %s", qPrintable(file), mode)
                    << dataUri(ScriboTest::dataPath(file)) << mode << (qstrlen(mode) > 0 && qstrcmp(mode, "unknown") != 0);
        }
        // Broken sources in every engraving mode: a data URI the row names undecodable, an empty
        // href, and a path to a file that does not exist. None may burn or fail the job.
        for (const char *mode : {"bw", "gray", "halftone"}) {
            QTest::addRow("undecodable %s", mode) << "data:image/png;base64,AAAAbm90IGEgcGljdHVyZQ==" << mode << false;
            QTest::addRow("no data %s", mode) << "" << mode << false;
            QTest::addRow("file reference %s", mode) << "/nonexistent/picture.png" << mode << false;
        }
    }

    void picturesOfEveryKind()
    {
        QFETCH(QString, href);
        QFETCH(QString, mode);
        QFETCH(bool, burns);
        // Each picture is also placed at zero width, at a negative size and at 1e9 units. Every
        // size must still give a successful job framed by the exact header and footer.
        for (const QSizeF size : {QSizeF(150, 150), QSizeF(0, 150), QSizeF(-50, 20), QSizeF(1e9, 1e9)}) {
            JobRun run;
            QCOMPARE(run.make(design(imageElement(href, mode, size.width(), size.height()))), QString());
            QVERIFY(lines(run.records).mid(0, 6) == Header);
            QVERIFY(lines(run.records).mid(run.records.size() - 8) == Footer);
            // Burning is required only at the normal 150 x 150 size, where the picture sits well
            // inside the work area.
            if (burns && size == QSizeF(150, 150)) {
                const bool burned = std::any_of(run.records.cbegin(), run.records.cend(), [](const GCodeBuffer &r) {
                    return r.g() == 1 && r.s() > 0;
                });
                QVERIFY2(burned, "the picture was not engraved");
            }
        }
    }

    // A picture linked by a file path is burned from the design's folder,
    // as the canvas shows it; one that is missing or on a network is not
    // burned at all (the renderer would look in the working directory).
    void linkedPicturesComeFromTheDesignsFolder_data()
    {
        QTest::addColumn<QString>("href");
        QTest::addColumn<bool>("burns");
        QTest::addColumn<QString>("reported");
        // Relative names are looked up beside the design. A file URL with the folder path
        // substituted for %1 must work too. A name found only in the working directory, or a
        // network address, must not burn and must be reported.
        QTest::newRow("beside the design") << "tux.png" << true << "";
        QTest::newRow("file address") << "file://%1/tux.png" << true << "";
        QTest::newRow("missing") << "gone.png" << false << "linked file not found";
        QTest::newRow("only in the working directory") << "elsewhere.png" << false << "linked file not found";
        QTest::newRow("network") << "https://example.invalid/tux.png" << false << "not fetched";
    }

    void linkedPicturesComeFromTheDesignsFolder()
    {
        QFETCH(QString, href);
        QFETCH(bool, burns);
        QFETCH(QString, reported);
        // Two temporary folders: one plays the design's folder and holds tux.png, the other
        // becomes the working directory and holds elsewhere.png.
        QTemporaryDir folder;
        QTemporaryDir working;
        QVERIFY(QFile::copy(ScriboTest::dataPath("x-image__tux.png"), folder.filePath("tux.png")));
        QVERIFY(QFile::copy(ScriboTest::dataPath("x-image__tux.png"), working.filePath("elsewhere.png")));
        // The working directory is restored right after make and before any check, so a failed
        // check cannot leave other tests running in the temporary folder.
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(working.path()));
        JobRun run;
        run.settings.designFolder = folder.path();
        // Only the file-address row contains %1. The other hrefs pass through the replacement
        // unchanged.
        const QString failure = run.make(design(imageElement(QString(href).replace("%1", folder.path()), "bw")));
        QDir::setCurrent(before);
        QCOMPARE(failure, QString());
        QCOMPARE(burningMoves(run.records) > 0, burns);
        // The report's lines are joined into one text. Without an expected message, nothing about
        // an image may be reported.
        const QString lines = run.report.lines().join('\n');
        if (reported.isEmpty())
            QVERIFY2(!lines.contains("image ("), qPrintable(lines));
        else
            QVERIFY2(lines.contains(reported), qPrintable(lines));
    }

    // What a small file asks for is refused with a message before it is built.
    void jobsStayBounded_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("message");
        // Alternating curves run out to 3e6 units and back to 0, one more than MaxFlattenedPoints
        // / 10000 of them. Flattening them passes the point limit, so the job is refused with a
        // message mentioning points.
        QString curves = QStringLiteral("M0 0");
        for (int i = 0; i <= MaxFlattenedPoints / 10000; ++i)
            curves += i % 2 ? QStringLiteral(" C1e6 0 2e6 0 0 0") : QStringLiteral(" C1e6 0 2e6 0 3e6 0");
        QTest::newRow("one path of long curves")
            << QStringLiteral("<path d=\"%1\" style=\"fill:none;stroke:#000\" %2/>\n").arg(curves, parameters())
            << "points";
        // Circles of some 3 000 points, each cut 1 000 times: three of them
        // pass the job's record limit while each outline is within its own.
        QString circles;
        // Three circles of radius 7000 to 7002 units, each cut 1000 times. Each outline stays
        // within its own limit, but together they pass the job's record limit.
        for (int i = 0; i < 3; ++i)
            circles += QStringLiteral("<circle cx=\"900\" cy=\"900\" r=\"%1\" style=\"fill:none;stroke:#000\" %2/>\n")
                           .arg(7000 + i)
                           .arg(parameters(0.5, 100, 1000));
        QTest::newRow("records past the job's limit") << circles << "records";
    }

    void jobsStayBounded()
    {
        QFETCH(QString, body);
        QFETCH(QString, message);
        JobRun run;
        const QString failure = run.make(design(body));
        QVERIFY2(failure.contains(message), qPrintable(failure));
        // A refused job must also leave no partial records behind.
        QVERIFY(run.records.isEmpty());
    }

    void unusableSizesGiveAJobOrAMessage_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("job");
        const QString rect = QStringLiteral("<rect x=\"10\" y=\"10\" width=\"%1\" height=\"%2\" style=\"fill:%3\" %4/>");
        // Rows expecting a job must succeed with records: negative sizes, a zero or negative work
        // area, zero passes and a huge corner radius. Rows expecting a message must fail with
        // none: zero, negative or too-fine line spacing, and negative power.
        QTest::newRow("negative rect filled") << rect.arg(-100).arg(-50).arg("#000", parameters()) << 1875.0 << true;
        QTest::newRow("negative rect cut") << rect.arg(-100).arg(50).arg("none", parameters()) << 1875.0 << true;
        QTest::newRow("zero work area") << rect.arg(100).arg(50).arg("#000", parameters()) << 0.0 << true;
        QTest::newRow("negative work area") << rect.arg(100).arg(50).arg("#000", parameters()) << -10.0 << true;
        QTest::newRow("zero line spacing") << rect.arg(100).arg(50).arg("#000", parameters(0)) << 1875.0 << false;
        QTest::newRow("negative line spacing")
            << rect.arg(100).arg(50).arg("#000", parameters(-0.1)) << 1875.0 << false;
        // A line spacing of 0.0001 mm would need a raster picture too large to build, so it must
        // be refused.
        QTest::newRow("picture too large") << rect.arg(100).arg(50).arg("#000", parameters(0.0001)) << 1875.0
                                           << false;
        QTest::newRow("negative power")
            << rect.arg(100).arg(50).arg("#000", parameters(0.5, -20)) << 1875.0 << false;
        QTest::newRow("zero passes") << rect.arg(100).arg(50).arg("#000", parameters(0.5, 100, 0)) << 1875.0
                                     << true;
        QTest::newRow("huge radius") << QStringLiteral("<rect x=\"10\" y=\"10\" width=\"100\" height=\"50\" rx=\"1e300\" "
                                                       "ry=\"-5\" style=\"fill:none\"/>")
                                     << 1875.0 << true;
    }

    void unusableSizesGiveAJobOrAMessage()
    {
        QFETCH(QString, body);
        QFETCH(double, width);
        QFETCH(bool, job);
        JobRun run;
        // The width is used for both sides of the work area.
        const QString result = run.make(design(body, width, width));
        // A job and a message are exclusive. Success means an empty message and some records,
        // failure a message and none.
        QCOMPARE(result.isEmpty(), job);
        QCOMPARE(run.records.isEmpty(), !job);
    }

    // Shapes thousands of kilometres across are no design anyone burns, but a
    // file may hold them: the canvas and the job must end, with finite moves.
    void farCoordinatesEnd_data()
    {
        QTest::addColumn<QString>("body");
        const QString p = parameters();
        // Radii, positions and extents up to 1e308 design units, for outlines and fills, including
        // an arc whose radius is near the largest double.
        QTest::newRow("circle of radius 1e30") << QStringLiteral("<circle cx=\"10\" cy=\"10\" r=\"1e30\" style=\"fill:none\" %1/>").arg(p);
        QTest::newRow("filled circle at 1e25") << QStringLiteral("<circle cx=\"1e25\" cy=\"1e25\" r=\"1e20\" style=\"fill:#000\" %1/>").arg(p);
        QTest::newRow("ellipse 1e28 by 1") << QStringLiteral("<ellipse cx=\"0\" cy=\"0\" rx=\"1e28\" ry=\"1\" style=\"fill:none\" %1/>").arg(p);
        QTest::newRow("line to 1e30") << QStringLiteral("<line x1=\"0\" y1=\"0\" x2=\"1e30\" y2=\"1e30\" style=\"stroke:#000;fill:none\" %1/>").arg(p);
        QTest::newRow("cubic to 1e25") << QStringLiteral("<path d=\"M0 0 C 1e25 0 0 1e25 1e25 1e25 Z\" style=\"fill:none\" %1/>").arg(p);
        QTest::newRow("filled cubic to 1e20") << QStringLiteral("<path d=\"M0 0 C 1e20 0 0 1e20 1e20 1e20 Z\" style=\"fill:#000\" %1/>").arg(p);
        QTest::newRow("polygon at 1e30") << QStringLiteral("<polygon points=\"0,0 1e30,0 1e30,1e30\" style=\"fill:none\" %1/>").arg(p);
        QTest::newRow("rect 1e30 wide") << QStringLiteral("<rect x=\"0\" y=\"0\" width=\"1e30\" height=\"1e30\" rx=\"5\" style=\"fill:none\" %1/>").arg(p);
        QTest::newRow("filled rect 1e30 wide") << QStringLiteral("<rect x=\"0\" y=\"0\" width=\"1e30\" height=\"10\" style=\"fill:#000\" %1/>").arg(p);
        QTest::newRow("arc of radius 1e308") << QStringLiteral("<path d=\"M0 0 A1e308 1e308 0 1 1 20 0\" style=\"fill:none\" %1/>").arg(p);
    }

    void farCoordinatesEnd()
    {
        QFETCH(QString, body);
        // makeDesignJob takes a file path, so the design is written into a temporary folder first.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("far.svg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(design(body).toUtf8());
        file.close();

        const DesignJob made = makeDesignJob(path, 150, 150, readJobSettings(nullptr));
        // Such files may be refused, but not as unreadable. Records exist exactly when the outcome
        // is Made.
        QVERIFY(made.outcome != DesignJob::Outcome::Unreadable);
        QCOMPARE(made.job.records.isEmpty(), made.outcome != DesignJob::Outcome::Made);
        // Every coordinate, power and feed must be finite, so no infinity or NaN reaches the
        // G-code.
        for (const GCodeBuffer &record : qAsConst(made.job.records)) {
            QVERIFY(std::isfinite(record.x()) && std::isfinite(record.y()));
            QVERIFY(std::isfinite(record.s()) && std::isfinite(record.f()));
        }
    }

    void unreadableDesignTextIsRefused()
    {
        JobRun run;
        // Malformed XML with an unclosed element must give a failure message and no records.
        QVERIFY(!run.make(QStringLiteral("<svg><rect></svg>")).isEmpty());
        QVERIFY(run.records.isEmpty());
    }

    // The finest line spacing over a large filled area; the full 300 x 300 mm
    // case is measured in the benchmarks.
    void finestSpacingOnAFilledArea()
    {
        JobRun run;
        // A 60 mm square, 750 units at 12.5 per mm, with a matching work area.
        const double side = 60 * 12.5;
        QCOMPARE(run.make(design(QStringLiteral("<rect x=\"0\" y=\"0\" width=\"%1\" height=\"%1\" "
                                                      "style=\"fill:#000\" %2/>")
                                           .arg(side)
                                           .arg(parameters(0.02)),
                                       side, side)),
                 QString());
        // At 0.02 mm spacing, 60 / 0.02 = 3000 rows, and each row burns in a single G1.
        QCOMPARE(burningMoves(run.records), 3000);
    }

    // ---- The intermediate file ----
    void intermediateFileIsUtf8AndOptional()
    {
        // The intermediate SVG is expected in a subfolder of the user's documents location. The
        // folder, or a file of that name, is removed first so the test sees a freshly written
        // file.
        const QString folder =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/lumacraft");
        QDir(folder).removeRecursively();
        QFile::remove(folder);
        // The label holds non-ASCII characters, which must appear in the written log.svg when it
        // is read as UTF-8.
        const QString body = QStringLiteral("<rect x=\"125\" y=\"125\" width=\"100\" height=\"50\" "
                                            "style=\"fill:#000\" lumacraft:label=\"\u00e9\u4e2d\" %1/>")
                                 .arg(parameters());
        JobRun run;
        QCOMPARE(run.make(design(body)), QString());
        QFile written(folder + QStringLiteral("/log.svg"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(written.readAll()).contains(QStringLiteral("\u00e9\u4e2d")));
        written.close();
        const QList<GCodeBuffer> expected = run.records;

        // A folder that cannot be made: the job is the same.
        QDir(folder).removeRecursively();
        // An empty file takes the folder's name, so the folder cannot be created. The job must
        // still succeed and equal the first one line for line.
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QCOMPARE(run.make(design(body)), QString());
        QCOMPARE(lines(run.records), lines(expected));
        // Removes the blocking file so the documents location is left without it.
        QFile::remove(folder);
    }

    void sortItemKeepsRasterOrderAndFollowsNearestStart()
    {
        SortItemList list;
        // Builds a heap item with given start and end points. A raster item is marked by one
        // G-code record, a vector item by a path with one line.
        auto add = [&list](double sx, double sy, double ex, double ey, bool raster) {
            auto *item = new SortItem;
            item->startX = sx;
            item->startY = sy;
            item->endX = ex;
            item->endY = ey;
            if (raster)
                item->gcode.append(GCodeBuffer());
            else
                item->path.lineTo(1, 1);
            list.append(item);
            return item;
        };
        // Two raster items at the origin, then vectors starting at (500, 500), (10, 0) and (2e6,
        // 2e6), added far before near.
        SortItem *r1 = add(0, 0, 0, 0, true);
        SortItem *r2 = add(0, 0, 0, 0, true);
        SortItem *far = add(500, 500, 600, 600, false);
        SortItem *near = add(10, 0, 20, 0, false);
        SortItem *offPlane = add(2e6, 2e6, 2e6, 2e6, false);
        // The expected order keeps both raster items first in insertion order, then the vectors as
        // near, far and the one at 2e6 last.
        list.sortItem();
        QCOMPARE(list.list(), (QList<SortItem *>{r1, r2, near, far, offPlane}));
    }
};

// Runs the suite through the test environment's main macro. The moc output is included below
// because the class is declared in this source file.
SCRIBO_TEST_GUI_MAIN(TestJobAssembly)
#include "test_jobassembly.moc"
