// Shape operations: boolean combinations of closed shapes and offset
// outlines, computed by the polygon clipping library in scene coordinates
// and written as path elements.
#include "canvas/scene.h"

#include "canvas/graphicsellipseitem.h"
#include "canvas/graphicspathitem.h"
#include "canvas/graphicsrectitem.h"
#include "canvas/itemmeasure.h"
#include "canvas/itemtypes.h"
#include "canvas/svgview.h"
#include "canvas/undo.h"
#include "document/node.h"
#include "document/svgvalues.h"

#include <QDebug>
#include <QDomNamedNodeMap>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace {

// The area a canvas item encloses, in scene coordinates; false for items
// that enclose none (lines, text, pictures, layer placeholders).
bool sceneArea(QGraphicsItem *item, QPainterPath *area)
{
    // An item without a document node is refused.
    const Node *node = itemNode(item);
    if (!node)
        return false;
    QPainterPath local;
    switch (item->type()) {
    case ItemType::Rect: {
        const auto *rect = static_cast<GraphicsRectItem *>(item);
        // Layer placeholders are rectangles too, but they enclose no design area.
        if (rect->layerPlaceholder)
            return false;
        // Rounded corners are part of the outline.
        local = rect->roundedOutline();
        break;
    }
    case ItemType::Ellipse:
        local.addEllipse(static_cast<GraphicsEllipseItem *>(item)->rect());
        break;
    case ItemType::Path: {
        const NodeType type = node->nodeType();
        // Only path, polygon and polyline nodes count; other nodes drawn as path items are
        // refused.
        if (type != NodeType::Path && type != NodeType::Polygon && type != NodeType::Polyline)
            return false;
        local = static_cast<GraphicsPathItem *>(item)->path();
        break;
    }
    default:
        return false;
    }
    *area = item->sceneTransform().map(local);
    // An outline that maps to an empty path counts as no area.
    return !area->isEmpty();
}

AreaFillRule fillRuleOf(const Node *node)
{
    // Any rule other than "evenodd", an empty one included, is taken as nonzero.
    return resolvedFillRule(node) == QLatin1String("evenodd") ? AreaFillRule::EvenOdd : AreaFillRule::NonZero;
}

// Everything of the source but its geometry, placement and id: style, fill
// and print parameters go over to the new path.
void carriedAttributes(const QDomElement &source, QStringList &names, QStringList &values)
{
    // Geometry attributes of every shape kind are dropped because the new path carries its shape
    // in d alone; dropping id keeps the result from reusing the source's id.
    static const QStringList dropped = {"id", "d",  "points", "transform", "x",  "y",  "width", "height", "rx",
                                        "ry", "cx", "cy",     "r",         "x1", "y1", "x2",    "y2",     "pathLength"};
    const QDomNamedNodeMap attributes = source.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        if (dropped.contains(attribute.name()))
            continue;
        names.append(attribute.name());
        values.append(attribute.value());
    }
}

// The path data of a scene-coordinate area in the coordinates of `parent`'s
// element (shown by `target`); false when the parent cannot take it.
bool dataInParent(const QGraphicsItem *target, const Node *parent, const QPainterPath &inScene, QString *d)
{
    if (!parent)
        return false;
    bool invertible = true;
    // Maps the area back from scene coordinates through the target's scene transform; with no
    // target item, scene coordinates are used as they are.
    const QTransform fromScene = target ? target->sceneTransform().inverted(&invertible) : QTransform();
    // A singular transform, such as a group scaled to zero, cannot map back, so the result is
    // refused.
    if (!invertible)
        return false;
    *d = pathToD(fromScene.map(inScene));
    return true;
}

} // namespace

bool Scene::combineSelection(BooleanOperation operation)
{
    if (!view)
        return false;
    // Looked up by int(operation), so the order must match the values of BooleanOperation.
    static const char *const titles[] = {QT_TR_NOOP("合并"), QT_TR_NOOP("相减"), QT_TR_NOOP("相交"),
                                         QT_TR_NOOP("排除重叠")};
    const QString title = tr(titles[int(operation)]);
    // In the order the user picked them, the rest in stacking order: the
    // result is the first one's, and a difference takes the rest from it.
    QList<QGraphicsItem *> rest = selectedItems();
    QList<QGraphicsItem *> ordered;
    // Pick order comes first, but only for items still selected; removeOne takes each of them from
    // `rest` once.
    for (QGraphicsItem *item : qAsConst(mSelectedItemList)) {
        if (rest.removeOne(item))
            ordered.append(item);
    }
    // Stable sorting keeps items of equal z in their current order.
    std::stable_sort(rest.begin(), rest.end(),
                     [](const QGraphicsItem *a, const QGraphicsItem *b) { return a->zValue() < b->zValue(); });
    ordered += rest;

    // areas, rules and parts stay parallel, one entry for each ordered item.
    QList<QPainterPath> areas;
    QList<AreaFillRule> rules;
    QList<Node *> parts;
    for (QGraphicsItem *item : qAsConst(ordered)) {
        QPainterPath area;
        // One unsuitable item refuses the whole operation before anything changes.
        if (!sceneArea(item, &area)) {
            emit editRefused(title, tr("只能对闭合的图形（矩形、椭圆、路径）进行此操作；请先分解组合。"));
            return false;
        }
        areas.append(area);
        rules.append(fillRuleOf(itemNode(item)));
        parts.append(itemNode(item));
    }
    // A single closed shape is refused.
    if (areas.size() < 2) {
        emit editRefused(title, tr("请选择至少两个闭合图形。"));
        return false;
    }
    finishPendingWork();
    const QPainterPath combined = combineAreas(areas, rules, operation);
    Node *first = parts.first();
    QString d;
    // An empty result, e.g. intersecting shapes that do not overlap, is refused before anything is
    // written.
    if (combined.isEmpty()) {
        emit editRefused(title, tr("结果为空：所选图形没有留下任何区域。"));
        return false;
    }
    // The result goes under the first shape's parent, in that parent's coordinates.
    if (!dataInParent(itemOf(first->parent()), first->parent(), combined, &d)) {
        qWarning() << "combination refused: no place for the result";
        emit editRefused(title, tr("没有可放置结果路径的图层。"));
        return false;
    }
    QStringList names;
    QStringList values;
    carriedAttributes(first->domElem(), names, values);
    // d comes first, ahead of the carried style attributes.
    names.prepend(QStringLiteral("d"));
    values.prepend(d);
    // The paste and the command below become one undo step.
    view->beginCompound(title);
    Node *result = view->pasteItem(QStringLiteral("path"), names, values, first->parent());
    if (result) {
        clearSelectionQuietly();
        // Undo puts the shapes back and takes the result away, as for a merge.
        auto *command = new AddPathGroupUndo(parts, result, this);
        command->undoFlag = 0;
        command->doSomething();
        // Appended while the compound is still open, so it joins the paste's record.
        view->commandListAppend(command);
    }
    view->endCompound();
    // If the paste failed nothing was appended, so endCompound dropped the empty compound and the
    // shapes stay as they were.
    if (!result || !itemOf(result))
        return false;
    clearSelectionQuietly();
    {
        // Signals are blocked while selecting so that reportChangedSelection sends a single report
        // afterwards.
        const QSignalBlocker blocker(this);
        itemOf(result)->setSelected(true);
    }
    reportChangedSelection();
    return true;
}

bool Scene::offsetSelection(double distance, CornerStyle corners)
{
    if (!view)
        return false;
    const QString title = tr("偏移轮廓");
    // A zero or non-finite distance does nothing and reports nothing.
    if (!std::isfinite(distance) || distance == 0)
        return false;
    QList<QPair<Node *, QPainterPath>> sources;
    // Unlike combining, framed items without an area are skipped, not refused.
    for (QGraphicsItem *item : framedItems()) {
        QPainterPath area;
        if (sceneArea(item, &area))
            sources.append({itemNode(item), area});
    }
    if (sources.isEmpty()) {
        emit editRefused(title, tr("请选择闭合的图形（矩形、椭圆、路径）。"));
        return false;
    }
    finishPendingWork();
    QList<Node *> made;
    int vanished = 0;
    view->beginCompound(title);
    for (const auto &source : qAsConst(sources)) {
        // Each source is offset on its own, with its own fill rule.
        const QPainterPath moved = offsetArea(source.second, distance, corners, fillRuleOf(source.first));
        QString d;
        // An inward offset can leave no area at all; these are counted to pick the message below.
        if (moved.isEmpty()) {
            ++vanished;
            continue;
        }
        // A source whose parent cannot take the path is skipped without a message.
        if (!dataInParent(itemOf(source.first->parent()), source.first->parent(), moved, &d))
            continue;
        QStringList names;
        QStringList values;
        carriedAttributes(source.first->domElem(), names, values);
        names.prepend(QStringLiteral("d"));
        values.prepend(d);
        if (Node *node = view->pasteItem(QStringLiteral("path"), names, values, source.first->parent()))
            made.append(node);
    }
    view->endCompound();
    if (made.isEmpty()) {
        // If any shape vanished, the message speaks of the inward offset; otherwise it speaks of
        // the missing layer.
        emit editRefused(title, vanished > 0 ? tr("向内偏移后图形不再有任何区域。") : tr("没有可放置结果路径的图层。"));
        return false;
    }
    // The new paths replace the selection; the source shapes stay in the document.
    clearSelectionQuietly();
    {
        const QSignalBlocker blocker(this);
        for (Node *node : qAsConst(made)) {
            if (itemOf(node))
                itemOf(node)->setSelected(true);
        }
    }
    reportChangedSelection();
    return true;
}
