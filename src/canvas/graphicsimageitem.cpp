/*
 * Shows an "image" element either as the picture was inserted or as it will burn. At construction
 * a picture that decoded is traced once into outline paths. paint() builds a key from the
 * element's image, scan-accuracy and tone attributes and the default spacing, and renders the
 * burned picture again only when that key changes; otherwise it reuses the cached pixmap.
 */
#include "canvas/graphicsimageitem.h"

#include "canvas/itemhost.h"
#include "canvas/itemsupport.h"
#include "document/svgvalues.h"
#include "document/nativeattributes.h"
#include "document/node.h"
#include "gcode/bitmaptrace.h"
#include "job/pictureburn.h"

#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace {

QPainterPath traceImageOutline(const QImage &image)
{
    const QString pathData = grayMapToPath(image);
    // A light picture traces to nothing, and a failed tracing is not path data.
    if (!pathData.trimmed().startsWith(QLatin1Char('M')))
        return QPainterPath();
    // Parses the traced path data into a painter path in item coordinates.
    return getPathTraitFromString(pathData);
}

} // namespace

GraphicsImageItem::GraphicsImageItem(SVGView *view, const QPixmap &pixmap, QGraphicsItem *parent)
    : QObject(), QGraphicsPixmapItem(pixmap, parent), view(view)
{
    // A picture that did not decode has nothing to trace.
    if (!pixmap.isNull())
        traceOutline = traceImageOutline(pixmap.toImage());
}

bool GraphicsImageItem::showOriginal = false;

void GraphicsImageItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    // showOriginal, a picture that did not decode, or an item without a node each fall back to
    // Qt's own painting.
    const Node *node = showOriginal || pixmap().isNull() ? nullptr : itemNode(this);
    if (!node) {
        QGraphicsPixmapItem::paint(painter, option, widget);
        return;
    }
    const QDomElement &element = node->peekElement();
    const double defaultSpacing = ItemHost::defaultParameters(view).scanAccuracy;
    // Example: changing the element's scan accuracy changes the second field of the key, so the
    // next paint renders the burned picture again.
    QString from = element.attribute(QLatin1String(NativeAttribute::Image)) + QLatin1Char(';')
        + element.attribute(QLatin1String(NativeAttribute::ScanAccuracy)) + QLatin1Char(';')
        + QString::number(defaultSpacing);
    for (const QString &name : pictureToneAttributes())
        from += QLatin1Char(';') + element.attribute(name);
    if (from != burnedFrom) {
        burnedFrom = from;
        const QSize size = pixmap().size();
        // Rendered at the picture's own pixel size; a null result falls back to Qt's painting
        // below.
        burned = QPixmap::fromImage(
            pictureAsBurned(element, pixmap().toImage(), size.width(), size.height(), defaultSpacing));
    }
    if (burned.isNull()) {
        QGraphicsPixmapItem::paint(painter, option, widget);
        return;
    }
    // Dots stay dots: no smoothing between the burn pixels.
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The burned pixmap is stretched over the original picture's rectangle at its offset, so it
    // covers the same area whatever its own size.
    painter->drawPixmap(QRectF(offset(), QSizeF(pixmap().size())), burned, QRectF(burned.rect()));
    painter->restore();
}

void GraphicsImageItem::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    ItemHost::showContextMenu(this, event);
}

void GraphicsImageItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    ItemHost::dispatchPress(this, event);
}

void GraphicsImageItem::mouseMoveEvent(QGraphicsSceneMouseEvent *) {}
void GraphicsImageItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *) {}
