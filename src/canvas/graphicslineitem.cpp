/*
 * Draws a "line" element as a Qt line item that is hit anywhere in the rectangle between its ends.
 * Qt paints an undashed line itself; when the dash data slot holds a value, the line becomes a
 * two-point path handed to the shared outline drawing.
 */
#include "canvas/graphicslineitem.h"

#include "canvas/itemhost.h"
#include "canvas/itemsupport.h"

#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPen>

GraphicsLineItem::GraphicsLineItem(SVGView *view, QGraphicsItem *parent, qreal x1, qreal y1,
                                   qreal x2, qreal y2)
    : QObject(), QGraphicsLineItem(x1, y1, x2, y2, parent), view(view)
{
}

QPainterPath GraphicsLineItem::shape() const
{
    // Qt derives a wide line's bounding rectangle from shape(); asking
    // boundingRect() here would recurse without end. Take the same rectangle
    // from Qt's own line shape instead.
    QRectF bounds;
    // With no pen width the rectangle spans the two ends: (10,5) and (2,8) give the rectangle at
    // (2,5) of size 8 by 3. With a pen width, Qt's stroked shape already includes the pen, so its
    // control-point rectangle is taken.
    if (pen().widthF() == 0.0)
        bounds = QRectF(line().p1(), line().p2()).normalized();
    else
        bounds = QGraphicsLineItem::shape().controlPointRect();
    QPainterPath path;
    path.addRect(bounds);
    return path;
}

void GraphicsLineItem::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    ItemHost::showContextMenu(this, event);
}

void GraphicsLineItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    ItemHost::dispatchPress(this, event);
}

// Empty, so the base item's drag handling never runs.
void GraphicsLineItem::mouseMoveEvent(QGraphicsSceneMouseEvent *) {}
void GraphicsLineItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *) {}

void GraphicsLineItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    // An invalid QVariant means no dash was stored for this item.
    if (!data(ItemSupport::DashSlot).isValid()) {
        QGraphicsLineItem::paint(painter, option, widget);
        return;
    }
    QPainterPath outline;
    outline.moveTo(line().p1());
    outline.lineTo(line().p2());
    painter->setPen(pen());
    painter->setBrush(Qt::NoBrush);
    ItemSupport::drawOutline(painter, this, outline, outline);
}
