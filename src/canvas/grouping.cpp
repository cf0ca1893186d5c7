// Grouping: paths of the same fill merge into one path element (cut as one
// outline) and split again; any other selection becomes a canvas group.
#include "canvas/scene.h"

#include "canvas/graphicsgroupitem.h"
#include "canvas/graphicspathitem.h"
#include "canvas/itemmeasure.h"
#include "canvas/itemtypes.h"
#include "canvas/selectitem.h"
#include "canvas/svgview.h"
#include "canvas/undo.h"
#include "document/node.h"
#include "document/svgvalues.h"
#include "gcode/pathgeometry.h"

#include <QDebug>
#include <QDomNamedNodeMap>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// A null node counts as no path, and only path, polyline and polygon elements can be merged or
// split.
bool isPathNode(const Node *node)
{
    if (!node)
        return false;
    const NodeType type = node->nodeType();
    return type == NodeType::Path || type == NodeType::Polyline || type == NodeType::Polygon;
}

// The item's outline in the coordinates of its element's parent (the
// element's own transform applied).
QPainterPath outlineInParent(QGraphicsItem *item)
{
    // Callers check for a Path item before calling, which this cast relies on.
    const QPainterPath path = static_cast<GraphicsPathItem *>(item)->path();
    const QGraphicsItem *parent = item->parentItem();
    QTransform t = item->sceneTransform();
    if (parent) {
        bool invertible = false;
        // The item's scene transform followed by the inverse of its parent's maps item coordinates
        // into parent coordinates. A singular parent transform yields an empty path.
        const QTransform fromScene = parent->sceneTransform().inverted(&invertible);
        if (!invertible)
            return QPainterPath();
        t = t * fromScene;
    }
    return t.map(path);
}

// Attributes a merged or split path takes over from its source: everything
// (style, fill, print parameters) but the geometry, placement and id.
void carriedAttributes(const QDomElement &source, QStringList &names, QStringList &values)
{
    // The geometry comes from the new d, so the old geometry, placement and transform must not
    // apply a second time. The id is left out as well.
    static const QStringList dropped = {"id", "d", "points", "transform", "x", "y"};
    const QDomNamedNodeMap attributes = source.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        if (dropped.contains(attribute.name()))
            continue;
        names.append(attribute.name());
        values.append(attribute.value());
    }
}

void selectOnly(Scene *scene, const QList<QGraphicsItem *> &items)
{
    scene->clearSelectionQuietly();
    {
        // Signals are blocked while items are selected one by one, so the scene reports the new
        // selection once, afterwards.
        const QSignalBlocker blocker(scene);
        for (QGraphicsItem *item : items)
            item->setSelected(true);
    }
    scene->reportChangedSelection();
}

} // namespace

void Scene::addGroup()
{
    // In the order the user picked them, the rest in stacking order: a
    // merged path takes the first one's style and print parameters.
    QList<QGraphicsItem *> rest = selectedItems();
    // Example: the user picked C then A, and the selection holds A, B and C at z 1, 2 and 3.
    // ordered becomes C, A and rest is B, giving C, A, B. removeOne skips picks that are no longer
    // selected.
    QList<QGraphicsItem *> ordered;
    for (QGraphicsItem *item : qAsConst(mSelectedItemList)) {
        if (rest.removeOne(item))
            ordered.append(item);
    }
    std::stable_sort(rest.begin(), rest.end(),
                     [](const QGraphicsItem *a, const QGraphicsItem *b) { return a->zValue() < b->zValue(); });
    addGroupFromList(ordered + rest);
}

void Scene::addGroupFromList(QList<QGraphicsItem *> items)
{
    if (!view)
        return;
    // Null entries are dropped before the count check, so two items of which one is null do
    // nothing.
    items.removeAll(nullptr);
    if (items.size() < 2)
        return; // a group of one is no group
    finishPendingWork();
    // Paths merge when they would be engraved alike.
    bool merge = true;
    QString fill;
    QString rule;
    for (QGraphicsItem *item : qAsConst(items)) {
        const Node *node = itemNode(item);
        if (item->type() != ItemType::Path || !isPathNode(node)) {
            merge = false;
            break;
        }
        if (fill.isNull()) {
            fill = resolvedFill(node);
            rule = resolvedFillRule(node);
        } else if (resolvedFill(node) != fill || resolvedFillRule(node) != rule) {
            merge = false;
            break;
        }
    }
    if (merge) {
        Node *first = itemNode(items.first());
        Node *parent = first->parent();
        // All parts are written in the first part's parent coordinates.
        const QGraphicsItem *target = parent ? itemOf(parent) : nullptr;
        bool invertible = true;
        // With a parent but no item for it, fromScene stays the identity, so scene coordinates are
        // written as parent coordinates. Only a missing parent or a singular transform refuses the
        // merge.
        const QTransform fromScene = target ? target->sceneTransform().inverted(&invertible) : QTransform();
        if (!parent || !invertible) {
            qWarning() << "merge refused: no place for the merged path";
            emit editRefused(tr("组合"), tr("没有可放置合并路径的图层。"));
            return;
        }
        QString d;
        QList<Node *> parts;
        for (QGraphicsItem *item : qAsConst(items)) {
            // Each part goes to scene coordinates and then into the target parent's. The d strings
            // are concatenated, so every part survives as a subpath of the merged element.
            const QPainterPath inScene = item->sceneTransform().map(static_cast<GraphicsPathItem *>(item)->path());
            d += pathToD(fromScene.map(inScene));
            parts.append(itemNode(item));
        }
        QStringList names;
        QStringList values;
        carriedAttributes(first->domElem(), names, values);
        // d is put first so the new element carries the merged geometry together with the first
        // part's other attributes.
        names.prepend(QStringLiteral("d"));
        values.prepend(d);
        // The paste and the undo command are wrapped in one compound, so a single undo reverses
        // the whole merge.
        view->beginCompound(tr("组合"));
        Node *merged = view->pasteItem(QStringLiteral("path"), names, values, parent);
        if (merged) {
            clearSelectionQuietly();
            auto *command = new AddPathGroupUndo(parts, merged, this);
            command->undoFlag = 0;
            // The command is carried out once here, before it is appended to the view's command
            // list.
            command->doSomething();
            view->commandListAppend(command);
        }
        view->endCompound();
        if (merged && itemOf(merged))
            selectOnly(this, {itemOf(merged)});
        return;
    }
    // Anything not mergeable becomes a canvas group holding all the items, which is added to the
    // scene, recorded for undo and then selected alone.
    auto *group = new GraphicsGroupItem(view, items, nullptr);
    group->addGroupMember();
    addItem(group);
    auto *command = new AddGroupUndo(group, this);
    command->text = tr("组合");
    view->commandListAppend(command);
    selectOnly(this, {group});
}

void Scene::removeGroup()
{
    if (!view)
        return;
    const QList<QGraphicsItem *> selected = selectedItems();
    // Ungrouping acts only on a selection of exactly one item.
    if (selected.size() != 1)
        return;
    finishPendingWork();
    QGraphicsItem *item = selected.first();
    if (item->type() == ItemType::Group) {
        auto *group = static_cast<GraphicsGroupItem *>(item);
        // The member list is copied before clearGroupMember so the former members can be selected
        // afterwards.
        const QList<QGraphicsItem *> members = group->members;
        clearSelectionQuietly();
        group->clearGroupMember();
        removeItem(group);
        auto *command = new RemoveGroupUndo(group, this);
        command->text = tr("取消组合");
        view->commandListAppend(command);
        selectOnly(this, members);
        return;
    }
    Node *node = itemNode(item);
    if (item->type() != ItemType::Path || !isPathNode(node)) {
        if (!node)
            qDebug() << "con't reinterpret_cast node";
        return;
    }
    QList<QPainterPath> pieces;
    // The outline is split in parent coordinates, and pieces with fewer than two elements, such as
    // a lone moveTo, are discarded.
    segmentationPath(pieces, outlineInParent(item));
    pieces.erase(std::remove_if(pieces.begin(), pieces.end(),
                                [](const QPainterPath &p) { return p.elementCount() < 2; }),
                 pieces.end());
    if (pieces.size() < 2)
        return; // one outline: nothing to split
    Node *parent = node->parent();
    QStringList names;
    QStringList values;
    carriedAttributes(node->domElem(), names, values);
    names.prepend(QStringLiteral("d"));
    // An empty placeholder that each piece's d replaces in turn.
    values.prepend(QString());
    QList<Node *> created;
    view->beginCompound(tr("取消组合"));
    for (const QPainterPath &piece : qAsConst(pieces)) {
        values[0] = pathToD(piece);
        if (Node *n = view->pasteItem(QStringLiteral("path"), names, values, parent))
            created.append(n);
    }
    // The split is all or nothing: only when every piece was pasted does the command replace the
    // original path. Otherwise the pieces already made are detached and the path stays.
    if (created.size() == pieces.size()) {
        clearSelectionQuietly();
        auto *command = new RemovePathGroupUndo(created, node, this);
        command->undoFlag = 0;
        command->doSomething();
        view->commandListAppend(command);
    } else {
        // Could not place every piece: take the ones made out again, keep the path.
        for (Node *n : qAsConst(created))
            detachNode(this, n);
        qWarning() << "split refused: not every piece could be placed";
    }
    view->endCompound();
    QList<QGraphicsItem *> shown;
    for (Node *n : qAsConst(created)) {
        // Only pieces whose items are in this scene are selected. If there are none, the selection
        // is left as it is.
        if (itemOf(n) && itemOf(n)->scene() == this)
            shown.append(itemOf(n));
    }
    if (!shown.isEmpty())
        selectOnly(this, shown);
}
