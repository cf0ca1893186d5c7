/*
 * Exercises the path geometry helpers on outlines written as text through pathFrom and compared as
 * text through describe, so most data rows pair an input outline with its expected description.
 * Flattening is checked for piece count, segment length, exact end points, a cap on huge curves
 * and a refusal flag when many huge curves together pass MaxFlattenedPoints. Reversal, splitting
 * into pieces and the signed angle between two vectors are checked the same way. Across these
 * tests, undefined coordinates (nan, inf) are expected to drop the bad point and start a new
 * subpath rather than draw through it.
 */
#include "common/testenvironment.h"
#include "gcode/pathgeometry.h"
#include "pathfixtures.h"

#include <cmath>
#include <limits>

using PathFixtures::describe;
using PathFixtures::pathFrom;

namespace {

// A cubic quarter circle whose length is 100 units.
QPainterPath quarterCircleOfLength100()
{
    // A quarter circle is πr/2 long, so r = 200/π ≈ 63.66 gives a length of 100.
    const double r = 200 / M_PI;
    // Standard control-point distance for a cubic approximating a quarter circle; the length check
    // in the test confirms the result within 0.1.
    const double k = 0.5522847498 * r;
    QPainterPath path(QPointF(r, 0));
    path.cubicTo(QPointF(r, k), QPointF(k, r), QPointF(0, r));
    return path;
}

// Returns the longest line element; elements that are not lines are skipped, so a move to a new
// subpath never counts, and a path without lines gives 0.
double longestSegment(const QPainterPath &path)
{
    double longest = 0;
    for (int i = 1; i < path.elementCount(); ++i) {
        if (!path.elementAt(i).isLineTo())
            continue;
        const QPointF a = path.elementAt(i - 1);
        const QPointF b = path.elementAt(i);
        longest = std::max(longest, std::hypot(b.x() - a.x(), b.y() - a.y()));
    }
    return longest;
}

} // namespace

class TestPathGeometry : public QObject
{
    Q_OBJECT

private slots:
    // Ten pieces for a 100-long curve at segment length 15, although 100/15 needs only seven, so
    // the test expects at least ten pieces per curve.
    void quarterCircleIsCutIntoTenPieces()
    {
        const QPainterPath curve = quarterCircleOfLength100();
        // Guards the fixture: if the cubic's length drifted, the piece count below would no longer
        // test what it claims.
        QVERIFY(std::abs(curve.length() - 100) < 0.1);
        const QPainterPath flat = pathSwitch(curve, 15.0);

        // The start, nine interior samples, and the tenth sample (t just below
        // 1) which lands on the end point and takes its exact coordinates.
        // QPainterPath stores no line to the point already reached.
        QCOMPARE(flat.elementCount(), 11);
        QVERIFY(flat.elementAt(0).isMoveTo());
        for (int i = 1; i < 11; ++i)
            QVERIFY(flat.elementAt(i).isLineTo());
        const QPointF start = curve.elementAt(0);
        const QPointF end = curve.elementAt(3);
        QCOMPARE(QPointF(flat.elementAt(0)), start);
        QCOMPARE(flat.elementAt(10).x, end.x());
        QCOMPARE(flat.elementAt(10).y, end.y());
        // Samples lie on the circle, a tenth of the curve apart.
        const double r = 200 / M_PI;
        // Only interior samples are checked; the 0.05 tolerance on the radius absorbs the cubic's
        // small departure from a true circle.
        for (int i = 1; i < 10; ++i)
            QVERIFY(std::abs(std::hypot(flat.elementAt(i).x, flat.elementAt(i).y) - r) < 0.05);
        // Ten even pieces of a 100-long arc are chords just under 10; 10.5 leaves room for
        // slightly uneven spacing.
        QVERIFY(longestSegment(flat) < 10.5);
    }

    void longCurveIsCutBySegmentLength()
    {
        // A straight cubic of length 300 with evenly spaced control points:
        // the curve parameter is proportional to the length.
        const QPainterPath curve = pathFrom(QStringLiteral("M0 0 C100 0 200 0 300 0"));
        const QPainterPath flat = pathSwitch(curve, 15.0);
        // 1e-9 of slack absorbs rounding in the point coordinates.
        QVERIFY(longestSegment(flat) <= 15.0 + 1e-9);
        // 300 / 15 = 20 pieces gives 21 elements; one more is allowed for a short final piece if
        // sampling leaves a remainder before the end point.
        QVERIFY2(flat.elementCount() >= 21 && flat.elementCount() <= 22,
                 qPrintable(QString::number(flat.elementCount())));
        QCOMPARE(QPointF(flat.elementAt(flat.elementCount() - 1)), QPointF(300, 0));
    }

    void unusableSegmentLengthGivesTenPieces_data()
    {
        QTest::addColumn<double>("segmentLength");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("negative") << -15.0;
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
    }

    void unusableSegmentLengthGivesTenPieces()
    {
        QFETCH(double, segmentLength);
        const QPainterPath flat = pathSwitch(
            pathFrom(QStringLiteral("M0 0 C1000 0 2000 0 3000 0")), segmentLength);
        // At length 15 this 3000-long curve would need 200 pieces; eleven elements shows the
        // fallback count replaces any length-based count.
        QCOMPARE(flat.elementCount(), 11);
    }

    // At 15 per piece a 3e9-long curve would need 2e8 pieces; the test expects more than 1000 but
    // at most 10002 elements, and the end point still reached exactly.
    void hugeCurveIsBounded()
    {
        const QPainterPath flat =
            pathSwitch(pathFrom(QStringLiteral("M0 0 C1e9 0 2e9 0 3e9 0")), 15.0);
        QVERIFY(flat.elementCount() > 1000);
        QVERIFY(flat.elementCount() <= 10002);
        QCOMPARE(QPointF(flat.elementAt(flat.elementCount() - 1)), QPointF(3e9, 0));
    }

    void manyLongCurvesAreRefused()
    {
        // Each curve is cut into the most pieces; together they pass the
        // limit (such a path once flattened past Qt's container size).
        const int curves = MaxFlattenedPoints / 10000 + 1;
        QString d = QStringLiteral("M0 0");
        for (int i = 0; i < curves; ++i)
            d += i % 2 ? QStringLiteral(" C1e9 0 2e9 0 0 0") : QStringLiteral(" C1e9 0 2e9 0 3e9 0");
        bool tooLarge = false;
        const QPainterPath flat = pathSwitch(pathFrom(d), 15.0, &tooLarge);
        QVERIFY(tooLarge);
        // On refusal the whole result is empty, not a truncated path.
        QCOMPARE(flat.elementCount(), 0);

        // tooLarge is still true from the call above; requiring it false here shows the flag is
        // reset on success, not only set on overflow.
        const QPainterPath fewer = pathSwitch(pathFrom(QStringLiteral("M0 0 C1e9 0 2e9 0 3e9 0")), 15.0, &tooLarge);
        QVERIFY(!tooLarge);
        QVERIFY(fewer.elementCount() > 1000);
    }

    void zeroLengthCurve()
    {
        // Every sample repeats the point already reached: only the move remains.
        const QPainterPath flat = pathSwitch(pathFrom(QStringLiteral("M5 5 C5 5 5 5 5 5")), 15.0);
        QCOMPARE(describe(flat), QStringLiteral("M5 5"));
    }

    void flattening_data()
    {
        QTest::addColumn<QString>("outline");
        QTest::addColumn<QString>("expected");

        QTest::newRow("empty") << "" << "";
        QTest::newRow("only a move") << "M3 4" << "M3 4";
        QTest::newRow("lines are copied") << "M0 0 L10 0 L10 10 M20 20 L30 20"
                                          << "M0 0 L10 0 L10 10 M20 20 L30 20";
        // The undefined point is dropped and the next point becomes a move, so no line crosses the
        // gap.
        QTest::newRow("bad point breaks the line")
            << "M0 0 L10 0 Lnan 5 L20 0 L30 0" << "M0 0 L10 0 M20 0 L30 0";
        QTest::newRow("bad move: next line becomes the move")
            << "M0 0 L1 0 Minf 0 L20 0 L30 0" << "M0 0 L1 0 M20 0 L30 0";
        // With the move undefined, the first valid point starts the path.
        QTest::newRow("bad first point") << "Mnan nan L20 0 L30 0" << "M20 0 L30 0";
        QTest::newRow("all points bad") << "Mnan 0 Linf 0" << "";
        // The whole curve is skipped because one control point is undefined; its end point starts
        // the next subpath.
        QTest::newRow("bad control point leaves a gap over the curve")
            << "M0 0 L5 0 C5 nan 10 10 10 0 L20 0" << "M0 0 L5 0 M10 0 L20 0";
    }

    void flattening()
    {
        QFETCH(QString, outline);
        QFETCH(QString, expected);
        QCOMPARE(describe(pathSwitch(pathFrom(outline), 15.0)), expected);
    }

    void curveStartsAtCurrentPoint()
    {
        // The curve after a line continues from the line's end point.
        const QPainterPath flat =
            pathSwitch(pathFrom(QStringLiteral("M0 0 L10 0 C10 30 40 30 40 0 L50 0")), 15.0);
        // Element 1 is the end of the first line, where the curve must begin.
        QCOMPARE(QPointF(flat.elementAt(1)), QPointF(10, 0));
        QVERIFY(flat.elementAt(2).y > 0);
        // The first curve sample rises above y = 0 near x = 10, which it would not if sampling
        // began at the origin.
        QVERIFY(flat.elementAt(2).x < 15);
        // The curve's end (40, 0) is second to last, followed by the trailing line to (50, 0).
        QCOMPARE(QPointF(flat.elementAt(flat.elementCount() - 2)), QPointF(40, 0));
        QCOMPARE(QPointF(flat.elementAt(flat.elementCount() - 1)), QPointF(50, 0));
        for (int i = 1; i < flat.elementCount(); ++i)
            QVERIFY(flat.elementAt(i).isLineTo());
    }

    void bezierIntoEmptyPathStartsWithMove()
    {
        QPainterPath out;
        // The output is empty, so the appended curve must open with a move to its own start.
        bezierToLine2(out, pathFrom(QStringLiteral("M0 0 C0 10 10 10 10 0")), 15.0);
        QVERIFY(out.elementAt(0).isMoveTo());
        QCOMPARE(QPointF(out.elementAt(0)), QPointF(0, 0));
        QCOMPARE(out.elementCount(), 11);
        QCOMPARE(QPointF(out.elementAt(10)), QPointF(10, 0));

        QPainterPath notACubic;
        // A path that is not a cubic is appended as it stands.
        bezierToLine2(notACubic, pathFrom(QStringLiteral("M1 1 L2 2")), 15.0);
        QCOMPARE(describe(notACubic), QStringLiteral("M1 1 L2 2"));
    }

    void reversal_data()
    {
        QTest::addColumn<QString>("outline");
        QTest::addColumn<QString>("expected");

        QTest::newRow("empty") << "" << "";
        QTest::newRow("only a move") << "M3 4" << "M3 4";
        QTest::newRow("polyline") << "M0 0 L10 0 L10 10" << "M10 10 L10 0 L0 0";
        // The order of the subpaths is reversed as well as the points within each.
        QTest::newRow("subpaths reversed and swapped")
            << "M0 0 L1 0 L2 0 M5 5 L6 5" << "M6 5 L5 5 M2 0 L1 0 L0 0";
        // A lone move has nothing to cut; it must not become a line.
        QTest::newRow("trailing move") << "M0 0 L1 0 M7 7" << "M1 0 L0 0";
        // The undefined point splits the line into two subpaths, each reversed and then emitted in
        // reverse order.
        QTest::newRow("bad point breaks the line") << "M0 0 L1 0 Lnan 0 L3 0 L4 0"
                                                    << "M4 0 L3 0 M1 0 L0 0";
    }

    void reversal()
    {
        QFETCH(QString, outline);
        QFETCH(QString, expected);
        const QPainterPath reversed = reversePath(pathFrom(outline));
        QCOMPARE(describe(reversed), expected);
    }

    void reversingTwiceRestoresPolyline()
    {
        const QPainterPath outline = pathFrom(QStringLiteral("M0 0 L1 0 L2 3 M5 5 L6 5 L6 6 M9 9 L8 8"));
        // Two reversals must give back the original polyline, including subpath order and a
        // two-point last subpath.
        QCOMPARE(describe(reversePath(reversePath(outline))), describe(outline));
    }

    void splitting_data()
    {
        QTest::addColumn<QString>("outline");
        QTest::addColumn<QString>("expected");

        QTest::newRow("two pieces") << "M0 0 L1 0 L1 1 M5 5 L6 5"
                                    << "M0 0 L1 0 L1 1 | M5 5 L6 5";
        QTest::newRow("no elements gives one empty path") << "" << "";
        QTest::newRow("a last lone move is kept") << "M0 0 L1 1 M9 9" << "M0 0 L1 1 | M9 9";
        // The cubic's points stay curve elements in the piece; splitting does not flatten.
        QTest::newRow("curve kept as a cubic") << "M0 0 C1 1 2 2 3 0 L4 0 M7 7 L8 8"
                                               << "M0 0 C1 1 c2 2 c3 0 L4 0 | M7 7 L8 8";
        QTest::newRow("bad point ends the piece") << "M0 0 L1 0 Lnan 0 L3 0 L4 0"
                                                  << "M0 0 L1 0 | M3 0 L4 0";
        // The bad curve is dropped and the next piece begins at the curve's end point (3, 0).
        QTest::newRow("bad curve point: next piece starts at the curve's end")
            << "M0 0 L1 0 C1 nan 2 2 3 0 L4 0" << "M0 0 L1 0 | M3 0 L4 0";
    }

    void splitting()
    {
        QFETCH(QString, outline);
        QFETCH(QString, expected);
        // The list starts with an unrelated piece to prove segmentationPath appends rather than
        // replaces.
        QList<QPainterPath> pieces{pathFrom(QStringLiteral("M100 100 L101 101"))};
        segmentationPath(pieces, pathFrom(outline));
        // Even an empty outline adds one (empty) piece, so at least two are present.
        QVERIFY(pieces.size() >= 2);
        QCOMPARE(describe(pieces.first()), QStringLiteral("M100 100 L101 101")); // appends only
        pieces.removeFirst();
        QCOMPARE(describe(pieces), expected);
    }

    void splitEmptyOutlineGivesOneEmptyPath()
    {
        QList<QPainterPath> pieces;
        segmentationPath(pieces, QPainterPath());
        QCOMPARE(pieces.size(), 1);
        QCOMPARE(pieces.first().elementCount(), 0);
    }

    void angle_data()
    {
        QTest::addColumn<QPointF>("origin");
        QTest::addColumn<QPointF>("first");
        QTest::addColumn<QPointF>("second");
        QTest::addColumn<double>("degrees");

        // The constant 3.14159 (not pi) makes a right angle slightly more than 90.
        QTest::newRow("quarter turn") << QPointF(0, 0) << QPointF(1, 0) << QPointF(0, 1)
                                      << 90.00007601981207;
        QTest::newRow("quarter turn back") << QPointF(0, 0) << QPointF(0, 1) << QPointF(1, 0)
                                           << -90.00007601981207;
        // Vectors (1, 0) and (1, 1) from (10, 10) meet at 45°, giving exactly half of the
        // quarter-turn value with the same 3.14159 scale.
        QTest::newRow("shifted origin") << QPointF(10, 10) << QPointF(11, 10) << QPointF(11, 11)
                                        << 45.000038009906035;
        // The first direction lies just below +180° and the second just above −180°; the expected
        // −360 shows their difference is not wrapped into ±180.
        QTest::newRow("not normalised across the negative x axis")
            << QPointF(0, 0) << QPointF(-1, 1e-9) << QPointF(-1, -1e-9) << -360.00030396465655;
        // Parallel vectors of different length give 0, so only direction matters.
        QTest::newRow("same ray") << QPointF(0, 0) << QPointF(2, 3) << QPointF(4, 6) << 0.0;
    }

    void angle()
    {
        QFETCH(QPointF, origin);
        QFETCH(QPointF, first);
        QFETCH(QPointF, second);
        QFETCH(double, degrees);
        // Compared within 1e-9, since the expected values carry the 3.14159 scale to full
        // precision.
        QVERIFY(std::abs(vectorDotProduct2Angle(origin, first, second) - degrees) < 1e-9);
    }

    void angleOfUndefinedPointIsNan()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // An undefined coordinate must yield NaN rather than a number.
        QVERIFY(std::isnan(vectorDotProduct2Angle(QPointF(0, 0), QPointF(nan, 1), QPointF(1, 1))));
    }
};

SCRIBO_TEST_CORE_MAIN(TestPathGeometry)
#include "test_pathgeometry.moc"
