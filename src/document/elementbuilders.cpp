/*
 * Builds the node and the canvas item for each drawable SVG element. buildElementNode picks the
 * class by tag. Each constructor reads geometry from the element's attributes, turns negative
 * sizes into zero, and completes the print parameters from the view's defaults. It then creates
 * the item, hands the node to it through decorate, and applies the inherited fill and stroke.
 * Pictures go through decodePicture, which learns the size from the header and claims pixels from
 * a budget shared per view before decoding; the destructor gives that claim back. Groups and links
 * get invisible rectangles instead of shapes, and a visible top-level group may claim the drawing
 * layer.
 */
#include "elementbuilders.h"

#include "canvas/graphicsellipseitem.h"
#include "canvas/graphicsimageitem.h"
#include "canvas/graphicslineitem.h"
#include "canvas/graphicspathitem.h"
#include "canvas/graphicsrectitem.h"
#include "canvas/itemhost.h"
#include "canvas/itemsupport.h"
#include "canvas/itemtypes.h"
#include "designrules.h"
#include "strokedash.h"
#include "svgvalues.h"
#include "textelement.h"

#include <algorithm>

#include <QBuffer>

#include <QDebug>
#include <QImageReader>
#include <QPen>

namespace {

double readLength(const QDomElement &element, const char *name, bool *ok = nullptr)
{
    // `ok` reports whether a number was read; the rectangle constructor uses it to tell a missing
    // radius from a given one.
    return getFloatTrait(element, QLatin1String(name), ok);
}

// Sizes and radii below 0 are errors in SVG; such an element shows nothing
// rather than a mirrored shape.
double nonNegative(double value, const QDomElement &element, const char *name)
{
    // NaN also fails this test and becomes 0, so a width of -5 or a non-number both give an empty
    // shape and a debug line.
    if (value >= 0)
        return value;
    qDebug().noquote() << QStringLiteral("Error!  %1 of %2 is negative")
                              .arg(QLatin1String(name), element.tagName());
    return 0;
}

Qt::FillRule fillRuleOf(const QDomElement &element)
{
    // Only the element's own attribute is read, not a "style" property or an ancestor. Anything
    // but exactly "evenodd", including no attribute, gives the nonzero (winding) rule.
    return element.attribute(QStringLiteral("fill-rule")) == QLatin1String("evenodd")
               ? Qt::OddEvenFill
               : Qt::WindingFill;
}

// The element's own values first, so that the brush and pen use them.
void fillStyleCaches(Node &node, bool withFillOpacity)
{
    // Lines pass false: they take no fill opacity.
    if (withFillOpacity)
        node.getFillOpacity();
    node.getStrokeLineCap();
    node.getStrokeLineJoin();
    node.getStrokeOpacity();
    node.getStrokeWidth();
}

// Whether the element, with inheritance, has no fill at all.
qint32 hasNoFill(Node &node)
{
    bool ok = false;
    // The result is 1 or 0 rather than bool to match the items' noFill field it is assigned to.
    return node.getFill(&ok) == QBrush(Qt::NoBrush) ? 1 : 0;
}

void decorate(Node *node, QGraphicsItem *item)
{
    // (finishDecorating puts the node into the item's data slot.)
    node->finishDecorating(item);
}

// Items of a large design mostly share one fill and one stroke: equal values
// are handed on as copies of the last one, so that the items share their data
// instead of each keeping its own.
template<typename Value>
Value sharedLikeTheLast(const Value &value)
{
    // One `last` exists per Value type and is shared by every call. For three items with the same
    // red brush, the first call stores it and all three receive copies of the stored one; Qt's
    // implicit sharing then lets them share one block of data. A different value replaces `last`.
    static Value last;
    if (!(value == last))
        last = value;
    return last;
}

// Inherited fill and stroke, and the no-fill flag that decides the hit shape.
template<typename ShapeItem>
void applyInheritedStyle(Node &node, ShapeItem *item)
{
    fillStyleCaches(node, true);
    bool ok = false;
    // The fill is kept so that the no-fill flag below compares the same brush that was set.
    const QBrush fill = node.getFill(&ok, -1);
    item->setBrush(sharedLikeTheLast(fill));
    // Reset so the stroke's success flag does not carry over from the fill.
    ok = false;
    item->setPen(sharedLikeTheLast(node.getStroke(&ok, -1, -1)));
    // The no-fill flag decides the hit shape, as the comment above says.
    item->noFill = fill == QBrush(Qt::NoBrush) ? 1 : 0;
    ItemSupport::setDashPattern(item, strokeDashPattern(node.domElem()));
}

void makeInvisible(QAbstractGraphicsShapeItem *item)
{
    // Transparent rather than absent: the item stays in the scene and holds the node, but paints
    // nothing.
    item->setPen(QPen(Qt::transparent));
    item->setBrush(QBrush(Qt::transparent));
}

} // namespace

// ---- Factory ----

Node *buildElementNode(const QDomElement &element, int row, SVGView *view, Node *parent)
{
    // Tags without a builder give null, so the caller must handle that case.
    switch (nodeTypeForTag(element.tagName())) {
    case NodeType::G: return new GElement(element, row, view, parent);
    case NodeType::Rect: return new RectElement(element, row, view, parent);
    case NodeType::Circle: return new CircleElement(element, row, view, parent);
    case NodeType::Ellipse: return new EllipseElement(element, row, view, parent);
    case NodeType::Line: return new LineElement(element, row, view, parent);
    case NodeType::Polyline: return new PolylineElement(element, row, view, parent);
    case NodeType::Polygon: return new PolygonElement(element, row, view, parent);
    case NodeType::Path: return new PathElement(element, row, view, parent);
    case NodeType::A: return new AElement(element, row, view, parent);
    case NodeType::Image: return new ImageElement(element, row, view, parent);
    case NodeType::Text: return new TextElement(element, row, view, parent);
    default: return nullptr;
    }
}

// ---- Shared readers ----

QPainterPath pointsToPath(const QStringList &values, bool closed)
{
    QPainterPath path;
    // An odd count such as "0 0 10" has a coordinate without its pair, so no shape is made.
    if (values.isEmpty() || values.size() % 2 != 0)
        return path;
    for (int i = 0; i < values.size(); i += 2) {
        bool okX = false, okY = false;
        const double x = values.at(i).toDouble(&okX);
        const double y = values.at(i + 1).toDouble(&okY);
        // One bad value, as in "0 0 a 5", discards the whole outline rather than keeping the
        // points before it.
        if (!okX || !okY)
            return QPainterPath();
        // "0 0 10 0 10 10" gives a move to (0,0) and lines to (10,0) and (10,10); with `closed` a
        // third side returns to (0,0).
        if (i == 0)
            path.moveTo(x, y);
        else
            path.lineTo(x, y);
    }
    if (closed)
        path.closeSubpath();
    return path;
}

namespace {

// Decodes a picture, refusing one larger than MaxImagePixels alone or than
// what is left of the design's budget (the pixels shown at width x height
// count too: see picturePixels); `pixels` is what it claimed.
QPixmap decodePicture(const QByteArray &encoded, double width, double height, PictureBudget &budget,
                      qint64 *pixels, QString *problem)
{
    QByteArray bytes = encoded;
    // The reader works on a buffer over a local copy of the bytes.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // size() reads only the header, so the pixel count is checked before any pixels are decoded.
    const QSize size = reader.size();
    const qint64 count = picturePixels(size, width, height);
    if (count < 0) {
        qWarning() << "image of" << size << "pixels refused: too large";
        *problem = QStringLiteral("image (larger than %1 pixels, not shown)").arg(MaxImagePixels);
        return QPixmap();
    }
    // A refused claim leaves `*pixels` untouched, so the caller has nothing to release.
    if (!budget.claim(count)) {
        qWarning() << "image of" << size << "pixels refused: the design's pictures are too large together";
        *problem = QStringLiteral("image (pictures together larger than %1 pixels, not shown)")
                       .arg(MaxDesignPicturePixels);
        return QPixmap();
    }
    *pixels = count;
    const QImage image = reader.read();
    // The claim stands even when decoding fails. `*pixels` already holds it, so the owner still
    // releases it later.
    if (image.isNull()) {
        qDebug() << "image data does not decode:" << reader.errorString();
        return QPixmap();
    }
    return QPixmap::fromImage(image);
}

} // namespace

QPixmap decodeImageHref(const QString &href)
{
    const PictureSource source = readPictureReference(href, QString());
    if (source.kind != PictureSource::Kind::Embedded)
        return QPixmap();
    // A fresh local budget, so only the limit on one picture applies here. The problem text is not
    // reported.
    PictureBudget budget;
    qint64 pixels = 0;
    QString problem;
    return decodePicture(source.bytes, 0, 0, budget, &pixels, &problem);
}

// ---- Shapes ----

RectElement::RectElement(const QDomElement &element, int row, SVGView *view, Node *parent)
    : Node(element, row, view, NodeType::Rect, parent)
{
    const double x = readLength(element, "x");
    const double y = readLength(element, "y");
    const double width = nonNegative(readLength(element, "width"), element, "width");
    const double height = nonNegative(readLength(element, "height"), element, "height");
    // Called before the item is made, so missing print parameters are already filled in and
    // written into the element.
    readPrintParameters(ItemHost::defaultParameters(view));

    // The item is built at its own origin and placed by setPos. A move changes the item's
    // position, not its rectangle.
    rectItem = new GraphicsRectItem(view, nullptr, 0, 0, width, height);
    rectItem->setPos(x, y);
    // Rounded corners as the element asks, so the canvas shows what is engraved;
    // one radius alone applies to both axes.
    bool hasRx = false, hasRy = false;
    const double rx = readLength(element, "rx", &hasRx);
    const double ry = readLength(element, "ry", &hasRy);
    // With rx=4 and no ry both radii are 4. With ry=3 alone both are 3. With neither, the corners
    // are square.
    rectItem->setRadii(hasRx ? rx : (hasRy ? ry : 0), hasRy ? ry : (hasRx ? rx : 0));
    decorate(this, rectItem);
    applyInheritedStyle(*this, rectItem);
}

RectElement::~RectElement() = default;

QRectF RectElement::geometry() const
{
    // Read from the element, which every move and edit writes: a copy kept
    // from the build would go stale.
    const QDomElement &element = peekElement();
    // Negative sizes read as 0 here, as the constructor also treats them.
    return QRectF(readLength(element, "x"), readLength(element, "y"), std::max(0.0, readLength(element, "width")),
                  std::max(0.0, readLength(element, "height")));
}

CircleElement::CircleElement(const QDomElement &element, int row, SVGView *view, Node *parent)
    : Node(element, row, view, NodeType::Circle, parent)
{
    const double cx = readLength(element, "cx");
    const double cy = readLength(element, "cy");
    const double r = nonNegative(readLength(element, "r"), element, "r");
    readPrintParameters(ItemHost::defaultParameters(view));

    // The item is the circle's bounding square. For r=5 at (20,30) it is 10×10 with its origin at
    // (15,25).
    ellipseItem = new GraphicsEllipseItem(view, nullptr, 0, 0, 2 * r, 2 * r);
    ellipseItem->setPos(cx - r, cy - r);
    decorate(this, ellipseItem);
    applyInheritedStyle(*this, ellipseItem);
}

CircleElement::~CircleElement() = default;

EllipseElement::EllipseElement(const QDomElement &element, int row, SVGView *view, Node *parent)
    : Node(element, row, view, NodeType::Ellipse, parent)
{
    const double cx = readLength(element, "cx");
    const double cy = readLength(element, "cy");
    const double rx = nonNegative(readLength(element, "rx"), element, "rx");
    const double ry = nonNegative(readLength(element, "ry"), element, "ry");
    readPrintParameters(ItemHost::defaultParameters(view));

    // As for the circle: a 2rx × 2ry box whose origin is the centre minus the radii.
    ellipseItem = new GraphicsEllipseItem(view, nullptr, 0, 0, 2 * rx, 2 * ry);
    ellipseItem->setPos(cx - rx, cy - ry);
    decorate(this, ellipseItem);
    applyInheritedStyle(*this, ellipseItem);
}

EllipseElement::~EllipseElement() = default;

LineElement::LineElement(const QDomElement &element, int row, SVGView *view, Node *parent)
    : Node(element, row, view, NodeType::Line, parent)
{
    const double x1 = readLength(element, "x1");
    const double y1 = readLength(element, "y1");
    const double x2 = readLength(element, "x2");
    const double y2 = readLength(element, "y2");
    readPrintParameters(ItemHost::defaultParameters(view));

    // The end points go into the item directly, so there is no setPos here.
    lineItem = new GraphicsLineItem(view, nullptr, x1, y1, x2, y2);
    decorate(this, lineItem);
    // The stroke is set by hand rather than by applyInheritedStyle: a line gets no brush, and no
    // fill opacity is read.
    fillStyleCaches(*this, false);
    bool ok = false;
    lineItem->setPen(getStroke(&ok, -1, -1));
    // The flag is still computed from the inherited fill even though the line paints none.
    lineItem->noFill = hasNoFill(*this);
    ItemSupport::setDashPattern(lineItem, strokeDashPattern(element));
}

LineElement::~LineElement() = default;

namespace {
GraphicsPathItem *buildPathItem(Node &node, SVGView *view, QPainterPath path)
{
    // Set on the path before the item is made from it.
    path.setFillRule(fillRuleOf(node.peekElement()));
    auto *item = new GraphicsPathItem(view, path, nullptr);
    decorate(&node, item);
    applyInheritedStyle(node, item);
    return item;
}
} // namespace

PolylineElement::PolylineElement(const QDomElement &element, int row, SVGView *view, Node *parent)
    : Node(element, row, view, NodeType::Polyline, parent)
{
    // Open outline. Points that do not parse give an empty path, but the node and item are still
    // built.
    const QPainterPath path = pointsToPath(getListTrait(element, QStringLiteral("points")), false);
    readPrintParameters(ItemHost::defaultParameters(view));
    pathItem = buildPathItem(*this, view, path);
}

PolylineElement::~PolylineElement() = default;

PolygonElement::PolygonElement(const QDomElement &element, int row, SVGView *view, Node *parent)
    : Node(element, row, view, NodeType::Polygon, parent)
{
    const QPainterPath path = pointsToPath(getListTrait(element, QStringLiteral("points")), true);
    readPrintParameters(ItemHost::defaultParameters(view));
    pathItem = buildPathItem(*this, view, path);
}

PolygonElement::~PolygonElement() = default;

PathElement::PathElement(const QDomElement &element, int row, SVGView *view, Node *parent)
    : Node(element, row, view, NodeType::Path, parent)
{
    // The "d" data is parsed by getPathTrait; the fill rule and style are added by buildPathItem.
    const QPainterPath path = getPathTrait(element, QStringLiteral("d"));
    readPrintParameters(ItemHost::defaultParameters(view));
    pathItem = buildPathItem(*this, view, path);
}

PathElement::~PathElement() = default;

// ---- Image ----

ImageElement::ImageElement(const QDomElement &element, int row, SVGView *view, Node *parent)
    : Node(element, row, view, NodeType::Image, parent)
{
    const double x = readLength(element, "x");
    const double y = readLength(element, "y");
    width = readLength(element, "width");
    if (width < 0) {
        qDebug() << "Error!  Width of image is negative";
        width = 0;
    }
    height = readLength(element, "height");
    if (height < 0) {
        qDebug() << "Error!  Height of image is negative";
        height = 0;
    }
    readPrintParameters(ItemHost::defaultParameters(view));

    // The budget is shared by the view, so all pictures of one design draw from the same pixel
    // allowance.
    budget = ItemHost::pictureBudget(view);
    const PictureSource source =
        readPictureReference(getTrait(element, QStringLiteral("xlink:href")), ItemHost::designFolder(view));
    QString problem = pictureProblem(source);
    // Decoding may replace the problem found by pictureProblem with a size refusal.
    if (!source.bytes.isEmpty())
        pixmap = decodePicture(source.bytes, width, height, *budget, &claimedPixels, &problem);
    QPixmap shown = pixmap;
    // When either size is 0 the picture keeps its natural pixel size.
    if (width != 0 && height != 0 && !pixmap.isNull()) {
        // Checked as doubles before any conversion: a file may declare sizes
        // far beyond an int, or not a number at all.
        const double limit = double(MaxImagePixels);
        // The negated test also catches NaN, which fails every comparison and so is never passed
        // to int().
        if (!(width <= limit && height <= limit && width * height <= limit))
            qWarning() << "image not scaled to" << width << "x" << height << ": too large";
        else
            shown = pixmap.scaled(int(width), int(height), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    if (!problem.isEmpty())
        ItemHost::reportNotHonoured(view, problem);
    // A QImage copy of exactly what is shown is kept beside the item's pixmap.
    shownImage = shown.toImage();

    imageItem = new GraphicsImageItem(view, shown, nullptr);
    imageItem->setPos(x, y);
    decorate(this, imageItem);
}

ImageElement::~ImageElement()
{
    // claimedPixels is 0 when nothing was claimed, so the release is harmless then.
    if (budget)
        budget->release(claimedPixels);
}

// ---- Groups ----

GElement::GElement(const QDomElement &element, int row, SVGView *view, Node *parent)
    : Node(element, row, view, NodeType::G, parent)
{
    // The rectangle has a size of -1 and is made invisible below. It is only an anchor for the
    // group's child items.
    auto *placeholder = new GraphicsRectItem(view, nullptr, -1, -1, -1, -1);
    decorate(this, placeholder);
    makeInvisible(placeholder);
    // The placeholder cannot be dragged or selected; the group is reached through its children.
    placeholder->setFlag(QGraphicsItem::ItemIsMovable, false);
    placeholder->setFlag(QGraphicsItem::ItemIsSelectable, false);
    placeholder->layerPlaceholder = true;
    // The first top-level group (normally the template's layer) receives new
    // items; never one inside definitions, nor a hidden one.
    const bool topLevel = parent && parent->nodeType() == NodeType::Svg && parent->parent()
        && parent->parent()->peekElement().isNull();
    // The parent must be an "svg" node whose own parent has no element. claimDrawingLayer is only
    // asked when the group is top-level and not hidden by its own style.
    if (topLevel && !hidesItself(element, &styleMap()) && ItemHost::claimDrawingLayer(view, this))
        qDebug() << "add g item";
}

GElement::~GElement() = default;

AElement::AElement(const QDomElement &element, int row, SVGView *view, Node *parent)
    : Node(element, row, view, NodeType::A, parent)
{
    // Zero-sized at first; the comment on AElement says it surrounds its children and can be
    // selected.
    auto *frame = new GraphicsRectItem(view, nullptr, 0, 0, 0, 0);
    decorate(this, frame);
    makeInvisible(frame);
}

AElement::~AElement() = default;
