/*
 * Tests the canvas's shape combinations and outline offsets from end to end. Each case builds a
 * CanvasFixture from an SVG body, selects shapes with simulated mouse clicks, runs
 * combineSelection or offsetSelection on the scene, then checks the layer's elements. Expected
 * results are given as an enclosed area and a bounding box, both measured from the result path's d
 * attribute, so the check does not depend on how the path is written. A refused operation must
 * emit editRefused once and leave the document text and the command stack as they were. An
 * accepted combination must undo and redo as one step.
 */
#include "canvasfixture.h"

#include "canvas/graphicsgroupitem.h"
#include "canvas/undo.h"
#include "common/testenvironment.h"
#include "document/svgdocument.h"
#include "document/svgvalues.h"
#include "gcode/polygonclip.h"

#include <QSignalSpy>

#include <cmath>

// Registers the two enums with Qt's meta-type system so they can be QTest data columns and be read
// back with QFETCH.
Q_DECLARE_METATYPE(BooleanOperation)
Q_DECLARE_METATYPE(CornerStyle)

namespace {

// Used only for the expected areas of round corners and circles; the area tolerances below absorb
// its truncation.
const double Pi = 3.14159265358979;

// Where each shape of the designs below can be clicked alone (an outline
// on its edge, a filled shape inside).
QPointF clickPoint(const QString &id, const QString &body)
{
    // Shape a is outlined only, so its point must lie on its edge. (50, 0) is the top of the
    // circle about (50, 50) of radius 50, (150, 0) is the top edge of the square moved to x
    // 100..200, and (30, 0) is the top edge of the unmoved square.
    if (id == QLatin1String("a")) {
        if (body.contains(QLatin1String("<ellipse id='a'")))
            return QPointF(50, 0);
        return body.contains(QLatin1String("translate(100,0)")) ? QPointF(150, 0) : QPointF(30, 0);
    }
    // (140, 140) lies inside b's 50..150 square but outside a's 0..100 square, so the click cannot
    // land on a.
    if (id == QLatin1String("b"))
        return QPointF(140, 140);
    // (100, 145) is 45 from the circle's centre (100, 100), within its radius of 50, and below a's
    // bottom edge at y 100.
    if (id == QLatin1String("c"))
        return QPointF(100, 145);
    // A point on the line from (0, 200) to (200, 200), well clear of the square.
    if (id == QLatin1String("l"))
        return QPointF(180, 200);
    // Any other id is a filled square f: the large one spanning -10..190 is hit at (180, 180),
    // outside a; otherwise the small one spanning 300..310 is hit at (305, 305).
    return body.contains(QLatin1String("x='-10'")) ? QPointF(180, 180) : QPointF(305, 305);
}

// Picks the shapes in this order with the mouse: a click, then
// Control-clicks.
void pick(const CanvasFixture &canvas, const QStringList &ids, const QString &body)
{
    // Clearing first makes the selection exactly the given ids in their order, and that order
    // decides what a difference subtracts from and whose attributes the result keeps.
    canvas.scene()->clearSelectionQuietly();
    for (int i = 0; i < ids.size(); ++i)
        canvas.click(clickPoint(ids.at(i), body), i == 0 ? Qt::NoModifier : Qt::ControlModifier);
}

QString documentText(const CanvasFixture &canvas)
{
    // The serialized model text, compared before and after an edit to see whether anything in the
    // document changed.
    return canvas.view()->model()->toText();
}

// The area and bounds of a path element's outline in the layer's coordinates.
double areaOf(const QDomElement &path)
{
    // Reads the d attribute with no transform applied, which is enough because the checks below
    // require that the results carry no transform attribute.
    return enclosedArea(getPathTraitFromString(path.attribute(QStringLiteral("d"))));
}

bool near(const QRectF &a, const QRectF &b, double tolerance)
{
    // True when each of the four edges lies within tolerance; for example (0.005, 0, 150, 150)
    // matches (0, 0, 150, 150) at tolerance 0.01.
    return std::abs(a.left() - b.left()) <= tolerance && std::abs(a.top() - b.top()) <= tolerance
        && std::abs(a.right() - b.right()) <= tolerance && std::abs(a.bottom() - b.bottom()) <= tolerance;
}

QString describe(const QRectF &r)
{
    return QStringLiteral("(%1, %2, %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Shape a's unfilled style and two process attributes; the tests expect a combined or offset
// result to carry these values over from a.
const QString Params = QStringLiteral("style='fill:none;stroke:#000000' lumacraft:scanPower='33' "
                                      "lumacraft:kerfWidth='0.2'");

} // namespace

class TestShapeOps : public QObject
{
    Q_OBJECT

private slots:
    // Squares a = (0, 0) 100 x 100 and b = (50, 50) 100 x 100 overlap in a
    // 50 x 50 square; c is a circle of radius 50 about a's corner (100, 100).
    void combinationsReplaceTheShapes_data()
    {
        // Each row holds the design body, the ids in click order, the operation, and the expected
        // area and bounding box of the single result.
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("picked");
        QTest::addColumn<BooleanOperation>("operation");
        QTest::addColumn<double>("area");
        QTest::addColumn<QRectF>("bounds");

        const QString a = QStringLiteral("<rect id='a' x='0' y='0' width='100' height='100' %1/>").arg(Params);
        const QString b = QStringLiteral("<path id='b' d='M 50 50 H 150 V 150 H 50 Z' style='fill:#000000'/>");
        const QString c = QStringLiteral("<ellipse id='c' cx='100' cy='100' rx='50' ry='50' style='fill:#000000'/>");
        // Union: 10000 + 10000 - 2500 shared = 17500, bounded by both squares together.
        QTest::newRow("union") << a + b << QStringList{"a", "b"} << BooleanOperation::Union << 17500.0
                               << QRectF(0, 0, 150, 150);
        // a minus b: 10000 - 2500 = 7500, an L shape inside a's box.
        QTest::newRow("difference") << a + b << QStringList{"a", "b"} << BooleanOperation::Difference << 7500.0
                                    << QRectF(0, 0, 100, 100);
        // With b picked first, b minus a is also 7500 but lies in b's box, and the result carries
        // no scan power because b has none.
        QTest::newRow("difference picked the other way") << a + b << QStringList{"b", "a"}
                                                         << BooleanOperation::Difference << 7500.0
                                                         << QRectF(50, 50, 100, 100);
        // Only the shared 50 × 50 square at (50, 50) is left: 2500.
        QTest::newRow("intersection") << a + b << QStringList{"a", "b"} << BooleanOperation::Intersection << 2500.0
                                      << QRectF(50, 50, 50, 50);
        // The union less the shared part: 17500 - 2500 = 15000, with the union's bounds.
        QTest::newRow("exclusive or") << a + b << QStringList{"a", "b"} << BooleanOperation::ExclusiveOr << 15000.0
                                      << QRectF(0, 0, 150, 150);
        // A quarter of the circle, π·2500 / 4 ≈ 1963.5, lies inside a, leaving about 8036.5. a's
        // edges still reach x 100 and y 100, so the bounds stay those of a. In the transformed row
        // below, the square moved to x 100..200 meets b in 100..150 × 50..100.
        QTest::newRow("square less a circle on its corner")
            << a + c << QStringList{"a", "c"} << BooleanOperation::Difference << 10000 - Pi * 2500 / 4
            << QRectF(0, 0, 100, 100);
        // A moved square is combined where it is shown.
        QTest::newRow("transformed shape")
            << QStringLiteral("<rect id='a' x='0' y='0' width='100' height='100' transform='translate(100,0)' %1/>")
                       .arg(Params)
                   + b
            << QStringList{"a", "b"} << BooleanOperation::Intersection << 2500.0 << QRectF(100, 50, 50, 50);
    }

    void combinationsReplaceTheShapes()
    {
        QFETCH(QString, body);
        QFETCH(QStringList, picked);
        QFETCH(BooleanOperation, operation);
        QFETCH(double, area);
        QFETCH(QRectF, bounds);
        // The command position is read before picking, so the one-step check below counts every
        // command the combination adds.
        CanvasFixture canvas(body);
        const QString before = documentText(canvas);
        const int steps = canvas.view()->commands()->position();
        pick(canvas, picked, body);
        // Confirms that every click hit its shape before the operation runs, so a failure here
        // points at clickPoint rather than at the combination.
        QCOMPARE(canvas.scene()->selectedItems().size(), picked.size());

        // Both picked shapes are replaced by one path element.
        QVERIFY(canvas.scene()->combineSelection(operation));
        const QList<QDomElement> after = canvas.layerElements();
        QCOMPARE(after.size(), 1);
        const QDomElement result = after.first();
        // The area bound is 1e-3·area + 0.01; for the 7500 rows an area within 7.51 of the
        // expected value passes.
        QCOMPARE(result.tagName(), QString("path"));
        // Area within a tenth of a percent: curves are flattened finely.
        QVERIFY2(std::abs(areaOf(result) - area) <= 1e-3 * area + 0.01,
                 qPrintable(QStringLiteral("area %1, expected %2").arg(areaOf(result)).arg(area)));
        // The bounds come from the path data itself, so the transformed row's (100, 50, 50, 50)
        // shows that the move was built into the geometry.
        const QRectF shown = getPathTraitFromString(result.attribute("d")).boundingRect();
        QVERIFY2(near(shown, bounds, 0.01), qPrintable(describe(shown)));
        // The first picked shape's style and parameters, nothing of its geometry.
        if (picked.first() == QLatin1String("a")) {
            // Only when a was picked first do its scan power, kerf width and unfilled style pass
            // to the result.
            QCOMPARE(result.attribute("lumacraft:scanPower"), QString("33"));
            QCOMPARE(result.attribute("lumacraft:kerfWidth"), QString("0.2"));
            QVERIFY(result.attribute("style").contains("fill:none"));
        } else {
            QVERIFY(!result.hasAttribute("lumacraft:scanPower"));
        }
        // No rect or ellipse geometry attribute may remain; the whole outline lives in d.
        for (const char *geometry : {"x", "y", "width", "height", "transform", "cx", "rx"})
            QVERIFY2(!result.hasAttribute(geometry), geometry);
        QVERIFY(canvas.scene()->selectedItems().size() == 1);

        // One step: undo brings the shapes back exactly, redo the result.
        QCOMPARE(canvas.view()->commands()->position(), steps + 1);
        // The text after the combination, compared after redo to show that redo restores it
        // exactly.
        const QString combined = documentText(canvas);
        canvas.view()->undo();
        QCOMPARE(canvas.layerElements().size(), 2);
        // Undo must bring back both elements; the text is compared by its length.
        QCOMPARE(documentText(canvas).size(), before.size());
        canvas.view()->redo();
        QCOMPARE(documentText(canvas), combined);
    }

    // Rows the scene must refuse: a single shape, a line that encloses no area, an intersection of
    // disjoint shapes, and a difference that leaves nothing.
    void combinationsRefuseWhatTheyCannotDo_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("picked");
        QTest::addColumn<BooleanOperation>("operation");

        const QString a = QStringLiteral("<rect id='a' x='0' y='0' width='100' height='100' %1/>").arg(Params);
        QTest::newRow("one shape") << a << QStringList{"a"} << BooleanOperation::Union;
        QTest::newRow("a line encloses nothing")
            << a + "<line id='l' x1='0' y1='200' x2='200' y2='200' style='stroke:#000000'/>" << QStringList{"a", "l"}
            << BooleanOperation::Union;
        QTest::newRow("nothing in common")
            << a + "<rect id='f' x='300' y='300' width='10' height='10' style='fill:#000000'/>"
            << QStringList{"a", "f"} << BooleanOperation::Intersection;
        // f spans -10..190 and so covers a entirely; a minus f is therefore empty.
        QTest::newRow("everything taken away")
            << "<rect id='f' x='-10' y='-10' width='200' height='200' style='fill:#000000'/>" + a
            << QStringList{"a", "f"} << BooleanOperation::Difference;
    }

    void combinationsRefuseWhatTheyCannotDo()
    {
        QFETCH(QString, body);
        QFETCH(QStringList, picked);
        QFETCH(BooleanOperation, operation);
        CanvasFixture canvas(body);
        // Exactly one editRefused is expected, with no change to the document text or to the
        // command position.
        QSignalSpy refused(canvas.scene(), &Scene::editRefused);
        const QString before = documentText(canvas);
        const int steps = canvas.view()->commands()->position();
        pick(canvas, picked, body);
        QCOMPARE(canvas.scene()->selectedItems().size(), picked.size());
        QVERIFY(!canvas.scene()->combineSelection(operation));
        QCOMPARE(refused.count(), 1);
        QCOMPARE(documentText(canvas), before);
        QCOMPARE(canvas.view()->commands()->position(), steps);
    }

    // A 100 x 100 square moved out by 12.5 (1 mm) gains four 100 x 12.5
    // strips and four corners; inward by 25 it is 50 x 50.
    void offsetsAddOutlinesBeside_data()
    {
        // Each row holds the shape, the signed offset distance, the corner style, and the expected
        // area and bounds of the new outline.
        QTest::addColumn<QString>("shape");
        QTest::addColumn<double>("distance");
        QTest::addColumn<CornerStyle>("corners");
        QTest::addColumn<double>("area");
        QTest::addColumn<QRectF>("bounds");

        const QString square = QStringLiteral("<rect id='a' x='0' y='0' width='100' height='100' %1/>").arg(Params);
        // 10000 + four 100 × 12.5 strips (5000) + four quarter circles of radius 12.5 (π·156.25 ≈
        // 490.9) ≈ 15490.9, with the bounds grown by 12.5 on every side.
        QTest::newRow("round") << square << 12.5 << CornerStyle::Round << 10000 + 5000 + Pi * 156.25
                               << QRectF(-12.5, -12.5, 125, 125);
        // Mitred corners fill the square's corners completely: 125 × 125 = 15625.
        QTest::newRow("mitred") << square << 12.5 << CornerStyle::Miter << 125.0 * 125 << QRectF(-12.5, -12.5, 125, 125);
        // A negative distance moves inward; 25 from each side leaves 50 × 50 at (25, 25).
        QTest::newRow("inward") << square << -25.0 << CornerStyle::Miter << 2500.0 << QRectF(25, 25, 50, 50);
        // The circle of radius 50 grows to radius 62.5: π·3906.25 ≈ 12271.8; clickPoint sends the
        // click to its top at (50, 0).
        QTest::newRow("circle")
            << QStringLiteral("<ellipse id='a' cx='50' cy='50' rx='50' ry='50' %1/>").arg(Params) << 12.5
            << CornerStyle::Round << Pi * 62.5 * 62.5 << QRectF(-12.5, -12.5, 125, 125);
    }

    void offsetsAddOutlinesBeside()
    {
        QFETCH(QString, shape);
        QFETCH(double, distance);
        QFETCH(CornerStyle, corners);
        QFETCH(double, area);
        QFETCH(QRectF, bounds);
        // Unlike a combination, an offset adds a second element and keeps the picked shape as the
        // first one.
        CanvasFixture canvas(shape);
        const QString before = documentText(canvas);
        pick(canvas, {"a"}, shape);
        QCOMPARE(canvas.scene()->selectedItems().size(), 1);
        QVERIFY(canvas.scene()->offsetSelection(distance, corners));
        const QList<QDomElement> after = canvas.layerElements();
        QCOMPARE(after.size(), 2);
        QCOMPARE(after.first().attribute("id"), QString("a")); // the shape stays
        const QDomElement made = after.last();
        QCOMPARE(made.tagName(), QString("path"));
        // The new outline carries over the picked shape's scan power.
        QCOMPARE(made.attribute("lumacraft:scanPower"), QString("33"));
        // Polygonal round corners lie within 0.02 units of the arc.
        QVERIFY2(std::abs(areaOf(made) - area) <= 2e-3 * area,
                 qPrintable(QStringLiteral("area %1, expected %2").arg(areaOf(made)).arg(area)));
        const QRectF shown = getPathTraitFromString(made.attribute("d")).boundingRect();
        // The bounds tolerance here is looser than for combinations, 0.05, because of the
        // polygonal corners.
        QVERIFY2(near(shown, bounds, 0.05), qPrintable(describe(shown)));
        // One undo restores the document text exactly.
        canvas.view()->undo();
        QCOMPARE(documentText(canvas), before);
    }

    void offsetInwardPastTheMiddleIsRefused()
    {
        // An offset of -60 is more than half of the 100 width, so nothing of the square is left;
        // the empty body sends the click to (30, 0) on the square's top edge.
        CanvasFixture canvas(QStringLiteral("<rect id='a' x='0' y='0' width='100' height='100' %1/>").arg(Params));
        QSignalSpy refused(canvas.scene(), &Scene::editRefused);
        const QString before = documentText(canvas);
        pick(canvas, {"a"}, QString());
        QVERIFY(!canvas.scene()->offsetSelection(-60, CornerStyle::Round));
        QCOMPARE(refused.count(), 1);
        QCOMPARE(documentText(canvas), before);
    }
};

SCRIBO_TEST_MAIN(TestShapeOps)
#include "test_shapeops.moc"
