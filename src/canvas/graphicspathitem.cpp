/*
 * Draws a "path" element as a Qt path item. paint() records the painter's pixel size, and shape()
 * uses it so that an unfilled path is hit only along its outline while a filled path is hit over
 * its whole area.
 */
#include "canvas/graphicspathitem.h"

#include "canvas/itemhost.h"
#include "canvas/itemsupport.h"

#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

GraphicsPathItem::GraphicsPathItem(SVGView *view, const QPainterPath &path, QGraphicsItem *parent)
    : QObject(), QGraphicsPathItem(path, parent), view(view)
{
}

QPainterPath GraphicsPathItem::shape() const
{
    if (noFill == 1)
        return ItemSupport::outlineHitShape(path(), pixelSize);
    return path();
}

void GraphicsPathItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    pixelSize = ItemSupport::pixelSize(painter, pixelSize);
    painter->setPen(ItemSupport::outlinePen(pen(), noFill == 0));
    painter->setBrush(brush());
    ItemSupport::clipLikeEngraving(painter, this, noFill == 0);
    ItemSupport::drawOutline(painter, this, path(), path());
}

// An ignored event passes on to whatever lies beneath; a menu that does not open is ignored as
// well.
void GraphicsPathItem::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    // While a drawing tool is active a right click belongs to that tool (it
    // ends a line, for instance), not to a menu.
    if (ItemHost::doodleTool(view) != 0 || !ItemHost::execContextMenu(view, event->screenPos()))
        event->ignore();
}

void GraphicsPathItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    ItemHost::dispatchPress(this, event);
}

// Empty overrides keep the base item from moving itself on a drag.
void GraphicsPathItem::mouseMoveEvent(QGraphicsSceneMouseEvent *) {}
void GraphicsPathItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *) {}
