/*
 * Implements the undo commands and the history that runs them. Each command reads undoFlag in
 * doSomething to choose a direction. Structural commands move elements with detachNode and
 * attachNode, which take an element out of its parent's children and its item off the scene, and
 * later put both back at the recorded child place. CommandList applies nothing on append, so the
 * caller must already have made the change. Undo and redo then move index and replay commands, and
 * discard deletes dropped commands together with the canvas groups out of the scene that no
 * remaining command refers to.
 */
#include "canvas/undo.h"

#include "canvas/canvasitems.h"
#include "canvas/graphicsgroupitem.h"
#include "canvas/scene.h"
#include "document/node.h"

#include <QDebug>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QVector>

// The lists are copied into value members, so later changes to the caller's lists do not reach
// this record.
AttributeOperating::AttributeOperating(Node *node, QList<QString> &names, QList<QString> &oldValues,
                                       QList<QString> &newValues)
    : node(node), names(names), oldValues(oldValues), newValues(newValues)
{
}

AttributeUndo::AttributeUndo(Scene *scene)
    : Undo(AttributeKind), scene(scene)
{
}

AttributeUndo::~AttributeUndo()
{
    qDeleteAll(operationList);
}

void AttributeUndo::append(AttributeOperating *operation)
{
    if (!operation)
        return;
    // Ownership is taken either way: an operation without names is deleted at once rather than
    // kept.
    if (operation->names.isEmpty()) {
        delete operation;
        return;
    }
    operationList.append(operation);
}

void AttributeUndo::mergeNewerValues(const AttributeUndo &later)
{
    // A match needs the same node and the same names in the same order. The match keeps its old
    // values and takes the later new values; for example, fill red→blue, then blue→green, becomes
    // red→green. An unmatched operation is copied, because `later` still owns its own.
    for (AttributeOperating *newer : later.operationList) {
        AttributeOperating *match = nullptr;
        for (AttributeOperating *operation : qAsConst(operationList)) {
            if (operation->node == newer->node && operation->names == newer->names) {
                match = operation;
                break;
            }
        }
        if (match)
            match->newValues = newer->newValues;
        else
            operationList.append(new AttributeOperating(newer->node, newer->names, newer->oldValues,
                                                        newer->newValues));
    }
}

void AttributeUndo::doSomething()
{
    qDebug() << (undoFlag ? "undo attribute change" : "redo attribute change") << operationList.size();
    // Without a scene nothing is applied, though the caller still moves the history position.
    if (!scene)
        return;
    const int count = operationList.size();
    for (int k = 0; k < count; ++k) {
        // Undo walks operations and names backwards, so a name set twice is restored last to its
        // earliest old value.
        AttributeOperating *operation = operationList.at(undoFlag ? count - 1 - k : k);
        const QList<QString> &values = undoFlag ? operation->oldValues : operation->newValues;
        // The shorter of names and values bounds the loop, so unequal lists never index past
        // either one.
        const int n = qMin(operation->names.size(), values.size());
        for (int i = 0; i < n; ++i) {
            const int j = undoFlag ? n - 1 - i : i;
            // Whatever setNodeAttribute returns is deleted straight away; replaying keeps nothing
            // from it.
            delete scene->setNodeAttribute(operation->node, operation->names.at(j), values.at(j));
        }
    }
}

AddUndo::AddUndo(Node *node, Scene *scene)
    : Undo(AddKind), node(node), scene(scene)
{
}

void AddUndo::doSomething()
{
    qDebug() << (undoFlag ? "undo add" : "redo add");
    // Undo records the element's child place and redo reinserts it there. Before any undo, place
    // is -1, so a redo would append it as the last child.
    if (undoFlag)
        place = detachNode(scene, node);
    else
        attachNode(scene, node, place);
}

namespace {

int childPlace(const QDomNode &child)
{
    int place = 0;
    // Every preceding sibling counts, text and comment nodes too, so the result indexes
    // childNodes() as attachNode expects. An element with two earlier siblings gets 2.
    for (QDomNode n = child.previousSibling(); !n.isNull(); n = n.previousSibling())
        ++place;
    return place;
}

void showGroup(GraphicsGroupItem *group, Scene *scene)
{
    if (!group)
        return;
    // Members are restored before the group goes back into the scene, and it is added only if it
    // is not already in this scene.
    group->addGroupMember();
    if (scene && group->scene() != scene)
        scene->addItem(group);
}

void hideGroup(GraphicsGroupItem *group)
{
    if (!group)
        return;
    // The group is only emptied and taken off the scene, never deleted; CommandList::discard
    // decides its lifetime.
    group->clearGroupMember();
    if (group->scene())
        group->scene()->removeItem(group);
}

// Detaches the nodes last first, remembering where each was.
void detachAll(Scene *scene, const QList<Node *> &nodes, QList<int> &places)
{
    // Detaching last first means each recorded place counts only earlier nodes still present. With
    // siblings A B C D, removing B and D records D at 3, then B at 1. Attaching first first puts B
    // at 1 (A B C), then D at 3 (A B C D).
    places = QVector<int>(nodes.size(), -1).toList();
    for (int i = nodes.size() - 1; i >= 0; --i)
        places[i] = detachNode(scene, nodes.at(i));
}

// Puts them back first first, so every place is as it was.
void attachAll(Scene *scene, const QList<Node *> &nodes, const QList<int> &places)
{
    // A missing place reads as -1, which appends the node.
    for (int i = 0; i < nodes.size(); ++i)
        attachNode(scene, nodes.at(i), places.value(i, -1));
}

} // namespace

int detachNode(Scene *scene, Node *node)
{
    if (!node)
        return -1;
    QDomElement element = node->domElem();
    QDomNode parentElement = element.parentNode();
    int place = -1;
    // The place is counted before removal. An element with no parent element stays as it is and
    // yields -1.
    if (!parentElement.isNull()) {
        place = childPlace(element);
        parentElement.removeChild(element);
    }
    // The item leaves whichever scene holds it, not only `scene`.
    QGraphicsItem *item = scene ? scene->itemOf(node) : nullptr;
    if (item && item->scene())
        item->scene()->removeItem(item);
    if (Node *parent = node->parent()) {
        // The parent's child rows are marked stale and its frame is refitted after the child is
        // gone.
        parent->markChildRowsStale();
        if (scene)
            scene->canvasItems().fitParentFrame(parent);
    }
    return place;
}

void attachNode(Scene *scene, Node *node, int place)
{
    // A node with no parent node cannot be placed, so nothing changes.
    if (!node || !node->parent())
        return;
    Node *parent = node->parent();
    // Only the parent's structure changes here.
    QDomElement parentElement = parent->peekElement();
    if (!parentElement.isNull()) {
        const QDomNodeList children = parentElement.childNodes();
        // The element goes before the child now at `place`. A place at or past the end appends it:
        // with 3 children, place 3 appends.
        if (place >= 0 && place < children.count())
            parentElement.insertBefore(node->domElem(), children.at(place));
        else
            parentElement.appendChild(node->domElem());
    }
    parent->markChildRowsStale();
    if (!scene)
        return;
    QGraphicsItem *item = scene->itemOf(node);
    QGraphicsItem *parentItem = scene->itemOf(parent);
    // The item is reparented only when both items exist; otherwise its parent item is left as it
    // was.
    if (item && parentItem)
        item->setParentItem(parentItem);
    scene->canvasItems().fitParentFrame(node);
}

RemoveUndo::RemoveUndo(const QList<Node *> &nodes, const QList<GraphicsGroupItem *> &groups, Scene *scene)
    : Undo(RemoveKind), nodes(nodes), groups(groups), scene(scene)
{
    // The nodes are already out of the document: their places were taken by
    // the caller through detachAll-like calls and are set in `places`.
}

void RemoveUndo::doSomething()
{
    qDebug() << (undoFlag ? "undo remove" : "redo remove") << nodes.size();
    // Undo restores the nodes and then refills and shows each group. Redo recomputes the places
    // and takes the groups off the scene without clearing their members.
    if (undoFlag) {
        attachAll(scene, nodes, places);
        for (GraphicsGroupItem *group : qAsConst(groups))
            showGroup(group, scene);
    } else {
        detachAll(scene, nodes, places);
        for (GraphicsGroupItem *group : qAsConst(groups)) {
            if (group && group->scene())
                group->scene()->removeItem(group);
        }
    }
}

AddGroupUndo::AddGroupUndo(GraphicsGroupItem *group, Scene *scene)
    : Undo(AddGroupKind), group(group), scene(scene)
{
}

void AddGroupUndo::doSomething()
{
    qDebug() << (undoFlag ? "undo group" : "redo group");
    if (undoFlag)
        hideGroup(group);
    else
        showGroup(group, scene);
}

RemoveGroupUndo::RemoveGroupUndo(GraphicsGroupItem *group, Scene *scene)
    : Undo(RemoveGroupKind), group(group), scene(scene)
{
}

void RemoveGroupUndo::doSomething()
{
    qDebug() << (undoFlag ? "undo ungroup" : "redo ungroup");
    if (undoFlag)
        showGroup(group, scene);
    else
        hideGroup(group);
}

AddPathGroupUndo::AddPathGroupUndo(const QList<Node *> &parts, Node *merged, Scene *scene)
    : Undo(AddPathGroupKind), parts(parts), merged(merged), scene(scene)
{
}

void AddPathGroupUndo::doSomething()
{
    qDebug() << (undoFlag ? "undo path merge" : "redo path merge");
    // On redo the parts leave before the merged path arrives, so their places were measured
    // without it. Undo therefore removes the merged path first and then restores the parts. Until
    // a redo fills places, the parts are appended.
    if (undoFlag) {
        mergedPlace = detachNode(scene, merged);
        attachAll(scene, parts, places);
    } else {
        detachAll(scene, parts, places);
        attachNode(scene, merged, mergedPlace);
    }
}

RemovePathGroupUndo::RemovePathGroupUndo(const QList<Node *> &pieces, Node *split, Scene *scene)
    : Undo(RemovePathGroupKind), pieces(pieces), split(split), scene(scene)
{
}

void RemovePathGroupUndo::doSomething()
{
    qDebug() << (undoFlag ? "undo path split" : "redo path split");
    // This mirrors the merge. On redo the split path leaves before the pieces come in, so undo
    // removes the pieces before restoring the path at splitPlace.
    if (undoFlag) {
        detachAll(scene, pieces, places);
        attachNode(scene, split, splitPlace);
    } else {
        splitPlace = detachNode(scene, split);
        attachAll(scene, pieces, places);
    }
}

namespace {

// The stacking value that puts an item above (or below) all its siblings.
double edgeZ(QGraphicsItem *item, bool front)
{
    QGraphicsItem *parent = item ? item->parentItem() : nullptr;
    // An item without a parent item keeps its own z value, and a null item gives 0.
    if (!parent)
        return item ? item->zValue() : 0;
    double z = item->zValue();
    const QList<QGraphicsItem *> siblings = parent->childItems();
    for (QGraphicsItem *sibling : siblings) {
        if (sibling != item)
            z = front ? qMax(z, sibling->zValue() + 1) : qMin(z, sibling->zValue() - 1);
    }
    return z;
}

} // namespace

void ReorderUndo::move(Node *node, int place)
{
    QGraphicsItem *item = node && scene ? scene->itemOf(node) : nullptr;
    if (!item)
        return;
    Entry entry{node, -1, place, item->zValue(), item->zValue()};
    // The new z is found before the move. A place of -1 means front: the node becomes the last
    // child and is stacked above its siblings.
    entry.newZ = edgeZ(item, place < 0);
    entry.oldPlace = detachNode(scene, node);
    attachNode(scene, node, place);
    item->setZValue(entry.newZ);
    entries.append(entry);
}

void ReorderUndo::doSomething()
{
    qDebug() << (undoFlag ? "undo reorder" : "redo reorder") << entries.size();
    const int count = entries.size();
    for (int k = 0; k < count; ++k) {
        // Undo walks the entries backwards, so a node moved twice ends at its first old place and
        // z.
        const Entry &entry = entries.at(undoFlag ? count - 1 - k : k);
        detachNode(scene, entry.node);
        attachNode(scene, entry.node, undoFlag ? entry.oldPlace : entry.newPlace);
        if (QGraphicsItem *item = scene ? scene->itemOf(entry.node) : nullptr)
            item->setZValue(undoFlag ? entry.oldZ : entry.newZ);
    }
}

void RemoveUndo::canvasGroups(QSet<GraphicsGroupItem *> &found) const
{
    for (GraphicsGroupItem *group : groups)
        found.insert(group);
}

void CompoundUndo::canvasGroups(QSet<GraphicsGroupItem *> &found) const
{
    // The groups are gathered recursively, so a group held by any nested command stays reachable.
    for (const Undo *command : commands)
        command->canvasGroups(found);
}

CompoundUndo::~CompoundUndo()
{
    qDeleteAll(commands);
}

void CompoundUndo::append(Undo *command)
{
    if (command)
        commands.append(command);
}

void CompoundUndo::doSomething()
{
    const int count = commands.size();
    for (int k = 0; k < count; ++k) {
        Undo *command = commands.at(undoFlag ? count - 1 - k : k);
        // Each child runs in the compound's direction, whatever flag it held before.
        command->undoFlag = undoFlag;
        command->doSomething();
    }
}

CommandList::~CommandList()
{
    clear();
}

void CommandList::append(Undo *command)
{
    if (!command)
        return;
    // A saved position beyond index lies in the redo tail about to be cut, for example saved at 3
    // and undone to 1. -2 never equals index, so the design stays modified.
    if (savedIndex > index)
        savedIndex = -2; // the saved state was undone and is now out of reach
    QList<Undo *> gone;
    // Every undone command after index is dropped before the new one goes in.
    while (commands.size() > index + 1)
        gone.append(commands.takeLast());
    discard(gone);
    commands.append(command);
    index = commands.size() - 1;
}

void CommandList::undo()
{
    if (index < 0)
        return;
    Undo *command = commands.at(index);
    // Only commands of a known kind run, but the position moves back in any case.
    if (command->kind >= Undo::AttributeKind && command->kind <= Undo::ReorderKind) {
        command->undoFlag = 1;
        command->doSomething();
    }
    --index;
}

void CommandList::redo()
{
    if (index + 1 >= commands.size())
        return;
    ++index;
    Undo *command = commands.at(index);
    if (command->kind >= Undo::AttributeKind && command->kind <= Undo::ReorderKind) {
        command->undoFlag = 0;
        command->doSomething();
    }
}

void CommandList::clear()
{
    // The commands are emptied before discard runs, so no group counts as reachable. Every dropped
    // group out of the scene is then deleted.
    const QList<Undo *> gone = commands;
    commands.clear();
    discard(gone);
    index = -1;
    // An empty history with both at -1 counts as unmodified.
    savedIndex = -1;
}

void CommandList::discard(const QList<Undo *> &gone)
{
    QSet<GraphicsGroupItem *> orphans;
    for (const Undo *command : gone)
        command->canvasGroups(orphans);
    QSet<GraphicsGroupItem *> stillReachable;
    for (const Undo *command : qAsConst(commands))
        command->canvasGroups(stillReachable);
    // The commands are deleted before the groups; their destructors never delete the groups.
    qDeleteAll(gone);
    // A group in the scene belongs to the scene. (Groups go before the
    // document's nodes do: their members are still there.)
    for (GraphicsGroupItem *group : qAsConst(orphans)) {
        if (group && !group->scene() && !stillReachable.contains(group))
            delete group;
    }
}

bool CommandList::dropLast(const Undo *command)
{
    // Only the newest command, and only while it is in effect (not undone), can be dropped.
    if (commands.isEmpty() || commands.last() != command || index != commands.size() - 1)
        return false;
    discard({commands.takeLast()});
    index = commands.size() - 1;
    if (savedIndex > index)
        savedIndex = -2;
    return true;
}
