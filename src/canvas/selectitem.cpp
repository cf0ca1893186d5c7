/*
 * Keeps a dashed frame around a set of canvas items and turns drags on its nine handles into one
 * scene transform. beginHandleDrag saves the handle type, the frame's scene rectangle, the press
 * point and each item's transform. dragHandle and endHandleDrag both get the transform from that
 * saved state through dragTransform, so the transform is always measured from the press and never
 * added onto the last mouse move. While the mouse moves, showLive previews the change. On release
 * the saved transforms go back and the transform goes to the owning Scene as one change, while
 * cancelHandleDrag only restores. A nonzero dragType marks a drag in progress.
 */
#include "canvas/selectitem.h"

#include "canvas/frametransform.h"
#include "canvas/itemmeasure.h"
#include "canvas/resizepoint.h"
#include "canvas/scene.h"
#include "canvas/svgview.h"
#include "canvas/undo.h"

#include <QCoreApplication>
#include <QPainter>
#include <QtMath>

#include <cmath>

namespace {

// -1, 0 or 1: which side of the frame a handle moves on each axis.
void handleSides(int type, int *hx, int *hy)
{
    *hx = 0;
    *hy = 0;
    // Types not listed here, Rotate among them, leave both sides at 0, and dragTransform then
    // scales nothing.
    switch (type) {
    case resizePoint::TopLeft: *hx = -1; *hy = -1; break;
    case resizePoint::Top: *hy = -1; break;
    case resizePoint::TopRight: *hx = 1; *hy = -1; break;
    case resizePoint::Right: *hx = 1; break;
    case resizePoint::BottomRight: *hx = 1; *hy = 1; break;
    case resizePoint::Bottom: *hy = 1; break;
    case resizePoint::BottomLeft: *hx = -1; *hy = 1; break;
    case resizePoint::Left: *hx = -1; break;
    default: break;
    }
}

// The factor that takes the handle's edge to the mouse, the fixed side at
// `anchor`; never below the minimum extent (no flipping through the anchor).
double axisFactor(double handle, double anchor, double mouse, double extent)
{
    // The sign of reach makes the factor positive while the mouse stays on the handle's side of
    // the anchor.
    const double reach = handle - anchor;
    // A frame of no extent, a handle on its anchor or a non-finite mouse gives factor 1 instead of
    // a division by zero.
    if (extent <= 0 || reach == 0 || !std::isfinite(mouse))
        return 1;
    // E.g. handle 100, anchor 0: a mouse at 150 gives 1.5, and a mouse at -20 gives -0.2, which
    // the floor below replaces.
    double f = (mouse - anchor) / reach;
    // The factor that leaves exactly MinimumExtent: for an extent of 50 it is 0.5 / 50 = 0.01, so
    // the frame neither shrinks past that nor mirrors.
    const double minimum = SelectItem::MinimumExtent / extent;
    if (!std::isfinite(f) || f < minimum)
        f = minimum;
    return f;
}

} // namespace

SelectItem::SelectItem(const QRectF &bound, QGraphicsItem *parent, Scene *scene,
                       const QList<QGraphicsItem *> &items)
    : QGraphicsRectItem(bound, parent), itemList(items), owner(scene)
{
    // Drawn above the design; clicks on the frame pass through to the items.
    setZValue(1e8);
    // The frame takes no presses itself; drags begin on the handles.
    setAcceptedMouseButtons(Qt::NoButton);
    QPen pen(QColor(0xFF, 0x00, 0x00));
    // A pen of width 0 is cosmetic in Qt, one pixel wide at every zoom.
    pen.setWidth(0);
    pen.setStyle(Qt::DashLine);
    setPen(pen);
    setBrush(Qt::transparent);
    // A child item already belongs to its parent's scene, so the frame is added directly only when
    // it has no parent.
    if (scene && !parent)
        scene->addItem(this);
    // Builds the handles at once, so handles() is filled before any selection is set.
    setControlPointList();
}

void SelectItem::setSelectedItem(const QList<QGraphicsItem *> &items)
{
    itemList = items;
    updateItem();
}

void SelectItem::updateItem()
{
    // With the position reset, the measured bounding rectangle is used without any offset.
    setPos(0, 0);
    setRect(findSelectedItemBoundingRect(itemList));
    setControlPointList();
}

QRectF SelectItem::sceneRect() const
{
    return mapRectToScene(rect());
}

void SelectItem::setControlPointList()
{
    static const resizePoint::PointType types[] = {
        resizePoint::TopLeft, resizePoint::Top, resizePoint::TopRight, resizePoint::Right,
        resizePoint::BottomRight, resizePoint::Bottom, resizePoint::BottomLeft, resizePoint::Left,
        resizePoint::Rotate};
    // Handles are created only on the first call; later calls just move them. Their order follows
    // `types`, and so follows `places` below.
    if (handleList.isEmpty()) {
        for (resizePoint::PointType type : types) {
            auto *handle = new resizePoint(this, type);
            // Without an owner the handles are not connected to Scene::resize.
            if (owner)
                QObject::connect(handle, &resizePoint::resize, owner, &Scene::resize);
            handleList.append(handle);
        }
    }
    const QRectF r = rect();
    const double cx = r.x() + r.width() / 2, cy = r.y() + r.height() / 2;
    // Same order as `types`; the Rotate handle shares the top-right corner with TopRight.
    const QPointF places[] = {r.topLeft(), QPointF(cx, r.top()), r.topRight(), QPointF(r.right(), cy),
                              r.bottomRight(), QPointF(cx, r.bottom()), r.bottomLeft(), QPointF(r.left(), cy),
                              r.topRight()};
    // handleList has nine entries here, one for each place.
    for (int i = 0; i < handleList.size(); ++i)
        handleList.at(i)->setPoint(places[i]);
}

void SelectItem::beginHandleDrag(int pointType, const QPointF &scenePos)
{
    dragType = pointType;
    // The rectangle is saved in scene coordinates, the space the mouse positions come in;
    // transforms are saved index by index with itemList so they can be restored.
    startRect = sceneRect();
    pressPos = scenePos;
    startTransforms.clear();
    for (QGraphicsItem *item : qAsConst(itemList))
        startTransforms.append(item->transform());
    // Only a turn hides the frame; a scaling drag keeps it shown and refits it in showLive.
    if (dragType == resizePoint::Rotate)
        setOpacity(0); // frame and handles disappear while turning
}

QTransform SelectItem::dragTransform(const QPointF &scenePos, Qt::KeyboardModifiers modifiers) const
{
    const QRectF s = startRect;
    if (dragType == resizePoint::Rotate) {
        const QPointF c = s.center();
        // The turn is the angle between press and mouse around the press-time centre: press right
        // of the centre (0) and mouse straight below (π/2, y grows down) gives 90 degrees.
        const double a0 = std::atan2(pressPos.y() - c.y(), pressPos.x() - c.x());
        const double a1 = std::atan2(scenePos.y() - c.y(), scenePos.x() - c.x());
        double degrees = qRadiansToDegrees(a1 - a0);
        // A non-finite angle gives identity, which endHandleDrag records as no change.
        if (!std::isfinite(degrees))
            return QTransform();
        if (modifiers & Qt::ShiftModifier)
            degrees = std::round(degrees / 15) * 15;
        return rotationAbout(degrees, c);
    }
    int hx = 0, hy = 0;
    handleSides(dragType, &hx, &hy);
    if (hx == 0 && hy == 0)
        return QTransform();
    // The handle's edge follows the mouse's movement since the press (the
    // press itself may be anywhere on the handle's square).
    const QPointF edge(hx < 0 ? s.left() : s.right(), hy < 0 ? s.top() : s.bottom());
    const QPointF mouse = edge + (scenePos - pressPos);
    const bool fromCentre = modifiers & Qt::AltModifier;
    const QPointF c = s.center();
    const double handleX = hx < 0 ? s.left() : s.right();
    const double handleY = hy < 0 ? s.top() : s.bottom();
    // Alt scales about the centre; otherwise the anchor is the edge opposite the handle, e.g. the
    // Left handle of a frame spanning x 10..110 anchors at 110.
    const double anchorX = fromCentre ? c.x() : (hx < 0 ? s.right() : s.left());
    const double anchorY = fromCentre ? c.y() : (hy < 0 ? s.bottom() : s.top());
    // An axis the handle does not move on keeps factor 1.
    double sx = hx ? axisFactor(handleX, anchorX, mouse.x(), s.width()) : 1;
    double sy = hy ? axisFactor(handleY, anchorY, mouse.y(), s.height()) : 1;
    const bool corner = hx && hy;
    const bool zeroW = s.width() <= 0, zeroH = s.height() <= 0;
    if (corner && !zeroW && !zeroH) {
        // Corners keep the frame's ratio; the axis the mouse moved more on decides.
        const double movedX = std::abs(mouse.x() - handleX);
        const double movedY = std::abs(mouse.y() - handleY);
        // E.g. sx 1.2 and sy 1.1 with the mouse moved further in x gives 1.2 for both axes.
        const double f = movedX >= movedY ? sx : sy;
        // The floor is the stricter of both axes, so neither axis drops below MinimumExtent: for
        // 100×50 it is max(0.005, 0.01) = 0.01.
        sx = sy = qMax(f, qMax(MinimumExtent / s.width(), MinimumExtent / s.height()));
    } else if (!corner && (modifiers & Qt::ShiftModifier)) {
        // Shift on an edge keeps the ratio too.
        if (hx && !zeroH)
            sy = sx;
        else if (hy && !zeroW)
            sx = sy;
    }
    // A frame of zero extent on an axis scales only the other one.
    if (zeroW)
        sx = 1;
    if (zeroH)
        sy = 1;
    // The anchor is given as the fixed point of the scaling.
    return scalingAbout(sx, sy, QPointF(anchorX, anchorY));
}

void SelectItem::showLive(const QTransform &sceneTransform)
{
    // Each preview starts from the item's press-time transform, so moves do not pile up; value(i)
    // gives identity if the lists differ in length.
    for (int i = 0; i < itemList.size(); ++i)
        previewItemTransform(itemList.at(i), startTransforms.value(i), sceneTransform);
    // During a turn the hidden frame keeps its press rectangle; a scaling drag refits it to the
    // mapped start rectangle.
    if (dragType != resizePoint::Rotate) {
        setPos(0, 0);
        setRect(sceneTransform.mapRect(startRect));
        setControlPointList();
    }
}

void SelectItem::dragHandle(const QPointF &scenePos, Qt::KeyboardModifiers modifiers)
{
    // Moves without a begun drag are ignored.
    if (!dragType)
        return;
    showLive(dragTransform(scenePos, modifiers));
}

void SelectItem::restoreItems()
{
    // Bounded by both lists, since the selection may have changed size since the press.
    for (int i = 0; i < itemList.size() && i < startTransforms.size(); ++i)
        itemList.at(i)->setTransform(startTransforms.at(i));
}

void SelectItem::endHandleDrag(const QPointF &scenePos, Qt::KeyboardModifiers modifiers)
{
    if (!dragType)
        return;
    // Computed before the drag state below is cleared.
    const QTransform t = dragTransform(scenePos, modifiers);
    const bool turning = dragType == resizePoint::Rotate;
    // Items get their press-time transforms back first, so the owner's change starts from the
    // press state and not from the preview.
    restoreItems();
    dragType = 0;
    setOpacity(1);
    // An identity release records nothing; the title differs for a turn and a scale.
    if (owner && !t.isIdentity())
        owner->transformFramed(t, turning ? QCoreApplication::translate("Scene", "旋转")
                                          : QCoreApplication::translate("Scene", "缩放"));
    // Refit around the items as they now stand, then let the owner report the selection.
    updateItem();
    if (owner)
        owner->reportChangedSelection();
}

void SelectItem::cancelHandleDrag()
{
    if (!dragType)
        return;
    restoreItems();
    dragType = 0;
    setOpacity(1);
    setPos(0, 0);
    // The frame goes back to its press rectangle directly instead of refitting around the items.
    setRect(startRect);
    setControlPointList();
    // Whatever item holds the mouse grab loses it, so moves after cancelling drive no drag.
    if (QGraphicsScene *s = scene()) {
        if (QGraphicsItem *grabber = s->mouseGrabberItem())
            grabber->ungrabMouse();
    }
}

void SelectItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setPen(pen());
    // Only the outline is drawn; the brush set in the constructor is ignored.
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect());
}
