/*
 * Mouse events are routed by the view's current tool to select, text, freehand path, polyline,
 * rectangle and ellipse handlers. The drawing handlers create an element through the view on press
 * and write its final attributes into the document node when the gesture ends. Selection lives
 * both in Qt's selected flags and in mSelectedItemList. Each reported change rebuilds a SelectItem
 * frame around the leaf items, with groups flattened to their members, and emits their attributes
 * and bounds. mouseState, set when a press lands on an item, a handle or empty space, decides
 * whether a drag moves items, resizes or draws a rubber band. Moves and typed text become undo
 * commands handed to the view.
 */
#include "canvas/scene.h"

#include "canvas/graphicsellipseitem.h"
#include "canvas/graphicsgroupitem.h"
#include "canvas/graphicspathitem.h"
#include "canvas/graphicsrectitem.h"
#include "canvas/graphicstextitem.h"
#include "canvas/gridtool.h"
#include "canvas/itemmeasure.h"
#include "canvas/itemtypes.h"
#include "canvas/selectingtool.h"
#include "canvas/selectitem.h"
#include "canvas/canvasitems.h"
#include "canvas/undo.h"
#include "document/node.h"
#include "document/svgvalues.h"
#include "canvas/svgview.h"
#include "document/textelement.h"

#include <QApplication>
#include <QDebug>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QtMath>

#include <cmath>

namespace {

// These style strings are written verbatim into the style attribute of new freehand paths and
// lines, rectangles and ellipses, and texts.
const char FreeHandStyle[] = "fill:none;stroke:#000000;stroke-width:0.264583px;stroke-linecap:butt;"
                             "stroke-linejoin:miter;stroke-opacity:1";
const char ShapeStyle[] = "fill:none;stroke:#000000;stroke-width:0.264583";
// New text carries Inkscape's own font property too, as Inkscape writes it,
// so the design opens there with the same font.
const char TextStyle[] = "font-size:50px;line-height:125%;font-family:sans-serif;"
                         "-inkscape-font-specification:sans-serif;letter-spacing:0px;fill:none;"
                         "stroke:#000000;stroke-width:0.264583";

// An item moves with its parent: moving it too would move it twice.
bool hasSelectedAncestor(const QGraphicsItem *item)
{
    // The walk climbs every ancestor, not just the direct parent, so a selected grandparent also
    // counts.
    for (const QGraphicsItem *parent = item->parentItem(); parent; parent = parent->parentItem()) {
        if (parent->isSelected())
            return true;
    }
    return false;
}

// Numbers of new elements: six significant digits.
QString shortNumber(double v)
{
    // 'g' with six significant digits: 12.3456789 becomes "12.3457" and 1234567 becomes
    // "1.23457e+06".
    return QString::number(v, 'g', 6);
}

// Numbers of finished geometry: six decimals.
QString fixedNumber(double v)
{
    QString text;
    // 'f' with six decimals: 12.5 becomes "12.500000".
    text.setNum(v, 'f', 6);
    return text;
}

// A painter path holding no more than its start point draws nothing.
bool drawsNothing(const QPainterPath &path)
{
    // elementCount includes the initial MoveTo, so a path holding only its start point has one
    // element.
    return path.elementCount() <= 1;
}

} // namespace

Scene::Scene(SVGView *view)
    : QGraphicsScene(view), view(view)
{
    // The selection reports may cross queued connections.
    qRegisterMetaType<QMap<QString, QString>>("QMap<QString,QString>");
    setBackgroundBrush(Qt::white);
    grid = new GridTool(QSizeF(3200, 2400), QSizeF(125, 125));
    // Every Qt selection change goes through selectNode, which decides whether to rebuild the
    // frame and report.
    connect(this, &QGraphicsScene::selectionChanged, this, &Scene::selectNode);
    nodeItems = new CanvasItems(view, this);
}

Scene::~Scene()
{
    // The items go with the scene: the map must not delete them again.
    delete nodeItems;
    nodeItems = nullptr;
    // Items disappear with the scene: nothing below may refer to them.
    disconnect(this, &QGraphicsScene::selectionChanged, this, &Scene::selectNode);
    // penSamples owns its QPointF objects, so they are deleted before the list is emptied.
    qDeleteAll(penSamples);
    penSamples.clear();
    clearClipboard();
    delete grid;
}

void Scene::showDocument(SVGDocument *model)
{
    nodeItems->show(model);
}

QGraphicsItem *Scene::itemOf(const Node *node) const
{
    // nodeItems is null only once the destructor has run; lookups then find nothing.
    return nodeItems ? nodeItems->itemOf(node) : nullptr;
}

DoodleTool Scene::currentTool() const
{
    // Without a view the scene behaves as if the select tool were active.
    return view ? view->doodleTool() : DoodleTool::Select;
}

// The scene position is mapped into the drawing layer item's own coordinates, so new elements get
// coordinates local to that layer. For example, with the layer translated by (100,50), scene point
// (110,60) becomes (10,10). With no layer, no item for it, or a transform that cannot be inverted,
// the scene position is returned unchanged.
QPointF Scene::layerPoint(const QPointF &scenePos) const
{
    Node *layer = view ? view->drawingLayer() : nullptr;
    QGraphicsItem *layerItem = layer ? itemOf(layer) : nullptr;
    if (!layerItem)
        return scenePos;
    bool invertible = false;
    const QTransform toLayer = layerItem->sceneTransform().inverted(&invertible);
    return invertible ? toLayer.map(scenePos) : scenePos;
}

// ---- Selection ----

void Scene::clearUpSelected()
{
    // One selection change for all items: deselecting one by one reported
    // (and measured) the remaining selection once per item.
    clearSelection();
    // Typed text is committed here, before mSelectedItemList is cleared, because
    // removeTextInputFlag walks that list to find the edited texts.
    removeTextInputFlag();
    mSelectedItemList.clear();
}

void Scene::clearSelectionQuietly()
{
    // While the flag is set, selectNode skips the report and only drops the frame once nothing
    // stays selected (unless a rubber band is in progress).
    suppressSelectionReport = true;
    qDebug() << "clearUpSelected();";
    clearUpSelected();
    suppressSelectionReport = false;
}

// This updates the existing frame's item list in place rather than building a new frame, and does
// nothing when no frame exists.
void Scene::refreshSelectionFrame()
{
    if (!selectItem)
        return;
    QList<QGraphicsItem *> framed;
    const QList<QGraphicsItem *> selected = selectedItems();
    for (QGraphicsItem *item : selected) {
        if (item->type() == ItemType::Group)
            selectGroupMember(item, framed);
        else
            framed.append(item);
    }
    selectItem->setSelectedItem(framed);
}

void Scene::removeSelectItem()
{
    // removeItem applies only to an item of this scene; the frame may already be detached and
    // still alive.
    if (selectItem && selectItem->scene() == this)
        removeItem(selectItem);
}

void Scene::removeTextInputFlag()
{
    // What was typed into the selected texts goes into their elements as one
    // undo step; texts left as they were record nothing.
    auto *command = new AttributeUndo(this);
    command->text = tr("输入文字");
    for (QGraphicsItem *item : qAsConst(mSelectedItemList)) {
        if (!item || item->type() != ItemType::Text)
            continue;
        auto *text = static_cast<GraphicsTextItem *>(item);
        text->removeInputFlag();
        Node *node = itemNode(text);
        if (!node)
            break;
        command->append(setTextWord(node, text->toPlainText()));
    }
    // The view takes the command only when it holds operations; otherwise it is deleted here.
    if (view && !command->operations().isEmpty())
        view->commandListAppend(command);
    else
        delete command;
}

// Leaf items under the group are appended in depth-first order. Members are reversed so that
// takeLast pops the first member first, and nested members are pushed backwards for the same
// reason. For members [A, G(B,C), D] the pending list goes [D,G,A], then [D,C,B] after expanding
// G, giving A, B, C, D. The visit counter caps the walk at one million pops.
void Scene::selectGroupMember(QGraphicsItem *group, QList<QGraphicsItem *> &out)
{
    if (!group || group->type() != ItemType::Group)
        return;
    // Depth first without recursion: canvas groups may nest deeply.
    QList<QGraphicsItem *> pending = static_cast<GraphicsGroupItem *>(group)->members;
    std::reverse(pending.begin(), pending.end());
    int visited = 0;
    while (!pending.isEmpty() && visited++ < 1000000) {
        QGraphicsItem *member = pending.takeLast();
        if (!member)
            continue;
        if (member->type() == ItemType::Group) {
            QList<QGraphicsItem *> inner = static_cast<GraphicsGroupItem *>(member)->members;
            for (int i = inner.size() - 1; i >= 0; --i)
                pending.append(inner.at(i));
        } else {
            out.append(member);
        }
    }
}

// The pressed item is recorded in mSelectedItemList even when its canvas group is what gets
// selected. Setting ItemPressed first tells selectPress not to start a rubber band. While several
// items are selected, the selection is kept so a drag moves them all.
void Scene::leftSelected(QGraphicsItem *item)
{
    mouseState = ItemPressed;
    if (!item || selectedItems().size() > 1)
        return; // pressing one of several selected items drags them all
    clearSelectionQuietly();
    if (GraphicsGroupItem *group = getThisItemGroup(item)) {
        group->setSelected(true);
        mSelectedItemList.append(item);
        qDebug() << "leftSelected getThisItemGroup   mSelectedItemList" << mSelectedItemList;
    } else {
        item->setSelected(true);
        mSelectedItemList.append(item);
        if (item->type() == ItemType::Group)
            qDebug() << "leftSelected GroupItem    mSelectedItemList" << mSelectedItemList;
        else
            qDebug() << "leftSelected   mSelectedItemList" << mSelectedItemList;
    }
}

// The item is added without clearing the rest; one already listed is left alone.
void Scene::leftCtlSelected(QGraphicsItem *item)
{
    mouseState = ItemPressed;
    if (!item || mSelectedItemList.contains(item))
        return;
    item->setSelected(true);
    mSelectedItemList.append(item);
    qDebug() << "leftCtlSelected   mSelectedItemList" << mSelectedItemList.size();
}

// This toggles the item's enclosing canvas group if it has one, otherwise the item itself. On
// removal both the pressed item and the group are dropped from the list, since either may have
// been recorded.
void Scene::leftShiftSelected(QGraphicsItem *item)
{
    mouseState = ItemPressed;
    if (!item)
        return;
    GraphicsGroupItem *group = getThisItemGroup(item);
    QGraphicsItem *target = group ? static_cast<QGraphicsItem *>(group) : item;
    if (target->isSelected()) {
        target->setSelected(false);
        mSelectedItemList.removeAll(item);
        mSelectedItemList.removeAll(target);
        return;
    }
    target->setSelected(true);
    if (!mSelectedItemList.contains(item))
        mSelectedItemList.append(item);
}

void Scene::rightSelected(QGraphicsItem *)
{
    mouseState = ItemPressed;
    // Unlike a plain left press, this clearing is not quiet, so selectNode reports the empty
    // selection.
    clearUpSelected();
}

void Scene::resize()
{
    // HandleDrag makes selectPress leave the selection and frame alone and start no rubber band.
    mouseState = HandleDrag;
}

void Scene::selectNode()
{
    // selectionGuard stops re-entry while the rubber-band loop below changes selected flags
    // itself.
    if (selectionGuard)
        return;
    if (suppressSelectionReport && mouseState != RubberBand) {
        if (selectedItems().isEmpty())
            removeSelectItem();
        return;
    }
    QList<QGraphicsItem *> selected = selectedItems();
    if (mouseState == RubberBand) {
        // A band that caught a member of a canvas group selects the group.
        selectionGuard = true;
        // Each swap changes the selection, so the list is fetched again and the scan restarts from
        // index 0 (i = -1 before the increment). For example, a band that caught B, a member of
        // group G, ends with G selected and B not.
        for (int i = 0; i < selected.size(); ++i) {
            GraphicsGroupItem *group = getThisItemGroup(selected.at(i));
            if (!group)
                continue;
            group->setSelected(true);
            selected.at(i)->setSelected(false);
            selected = selectedItems();
            i = -1;
        }
        selectionGuard = false;
        mSelectedItemList = selected;
        qDebug() << "2222222    mSelectedItemList" << mSelectedItemList.size();
    }
    // An empty selection has no frame, reported or not.
    if (selected.isEmpty())
        removeSelectItem();
    if (suppressSelectionReport)
        return;
    reportSelection(selected);
}

void Scene::reportSelection(const QList<QGraphicsItem *> &selected)
{
    // An empty selection removes the frame and reports none, without building anything.
    if (selected.isEmpty()) {
        removeSelectItem();
        emit selectNoneNode();
        return;
    }
    QList<QGraphicsItem *> framed;
    for (QGraphicsItem *item : selected) {
        if (item->type() == ItemType::Group)
            selectGroupMember(item, framed);
        else
            framed.append(item);
    }
    // The bound and the new frame cover the flattened leaf items, while the one-or-plural choice
    // counts the selected items. A single selected group therefore reports as one node.
    const QRectF bound = findSelectedItemBoundingRect(framed);
    removeSelectItem();
    // The old frame is deleted rather than reused, so every report builds a fresh SelectItem.
    delete selectItem;
    selectItem = new SelectItem(bound, nullptr, this, framed);
    const QMap<QString, QString> atts = getAttributeValue(framed);
    if (selected.size() == 1)
        emit selectOneNode(atts, bound);
    else
        emit selectPluralNode(atts, bound);
}

// ---- Mouse ----

void Scene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Drawing tools get drawing-layer coordinates; the select tool works on the raw event in scene
    // coordinates.
    const QPointF p = layerPoint(event->scenePos());
    switch (currentTool()) {
    case DoodleTool::Select:
        selectPress(event);
        break;
    case DoodleTool::Text:
        if (event->button() == Qt::LeftButton)
            textPress(p);
        break;
    case DoodleTool::Path:
        if (event->button() == Qt::LeftButton)
            pathPress(p);
        break;
    case DoodleTool::Line:
        linePress(event, p);
        break;
    case DoodleTool::Rectangle:
        if (event->button() == Qt::LeftButton)
            shapePress(p, false);
        break;
    case DoodleTool::Ellipse:
        if (event->button() == Qt::LeftButton)
            shapePress(p, true);
        break;
    }
}

void Scene::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    const QPointF p = layerPoint(event->scenePos());
    // lastMousePos keeps the scene position, not the layer position.
    lastMousePos = event->scenePos();
    switch (currentTool()) {
    case DoodleTool::Select:
        selectMove(event);
        break;
    case DoodleTool::Path:
        pathMove(p);
        break;
    case DoodleTool::Line:
        lineMove(p);
        break;
    case DoodleTool::Rectangle:
    case DoodleTool::Ellipse:
        shapeMove(p, event->modifiers());
        break;
    case DoodleTool::Text:
        break;
    }
}

void Scene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    switch (currentTool()) {
    case DoodleTool::Select:
        selectRelease(event);
        break;
    case DoodleTool::Text:
        textRelease();
        break;
    case DoodleTool::Path:
        pathRelease(layerPoint(event->scenePos()));
        break;
    case DoodleTool::Rectangle:
    case DoodleTool::Ellipse:
        shapeRelease();
        break;
    case DoodleTool::Line:
        lineRelease(event, layerPoint(event->scenePos()));
        break;
    }
}

void Scene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    if (currentTool() != DoodleTool::Select) {
        event->ignore();
        return;
    }
    // mouseState becomes DoubleClick before the base class delivers the event to the item under
    // the pointer.
    mouseState = DoubleClick;
    QGraphicsScene::mouseDoubleClickEvent(event);
}

// Not calling the base class means items never receive wheel events.
void Scene::wheelEvent(QGraphicsSceneWheelEvent *)
{
    // Zooming belongs to the design view.
}

void Scene::selectPress(QGraphicsSceneMouseEvent *event)
{
    moved = false;
    // PressedEmpty is set before the base class delivers the press. If delivery set ItemPressed or
    // HandleDrag, an item or handle owns the gesture. Otherwise the press hit empty canvas, the
    // selection is cleared quietly, and a left press without panning starts a rubber band.
    mouseState = PressedEmpty;
    QGraphicsScene::mousePressEvent(event);
    if (mouseState == HandleDrag || mouseState == ItemPressed)
        return;
    clearSelectionQuietly();
    if (event->button() == Qt::LeftButton && !panning) {
        mouseState = RubberBand;
        // A band left over from an earlier press is removed and deleted before a new one starts at
        // the press point with zero size.
        if (selectingTool) {
            removeItem(selectingTool);
            delete selectingTool;
        }
        selectingTool = new SelectingTool(QRectF(event->scenePos(), QSizeF(0, 0)), this);
        addItem(selectingTool);
    }
}

void Scene::selectMove(QGraphicsSceneMouseEvent *event)
{
    // Items are moved by hand below, after the base class has delivered the move to any grabber.
    QGraphicsScene::mouseMoveEvent(event);
    if (!(event->buttons() & Qt::LeftButton))
        return;
    if (mouseState == ItemPressed) {
        // On the first move of a drag, the starting positions of the framed items and of the frame
        // are recorded once.
        if (dragStart.isEmpty()) {
            // Where everything was, for Esc.
            const QList<QGraphicsItem *> framed = framedItems();
            for (QGraphicsItem *item : framed)
                dragStart.append(qMakePair(item, item->pos()));
            frameDragStart = selectItem ? selectItem->pos() : QPointF();
        }
        const QPointF current = event->scenePos();
        const QPointF previous = event->lastScenePos();
        const QList<QGraphicsItem *> selected = selectedItems();
        for (QGraphicsItem *item : selected) {
            if (item->type() == ItemType::Group) {
                moveGroupMember(item, current, previous);
                continue;
            }
            if (hasSelectedAncestor(item))
                continue;
            // The pointer step is expressed in the item's parent coordinates, so scaled or rotated
            // parents still move correctly. For example, under a parent scaled by 2, a 10-unit
            // scene step to the right gives d = (5,0).
            const QPointF d = item->mapToParent(item->mapFromScene(current))
                - item->mapToParent(item->mapFromScene(previous));
            if (!d.isNull()) {
                moved = true;
                item->setPos(item->pos() + d);
            }
        }
        // The frame is moved by the same pointer step so it stays around the items.
        if (selectItem && selectItem->scene() == this) {
            const QPointF d = selectItem->mapToParent(selectItem->mapFromScene(current))
                - selectItem->mapToParent(selectItem->mapFromScene(previous));
            if (!d.isNull())
                selectItem->setPos(selectItem->pos() + d);
        }
    } else if (mouseState == RubberBand && selectingTool) {
        selectingTool->setBound(event->scenePos());
    }
}

// The group item itself keeps its position. Each leaf member is moved by the pointer step in its
// own parent's coordinates, and update() repaints the group.
void Scene::moveGroupMember(QGraphicsItem *group, QPointF scenePos, QPointF lastScenePos)
{
    QList<QGraphicsItem *> members;
    selectGroupMember(group, members);
    for (QGraphicsItem *member : qAsConst(members)) {
        const QPointF d = member->mapToParent(member->mapFromScene(scenePos))
            - member->mapToParent(member->mapFromScene(lastScenePos));
        if (!d.isNull()) {
            moved = true;
            member->setPos(member->pos() + d);
        }
    }
    group->update();
}

void Scene::selectRelease(QGraphicsSceneMouseEvent *event)
{
    // panning is reset on every release of the select tool, whatever the state.
    panning = false;
    QGraphicsScene::mouseReleaseEvent(event);
    if (mouseState == RubberBand && selectingTool) {
        // setSelecting is called while the band is still in the scene. The selection changes it
        // causes are handled in selectNode with mouseState still RubberBand.
        selectingTool->setSelecting();
        removeItem(selectingTool);
        delete selectingTool;
        selectingTool = nullptr;
        return;
    }
    dragStart.clear();
    // Only an actual move records an undo step, one operation per moved element; groups record
    // their members' positions.
    if (mouseState == ItemPressed && moved) {
        moved = false;
        auto *command = new AttributeUndo(this);
        command->text = tr("移动");
        const QList<QGraphicsItem *> selected = selectedItems();
        for (QGraphicsItem *item : selected) {
            if (item->type() == ItemType::Group) {
                setGroupMemberPos(item, command);
                continue;
            }
            if (hasSelectedAncestor(item))
                continue;
            Node *node = itemNode(item);
            if (!node) {
                qDebug() << "con't reinterpret_cast node";
                continue;
            }
            command->append(setItemPos(node));
        }
        // A move that changed no element leaves no undo step.
        if (view && !command->operations().isEmpty())
            view->commandListAppend(command);
        else
            delete command;
        // The frame's own items and bound are preferred when a frame exists. selectOneNode is
        // emitted whatever the number of items.
        const QList<QGraphicsItem *> framed = selectItem ? selectItem->selectedItems() : selected;
        const QRectF bound = selectItem ? selectItem->sceneBoundingRect() : findSelectedItemBoundingRect(framed);
        emit selectOneNode(getAttributeValue(framed), bound);
    }
}

// ---- Drawing tools ----

void Scene::textPress(const QPointF &p)
{
    if (!view)
        return;
    // The text element is created at the layer point with the default font style. Its node is kept
    // in currentNode until the release.
    currentNode = view->addItem(QStringLiteral("text"),
                                {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("style"),
                                 QStringLiteral("rotate")},
                                {shortNumber(p.x()), shortNumber(p.y()), QLatin1String(TextStyle),
                                 QStringLiteral("0")});
}

void Scene::textRelease()
{
    // currentNode is taken and cleared first, so a second release finds nothing to do.
    Node *node = currentNode;
    currentNode = nullptr;
    if (!node)
        return;
    mouseState = PressedEmpty;
    QGraphicsItem *item = itemOf(node);
    // The position comes from the item when one exists; otherwise it is read back from the node's
    // x and y. It is then rewritten with six fixed decimals.
    const QPointF position = item ? item->pos() : QPointF(getFloatTrait(node->domElem(), QStringLiteral("x")),
                                                           getFloatTrait(node->domElem(), QStringLiteral("y")));
    node->setTraits({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("style")},
                    {fixedNumber(position.x()), fixedNumber(position.y()), QLatin1String(TextStyle)});
    if (item) {
        item->setSelected(true);
        if (item->type() == ItemType::Text)
            static_cast<GraphicsTextItem *>(item)->setTextRevise();
        qDebug() << "1111111    mSelectedItemList" << mSelectedItemList.size();
        mSelectedItemList.append(item);
        qDebug() << "2222222    mSelectedItemList" << mSelectedItemList.size();
    }
    // After placing one text the tool returns to Select and the frame is dropped, so the new text
    // is selected and ready for typing.
    if (view)
        view->setDoodleTool(DoodleTool::Select);
    removeSelectItem();
    emit RequestToChangeToSelect();
}

void Scene::pathPress(const QPointF &p)
{
    if (!view)
        return;
    penDown = true;
    drawPath = QPainterPath(p);
    qDeleteAll(penSamples);
    penSamples.clear();
    // The start point goes in twice, so sample 0 (the point before the first knot) and sample 1
    // both hold it.
    penSamples.append(new QPointF(p));
    penSamples.append(new QPointF(p));
    currentNode = view->addItem(QStringLiteral("path"), {QStringLiteral("d"), QStringLiteral("style")},
                                {QStringLiteral("m") + shortNumber(p.x()) + QLatin1Char(',') + shortNumber(p.y()),
                                 QLatin1String(FreeHandStyle)});
}

void Scene::pathMove(const QPointF &p)
{
    // Samples are taken only while the pen is down on a path element created by pathPress.
    if (!penDown || !currentNode || currentNode->nodeType() != NodeType::Path)
        return;
    // A repeated position is dropped, so a resting pointer does not fill the buffer.
    if (!penSamples.isEmpty() && *penSamples.last() == p)
        return;
    penSamples.append(new QPointF(p));
    // At 16 samples, indices 0, 4, 8 and 12 give a curve ending at index 8. The four oldest are
    // then dropped, leaving 12, so the next curve comes four samples later and starts where this
    // one ended.
    if (penSamples.size() != 16)
        return;
    const QList<QPointF *> control = controlPoint(*penSamples.at(0), *penSamples.at(4), *penSamples.at(8),
                                                  *penSamples.at(12));
    drawPath.cubicTo(*control.at(0), *control.at(1), *penSamples.at(8));
    qDeleteAll(control);
    if (auto *item = qgraphicsitem_cast<GraphicsPathItem *>(itemOf(currentNode)))
        item->setPath(drawPath);
    for (int i = 0; i < 4; ++i)
        delete penSamples.takeFirst();
}

void Scene::pathRelease(const QPointF &p)
{
    if (!penDown)
        return;
    penDown = false;
    if (currentNode) {
        // The stroke ends where the pointer was let go: the samples since the
        // last smoothed knot are drawn too.
        if (penSamples.isEmpty() || *penSamples.last() != p)
            penSamples.append(new QPointF(p));
        finishStroke();
        // A click without movement leaves only the start point, so the element is discarded
        // instead of stored.
        if (drawsNothing(drawPath)) {
            discardCurrentNode();
        } else {
            if (auto *item = qgraphicsitem_cast<GraphicsPathItem *>(itemOf(currentNode)))
                item->setPath(drawPath);
            currentNode->setTraits({QStringLiteral("d"), QStringLiteral("style")},
                                   {painterPathToD(), QLatin1String(FreeHandStyle)});
        }
    }
    // Drawing state is reset whether or not a node was kept.
    drawPath = QPainterPath();
    qDeleteAll(penSamples);
    penSamples.clear();
    currentNode = nullptr;
}

void Scene::finishStroke()
{
    // While drawing, the path ends at the buffer's first sample until a
    // segment is drawn, and at its fifth after that.
    const int knot = drawsNothing(drawPath) ? 0 : 4;
    if (penSamples.size() <= knot)
        return;
    // Consecutive duplicates are skipped. For buffer [s,s,a,b] with no segment yet, tail is
    // [s,a,b], knots become [s,b], and one curve goes from s to b.
    QList<QPointF> tail;
    for (int i = knot; i < penSamples.size(); ++i) {
        if (tail.isEmpty() || tail.last() != *penSamples.at(i))
            tail.append(*penSamples.at(i));
    }
    // With fewer than two distinct points there is nothing beyond the path's end to draw.
    if (tail.size() < 2)
        return;
    // Knots every fourth sample, as while drawing, and always the last one.
    QList<QPointF> knots;
    for (int i = 0; i < tail.size(); i += 4)
        knots.append(tail.at(i));
    if (knots.last() != tail.last())
        knots.append(tail.last());
    // After earlier segments, sample 0 lies four samples before the path's end and gives the
    // incoming direction. At the start the first knot stands in for it.
    QPointF before = knot > 0 ? *penSamples.at(0) : knots.first();
    for (int i = 0; i + 1 < knots.size(); ++i) {
        // At the last knot the end point repeats as the point after.
        const QPointF after = i + 2 < knots.size() ? knots.at(i + 2) : knots.at(i + 1);
        const QList<QPointF *> control = controlPoint(before, knots.at(i), knots.at(i + 1), after);
        drawPath.cubicTo(*control.at(0), *control.at(1), knots.at(i + 1));
        qDeleteAll(control);
        before = knots.at(i);
    }
}

// This returns two heap-allocated control points for a cubic from p1 to p2, and the caller deletes
// them. For collinear points (0,0),(1,0),(2,0),(3,0): all lengths are 1 and k1 = k2 = 0.5, so a =
// (1,0) and b = (2,0). The controls come out as (1.15,0) and (1.85,0).
QList<QPointF *> Scene::controlPoint(QPointF p0, QPointF p1, QPointF p2, QPointF p3)
{
    const double smoothing = 0.3;
    const QPointF m01 = (p0 + p1) / 2;
    const QPointF m12 = (p1 + p2) / 2;
    const QPointF m23 = (p2 + p3) / 2;
    const double l1 = std::hypot(p1.x() - p0.x(), p1.y() - p0.y());
    const double l2 = std::hypot(p2.x() - p1.x(), p2.y() - p1.y());
    const double l3 = std::hypot(p3.x() - p2.x(), p3.y() - p2.y());
    // Coinciding samples give no direction: fall back to the midpoints.
    const double k1 = l1 + l2 > 0 ? l1 / (l1 + l2) : 0.5;
    const double k2 = l2 + l3 > 0 ? l2 / (l2 + l3) : 0.5;
    const QPointF a = m01 + (m12 - m01) * k1;
    const QPointF b = m12 + (m23 - m12) * k2;
    // a and b lie between neighbouring midpoints. Shifting them by p1-a and p2-b puts them on the
    // knots, and smoothing pulls each 30 percent towards m12.
    const QPointF c1 = a + (m12 - a) * smoothing + (p1 - a);
    const QPointF c2 = b + (m12 - b) * smoothing + (p2 - b);
    return {new QPointF(c1), new QPointF(c2)};
}

QString Scene::painterPathToD() const
{
    return ::painterPathToD(drawPath);
}

void Scene::linePress(QGraphicsSceneMouseEvent *event, const QPointF &p)
{
    // A right press finishes the line; the first left press creates the path element, and each
    // later one adds a vertex.
    if (event->button() == Qt::RightButton) {
        endLine();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    qDebug() << "Qt::LeftButton";
    if (!lineInProgress) {
        if (!view)
            return;
        linePath = QPainterPath(p);
        drawPath = QPainterPath(p);
        lineStart = p;
        currentNode = view->addItem(QStringLiteral("path"), {QStringLiteral("d"), QStringLiteral("style")},
                                    {QStringLiteral("m") + shortNumber(p.x()) + QLatin1Char(',')
                                         + shortNumber(p.y()),
                                     QLatin1String(FreeHandStyle)});
        // Without a created node the line never starts, so moves and releases are ignored.
        lineInProgress = currentNode != nullptr;
        return;
    }
    linePath.lineTo(p);
    drawPath = linePath;
    if (auto *item = currentNode ? qgraphicsitem_cast<GraphicsPathItem *>(itemOf(currentNode)) : nullptr)
        item->setPath(drawPath);
}

void Scene::lineMove(const QPointF &p)
{
    if (!lineInProgress)
        return;
    // The preview is the committed vertices plus a loose segment to the pointer; lineStart is used
    // if linePath is empty.
    drawPath = linePath.elementCount() > 0 ? linePath : QPainterPath(lineStart);
    drawPath.lineTo(p);
    if (auto *item = currentNode ? qgraphicsitem_cast<GraphicsPathItem *>(itemOf(currentNode)) : nullptr)
        item->setPath(drawPath);
}

void Scene::lineRelease(QGraphicsSceneMouseEvent *event, const QPointF &p)
{
    if (!lineInProgress || event->button() != Qt::LeftButton)
        return;
    // A drag draws its segment and finishes the line; a click only places a vertex.
    const QPoint travel = event->screenPos() - event->buttonDownScreenPos(Qt::LeftButton);
    if (travel.manhattanLength() < QApplication::startDragDistance())
        return;
    linePath.lineTo(p);
    endLine();
}

void Scene::endLine()
{
    // endLine also runs on right presses with no line in progress, which this check turns into a
    // no-op.
    if (!lineInProgress)
        return;
    lineInProgress = false;
    drawPath = linePath;
    if (currentNode) {
        // A line with only its start point, such as a right click before any vertex, is discarded.
        if (drawsNothing(drawPath)) {
            discardCurrentNode();
        } else {
            if (auto *item = qgraphicsitem_cast<GraphicsPathItem *>(itemOf(currentNode)))
                item->setPath(drawPath);
            currentNode->setTraits({QStringLiteral("d"), QStringLiteral("style")},
                                   {painterPathToD(), QLatin1String(FreeHandStyle)});
        }
    }
    drawPath = QPainterPath();
    linePath = QPainterPath();
    qDeleteAll(penSamples);
    penSamples.clear();
    currentNode = nullptr;
}

void Scene::shapePress(const QPointF &p, bool ellipse)
{
    if (!view)
        return;
    // The element starts with zero size at the press point, and shapeMove grows it.
    shapeAnchor = p;
    shapeIsEllipse = ellipse;
    if (ellipse) {
        currentNode = view->addItem(QStringLiteral("ellipse"),
                                    {QStringLiteral("cx"), QStringLiteral("cy"), QStringLiteral("rx"),
                                     QStringLiteral("ry"), QStringLiteral("style")},
                                    {shortNumber(p.x()), shortNumber(p.y()), QStringLiteral("0"),
                                     QStringLiteral("0"), QLatin1String(ShapeStyle)});
    } else {
        currentNode = view->addItem(QStringLiteral("rect"),
                                    {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("width"),
                                     QStringLiteral("height"), QStringLiteral("style")},
                                    {shortNumber(p.x()), shortNumber(p.y()), QStringLiteral("0"),
                                     QStringLiteral("0"), QLatin1String(ShapeStyle)});
    }
}

void Scene::shapeMove(const QPointF &p, Qt::KeyboardModifiers modifiers)
{
    if (!currentNode || !itemOf(currentNode))
        return;
    // The size is normalized so a drag in any direction gives positive width and height. The
    // item's own rect stays at the origin while pos carries the top-left corner.
    QSizeF size(std::abs(shapeAnchor.x() - p.x()), std::abs(shapeAnchor.y() - p.y()));
    QPointF position(qMin(p.x(), shapeAnchor.x()), qMin(p.y(), shapeAnchor.y()));
    // Only Ctrl alone counts; Ctrl with another modifier draws a free ellipse. For anchor
    // (100,100) and pointer (60,130), size is 40x30 and pos (60,100); with Ctrl the side is 30 and
    // pos becomes (70,100).
    if (shapeIsEllipse && modifiers == Qt::ControlModifier) {
        // A circle that keeps its corner at the press point and grows towards the pointer.
        const double side = qMin(size.width(), size.height());
        size = QSizeF(side, side);
        position = QPointF(p.x() >= shapeAnchor.x() ? shapeAnchor.x() : shapeAnchor.x() - side,
                           p.y() >= shapeAnchor.y() ? shapeAnchor.y() : shapeAnchor.y() - side);
    }
    QGraphicsItem *item = itemOf(currentNode);
    if (auto *rect = qgraphicsitem_cast<GraphicsRectItem *>(item))
        rect->setRect(QRectF(QPointF(0, 0), size));
    else if (auto *ellipse = qgraphicsitem_cast<GraphicsEllipseItem *>(item))
        ellipse->setRect(QRectF(QPointF(0, 0), size));
    else
        return;
    item->setPos(position);
}

void Scene::shapeRelease()
{
    Node *node = currentNode;
    if (!node)
        return;
    QGraphicsItem *item = itemOf(node);
    QRectF rect;
    if (auto *r = qgraphicsitem_cast<GraphicsRectItem *>(item))
        rect = r->rect();
    else if (auto *e = qgraphicsitem_cast<GraphicsEllipseItem *>(item))
        rect = e->rect();
    const double w = rect.width();
    const double h = rect.height();
    // A click without a drag leaves zero width or height, so the element is discarded.
    if (!item || w <= 0 || h <= 0) {
        discardCurrentNode();
        currentNode = nullptr;
        return;
    }
    const QPointF position = item->pos();
    if (shapeIsEllipse) {
        // The centre is pos plus half the size: pos (60,100) and a 40x30 rect give cx 80, cy 115,
        // rx 20, ry 15.
        node->setTraits({QStringLiteral("cx"), QStringLiteral("cy"), QStringLiteral("rx"), QStringLiteral("ry")},
                        {fixedNumber(position.x() + w / 2), fixedNumber(position.y() + h / 2),
                         fixedNumber(w / 2), fixedNumber(h / 2)});
    } else {
        node->setTraits({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("width"), QStringLiteral("height")},
                        {fixedNumber(position.x()), fixedNumber(position.y()), fixedNumber(w), fixedNumber(h)});
    }
    currentNode = nullptr;
}

void Scene::discardCurrentNode()
{
    // Only the view is asked to drop the element; callers clear currentNode themselves.
    if (view && currentNode)
        view->discardItem(currentNode);
}

void Scene::forgetDocument()
{
    // Unfinished strokes, lines and shapes are abandoned without discarding their nodes. Every
    // pointer to the old document's nodes and items is cleared, and the selection is dropped
    // without a report.
    if (penDown || lineInProgress)
        qDebug() << "drawing abandoned: the document is replaced";
    penDown = false;
    lineInProgress = false;
    currentNode = nullptr;
    drawPath = QPainterPath();
    linePath = QPainterPath();
    qDeleteAll(penSamples);
    penSamples.clear();
    suppressSelectionReport = true;
    clearSelection();
    suppressSelectionReport = false;
    mSelectedItemList.clear();
    removeSelectItem();
    delete selectItem;
    selectItem = nullptr;
    if (selectingTool) {
        removeItem(selectingTool);
        delete selectingTool;
        selectingTool = nullptr;
    }
    mouseState = ItemPressed;
    moved = false;
    dragStart.clear();
    lastNudge = nullptr;
    clearClipboard();
}

// ---- Background ----

void Scene::drawBackground(QPainter *painter, const QRectF &rect)
{
    QGraphicsScene::drawBackground(painter, rect);
    // The scene rect is filled white over the background brush, and the grid is then painted on
    // that rect rounded to whole units.
    const QRectF area = sceneRect();
    painter->fillRect(area, Qt::white);
    grid->paintGrid(painter, QRectF(area.toRect()));
}
