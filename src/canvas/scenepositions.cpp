// Writing item positions back into the document, and the attribute replay
// that undo and redo rely on for them.
#include "canvas/scene.h"
#include "canvas/canvasitems.h"

#include "canvas/graphicsgroupitem.h"
#include "canvas/graphicstextitem.h"
#include "canvas/itemplacement.h"
#include "canvas/itemtypes.h"
#include "canvas/undo.h"
#include "document/node.h"
#include "document/svgvalues.h"
#include "document/textelement.h"

#include <QDebug>
#include <QGraphicsItem>

namespace {

// Fixed notation with six decimals, never an exponent: 1.5 gives "1.500000".
QString fixedNumber(double v)
{
    QString text;
    text.setNum(v, 'f', 6);
    return text;
}

// SVG matrix order a,b,c,d,e,f taken from m11, m12, m21, m22, dx, dy.
QString matrixText(const QTransform &m)
{
    return QStringLiteral("matrix(%1,%2,%3,%4,%5,%6)")
        .arg(fixedNumber(m.m11()), fixedNumber(m.m12()), fixedNumber(m.m21()), fixedNumber(m.m22()),
             fixedNumber(m.dx()), fixedNumber(m.dy()));
}

// The element's transform rewritten for an anchor moved by d, so that the
// item keeps its look.
QString shiftedMatrix(const QDomElement &element, const QPointF &d)
{
    const QTransform t = getTransformValueHelp(element.attribute(QStringLiteral("transform")));
    // In Qt's row-vector order a point is shifted back by d, then t is applied, then the point is
    // shifted forward by d. A pure translate is unchanged: translate(5,0) with d=(3,4) stays
    // matrix(1,0,0,1,5,0).
    const QTransform m = QTransform::fromTranslate(-d.x(), -d.y()) * t * QTransform::fromTranslate(d.x(), d.y());
    return matrixText(m);
}

// Where an element's item sits in its parent: its anchor.
QPointF elementAnchor(const Node *node, const QGraphicsItem *item)
{
    // For circles and ellipses the anchor is the centre minus half the item's box: cx 50 with a
    // box 20 wide gives x 40. Types whose geometry holds its own place anchor at (0,0).
    const QDomElement &element = node->peekElement();
    switch (node->nodeType()) {
    case NodeType::Rect:
    case NodeType::Image:
    case NodeType::Text:
        return QPointF(getFloatTrait(element, QStringLiteral("x")), getFloatTrait(element, QStringLiteral("y")));
    case NodeType::Circle:
    case NodeType::Ellipse: {
        const QRectF box = item->boundingRect();
        return QPointF(getFloatTrait(element, QStringLiteral("cx")) - box.width() / 2,
                       getFloatTrait(element, QStringLiteral("cy")) - box.height() / 2);
    }
    default:
        return QPointF(0, 0);
    }
}

} // namespace

// Puts an item back where its element says: position at the anchor, transform from the element,
// then the parent frame refitted. Node types not listed are left untouched.
void placeItemFromElement(const CanvasItems &items, Node *node)
{
    QGraphicsItem *item = items.itemOf(node);
    if (!item)
        return;
    switch (node->nodeType()) {
    case NodeType::Rect:
    case NodeType::Image:
    case NodeType::Text:
    case NodeType::Circle:
    case NodeType::Ellipse:
    case NodeType::Path:
    case NodeType::Line:
    case NodeType::Polyline:
    case NodeType::Polygon:
    case NodeType::A:
        item->setPos(elementAnchor(node, item));
        item->setTransform(getTransform(node->peekElement()));
        items.fitParentFrame(node);
        break;
    default:
        break;
    }
}

// Writes the item's current position into its element by node type and returns the old and new
// values for undo. Null is returned when there is no item or for an unhandled type.
AttributeOperating *Scene::setItemPos(Node *node)
{
    QGraphicsItem *item = node ? itemOf(node) : nullptr;
    if (!item)
        return nullptr;
    QDomElement element = node->domElem();
    const QPointF p = item->pos();
    QList<QString> names;
    QList<QString> oldValues;
    QList<QString> newValues;
    const auto *text = qgraphicsitem_cast<GraphicsTextItem *>(item);
    // Text with a fixed layout takes the Path branch, where it is handled as a text.
    switch (text && text->hasFixedLayout() ? NodeType::Path : node->nodeType()) {
    case NodeType::Path:
        if (text) {
            // Another editor's text: its tspans carry positions of their own,
            // so the move goes into the text's transform.
            const QPointF a(getFloatTrait(element, QStringLiteral("x")), getFloatTrait(element, QStringLiteral("y")));
            // The move p - a is applied after the existing transform; the item goes back to the
            // anchor and shows the move through its new transform.
            const QTransform moved = getTransformValueHelp(element.attribute(QStringLiteral("transform")))
                * QTransform::fromTranslate(p.x() - a.x(), p.y() - a.y());
            names = {QStringLiteral("transform")};
            oldValues = {element.attribute(QStringLiteral("transform"))};
            newValues = {matrixText(moved)};
            node->setTraits(names, newValues);
            item->setPos(a);
            item->setTransform(getTransform(element));
            break;
        }
        Q_FALLTHROUGH();
    case NodeType::Line:
    case NodeType::Polyline:
    case NodeType::Polygon:
    case NodeType::A: {
        // Their geometry has no anchor: moves gather in a leading translate.
        const QString before = element.attribute(QStringLiteral("transform"));
        QString t = before;
        // A transform without a translate first gets translate(0,0), so the replace below has one
        // to overwrite. A position of (12,-3) becomes translate(12.000000,-3.000000).
        if (!hasTranslate(t))
            replaceTranslate(t, QStringLiteral("translate(0,0)"));
        QString moved = t;
        replaceTranslate(moved, QStringLiteral("translate(") + fixedNumber(p.x()) + QLatin1Char(',')
                                    + fixedNumber(p.y()) + QLatin1Char(')'));
        names = {QStringLiteral("transform")};
        oldValues = {before}; // undo gives back the attribute as it was
        newValues = {moved};
        node->setTraits(names, newValues);
        // The offset now lives in the transform, so the item's own position returns to the origin.
        item->setPos(0, 0);
        item->setTransform(getTransform(element));
        break;
    }
    case NodeType::Rect:
    case NodeType::Text:
    case NodeType::Image: {
        const QPointF a(getFloatTrait(element, QStringLiteral("x")), getFloatTrait(element, QStringLiteral("y")));
        names = {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("transform")};
        for (const QString &name : qAsConst(names))
            oldValues.append(element.attribute(name));
        // x and y take the position; the transform is conjugated by the move so that the item
        // keeps its look.
        newValues = {fixedNumber(p.x()), fixedNumber(p.y()), shiftedMatrix(element, p - a)};
        node->setTraits(names, newValues);
        break;
    }
    case NodeType::Circle:
    case NodeType::Ellipse: {
        const QRectF box = item->boundingRect();
        // The centre comes from the item's box: pos (40,90) with a 20×10 box gives cx 50, cy 95.
        const QPointF c(p.x() + box.width() / 2, p.y() + box.height() / 2);
        const QPointF old(getFloatTrait(element, QStringLiteral("cx")), getFloatTrait(element, QStringLiteral("cy")));
        names = {QStringLiteral("cx"), QStringLiteral("cy"), QStringLiteral("transform")};
        for (const QString &name : qAsConst(names))
            oldValues.append(element.attribute(name));
        newValues = {fixedNumber(c.x()), fixedNumber(c.y()), shiftedMatrix(element, c - old)};
        node->setTraits(names, newValues);
        item->setTransform(getTransform(element));
        break;
    }
    default:
        return nullptr;
    }
    nodeItems->fitParentFrame(node);
    return new AttributeOperating(node, names, oldValues, newValues);
}

// Writes back each leaf member of a canvas group. Members without a node are skipped. Operations
// go into `command`, or are deleted when there is none.
void Scene::setGroupMemberPos(QGraphicsItem *group, AttributeUndo *command)
{
    QList<QGraphicsItem *> members;
    selectGroupMember(group, members);
    for (QGraphicsItem *member : qAsConst(members)) {
        Node *node = itemNode(member);
        if (!node) {
            qDebug() << "con't reinterpret_cast node";
            continue;
        }
        AttributeOperating *operation = setItemPos(node);
        if (command)
            command->append(operation);
        else
            delete operation;
    }
}
