/*
 * Checks that building a design turns each SVG element into the right canvas item. A BuiltDesign
 * parses markup, attaches a CanvasItems view to a plain QGraphicsScene, builds every node and then
 * indexes the nodes by id. Data-driven tests compare each item's type, position, local geometry,
 * scene mapping, brush, pen and no-fill flag with expected values. Further tests cover fill rules,
 * point lists, corner radii, image decoding and scaling, group placeholders and the print
 * parameters written into elements. Several tests also paint the scene to make sure drawing the
 * built items does not fail.
 */
#include "canvas/graphicsellipseitem.h"
#include "canvas/graphicsimageitem.h"
#include "canvas/graphicslineitem.h"
#include "canvas/graphicspathitem.h"
#include "canvas/graphicsrectitem.h"
#include "canvas/itemtypes.h"
#include "common/testenvironment.h"
#include "canvas/canvasitems.h"
#include "document/elementnodes.h"
#include "document/svgdocument.h"
#include "document/svgelement.h"

#include <QBuffer>
#include <QFile>
#include <QGraphicsScene>
#include <QPainter>

#include <memory>

namespace {

// A design built as the tree walk builds it, shown on a plain scene: every
// element gets its node, parents before children, and each drawn one its item.
struct BuiltDesign
{
    // Declared before items because items is constructed with a pointer to it; members are
    // destroyed in reverse order, so the model goes first, then the items, then the scene.
    QGraphicsScene scene;
    CanvasItems items{nullptr, &scene};
    // Owns the parsed document; it is held by pointer so the constructor can create it after the
    // items helper already exists.
    std::unique_ptr<SVGDocument> model;
    // Id-to-node index filled by the constructor; only elements with an id attribute appear, and a
    // repeated id keeps the last node met in tree order because QHash::insert replaces.
    QHash<QString, Node *> byId;

    // With whole false, body is wrapped in a 2000 by 2000 svg root that declares the SVG, xlink
    // and lumacraft namespaces, so test markup can use prefixed attributes. With whole true, body
    // must already be a complete document, as the sample files are.
    explicit BuiltDesign(const QString &body, bool whole = false)
    {
        const QString content = whole ? body : QStringLiteral(
            "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'"
            " xmlns:lumacraft='x' width='2000' height='2000'>%1</svg>").arg(body);
        model = std::make_unique<SVGDocument>(content);
        // The view is attached before the nodes are built; the tests then expect each built
        // drawable node to have an item on the scene.
        items.show(model.get());
        model->buildAllNodes();
        // A document without an svg root leaves byId empty, so every node() lookup returns null.
        if (SVGElement *svg = model->svgElem()) {
            // allNodes leaves out the node it starts from, so the svg root itself is never
            // indexed.
            for (Node *node : allNodes(svg)) {
                const QDomElement &element = node->peekElement();
                if (element.hasAttribute(QStringLiteral("id")))
                    byId.insert(element.attribute(QStringLiteral("id")), node);
            }
        }
    }

    // Gives null for an absent id, which the tests catch with QVERIFY before using the node.
    Node *node(const QString &id) const { return byId.value(id, nullptr); }
    QGraphicsItem *itemOf(const Node *node) const { return items.itemOf(node); }

    // Every node of the tree below `from`, parents first.
    QList<Node *> allNodes(Node *from) const
    {
        // Depth-first pre-order: each child is listed before its own descendants, and from itself
        // is not included.
        QList<Node *> nodes;
        for (Node *child : from->childNodes()) {
            nodes << child;
            nodes << allNodes(child);
        }
        return nodes;
    }

    // Paints the scene area from -100,-100 spanning 400 units into a 200 pixel white image. zoom
    // scales the painter and shrinks the target rectangle to match, so at zoom 0.05 the target is
    // 4000 by 4000 units painted down to 200 pixels. The image is only used to exercise painting.
    QImage render(qreal zoom = 1) const
    {
        QImage image(200, 200, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(zoom, zoom);
        // QGraphicsScene::render is not const, hence the cast inside this const method.
        const_cast<QGraphicsScene &>(scene).render(&painter, QRectF(0, 0, 200 / zoom, 200 / zoom),
                                                   QRectF(-100, -100, 400, 400));
        return image;
    }
};

// Makes a data URI holding a solid black PNG of the given size, so image tests know the decoded
// size in advance.
QString pngHref(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

// The item's own geometry in its local coordinates, whatever its class.
QRectF localGeometry(QGraphicsItem *item)
{
    // Each item class stores its shape differently; any type not listed yields an empty QRectF().
    switch (item->type()) {
    case ItemType::Rect: return static_cast<GraphicsRectItem *>(item)->rect();
    case ItemType::Ellipse: return static_cast<GraphicsEllipseItem *>(item)->rect();
    case ItemType::Line: {
        const QLineF line = static_cast<GraphicsLineItem *>(item)->line();
        // The rectangle runs from p1 to p2 without normalising, so a line drawn right to left
        // would give a negative width.
        return QRectF(line.p1(), line.p2());
    }
    case ItemType::Path: return static_cast<GraphicsPathItem *>(item)->path().boundingRect();
    // For images, the local geometry is the shown pixmap's size placed at the item's origin.
    case ItemType::Image: return QRectF(QPointF(0, 0), static_cast<GraphicsImageItem *>(item)->pixmap().size());
    default: return QRectF();
    }
}

QBrush itemBrush(QGraphicsItem *item)
{
    // Only shape items carry a brush; lines and any other item report a default QBrush, whose
    // style is Qt::NoBrush.
    if (auto *shape = dynamic_cast<QAbstractGraphicsShapeItem *>(item))
        return shape->brush();
    return QBrush();
}

QPen itemPen(QGraphicsItem *item)
{
    // Shape items are tried first, then line items, which are not QAbstractGraphicsShapeItem
    // subclasses; any other item counts as having no pen.
    if (auto *shape = dynamic_cast<QAbstractGraphicsShapeItem *>(item))
        return shape->pen();
    if (auto *line = dynamic_cast<QGraphicsLineItem *>(item))
        return line->pen();
    return QPen(Qt::NoPen);
}

bool penIsVisible(const QPen &pen)
{
    // An outline counts as visible only if the pen has a line style, a brush to paint with and a
    // colour that is not fully transparent; failing any one of these hides it.
    return pen.style() != Qt::NoPen && pen.brush().style() != Qt::NoBrush
           && pen.color().alpha() > 0;
}

// Reads the noFill field carried by the four shape item classes; images and any other type give
// -1, which no style row expects.
int noFillOf(QGraphicsItem *item)
{
    switch (item->type()) {
    case ItemType::Rect: return static_cast<GraphicsRectItem *>(item)->noFill;
    case ItemType::Ellipse: return static_cast<GraphicsEllipseItem *>(item)->noFill;
    case ItemType::Line: return static_cast<GraphicsLineItem *>(item)->noFill;
    case ItemType::Path: return static_cast<GraphicsPathItem *>(item)->noFill;
    default: return -1;
    }
}

} // namespace

class TestElementBuilders : public QObject
{
    Q_OBJECT

private slots:
    // Each row names the element with id t, the expected item type and node type as raw numbers,
    // the item's position, its geometry in local coordinates, and where that geometry lands on the
    // scene.
    void geometry_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("itemType");
        QTest::addColumn<int>("nodeType");
        QTest::addColumn<QPointF>("pos");
        QTest::addColumn<QRectF>("local");
        QTest::addColumn<QRectF>("scene"); // the local geometry mapped to the scene

        QTest::newRow("rect") << "<rect id='t' x='10' y='20' width='30' height='40'/>"
                              << 65538 << 3 << QPointF(10, 20) << QRectF(0, 0, 30, 40)
                              << QRectF(10, 20, 30, 40);
        // rotate(90) sends x,y to -y,x. The local rect at position 10,20 covers 10..40 by 20..60,
        // whose corners map to x from -60 to -20 and y from 10 to 40, giving -60,10 with size 40
        // by 30.
        QTest::newRow("rect rotated about the origin")
            << "<rect id='t' x='10' y='20' width='30' height='40' transform='rotate(90)'/>" << 65538
            << 3 << QPointF(10, 20) << QRectF(0, 0, 30, 40) << QRectF(-60, 10, 40, 30);
        // The group's translation does not change the item's position, only its scene mapping: 1,2
        // lands at 101,52.
        QTest::newRow("rect in a translated group")
            << "<g transform='translate(100,50)'><rect id='t' x='1' y='2' width='3' height='4'/></g>"
            << 65538 << 3 << QPointF(1, 2) << QRectF(0, 0, 3, 4) << QRectF(101, 52, 3, 4);
        // Units become user units at 96 per inch: 10mm is 10 × 96 / 25.4 ≈ 37.795, and 1in is 96.
        QTest::newRow("rect in millimetres")
            << "<rect id='t' x='0' y='0' width='10mm' height='1in'/>" << 65538 << 3 << QPointF(0, 0)
            << QRectF(0, 0, 37.795275590551185, 96) << QRectF(0, 0, 37.795275590551185, 96);
        // The percentages come out as their bare numbers, 50 and 25, not as fractions of the
        // 2000-unit root.
        QTest::newRow("rect in percent") << "<rect id='t' width='50%' height='25%'/>" << 65538 << 3
                                         << QPointF(0, 0) << QRectF(0, 0, 50, 25)
                                         << QRectF(0, 0, 50, 25);
        // A negative width or height gives an empty rectangle at x,y rather than a flipped one.
        QTest::newRow("rect of negative size") << "<rect id='t' x='5' y='5' width='-30' height='-1'/>"
                                               << 65538 << 3 << QPointF(5, 5) << QRectF(0, 0, 0, 0)
                                               << QRectF(5, 5, 0, 0);
        QTest::newRow("rect of zero size") << "<rect id='t' x='5' y='6'/>" << 65538 << 3
                                           << QPointF(5, 6) << QRectF(0, 0, 0, 0)
                                           << QRectF(5, 6, 0, 0);
        // A circle is positioned at its bounding box corner, cx − r, cy − r = 40,50, with a 2r
        // square in local coordinates.
        QTest::newRow("circle") << "<circle id='t' cx='50' cy='60' r='10'/>" << 65539 << 4
                                << QPointF(40, 50) << QRectF(0, 0, 20, 20) << QRectF(40, 50, 20, 20);
        // Without r the radius is zero, so the item sits at the centre with an empty rect.
        QTest::newRow("circle without r") << "<circle id='t' cx='50' cy='60'/>" << 65539 << 4
                                          << QPointF(50, 60) << QRectF(0, 0, 0, 0)
                                          << QRectF(50, 60, 0, 0);
        // scale(2) acts about the scene origin, not the circle. The item stays at 40,50 locally
        // but maps to 80,100 with size 40 by 40.
        QTest::newRow("circle scaled about its anchor")
            << "<circle id='t' cx='50' cy='60' r='10' transform='scale(2)'/>" << 65539 << 4
            << QPointF(40, 50) << QRectF(0, 0, 20, 20) << QRectF(80, 100, 40, 40);
        QTest::newRow("ellipse") << "<ellipse id='t' cx='50' cy='60' rx='20' ry='5'/>" << 65539 << 5
                                 << QPointF(30, 55) << QRectF(0, 0, 40, 10) << QRectF(30, 55, 40, 10);
        // Only the negative radius collapses: width becomes 0 and x stays at cx, while ry still
        // gives height 10 and y = 60 − 5.
        QTest::newRow("ellipse with negative radius")
            << "<ellipse id='t' cx='50' cy='60' rx='-20' ry='5'/>" << 65539 << 5 << QPointF(50, 55)
            << QRectF(0, 0, 0, 10) << QRectF(50, 55, 0, 10);
        // Lines, polylines, polygons and paths stay at position 0,0 and keep their coordinates in
        // the geometry itself; here the line's local rect runs from 1,2 to 30,40.
        QTest::newRow("line") << "<line id='t' x1='1' y1='2' x2='30' y2='40'/>" << 65540 << 6
                              << QPointF(0, 0) << QRectF(1, 2, 29, 38) << QRectF(1, 2, 29, 38);
        QTest::newRow("polyline") << "<polyline id='t' points='0,0 10,0 10,10'/>" << 65541 << 7
                                  << QPointF(0, 0) << QRectF(0, 0, 10, 10) << QRectF(0, 0, 10, 10);
        QTest::newRow("polygon") << "<polygon id='t' points='5 5, 15 5 15 25'/>" << 65541 << 8
                                 << QPointF(0, 0) << QRectF(5, 5, 10, 20) << QRectF(5, 5, 10, 20);
        QTest::newRow("path") << "<path id='t' d='M 10,10 L 40,10 L 40,30 z'/>" << 65541 << 9
                              << QPointF(0, 0) << QRectF(10, 10, 30, 20) << QRectF(10, 10, 30, 20);
        // The transform on a path goes into the item's transform, not into its position or path,
        // so local 0,0,10,10 maps to 5,6.
        QTest::newRow("translated path") << "<path id='t' d='M 0,0 L 10,10' transform='translate(5,6)'/>"
                                         << 65541 << 9 << QPointF(0, 0) << QRectF(0, 0, 10, 10)
                                         << QRectF(5, 6, 10, 10);
        // The 4 by 2 picture is shown scaled to the 40 by 20 that the attributes give.
        QTest::newRow("image") << QStringLiteral("<image id='t' x='7' y='8' width='40' height='20' xlink:href='%1'/>")
                                      .arg(pngHref(4, 2))
                               << 65542 << 12 << QPointF(7, 8) << QRectF(0, 0, 40, 20)
                               << QRectF(7, 8, 40, 20);
    }

    // For one row, checks that the node and item exist and point at each other, and that the item
    // is selectable, movable, on this scene and labelled with its id. It then checks that the
    // item's position and geometry match the row.
    void geometry()
    {
        QFETCH(QString, body);
        QFETCH(int, itemType);
        QFETCH(int, nodeType);
        QFETCH(QPointF, pos);
        QFETCH(QRectF, local);
        QFETCH(QRectF, scene);

        BuiltDesign design(body);
        Node *node = design.node(QStringLiteral("t"));
        QVERIFY(node);
        QCOMPARE(int(node->nodeType()), nodeType);
        QGraphicsItem *item = design.itemOf(node);
        QVERIFY(item);
        QCOMPARE(item->type(), itemType);
        // itemNode maps from the item back to the node it was built for.
        QCOMPARE(itemNode(item), node);
        QCOMPARE(item->toolTip(), QStringLiteral("t"));
        QVERIFY(item->flags() & QGraphicsItem::ItemIsSelectable);
        QVERIFY(item->flags() & QGraphicsItem::ItemIsMovable);
        QCOMPARE(item->scene(), &design.scene);
        QCOMPARE(item->pos(), pos);
        QCOMPARE(localGeometry(item), local);
        // The scene rectangle is compared with a tolerance of 1e-6 on each value, since rotation
        // leaves rounding error; on failure the message prints the mapped rectangle.
        const QRectF mapped = item->sceneTransform().mapRect(local);
        QVERIFY2(qAbs(mapped.x() - scene.x()) < 1e-6 && qAbs(mapped.y() - scene.y()) < 1e-6
                     && qAbs(mapped.width() - scene.width()) < 1e-6
                     && qAbs(mapped.height() - scene.height()) < 1e-6,
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(mapped.x()).arg(mapped.y())
                                .arg(mapped.width()).arg(mapped.height())));
        design.render(); // painting the built design must not fail
    }

    // An invalid QColor in the brush or pen column means the item must have no brush or no visible
    // outline; noFill is 1 only in rows where the fill resolves to none.
    void style_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QColor>("brush");  // invalid: no brush
        QTest::addColumn<QColor>("pen");    // invalid: no visible outline
        QTest::addColumn<int>("noFill");

        const QColor none;
        QTest::newRow("rect without fill anywhere is black") << "<rect id='t' width='5' height='5'/>"
                                                             << QColor(Qt::black) << none << 0;
        QTest::newRow("rect fill none") << "<rect id='t' width='5' height='5' fill='none' stroke='red'/>"
                                        << none << QColor(Qt::red) << 1;
        // A fill in the style attribute wins over the fill presentation attribute.
        QTest::newRow("rect style beats attribute")
            << "<rect id='t' width='5' height='5' fill='red' style='fill:#00ff00'/>"
            << QColor(Qt::green) << none << 0;
        // Fill and stroke not set on the element itself come from the enclosing group.
        QTest::newRow("rect inherits from its group")
            << "<g fill='blue' stroke='red'><rect id='t' width='5' height='5'/></g>"
            << QColor(Qt::blue) << QColor(Qt::red) << 0;
        // fill:none inherited from a group's style also sets noFill, while the element's own
        // stroke still shows.
        QTest::newRow("rect inherits none from its group")
            << "<g style='fill:none'><rect id='t' width='5' height='5' stroke='red'/></g>" << none
            << QColor(Qt::red) << 1;
        // Shown as they are burned: filled black like any shape.
        QTest::newRow("circle without fill anywhere is black")
            << "<circle id='t' r='5'/>" << QColor(Qt::black) << none << 0;
        QTest::newRow("circle inherits its group's fill and stroke")
            << "<g fill='blue' stroke='red'><circle id='t' r='5'/></g>" << QColor(Qt::blue) << QColor(Qt::red) << 0;
        QTest::newRow("ellipse inherits none from its group")
            << "<g style='fill:none'><ellipse id='t' rx='5' ry='3' stroke='red'/></g>" << none << QColor(Qt::red) << 1;
        QTest::newRow("circle with its own fill") << "<circle id='t' r='5' fill='blue' stroke='red'/>"
                                                  << QColor(Qt::blue) << QColor(Qt::red) << 0;
        // With fill none and no stroke anywhere, the item has neither a brush nor a visible
        // outline, and noFill marks it as unfilled.
        QTest::newRow("ellipse fill none is unfilled for hits")
            << "<ellipse id='t' rx='5' ry='3' fill='none'/>" << none << none << 1;
        QTest::newRow("line inherits its stroke") << "<g stroke='red'><line id='t' x2='9' y2='9'/></g>"
                                                  << none << QColor(Qt::red) << 0;
        // A gradient reference with a single stop is shown as a solid brush of that stop's colour.
        QTest::newRow("path from a gradient with one stop")
            << "<defs><linearGradient id='g1'><stop offset='0' stop-color='#00ff00'/></linearGradient></defs>"
               "<path id='t' d='M0,0 L9,0 L9,9 z' fill='url(#g1)'/>"
            << QColor(Qt::green) << none << 0;
        // fill-opacity scales the alpha: 0.5 × 255 = 127.5, which the row expects as 127.
        QTest::newRow("polygon half transparent")
            << "<polygon id='t' points='0,0 9,0 9,9' fill='red' fill-opacity='0.5'/>"
            << QColor(255, 0, 0, 127) << none << 0;
    }

    // A valid expected brush must be a solid pattern of that colour. For the pen, visibility is
    // judged by penIsVisible, so a transparent or brushless pen counts as none.
    void style()
    {
        QFETCH(QString, body);
        QFETCH(QColor, brush);
        QFETCH(QColor, pen);
        QFETCH(int, noFill);

        BuiltDesign design(body);
        Node *node = design.node(QStringLiteral("t"));
        QVERIFY(node && design.itemOf(node));
        QGraphicsItem *item = design.itemOf(node);
        const QBrush b = itemBrush(item);
        if (brush.isValid()) {
            QCOMPARE(b.style(), Qt::SolidPattern);
            QCOMPARE(b.color(), brush);
        } else {
            QCOMPARE(b.style(), Qt::NoBrush);
        }
        const QPen p = itemPen(item);
        if (pen.isValid()) {
            QVERIFY(penIsVisible(p));
            QCOMPARE(p.color(), pen);
        } else {
            QVERIFY(!penIsVisible(p));
        }
        QCOMPARE(noFillOf(item), noFill);
    }

    // stroke-width, stroke-linecap and stroke-linejoin given as attributes all reach the item's
    // pen.
    void strokeWidthAndCapsReachThePen()
    {
        BuiltDesign design("<path id='t' d='M0,0 L9,0' stroke='red' stroke-width='4'"
                           " stroke-linecap='round' stroke-linejoin='bevel'/>");
        const QPen pen = itemPen(design.itemOf(design.node(QStringLiteral("t"))));
        QCOMPARE(pen.widthF(), 4.0);
        QCOMPARE(pen.capStyle(), Qt::RoundCap);
        QCOMPARE(pen.joinStyle(), Qt::BevelJoin);
    }

    // The expected rule is the path's Qt fill rule as an int; winding is what an element gets
    // without the attribute.
    void fillRule_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("rule");
        QTest::newRow("path evenodd") << "<path id='t' d='M0,0 L9,0 L9,9 z' fill-rule='evenodd'/>"
                                      << int(Qt::OddEvenFill);
        QTest::newRow("path default") << "<path id='t' d='M0,0 L9,0 L9,9 z'/>" << int(Qt::WindingFill);
        // A fill-rule written inside style is ignored, so the polygon keeps the winding rule.
        QTest::newRow("style is not consulted")
            << "<polygon id='t' points='0,0 9,0 9,9' style='fill-rule:evenodd'/>" << int(Qt::WindingFill);
        QTest::newRow("polyline evenodd") << "<polyline id='t' points='0,0 9,0 9,9' fill-rule='evenodd'/>"
                                          << int(Qt::OddEvenFill);
    }

    void fillRule()
    {
        QFETCH(QString, body);
        QFETCH(int, rule);
        BuiltDesign design(body);
        // Every row builds a path-type item, which is why the unchecked static cast is used.
        auto *item = static_cast<GraphicsPathItem *>(design.itemOf(design.node(QStringLiteral("t"))));
        QCOMPARE(int(item->path().fillRule()), rule);
    }

    // elements counts the path's elements; closed says whether the last element sits on the first.
    void points_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("points");
        QTest::addColumn<int>("elements");
        QTest::addColumn<bool>("closed");
        QTest::newRow("polyline open") << "polyline" << "0,0 10,0 10,10" << 3 << false;
        // A polygon gets one more element than it has points, returning to the first point: 3
        // points give 4 elements.
        QTest::newRow("polygon closed") << "polygon" << "0,0 10,0 10,10" << 4 << true;
        // Any fault in the list, whether an odd count of numbers, a non-number or a unit, leaves
        // the path with no elements at all rather than a partial one; so do an empty or missing
        // attribute.
        QTest::newRow("odd count") << "polyline" << "0,0 10,0 10" << 0 << false;
        QTest::newRow("not a number") << "polygon" << "0,0 10,0 a,5" << 0 << false;
        QTest::newRow("units are not read") << "polyline" << "0,0 10mm,0" << 0 << false;
        QTest::newRow("empty") << "polygon" << "" << 0 << false;
        QTest::newRow("missing") << "polyline" << QString() << 0 << false;
    }

    void points()
    {
        QFETCH(QString, tag);
        QFETCH(QString, points);
        QFETCH(int, elements);
        QFETCH(bool, closed);
        // A null string in the row leaves the points attribute out entirely, which differs from
        // the empty-string row.
        const QString attribute = points.isNull() ? QString() : QStringLiteral(" points='%1'").arg(points);
        BuiltDesign design(QStringLiteral("<%1 id='t'%2/>").arg(tag, attribute));
        Node *node = design.node(QStringLiteral("t"));
        QVERIFY(node && design.itemOf(node));
        const QPainterPath path = static_cast<GraphicsPathItem *>(design.itemOf(node))->path();
        QCOMPARE(path.elementCount(), elements);
        // Closure is only checked for non-empty paths, since elementAt would be out of range
        // otherwise.
        if (elements > 0)
            QCOMPARE(QPointF(path.elementAt(elements - 1)) == QPointF(path.elementAt(0)), closed);
    }

    // t has an unknown command and u has no d at all; both still get a path item, but an empty
    // one. v holds an arc and is only checked for its item type and for painting without failure.
    void malformedPathDataGivesAnEmptyPath()
    {
        BuiltDesign design("<path id='t' d='X 1 2'/><path id='u'/><path id='v' d='M 0,0 A 1 1 0 0 0 5 5'/>");
        for (const char *id : {"t", "u", "v"}) {
            Node *node = design.node(QLatin1String(id));
            QVERIFY(node && design.itemOf(node));
            QCOMPARE(design.itemOf(node)->type(), int(ItemType::Path));
        }
        QVERIFY(static_cast<GraphicsPathItem *>(design.itemOf(design.node("t")))->path().isEmpty());
        QVERIFY(static_cast<GraphicsPathItem *>(design.itemOf(design.node("u")))->path().isEmpty());
        design.render();
    }


    // A radius given alone is used for both axes, and a negative one leaves both at zero.
    void rectCornerRadii_data()
    {
        QTest::addColumn<QString>("radii");
        QTest::addColumn<qreal>("rx");
        QTest::addColumn<qreal>("ry");
        QTest::newRow("none") << "" << 0.0 << 0.0;
        QTest::newRow("both") << "rx='3' ry='4'" << 3.0 << 4.0;
        QTest::newRow("rx alone") << "rx='3'" << 3.0 << 3.0;
        QTest::newRow("ry alone") << "ry='4'" << 4.0 << 4.0;
        QTest::newRow("negative") << "rx='-3'" << 0.0 << 0.0;
    }

    // Checks that the radii land on the item and do not change the width of the node's geometry.
    void rectCornerRadii()
    {
        QFETCH(QString, radii);
        QFETCH(qreal, rx);
        QFETCH(qreal, ry);
        BuiltDesign design(QStringLiteral("<rect id='t' width='20' height='20' %1/>").arg(radii));
        auto *node = dynamic_cast<RectElement *>(design.node(QStringLiteral("t")));
        QVERIFY(node);
        auto *item = static_cast<GraphicsRectItem *>(design.itemOf(node));
        QCOMPARE(item->rx, rx);
        QCOMPARE(item->ry, ry);
        QCOMPARE(node->geometry().width(), 20.0);
    }

    void printParameters_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::newRow("rect") << "rect";
        QTest::newRow("circle") << "circle";
        QTest::newRow("ellipse") << "ellipse";
        QTest::newRow("line") << "line";
        QTest::newRow("polyline") << "polyline";
        QTest::newRow("polygon") << "polygon";
        QTest::newRow("path") << "path";
        QTest::newRow("image") << "image";
    }

    // Missing parameters take the scene defaults (0 without a scene) and are
    // written into the element; power and speed read 100 and stay absent;
    // values present are kept as they are.
    void printParameters()
    {
        QFETCH(QString, tag);
        // Only scanTimes and scanSpeed are given, so every other parameter shows the default
        // behaviour.
        BuiltDesign design(QStringLiteral("<%1 id='t' lumacraft:scanTimes='3' lumacraft:scanSpeed='40'/>").arg(tag));
        Node *node = design.node(QStringLiteral("t"));
        QVERIFY(node);
        const QDomElement element = node->domElem();
        QCOMPARE(node->printParameters().scanTimes, 3.0);
        QCOMPARE(element.attribute("lumacraft:scanTimes"), QStringLiteral("3"));
        QCOMPARE(node->printParameters().scanSpeed, 40.0);
        QCOMPARE(node->printParameters().scanPower, 100.0);
        QVERIFY(!element.hasAttribute("lumacraft:scanPower"));
        // Each of these six is missing from the markup and must be written back as 0, the value
        // used without a scene.
        for (const char *written : {"lumacraft:scanBuffer", "lumacraft:scanAccuracy", "lumacraft:scanAngle",
                                    "lumacraft:scanError", "lumacraft:XMotorMovementError",
                                    "lumacraft:YMotorMovementError"}) {
            QCOMPARE(element.attribute(QLatin1String(written)), QStringLiteral("0"));
        }
        // The saved design carries them.
        QVERIFY(design.model->toText().contains(QStringLiteral("lumacraft:scanAccuracy=\"0\"")));
    }

    // Neither a g nor an a element gets print parameters written, even when it holds a drawable
    // rect.
    void groupsAreNotGivenParameters()
    {
        BuiltDesign design("<g id='g'><a id='a'><rect id='t' width='5' height='5'/></a></g>");
        for (const char *id : {"g", "a"})
            QVERIFY(!design.node(QLatin1String(id))->domElem().hasAttribute("lumacraft:scanTimes"));
    }

    // A g becomes a transparent rect placeholder that cannot be selected or moved, while an a
    // becomes a selectable frame; both become the parent items of their children.
    void groupPlaceholders()
    {
        BuiltDesign design("<g id='layer'><rect id='r' x='10' y='20' width='30' height='40'/>"
                           "<circle id='c' cx='100' cy='100' r='10'/></g>"
                           "<a id='link'><rect id='inLink' x='1' y='1' width='2' height='2'/></a>");
        Node *layer = design.node(QStringLiteral("layer"));
        QCOMPARE(int(layer->nodeType()), 2);
        auto *placeholder = static_cast<GraphicsRectItem *>(design.itemOf(layer));
        QCOMPARE(placeholder->type(), int(ItemType::Rect));
        QVERIFY(placeholder->layerPlaceholder);
        QVERIFY(!(placeholder->flags() & QGraphicsItem::ItemIsSelectable));
        QVERIFY(!(placeholder->flags() & QGraphicsItem::ItemIsMovable));
        QCOMPARE(placeholder->pen().color().alpha(), 0);
        QCOMPARE(placeholder->brush().color().alpha(), 0);
        QCOMPARE(itemNode(placeholder), layer);
        // Members hang under the placeholder, whose rectangle encloses them.
        QCOMPARE(design.itemOf(design.node("r"))->parentItem(), placeholder);
        QCOMPARE(design.itemOf(design.node("c"))->parentItem(), placeholder);
        // r covers 10..40 by 20..60 and c covers 90..110 by 90..110, so their union is 10,20 with
        // size 100 by 90.
        QVERIFY(placeholder->rect().contains(QRectF(10, 20, 100, 90)));
        // Stacking follows the document order.
        QCOMPARE(design.itemOf(design.node("r"))->zValue(), 0.0);
        QCOMPARE(design.itemOf(design.node("c"))->zValue(), 1.0);

        Node *link = design.node(QStringLiteral("link"));
        QCOMPARE(int(link->nodeType()), 11);
        auto *frame = static_cast<GraphicsRectItem *>(design.itemOf(link));
        QVERIFY(!frame->layerPlaceholder);
        QVERIFY(frame->flags() & QGraphicsItem::ItemIsSelectable);
        QCOMPARE(frame->brush().color().alpha(), 0);
        QCOMPARE(design.itemOf(design.node("inLink"))->parentItem(), frame);
    }

    // shown is the size of the pixmap on the item, and decoded is the size of the image read from
    // the href; every row with valid data uses the same 4 by 2 PNG.
    void images_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QSize>("shown");
        QTest::addColumn<QSize>("decoded");
        const QString png = pngHref(4, 2);
        QTest::newRow("scaled") << QStringLiteral("width='40' height='20' xlink:href='%1'").arg(png)
                                << QSize(40, 20) << QSize(4, 2);
        // 40.9 by 20.9 is cut down to whole pixels, 40 by 20, not rounded up.
        QTest::newRow("fractional size truncated")
            << QStringLiteral("width='40.9' height='20.9' xlink:href='%1'").arg(png) << QSize(40, 20)
            << QSize(4, 2);
        // These rows lack a width, a height or both, or give a negative one, and the picture is
        // then shown at its own 4 by 2 size.
        QTest::newRow("no size: unscaled") << QStringLiteral("xlink:href='%1'").arg(png) << QSize(4, 2)
                                           << QSize(4, 2);
        QTest::newRow("one size only: unscaled")
            << QStringLiteral("width='40' xlink:href='%1'").arg(png) << QSize(4, 2) << QSize(4, 2);
        QTest::newRow("negative width: unscaled")
            << QStringLiteral("width='-5' height='20' xlink:href='%1'").arg(png) << QSize(4, 2)
            << QSize(4, 2);
        QTest::newRow("negative height: unscaled")
            << QStringLiteral("width='5' height='-20' xlink:href='%1'").arg(png) << QSize(4, 2)
            << QSize(4, 2);
        // Percentages and units resolve as they do for rects: 50% gives 50 and 1in gives 96.
        QTest::newRow("percentages") << QStringLiteral("width='50%' height='10%' xlink:href='%1'").arg(png)
                                     << QSize(50, 10) << QSize(4, 2);
        QTest::newRow("units") << QStringLiteral("width='1in' height='2px' xlink:href='%1'").arg(png)
                               << QSize(96, 2) << QSize(4, 2);
        // 0.5 truncates to zero pixels, so nothing is shown even though the picture decodes.
        QTest::newRow("below one unit") << QStringLiteral("width='0.5' height='0.5' xlink:href='%1'").arg(png)
                                        << QSize(0, 0) << QSize(4, 2);
        // The href is the Base64 text alone, with the data URI prefix up to the comma removed, and
        // it still decodes.
        QTest::newRow("without a comma") << QStringLiteral("width='8' height='4' xlink:href='%1'")
                                                .arg(png.mid(png.indexOf(',') + 1))
                                         << QSize(8, 4) << QSize(4, 2);
        // Base64 that is not a valid image leaves both the decoded and the shown image empty, as
        // do a plain file name and a missing href.
        QTest::newRow("data that does not decode")
            << QStringLiteral("width='40' height='20' xlink:href='data:image/png;base64,AAAAAAAA'")
            << QSize(0, 0) << QSize(0, 0);
        QTest::newRow("not Base64 at all") << QStringLiteral("xlink:href='picture.png'") << QSize(0, 0)
                                           << QSize(0, 0);
        QTest::newRow("no data") << QStringLiteral("width='40' height='20'") << QSize(0, 0) << QSize(0, 0);
        // A zero size falls back to the picture's own size, unlike the 0.5 row, where the
        // truncated size is zero.
        QTest::newRow("zero size") << QStringLiteral("width='0' height='0' xlink:href='%1'").arg(png)
                                   << QSize(4, 2) << QSize(4, 2);
        // A very large requested size is not applied, and the picture keeps its 4 by 2 size.
        QTest::newRow("huge size is not scaled")
            << QStringLiteral("width='100000' height='100000' xlink:href='%1'").arg(png) << QSize(4, 2)
            << QSize(4, 2);
    }

    // Compares the node's decoded pixmap and shown image with the item's pixmap, then paints at
    // two zooms, the second drawing the 4000-unit area down to 200 pixels.
    void images()
    {
        QFETCH(QString, attributes);
        QFETCH(QSize, shown);
        QFETCH(QSize, decoded);
        BuiltDesign design(QStringLiteral("<image id='t' x='3' y='4' %1/>").arg(attributes));
        auto *node = dynamic_cast<ImageElement *>(design.node(QStringLiteral("t")));
        QVERIFY(node);
        auto *item = static_cast<GraphicsImageItem *>(design.itemOf(node));
        QCOMPARE(item->type(), int(ItemType::Image));
        QCOMPARE(item->pos(), QPointF(3, 4));
        QCOMPARE(node->pixmap.size(), decoded);
        QCOMPARE(item->pixmap().size(), shown);
        QCOMPARE(node->shownImage.size(), shown);
        // The stored width and height must not be negative in any row, including rows that give
        // negative attributes.
        QVERIFY(node->width >= 0 && node->height >= 0);
        // No style: images have neither pen nor brush, nor a no-fill test.
        design.render();
        design.render(0.05);
    }

    // Real drawings: every drawable element gets exactly one item of its class,
    // hung under its parent's item and pointing back at its node.
    void realDesigns_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("shapes tutorial") << "inkscape-tutorials__tutorial-shapes.svg";
        QTest::newRow("path data test") << "w3c-svg11__paths-data-18-f.svg";
        QTest::newRow("style inheritance") << "style-inheritance.svg";
    }

    // Reads a sample file from the test data folder and checks every node whose tag appears in the
    // table; nodes with other tags are skipped.
    void realDesigns()
    {
        QFETCH(QString, file);
        QFile input(ScriboTest::dataPath(file));
        QVERIFY(input.open(QIODevice::ReadOnly));
        BuiltDesign design(QString::fromUtf8(input.readAll()), true);
        SVGElement *svg = design.model->svgElem();
        QVERIFY(svg);

        // g and a are expected as rect items because they get placeholders or frames.
        const QHash<QString, int> expectedType = {
            {"rect", ItemType::Rect},     {"circle", ItemType::Ellipse}, {"ellipse", ItemType::Ellipse},
            {"line", ItemType::Line},     {"polyline", ItemType::Path},  {"polygon", ItemType::Path},
            {"path", ItemType::Path},     {"image", ItemType::Image},    {"g", ItemType::Rect},
            {"a", ItemType::Rect}};
        int built = 0;
        for (Node *node : design.allNodes(svg)) {
            const QString tag = node->domElem().tagName();
            if (!expectedType.contains(tag))
                continue;
            QGraphicsItem *item = design.itemOf(node);
            QVERIFY2(item, qPrintable(tag));
            QCOMPARE(item->type(), expectedType.value(tag));
            QCOMPARE(itemNode(item), node);
            // An item's stacking value must equal its node's row among its siblings.
            QCOMPARE(item->zValue(), double(node->row()));
            // The parent check is made only when the parent node has an item of its own.
            if (node->parent() && design.itemOf(node->parent()))
                QCOMPARE(item->parentItem(), design.itemOf(node->parent()));
            // Every drawable element other than g and a must have had its print parameters
            // written.
            if (tag != "g" && tag != "a")
                QVERIFY(node->domElem().hasAttribute("lumacraft:scanTimes"));
            ++built;
        }
        // Fails if no node in the file matched the table at all.
        QVERIFY(built > 0);
        design.render();
        design.render(0.05);
    }

    // A well-formed picture of 72 million pixels: small as a file, hundreds of
    // megabytes once decoded. It is refused before decoding.
    void imageRefusesAPictureTooLargeToHold()
    {
        // A one-bit image filled with zeros compresses to a small PNG, yet decoding it would need
        // the full pixel buffer.
        QImage image(9000, 8000, QImage::Format_Mono);
        image.fill(0);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&buffer, "PNG"));
        // Releases the source image before decoding, so the test itself does not hold that memory
        // during the call.
        image = QImage();
        // decodeImageHref gives a null image for the oversized picture.
        QVERIFY(decodeImageHref(QStringLiteral("data:image/png;base64,") + bytes.toBase64()).isNull());
        // A picture within the limit still decodes.
        QCOMPARE(decodeImageHref(pngHref(300, 200)).size(), QSize(300, 200));
    }
};

SCRIBO_TEST_MAIN(TestElementBuilders)
#include "test_elementbuilders.moc"
