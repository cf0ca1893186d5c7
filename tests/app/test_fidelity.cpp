// What the user sees is what the laser burns: every design in the fixture
// folder is drawn by an independent renderer (rsvg-convert) at the size the
// file declares, and compared with the burn moves of the job and with the
// canvas, all at the same scale.

#include "job/jobsettings.h"
#include "canvas/domtreeview.h"
#include "canvas/scene.h"
#include "common/burntrace.h"
#include "common/testenvironment.h"
#include "canvas/itemtypes.h"
#include "document/node.h"
#include "canvas/svgview.h"

#include <QDirIterator>
#include <QDomDocument>
#include <QGraphicsItem>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

// Pixels per millimetre of every picture compared.
constexpr double PixelsPerMm = 4;
// Millimetres per design unit of the scene, so 150 mm is 1875 units (150 / 0.08). It turns
// declared sizes into scene rectangles and, in the program's own files, a plain number into
// millimetres.
constexpr double MmPerUnit = 0.08;
// Tiny designs: this many differing pixels are always forgiven.
constexpr int PixelFloor = 6;

// The size a file declares, in millimetres, read here on its own so that the
// program's reading of it is checked, not repeated. SVG's rule: absolute
// units as CSS defines them, a plain number in CSS pixels (96 per inch), a
// side that is missing or a percentage from the viewBox's proportions, both
// missing the viewBox in CSS pixels. The program's own designs (they declare
// its namespace) count a plain number as design units.
QSizeF declaredSizeMm(const QString &file)
{
    QFile in(file);
    // A file that cannot be opened or parsed gives an empty size, which the test then rejects as
    // having no declared size.
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QDomDocument document;
    if (!document.setContent(&in))
        return {};
    const QDomElement root = document.documentElement();
    // The program's own designs are told apart only by the namespace declaration on the root
    // element; its value is not read.
    const bool own = root.attributes().contains(QStringLiteral("xmlns:lumacraft"));
    // A plain number is 0.08 mm in the program's own files and 25.4 / 96 (about 0.265 mm)
    // elsewhere. For example, width="400" is 32 mm in its own design and about 105.8 mm in any
    // other.
    const double plainMm = own ? MmPerUnit : 25.4 / 96;
    // Separators may be whitespace, commas or both. Only a box of exactly four numbers is used
    // below.
    const QStringList box = root.attribute(QStringLiteral("viewBox"))
                                .split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
    auto length = [&](const QString &name) -> double {
        // A number followed by an optional lowercase unit. Anything else, such as an uppercase
        // unit or trailing text, fails the match and counts as a missing side. The expression is
        // static, so it is built once.
        static const QRegularExpression pattern(QStringLiteral("^\\s*([-+0-9.eE]+)\\s*([a-z%]*)\\s*$"));
        const auto match = pattern.match(root.attribute(name));
        // A missing attribute is an empty string and fails the match. Both a missing side and a
        // percentage give 0, which lets the viewBox rule below supply that side.
        if (!match.hasMatch() || match.captured(2) == QLatin1String("%"))
            return 0;
        const double value = match.captured(1).toDouble();
        const QString unit = match.captured(2);
        const QMap<QString, double> mmPer{{"mm", 1},          {"cm", 10},         {"in", 25.4},
                                          {"pt", 25.4 / 72},  {"pc", 25.4 / 6},   {"px", 25.4 / 96}};
        // A unit not in the table falls back to the plain-number rule, as if no unit were given.
        // "2in" gives 50.8 mm and "3cm" gives 30 mm.
        return unit.isEmpty() ? value * plainMm : mmPer.value(unit, plainMm) * value;
    };
    double width = length(QStringLiteral("width"));
    double height = length(QStringLiteral("height"));
    // Without a four-number viewBox, a missing side stays 0, and the test reports that there is no
    // declared size.
    if (box.size() == 4) {
        const double boxWidth = box.at(2).toDouble();
        const double boxHeight = box.at(3).toDouble();
        // When both sides are missing, the viewBox is taken in plain units. A foreign file with
        // viewBox="0 0 40 40" becomes about 10.6 x 10.6 mm.
        if (width <= 0 && height <= 0) {
            width = boxWidth * plainMm;
            height = boxHeight * plainMm;
        } else if (width <= 0) {
            // One missing side keeps the viewBox's proportions. Height 100 mm with a 200 x 100 box
            // gives a width of 200 mm.
            width = height * boxWidth / boxHeight;
        } else if (height <= 0) {
            height = width * boxHeight / boxWidth;
        }
    }
    return QSizeF(width, height);
}

using Mask = QImage; // Format_Grayscale8: 0 marked, 255 not

// Every pixel starts at 255, meaning nothing is marked.
Mask emptyMask(const QSize &size)
{
    Mask mask(size, QImage::Format_Grayscale8);
    mask.fill(255);
    return mask;
}

// Any value other than 255 counts as marked. Callers keep x and y inside the mask.
bool marked(const Mask &mask, int x, int y)
{
    return mask.constScanLine(y)[x] != 255;
}

// Marks every pixel within one pixel of a marked one.
Mask dilated(const Mask &mask)
{
    // The widening goes into a separate image, so pixels marked in this pass do not spread again.
    // Each marked pixel marks its 3 x 3 neighbourhood.
    Mask out = emptyMask(mask.size());
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            if (!marked(mask, x, y))
                continue;
            // The neighbourhood is clamped at the borders, so edge pixels widen only inward.
            for (int yy = std::max(0, y - 1); yy <= std::min(mask.height() - 1, y + 1); ++yy) {
                uchar *line = out.scanLine(yy);
                for (int xx = std::max(0, x - 1); xx <= std::min(mask.width() - 1, x + 1); ++xx)
                    line[xx] = 0;
            }
        }
    }
    return out;
}

// Share of the pixels marked in `a` that `b` (widened by one pixel) does not
// mark; 0 when `a` marks nothing.
double shareOutside(const Mask &a, const Mask &b, int *count = nullptr)
{
    // Widening `b` forgives a one-pixel shift between two renderings of the same edge.
    const Mask wide = dilated(b);
    qint64 total = 0;
    qint64 outside = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (!marked(a, x, y))
                continue;
            ++total;
            if (!marked(wide, x, y))
                ++outside;
        }
    }
    // The count is the number of pixels marked in `a`, reported even when the share below is
    // forced to 0.
    if (count)
        *count = int(total);
    // Up to PixelFloor outside pixels give 0 whatever the total: 6 of 10 gives 0, but 7 of 10
    // gives 0.7. An empty `a` also lands here, which avoids dividing by zero.
    if (outside <= PixelFloor)
        return 0.0;
    return double(outside) / double(total);
}

// Anything visibly not white over a white sheet counts as painted.
Mask paintedMask(const QImage &picture)
{
    // Converting to ARGB32 lets every pixel be read as one QRgb, whatever format the loaded
    // picture has.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    Mask mask = emptyMask(argb.size());
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb p = line[x];
            const double alpha = qAlpha(p) / 255.0;
            // Grey is the pixel composited over white: luma weights times alpha, plus white for
            // the uncovered share. Pure red at half opacity gives 76.2 * 0.5 + 127.5 = 165.6,
            // which counts as painted. A fully transparent pixel gives 255.
            const double grey = (0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p)) * alpha + 255 * (1 - alpha);
            // The 250 cut-off leaves near-white fringes and the faintest tones unpainted. The same
            // cut-off is used for the canvas.
            if (grey < 250)
                mask.scanLine(y)[x] = 0;
        }
    }
    return mask;
}

// Returns a null image and sets `error` on failure, so `error` must point to a string.
QImage referencePicture(const QString &file, const QSize &size, QString *error)
{
    // A folder of its own: suites of other clones may run at the same time.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        *error = folder.errorString();
        return {};
    }
    const QString out = folder.filePath(QStringLiteral("reference.png"));
    QProcess rsvg;
    rsvg.start(QStringLiteral("rsvg-convert"), {QStringLiteral("--width"), QString::number(size.width()),
                                                 QStringLiteral("--height"), QString::number(size.height()),
                                                 QStringLiteral("--format"), QStringLiteral("png"),
                                                 QStringLiteral("--output"), out, file});
    // This waits up to two minutes. A timeout, a failed start or a nonzero exit all report the
    // tool's error output.
    if (!rsvg.waitForFinished(120000) || rsvg.exitCode() != 0) {
        *error = QString::fromLocal8Bit(rsvg.readAllStandardError());
        return {};
    }
    // The picture is read here, before the temporary folder is removed as it goes out of scope.
    return QImage(out);
}

// Raster rows burn a track as wide as the line spacing: the distance to the
// neighbouring parallel row. Cuts are drawn one pixel wide.
Mask burnedMask(const ScriboTest::BurnTrace &trace, const QSize &size)
{
    // Job coordinates are in millimetres. Scaling by PixelsPerMm puts them on the same pixels as
    // the reference, so 10 mm lands at 40 px.
    Mask mask = emptyMask(size);
    QPainter painter(&mask);
    // Without antialiasing, every pixel the pen touches is fully black, so the mask stays
    // two-valued.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.scale(PixelsPerMm, PixelsPerMm);
    const QList<ScriboTest::BurnSegment> &segments = trace.burned;
    // The previous raster row, used to measure the spacing of the next parallel row.
    QLineF lastRow;
    double spacing = 0;
    for (const ScriboTest::BurnSegment &segment : segments) {
        // In QPainter, a pen of width 0 is cosmetic: one pixel wide at any scale.
        double width = 0; // cosmetic: one pixel
        // Only relative segments are treated as raster rows and drawn with the measured spacing as
        // their width. All others are drawn as hairline cuts.
        if (segment.relative) {
            const QLineF &line = segment.line;
            // Rows count as parallel when the sine of the angle between them is below 1e-3. Rows
            // running in opposite directions also pass, since sin 180° is 0.
            if (!lastRow.isNull() && std::abs(std::sin(qDegreesToRadians(line.angleTo(lastRow)))) < 1e-3) {
                // Distance of this row from the last one, across the rows.
                const QPointF d = line.p1() - lastRow.p1();
                // The perpendicular distance is the cross product of the offset with the last
                // row's direction, divided by that row's length. A last row from (0,0) to (10,0)
                // and a row starting at (0,0.1) give |0 * 0 − 0.1 * 10| / 10 = 0.1 mm, a 0.4 px
                // pen.
                const double across = std::abs(d.x() * lastRow.dy() - d.y() * lastRow.dx()) / lastRow.length();
                // A row on the same line (distance near 0) or 2 mm or more away leaves the
                // previous spacing. Until a first spacing is measured it is 0, so the first row is
                // drawn as a hairline.
                if (across > 1e-6 && across < 2)
                    spacing = across;
            }
            lastRow = line;
            width = spacing;
        }
        // FlatCap stops rows from reaching past their ends by half their width.
        painter.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(segment.line);
    }
    return mask;
}

// Writes the pictures a file is compared with, for a person to look at.
void keepForInspection(const QString &name, const QImage &reference, const Mask &burned, const Mask &canvas)
{
    // Nothing is written unless this environment variable names a folder.
    const QString folder = qEnvironmentVariable("SCRIBO_FIDELITY_PICTURES");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    // Slashes in row names become underscores, so every file lands in one folder. "jobs/text.svg"
    // becomes "jobs_text.svg.reference.png" and its siblings.
    const QString stem = folder + QLatin1Char('/') + QString(name).replace(QLatin1Char('/'), QLatin1Char('_'));
    reference.save(stem + QStringLiteral(".reference.png"));
    burned.save(stem + QStringLiteral(".job.png"));
    canvas.save(stem + QStringLiteral(".canvas.png"));
}

// The canvas's own painting of the design: the scene drawn with and without
// its items, the differing pixels being the design (the work area's grid
// and frame are background).
Mask canvasMask(SVGView &view, const QSize &size, const QSizeF &sizeMm)
{
    Scene *scene = view.getScene();
    // The declared size in scene units: 40 mm is 500 units. It is rendered into `size` pixels,
    // which places it at PixelsPerMm like the other masks.
    const QRectF source(0, 0, sizeMm.width() / MmPerUnit, sizeMm.height() / MmPerUnit);
    auto draw = [&]() {
        QImage picture(size, QImage::Format_ARGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // IgnoreAspectRatio maps the scene rectangle exactly onto the picture, matching how the
        // reference is drawn at the given width and height.
        scene->render(&painter, QRectF(QPointF(0, 0), QSizeF(size)), source, Qt::IgnoreAspectRatio);
        return picture;
    };
    const QImage with = draw();
    QList<QGraphicsItem *> shown;
    // Only visible top-level items are hidden, and their children go with them. The list records
    // exactly which were hidden, so only those are shown again.
    for (QGraphicsItem *item : scene->items()) {
        if (!item->parentItem() && item->isVisible()) {
            item->setVisible(false);
            shown.append(item);
        }
    }
    const QImage without = draw();
    // The scene is restored to how it was before the job is generated from it afterwards.
    for (QGraphicsItem *item : shown)
        item->setVisible(true);
    Mask mask = emptyMask(size);
    for (int y = 0; y < size.height(); ++y) {
        const QRgb *a = reinterpret_cast<const QRgb *>(with.constScanLine(y));
        const QRgb *b = reinterpret_cast<const QRgb *>(without.constScanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // A pixel belongs to the design when hiding the items changed it and it is darker than
            // near-white. Background pixels the items do not cover stay the same in both
            // renderings.
            if (a[x] != b[x] && qGray(a[x]) < 250)
                mask.scanLine(y)[x] = 0;
        }
    }
    return mask;
}

// Upper bounds on the four shares measured per file, as fractions from 0 to 1. `why` is printed
// when it is not empty.
struct Limits
{
    double jobOutside;
    double jobMissed;
    double canvasOutside;
    double canvasMissed;
    const char *why;
};

// The differences each file may still show, and why. Anything not listed
// must agree to within the default. Lower a limit whenever a mend lowers
// what a file shows; never raise one to hide a fault.
const Limits DefaultLimits{0.02, 0.02, 0.02, 0.02, ""};

// Keys are row names: paths relative to the data folder, with "/" before any subfolder. A limit of
// 1.0 allows any share.
QMap<QString, Limits> knownDifferences()
{
    return {
        {"inkscape-examples__i18n.svg",
         {0.45, 0.38, 0.44, 0.34,
          "the reference draws no text on a path (the program does, each of the texts sharing one path where its "
          "own transform places it) and draws glyphs missing from the installed fonts as boxes holding their code, "
          "the program as empty boxes"}},
        {"inkscape-examples__gradient.svg",
         {0.02, 0.15, 0.02, 0.02,
          "tones burn as halftone dots, and the lightest (grey 231 and above) as none, where the reference still "
          "paints"}},
        {"inkscape-tutorials__tutorial-shapes.svg",
         {0.05, 0.48, 0.11, 0.02,
          "the job's renderer draws the pattern fill and the clipped gradient otherwise, and light tones (many shapes "
          "here are 11 % to 20 % opaque) burn as sparse halftone dots or none"}},
        {"style-inheritance.svg",
         {0.02, 1.0, 0.02, 0.02,
          "its texts stand above the sheet; the sliver of 14 pixels left, red at half opacity, burns as halftone dots, "
          "none of which falls inside it"}},
        {"toned-fills.svg",
         {0.02, 0.40, 0.02, 0.20,
          "light tones burn as sparse halftone dots or none: the lighter part of the faint gradient burns nothing, the "
          "transparent glow about a quarter of its dots"}},
        {"jobs/image-bw.svg",
         {0.02, 0.45, 0.02, 0.45, "the picture is thresholded in black-and-white mode, and shown so"}},
        {"jobs/image-halftone.svg", {0.02, 0.34, 0.02, 0.5, "the picture is burned (and shown) as halftone dots"}},
        {"jobs/image-atkinson.svg", {0.02, 0.6, 0.02, 0.6, "the picture is burned (and shown) as dither dots"}},
        {"jobs/image-bayer.svg", {0.02, 0.6, 0.02, 0.6, "the picture is burned (and shown) as dither dots"}},
        {"jobs/image-floyd.svg", {0.02, 0.6, 0.02, 0.6, "the picture is burned (and shown) as dither dots"}},
        {"jobs/image-jarvis.svg", {0.02, 0.6, 0.02, 0.6, "the picture is burned (and shown) as dither dots"}},
        {"jobs/image-sierra.svg", {0.02, 0.6, 0.02, 0.6, "the picture is burned (and shown) as dither dots"}},
        {"jobs/image-stucki.svg", {0.02, 0.6, 0.02, 0.6, "the picture is burned (and shown) as dither dots"}},

        {"jobs/text.svg",
         {0.62, 0.02, 0.02, 0.02, "the program's own text without fill or stroke is cut though nothing shows it"}},
        {"svg2gcode__shapes.svg", {0.02, 0.11, 0.02, 0.05, "stroke widths are cut as single lines"}},
    };
}



} // namespace

class TestFidelity : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Failing here stops the whole suite at once when the reference renderer is absent.
        if (QStandardPaths::findExecutable(QStringLiteral("rsvg-convert")).isEmpty())
            QFAIL("rsvg-convert is missing; tools/setup.sh installs it (librsvg2-bin)");
    }

    void designsBurnWhatTheyShow_data()
    {
        QTest::addColumn<QString>("file");
        // Every .svg under the data folder, subfolders included. They are sorted so the rows keep
        // a stable order.
        QDirIterator it(ScriboTest::dataPath(), {QStringLiteral("*.svg")}, QDir::Files, QDirIterator::Subdirectories);
        QStringList files;
        while (it.hasNext())
            files.append(it.next());
        files.sort();
        // Guards against a wrong data path leaving the suite with few or no rows to pass.
        QVERIFY(files.size() >= 10);
        for (const QString &file : files)
            QTest::newRow(qPrintable(QDir(ScriboTest::dataPath()).relativeFilePath(file))) << file;
    }

    // Compares three pictures of one file: the reference rendering, the job's burn moves, and the
    // canvas.
    void designsBurnWhatTheyShow()
    {
        QFETCH(QString, file);
        const QString name = QDir(ScriboTest::dataPath()).relativeFilePath(file);
        const QSizeF sizeMm = declaredSizeMm(file);
        QVERIFY2(sizeMm.width() > 0 && sizeMm.height() > 0, "no declared size");
        // Pixel size is the declared millimetres times PixelsPerMm, at least 1 each way. A 40 x 25
        // mm design gives 160 x 100 px.
        const QSize size(qMax(1, qRound(sizeMm.width() * PixelsPerMm)), qMax(1, qRound(sizeMm.height() * PixelsPerMm)));

        QString error;
        const QImage reference = referencePicture(file, size, &error);
        QVERIFY2(!reference.isNull(), qPrintable(error));
        const Mask painted = paintedMask(reference);

        SVGView view;
        view.getScene()->defaultParameters = itemPanelDefaults(nullptr);
        // A poster is engraved at a poster's line spacing: its tones in fine
        // dots at the finest spacing would need more records than a job holds.
        if (std::max(sizeMm.width(), sizeMm.height()) > 400)
            view.getScene()->defaultParameters.scanAccuracy = 0.1;
        view.paintPower = 1000;
        view.paintSpeed = 12000;
        // A work area that holds the whole design, so that nothing is left
        // out of the job for lying beyond the machine's reach.
        view.setSvgSceneBound(std::max(150.0, std::ceil(sizeMm.width())) / MmPerUnit,
                              std::max(150.0, std::ceil(sizeMm.height())) / MmPerUnit);
        // The design is loaded after the defaults and work area are set, so its items use them.
        QVERIFY(view.load(file));
        {
            // The element tree is built and fully expanded as the window's is. Its own scope ends
            // it before the scene is drawn.
            DomTreeView walk(QSize(256, 256));
            walk.setView(&view);
            walk.expandAll();
        }
        // The canvas is captured before generateJob runs on the same view.
        const Mask canvas = canvasMask(view, size, sizeMm);
        const QString failure = view.generateJob();
        // The job's records are traced into burn segments in millimetres and drawn at the
        // reference's size.
        const Mask burned = burnedMask(ScriboTest::traceJob(view.mGcode), size);

        keepForInspection(name, reference, burned, canvas);

        int paintedCount = 0, burnedCount = 0, canvasCount = 0;
        // "Missed" is the share of painted pixels with no burn near them; "outside" is the
        // reverse. Each pixel count is taken once, and the canvas-missed share does not recount
        // painted pixels.
        const double jobMissed = shareOutside(painted, burned, &paintedCount);
        const double jobOutside = shareOutside(burned, painted, &burnedCount);
        const double canvasMissed = shareOutside(painted, canvas);
        const double canvasOutside = shareOutside(canvas, painted, &canvasCount);
        qInfo().noquote() << QStringLiteral("%1 (%2 x %3 mm): job burns outside %4 %, misses %5 %; canvas paints "
                                            "outside %6 %, misses %7 % (painted %8 px, burned %9 px, canvas %10 px)%11")
                                 .arg(name)
                                 .arg(sizeMm.width(), 0, 'f', 1)
                                 .arg(sizeMm.height(), 0, 'f', 1)
                                 .arg(100 * jobOutside, 0, 'f', 1)
                                 .arg(100 * jobMissed, 0, 'f', 1)
                                 .arg(100 * canvasOutside, 0, 'f', 1)
                                 .arg(100 * canvasMissed, 0, 'f', 1)
                                 .arg(paintedCount)
                                 .arg(burnedCount)
                                 .arg(canvasCount)
                                 .arg(failure.isEmpty() ? QString() : QStringLiteral("; no job: ") + failure);

        // A file not listed gets 2 % for all four shares.
        const Limits limits = knownDifferences().value(name, DefaultLimits);
        // The default's `why` is empty, so testing its first character skips the note.
        if (*limits.why)
            qInfo("still differs: %s", limits.why);
        QVERIFY2(jobOutside <= limits.jobOutside, qPrintable(QStringLiteral("job burns outside the picture")));
        QVERIFY2(jobMissed <= limits.jobMissed, qPrintable(QStringLiteral("job leaves painted area unburned")));
        QVERIFY2(canvasOutside <= limits.canvasOutside, qPrintable(QStringLiteral("canvas paints outside the picture")));
        QVERIFY2(canvasMissed <= limits.canvasMissed, qPrintable(QStringLiteral("canvas leaves painted area out")));
    }

    // Canvas and job decide alike whether a shape's fill is engraved: the
    // canvas shows a fill exactly when the job burns raster rows for it.
    void canvasAndJobAgreeOnFill_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("shape");
        QTest::addColumn<bool>("filled");
        const QString stroke = QStringLiteral(" stroke=\"#000\"");
        // Every shape carries a black stroke, as an attribute or in its style, so the job has it
        // to cut whether or not the fill is engraved.
        QTest::newRow("fill attribute") << QString() << "fill=\"#333\"" + stroke << true;
        QTest::newRow("fill in style") << QString() << "style=\"fill:#333;stroke:#000\"" << true;
        QTest::newRow("style over attribute") << QString() << "fill=\"#333\" style=\"fill:none;stroke:#000\"" << false;
        QTest::newRow("from an ancestor") << "fill=\"#333\"" << stroke << true;
        QTest::newRow("none from an ancestor") << "fill=\"none\"" << stroke << false;
        QTest::newRow("none") << QString() << "fill=\"none\"" + stroke << false;
        QTest::newRow("initial black") << QString() << stroke << true;
        QTest::newRow("currentColor with color") << QString() << "color=\"#333\" fill=\"currentColor\"" + stroke << true;
        QTest::newRow("currentColor, inherited color") << "color=\"#333\"" << "fill=\"currentColor\"" + stroke << true;
        // The group's fill="none" does not reach currentColor, which takes the color property.
        // With no color set anywhere, it is black, so the fill is engraved.
        QTest::newRow("currentColor without color") << "fill=\"none\"" << "fill=\"currentColor\"" + stroke << true;
        QTest::newRow("inherit under none") << "fill=\"none\"" << "fill=\"inherit\"" + stroke << false;
        QTest::newRow("inherit under a colour") << "fill=\"#333\"" << "style=\"fill:inherit;stroke:#000\"" << true;
        // An unrecognised paint is expected to act like the inherited fill: not engraved under
        // none, engraved under a colour.
        QTest::newRow("unknown paint under none") << "fill=\"none\"" << "fill=\"glitter\"" + stroke << false;
        QTest::newRow("unknown paint under a colour") << "fill=\"#333\"" << "fill=\"glitter\"" + stroke << true;
        QTest::newRow("gradient") << "fill=\"none\"" << "fill=\"url(#shade)\"" + stroke << true;
        // A gradient with no stops is expected to be neither shown nor engraved, even where the
        // inherited fill is the initial black.
        QTest::newRow("gradient without stops") << QString() << "fill=\"url(#bare)\"" + stroke << false;
        QTest::newRow("reference to nothing under none") << "fill=\"none\"" << "fill=\"url(#nothing)\"" + stroke << false;
    }

    void canvasAndJobAgreeOnFill()
    {
        QFETCH(QString, group);
        QFETCH(QString, shape);
        QFETCH(bool, filled);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString file = folder.filePath(QStringLiteral("paint.svg"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // 400 x 400 plain units with no viewBox. %1 takes the group's attributes and %2 the
        // shape's. "shade" has two stops and "bare" has none.
        out.write(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"400\">"
                                 "<defs><linearGradient id=\"shade\"><stop offset=\"0\" stop-color=\"#000\"/>"
                                 "<stop offset=\"1\" stop-color=\"#666\"/></linearGradient><linearGradient id=\"bare\"/></defs>"
                                 "<g %1><rect id=\"shape\" x=\"50\" y=\"50\" width=\"200\" height=\"100\" %2/></g>"
                                 "</svg>")
                      .arg(group, shape)
                      .toUtf8());
        out.close();

        SVGView view;
        view.getScene()->defaultParameters = itemPanelDefaults(nullptr);
        view.paintPower = 1000;
        view.paintSpeed = 12000;
        QVERIFY(view.load(file));
        {
            DomTreeView walk(QSize(256, 256));
            walk.setView(&view);
            walk.expandAll();
        }
        // The item whose element has id "shape" is found by scanning the scene. If it is not a
        // shape item, the cast gives null and the check below fails.
        const QAbstractGraphicsShapeItem *item = nullptr;
        for (QGraphicsItem *candidate : view.getScene()->items()) {
            const Node *node = itemNode(candidate);
            if (node && node->domElem().attribute(QStringLiteral("id")) == QLatin1String("shape"))
                item = dynamic_cast<const QAbstractGraphicsShapeItem *>(candidate);
        }
        QVERIFY(item);
        // "Shown" means the item has a brush with a style and a colour that is not fully
        // transparent.
        const bool shown = item->brush().style() != Qt::NoBrush && item->brush().color().alpha() > 0;

        QCOMPARE(view.generateJob(), QString());
        bool engraved = false;
        // Any relative (raster) segment means the fill was engraved. The stroke alone gives only
        // cuts.
        for (const ScriboTest::BurnSegment &segment : ScriboTest::traceJob(view.mGcode).burned)
            engraved = engraved || segment.relative;
        QCOMPARE(shown, filled);
        QCOMPARE(engraved, filled);
    }

    // A fill that is not one flat opaque colour is shown as it burns: the
    // canvas, drawn at one pixel per design unit, darkens about the share of
    // the shape that the job's raster rows burn, and a flat colour is shown
    // and burned solid.
    void canvasShowsTonedFillsAsTheyBurn_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<double>("least");
        QTest::addColumn<double>("most");
        // Each row gives the least and most share of the probe expected both shown and burned. The
        // upper bound of 1.01 leaves room for rows just past the probe's edge.
        QTest::newRow("flat grey") << "<rect x=\"10\" y=\"10\" width=\"20\" height=\"20\" fill=\"#888\"/>" << 0.97 << 1.01;
        // The item panel's mark for an engraved fill burns solid, so it shows whole.
        QTest::newRow("engraving mark")
            << "<rect x=\"10\" y=\"10\" width=\"20\" height=\"20\" fill=\"#80000000\"/>" << 0.97 << 1.01;
        QTest::newRow("25 % transparent glow")
            << "<rect x=\"10\" y=\"10\" width=\"20\" height=\"20\" fill=\"#000\" fill-opacity=\"0.25\"/>" << 0.15 << 0.4;
        QTest::newRow("group opacity")
            << "<g opacity=\"0.25\"><rect x=\"10\" y=\"10\" width=\"20\" height=\"20\" fill=\"#000\"/></g>" << 0.15 << 0.4;
        QTest::newRow("faint gradient")
            << "<rect x=\"10\" y=\"10\" width=\"20\" height=\"20\" fill=\"url(#faint)\"/>" << 0.0 << 0.1;
        QTest::newRow("black to white gradient")
            << "<rect x=\"10\" y=\"10\" width=\"20\" height=\"20\" fill=\"url(#shade)\" stroke=\"#000\" "
               "stroke-opacity=\"0.5\"/>"
            << 0.3 << 0.7;
    }

    void canvasShowsTonedFillsAsTheyBurn()
    {
        QFETCH(QString, shape);
        QFETCH(double, least);
        QFETCH(double, most);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString file = folder.filePath(QStringLiteral("toned.svg"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // A 40 mm square with viewBox 0 0 40 40, so one file unit is one millimetre. Every shape
        // is the 20 x 20 mm square at (10, 10).
        out.write(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40mm\" height=\"40mm\" "
                                 "viewBox=\"0 0 40 40\"><defs><linearGradient id=\"faint\"><stop offset=\"0\" "
                                 "stop-color=\"#fff\"/><stop offset=\"1\" stop-color=\"#e0e0e0\"/></linearGradient>"
                                 "<linearGradient id=\"shade\"><stop offset=\"0\" stop-color=\"#000\"/>"
                                 "<stop offset=\"1\" stop-color=\"#fff\"/></linearGradient></defs>%1</svg>")
                      .arg(shape)
                      .toUtf8());
        out.close();

        SVGView view;
        view.getScene()->defaultParameters = itemPanelDefaults(nullptr);
        view.paintPower = 1000;
        view.paintSpeed = 12000;
        QVERIFY(view.load(file));
        {
            DomTreeView walk(QSize(256, 256));
            walk.setView(&view);
            walk.expandAll();
        }
        // Inside the square, clear of its edges, in millimetres.
        const QRectF probe(11, 11, 18, 18);
        // The probe in scene units at one pixel per unit: 11 / 0.08 = 137.5, rounded to 138, and
        // 18 / 0.08 = 225, so the picture is 225 x 225.
        const QRect pixels(qRound(probe.x() / MmPerUnit), qRound(probe.y() / MmPerUnit),
                           qRound(probe.width() / MmPerUnit), qRound(probe.height() / MmPerUnit));
        QImage picture(pixels.size(), QImage::Format_ARGB32);
        picture.fill(Qt::white);
        {
            QPainter painter(&picture);
            // The probe's scene rectangle is drawn one unit to one pixel onto a white picture. No
            // antialiasing is set here.
            view.getScene()->render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels.size())), QRectF(pixels),
                                    Qt::IgnoreAspectRatio);
        }
        qint64 dark = 0;
        for (int y = 0; y < picture.height(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                dark += qGray(line[x]) < 250 ? 1 : 0;
        }
        const double shown = double(dark) / (double(picture.width()) * picture.height());

        QCOMPARE(view.generateJob(), QString());
        const ScriboTest::BurnTrace trace = ScriboTest::traceJob(view.mGcode);
        // Raster rows are as wide as the spacing between them.
        QList<double> rows;
        // Row heights collected to estimate the spacing that gives each row its width.
        for (const ScriboTest::BurnSegment &segment : trace.burned) {
            if (segment.relative)
                rows.append(segment.line.y1());
        }
        // Sorting and removing duplicates leaves one height per row, even when a row is split into
        // several segments.
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        QVERIFY(rows.size() > 1);
        // Mean spacing over the whole job. Rows from 10.0 to 30.0 mm with 201 distinct heights
        // give 20 / 200 = 0.1 mm. The check before it ensures the division is not by zero.
        const double spacing = (rows.last() - rows.first()) / (rows.size() - 1);
        double burnedArea = 0;
        for (const ScriboTest::BurnSegment &segment : trace.burned) {
            const double y = segment.line.y1();
            // Only raster rows whose height lies inside the probe count, and each is clipped to
            // the probe's width below.
            if (!segment.relative || y < probe.top() || y > probe.bottom())
                continue;
            const double from = std::max(probe.left(), std::min(segment.line.x1(), segment.line.x2()));
            const double to = std::min(probe.right(), std::max(segment.line.x1(), segment.line.x2()));
            // The clipped length times the spacing is the area that row burns inside the probe.
            burnedArea += std::max(0.0, to - from) * spacing;
        }
        // The burned share of the probe. A solid fill with rows every 0.1 mm from 11 to 29 mm has
        // 181 rows: 181 * 18 * 0.1 / 324 ≈ 1.006.
        const double burned = burnedArea / (probe.width() * probe.height());
        const QString figures = QStringLiteral("shown %1, burned %2").arg(shown).arg(burned);
        QVERIFY2(shown >= least && shown <= most, qPrintable(figures));
        QVERIFY2(burned >= least && burned <= most, qPrintable(figures));
        // Both figures must lie in the row's range and also within 0.1 of each other, so the
        // canvas tracks the burn closely.
        QVERIFY2(std::abs(shown - burned) < 0.1, qPrintable(figures));
    }
};

SCRIBO_TEST_MAIN(TestFidelity)
#include "test_fidelity.moc"
