/*
 * Qt Test cases for the SVG value helpers: lengths and units, colours, path data including arcs,
 * path writers, transform strings, gradient stops and references, preserveAspectRatio and lookup
 * by id. Most checks come in pairs, where a `_data` slot fills rows and the slot of the same name
 * fetches each row and compares against the helper's result. Two local helpers support them:
 * `describe` flattens a `QPainterPath` into comparable text, and `parseElement` turns an XML
 * snippet into a DOM element owned by a caller-supplied document. Several checks also call an
 * overload that takes an element and attribute name, and expect it to give the same result as the
 * string form.
 */
#include "common/testenvironment.h"

#include "document/svgvalues.h"

#include <QDomDocument>
#include <cmath>
#include <QLinearGradient>
#include <QRadialGradient>

namespace {

// Compact text of a path's elements: "M x,y", "L x,y", "C x,y x,y x,y".
QString describe(const QPainterPath &path)
{
    // Collects one token per drawing step; the tokens are joined with single spaces at the end.
    QStringList parts;
    // Six significant digits hide rounding noise, so a computed 7.0710678 prints as 7.07107 and
    // whole values print with no decimal point.
    auto num = [](double v) { return QString::number(v, 'g', 6); };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            parts << QStringLiteral("M%1,%2").arg(num(e.x), num(e.y));
            break;
        case QPainterPath::LineToElement:
            parts << QStringLiteral("L%1,%2").arg(num(e.x), num(e.y));
            break;
        // A cubic is stored as one CurveToElement holding the first control point, then two
        // CurveToDataElements holding the second control point and the end point.
        case QPainterPath::CurveToElement: {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            parts << QStringLiteral("C%1,%2 %3,%4 %5,%6")
                         .arg(num(e.x), num(e.y), num(c2.x), num(c2.y), num(end.x), num(end.y));
            // Skips the two data elements already consumed above, so the loop resumes at the next
            // drawing step.
            i += 2;
            break;
        }
        // Data elements are consumed with their CurveToElement, so a lone one adds nothing to the
        // text.
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    return parts.join(QLatin1Char(' '));
}

QDomElement parseElement(const QString &xml, QDomDocument &document)
{
    // The element returned below belongs to the document, which is why the caller supplies the
    // document and must keep it alive while the element is used.
    const bool parsed = document.setContent(xml);
    Q_ASSERT(parsed);
    // Q_ASSERT compiles away in release builds, which would leave `parsed` unused and trigger a
    // warning.
    Q_UNUSED(parsed);
    return document.documentElement();
}

} // namespace

// Lets `QPainterPath` be a QTest data column, as the writer rows need.
Q_DECLARE_METATYPE(QPainterPath)

class TestSvgValues : public QObject
{
    Q_OBJECT

private slots:
    // Each `*_data` slot defines columns and rows, and QtTest then calls the slot of the same name
    // once per row.
    void unitConversion_data();
    void unitConversion();
    void floatAndListTraits();
    void colours_data();
    void colours();
    void pathData_data();
    void pathData();
    void pathDataKeepsDoublePrecision();
    void arcs_data();
    void arcs();
    void arcsWithExtremeValues_data();
    void arcsWithExtremeValues();
    void hugePathData();
    void largePathDataParses();
    void findCommandsAndCoordinates();
    void writers_data();
    void writers();
    void writersRoundTrip();
    void transforms_data();
    void transforms();
    void elementTransformAboutAnchor_data();
    void elementTransformAboutAnchor();
    void transformValues_data();
    void transformValues();
    void transformStringEdits_data();
    void transformStringEdits();
    void gradientStops();
    void gradientReferences();
    void aspectRatio_data();
    void aspectRatio();
    void elementById();
    void smallHelpers();
};

void TestSvgValues::unitConversion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::addColumn<bool>("ok");
    QTest::newRow("plain") << "12" << 12.0 << true;
    QTest::newRow("px") << "1.5px" << 1.5 << true;
    QTest::newRow("pt is 96/72") << "10pt" << 10 * 96.0 / 72.0 << true;
    QTest::newRow("in") << "1in" << 96.0 << true;
    // 2 mm is 2 × 96 / 25.4 ≈ 7.5591 px, at 96 px per inch.
    QTest::newRow("mm") << "2mm" << 7.559055118110237 << true;
    QTest::newRow("upper case MM") << "2MM" << 7.559055118110237 << true;
    QTest::newRow("cm negative leading dot") << "-.5cm" << -0.5 * 96.0 / 2.54 << true;
    // A pica is 16 px (12 pt × 96/72), so 2pc gives 32.
    QTest::newRow("pc") << "2PC" << 32.0 << true;
    // The expected value implies 150 px per em: 3 × 150 = 450.
    QTest::newRow("em") << "3em" << 450.0 << true;
    QTest::newRow("exponent") << "1e3" << 1000.0 << true;
    QTest::newRow("exponent with unit") << "1.5e1mm" << 15 * 96.0 / 25.4 << true;
    // Only the leading number is read; the rest of the text is ignored and conversion still
    // succeeds.
    QTest::newRow("one number only") << "1 2" << 1.0 << true;
    QTest::newRow("plus sign") << "+5" << 5.0 << true;
    // A percentage is not resolved against anything; the bare number comes back.
    QTest::newRow("percent keeps the number") << "50%" << 50.0 << true;
    QTest::newRow("leading blanks") << "  7" << 7.0 << true;
    QTest::newRow("empty") << "" << 0.0 << false;
    QTest::newRow("no number") << "abc" << 0.0 << false;
    QTest::newRow("lone dot") << "." << 0.0 << false;
}

void TestSvgValues::unitConversion()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QFETCH(bool, ok);
    // Starting the flag at the opposite of the expected value proves that the helper really writes
    // it.
    bool converted = !ok;
    QCOMPARE(::unitConversion(text, &converted), expected);
    QCOMPARE(converted, ok);
}

void TestSvgValues::floatAndListTraits()
{
    QDomDocument document;
    const QDomElement e = parseElement(
        "<rect width='2mm' pct='50%' bad='50' points=' 1, 2 3,4 ' x=''/>", document);
    bool ok = false;
    QCOMPARE(getFloatTrait(e, "width", &ok), 7.559055118110237);
    QVERIFY(ok);
    QCOMPARE(getFloatTrait(e, "missing", &ok), 0.0);
    QVERIFY(!ok);
    // An attribute that exists but is empty counts as a failed conversion, just like a missing
    // one.
    QCOMPARE(getFloatTrait(e, "x", &ok), 0.0);
    QVERIFY(!ok);
    // A null element is accepted and simply reports failure.
    QCOMPARE(getFloatTrait(QDomElement(), "width", &ok), 0.0);
    QVERIFY(!ok);
    QCOMPARE(getPercentageTrait(e, "pct", &ok), 50.0);
    QVERIFY(ok);
    // The percentage reader requires the `%` sign, so a plain "50" fails.
    QCOMPARE(getPercentageTrait(e, "bad", &ok), 0.0);
    QVERIFY(!ok);
    // Commas and runs of blanks both separate items, and blanks at either end give no empty items.
    QCOMPARE(getListTrait(e, "points", &ok), QStringList({"1", "2", "3", "4"}));
    QVERIFY(ok);
    QCOMPARE(getListTrait(e, "missing", &ok), QStringList());
    QVERIFY(!ok);
    // For the raw reader, an empty attribute still counts as present (ok is true with an empty
    // string), unlike the numeric readers above.
    QCOMPARE(getTrait(e, "x", &ok), QString(""));
    QVERIFY(ok);
    QVERIFY(getTrait(e, "nothing", &ok).isNull());
    QVERIFY(!ok);
}

void TestSvgValues::colours_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QColor>("color");
    QTest::newRow("keyword") << "red" << true << QColor(255, 0, 0);
    QTest::newRow("short hex") << "#0f0" << true << QColor(0, 255, 0);
    QTest::newRow("long hex") << "#123456" << true << QColor(0x12, 0x34, 0x56);
    QTest::newRow("transparent") << "transparent" << true << QColor(Qt::transparent);
    QTest::newRow("rgb integers") << "rgb(255,0,0)" << true << QColor(255, 0, 0);
    QTest::newRow("rgb with blanks") << "rgb( 1 , 2 , 3 )" << true << QColor(1, 2, 3);
    QTest::newRow("rgb out of range") << "rgb(256,0,0)" << false << QColor();
    // A percentage maps to 0–255 with truncation: 50% is 127.5, which becomes 127.
    QTest::newRow("rgb percentages") << "rgb(100%,50%,0%)" << true << QColor(255, 127, 0);
    QTest::newRow("rgb percent out of range") << "rgb(101%,0%,0%)" << false << QColor();
    // Overlong percentage and component strings must be rejected as invalid rather than parsed.
    QTest::newRow("rgb percent of 200 digits") << "rgb(" + QString(200, QLatin1Char('9')) + "%,0%,0%)" << false
                                               << QColor();
    QTest::newRow("rgb percent of 400 digits") << "rgb(0%,0%," + QString(400, QLatin1Char('7')) + "%)" << false
                                               << QColor();
    QTest::newRow("nonsense") << "sparkly" << false << QColor();
    QTest::newRow("empty") << "" << false << QColor();
}

void TestSvgValues::colours()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QColor, color);
    bool ok = false;
    const QBrush brush = getRGBColorTrait(text, &ok);
    QCOMPARE(ok, valid);
    // A valid colour yields a solid brush; any failure yields `Qt::NoBrush`.
    if (valid) {
        QCOMPARE(brush.style(), Qt::SolidPattern);
        QCOMPARE(brush.color(), color);
    } else {
        QCOMPARE(brush.style(), Qt::NoBrush);
    }

    QDomDocument document;
    QDomElement element = document.createElement("rect");
    element.setAttribute("fill", text);
    ok = false;
    // The element overload must agree with the string overload for the same text.
    QCOMPARE(getRGBColorTrait(element, "fill", &ok).style(), brush.style());
    QCOMPARE(ok, valid);
    // A missing attribute gives `NoBrush`, and the ok pointer is optional here.
    QCOMPARE(getRGBColorTrait(element, "stroke").style(), Qt::NoBrush);
}

void TestSvgValues::pathData_data()
{
    QTest::addColumn<QString>("d");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("ok");
    // Extra coordinate pairs after a move are implicit line-tos in the same relative mode: 10,10 +
    // 20,20 reaches 30,30.
    QTest::newRow("pairs after a move are lines") << "m 10,10 20,20" << "M10,10 L30,30" << true;
    QTest::newRow("leading dot") << "M 0,0 L .5,.5" << "M0,0 L0.5,0.5" << true;
    QTest::newRow("exponent") << "M 0,0 L 1e2,0" << "M0,0 L100,0" << true;
    QTest::newRow("signed exponents") << "M1e-1,2E+1" << "M0.1,20" << true;
    QTest::newRow("sign separates") << "M10-5L20-5" << "M10,-5 L20,-5" << true;
    // A second dot starts a new number, so "40.5.6" is two H values, 40.5 and 0.6, each giving a
    // line at y=120.
    QTest::newRow("dot separates") << "M 20 120 H 40.5.6" << "M20,120 L40.5,120 L0.6,120" << true;
    // L with a single number cannot form a pair, so it is dropped; the following H 5 still draws
    // from 0,0.
    QTest::newRow("odd count drops the command") << "M 0 0 L 10 H 5" << "M0,0 L5,0" << true;
    QTest::newRow("relative with close") << "m10 10 l10 0 v10 h-10 z"
                                         << "M10,10 L20,10 L20,20 L10,20 L10,10" << true;
    // Z draws back to 10,10, and the next relative command starts a new subpath at that start
    // point, so l 5 5 reaches 15,15.
    QTest::newRow("drawing after close starts at the subpath start")
        << "M10 10 L20 10 Z l 5 5" << "M10,10 L20,10 L10,10 M10,10 L15,15" << true;
    // With no previous cubic to reflect, the first control point of S equals the current point.
    QTest::newRow("smooth cubic first uses the current point")
        << "M0,0 S 10,10 20,0" << "M0,0 C0,0 10,10 20,0" << true;
    QTest::newRow("smooth cubic away from the origin")
        << "M 10 10 S 20 20 30 10" << "M10,10 C10,10 20,20 30,10" << true;
    // The second control point of the first cubic, 10,10, is reflected about its end 10,0, which
    // gives 10,-10.
    QTest::newRow("smooth cubic reflects") << "M0 0 C 0 10 10 10 10 0 S 20 -10 20 0"
                                           << "M0,0 C0,10 10,10 10,0 C10,-10 20,-10 20,0" << true;
    QTest::newRow("relative cubic") << "M10 10 c 0 10 10 10 10 0" << "M10,10 C10,20 20,20 20,10" << true;
    // Quadratics become cubics with control points two-thirds of the way to the quadratic control
    // point: from 0,0 with control 6,12 that is 4,8 and 8,8. T reflects 6,12 about 12,0 to 18,-12,
    // which gives 16,-8 and 20,-8.
    QTest::newRow("quadratic and smooth quadratic")
        << "M0 0 Q 6 12 12 0 T 24 0" << "M0,0 C4,8 8,8 12,0 C16,-8 20,-8 24,0" << true;
    // T with no preceding quadratic uses the current point 0,0 as its control point, which gives
    // cubic controls 0,0 and 4,0.
    QTest::newRow("smooth quadratic without quadratic") << "M0 0 T 12 0" << "M0,0 C0,0 4,0 12,0" << true;
    QTest::newRow("cubic with a wrong count is dropped") << "M0 0 C 1 2 3 4 5 L 9 9" << "M0,0 L9,9" << true;
    QTest::newRow("whitespace everywhere") << "\n  M\n 20\n 60\n H\n 40\n " << "M20,60 L40,60" << true;
    QTest::newRow("not starting with a move") << "L 10 10" << "" << false;
    QTest::newRow("empty") << "" << "" << false;
    // Parsing stops at an unexpected character and keeps what was built so far, but reports
    // failure.
    QTest::newRow("stops at a stray character") << "M 20 100 H 40#90" << "M20,100 L40,100" << false;
    // The L command is dropped entirely when its coordinates are malformed, so only the move
    // survives.
    QTest::newRow("double comma stops") << "M 1,2 L 3,,4" << "M1,2" << false;
    QTest::newRow("comma after a letter stops") << "M 1 2 L,3 4" << "M1,2" << false;
    // An embedded NUL ends parsing just like any stray character.
    QTest::newRow("NUL stops") << QString("M 1 2 L 3 4") + QChar(0) + "5 6" << "M1,2 L3,4" << false;
}

void TestSvgValues::pathData()
{
    QFETCH(QString, d);
    QFETCH(QString, expected);
    QFETCH(bool, ok);
    // As in unitConversion, the flag starts at the opposite value so that a missing write is
    // caught.
    bool parsed = !ok;
    const QPainterPath path = getPathTraitFromString(d, &parsed);
    QCOMPARE(describe(path), expected);
    QCOMPARE(parsed, ok);

    QDomDocument document;
    QDomElement element = document.createElement("path");
    element.setAttribute("d", d);
    parsed = !ok;
    QCOMPARE(describe(getPathTrait(element, "d", &parsed)), expected);
    QCOMPARE(parsed, ok);
    // A missing attribute gives an empty path and failure.
    QVERIFY(getPathTrait(element, "missing", &parsed).isEmpty());
    QVERIFY(!parsed);
}

void TestSvgValues::pathDataKeepsDoublePrecision()
{
    const QPainterPath path = getPathTraitFromString("M1234.5678 0.1");
    // An exact compare confirms coordinates are kept as doubles and not narrowed to float.
    QCOMPARE(path.elementAt(0).x, 1234.5678);
    QCOMPARE(path.elementAt(0).y, 0.1);
}

void TestSvgValues::arcs_data()
{
    QTest::addColumn<QString>("d");
    QTest::addColumn<QPointF>("center");
    QTest::addColumn<double>("radius");
    QTest::addColumn<QPointF>("midpoint");
    // In y-down coordinates, sweep flag 1 travels through the top of the circle (y=-10) and sweep
    // 0 through the bottom.
    QTest::newRow("half circle, sweep") << "M0,0 A10,10 0 0,1 20,0" << QPointF(10, 0) << 10.0 << QPointF(10, -10);
    QTest::newRow("half circle, no sweep") << "M0,0 A10,10 0 0,0 20,0" << QPointF(10, 0) << 10.0 << QPointF(10, 10);
    // Flags are single digits, so "0120" reads as large-arc 0, sweep 1, then x 20.
    QTest::newRow("flags without separators") << "M0,0a10 10 0 0120 0" << QPointF(10, 0) << 10.0 << QPointF(10, -10);
    // A radius of 1 cannot span the 20-unit chord, so it is scaled up to the minimum, half the
    // chord, which is 10.
    QTest::newRow("radii too small are scaled") << "M0 0 A1 1 0 0 1 20 0" << QPointF(10, 0) << 10.0 << QPointF(10, -10);
    // Going from 10,0 to 0,10 with the large arc and positive sweep puts the centre at 10,10. The
    // midpoint lies opposite, at 10 + 10·cos45° ≈ 17.07 on each axis.
    QTest::newRow("large arc") << "M10,0 A10,10 0 1,1 0,10" << QPointF(10, 10) << 10.0
                               << QPointF(17.0710678, 17.0710678);
    QTest::newRow("small arc") << "M10,0 A10,10 0 0,1 0,10" << QPointF(0, 0) << 10.0
                               << QPointF(7.0710678, 7.0710678);
}

void TestSvgValues::arcs()
{
    QFETCH(QString, d);
    QFETCH(QPointF, center);
    QFETCH(double, radius);
    QFETCH(QPointF, midpoint);
    bool ok = false;
    const QPainterPath path = getPathTraitFromString(d, &ok);
    QVERIFY(ok);
    QVERIFY(path.elementCount() > 1);
    // Samples 21 points along the path and requires each to lie within 1% of the radius from the
    // expected centre.
    for (int i = 0; i <= 20; ++i) {
        const QPointF p = path.pointAtPercent(i / 20.0);
        QVERIFY2(qAbs(QLineF(center, p).length() - radius) < 0.01 * radius,
                 qPrintable(QStringLiteral("point %1,%2").arg(p.x()).arg(p.y())));
    }
    const QPointF mid = path.pointAtPercent(0.5);
    QVERIFY2(QLineF(mid, midpoint).length() < 0.05 * radius,
             qPrintable(QStringLiteral("midpoint %1,%2").arg(mid.x()).arg(mid.y())));

    // An ellipse turned by 90 degrees: its long axis runs along y.
    const QPainterPath ellipse = getPathTraitFromString("M0,0 A10,5 90 0,1 0,20");
    for (int i = 0; i <= 20; ++i) {
        const QPointF p = ellipse.pointAtPercent(i / 20.0);
        // The implicit ellipse equation (x/5)² + ((y−10)/10)² equals 1 on the curve: centre 0,10,
        // semi-axis 5 along x and 10 along y.
        const double onEllipse = (p.x() / 5) * (p.x() / 5) + ((p.y() - 10) / 10) * ((p.y() - 10) / 10);
        QVERIFY(qAbs(onEllipse - 1) < 0.02);
    }
    // With sweep 1 from 0,0 to 0,20, the arc bulges to positive x, so its midpoint is 5,10.
    QVERIFY(QLineF(ellipse.pointAtPercent(0.5), QPointF(5, 10)).length() < 0.1);
    QCOMPARE(ellipse.currentPosition(), QPointF(0, 20));

    // Zero radius is a straight line; an arc to the current point draws nothing.
    QCOMPARE(describe(getPathTraitFromString("M0 0 A0 5 0 0 1 10 0")), QString("M0,0 L10,0"));
    // An arc whose end point equals the current point adds no element at all.
    QCOMPARE(describe(getPathTraitFromString("M3 4 A5 5 0 0 1 3 4")), QString("M3,4"));
}

void TestSvgValues::arcsWithExtremeValues_data()
{
    QTest::addColumn<QString>("d");
    QTest::addColumn<QPointF>("end");
    QTest::newRow("radius 1e308") << "M0,0 A1e308,1e308 0 0,1 20,0" << QPointF(20, 0);
    QTest::newRow("radius 1e308, large arc") << "M0,0 A1e308,1e308 0 1,0 20,0" << QPointF(20, 0);
    // Radii spanning the whole double range, combined with a rotation, must still resolve.
    QTest::newRow("radii 1e308 and 1e-308") << "M0,0 A1e308,1e-308 45 0,1 20,10" << QPointF(20, 10);
    QTest::newRow("end point 1e100 away") << "M-1e100,0 A5,5 0 0,1 1e100,0" << QPointF(1e100, 0);
    QTest::newRow("radius a million times the chord") << "M0,0 A2e7,2e7 0 0,1 20,0" << QPointF(20, 0);
    // A rotation angle of 1e300 degrees must not make the result non-finite.
    QTest::newRow("rotation 1e300") << "M0,0 A10,20 1e300 0,1 20,0" << QPointF(20, 0);
}

// Radii or points near the limits of doubles must still give a finite path
// that ends where the arc ends (the centre computation overflowed to NaN).
void TestSvgValues::arcsWithExtremeValues()
{
    QFETCH(QString, d);
    QFETCH(QPointF, end);
    bool ok = false;
    const QPainterPath path = getPathTraitFromString(d, &ok);
    QVERIFY(ok);
    // Every stored element, including control points, must be finite, not just the end point.
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        QVERIFY2(std::isfinite(e.x) && std::isfinite(e.y), qPrintable(QString::number(i)));
    }
    QCOMPARE(path.currentPosition(), end);
}

void TestSvgValues::hugePathData()
{
    // 50 MB of path data is refused at once: no hang, no memory blow-up.
    QString d = QStringLiteral("M 0 0 ");
    const QString segment = QStringLiteral("L 1 1 ");
    // Reserving once keeps building the 50 MiB input from reallocating on each append.
    d.reserve(50 * 1024 * 1024 + segment.size());
    while (d.size() < 50 * 1024 * 1024)
        d += segment;
    bool ok = true;
    const QPainterPath path = getPathTraitFromString(d, &ok);
    QVERIFY(!ok);
    QVERIFY(path.isEmpty());
}

void TestSvgValues::largePathDataParses()
{
    const int segments = 200000;
    QString d = QStringLiteral("M0,0");
    // Each segment is 8 characters, so 12 per segment leaves room to spare.
    d.reserve(segments * 12);
    // Each relative "l1,-.5e0" moves by (1, −0.5), so after 200000 steps the pen is at
    // 200000,−100000, and the path holds the move plus 200000 lines.
    for (int i = 1; i <= segments; ++i)
        d += QStringLiteral("l1,-.5e0");
    bool ok = false;
    const QPainterPath path = getPathTraitFromString(d, &ok);
    QVERIFY(ok);
    QCOMPARE(path.elementCount(), segments + 1);
    QCOMPARE(path.currentPosition(), QPointF(segments, -segments / 2.0));
}

void TestSvgValues::findCommandsAndCoordinates()
{
    const QString d = QStringLiteral("M 1,2 3e1-4 c.5.5 1 1 2 2z");
    int pos = 0;
    bool relative = true;
    // `findCmd` returns the command code, advances `pos` past the letter and reports through
    // `relative` whether the letter was lower case.
    QCOMPARE(findCmd(d, pos, &relative), int(PathMoveTo));
    QCOMPARE(pos, 1);
    QVERIFY(!relative);
    QVector<double> coords;
    // `findCoords` fills the vector and returns the index where it stopped. "3e1-4" splits at the
    // sign into 30 and −4.
    pos = findCoords(d, pos, &coords);
    QCOMPARE(coords, QVector<double>({1, 2, 30, -4}));
    // Scanning stops before the blank that precedes the next command letter.
    QCOMPARE(d.mid(pos, 2), QString(" c"));
    QCOMPARE(findCmd(d, pos, &relative), int(PathCubic));
    QVERIFY(relative);
    pos = findCoords(d, pos, &coords);
    // The vector is replaced rather than appended to, and ".5.5" yields two numbers.
    QCOMPARE(coords, QVector<double>({0.5, 0.5, 1, 1, 2, 2}));
    QCOMPARE(findCmd(d, pos, &relative), int(PathClose));
    // After the last command, further calls report `PathEnd`.
    QCOMPARE(findCmd(d, pos, &relative), int(PathEnd));
}

void TestSvgValues::writers_data()
{
    QTest::addColumn<QPainterPath>("path");
    QTest::addColumn<QString>("absoluteForm");
    QTest::addColumn<QString>("relativeForm");

    // The last line returns to the subpath start without a close, which is enough for `pathToD` to
    // emit z.
    QPainterPath closedByLine;
    closedByLine.moveTo(10, 20);
    closedByLine.lineTo(30, 20);
    closedByLine.lineTo(30, 40);
    closedByLine.lineTo(10, 20);
    // `pathToD` writes the first move absolute (M) and everything after it relative.
    // `painterPathToD` starts with a relative m and, in every row here, writes no z.
    QTest::newRow("lines back to the start")
        << closedByLine
        << "M 10.000000,20.000000 l 20.000000,0.000000 0.000000,20.000000 -20.000000,-20.000000 z "
        << "m 10.000000,20.000000 l 20.000000,0.000000 0.000000,20.000000 -20.000000,-20.000000 ";

    QPainterPath curves;
    curves.moveTo(1, 1);
    curves.cubicTo(1, 3, 3, 3, 3, 1);
    curves.cubicTo(3, 0, 4, 0, 5, 1);
    curves.lineTo(6, 1);
    // The second move is written relative to the previous point: from 6,1 to 10,10 is m 4,9.
    curves.moveTo(10, 10);
    curves.lineTo(11, 10);
    QTest::newRow("curves and two subpaths")
        << curves
        << "M 1.000000,1.000000 c 0.000000,2.000000 2.000000,2.000000 2.000000,0.000000 "
           "0.000000,-1.000000 1.000000,-1.000000 2.000000,0.000000 l 1.000000,0.000000 "
           "m 4.000000,9.000000 l 1.000000,0.000000 "
        << "m 1.000000,1.000000 c 0.000000,2.000000 2.000000,2.000000 2.000000,0.000000 "
           "0.000000,-1.000000 1.000000,-1.000000 2.000000,0.000000 l 1.000000,0.000000 "
           "m 4.000000,9.000000 l 1.000000,0.000000 ";

    QPainterPath closedSubpath;
    closedSubpath.moveTo(-1.5, 0);
    closedSubpath.lineTo(0, 2.25);
    // `closeSubpath` appends a line back to −1.5,0, which shows up as the last relative pair.
    closedSubpath.closeSubpath();
    QTest::newRow("closed subpath")
        << closedSubpath << "M -1.500000,0.000000 l 1.500000,2.250000 -1.500000,-2.250000 z "
        << "m -1.500000,0.000000 l 1.500000,2.250000 -1.500000,-2.250000 ";

    QTest::newRow("empty") << QPainterPath() << "" << "";
}

void TestSvgValues::writers()
{
    QFETCH(QPainterPath, path);
    QFETCH(QString, absoluteForm);
    QFETCH(QString, relativeForm);
    QCOMPARE(pathToD(path), absoluteForm);
    QCOMPARE(painterPathToD(path), relativeForm);
}

void TestSvgValues::writersRoundTrip()
{
    // Mixes cubics, lines, a close, a second subpath, a quadratic and an arc. Quadratics and arcs
    // turn into cubics, so the text written back reparses to the same element list.
    const QString d = QStringLiteral("M 5 5 C 5 10 10 10 10 5 L 20 5 Z M 30 30 Q 40 40 50 30 A 10 5 30 1 0 70 30");
    const QPainterPath original = getPathTraitFromString(d);
    for (const QString &written : {pathToD(original), painterPathToD(original)}) {
        const QPainterPath reread = getPathTraitFromString(written);
        QCOMPARE(reread.elementCount(), original.elementCount());
        for (int i = 0; i < original.elementCount(); ++i) {
            QCOMPARE(reread.elementAt(i).type, original.elementAt(i).type);
            // The writers print six decimals, so 1e-5 bounds the rounding.
            QVERIFY(qAbs(reread.elementAt(i).x - original.elementAt(i).x) < 1e-5);
            QVERIFY(qAbs(reread.elementAt(i).y - original.elementAt(i).y) < 1e-5);
        }
    }
}

void TestSvgValues::transforms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::newRow("translate with one value") << "translate(5)" << QPointF(1, 1) << QPointF(6, 1);
    QTest::newRow("scale with one value") << "scale(2)" << QPointF(1, 3) << QPointF(2, 6);
    // rotate takes one or three values; with two, the function is skipped and leaves the transform
    // unchanged.
    QTest::newRow("rotate with two values is skipped") << "rotate(30,1)" << QPointF(1, 3) << QPointF(1, 3);
    QTest::newRow("rotate") << "rotate(90)" << QPointF(1, 0) << QPointF(0, 1);
    // Rotating 20,10 by 90° about 10,10 gives 10,20.
    QTest::newRow("rotate about a point") << "rotate(90 10 10)" << QPointF(20, 10) << QPointF(10, 20);
    // The rightmost function acts on the point first: 1,1 is scaled to 2,2, then translated to
    // 12,22.
    QTest::newRow("last function applies first") << "translate(10,20) scale(2)" << QPointF(1, 1) << QPointF(12, 22);
    QTest::newRow("matrix") << "matrix(1,0,0,1,5,6)" << QPointF(1, 1) << QPointF(6, 7);
    QTest::newRow("matrix with exponents") << "matrix(1e0 0 0 1 2e1 -1.5E1)" << QPointF(0, 0) << QPointF(20, -15);
    // skewX(45) adds y·tan45° to x, so 0,2 becomes 2,2.
    QTest::newRow("skewX") << "skewX(45)" << QPointF(0, 2) << QPointF(2, 2);
    QTest::newRow("skewY") << "skewY(45)" << QPointF(2, 0) << QPointF(2, 2);
    QTest::newRow("leading dot") << "scale(.5)" << QPointF(4, 4) << QPointF(2, 2);
    QTest::newRow("sign separates") << "translate(10-5)" << QPointF(0, 0) << QPointF(10, -5);
    QTest::newRow("nothing") << "" << QPointF(3, 4) << QPointF(3, 4);
    // An unrecognised function is ignored, which leaves the identity.
    QTest::newRow("unknown function") << "wobble(3)" << QPointF(3, 4) << QPointF(3, 4);
}

void TestSvgValues::transforms()
{
    QFETCH(QString, text);
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    const QPointF mapped = getTransformValueHelp(text).map(from);
    QVERIFY2(QLineF(mapped, to).length() < 1e-9,
             qPrintable(QStringLiteral("got %1,%2").arg(mapped.x()).arg(mapped.y())));
}

void TestSvgValues::elementTransformAboutAnchor_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QPointF>("itemPosition");
    QTest::addColumn<QPointF>("documentPoint");
    // The item sits at the anchor; item point + position must land where the
    // transform puts the document point.
    QTest::newRow("x and y") << "<rect x='10' y='20' transform='rotate(90)'/>" << QPointF(10, 20) << QPointF(10, 20);
    // The anchor of a circle is its bounding-box corner, cx−r, cy−r = 5,5. For the ellipse it is
    // cx−rx, cy−ry = 6,8.
    QTest::newRow("circle") << "<circle cx='10' cy='10' r='5' transform='scale(2)'/>" << QPointF(5, 5)
                            << QPointF(7, 8);
    QTest::newRow("ellipse") << "<ellipse cx='10' cy='10' rx='4' ry='2' transform='translate(3 4)'/>"
                             << QPointF(6, 8) << QPointF(9, 9);
}

void TestSvgValues::elementTransformAboutAnchor()
{
    QFETCH(QString, xml);
    QFETCH(QPointF, itemPosition);
    QFETCH(QPointF, documentPoint);
    QDomDocument document;
    const QDomElement element = parseElement(xml, document);
    bool ok = false;
    const QTransform local = getTransform(element, &ok);
    QVERIFY(ok);
    const QTransform plain = getTransformValueHelp(element.attribute("transform"));
    // Maps the point into item coordinates, applies the element's local transform there and shifts
    // it back. The result must equal applying the raw transform string in document coordinates.
    const QPointF viaItem = local.map(documentPoint - itemPosition) + itemPosition;
    QVERIFY(QLineF(viaItem, plain.map(documentPoint)).length() < 1e-9);

    // A null element yields the identity transform and reports failure.
    QVERIFY(getTransform(QDomElement(), &ok).isIdentity());
    QVERIFY(!ok);
}

void TestSvgValues::transformValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<bool>("ok");
    QTest::newRow("commas and blanks") << " 1,2  3 " << QList<double>({1, 2, 3}) << true;
    QTest::newRow("exponent") << "1e2,-2.5E-1" << QList<double>({100, -0.25}) << true;
    // Any unparsable item voids the whole list, which comes back empty with failure.
    QTest::newRow("garbage") << "1,x" << QList<double>() << false;
    // An empty string is a successful, empty list.
    QTest::newRow("empty") << "" << QList<double>() << true;
}

void TestSvgValues::transformValues()
{
    QFETCH(QString, text);
    QFETCH(QList<double>, values);
    QFETCH(bool, ok);
    bool converted = true;
    QCOMPARE(getTransformValues(text, &converted), values);
    QCOMPARE(converted, ok);
}

void TestSvgValues::transformStringEdits_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("addition");
    QTest::addColumn<QString>("expected");
    // An existing translate gets the added offsets summed into it and is rewritten with six
    // decimals, leaving the rest of the string as it was.
    QTest::newRow("translate added") << "translate" << "translate(10,20) rotate(5)" << "translate(1,2)"
                                     << "translate(11.000000,22.000000) rotate(5)";
    QTest::newRow("translate with one value") << "translate" << "translate(10)" << "translate(1.5,2)"
                                              << "translate(11.500000,2.000000)";
    // With no translate present, the addition is prepended as given, with no separator.
    QTest::newRow("translate inserted") << "translate" << "rotate(5)" << "translate(1,2)" << "translate(1,2)rotate(5)";
    // The whole existing transform is folded into one matrix with the addition outermost, so the
    // translation of 10 is scaled to 20.
    QTest::newRow("matrix folded") << "matrix" << "translate(10,0)" << "scale(2)"
                                   << "matrix(2.000000,0.000000,0.000000,2.000000,20.000000,0.000000)";
}

void TestSvgValues::transformStringEdits()
{
    QFETCH(QString, function);
    QFETCH(QString, text);
    QFETCH(QString, addition);
    QFETCH(QString, expected);
    if (function == "translate")
        replaceTranslate(text, addition);
    else
        replaceMatrix(text, addition);
    QCOMPARE(text, expected);
    // `hasTranslate` is true for a translate at the start of the string and false when translate
    // comes after another function.
    QVERIFY(hasTranslate("translate(1,2) scale(3)"));
    QVERIFY(!hasTranslate("scale(3) translate(1,2)"));
    QVERIFY(hasMatrix("matrix(1,0,0,1,0,0)"));
    QVERIFY(!hasMatrix(" rotate(4)"));
}

void TestSvgValues::gradientStops()
{
    QDomDocument document;
    const QDomElement gradient = parseElement(
        "<linearGradient>"
        "<stop offset='0' stop-color='red'/>"
        "<stop offset='0.5' style='stop-color:#0000ff;stop-opacity:0.5'/>"
        "<stop offset='1.5' stop-color='bogus' stop-opacity='3'/>"
        "<stop offset='40%' stop-color='lime'/>"
        "</linearGradient>",
        document);
    // The second argument is an overall opacity that multiplies each stop's own opacity.
    const QGradientStops stops = fetchGradientStops(gradient, 0.5);
    QCOMPARE(stops.size(), 4);
    QCOMPARE(stops.at(0).first, 0.0);
    QCOMPARE(stops.at(1).first, 0.5);
    QCOMPARE(stops.at(2).first, 0.5); // out of range reads 0, then raised to the previous
    QCOMPARE(stops.at(3).first, 0.5); // 40 % is below the previous offset
    // Red at the overall opacity 0.5 gets alpha int(127.5) = 127.
    QCOMPARE(stops.at(0).second, QColor(255, 0, 0, int(0.5 * 255)));
    // The style attribute's stop-opacity 0.5 times the overall 0.5 gives 0.25, which is alpha 63.
    QCOMPARE(stops.at(1).second, QColor(0, 0, 255, int(0.25 * 255)));
    // An unknown colour becomes black, and stop-opacity 3 gives the same alpha as an opacity of 1.
    QCOMPARE(stops.at(2).second, QColor(0, 0, 0, int(0.5 * 255)));
}

void TestSvgValues::gradientReferences()
{
    QDomDocument document;
    parseElement(
        "<svg xmlns:xlink='http://www.w3.org/1999/xlink'><defs>"
        "<linearGradient id='base' x1='0.1' x2='0.9' y2='0.2' spreadMethod='reflect' gradientUnits='userSpaceOnUse'>"
        "<stop offset='0' stop-color='red'/><stop offset='1' stop-color='blue'/></linearGradient>"
        "<linearGradient id='child-1' xlink:href='#base' x2='0.5'/>"
        "<linearGradient id='self' xlink:href='#self' x2='0.7'><stop offset='0' stop-color='lime'/></linearGradient>"
        "<linearGradient id='loopA' xlink:href='#loopB'/><linearGradient id='loopB' xlink:href='#loopA'/>"
        "<linearGradient id='lost' xlink:href='#nowhere' x1='0.3'/>"
        "<radialGradient id='round' cx='0.2' r='0.3' fx='0.1' spreadMethod='repeat'>"
        "<stop offset='0' stop-color='white'/><stop offset='1' stop-color='black'/></radialGradient>"
        "<radialGradient id='round-child' xlink:href='#round' cy='0.6'/>"
        "<radialGradient id='from-linear' xlink:href='#base'/>"
        "<rect id='notagradient'/><linearGradient id='bad-ref' xlink:href='#notagradient'/>"
        "</defs></svg>",
        document);
    const QDomElement root = document.documentElement();

    // child-1 inherits x1, y2, the spread method, the units and the stops from base, and its own
    // x2=0.5 overrides the inherited 0.9.
    const QLinearGradient child = resolveLinearGradient(getElementById(root, "child-1"), 1);
    QCOMPARE(child.start(), QPointF(0.1, 0));
    QCOMPARE(child.finalStop(), QPointF(0.5, 0.2));
    QCOMPARE(child.spread(), QGradient::ReflectSpread);
    // gradientUnits='userSpaceOnUse' is expressed as `LogicalMode`.
    QCOMPARE(child.coordinateMode(), QGradient::LogicalMode);
    QCOMPARE(child.stops().size(), 2);
    QCOMPARE(child.stops().last().second, QColor(Qt::blue));
    QCOMPARE(gradientStopCount(getElementById(root, "child-1")), 2);

    // A gradient that links to itself keeps its own attributes and its single own stop.
    const QLinearGradient self = resolveLinearGradient(getElementById(root, "self"), 1);
    QCOMPARE(self.finalStop(), QPointF(0.7, 0));
    QCOMPARE(self.stops().size(), 1);

    // A two-gradient reference loop must terminate. It yields no stops and the default
    // object-bounding-box units.
    const QLinearGradient loop = resolveLinearGradient(getElementById(root, "loopA"), 1);
    QCOMPARE(loop.coordinateMode(), QGradient::ObjectBoundingMode);
    QCOMPARE(gradientStopCount(getElementById(root, "loopA")), 0);

    // A dangling reference keeps the element's own attributes and defaults for the rest.
    const QLinearGradient lost = resolveLinearGradient(getElementById(root, "lost"), 1);
    QCOMPARE(lost.start(), QPointF(0.3, 0));
    // A reference to a non-gradient element is ignored, so finalStop keeps its default of 1,0.
    QCOMPARE(resolveLinearGradient(getElementById(root, "bad-ref"), 1).finalStop(), QPointF(1, 0));

    const QRadialGradient round = resolveRadialGradient(getElementById(root, "round-child"), 1);
    QCOMPARE(round.center(), QPointF(0.2, 0.6));
    QCOMPARE(round.radius(), 0.3);
    // fx is inherited from round, but fy stays at 0.5 rather than following the child's cy of 0.6.
    QCOMPARE(round.focalPoint(), QPointF(0.1, 0.5));
    QCOMPARE(round.spread(), QGradient::RepeatSpread);
    QCOMPARE(round.stops().size(), 2);

    // A radial gradient that links to a linear one takes its stops and units but none of its
    // geometry, so the centre is the default 0.5,0.5.
    const QRadialGradient fromLinear = resolveRadialGradient(getElementById(root, "from-linear"), 1);
    QCOMPARE(fromLinear.center(), QPointF(0.5, 0.5));
    QCOMPARE(fromLinear.coordinateMode(), QGradient::LogicalMode);
    QCOMPARE(fromLinear.stops().size(), 2);
}

void TestSvgValues::aspectRatio_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("mode");
    // With no attribute, or a value that matches no keyword, the result is `KeepAspectRatio`.
    QTest::newRow("absent") << QString() << int(Qt::KeepAspectRatio);
    QTest::newRow("none") << "none" << int(Qt::IgnoreAspectRatio);
    QTest::newRow("meet") << "xMidYMid meet" << int(Qt::KeepAspectRatio);
    QTest::newRow("slice") << "xMinYMax slice" << int(Qt::KeepAspectRatioByExpanding);
    QTest::newRow("unmatched") << "x" << int(Qt::KeepAspectRatio);
}

void TestSvgValues::aspectRatio()
{
    QFETCH(QString, value);
    QFETCH(int, mode);
    QDomDocument document;
    QDomElement element = document.createElement("svg");
    // A null string means the attribute is left off entirely, which differs from setting it to an
    // empty value.
    if (!value.isNull())
        element.setAttribute("preserveAspectRatio", value);
    QCOMPARE(getAspectRatio(element), mode);
}

void TestSvgValues::elementById()
{
    QDomDocument document;
    // Deep nesting must not exhaust the stack of the search.
    QString xml = "<svg id='top'><g id='twice'/>";
    // 5000 nested groups sit between the first "twice" and the second, so the search must handle
    // that depth.
    for (int i = 0; i < 5000; ++i)
        xml += "<g>";
    xml += "<rect id='deep'/><rect id='twice'/>";
    for (int i = 0; i < 5000; ++i)
        xml += "</g>";
    xml += "<rect id='after'/></svg>";
    const QDomElement root = parseElement(xml, document);
    QCOMPARE(getElementById(root, "top"), root);
    QCOMPARE(getElementById(root, "deep").tagName(), QString("rect"));
    // With a duplicate id, the first element in document order wins: the g before the nested rect.
    QCOMPARE(getElementById(root, "twice").tagName(), QString("g"));
    QCOMPARE(getElementById(root, "after").tagName(), QString("rect"));
    QVERIFY(getElementById(root, "missing").isNull());
    // An empty id never matches, even though many elements have no id.
    QVERIFY(getElementById(root, "").isNull());
    // A search from a sub-element stays inside it.
    QVERIFY(getElementById(root.firstChildElement("g"), "after").isNull());
}

void TestSvgValues::smallHelpers()
{
    // `findNum` keeps only the characters that can belong to a number.
    QCOMPARE(findNum("12.5mm"), QString("12.5"));
    // Skipped characters don't stop the scan, so digits after the unit and blank join on: "-5px
    // e3" gives "-53".
    QCOMPARE(findNum("-5px e3"), QString("-53"));
    QVERIFY(isAllSpace(""));
    QVERIFY(isAllSpace("   "));
    // Only the space character counts as blank; a tab makes the result false.
    QVERIFY(!isAllSpace(" \t"));
    QVERIFY(!isAllSpace(" a"));
    QDomDocument document;
    QDomElement element = document.createElement("rect");
    QVERIFY(setTrait(element, "x", "1"));
    // Setting an existing attribute overwrites it and still reports success.
    QVERIFY(setTrait(element, "x", "2"));
    QCOMPARE(element.attribute("x"), QString("2"));
    QDomElement null;
    // A null element cannot take attributes, so the helper returns false.
    QVERIFY(!setTrait(null, "x", "1"));
}

SCRIBO_TEST_CORE_MAIN(TestSvgValues)
#include "test_svgvalues.moc"
