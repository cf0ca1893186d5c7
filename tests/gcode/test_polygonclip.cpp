/*
 * Checks polygon offsetting, boolean combination of areas and concentric fill passes against areas
 * and bounding boxes worked out by hand. offsetArea and combineAreas results are measured with
 * enclosedArea and compared by bounding box within a tolerance. concentricPasses is run with a
 * point budget and an optional flag that reports when it gave up. offsetPolygon is checked on
 * single polygons drawn in either direction. Small helpers build squares walked both ways,
 * circles, and the edge-by-edge rectangle comparison used in the failure messages.
 */
#include "common/testenvironment.h"
#include "gcode/polygonclip.h"

#include <QtTest>

#include <cmath>

// Lets these types be used as QTest data columns and fetched with QFETCH.
Q_DECLARE_METATYPE(QPainterPath)
Q_DECLARE_METATYPE(CornerStyle)
Q_DECLARE_METATYPE(AreaFillRule)
Q_DECLARE_METATYPE(BooleanOperation)

namespace {

QPainterPath square(double x, double y, double size)
{
    QPainterPath path;
    path.addRect(x, y, size, size);
    return path;
}

// The same square walked the other way round.
QPainterPath squareClockwise(double x, double y, double size)
{
    QPainterPath path;
    path.moveTo(x, y);
    path.lineTo(x, y + size);
    path.lineTo(x + size, y + size);
    path.lineTo(x + size, y);
    path.closeSubpath();
    return path;
}

// addEllipse builds the circle from curves, so its area and edges are only close to pi r squared.
QPainterPath circle(double cx, double cy, double r)
{
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), r, r);
    return path;
}

// Compares each edge separately; two null rectangles count as near.
bool near(const QRectF &a, const QRectF &b, double tolerance)
{
    return std::abs(a.left() - b.left()) <= tolerance && std::abs(a.top() - b.top()) <= tolerance
        && std::abs(a.right() - b.right()) <= tolerance && std::abs(a.bottom() - b.bottom()) <= tolerance;
}

QString describe(const QRectF &r)
{
    return QStringLiteral("(%1, %2, %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

class TestPolygonClip : public QObject
{
    Q_OBJECT

private slots:
    // Areas and bounds worked out by hand: a 100 x 100 square grown by 10
    // gains four 100 x 10 strips and four corners (a quarter circle each when
    // round, a 10 x 10 square when mitred, that square less a right triangle
    // of height 10 (sqrt 2 - 1) when squared off at the offset distance).
    void offsetsMatchHandComputedAreas_data()
    {
        QTest::addColumn<QPainterPath>("outline");
        QTest::addColumn<AreaFillRule>("rule");
        QTest::addColumn<double>("distance");
        QTest::addColumn<CornerStyle>("corners");
        QTest::addColumn<double>("area");
        QTest::addColumn<QRectF>("bounds");
        QTest::addColumn<double>("tolerance");

        const double pi = 3.14159265358979;
        // Round corners are polygons within 0.1 units of the arc: over a whole
        // circle of radius 10 that is at most 2 pi x 10 x 0.1 of area.
        const double arcs = 2 * pi * 10 * 0.1;
        // 10 (sqrt 2 - 1) is about 4.142, so the cut is about 17.16 and each squared corner adds
        // about 82.84.
        const double cut = std::pow(10 * (std::sqrt(2.0) - 1), 2);
        const QPainterPath sq = square(0, 0, 100);
        QTest::newRow("round corners") << sq << AreaFillRule::NonZero << 10.0 << CornerStyle::Round
                                       << 14000 + 100 * pi << QRectF(-10, -10, 120, 120) << arcs;
        QTest::newRow("mitred corners") << sq << AreaFillRule::NonZero << 10.0 << CornerStyle::Miter << 14400.0
                                        << QRectF(-10, -10, 120, 120) << 0.01;
        QTest::newRow("squared corners") << sq << AreaFillRule::NonZero << 10.0 << CornerStyle::Square
                                         << 14000 + 4 * (100 - cut) << QRectF(-10, -10, 120, 120)
                                         << 0.05; // its corners fall between the 1/1024 grid points
        QTest::newRow("walked clockwise grows too")
            << squareClockwise(0, 0, 100) << AreaFillRule::NonZero << 10.0 << CornerStyle::Miter << 14400.0
            << QRectF(-10, -10, 120, 120) << 0.01;
        // The corner style does not matter inward on a convex square: the corners stay sharp and
        // 60 x 60 = 3600 is left.
        QTest::newRow("inward") << sq << AreaFillRule::NonZero << -20.0 << CornerStyle::Round << 3600.0
                                << QRectF(20, 20, 60, 60) << 0.01;
        // -60 goes past the half-width of 50, so nothing is left. The null QRectF marks the rows
        // that expect an empty path.
        QTest::newRow("inward past the middle") << sq << AreaFillRule::NonZero << -60.0 << CornerStyle::Round << 0.0
                                                << QRectF() << 0.0;
        // Radius 50 grown by 10 gives 3600 pi; the tolerance is the arc allowance over a
        // circumference of radius 60, about 37.7.
        QTest::newRow("circle") << circle(0, 0, 50) << AreaFillRule::NonZero << 10.0 << CornerStyle::Round
                                << pi * 3600 << QRectF(-60, -60, 120, 120) << 2 * pi * 60 * 0.1;
        QPainterPath ring = sq;
        // Read even-odd, the inner 40 x 40 rectangle from 30 to 70 is a hole.
        ring.addRect(30, 30, 40, 40);
        // The hole shrinks from 40 x 40 to 20 x 20 while the outside grows.
        QTest::newRow("ring: outside out, hole in")
            << ring << AreaFillRule::EvenOdd << 10.0 << CornerStyle::Round << 14000 + 100 * pi - 400
            << QRectF(-10, -10, 120, 120) << arcs;
        QTest::newRow("ring: inward widens the hole")
            << ring << AreaFillRule::EvenOdd << -10.0 << CornerStyle::Round << 6400 - (3200 + 100 * pi)
            << QRectF(10, 10, 80, 80) << arcs;
    }

    void offsetsMatchHandComputedAreas()
    {
        QFETCH(QPainterPath, outline);
        QFETCH(AreaFillRule, rule);
        QFETCH(double, distance);
        QFETCH(CornerStyle, corners);
        QFETCH(double, area);
        QFETCH(QRectF, bounds);
        QFETCH(double, tolerance);

        const QPainterPath result = offsetArea(outline, distance, corners, rule);
        // The result is measured non-zero whatever rule the input was read with.
        const double measured = enclosedArea(result, AreaFillRule::NonZero);
        QVERIFY2(std::abs(measured - area) <= tolerance,
                 qPrintable(QStringLiteral("area %1, expected %2").arg(measured).arg(area)));
        // Null expected bounds mean the result must be empty, and its bounds are not checked.
        if (bounds.isNull()) {
            QVERIFY(result.isEmpty());
            return;
        }
        QVERIFY2(near(result.boundingRect(), bounds, 0.1),
                 qPrintable(describe(result.boundingRect()) + " != " + describe(bounds)));
    }

    // A = (0,0) 10 x 10, B = (5,5) 10 x 10, overlapping in a 5 x 5 square.
    void booleansMatchHandComputedAreas_data()
    {
        QTest::addColumn<QList<QPainterPath>>("shapes");
        QTest::addColumn<QList<AreaFillRule>>("rules");
        QTest::addColumn<BooleanOperation>("operation");
        QTest::addColumn<double>("area");
        QTest::addColumn<QRectF>("bounds");

        const QPainterPath a = square(0, 0, 10);
        const QPainterPath b = square(5, 5, 10);
        const QList<AreaFillRule> nonZero = {AreaFillRule::NonZero, AreaFillRule::NonZero, AreaFillRule::NonZero};
        // Union is 100 + 100 - 25 = 175; difference and intersection leave 75 and 25; exclusive-or
        // leaves 175 - 25 = 150.
        QTest::newRow("union") << QList<QPainterPath>{a, b} << nonZero << BooleanOperation::Union << 175.0
                               << QRectF(0, 0, 15, 15);
        QTest::newRow("difference") << QList<QPainterPath>{a, b} << nonZero << BooleanOperation::Difference << 75.0
                                    << QRectF(0, 0, 10, 10);
        QTest::newRow("difference, order matters")
            << QList<QPainterPath>{b, a} << nonZero << BooleanOperation::Difference << 75.0 << QRectF(5, 5, 10, 10);
        QTest::newRow("intersection") << QList<QPainterPath>{a, b} << nonZero << BooleanOperation::Intersection
                                      << 25.0 << QRectF(5, 5, 5, 5);
        QTest::newRow("exclusive or") << QList<QPainterPath>{a, b} << nonZero << BooleanOperation::ExclusiveOr
                                      << 150.0 << QRectF(0, 0, 15, 15);
        // The 2 x 2 square lies inside A but outside B, so 100 - 25 - 4 = 71.
        QTest::newRow("difference of three: later shapes all taken from the first")
            << QList<QPainterPath>{a, b, square(0, 0, 2)} << nonZero << BooleanOperation::Difference << 71.0
            << QRectF(0, 0, 10, 10);
        // A and B meet on 5..10 and the third square starts at 7, leaving 7..10 on each side: 3 x
        // 3 = 9.
        QTest::newRow("intersection of three")
            << QList<QPainterPath>{a, b, square(7, 7, 10)} << nonZero << BooleanOperation::Intersection << 9.0
            << QRectF(7, 7, 3, 3);
        QTest::newRow("disjoint intersection is empty")
            << QList<QPainterPath>{a, square(20, 20, 5)} << nonZero << BooleanOperation::Intersection << 0.0
            << QRectF();
        QPainterPath both = a;
        both.addPath(b);
        // Both rectangles are in one path, so even-odd makes their overlap a hole (150), while
        // non-zero counts it once (175).
        QTest::newRow("one shape read even-odd") << QList<QPainterPath>{both} << QList<AreaFillRule>{AreaFillRule::EvenOdd}
                                                 << BooleanOperation::Union << 150.0 << QRectF(0, 0, 15, 15);
        QTest::newRow("one shape read non-zero") << QList<QPainterPath>{both} << nonZero << BooleanOperation::Union
                                                 << 175.0 << QRectF(0, 0, 15, 15);
        // A circle of radius 5 on the square's corner: a quarter lies inside.
        QTest::newRow("circle less a square")
            << QList<QPainterPath>{circle(10, 10, 5), a} << nonZero << BooleanOperation::Difference
            << 0.75 * 3.14159265358979 * 25 << QRectF(5, 5, 10, 10);
    }

    void booleansMatchHandComputedAreas()
    {
        QFETCH(QList<QPainterPath>, shapes);
        QFETCH(QList<AreaFillRule>, rules);
        QFETCH(BooleanOperation, operation);
        QFETCH(double, area);
        QFETCH(QRectF, bounds);

        const QPainterPath result = combineAreas(shapes, rules, operation);
        const double measured = enclosedArea(result);
        // The tolerance is the larger of 0.001 and 0.2 percent of the area; for 175 that is 0.35.
        QVERIFY2(std::abs(measured - area) <= std::max(1e-3, 2e-3 * area),
                 qPrintable(QStringLiteral("area %1, expected %2").arg(measured).arg(area)));
        if (bounds.isNull()) {
            QVERIFY(result.isEmpty());
            return;
        }
        QVERIFY2(near(result.boundingRect(), bounds, 0.01),
                 qPrintable(describe(result.boundingRect()) + " != " + describe(bounds)));
    }

    // Passes at half a spacing inside, then a spacing further each.
    void concentricPassesStepInward_data()
    {
        QTest::addColumn<double>("spacing");
        QTest::addColumn<QList<QRectF>>("passes");

        // On the 10 x 10 square: 1 inside gives 8 x 8, 3 inside gives 4 x 4, and 5 inside leaves
        // nothing.
        QTest::newRow("spacing 2") << 2.0 << QList<QRectF>{QRectF(1, 1, 8, 8), QRectF(3, 3, 4, 4)};
        // At 1.5 the side is 7, at 4.5 it is 1, and 7.5 is past the middle.
        QTest::newRow("spacing 3") << 3.0 << QList<QRectF>{QRectF(1.5, 1.5, 7, 7), QRectF(4.5, 4.5, 1, 1)};
        QTest::newRow("spacing 4") << 4.0 << QList<QRectF>{QRectF(2, 2, 6, 6)};
        // Half of 25 is 12.5, already past the half-width of 5, so no pass is made.
        QTest::newRow("spacing wider than the square") << 25.0 << QList<QRectF>{};
    }

    void concentricPassesStepInward()
    {
        QFETCH(double, spacing);
        QFETCH(QList<QRectF>, passes);

        // Starting it true shows that concentricPasses clears it, not just leaves it alone.
        bool tooMany = true;
        const QList<QPainterPath> made = concentricPasses(square(0, 0, 10), spacing, AreaFillRule::NonZero,
                                                          1000, &tooMany);
        QVERIFY(!tooMany);
        QCOMPARE(made.size(), passes.size());
        for (int i = 0; i < made.size(); ++i) {
            QVERIFY2(near(made.at(i).boundingRect(), passes.at(i), 1e-3), qPrintable(describe(made.at(i).boundingRect())));
            // Each pass is walked back to where it starts.
            QCOMPARE(made.at(i).elementAt(0).x, made.at(i).elementAt(made.at(i).elementCount() - 1).x);
            QCOMPARE(made.at(i).elementAt(0).y, made.at(i).elementAt(made.at(i).elementCount() - 1).y);
        }
    }

    // Every pass of a disc is a circle a spacing inside the one before, and
    // needs no more points than the first: passes once gathered points pass
    // after pass (thousands each on a 50 mm disc) and jobs grew tenfold.
    void discPassesAreCirclesOfFewPoints()
    {
        const double radius = 50;
        const double spacing = 0.5;
        const QList<QPainterPath> made = concentricPasses(circle(0, 0, radius), spacing, AreaFillRule::NonZero,
                                                          1 << 22);
        // Passes run at 49.75, 49.25 and so on down to 50 - 0.25 - 99 * 0.5 = 0.25, which makes
        // 100.
        QCOMPARE(made.size(), 100);
        const int firstPoints = made.first().elementCount();
        for (int k = 0; k < made.size(); ++k) {
            const QPainterPath &pass = made.at(k);
            QVERIFY2(pass.elementCount() <= firstPoints,
                     qPrintable(QStringLiteral("pass %1: %2 points, the first has %3")
                                    .arg(k)
                                    .arg(pass.elementCount())
                                    .arg(firstPoints)));
            const double expected = radius - spacing / 2 - k * spacing;
            for (int i = 0; i < pass.elementCount(); ++i) {
                const double r = std::hypot(pass.elementAt(i).x, pass.elementAt(i).y);
                QVERIFY2(std::abs(r - expected) < 0.02,
                         qPrintable(QStringLiteral("pass %1 point %2 at %3, expected %4").arg(k).arg(i).arg(r).arg(expected)));
            }
        }
    }

    void concentricPassesStopAtTheirBudget()
    {
        bool tooMany = false;
        const QList<QPainterPath> made =
            concentricPasses(circle(0, 0, 100), 0.05, AreaFillRule::NonZero, 100000, &tooMany);
        QVERIFY(tooMany);
        QVERIFY(!made.isEmpty());
        int points = 0;
        for (const QPainterPath &pass : made)
            points += pass.elementCount();
        // Whatever is returned must keep within the budget and must not be empty.
        QVERIFY(points <= 100000);
    }

    // A shape far larger than any machine, at a fine spacing, is refused
    // before any pass is made: making them up to the point budget took half
    // a minute.
    void concentricPassesRefuseAnAreaNoRasterCouldHold()
    {
        bool tooMany = false;
        QPainterPath huge;
        // Only the result and the flag are checked: the call returns nothing and sets the flag.
        huge.addRect(QRectF(12, 0, 215250, 181255));
        QVERIFY(concentricPasses(huge, 1.25, AreaFillRule::NonZero, 1 << 22, &tooMany).isEmpty());
        QVERIFY(tooMany);
        // A design-sized area at the same spacing is filled.
        tooMany = true;
        QVERIFY(!concentricPasses(square(0, 0, 500), 1.25, AreaFillRule::NonZero, 1 << 22, &tooMany).isEmpty());
        QVERIFY(!tooMany);
    }

    void unusableInputGivesNothing_data()
    {
        QTest::addColumn<QPainterPath>("outline");
        QTest::addColumn<double>("distance");

        QPainterPath line;
        line.moveTo(0, 0);
        line.lineTo(10, 0);
        QPainterPath far;
        // Coordinates of 1e300 lie far outside any usable range.
        far.addRect(0, 0, 1e300, 1e300);
        QTest::newRow("empty") << QPainterPath() << 1.0;
        QTest::newRow("a line encloses nothing") << line << 1.0;
        QTest::newRow("beyond any machine") << far << 1.0;
        QTest::newRow("distance not a number") << square(0, 0, 10) << std::nan("");
        // HUGE_VAL is positive infinity for double.
        QTest::newRow("infinite distance") << square(0, 0, 10) << HUGE_VAL;
        QTest::newRow("distance beyond any machine") << square(0, 0, 10) << 1e300;
    }

    void unusableInputGivesNothing()
    {
        QFETCH(QPainterPath, outline);
        QFETCH(double, distance);
        QVERIFY(offsetArea(outline, distance, CornerStyle::Round).isEmpty());
        // The same value serves as the pass spacing here, so each row also checks concentricPasses
        // with an unusable spacing.
        QVERIFY(concentricPasses(outline, distance, AreaFillRule::NonZero, 1000).isEmpty());
        QVERIFY(offsetPolygon(outline.toFillPolygon(), distance).isEmpty());
    }

    // A spacing far finer than the grid is refused before the first pass
    // (made pass by pass it would fill the budget with copies of the edge).
    void needlesslyFineSpacingIsRefusedAtOnce()
    {
        bool tooMany = false;
        // The budget is large, yet the result is empty and the flag is set.
        QVERIFY(concentricPasses(square(0, 0, 10), 1e-9, AreaFillRule::NonZero, 1 << 22, &tooMany).isEmpty());
        QVERIFY(tooMany);
    }

    // Kerf compensation moves single polygons by their own measure, whatever
    // the direction they are drawn in.
    void polygonOffsetIgnoresDirection()
    {
        // The same 10 x 10 square is drawn both ways; each must come out as one polygon 11 x 11
        // when grown by 0.5 and 9 x 9 when shrunk.
        for (const QPainterPath &path : {square(0, 0, 10), squareClockwise(0, 0, 10)}) {
            const QList<QPolygonF> grown = offsetPolygon(path.toFillPolygon(), 0.5);
            QCOMPARE(grown.size(), 1);
            QVERIFY(near(grown.first().boundingRect(), QRectF(-0.5, -0.5, 11, 11), 1e-3));
            const QList<QPolygonF> shrunk = offsetPolygon(path.toFillPolygon(), -0.5);
            QCOMPARE(shrunk.size(), 1);
            QVERIFY(near(shrunk.first().boundingRect(), QRectF(0.5, 0.5, 9, 9), 1e-3));
        }
    }
};

SCRIBO_TEST_GUI_MAIN(TestPolygonClip)
#include "test_polygonclip.moc"
