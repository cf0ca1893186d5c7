/*
 * Draws a "rect" element, with optional rounded corners, as a Qt rect item. setRadii stores
 * clamped corner radii and schedules a repaint. paint() builds the rounded outline from those
 * radii and records the pixel size that shape() uses to hit an unfilled rectangle only near its
 * outline. An item marked as a layer placeholder leaves press and context-menu events to Qt's
 * default handling.
 */
#include "canvas/graphicsrectitem.h"

#include "canvas/itemhost.h"
#include "canvas/itemsupport.h"

#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

GraphicsRectItem::GraphicsRectItem(SVGView *view, QGraphicsItem *parent, qreal x, qreal y,
                                   qreal width, qreal height)
    : QObject(), QGraphicsRectItem(x, y, width, height, parent), view(view)
{
}

void GraphicsRectItem::setRadii(qreal radiusX, qreal radiusY)
{
    // Negative radii become 0, which gives square corners.
    rx = qMax<qreal>(0.0, radiusX);
    ry = qMax<qreal>(0.0, radiusY);
    update();
}

QPainterPath GraphicsRectItem::shape() const
{
    QPainterPath outline;
    // The hit shape ignores the corner radii.
    outline.addRect(boundingRect());
    if (noFill == 1)
        return ItemSupport::outlineHitShape(outline, pixelSize);
    return outline;
}

QPainterPath GraphicsRectItem::roundedOutline() const
{
    const QRectF r = rect();
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    // Each radius is capped at half its side: w = 10 with rx = 8 gives 5.
    const qreal radiusX = 2 * rx > w ? w / 2 : rx;
    const qreal radiusY = 2 * ry > h ? h / 2 : ry;

    QPainterPath path;
    // The outline runs down the left side, along the bottom, up the right and back along the top,
    // with a quarter arc at each corner; zero radii shrink those arcs to points.
    path.moveTo(x, y + radiusY);
    path.lineTo(x, y + h - radiusY);
    path.arcTo(QRectF(x, y + h - 2 * radiusY, 2 * radiusX, 2 * radiusY), 180, 90);
    path.lineTo(x + w - radiusX, y + h);
    path.arcTo(QRectF(x + w - 2 * radiusX, y + h - 2 * radiusY, 2 * radiusX, 2 * radiusY), 270, 90);
    path.lineTo(x + w, y + radiusY);
    path.arcTo(QRectF(x + w - 2 * radiusX, y, 2 * radiusX, 2 * radiusY), 0, 90);
    path.lineTo(x + radiusX, y);
    path.arcTo(QRectF(x, y, 2 * radiusX, 2 * radiusY), 90, 90);
    return path;
}

void GraphicsRectItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    pixelSize = ItemSupport::pixelSize(painter, pixelSize);
    // Selection is shown by the frame.
    painter->setPen(ItemSupport::outlinePen(pen(), noFill == 0));
    painter->setBrush(brush());
    ItemSupport::clipLikeEngraving(painter, this, noFill == 0);
    // drawOutline receives the rounded path and the outline svgRectOutline builds from the same
    // rectangle and radii.
    ItemSupport::drawOutline(painter, this, roundedOutline(), svgRectOutline(rect(), rx, ry));
}

void GraphicsRectItem::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    if (layerPlaceholder) {
        QGraphicsRectItem::contextMenuEvent(event);
        return;
    }
    ItemHost::showContextMenu(this, event);
}

void GraphicsRectItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (layerPlaceholder) {
        QGraphicsRectItem::mousePressEvent(event);
        return;
    }
    ItemHost::dispatchPress(this, event);
}

// The scene moves selected items; items never move themselves.
void GraphicsRectItem::mouseMoveEvent(QGraphicsSceneMouseEvent *) {}
void GraphicsRectItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *) {}
