#include "canvas/itemsupport.h"

#include "canvas/itemtypes.h"
#include "job/jobassembly.h"
#include "document/node.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPathStroker>
#include <QtMath>

namespace ItemSupport {

PressKind classifyPress(const QGraphicsSceneMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return PressKind::Right;
    // Control alone: Control with Shift is an ordinary left press.
    if (event->modifiers() == Qt::ControlModifier)
        return PressKind::LeftControl;
    // Shift alone toggles the item in the selection, as in drawing programs.
    if (event->modifiers() == Qt::ShiftModifier)
        return PressKind::LeftShift;
    return PressKind::Left;
}

double pixelSize(const QPainter *painter, double previous)
{
    const QTransform matrix = painter->worldTransform();
    const double scale = qSqrt(matrix.m11() * matrix.m11() + matrix.m12() * matrix.m12());
    if (!(scale > 0.0) || !qIsFinite(scale))
        return previous;
    return 1.0 / scale;
}

double hitBandWidth(double pixelSize)
{
    return qMin(100.0, 20.0 * pixelSize);
}

QPainterPath outlineHitShape(const QPainterPath &outline, double pixelSize)
{
    QPainterPathStroker stroker;
    stroker.setWidth(hitBandWidth(pixelSize));
    return stroker.createStroke(outline);
}

void clipLikeEngraving(QPainter *painter, const QGraphicsItem *item, bool filled)
{
    const Node *node = filled ? itemNode(item) : nullptr;
    QPainterPath clip;
    if (!node || !engravingClip(node->peekElement(), &clip))
        return;
    // Design units are the scene's coordinates.
    bool invertible = false;
    const QTransform fromScene = item->sceneTransform().inverted(&invertible);
    if (invertible)
        painter->setClipPath(fromScene.map(clip), Qt::IntersectClip);
}

QPen outlinePen(QPen pen, bool filled)
{
    if (!filled)
        pen.setWidth(0);
    else if (!(pen.widthF() > 0))
        pen.setStyle(Qt::NoPen);
    return pen;
}

void setDashPattern(QGraphicsItem *item, const DashPattern &pattern)
{
    if (pattern.isSolid()) {
        item->setData(DashSlot, QVariant());
        return;
    }
    QVariantList values{pattern.offset};
    for (double length : pattern.lengths)
        values.append(length);
    item->setData(DashSlot, values);
}

void drawOutline(QPainter *painter, const QGraphicsItem *item, const QPainterPath &outline,
                 const QPainterPath &strokeOrder)
{
    const QVariantList values = item->data(DashSlot).toList();
    if (values.size() < 3) {
        painter->drawPath(outline);
        return;
    }
    DashPattern pattern;
    pattern.offset = values.first().toDouble();
    for (int i = 1; i < values.size(); ++i)
        pattern.lengths.append(values.at(i).toDouble());
    const QPen pen = painter->pen();
    const QBrush brush = painter->brush();
    painter->setPen(Qt::NoPen);
    painter->drawPath(outline);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(dashedPath(strokeOrder, pattern));
    painter->setBrush(brush);
}

} // namespace ItemSupport
