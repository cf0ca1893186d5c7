/*
 * Drives the interactive canvas through CanvasFixture, sending mouse and key events, and checks
 * how the Scene selects, moves and draws. Selection tests follow clicks with Control or Shift,
 * rubber-band drags and right presses through the selectOneNode, selectPluralNode and
 * selectNoneNode signals and through the selection frame. Move tests read the element attributes
 * back after a drag and step the view's undo stack. Tool tests draw rects, ellipses, free-hand
 * strokes and multi-vertex paths, then compare the written d, style and geometry with what the
 * item shows. Panning tests check that a hand drag moves the view without touching the design.
 */
#include "canvasfixture.h"

#include "canvas/graphicspathitem.h"
#include "canvas/selectitem.h"
#include "canvas/undo.h"
#include "document/elementnodes.h"
#include "common/testenvironment.h"
#include "document/svgvalues.h"

#include <QGraphicsTextItem>
#include <QSignalSpy>

namespace {

// Three filled shapes in a row, a filled path and a line below them.
const char ThreeShapes[] =
    "<rect id='a' x='100' y='100' width='100' height='100' fill='#ff0000'/>"
    "<rect id='b' x='400' y='100' width='100' height='100' fill='#00ff00'/>"
    "<ellipse id='c' cx='750' cy='150' rx='50' ry='50' fill='#0000ff'/>"
    "<path id='d' d='M 100 400 L 300 400 L 300 600 Z' fill='#000000'/>"
    "<line id='e' x1='500' y1='400' x2='700' y2='600' stroke='#000000' stroke-width='20'/>";

// Items without a node are skipped; the ids are sorted, so comparisons do not depend on the order
// of the scene's selection.
QStringList selectedIds(Scene *scene)
{
    QStringList ids;
    const QList<QGraphicsItem *> items = scene->selectedItems();
    for (QGraphicsItem *item : items) {
        if (Node *node = itemNode(item))
            ids.append(node->domElem().attribute(QStringLiteral("id")));
    }
    ids.sort();
    return ids;
}

// The points of the path data as "x,y x,y ...".
QString pathPoints(const QString &d)
{
    // Every element is listed, including the control points of curves, and the default double
    // format prints whole numbers without decimals, so 100 appears as "100".
    const QPainterPath path = getPathTraitFromString(d);
    QStringList points;
    for (int i = 0; i < path.elementCount(); ++i)
        points.append(QStringLiteral("%1,%2").arg(path.elementAt(i).x).arg(path.elementAt(i).y));
    return points.join(' ');
}

// An empty path yields -1,-1, so a d with no elements fails the end-point comparisons instead of
// producing a real-looking point.
QPointF pathEnd(const QString &d)
{
    const QPainterPath path = getPathTraitFromString(d);
    return path.elementCount() ? path.currentPosition() : QPointF(-1, -1);
}

} // namespace

class TestScene : public QObject
{
    Q_OBJECT

private slots:
    // a spans 100..200 and b spans 400..500, so clicks at 150,150 and 450,150 hit them, and
    // 300,300 hits nothing.
    void clickSelectsOneAndReportsIt()
    {
        CanvasFixture canvas(QString::fromLatin1(ThreeShapes));
        QSignalSpy one(canvas.scene(), &Scene::selectOneNode);
        canvas.click(QPointF(150, 150));
        QCOMPARE(selectedIds(canvas.scene()), QStringList{"a"});
        QVERIFY(one.count() >= 1);
        // The signal's second argument is the selected item's scene bounding rect.
        QCOMPARE(one.last().at(1).toRectF(), canvas.item("a")->sceneBoundingRect());
        QVERIFY(canvas.scene()->selectionFrame());
        QCOMPARE(canvas.scene()->selectionFrame()->scene(), canvas.scene());

        // A click on another item replaces the selection.
        canvas.click(QPointF(450, 150));
        QCOMPARE(selectedIds(canvas.scene()), QStringList{"b"});

        // A click on empty canvas clears it, takes the frame away and says so.
        QSignalSpy none(canvas.scene(), &Scene::selectNoneNode);
        canvas.click(QPointF(300, 300));
        QVERIFY(canvas.scene()->selectedItems().isEmpty());
        QCOMPARE(none.count(), 1);
        QVERIFY(!canvas.scene()->selectionFrame() || !canvas.scene()->selectionFrame()->scene());
    }

    // 200 rects of 10 by 10 on a grid 20 wide with a step of 20 cover 100..490 across and 100..290
    // down, all inside the drag from 90,90 to 520,520.
    void clearingALargeSelectionReportsOnce()
    {
        QString body;
        for (int i = 0; i < 200; ++i)
            body += QStringLiteral("<rect id='r%1' x='%2' y='%3' width='10' height='10' fill='#000'/>")
                        .arg(i)
                        .arg(100 + (i % 20) * 20)
                        .arg(100 + (i / 20) * 20);
        // The downward drag selects every rect lying wholly inside the band.
        CanvasFixture canvas(body);
        canvas.drag(QPointF(90, 90), QPointF(520, 520));
        QCOMPARE(canvas.scene()->selectedItems().size(), 200);
        QSignalSpy none(canvas.scene(), &Scene::selectNoneNode);
        QSignalSpy one(canvas.scene(), &Scene::selectOneNode);
        // Spying on all three signals shows the clearing is reported once as none and never as one
        // or plural.
        QSignalSpy plural(canvas.scene(), &Scene::selectPluralNode);
        // A right press on an item clears the selection for its menu.
        canvas.press(QPointF(105, 105), Qt::RightButton);
        canvas.release(QPointF(105, 105), Qt::RightButton);
        QVERIFY(canvas.scene()->selectedItems().isEmpty());
        QCOMPARE(none.count(), 1);
        QCOMPARE(one.count() + plural.count(), 0);
    }

    void controlClickAddsToTheSelection()
    {
        CanvasFixture canvas(QString::fromLatin1(ThreeShapes));
        QSignalSpy plural(canvas.scene(), &Scene::selectPluralNode);
        canvas.click(QPointF(150, 150));
        canvas.click(QPointF(450, 150), Qt::ControlModifier);
        canvas.click(QPointF(750, 150), Qt::ControlModifier);
        QCOMPARE(selectedIds(canvas.scene()), (QStringList{"a", "b", "c"}));
        QCOMPARE(canvas.scene()->selectedItemList().size(), 3);
        QVERIFY(plural.count() >= 2);
        // With several items selected, the plural signal reports the union of their scene bounding
        // rects.
        const QRectF all = canvas.item("a")->sceneBoundingRect() | canvas.item("b")->sceneBoundingRect()
            | canvas.item("c")->sceneBoundingRect();
        QCOMPARE(plural.last().at(1).toRectF(), all);
        // Control-clicking a selected item again keeps it selected.
        canvas.click(QPointF(450, 150), Qt::ControlModifier);
        QCOMPARE(selectedIds(canvas.scene()), (QStringList{"a", "b", "c"}));
        // Control with Shift is a plain click.
        canvas.click(QPointF(150, 150), Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(selectedIds(canvas.scene()), (QStringList{"a", "b", "c"}));
    }

    // Uses QTest::mouseClick on the viewport directly, so each click is a press and a release at
    // one pixel with the given modifier.
    void shiftClickAddsAndRemoves()
    {
        CanvasFixture canvas(QString::fromLatin1(ThreeShapes));
        QSignalSpy none(canvas.scene(), &Scene::selectNoneNode);
        QWidget *viewport = canvas.viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, canvas.at(QPointF(150, 150)));
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, canvas.at(QPointF(450, 150)));
        QCOMPARE(selectedIds(canvas.scene()), (QStringList{"a", "b"}));
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, canvas.at(QPointF(750, 150)));
        QCOMPARE(selectedIds(canvas.scene()), (QStringList{"a", "b", "c"}));
        QCOMPARE(canvas.scene()->selectionFrame()->selectedItems().size(), 3);
        // Shift on a selected item takes it out, and the frame follows.
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, canvas.at(QPointF(450, 150)));
        QCOMPARE(selectedIds(canvas.scene()), (QStringList{"a", "c"}));
        QCOMPARE(canvas.scene()->selectionFrame()->selectedItems().size(), 2);
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, canvas.at(QPointF(150, 150)));
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, canvas.at(QPointF(750, 150)));
        QVERIFY(selectedIds(canvas.scene()).isEmpty());
        QVERIFY(none.count() >= 1);
        // Shift from nothing selected starts a selection.
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, canvas.at(QPointF(450, 150)));
        QCOMPARE(selectedIds(canvas.scene()), QStringList{"b"});
    }

    // a and b are grouped and the selection is cleared. Then c is clicked and b shift-clicked,
    // which selects the group holding b: two items are selected, c and the group, while the frame
    // spans three, c, a and b. Shift-clicking a then removes the whole group and leaves c.
    void shiftClickTakesAGroupWhole()
    {
        CanvasFixture canvas(QString::fromLatin1(ThreeShapes));
        canvas.click(QPointF(150, 150));
        canvas.click(QPointF(450, 150), Qt::ControlModifier);
        canvas.scene()->addGroup();
        canvas.scene()->clearUpSelected();
        QTest::mouseClick(canvas.viewport(), Qt::LeftButton, Qt::NoModifier, canvas.at(QPointF(750, 150)));
        QTest::mouseClick(canvas.viewport(), Qt::LeftButton, Qt::ShiftModifier, canvas.at(QPointF(450, 150)));
        const QList<QGraphicsItem *> selected = canvas.scene()->selectedItems();
        QCOMPARE(selected.size(), 2);
        QCOMPARE(canvas.scene()->framedItems().size(), 3);
        QTest::mouseClick(canvas.viewport(), Qt::LeftButton, Qt::ShiftModifier, canvas.at(QPointF(150, 150)));
        QCOMPARE(selectedIds(canvas.scene()), QStringList{"c"});
    }

    void rubberBand_data()
    {
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QStringList>("expected");
        // Downwards: only what lies wholly inside.
        QTest::newRow("down, around a and b") << QPointF(50, 50) << QPointF(550, 250) << QStringList{"a", "b"};
        QTest::newRow("down, through a and b") << QPointF(150, 80) << QPointF(450, 250) << QStringList{};
        // Dragged right to left but still downwards, the band across 350..550 holds b, at
        // 400..500, wholly.
        QTest::newRow("down, right to left") << QPointF(550, 50) << QPointF(350, 250) << QStringList{"b"};
        // Upwards: everything touched.
        QTest::newRow("up, through a and b") << QPointF(450, 250) << QPointF(150, 150) << QStringList{"a", "b"};
        // The band across 560..640 by 480..520 crosses the thick line e, which passes through
        // 600,500.
        QTest::newRow("up, through the line") << QPointF(560, 520) << QPointF(640, 480) << QStringList{"e"};
        QTest::newRow("up, nothing") << QPointF(300, 350) << QPointF(250, 250) << QStringList{};
    }

    void rubberBand()
    {
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(QStringList, expected);
        CanvasFixture canvas(QString::fromLatin1(ThreeShapes));
        canvas.drag(from, to);
        QCOMPARE(selectedIds(canvas.scene()), expected);
        // selectedItemList must agree in size with the scene's own selection.
        QCOMPARE(canvas.scene()->selectedItemList().size(), expected.size());
        // The band itself is gone.
        const QList<QGraphicsItem *> items = canvas.scene()->items();
        for (QGraphicsItem *item : items)
            QVERIFY(item->zValue() < 1e9);
    }

    // Selects the rect a, the ellipse c, the path d at a point inside its triangle and the line e,
    // then drags a by 30,40; each kind of element takes the move differently.
    void dragWritesEveryMovedItemBack()
    {
        CanvasFixture canvas(QString::fromLatin1(ThreeShapes));
        canvas.click(QPointF(150, 150));
        canvas.click(QPointF(750, 150), Qt::ControlModifier);
        canvas.click(QPointF(280, 450), Qt::ControlModifier);
        canvas.click(QPointF(600, 500), Qt::ControlModifier);
        QCOMPARE(selectedIds(canvas.scene()), (QStringList{"a", "c", "d", "e"}));
        const int before = canvas.view()->commands()->count();

        QSignalSpy one(canvas.scene(), &Scene::selectOneNode);
        canvas.drag(QPointF(150, 150), QPointF(180, 190));

        // The rect's x and y move by 30,40 and are written with six decimals, with its transform
        // reset to an identity matrix.
        QCOMPARE(canvas.attribute("a", "x"), QString("130.000000"));
        QCOMPARE(canvas.attribute("a", "y"), QString("140.000000"));
        // The builder's geometry follows the move.
        QCOMPARE(dynamic_cast<RectElement *>(canvas.node("a"))->geometry(), QRectF(130, 140, 100, 100));
        QCOMPARE(canvas.attribute("a", "transform"),
                 QString("matrix(1.000000,0.000000,0.000000,1.000000,0.000000,0.000000)"));
        // The ellipse moves its centre, so 750,150 becomes 780,190.
        QCOMPARE(canvas.attribute("c", "cx"), QString("780.000000"));
        QCOMPARE(canvas.attribute("c", "cy"), QString("190.000000"));
        // The path and the line keep their coordinates and get a translate by the drag distance
        // instead.
        QCOMPARE(canvas.attribute("d", "transform"), QString("translate(30.000000,40.000000)"));
        QCOMPARE(canvas.attribute("e", "transform"), QString("translate(30.000000,40.000000)"));
        // The items still show where the elements now say.
        QCOMPARE(canvas.item("a")->sceneBoundingRect().topLeft(), QPointF(130, 140) - QPointF(0.5, 0.5));
        QCOMPARE(canvas.item("d")->pos(), QPointF(0, 0));
        QCOMPARE(canvas.item("d")->sceneTransform().map(QPointF(100, 400)), QPointF(130, 440));
        // The whole move of four elements is a single command.
        QCOMPARE(canvas.view()->commands()->count(), before + 1);
        // The move is reported once through the one-node signal, carrying the frame's rect.
        QCOMPARE(one.count(), 1);
        // The frame went along.
        QCOMPARE(one.last().at(1).toRectF(), canvas.scene()->selectionFrame()->sceneBoundingRect());

        // One undo step puts all four back.
        canvas.view()->undo();
        // Undo restores the original attribute text, "100" rather than "100.000000".
        QCOMPARE(canvas.attribute("a", "x"), QString("100"));
        QVERIFY(!canvas.node("a")->domElem().hasAttribute("transform"));
        QCOMPARE(canvas.attribute("c", "cx"), QString("750"));
        // The path had no transform: undo leaves it without one (byte for byte as before).
        QVERIFY(!canvas.node("d")->domElem().hasAttribute("transform"));
        QCOMPARE(canvas.item("a")->pos(), QPointF(100, 100));
        QCOMPARE(canvas.item("c")->sceneBoundingRect(), QRectF(700, 100, 100, 100));
        QCOMPARE(canvas.item("e")->sceneTransform().map(QPointF(500, 400)), QPointF(500, 400));
        canvas.view()->redo();
        QCOMPARE(canvas.attribute("a", "x"), QString("130.000000"));
        // Redo moves c's box from 700,100 to 730,140 again.
        QCOMPARE(canvas.item("c")->sceneBoundingRect(), QRectF(730, 140, 100, 100));
    }

    // The rubber band selects the link and its content together; dragging them moves only the
    // link.
    void dragOfALinkWritesItBack()
    {
        CanvasFixture canvas(QStringLiteral("<a id='k'><rect id='in' x='100' y='100' width='100' height='100' "
                                            "fill='#000'/></a>"));
        canvas.drag(QPointF(80, 80), QPointF(220, 220));
        QCOMPARE(selectedIds(canvas.scene()), (QStringList{"in", "k"}));
        const int before = canvas.view()->commands()->count();
        canvas.drag(QPointF(150, 150), QPointF(180, 190));
        // The link carries the move; its content stays where it is inside it.
        QCOMPARE(canvas.attribute("k", "transform"), QString("translate(30.000000,40.000000)"));
        QCOMPARE(getFloatTrait(canvas.node("in")->domElem(), "x"), 100.0);
        QCOMPARE(canvas.item("in")->sceneTransform().map(QPointF(0, 0)), QPointF(130, 140));
        QCOMPARE(canvas.view()->commands()->count(), before + 1);
        canvas.view()->undo();
        // After undo, the link has either no transform or a zero translate; both place the content
        // back at 100,100.
        QVERIFY(canvas.attribute("k", "transform").isEmpty()
                || canvas.attribute("k", "transform") == QString("translate(0,0)"));
        QCOMPARE(canvas.item("in")->sceneTransform().map(QPointF(0, 0)), QPointF(100, 100));
    }

    // Two clicks on the same spot select and reselect without moving, so no command is recorded
    // and the document stays unmodified.
    void pressWithoutMovingRecordsNothing()
    {
        CanvasFixture canvas(QString::fromLatin1(ThreeShapes));
        canvas.click(QPointF(150, 150));
        canvas.click(QPointF(150, 150));
        QCOMPARE(canvas.view()->commands()->count(), 0);
        QVERIFY(!canvas.view()->isModified());
    }

    // An empty tag and value list mean the drag must draw nothing.
    void shapeTools_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<bool>("control");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QStringList>("values"); // x y width height, or cx cy rx ry
        const QStringList rectValues{"100.000000", "100.000000", "200.000000", "150.000000"};
        QTest::newRow("rect down right") << int(DoodleTool::Rectangle) << QPointF(100, 100) << QPointF(300, 250)
                                         << false << "rect" << rectValues;
        // A drag up and to the left gives the same normalised rect as one down and to the right.
        QTest::newRow("rect up left") << int(DoodleTool::Rectangle) << QPointF(300, 250) << QPointF(100, 100)
                                      << false << "rect" << rectValues;
        QTest::newRow("rect of no width") << int(DoodleTool::Rectangle) << QPointF(100, 100) << QPointF(100, 300)
                                          << false << "" << QStringList{};
        // The ellipse fills the dragged box: 100..300 by 100..200 gives centre 200,150 and radii
        // 100,50.
        QTest::newRow("ellipse") << int(DoodleTool::Ellipse) << QPointF(100, 100) << QPointF(300, 200) << false
                                 << "ellipse"
                                 << QStringList{"200.000000", "150.000000", "100.000000", "50.000000"};
        // With Control the shape is a circle sized by the shorter side. The 200 by 100 box gives a
        // 100 square from the press point, so the centre is 150,150 and the radius 50.
        QTest::newRow("circle down right") << int(DoodleTool::Ellipse) << QPointF(100, 100) << QPointF(300, 200)
                                           << true << "ellipse"
                                           << QStringList{"150.000000", "150.000000", "50.000000", "50.000000"};
        // Dragged to 0,-100, the shorter side is the 100 across, so the square runs 0..100 by
        // 0..100 toward the pointer, centred at 50,50.
        QTest::newRow("circle up left") << int(DoodleTool::Ellipse) << QPointF(100, 100) << QPointF(0, -100)
                                        << true << "ellipse"
                                        << QStringList{"50.000000", "50.000000", "50.000000", "50.000000"};
        QTest::newRow("ellipse of no height") << int(DoodleTool::Ellipse) << QPointF(100, 100)
                                              << QPointF(300, 100) << false << "" << QStringList{};
    }

    // Starts from an empty design, so the only layer element is the one the drag drew.
    void shapeTools()
    {
        QFETCH(int, tool);
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(bool, control);
        QFETCH(QString, tag);
        QFETCH(QStringList, values);
        CanvasFixture canvas{QString()};
        canvas.view()->setDoodleTool(DoodleTool(tool));
        const Qt::KeyboardModifiers modifiers = control ? Qt::ControlModifier : Qt::NoModifier;
        canvas.drag(from, to, modifiers);

        const QList<QDomElement> elements = canvas.layerElements();
        if (tag.isEmpty()) {
            QVERIFY(elements.isEmpty());
            // Nothing left behind: no element, no item, no undo step.
            QCOMPARE(canvas.view()->commands()->count(), 0);
            QVERIFY(!canvas.view()->isModified());
            return;
        }
        QCOMPARE(elements.size(), 1);
        const QDomElement e = elements.first();
        QCOMPARE(e.tagName(), tag);
        const QStringList names = tag == "rect" ? QStringList{"x", "y", "width", "height"}
                                                : QStringList{"cx", "cy", "rx", "ry"};
        QStringList actual;
        for (const QString &name : names)
            actual.append(e.attribute(name));
        QCOMPARE(actual, values);
        // A new shape gets no fill and a thin black stroke in its style attribute.
        QCOMPARE(e.attribute("style"), QString("fill:none;stroke:#000000;stroke-width:0.264583"));
        QVERIFY(canvas.view()->isModified());
        // The item shows what the element says.
        QGraphicsItem *item = canvas.scene()->drawingNode() ? nullptr : canvas.layerItemFor(e);
        QVERIFY(item);
        // For an ellipse, the item's position is its box corner, cx − rx, cy − ry.
        const double x = tag == "rect" ? values[0].toDouble() : values[0].toDouble() - values[2].toDouble();
        const double y = tag == "rect" ? values[1].toDouble() : values[1].toDouble() - values[3].toDouble();
        QCOMPARE(item->pos(), QPointF(x, y));

        // Undo takes the element away, redo brings the same one back.
        canvas.view()->undo();
        QVERIFY(canvas.layerElements().isEmpty());
        // Undo takes the item off the scene, and redo puts back the same item rather than a new
        // one.
        QVERIFY(!item->scene());
        canvas.view()->redo();
        QCOMPARE(canvas.layerElements().size(), 1);
        QCOMPARE(item->scene(), canvas.scene());
    }

    void freeHand_data()
    {
        QTest::addColumn<int>("samples"); // buffered samples: the press point twice, then one per move
        QTest::addColumn<bool>("kept");
        QTest::newRow("press only") << 2 << false;
        QTest::newRow("one move") << 3 << true;
        QTest::newRow("15 samples, before the first smoothed segment") << 15 << true;
        QTest::newRow("16 samples, one smoothed segment") << 16 << true;
        QTest::newRow("27 samples, between knots") << 27 << true;
        QTest::newRow("60 samples") << 60 << true;
    }

    // The press counts as two samples; each further move adds a point 20 to the right, alternating
    // between y 100 and 110, until the row's sample count is reached.
    void freeHand()
    {
        QFETCH(int, samples);
        QFETCH(bool, kept);
        CanvasFixture canvas{QString()};
        canvas.view()->setDoodleTool(DoodleTool::Path);
        QList<QPointF> points{QPointF(100, 100), QPointF(100, 100)};
        canvas.press(points.first());
        for (int i = 1; points.size() < samples; ++i) {
            const QPointF p(100 + 20 * i, 100 + (i % 2) * 10);
            points.append(p);
            canvas.move(p);
        }
        // A move onto the same point adds no sample.
        canvas.move(points.last());
        // The release is at the last sample, so the path must end exactly there.
        canvas.release(points.last());

        const QList<QDomElement> elements = canvas.layerElements();
        // With only the press samples, nothing is kept and no command is made.
        if (!kept) {
            QVERIFY(elements.isEmpty());
            QCOMPARE(canvas.view()->commands()->count(), 0);
            return;
        }
        QCOMPARE(elements.size(), 1);
        const QString d = elements.first().attribute("d");
        const QPainterPath path = getPathTraitFromString(d);
        QCOMPARE(path.elementAt(0).type, QPainterPath::MoveToElement);
        QCOMPARE(QPointF(path.elementAt(0)), points.at(0));
        // The stroke ends where the pointer was released, nothing cut off.
        QCOMPARE(pathEnd(d), points.last());
        // Every knot is one of the pointer's samples.
        for (int i = 1; i < path.elementCount(); ++i) {
            // In a cubic, the element two places after the CurveToElement is the end point, and
            // that knot is what is checked.
            if (path.elementAt(i).type == QPainterPath::CurveToElement)
                QVERIFY(points.contains(QPointF(path.elementAt(i + 2))));
        }
        QCOMPARE(elements.first().attribute("style"),
                 QString("fill:none;stroke:#000000;stroke-width:0.264583px;stroke-linecap:butt;"
                         "stroke-linejoin:miter;stroke-opacity:1"));
        // The canvas shows what the element says.
        QGraphicsItem *item = canvas.layerItemFor(elements.first());
        QVERIFY(item);
        const QPainterPath shown = static_cast<QGraphicsPathItem *>(item)->path();
        // The item's path ends at the release point, just as the element's d does.
        QCOMPARE(shown.currentPosition(), points.last());
    }

    void freeHandEndsAtTheReleasePoint()
    {
        // The release comes at a point the pointer had not been reported at.
        CanvasFixture canvas{QString()};
        canvas.view()->setDoodleTool(DoodleTool::Path);
        canvas.press(QPointF(100, 100));
        canvas.move(QPointF(140, 120));
        // 200,180 is reported only by the release, never by a move.
        canvas.release(QPointF(200, 180));
        const QList<QDomElement> elements = canvas.layerElements();
        QCOMPARE(elements.size(), 1);
        QCOMPARE(pathEnd(elements.first().attribute("d")), QPointF(200, 180));
    }

    // controlPoint returns two newly allocated points that the caller deletes.
    void controlPointsFollowTheSamples()
    {
        CanvasFixture canvas{QString()};
        // Evenly spaced samples on a line: the control points lie on it too.
        const QList<QPointF *> c = canvas.scene()->controlPoint(QPointF(0, 0), QPointF(10, 0), QPointF(20, 0),
                                                                QPointF(30, 0));
        QCOMPARE(c.size(), 2);
        // For samples 10 apart on the x axis, the controls sit 1.5 inside the ends of the middle
        // segment, 10 and 20.
        QCOMPARE(*c.at(0), QPointF(11.5, 0));
        QCOMPARE(*c.at(1), QPointF(18.5, 0));
        qDeleteAll(c);
        // Coinciding samples give finite points.
        const QList<QPointF *> same = canvas.scene()->controlPoint(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5),
                                                                   QPointF(5, 5));
        QCOMPARE(*same.at(0), QPointF(5, 5));
        qDeleteAll(same);
    }

    // expected lists the path's points as pathPoints prints them; a single vertex is too few, and
    // nothing is kept.
    void lineTool_data()
    {
        QTest::addColumn<QList<QPointF>>("vertices");
        QTest::addColumn<QString>("expected"); // path end points, empty: nothing kept
        QTest::newRow("three vertices")
            << QList<QPointF>{QPointF(100, 100), QPointF(300, 100), QPointF(300, 300)} << "100,100 300,100 300,300";
        QTest::newRow("one vertex") << QList<QPointF>{QPointF(100, 100)} << "";
    }

    void lineTool()
    {
        QFETCH(QList<QPointF>, vertices);
        QFETCH(QString, expected);
        CanvasFixture canvas{QString()};
        canvas.view()->setDoodleTool(DoodleTool::Line);
        // Each vertex is placed by moving there with no button held and then clicking.
        for (const QPointF &v : qAsConst(vertices)) {
            canvas.move(v, Qt::NoButton);
            canvas.click(v);
        }
        // The clicks leave the line open until something ends it.
        QVERIFY(canvas.scene()->isLineInProgress());
        canvas.move(QPointF(500, 500), Qt::NoButton); // the rubber segment is not kept
        // A right click ends the line.
        canvas.press(QPointF(500, 500), Qt::RightButton);
        canvas.release(QPointF(500, 500), Qt::RightButton);
        QVERIFY(!canvas.scene()->isLineInProgress());

        const QList<QDomElement> elements = canvas.layerElements();
        if (expected.isEmpty()) {
            QVERIFY(elements.isEmpty());
            return;
        }
        QCOMPARE(elements.size(), 1);
        QCOMPARE(pathPoints(elements.first().attribute("d")), expected);
    }

    void lineToolDrawsOnADrag_data()
    {
        QTest::addColumn<QList<QPointF>>("clicks"); // vertices placed by clicks before the drag
        QTest::addColumn<QString>("expected");
        // A drag alone makes a two-point line from press to release; after earlier clicks, the
        // press and release points are appended to them.
        QTest::newRow("a drag alone") << QList<QPointF>{} << "100,100 400,300";
        QTest::newRow("clicks, then a drag") << QList<QPointF>{QPointF(50, 50)} << "50,50 100,100 400,300";
    }

    void lineToolDrawsOnADrag()
    {
        QFETCH(QList<QPointF>, clicks);
        QFETCH(QString, expected);
        CanvasFixture canvas{QString()};
        canvas.view()->setDoodleTool(DoodleTool::Line);
        for (const QPointF &v : qAsConst(clicks))
            QTest::mouseClick(canvas.viewport(), Qt::LeftButton, Qt::NoModifier, canvas.at(v));
        canvas.drag(QPointF(100, 100), QPointF(400, 300));
        // The drag finished the line: no rubber segment follows the pointer.
        QVERIFY(!canvas.scene()->isLineInProgress());
        const QList<QDomElement> elements = canvas.layerElements();
        QCOMPARE(elements.size(), 1);
        QCOMPARE(pathPoints(elements.first().attribute("d")), expected);
        // The next press starts a new line.
        canvas.drag(QPointF(500, 500), QPointF(600, 500));
        QCOMPARE(canvas.layerElements().size(), 2);
    }

    // Two clicks followed by endLine keep a two-vertex line when the tool changes.
    void choosingAnotherToolFinishesTheLine()
    {
        CanvasFixture canvas{QString()};
        canvas.view()->setDoodleTool(DoodleTool::Line);
        canvas.click(QPointF(100, 100));
        canvas.click(QPointF(200, 100));
        canvas.scene()->endLine(); // what every tool button but the line button does
        canvas.view()->setDoodleTool(DoodleTool::Select);
        QVERIFY(!canvas.scene()->isLineInProgress());
        QCOMPARE(canvas.layerElements().size(), 1);
    }

    // Switching to a drawing tool empties the selection without emitting selectNoneNode.
    void drawingToolClearsTheSelectionQuietly()
    {
        CanvasFixture canvas(QString::fromLatin1(ThreeShapes));
        canvas.click(QPointF(150, 150));
        QSignalSpy none(canvas.scene(), &Scene::selectNoneNode);
        canvas.view()->setDoodleTool(DoodleTool::Rectangle);
        QVERIFY(canvas.scene()->selectedItems().isEmpty());
        QCOMPARE(none.count(), 0);
        // A double click with a drawing tool does nothing.
        canvas.send(QEvent::MouseButtonDblClick, QPointF(450, 150), Qt::LeftButton, Qt::LeftButton);
        QCOMPARE(canvas.scene()->getMouseState(), int(Scene::ItemPressed));
    }

    // Each row pairs a tool with one of the two ways to pan; the press lands on item b every time.
    void handPanLeavesTheDesignAlone_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<bool>("space"); // Space with the left button, else the middle button
        QTest::newRow("select tool, middle button") << int(DoodleTool::Select) << false;
        QTest::newRow("select tool, Space") << int(DoodleTool::Select) << true;
        QTest::newRow("line tool, middle button") << int(DoodleTool::Line) << false;
        QTest::newRow("rectangle tool, Space") << int(DoodleTool::Rectangle) << true;
        QTest::newRow("free-hand tool, Space") << int(DoodleTool::Path) << true;
    }

    void handPanLeavesTheDesignAlone()
    {
        QFETCH(int, tool);
        QFETCH(bool, space);
        CanvasFixture canvas(QString::fromLatin1(ThreeShapes));
        DesignView *designView = canvas.window->designView();
        // a is selected first, so the end can tell whether the pan changed the selection.
        canvas.click(QPointF(150, 150));
        canvas.view()->setDoodleTool(DoodleTool(tool));
        const QStringList selected = selectedIds(canvas.scene());
        // The element count and b's x are taken before the pan, to compare with after it.
        const int elements = canvas.layerElements().size();
        const QString x = canvas.attribute("b", "x");
        const QPointF grabbed(450, 150); // on item b
        // Pixels fixed before the canvas moves under them.
        const QPoint start = canvas.at(grabbed);
        const QPoint end = start + QPoint(-60, 40);
        const Qt::MouseButton button = space ? Qt::LeftButton : Qt::MiddleButton;
        // Sends raw mouse events, so each move can carry the held button and the release can
        // report no button held.
        auto sendAt = [&canvas](QEvent::Type type, const QPoint &pos, Qt::MouseButton which, Qt::MouseButtons held) {
            QMouseEvent event(type, pos, canvas.viewport()->mapToGlobal(pos), which, held, Qt::NoModifier);
            QApplication::sendEvent(canvas.viewport(), &event);
        };
        if (space) {
            designView->setFocus();
            // Space is held down before the press and released after it, so the left button pans
            // instead of using the tool.
            QTest::keyPress(designView, Qt::Key_Space);
        }
        sendAt(QEvent::MouseButtonPress, start, button, button);
        sendAt(QEvent::MouseMove, start + QPoint(-30, 20), Qt::NoButton, button);
        sendAt(QEvent::MouseMove, end, Qt::NoButton, button);
        sendAt(QEvent::MouseButtonRelease, end, button, Qt::NoButton);
        if (space)
            QTest::keyRelease(designView, Qt::Key_Space);
        // The canvas moved with the hand: the grabbed point is under the pointer again.
        QCOMPARE(designView->mapToScene(end), grabbed);
        // The view really moved, so the previous check is not met trivially.
        QVERIFY(designView->mapFromScene(grabbed) != start);
        // Nothing was drawn, moved or selected.
        QCOMPARE(canvas.layerElements().size(), elements);
        QCOMPARE(canvas.attribute("b", "x"), x);
        // Only the select tool keeps the earlier selection; setting any other tool had already
        // cleared it.
        QCOMPARE(selectedIds(canvas.scene()), tool == int(DoodleTool::Select) ? selected : QStringList());
        QVERIFY(!canvas.scene()->isLineInProgress());
        QCOMPARE(canvas.view()->commands()->count(), 0);
    }

    // With the text tool, a click starts a text item, and the typed space goes into the text
    // instead of starting a hand pan.
    void spaceTypesIntoATextBeingEdited()
    {
        CanvasFixture canvas{QString()};
        DesignView *designView = canvas.window->designView();
        canvas.view()->setDoodleTool(DoodleTool::Text);
        canvas.click(QPointF(300, 300));
        designView->setFocus();
        QTest::keyClicks(designView, QStringLiteral("a b"));
        QVERIFY(!designView->isHandPanning());
        const QList<QGraphicsItem *> selected = canvas.scene()->selectedItems();
        QCOMPARE(selected.size(), 1);
        const QString typed = static_cast<QGraphicsTextItem *>(selected.first())->toPlainText();
        QVERIFY2(typed.endsWith(QStringLiteral("a b")), qPrintable(typed));
    }

    // With the default select tool, a right drag starting on empty canvas at 300,300 moves the
    // view, and panning has ended after the release.
    void rightDragPansOnlyWithTheSelectTool()
    {
        CanvasFixture canvas(QString::fromLatin1(ThreeShapes));
        DesignView *designView = canvas.window->designView();
        const QPoint before = designView->mapFromScene(QPointF(0, 0));
        canvas.press(QPointF(300, 300), Qt::RightButton);
        canvas.send(QEvent::MouseMove, QPointF(250, 250), Qt::NoButton, Qt::RightButton);
        canvas.send(QEvent::MouseButtonRelease, QPointF(250, 250), Qt::RightButton, Qt::NoButton);
        QVERIFY(designView->mapFromScene(QPointF(0, 0)) != before);
        QVERIFY(!canvas.scene()->isPanning());
    }
};

SCRIBO_TEST_MAIN(TestScene)
#include "test_scene.moc"
