/*
 * Each handle is a child item of its SelectItem frame. It chooses a resize or cross cursor from
 * its type and reserves a fixed-size square just outside the frame point it is placed on. It
 * paints either a square (with a dot on corners) or a round rotation knob. A left press emits
 * resize() and then asks the frame to begin a drag. Later moves and the release pass the scene
 * position and modifiers on to the frame, so the frame does all geometry work.
 */
#include "canvas/resizepoint.h"

#include "canvas/selectitem.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace {

// Opposite corners share a diagonal cursor and edges get a vertical or horizontal arrow; the
// trailing return covers a value outside the enum.
Qt::CursorShape cursorFor(resizePoint::PointType type)
{
    switch (type) {
    case resizePoint::TopLeft:
    case resizePoint::BottomRight:
        return Qt::SizeFDiagCursor;
    case resizePoint::TopRight:
    case resizePoint::BottomLeft:
        return Qt::SizeBDiagCursor;
    case resizePoint::Top:
    case resizePoint::Bottom:
        return Qt::SizeVerCursor;
    case resizePoint::Left:
    case resizePoint::Right:
        return Qt::SizeHorCursor;
    case resizePoint::Rotate:
        return Qt::CrossCursor;
    }
    return Qt::ArrowCursor;
}

} // namespace

// The handle is parented to the frame, so it moves and is removed together with it.
resizePoint::resizePoint(SelectItem *frame, PointType type)
    : QGraphicsItem(frame), selectItem(frame), type(type)
{
    // Constant screen size: the view's zoom does not apply to the handle.
    setFlag(ItemIgnoresTransformations, true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setCursor(cursorFor(type));
}

void resizePoint::setPoint(const QPointF &p)
{
    setPos(p);
}

QRectF resizePoint::boundingRect() const
{
    // With ScreenSize 10, half is 5. A TopLeft offset of (-5,-5) gives the rect (-10,-10,10,10),
    // touching the handle's point with its bottom-right corner. Rotate's offset (18,-18) gives
    // (13,-23,10,10).
    const double half = ScreenSize / 2.0;
    // Handles sit just outside the frame, so that they never cover what is
    // selected (a click or double click inside the frame reaches the item);
    // the rotation handle sits diagonally beyond the top-right corner.
    QPointF offset;
    switch (type) {
    case TopLeft: offset = QPointF(-half, -half); break;
    case Top: offset = QPointF(0, -half); break;
    case TopRight: offset = QPointF(half, -half); break;
    case Right: offset = QPointF(half, 0); break;
    case BottomRight: offset = QPointF(half, half); break;
    case Bottom: offset = QPointF(0, half); break;
    case BottomLeft: offset = QPointF(-half, half); break;
    case Left: offset = QPointF(-half, 0); break;
    case Rotate: offset = QPointF(ScreenSize * 1.8, -ScreenSize * 1.8); break;
    }
    return QRectF(offset.x() - half, offset.y() - half, ScreenSize, ScreenSize);
}

void resizePoint::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    // Shrinking by one pixel per side keeps the antialiased pen strokes inside the bounding rect,
    // which is all Qt repaints.
    const QRectF box = boundingRect().adjusted(1, 1, -1, -1);
    if (type == Rotate) {
        // A round knob with a turning arrow.
        painter->setPen(QPen(QColor(0x2f, 0x6f, 0xd0), 1.2));
        painter->setBrush(Qt::white);
        painter->drawEllipse(box);
        const QRectF arc = box.adjusted(2, 2, -2, -2);
        // Qt angles are sixteenths of a degree, so the arc starts at 30 degrees and sweeps 240
        // degrees counter-clockwise.
        painter->drawArc(arc, 30 * 16, 240 * 16);
        // 0.866 and 0.5 are the cosine and sine of 30 degrees, which puts the arrowhead on the
        // arc's starting end.
        const QPointF tip(arc.center().x() + arc.width() / 2 * 0.866, arc.center().y() - arc.height() / 2 * 0.5);
        painter->drawLine(tip, tip + QPointF(-2.5, -0.5));
        painter->drawLine(tip, tip + QPointF(0.5, 2.5));
        return;
    }
    // A white square with a blue border, a dot in the middle for the corners.
    painter->setPen(QPen(QColor(0x2f, 0x6f, 0xd0), 1));
    painter->setBrush(Qt::white);
    painter->drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
    if (type == TopLeft || type == TopRight || type == BottomLeft || type == BottomRight) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(0x2f, 0x6f, 0xd0));
        painter->drawRect(QRectF(box.center() - QPointF(1.5, 1.5), QSizeF(3, 3)));
    }
}

void resizePoint::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Accepting the press makes this handle the mouse grabber, so the following moves and the
    // release come here rather than to the scene.
    event->accept();
    emit resize();
    selectItem->beginHandleDrag(type, event->scenePos());
}

void resizePoint::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // Moves are forwarded only while the left button alone is held.
    if (event->buttons() != Qt::LeftButton)
        return;
    selectItem->dragHandle(event->scenePos(), event->modifiers());
}

void resizePoint::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    selectItem->endHandleDrag(event->scenePos(), event->modifiers());
}

void resizePoint::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    // Ignoring lets the scene pass the double click on to the item beneath the handle.
    event->ignore();
}
