// The selection as the editing operations see it: the framed leaf items,
// reports after changes, keyboard nudges and cancelling a drag.
#include "canvas/scene.h"
#include "common/designunits.h"

#include "canvas/graphicsgroupitem.h"
#include "canvas/itemmeasure.h"
#include "canvas/itemtypes.h"
#include "canvas/selectitem.h"
#include "canvas/svgview.h"
#include "canvas/undo.h"
#include "document/node.h"

#include <QDebug>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QSet>

#include <cmath>

QList<QGraphicsItem *> Scene::framedItems() const
{
    QList<QGraphicsItem *> expanded;
    const QList<QGraphicsItem *> selected = selectedItems();
    expanded.reserve(selected.size());
    for (QGraphicsItem *item : selected) {
        // selectGroupMember is handed the list to fill and is not a const member, hence the cast;
        // selected items that are neither groups nor carry a node are dropped.
        if (item->type() == ItemType::Group)
            const_cast<Scene *>(this)->selectGroupMember(item, expanded);
        else if (itemNode(item))
            expanded.append(item);
    }
    // A member Control-clicked beside its selected group is framed once, so
    // no change is applied to it twice.
    QList<QGraphicsItem *> framed;
    framed.reserve(expanded.size());
    // The set only filters repeats; the output keeps the first occurrence in selection order.
    QSet<QGraphicsItem *> seen;
    for (QGraphicsItem *item : qAsConst(expanded)) {
        if (!seen.contains(item)) {
            seen.insert(item);
            framed.append(item);
        }
    }
    return framed;
}

bool Scene::isHandleDragging() const
{
    return selectItem && selectItem->isDragging();
}

void Scene::reportChangedSelection()
{
    const QList<QGraphicsItem *> selected = selectedItems();
    if (selected.isEmpty()) {
        removeSelectItem();
        emit selectNoneNode();
        return;
    }
    // A frame that is missing or no longer in this scene cannot be refitted, so the full
    // reportSelection path builds the report instead.
    if (!selectItem || selectItem->scene() != this) {
        reportSelection(selected);
        return;
    }
    // The frame is refitted in place: a handle of it may be the item whose
    // event brought us here.
    const QList<QGraphicsItem *> framed = framedItems();
    selectItem->setSelectedItem(framed);
    const QMap<QString, QString> atts = getAttributeValue(framed);
    // The count is of selected items, not framed ones: one selected group of three shapes frames
    // three items yet still emits selectOneNode.
    if (selected.size() == 1)
        emit selectOneNode(atts, selectItem->sceneRect());
    else
        emit selectPluralNode(atts, selectItem->sceneRect());
}

void Scene::finishPendingWork()
{
    if (lineInProgress)
        endLine();
    if (selectItem && selectItem->isDragging())
        selectItem->cancelHandleDrag();
    // Dropping the saved start positions keeps the items where they were dragged; a later Escape
    // then finds nothing to restore.
    if (mouseState == ItemPressed && !dragStart.isEmpty()) {
        // An item drag in progress is committed as it stands.
        dragStart.clear();
    }
    removeTextInputFlag();
}

void Scene::selectAll()
{
    if (!view)
        return;
    finishPendingWork();
    // Set while the selection is rebuilt item by item and cleared before the single report at the
    // end.
    suppressSelectionReport = true;
    clearSelection();
    mSelectedItemList.clear();
    QSet<GraphicsGroupItem *> groups;
    const QList<QGraphicsItem *> all = items();
    for (QGraphicsItem *item : all) {
        if (!(item->flags() & QGraphicsItem::ItemIsSelectable) || !item->isVisible())
            continue;
        // Group items are not taken directly; they are reached through their members below.
        if (item->type() == ItemType::Group)
            continue;
        if (!itemNode(item))
            continue;
        // A member selects its outermost group instead: a shape in group B nested in group A
        // selects A, and the set adds A only once however many of its members are met.
        if (GraphicsGroupItem *group = getThisItemGroup(item)) {
            // Select the outermost group.
            while (group->ownerGroup)
                group = group->ownerGroup;
            groups.insert(group);
            continue;
        }
        item->setSelected(true);
        mSelectedItemList.append(item);
    }
    // Groups come after the ungrouped items, in the set's own unspecified order.
    for (GraphicsGroupItem *group : qAsConst(groups)) {
        group->setSelected(true);
        mSelectedItemList.append(group);
    }
    suppressSelectionReport = false;
    reportSelection(selectedItems());
}

void Scene::moveItemByScene(QGraphicsItem *item, const QPointF &from, const QPointF &to, AttributeUndo *command)
{
    Node *node = itemNode(item);
    if (!node) {
        qDebug() << "con't reinterpret_cast node";
        return;
    }
    // Both scene points are mapped into the parent's coordinates, so the offset respects the
    // item's transform and its parents: under a parent scaled by 2, a scene move of (1, 0) becomes
    // (0.5, 0).
    const QPointF d = item->mapToParent(item->mapFromScene(to)) - item->mapToParent(item->mapFromScene(from));
    // A non-finite or zero offset changes nothing and records no operation.
    if (!std::isfinite(d.x()) || !std::isfinite(d.y()) || d.isNull())
        return;
    item->setPos(item->pos() + d);
    // The operation goes to the command when one is given and is deleted otherwise.
    AttributeOperating *operation = setItemPos(node);
    if (command)
        command->append(operation);
    else
        delete operation;
}

void Scene::nudge(double dx, double dy)
{
    if (!view || !std::isfinite(dx) || !std::isfinite(dy) || (dx == 0 && dy == 0))
        return;
    const QList<QGraphicsItem *> items = framedItems();
    if (items.isEmpty())
        return;
    auto *command = new AttributeUndo(this);
    command->text = tr("微移");
    for (QGraphicsItem *item : items)
        moveItemByScene(item, QPointF(0, 0), QPointF(dx, dy), command);
    CommandList *list = view->commands();
    // The command at the current position is the one an undo would take back.
    Undo *last = list->canUndo() ? list->at(list->position()) : nullptr;
    // Merging needs that command to be the one the previous nudge appended, nothing to redo, and
    // the same kind and text; any other command recorded in between ends the run.
    if (last && last == lastNudge && !list->canRedo() && last->kind == Undo::AttributeKind
        && last->text == command->text) {
        // Consecutive nudges make one step: the earlier command takes the
        // new values.
        auto *previous = static_cast<AttributeUndo *>(last);
        previous->mergeNewerValues(*command);
        delete command;
    } else {
        // lastNudge is kept only when the append grew the list; otherwise it is cleared and the
        // next nudge starts its own step.
        const int before = list->count();
        view->commandListAppend(command);
        lastNudge = list->count() > before ? static_cast<AttributeUndo *>(list->at(list->position())) : nullptr;
    }
    // The frame and the reported attributes follow the moved items.
    reportChangedSelection();
}

void Scene::keyPressEvent(QKeyEvent *event)
{
    // A text being edited takes its keys.
    if (focusItem()) {
        // Unaccepted keys fall through to the canvas shortcuts below.
        QGraphicsScene::keyPressEvent(event);
        if (event->isAccepted())
            return;
    }
    if (event->key() == Qt::Key_Escape) {
        if (selectItem && selectItem->isDragging()) {
            selectItem->cancelHandleDrag();
            mouseState = PressedEmpty;
            event->accept();
            return;
        }
        // An item drag is undone by putting each item, and the frame, back where the press found
        // them, and by releasing the grabber so further motion drags nothing.
        if (mouseState == ItemPressed && !dragStart.isEmpty()) {
            for (const auto &entry : qAsConst(dragStart))
                entry.first->setPos(entry.second);
            if (selectItem)
                selectItem->setPos(frameDragStart);
            dragStart.clear();
            moved = false;
            mouseState = PressedEmpty;
            if (QGraphicsItem *grabber = mouseGrabberItem())
                grabber->ungrabMouse();
            event->accept();
            return;
        }
    }
    // The editing keys work on the canvas itself; the main window's menu
    // shortcuts, where they exist, take the keys before they get here.
    if (view && event->matches(QKeySequence::Undo)) {
        view->undo();
        event->accept();
        return;
    }
    // Only the Control and Shift bits are compared, so other modifiers held with them still match.
    const bool controlShiftZ = event->key() == Qt::Key_Z
        && (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) == (Qt::ControlModifier | Qt::ShiftModifier);
    if (view && (event->matches(QKeySequence::Redo) || controlShiftZ
                 || (event->key() == Qt::Key_Y && event->modifiers() == Qt::ControlModifier))) {
        view->redo();
        event->accept();
        return;
    }
    // Returns true when the key was one of the editing commands and has been carried out.
    auto editingKey = [this, event]() {
        if (event->matches(QKeySequence::SelectAll))
            selectAll();
        else if (event->matches(QKeySequence::Copy))
            copy();
        else if (event->matches(QKeySequence::Cut))
            cut();
        else if (event->matches(QKeySequence::Paste))
            paste();
        else if (event->matches(QKeySequence::Delete) || event->key() == Qt::Key_Backspace)
            deleteNode();
        else if (event->key() == Qt::Key_D && event->modifiers() == Qt::ControlModifier)
            duplicate();
        else
            return false;
        return true;
    };
    if (editingKey()) {
        event->accept();
        return;
    }
    // Arrow keys nudge by 0.1 mm, with Shift by 1 mm.
    const double step = (event->modifiers() & Qt::ShiftModifier) ? DesignUnitsPerMillimetre : DesignUnitsPerMillimetre / 10;
    switch (event->key()) {
    case Qt::Key_Left: nudge(-step, 0); break;
    case Qt::Key_Right: nudge(step, 0); break;
    // Up moves towards smaller y, since scene y grows downwards.
    case Qt::Key_Up: nudge(0, -step); break;
    case Qt::Key_Down: nudge(0, step); break;
    // Other keys go to the scene unaccepted here, so the base class decides whether they
    // propagate.
    default:
        QGraphicsScene::keyPressEvent(event);
        return;
    }
    event->accept();
}
