/*
 * Draws an "ellipse" element as a Qt ellipse item whose painting, hit area and mouse handling go
 * through shared canvas helpers. paint() records the painter's pixel size, which shape() later
 * uses to give an unfilled ellipse a hit area along its outline; a filled one is hit anywhere
 * inside.
 */
#include "canvas/graphicsellipseitem.h"

#include "canvas/itemhost.h"
#include "canvas/itemsupport.h"

#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

GraphicsEllipseItem::GraphicsEllipseItem(SVGView *view, QGraphicsItem *parent, qreal x, qreal y,
                                         qreal width, qreal height)
    : QObject(), QGraphicsEllipseItem(x, y, width, height, parent), view(view)
{
}

QRectF GraphicsEllipseItem::boundingRect() const
{
    // Only the rectangle, with no room added for the pen as the base ellipse item would add.
    return rect();
}

QPainterPath GraphicsEllipseItem::shape() const
{
    QPainterPath outline;
    outline.addEllipse(boundingRect());
    if (noFill == 1)
        return ItemSupport::outlineHitShape(outline, pixelSize);
    return outline;
}

void GraphicsEllipseItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    pixelSize = ItemSupport::pixelSize(painter, pixelSize);
    painter->setPen(ItemSupport::outlinePen(pen(), noFill == 0));
    painter->setBrush(brush());
    ItemSupport::clipLikeEngraving(painter, this, noFill == 0);
    QPainterPath outline;
    outline.addEllipse(rect());
    // drawOutline receives both Qt's ellipse and the outline svgEllipseOutline builds from the
    // same rectangle.
    ItemSupport::drawOutline(painter, this, outline, svgEllipseOutline(rect()));
}

void GraphicsEllipseItem::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    ItemHost::showContextMenu(this, event);
}

void GraphicsEllipseItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    ItemHost::dispatchPress(this, event);
}

// Empty, so the base item's move and release handling never runs; presses go to the host instead.
void GraphicsEllipseItem::mouseMoveEvent(QGraphicsSceneMouseEvent *) {}
void GraphicsEllipseItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *) {}
