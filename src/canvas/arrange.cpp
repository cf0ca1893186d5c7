// Arrange: align, mirror, delete and stacking order of the selection.
#include "canvas/scene.h"

#include "canvas/frametransform.h"
#include "canvas/graphicsgroupitem.h"
#include "canvas/itemmeasure.h"
#include "canvas/itemtypes.h"
#include "canvas/selectitem.h"
#include "canvas/svgview.h"
#include "canvas/undo.h"
#include "document/node.h"

#include <QDebug>
#include <QSet>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace {

// Which edge of each unit's bound is lined up.
enum class Edge { Left, Top, Right, Bottom };

// A selected item with the leaf items it stands for.
struct Unit {
    // The selected item itself, which may be a group.
    QGraphicsItem *item;
    // The items actually moved: for a group, its members as returned by selectGroupMember;
    // otherwise the item alone.
    QList<QGraphicsItem *> leaves;
    // The joint bound of the leaves, used both for the reference edge and as the start point of
    // the move.
    QRectF bound;
};

} // namespace

// Moves every selected unit so that its chosen edge matches the outermost such edge among them:
// the smallest left or top, or the largest right or bottom. For example, lefts at 10, 40 and 25
// all go to 10, shifting the second by -30 and the third by -15. All moves are recorded in one
// undo command.
static void alignSelection(Scene *scene, SVGView *view, Edge edge)
{
    const QList<QGraphicsItem *> selected = scene->selectedItems();
    if (!view || selected.isEmpty())
        return;
    scene->finishPendingWork();
    QList<Unit> units;
    units.reserve(selected.size());
    for (QGraphicsItem *item : selected) {
        Unit unit{item, {}, {}};
        if (item->type() == ItemType::Group)
            scene->selectGroupMember(item, unit.leaves);
        else
            unit.leaves.append(item);
        unit.bound = findSelectedItemBoundingRect(unit.leaves);
        units.append(unit);
    }
    auto reference = [edge](const QRectF &r) {
        switch (edge) {
        case Edge::Left: return r.left();
        case Edge::Top: return r.top();
        case Edge::Right: return r.right();
        case Edge::Bottom: return r.bottom();
        }
        // Reached only for a value outside the four edges.
        return 0.0;
    };
    const bool smallest = edge == Edge::Left || edge == Edge::Top;
    // Starts from the first unit's edge, so the minimum or maximum needs no sentinel; the list is
    // known to be non-empty here.
    double target = reference(units.first().bound);
    for (const Unit &unit : qAsConst(units))
        target = smallest ? qMin(target, reference(unit.bound)) : qMax(target, reference(unit.bound));
    auto *command = new AttributeUndo(scene);
    command->text = Scene::tr("对齐");
    const bool horizontal = edge == Edge::Left || edge == Edge::Right;
    for (const Unit &unit : qAsConst(units)) {
        const QPointF from = unit.bound.topLeft();
        const double shift = target - reference(unit.bound);
        // A unit already on the target is skipped. Every leaf of a unit gets the same from and to,
        // so a group keeps its inner layout.
        if (shift == 0)
            continue;
        const QPointF to = horizontal ? from + QPointF(shift, 0) : from + QPointF(0, shift);
        for (QGraphicsItem *leaf : unit.leaves)
            scene->moveItemByScene(leaf, from, to, command);
    }
    view->commandListAppend(command);
    scene->reportChangedSelection();
}

void Scene::alignLeft() { alignSelection(this, view, Edge::Left); }
void Scene::alignTop() { alignSelection(this, view, Edge::Top); }
void Scene::alignRight() { alignSelection(this, view, Edge::Right); }
void Scene::alignBottom() { alignSelection(this, view, Edge::Bottom); }

// Moves each leaf of the group by the offset from current to target in scene coordinates,
// recording every move in command.
void Scene::setGroupMemberAlignPos(QGraphicsItem *group, QPointF target, QPointF current, AttributeUndo *command)
{
    QList<QGraphicsItem *> leaves;
    selectGroupMember(group, leaves);
    for (QGraphicsItem *leaf : qAsConst(leaves))
        moveItemByScene(leaf, current, target, command);
}

// Scaling x by -1 about the centre of the framed items' joint bound flips them in place, so that
// bound keeps its position. The flip is recorded as one undoable transform.
void Scene::mirrorH()
{
    const QList<QGraphicsItem *> items = framedItems();
    if (items.isEmpty())
        return;
    finishPendingWork();
    const QRectF bound = findSelectedItemBoundingRect(items);
    transformFramed(scalingAbout(-1, 1, bound.center()), tr("镜像"));
    reportChangedSelection();
}

void Scene::mirrorV()
{
    const QList<QGraphicsItem *> items = framedItems();
    if (items.isEmpty())
        return;
    finishPendingWork();
    const QRectF bound = findSelectedItemBoundingRect(items);
    transformFramed(scalingAbout(1, -1, bound.center()), tr("镜像"));
    reportChangedSelection();
}

// Collects the nodes of a group's leaves and descends into nested groups. A group already listed
// in groups is not entered again, so each is visited once. Null members and items without a node
// are skipped.
void Scene::deleteGroupMemberNode(GraphicsGroupItem *group, QList<Node *> &nodes, QList<GraphicsGroupItem *> &groups)
{
    if (!group)
        return;
    for (QGraphicsItem *member : qAsConst(group->members)) {
        if (!member)
            continue;
        if (member->type() == ItemType::Group) {
            auto *inner = static_cast<GraphicsGroupItem *>(member);
            if (!groups.contains(inner)) {
                groups.append(inner);
                deleteGroupMemberNode(inner, nodes, groups);
            }
            continue;
        }
        Node *node = itemNode(member);
        if (!node) {
            qDebug() << "con't reinterpret_cast node";
            continue;
        }
        nodes.append(node);
    }
}

// Gathers the nodes of selected leaves, and of selected groups with all their nested members, into
// one RemoveUndo. It then performs the removal and records it for undo. Returns without a command
// when nothing removable was found.
void Scene::deleteNode()
{
    if (!view)
        return;
    finishPendingWork();
    const QList<QGraphicsItem *> selected = selectedItems();
    if (selected.isEmpty())
        return;
    QList<Node *> nodes;
    QList<GraphicsGroupItem *> groups;
    for (QGraphicsItem *item : selected) {
        if (item->type() == ItemType::Group) {
            auto *group = static_cast<GraphicsGroupItem *>(item);
            if (!groups.contains(group)) {
                groups.append(group);
                deleteGroupMemberNode(group, nodes, groups);
            }
            continue;
        }
        Node *node = itemNode(item);
        if (!node) {
            qDebug() << "con't reinterpret_cast node";
            continue;
        }
        nodes.append(node);
    }
    // A member selected beside its own group is removed once.
    QList<Node *> unique;
    QSet<Node *> seen;
    for (Node *node : qAsConst(nodes)) {
        if (!seen.contains(node)) {
            seen.insert(node);
            unique.append(node);
        }
    }
    nodes = unique;
    if (nodes.isEmpty() && groups.isEmpty())
        return;
    // Quietly: the items leave the selection as they leave the scene.
    clearSelectionQuietly();
    auto *command = new RemoveUndo(nodes, groups, this);
    command->text = tr("删除");
    command->undoFlag = 0;
    command->doSomething();
    view->commandListAppend(command);
    removeSelectItem();
    emit selectNoneNode();
}

// Front sends each framed item to the end in its current order. Back walks them from last to
// first, each to index 0. Both keep the items' relative order: with A and B framed, front gives
// ..., A, B and back gives A, B, ....
static void restack(Scene *scene, SVGView *view, bool front)
{
    const QList<QGraphicsItem *> items = scene->framedItems();
    if (!view || items.isEmpty())
        return;
    scene->finishPendingWork();
    const QList<QGraphicsItem *> selected = scene->selectedItems();
    auto *command = new ReorderUndo(scene);
    command->text = front ? Scene::tr("置于顶层") : Scene::tr("置于底层");
    // Front: in their order, each to the end. Back: last first, each to the start.
    if (front) {
        for (QGraphicsItem *item : items)
            command->move(itemNode(item), -1);
    } else {
        for (int i = items.size() - 1; i >= 0; --i)
            command->move(itemNode(items.at(i)), 0);
    }
    // No entries means no item's position changed; the command is discarded so no empty undo step
    // is recorded.
    if (command->entries.isEmpty()) {
        delete command;
        return;
    }
    view->commandListAppend(command);
    // Taking items out and back deselected them; one report for all.
    {
        const QSignalBlocker blocker(scene);
        for (QGraphicsItem *item : selected)
            item->setSelected(true);
    }
    scene->reportChangedSelection();
}

void Scene::bringToFront() { restack(this, view, true); }
void Scene::sendToBack() { restack(this, view, false); }

// Deletes the item the context menu was opened on, or its outermost group, through the normal
// selection delete. An item no longer in this scene is ignored.
void Scene::deleteContextItem()
{
    QGraphicsItem *item = contextItem;
    if (!item || item->scene() != this)
        return;
    GraphicsGroupItem *group = getThisItemGroup(item);
    // Climbs ownerGroup to the top, so the whole outer group is removed rather than only the inner
    // group.
    while (group && group->ownerGroup)
        group = group->ownerGroup;
    // The earlier selection is dropped, so deleteNode removes only this item or group.
    clearSelectionQuietly();
    (group ? static_cast<QGraphicsItem *>(group) : item)->setSelected(true);
    deleteNode();
}
