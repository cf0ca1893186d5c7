#include "canvas/elementbuilders.h"

#include "canvas/graphicsellipseitem.h"
#include "canvas/graphicsimageitem.h"
#include "canvas/graphicslineitem.h"
#include "canvas/graphicspathitem.h"
#include "canvas/graphicsrectitem.h"
#include "canvas/graphicstextitem.h"
#include "canvas/itemsupport.h"
#include "canvas/itemtypes.h"
#include "document/elementnodes.h"
#include "document/node.h"
#include "document/strokedash.h"
#include "document/svgtext.h"
#include "document/svgvalues.h"
#include "document/textelement.h"
#include "document/textlayout.h"

#include <QDebug>
#include <QPen>
#include <QTextDocument>

namespace {

double readLength(const QDomElement &element, const char *name, bool *ok = nullptr)
{
    return getFloatTrait(element, QLatin1String(name), ok);
}

// Sizes and radii below 0 are errors in SVG; such an element shows nothing
// rather than a mirrored shape.
double nonNegative(double value, const QDomElement &element, const char *name)
{
    if (value >= 0)
        return value;
    qDebug().noquote() << QStringLiteral("Error!  %1 of %2 is negative")
                              .arg(QLatin1String(name), element.tagName());
    return 0;
}

Qt::FillRule fillRuleOf(const QDomElement &element)
{
    return element.attribute(QStringLiteral("fill-rule")) == QLatin1String("evenodd")
               ? Qt::OddEvenFill
               : Qt::WindingFill;
}

// The element's own values first, so that the brush and pen use them.
void fillStyleCaches(Node &node, bool withFillOpacity)
{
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
    return node.getFill(&ok) == QBrush(Qt::NoBrush) ? 1 : 0;
}

// What every item gets from its element: the id as tool tip, the row as
// stacking value, the flags, the transform, the node in data slot 0, hidden
// when the element hides itself; then it hangs under the parent's item.
void decorate(Node *node, QGraphicsItem *item, QGraphicsItem *parentItem)
{
    const QDomElement &element = node->peekElement();
    const QString id = element.attribute(QStringLiteral("id"));
    // A tool tip that looks like markup is read as markup; the id is the
    // file's and is shown as written.
    if (!id.isEmpty())
        item->setToolTip(Qt::mightBeRichText(id)
                             ? QStringLiteral("<p style='white-space:pre'>%1</p>").arg(id.toHtmlEscaped())
                             : id);
    item->setZValue(node->row());
    item->setFlags(QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable);
    item->setTransform(getTransform(element));
    setItemNode(item, node);
    // Hidden content is neither shown nor burned (its children hide with it).
    if (node->hidesItself())
        item->setVisible(false);
    if (parentItem) {
        item->setParentItem(parentItem);
        growParentFrame(node, item, parentItem);
    }
}

// Items of a large design mostly share one fill and one stroke: equal values
// are handed on as copies of the last one, so that the items share their data
// instead of each keeping its own.
template<typename Value>
Value sharedLikeTheLast(const Value &value)
{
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
    const QBrush fill = node.getFill(&ok, -1);
    item->setBrush(sharedLikeTheLast(fill));
    ok = false;
    item->setPen(sharedLikeTheLast(node.getStroke(&ok, -1, -1)));
    item->noFill = fill == QBrush(Qt::NoBrush) ? 1 : 0;
    ItemSupport::setDashPattern(item, strokeDashPattern(node.domElem()));
}

void makeInvisible(QAbstractGraphicsShapeItem *item)
{
    item->setPen(QPen(Qt::transparent));
    item->setBrush(QBrush(Qt::transparent));
}

// ---- Shapes ----

QGraphicsItem *buildRect(Node *node, SVGView *view, QGraphicsItem *parentItem)
{
    const QDomElement &element = node->peekElement();
    const double x = readLength(element, "x");
    const double y = readLength(element, "y");
    const double width = nonNegative(readLength(element, "width"), element, "width");
    const double height = nonNegative(readLength(element, "height"), element, "height");

    auto *item = new GraphicsRectItem(view, nullptr, 0, 0, width, height);
    item->setPos(x, y);
    // Rounded corners as the element asks, so the canvas shows what is engraved;
    // one radius alone applies to both axes.
    bool hasRx = false, hasRy = false;
    const double rx = readLength(element, "rx", &hasRx);
    const double ry = readLength(element, "ry", &hasRy);
    item->setRadii(hasRx ? rx : (hasRy ? ry : 0), hasRy ? ry : (hasRx ? rx : 0));
    decorate(node, item, parentItem);
    applyInheritedStyle(*node, item);
    return item;
}

QGraphicsItem *buildCircle(Node *node, SVGView *view, QGraphicsItem *parentItem)
{
    const QDomElement &element = node->peekElement();
    const double cx = readLength(element, "cx");
    const double cy = readLength(element, "cy");
    const double r = nonNegative(readLength(element, "r"), element, "r");

    auto *item = new GraphicsEllipseItem(view, nullptr, 0, 0, 2 * r, 2 * r);
    item->setPos(cx - r, cy - r);
    decorate(node, item, parentItem);
    applyInheritedStyle(*node, item);
    return item;
}

QGraphicsItem *buildEllipse(Node *node, SVGView *view, QGraphicsItem *parentItem)
{
    const QDomElement &element = node->peekElement();
    const double cx = readLength(element, "cx");
    const double cy = readLength(element, "cy");
    const double rx = nonNegative(readLength(element, "rx"), element, "rx");
    const double ry = nonNegative(readLength(element, "ry"), element, "ry");

    auto *item = new GraphicsEllipseItem(view, nullptr, 0, 0, 2 * rx, 2 * ry);
    item->setPos(cx - rx, cy - ry);
    decorate(node, item, parentItem);
    applyInheritedStyle(*node, item);
    return item;
}

QGraphicsItem *buildLine(Node *node, SVGView *view, QGraphicsItem *parentItem)
{
    const QDomElement &element = node->peekElement();
    const double x1 = readLength(element, "x1");
    const double y1 = readLength(element, "y1");
    const double x2 = readLength(element, "x2");
    const double y2 = readLength(element, "y2");

    auto *item = new GraphicsLineItem(view, nullptr, x1, y1, x2, y2);
    decorate(node, item, parentItem);
    fillStyleCaches(*node, false);
    bool ok = false;
    item->setPen(node->getStroke(&ok, -1, -1));
    item->noFill = hasNoFill(*node);
    ItemSupport::setDashPattern(item, strokeDashPattern(element));
    return item;
}

QGraphicsItem *buildPath(Node *node, SVGView *view, QGraphicsItem *parentItem, QPainterPath path)
{
    path.setFillRule(fillRuleOf(node->peekElement()));
    auto *item = new GraphicsPathItem(view, path, nullptr);
    decorate(node, item, parentItem);
    applyInheritedStyle(*node, item);
    return item;
}

// ---- Image ----

QGraphicsItem *buildImage(Node *node, SVGView *view, QGraphicsItem *parentItem)
{
    auto *image = dynamic_cast<ImageElement *>(node);
    if (!image)
        return nullptr;
    auto *item = new GraphicsImageItem(view, image->shown, nullptr);
    item->setPos(image->x, image->y);
    decorate(node, item, parentItem);
    return item;
}

// ---- Text ----

QGraphicsItem *buildText(Node *node, SVGView *view, QGraphicsItem *parentItem)
{
    auto *text = dynamic_cast<TextElement *>(node);
    if (!text)
        return nullptr;
    auto *item = new GraphicsTextItem(view, text->shownText());
    decorate(node, item, parentItem);
    item->setPos(text->x, text->y);

    const QString family = text->getFontFamily();
    qDebug().noquote() << "TextElement this->getFontFamily()  " << family;
    item->setFont(text->styleFont());
    item->direction = text->textDirection;
    item->lineSpacing = text->lineSpacing;
    item->wordSpacing = text->wordSpacing;
    item->alignment = text->alignment;
    item->findPath();

    // Without a fill of its own (or, for a tspan, of its text) a text is
    // black; without a stroke it has no outline pen.
    text->fillStyleCaches();
    bool ok = false;
    item->brush = text->attributeMap().contains(QStringLiteral("fill")) ? text->getFill(&ok) : QBrush(Qt::black);
    ok = false;
    item->pen = text->attributeMap().contains(QStringLiteral("stroke")) ? text->getStroke(&ok) : QPen(Qt::NoPen);

    refreshSvgTextLayout(text, item);
    return item;
}

// ---- Groups ----

// "g": an invisible, unselectable placeholder rectangle under which the items
// of the group hang.
QGraphicsItem *buildGroup(Node *node, SVGView *view, QGraphicsItem *parentItem)
{
    auto *placeholder = new GraphicsRectItem(view, nullptr, -1, -1, -1, -1);
    decorate(node, placeholder, parentItem);
    makeInvisible(placeholder);
    placeholder->setFlag(QGraphicsItem::ItemIsMovable, false);
    placeholder->setFlag(QGraphicsItem::ItemIsSelectable, false);
    placeholder->layerPlaceholder = true;
    return placeholder;
}

// "a": a transparent rectangle around its children that can be selected.
QGraphicsItem *buildLink(Node *node, SVGView *view, QGraphicsItem *parentItem)
{
    auto *frame = new GraphicsRectItem(view, nullptr, 0, 0, 0, 0);
    decorate(node, frame, parentItem);
    makeInvisible(frame);
    return frame;
}

// The "text" element a text or tspan belongs to.
QDomElement enclosingText(const QDomElement &element)
{
    for (QDomNode node = element; node.isElement(); node = node.parentNode()) {
        if (node.toElement().tagName() == QLatin1String("text"))
            return node.toElement();
    }
    return QDomElement();
}

} // namespace

QGraphicsItem *buildElementItem(Node *node, SVGView *view, QGraphicsItem *parentItem)
{
    if (!node)
        return nullptr;
    const QDomElement &element = node->peekElement();
    switch (node->nodeType()) {
    case NodeType::G: return buildGroup(node, view, parentItem);
    case NodeType::Rect: return buildRect(node, view, parentItem);
    case NodeType::Circle: return buildCircle(node, view, parentItem);
    case NodeType::Ellipse: return buildEllipse(node, view, parentItem);
    case NodeType::Line: return buildLine(node, view, parentItem);
    case NodeType::Polyline:
        return buildPath(node, view, parentItem, pointsToPath(getListTrait(element, QStringLiteral("points")), false));
    case NodeType::Polygon:
        return buildPath(node, view, parentItem, pointsToPath(getListTrait(element, QStringLiteral("points")), true));
    case NodeType::Path: return buildPath(node, view, parentItem, getPathTrait(element, QStringLiteral("d")));
    case NodeType::A: return buildLink(node, view, parentItem);
    case NodeType::Image: return buildImage(node, view, parentItem);
    case NodeType::Text: return buildText(node, view, parentItem);
    default: return nullptr;
    }
}

void growParentFrame(const Node *node, QGraphicsItem *item, QGraphicsItem *parentItem)
{
    const Node *parent = node ? node->parent() : nullptr;
    if (!parent || !parentItem)
        return;
    const QString tag = parent->peekElement().tagName();
    if (tag != QLatin1String("g") && tag != QLatin1String("text") && tag != QLatin1String("a"))
        return;
    auto *rect = dynamic_cast<QGraphicsRectItem *>(parentItem);
    if (!rect)
        return;
    // Grown by this child alone once the rectangle holds the others: measuring
    // every child again for each new one made large groups quadratic. The
    // rectangle may then be larger than needed, never smaller.
    const QRectF current = rect->rect();
    if (item && item->parentItem() == rect && current.width() >= 0 && current.height() >= 0) {
        const QRectF own = item->mapRectToParent(item->boundingRect() | item->childrenBoundingRect());
        rect->setRect(current | own);
    } else {
        rect->setRect(rect->childrenBoundingRect());
    }
}

void refreshSvgTextLayout(TextElement *textNode, GraphicsTextItem *item)
{
    if (!textNode || !item)
        return;
    const QDomElement element = textNode->peekElement();
    // Text from other editors is shown as SVG lays it out; the text element
    // shows its tspans too, so their own items stay empty.
    const QDomElement text = enclosingText(element);
    if (!text.isNull() && !isOwnTextElement(text)) {
        QList<GraphicsTextItem::Piece> pieces;
        if (text == element) {
            const SvgTextLayout layout = layoutSvgText(text);
            for (const SvgTextRun &run : layout.runs) {
                GraphicsTextItem::Piece piece;
                piece.outline = run.outline.translated(-textNode->x, -textNode->y);
                if (run.fill == QLatin1String("none"))
                    piece.brush = Qt::NoBrush;
                else if (QColor::isValidColor(run.fill))
                    piece.brush = QColor(run.fill);
                else
                    piece.brush = item->brush;
                if (run.stroke == QLatin1String("none") || run.stroke.isEmpty())
                    piece.pen = Qt::NoPen;
                else if (QColor::isValidColor(run.stroke))
                    piece.pen = QPen(QColor(run.stroke));
                else
                    piece.pen = item->pen;
                pieces.append(piece);
            }
        }
        item->setFixedPieces(pieces);
    }
}
