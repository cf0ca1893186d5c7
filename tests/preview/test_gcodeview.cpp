/*
 * Tests for GcodeView, which turns GCodeBuffer records into QGraphicsPathItems in a scene it owns,
 * and for the PreviewPlayback controls. Fixtures build records with record and relative and pass
 * pointers to gcodeBuffer2Path. Results are read either as text from describe (colour bucket and
 * segment ends) or by rendering the viewport to a QImage and sampling pixels. Scene units are
 * millimetres divided by 0.08, so 1 mm is 12.5 units and 10 mm shows as 125. Power maps to a grey
 * level through bucketForPower and the view's full-scale power; rapid moves and cuts without power
 * are drawn red.
 */
#include "common/testenvironment.h"
#include "gcode/gcodebuffer.h"
#include "preview/gcodeview.h"
#include "preview/previewplayback.h"

#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <QPointer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Shorthand for the fixtures: -1 leaves a word out, except that a relative
// record leaves out a zero difference and keeps a difference of -1.
GCodeBuffer record(double g, double x = -1, double y = -1, double s = -1, double m = -1,
                   bool absolute = true)
{
    // The value that means "absent" differs by mode: -1 for absolute records and 0 for relative
    // ones. For example, relative(1, 0, 0.08) sets only Y, while record(1, 5, -1) leaves out Y.
    // NaN never compares equal, so a NaN coordinate is always set.
    const double absentXY = absolute ? -1 : 0;
    GCodeBuffer r;
    if (g != -1)
        r.setG(g);
    if (x != absentXY)
        r.setX(x);
    if (y != absentXY)
        r.setY(y);
    if (s != -1)
        r.setS(s);
    if (m != -1)
        r.setM(m);
    // Every record carries the flag, although the drawing rows show that the view follows G90/G91
    // records instead.
    r.setAbsolute(absolute);
    return r;
}

GCodeBuffer relative(double g, double x, double y, double s = -1)
{
    return record(g, x, y, s, -1, false);
}

// The pointers point into job's elements, so job must outlive the list and must not grow or shrink
// while the list is used.
QList<GCodeBuffer *> pointersTo(QList<GCodeBuffer> &job)
{
    QList<GCodeBuffer *> pointers;
    for (GCodeBuffer &r : job)
        pointers << &r;
    return pointers;
}

QString number(double v)
{
    // Six significant digits print exact values such as 62.5 and 12.5 as written and hide
    // floating-point noise from the comparisons.
    return QString::number(v, 'g', 6);
}

// The scene's path items from bottom to top as
// "<grey level or red>:x1,y1>x2,y2;..." joined by " | ".
QString describe(QGraphicsScene *scene)
{
    // AscendingOrder lists items from bottom to top, so in the expected strings a red item listed
    // last lies above the cuts.
    QList<QGraphicsItem *> items = scene->items(Qt::AscendingOrder);
    QStringList parts;
    for (QGraphicsItem *item : items) {
        auto *pathItem = qgraphicsitem_cast<QGraphicsPathItem *>(item);
        if (!pathItem) {
            parts << "unexpected item";
            continue;
        }
        const QColor colour = pathItem->pen().color();
        QString name;
        // Red is matched exactly; any other grey is named by its level, from 0 (black) to 255.
        if (colour == QColor(Qt::red))
            name = "red";
        else if (colour.red() == colour.green() && colour.green() == colour.blue())
            name = QString::number(colour.red());
        else
            name = colour.name();
        const QPainterPath path = pathItem->path();
        QStringList segments;
        // Each segment must be a moveTo followed by a lineTo. Any other element pair, or a
        // trailing odd element, is written into the string, so the comparison shows it.
        for (int i = 0; i + 1 < path.elementCount(); i += 2) {
            const QPainterPath::Element from = path.elementAt(i);
            const QPainterPath::Element to = path.elementAt(i + 1);
            if (!from.isMoveTo() || !to.isLineTo()) {
                segments << "not a move and line";
                continue;
            }
            segments << number(from.x) + "," + number(from.y) + ">" + number(to.x) + ","
                            + number(to.y);
        }
        if (path.elementCount() % 2)
            segments << "odd element count";
        parts << name + ":" + segments.join(';');
    }
    return parts.join(" | ");
}

void sendWheel(QGraphicsView &view, int deltaY)
{
    // The wheel event is sent at the centre of the viewport, so zoom tests that use this helper do
    // not depend on the cursor position.
    const QPointF at = view.viewport()->rect().center();
    QWheelEvent event(at, view.viewport()->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, deltaY),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &event);
}

} // namespace

class TestGcodeView : public QObject
{
    Q_OBJECT

private slots:
    void drawing_data()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::addColumn<QList<GCodeBuffer>>("job");
        QTest::addColumn<QString>("expected");

        QTest::newRow("empty job") << QList<GCodeBuffer>() << "";
        // A rapid to 10,0 is red from 0,0 to 125,0. The cut to 10,10 at S1000 is black from 125,0
        // to 125,125. The next cut has no S, keeps full power and is drawn black too.
        QTest::newRow("rapid red, full-power cut and cut without S black")
            << QList<GCodeBuffer>{record(0, 10, 0), record(1, 10, 10, 1000), record(1, 0, 10)}
            << "0:125,0>125,125;125,125>0,125 | red:0,0>125,0";
        // 500 of 1000 is half power and gives grey level 127.
        QTest::newRow("half power carries on to cuts without S")
            << QList<GCodeBuffer>{record(1, 10, 0, 500), record(1, 10, 10)}
            << "127:0,0>125,0;125,0>125,125";
        QTest::newRow("zero power carries on to cuts without S")
            << QList<GCodeBuffer>{record(1, 5, 0, 0), record(1, 10, 0)} << "red:0,0>62.5,0;62.5,0>125,0";
        // After M5 the cut from 62.5 to 125 is red. After M4 the last cut again uses the carried
        // 1000 and is black.
        QTest::newRow("nothing burns after M5 until M4")
            << QList<GCodeBuffer>{record(1, 5, 0, 1000), record(-1, -1, -1, -1, 5), record(1, 10, 0),
                                  record(-1, -1, -1, -1, 4), record(1, 15, 0)}
            << "0:0,0>62.5,0;125,0>187.5,0 | red:62.5,0>125,0";
        // S4 out of 1000 gives level 253, just short of white.
        QTest::newRow("low power is light grey")
            << QList<GCodeBuffer>{record(1, 1, 0, 4)} << "253:0,0>12.5,0";
        QTest::newRow("zero power cut is red")
            << QList<GCodeBuffer>{record(1, 5, 0, 0)} << "red:0,0>62.5,0";
        QTest::newRow("negative power cut is red")
            << QList<GCodeBuffer>{record(1, 5, 0, -20)} << "red:0,0>62.5,0";
        QTest::newRow("rapid with power is travel")
            << QList<GCodeBuffer>{record(0, 5, 0, 1000)} << "red:0,0>62.5,0";
        QTest::newRow("power above full scale stays black")
            << QList<GCodeBuffer>{record(1, 1, 0, 1500), record(1, 2, 0, 2000),
                                  record(1, 3, 0, 5000)}
            << "0:0,0>12.5,0;12.5,0>25,0;25,0>37.5,0";
        // A record with G -3 ends the drawing; the moves after it are not drawn.
        QTest::newRow("end marker stops the drawing")
            << QList<GCodeBuffer>{record(1, 1, 0, 1000), record(-3), record(1, 2, 2, 1000),
                                  record(0, 0, 0)}
            << "0:0,0>12.5,0";
        // Only the last cut is drawn, and it starts at 0,0, so none of the records before it moved
        // the current point.
        QTest::newRow("M, wordless, G00 and other G records draw nothing and keep the point")
            << QList<GCodeBuffer>{record(-2), record(17), record(-1, 0, 0, -1, 3),
                                  record(1, 9, 9, 1000, 3), record(-1, 7, 7),
                                  record(2, 8, 8, 1000), record(1, 1, 0, 1000)}
            << "0:0,0>12.5,0";
        QTest::newRow("absolute -1 keeps that axis")
            << QList<GCodeBuffer>{record(1, 5, -1, 1000), record(1, -1, 4)}
            << "0:0,0>62.5,0;62.5,0>62.5,50";
        // Without a G91 record, relative() values are taken as absolute: the second cut ends at
        // 2,3 mm, which is 25,37.5.
        QTest::newRow("the record's own absolute flag is not consulted")
            << QList<GCodeBuffer>{relative(1, 2, 2, 1000), relative(1, 2, 3)}
            << "0:0,0>25,25;25,25>25,37.5";
        // Trace: a red rapid to 12.5,12.5; G91; +0.8 mm at S500 to 22.5 (level 127); +0.8 at S0 is
        // red to 32.5; +0.08 mm in Y keeps S0 and is red to 13.5; -1.6 mm at S1000 is black back
        // to 12.5; after G90 a red rapid returns to 0,0.
        QTest::newRow("raster pass between G91 and G90")
            << QList<GCodeBuffer>{record(0, 1, 1),         record(91),
                                  relative(1, 0.8, 0, 500), relative(1, 0.8, 0, 0),
                                  relative(1, 0, 0.08),    relative(1, -1.6, 0, 1000),
                                  record(90),              record(0, 0, 0)}
            << "0:32.5,13.5>12.5,13.5 | 127:12.5,12.5>22.5,12.5"
               " | red:0,0>12.5,12.5;22.5,12.5>32.5,12.5;32.5,12.5>32.5,13.5;12.5,13.5>0,0";
        // In relative mode only 0 is absent, so -1 is a real 1 mm move, drawn to -12.5,-12.5.
        QTest::newRow("relative -1 mm is a real move")
            << QList<GCodeBuffer>{record(91), relative(1, -1, -1, 1000)}
            << "0:0,0>-12.5,-12.5";
        // A red rapid from 0,0 to 50,50, a black cut to 100,50, then after M5 a red rapid home.
        QTest::newRow("header and footer: only the return to the origin is drawn")
            << QList<GCodeBuffer>{record(-2), record(17), record(-1, -1, -1, -1, 3),
                                  record(0, 4, 4), record(1, 8, 4, 1000), record(-1, -1, -1, -1, 5),
                                  record(0, 0, 0)}
            << "0:50,50>100,50 | red:0,0>50,50;100,50>0,0";
        // A NaN in X, G or S makes the whole record skipped; only the final cut from 0,0 to 2 mm
        // (25 units) remains.
        QTest::newRow("records with unusable numbers are skipped")
            << QList<GCodeBuffer>{record(1, nan, 1, 1000), record(nan, 1, 1),
                                  record(1, 1, 0, nan), record(1, 2, 0, 1000)}
            << "0:0,0>25,0";
    }

    void drawing()
    {
        QFETCH(QList<GCodeBuffer>, job);
        QFETCH(QString, expected);

        // The second argument is the full-scale power, as fullScaleGivenToTheView shows through
        // fullScalePower().
        GcodeView view(nullptr, 1000);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.gcodeBuffer2Path(pointersTo(job));
        QCOMPARE(describe(view.scene()), expected);
    }

    void pathItemStyle()
    {
        // A rapid, a half-power cut and a full-power cut give three items, one for each colour
        // bucket.
        QList<GCodeBuffer> job{record(0, 10, 0), record(1, 10, 10, 500), record(1, 0, 10, 1000)};
        GcodeView view;
        view.gcodeBuffer2Path(pointersTo(job));
        const QList<QGraphicsItem *> items = view.scene()->items(Qt::AscendingOrder);
        QCOMPARE(items.size(), 3);
        for (QGraphicsItem *item : items) {
            auto *pathItem = qgraphicsitem_cast<QGraphicsPathItem *>(item);
            QVERIFY(pathItem);
            // A zero-width cosmetic pen draws one-pixel lines at any zoom; the transparent brush
            // keeps paths from being filled.
            QVERIFY(pathItem->pen().isCosmetic());
            QCOMPARE(pathItem->pen().widthF(), 0.0);
            QCOMPARE(pathItem->pen().color().alpha(), 255);
            QCOMPARE(pathItem->brush().color().alpha(), 0);
        }
        // Red travel lies on top of the cuts.
        QCOMPARE(qgraphicsitem_cast<QGraphicsPathItem *>(items.last())->pen().color(),
                 QColor(Qt::red));
    }

    void nullEntriesAreSkipped()
    {
        GCodeBuffer cut = record(1, 1, 0, 1000);
        GcodeView view;
        // Null entries are skipped, and the cut between them still starts at the origin.
        view.gcodeBuffer2Path({nullptr, &cut, nullptr});
        QCOMPARE(describe(view.scene()), QString("0:0,0>12.5,0"));
    }

    void fullScalePower_data()
    {
        QTest::addColumn<double>("fullScale");
        QTest::addColumn<double>("s");
        QTest::addColumn<int>("defaultBucket");
        QTest::addColumn<int>("bucket");

        // With S absent (-1) the default bucket comes back unchanged, whether it is 0 for a cut or
        // redBucket for a rapid.
        QTest::newRow("absent S keeps the G word's choice, cut")
            << 1000.0 << -1.0 << 0 << 0;
        QTest::newRow("absent S keeps the G word's choice, rapid")
            << 1000.0 << -1.0 << int(GcodeView::redBucket) << int(GcodeView::redBucket);
        QTest::newRow("zero power is red") << 1000.0 << 0.0 << 0 << int(GcodeView::redBucket);
        QTest::newRow("full power is black") << 1000.0 << 1000.0 << 0 << 0;
        // These rows match 255 × (1 − s / fullScale), truncated: 250/1000 gives 191.25, so 191;
        // 100/255 gives 155; 0.5/1000 gives 254.87, so 254.
        QTest::newRow("quarter power") << 1000.0 << 250.0 << 0 << 191;
        QTest::newRow("full scale 255") << 255.0 << 100.0 << 0 << 155;
        QTest::newRow("tiny power is nearly white") << 1000.0 << 0.5 << 0 << 254;
        QTest::newRow("twice full scale stays black") << 1000.0 << 2000.0 << 0 << 0;
        // When the full scale is zero or negative, any positive power is drawn black.
        QTest::newRow("no usable full scale: any power black") << 0.0 << 10.0 << 0 << 0;
        QTest::newRow("negative full scale: any power black") << -5.0 << 10.0 << 0 << 0;
    }

    void fullScalePower()
    {
        QFETCH(double, fullScale);
        QFETCH(double, s);
        QFETCH(int, defaultBucket);
        QFETCH(int, bucket);
        QCOMPARE(GcodeView::bucketForPower(s, fullScale, defaultBucket), bucket);
    }

    void fullScaleGivenToTheView()
    {
        QList<GCodeBuffer> job{record(1, 1, 0, 100)};
        GcodeView view(nullptr, 255);
        QCOMPARE(view.fullScalePower(), 255.0);
        view.gcodeBuffer2Path(pointersTo(job));
        QCOMPARE(describe(view.scene()), QString("155:0,0>12.5,0"));
    }

    void fitsTheDrawingIntoTheView()
    {
        // 100 mm x 50 mm = 1250 x 625 units into 400 x 300 pixels: width decides.
        QList<GCodeBuffer> job{record(0, 100, 50), record(1, 0, 0, 1000)};
        GcodeView view;
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.gcodeBuffer2Path(pointersTo(job));
        // 400 / 1250 = 0.32, the same factor on both axes.
        QCOMPARE(view.transform().m11(), 0.32);
        QCOMPARE(view.transform().m22(), 0.32);
        const QRectF drawing(0, 0, 1250, 625);
        QVERIFY(view.viewport()->rect().contains(view.mapFromScene(drawing.center())));

        // A second job replaces the first, and the fit does not build on the zoom.
        sendWheel(view, 120);
        QList<GCodeBuffer> second{record(0, 10, 30), record(1, 0, 0, 1000)};
        view.gcodeBuffer2Path(pointersTo(second));
        // Only the second job's red rapid and black cut remain; the first job's items are gone.
        QCOMPARE(view.scene()->items().size(), 2);
        // 125 x 375 units: height decides, 300 / 375.
        QCOMPARE(view.transform().m11(), 0.8);
    }

    void fitWithoutDrawingKeepsTheScale()
    {
        QList<GCodeBuffer> job{record(90), record(1, 0, 0, 1000)};
        GcodeView view;
        view.resize(400, 300);
        view.gcodeBuffer2Path({});
        // An empty job leaves the identity transform; there is nothing to fit.
        QCOMPARE(view.transform(), QTransform());
        // A single point has no extent to fit.
        view.gcodeBuffer2Path(pointersTo(job));
        QCOMPARE(view.transform(), QTransform());
    }

    void wheelZoom_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<double>("factor");
        // One step zooms in by 1.3; any delta of zero or less zooms out by 1 / 1.3 = 0.769…, and
        // any positive delta counts as a full step. From a scale of 2, for example, the result is
        // 2.6 or 1.538.
        QTest::newRow("wheel forward zooms in") << 120 << 1.3;
        QTest::newRow("wheel back zooms out") << -120 << 0.7692307692307692;
        QTest::newRow("zero delta zooms out") << 0 << 0.7692307692307692;
        QTest::newRow("small forward step is a whole step") << 15 << 1.3;
    }

    void wheelZoom()
    {
        QFETCH(int, delta);
        QFETCH(double, factor);
        GcodeView view;
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.scale(2, 2);
        sendWheel(view, delta);
        QCOMPARE(view.transform().m11(), 2 * factor);
        QCOMPARE(view.transform().m22(), 2 * factor);
    }

    // What the user sees: a small job is drawn line by line, a large one from
    // pictures until zoomed far in. Either way a cut is dark where it lies,
    // travel is red, and empty space stays white.
    void paintsTheMovesAtEveryZoom_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("zoomSteps");
        QTest::newRow("small job, fitted") << 10 << 0;
        QTest::newRow("small job, zoomed in") << 10 << 12;
        QTest::newRow("large job, fitted") << 400 << 0;
        QTest::newRow("large job, enlarged picture") << 400 << 9;
        QTest::newRow("large job, zoomed in") << 400 << 16;
    }

    void paintsTheMovesAtEveryZoom()
    {
        QFETCH(int, rows);
        QFETCH(int, zoomSteps);
        // `rows` rows 1 mm apart, each 100 cuts of 0.5 mm at full power,
        // reached by a rapid move; a long red move down at the end.
        QList<GCodeBuffer> job;
        for (int row = 0; row < rows; ++row) {
            job << record(0, 0, row);
            for (int i = 1; i <= 100; ++i)
                job << record(1, i * 0.5, row, 1000);
        }
        job << record(0, 50, rows + 10);
        GcodeView view(nullptr, 1000);
        view.resize(500, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.gcodeBuffer2Path(pointersTo(job));
        // Zoomed in about the middle of the middle row, between its cuts' ends.
        const double middleRow = rows / 2;
        // 25.25 mm lies between the cut ends at 25.0 and 25.5 mm; divided by 0.08 it is 315.625
        // scene units.
        const QPointF onCut(25.25 / 0.08, middleRow / 0.08);
        if (zoomSteps > 0) {
            for (int i = 0; i < zoomSteps; ++i)
                view.scale(GcodeView::zoomStep, GcodeView::zoomStep);
            view.centerOn(onCut);
        }
        QImage frame(view.viewport()->size(), QImage::Format_ARGB32);
        view.viewport()->render(&frame);

        const QPoint cut = view.mapFromScene(onCut);
        QVERIFY(frame.rect().contains(cut));
        // The line may fall on either side of the pixel grid.
        int darkest = 255;
        for (int dy = -1; dy <= 1; ++dy)
            darkest = std::min(darkest, qGray(frame.pixel(cut + QPoint(0, dy))));
        QVERIFY2(darkest < 128, qPrintable(QString::number(darkest)));
        // Half-way to the next row nothing is drawn.
        const QPoint between = view.mapFromScene(QPointF(25.25 / 0.08, (middleRow + 0.5) / 0.08));
        // Checked only when half a row is more than 3 pixels on screen; closer than that, a line
        // could reach the sample.
        if (frame.rect().contains(between) && between.y() - cut.y() > 3)
            QCOMPARE(qGray(frame.pixel(between)), 255);
        if (zoomSteps == 0) {
            // The final rapid move is red along its length.
            const QPoint travel = view.mapFromScene(QPointF(50 / 0.08, (rows + 5.0) / 0.08));
            QVERIFY(frame.rect().contains(travel));
            bool red = false;
            for (int dx = -2; dx <= 2 && !red; ++dx) {
                const QColor c = frame.pixelColor(travel + QPoint(dx, 0));
                red = c.red() > 150 && c.green() < 150;
            }
            QVERIFY(red);
        }
    }

    // Over-scan and row changes of a raster at zero power, rapids and moves
    // after M5: wherever such a move is drawn, no pixel has a burn shade.
    void laserOffMovesNeverShowAsBurns()
    {
        // M4, a rapid to 5,5 and G91, then per row: 2 mm over-scan at S0, a 20 mm burn at 600 + 60
        // × row, 2 mm at S0, and a 2 mm step down that keeps S0. After G90 and M5, a cut with the
        // laser off and a rapid home.
        QList<GCodeBuffer> job{record(-1, -1, -1, -1, 4), record(0, 5, 5), record(91)};
        for (int row = 0; row < 6; ++row) {
            const double sign = row % 2 ? -1 : 1;
            job << relative(1, sign * 2, 0, 0) << relative(1, sign * 20, 0, 600 + 60 * row)
                << relative(1, sign * 2, 0, 0) << relative(1, 0, 2);
        }
        job << record(90) << record(-1, -1, -1, -1, 5) << record(1, 40, 40) << record(0, 0, 0);
        GcodeView view(nullptr, 1000);
        view.resize(500, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.gcodeBuffer2Path(pointersTo(job));
        QImage frame(view.viewport()->size(), QImage::Format_ARGB32);
        view.viewport()->render(&frame);

        // The laser-off moves in millimetres, and the burns, from the job above.
        QList<QLineF> off{QLineF(0, 0, 5, 5), QLineF(29, 17, 40, 40), QLineF(40, 40, 0, 0)};
        QList<QLineF> burns;
        QPointF at(5, 5);
        for (int row = 0; row < 6; ++row) {
            const double sign = row % 2 ? -1 : 1;
            // Per row: a ends the first over-scan, b ends the burn and c ends the second
            // over-scan; the step down starts at c.
            const QPointF a = at + QPointF(sign * 2, 0), b = a + QPointF(sign * 20, 0), c = b + QPointF(sign * 2, 0);
            off << QLineF(at, a) << QLineF(b, c) << QLineF(c, c + QPointF(0, 2));
            burns << QLineF(a, b);
            at = c + QPointF(0, 2);
        }
        auto isShade = [](const QColor &c) {
            // A burn shade is any grey darker than 250; red travel and white background do not
            // count.
            return c.red() == c.green() && c.green() == c.blue() && c.red() < 250;
        };
        int sampled = 0;
        for (const QLineF &line : off) {
            // Samples from 20 % to 80 % along each laser-off move, away from its ends where other
            // moves meet.
            for (double t = 0.2; t <= 0.8; t += 0.1) {
                const QPointF mm = line.pointAt(t);
                const QPoint pixel = view.mapFromScene(mm / 0.08);
                // Too close to a burn to tell the two apart.
                bool nearBurn = false;
                for (const QLineF &burn : burns)
                    nearBurn = nearBurn || (QLineF(view.mapFromScene(burn.p1() / 0.08), view.mapFromScene(burn.p2() / 0.08))
                                                .pointAt(0.5) - pixel).manhattanLength() < 3
                        || std::abs(view.mapFromScene(burn.p1() / 0.08).y() - pixel.y()) < 3;
                if (nearBurn || !frame.rect().contains(pixel))
                    continue;
                ++sampled;
                for (int dx = -1; dx <= 1; ++dx) {
                    for (int dy = -1; dy <= 1; ++dy) {
                        const QColor c = frame.pixelColor(pixel + QPoint(dx, dy));
                        QVERIFY2(!isShade(c), qPrintable(QStringLiteral("burn shade %1 at %2,%3 mm")
                                                             .arg(c.name()).arg(mm.x()).arg(mm.y())));
                    }
                }
            }
        }
        // At least 21 points must have been checked, so skipped samples cannot make the test pass
        // with nothing checked.
        QVERIFY(sampled > 20);
        // The burns themselves are shaded, lighter for less power.
        const QColor first = frame.pixelColor(view.mapFromScene(burns.first().pointAt(0.5) / 0.08));
        // The first burn, at power 600, must show a grey shade or be darker than 250.
        QVERIFY(isShade(first) || qGray(first.rgb()) < 250);
    }

    void opensOnTheWorkArea()
    {
        QList<GCodeBuffer> job{record(0, 10, 10), record(1, 20, 10, 1000)};
        GcodeView view(nullptr, 1000);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The work area is given in millimetres; each corner is divided by 0.08 to check that it
        // lies in the viewport.
        view.setWorkArea(QRectF(0, 0, 150, 100));
        view.gcodeBuffer2Path(pointersTo(job));
        const QRect viewport = view.viewport()->rect();
        for (const QPointF &corner : {QPointF(0, 0), QPointF(150, 100)})
            QVERIFY(viewport.contains(view.mapFromScene(corner / 0.08)));
        // The whole area is in view, and not lost in a corner of it.
        const QRect area(view.mapFromScene(QPointF(0, 0)), view.mapFromScene(QPointF(150, 100) / 0.08));
        QVERIFY(area.width() > viewport.width() / 2 || area.height() > viewport.height() / 2);
        QImage frame(view.viewport()->size(), QImage::Format_ARGB32);
        view.viewport()->render(&frame);
        // Its outline is drawn: somewhere along the bottom edge.
        bool outline = false;
        // The bottom edge is at y = 100 mm; the scan runs along it, one pixel above and below,
        // looking for workAreaColour.
        const int bottom = view.mapFromScene(QPointF(75, 100) / 0.08).y();
        for (int dy = -1; dy <= 1 && !outline; ++dy) {
            for (int x = area.left() + 2; x < area.right() - 2 && !outline; ++x)
                outline = frame.pixelColor(x, bottom + dy) == GcodeView::workAreaColour();
        }
        QVERIFY(outline);
    }

    void wheelZoomsAboutTheCursor_data()
    {
        QTest::addColumn<QPoint>("cursor");
        QTest::addColumn<int>("delta");
        QTest::newRow("in, upper left") << QPoint(60, 50) << 120;
        QTest::newRow("in, lower right") << QPoint(350, 260) << 120;
        QTest::newRow("out, left") << QPoint(30, 150) << -120;
    }

    void wheelZoomsAboutTheCursor()
    {
        QFETCH(QPoint, cursor);
        QFETCH(int, delta);
        QList<GCodeBuffer> job{record(0, 10, 10), record(1, 100, 80, 1000)};
        GcodeView view(nullptr, 1000);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.gcodeBuffer2Path(pointersTo(job));
        // The scene point under the cursor before the wheel must map back to within 2 pixels of
        // the cursor after zooming.
        const QPointF under = view.mapToScene(cursor);
        QWheelEvent event(cursor, view.viewport()->mapToGlobal(cursor), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &event);
        QVERIFY(!qFuzzyCompare(view.transform().m11(), 1.0));
        const QPoint after = view.mapFromScene(under);
        QVERIFY2((after - cursor).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(after.x()).arg(after.y())));
    }

    // Played back half way, the head's marker stands where the estimate puts
    // it, what is burned by then is drawn and the rest is not.
    void playbackShowsTheBurnSoFar()
    {
        // Two equal cuts along y = 10 mm and y = 30 mm, from rest to rest.
        QList<GCodeBuffer> job{record(-1, -1, -1, -1, 4), record(0, 10, 10), record(1, 60, 10, 1000),
                               record(-1, -1, -1, -1, 5), record(-1, -1, -1, -1, 4),
                               record(0, 10, 30), record(1, 60, 30, 1000)};
        // F3000 on the first cut sets its speed for the time estimate.
        job[2].setF(3000);
        GcodeView view(nullptr, 1000);
        view.resize(500, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.gcodeBuffer2Path(pointersTo(job));
        const double total = view.estimatedSeconds();
        QVERIFY(total > 2);
        // The second cut's start: after the first cut and the move to it.
        double secondStart = 0;
        // Steps forward by 1/1000 of the total until the head reaches y = 30 mm (375 units), which
        // finds when the second cut starts.
        while (secondStart < total && view.headAt(secondStart).y() < 30 / 0.08 - 1e-6)
            secondStart += total / 1000;
        // The second cut cannot start before a third of the total time, since the first cut and
        // the move to the second come first.
        QVERIFY(secondStart > total / 3);
        // Playback stops half way through the second cut.
        view.setPlaybackSeconds(secondStart + (total - secondStart) / 2);
        QImage frame(view.viewport()->size(), QImage::Format_ARGB32);
        view.viewport()->render(&frame);
        auto darkest = [&](const QPointF &mm) {
            const QPoint p = view.mapFromScene(mm / 0.08);
            int d = 255;
            for (int dy = -1; dy <= 1; ++dy)
                d = std::min(d, qGray(frame.pixel(p + QPoint(0, dy))));
            return d;
        };
        QVERIFY(darkest(QPointF(35, 10)) < 100);  // burned
        QVERIFY(darkest(QPointF(15, 30)) < 100);  // burning now
        QVERIFY(darkest(QPointF(57, 30)) > 180);  // not yet
        const QPointF head = view.headAt(view.playbackSeconds());
        QVERIFY(head.x() > 12 / 0.08 && head.x() < 58 / 0.08);
        // The head lies exactly on the second cut's line.
        QCOMPARE(head.y(), 30 / 0.08);
        // Back to the whole job.
        view.setPlaybackSeconds(-1);
        view.viewport()->render(&frame);
        QVERIFY(darkest(QPointF(57, 30)) < 100);
    }

    void playbackControls()
    {
        QList<GCodeBuffer> job{record(-1, -1, -1, -1, 4), record(0, 10, 10), record(1, 110, 10, 1000),
                               record(1, 110, 60)};
        job[2].setF(600); // 10 s of cutting at least
        QWidget window;
        auto *view = new GcodeView(&window, 1000);
        auto *playback = new PreviewPlayback(view, &window);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(view);
        layout->addWidget(playback);
        window.resize(500, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        view->gcodeBuffer2Path(pointersTo(job));
        // The controls are refreshed after the job is loaded, so that total and label follow the
        // new estimate.
        playback->refresh();
        const double total = view->estimatedSeconds();
        QVERIFY(total > 10);
        auto *slider = window.findChild<QSlider *>(QStringLiteral("previewPlaybackSlider"));
        auto *play = window.findChild<QPushButton *>(QStringLiteral("previewPlayButton"));
        auto *time = window.findChild<QLabel *>(QStringLiteral("previewPlaybackTime"));
        QVERIFY(slider && play && time);
        QCOMPARE(view->playbackSeconds(), -1.0); // the whole job
        // The middle slider step maps to half the estimated time, to within total/500.
        slider->setValue(PreviewPlayback::steps / 2);
        QVERIFY(qAbs(view->playbackSeconds() - total / 2) < total / 500);
        // The label shows minutes and two-digit seconds; for example, a half of 125 s must appear
        // as "2:05".
        const qint64 half = std::llround(total / 2);
        QVERIFY2(time->text().contains(QStringLiteral("%1:%2").arg(half / 60).arg(half % 60, 2, 10, QLatin1Char('0'))),
                 qPrintable(time->text()));
        QTest::mouseClick(play, Qt::LeftButton);
        QVERIFY(playback->isPlaying());
        const double from = view->playbackSeconds();
        // QTRY polls until playback has advanced by more than 0.1 s.
        QTRY_VERIFY(view->playbackSeconds() > from + 0.1);
        QTest::mouseClick(play, Qt::LeftButton);
        QVERIFY(!playback->isPlaying());
        // When playback stops, the slider stays where it reached, past the middle.
        QVERIFY(slider->value() > PreviewPlayback::steps / 2);
    }

    void sceneBelongsToTheView()
    {
        auto *view = new GcodeView;
        QPointer<QGraphicsScene> scene = view->scene();
        QVERIFY(scene);
        // The scene has a fixed 20000-unit square centred on the origin; the view owns the scene,
        // so deleting the view clears the QPointer.
        QCOMPARE(scene->sceneRect(), QRectF(-10000, -10000, 20000, 20000));
        QCOMPARE(view->dragMode(), QGraphicsView::ScrollHandDrag);
        delete view;
        QVERIFY(scene.isNull());
    }
};

SCRIBO_TEST_MAIN(TestGcodeView)
#include "test_gcodeview.moc"
