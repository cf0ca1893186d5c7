#include "canvas/itemsupport.h"

#include "canvas/itemtypes.h"
#include "canvas/scene.h"
#include "document/designrules.h"
#include "job/jobassembly.h"
#include "job/pictureburn.h"
#include "document/node.h"

#include <QBuffer>
#include <QDataStream>
#include <QHash>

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

namespace {

void paintOutline(QPainter *painter, const QGraphicsItem *item, const QPainterPath &outline,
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
    // A pattern too fine to be cut is shown as a solid line (the job refuses it).
    bool tooMany = false;
    const QPainterPath dashes = dashedPath(strokeOrder, pattern, MaxDashElements, &tooMany);
    painter->drawPath(tooMany ? strokeOrder : dashes);
    painter->setBrush(brush);
}

// Most pixels the burn of one toned item is shown with; larger items are shown coarser.
constexpr qint64 MaxTonePixels = qint64(1) << 22;

// The element's opacity and its ancestors', which the item's paint does not carry.
double groupOpacity(const QDomElement &element)
{
    double product = 1;
    for (QDomElement e = element; !e.isNull(); e = e.parentNode().toElement()) {
        const QString text = presentationValue(e, QStringLiteral("opacity"));
        bool ok = false;
        const double v = text.endsWith(QLatin1Char('%')) ? text.chopped(1).toDouble(&ok) / 100 : text.toDouble(&ok);
        if (ok && v >= 0 && v <= 1)
            product *= v;
    }
    return product;
}

struct TonedLook
{
    QByteArray key;
    QRectF area;
    QImage burned;
    // Halved again and again, for views that show several dots in a screen pixel.
    QList<QImage> smaller;
};

// The burned look of each toned item, made again only when what it is made from changes.
QHash<const QGraphicsItem *, TonedLook> &tonedLooks()
{
    static QHash<const QGraphicsItem *, TonedLook> looks;
    return looks;
}

// Shows a toned item as it burns: its look at one pixel per design unit,
// prepared in its picture mode as the job prepares it. False when it cannot.
bool drawToned(QPainter *painter, const QGraphicsItem *item, const QDomElement &element, const QPainterPath &outline,
               const QPainterPath &strokeOrder)
{
    const QPen pen = painter->pen();
    QRectF area = outline.boundingRect();
    if (pen.style() != Qt::NoPen && pen.brush().style() != Qt::NoBrush && pen.widthF() > 0) {
        QPainterPathStroker stroker(pen);
        area = area.united(stroker.createStroke(strokeOrder).boundingRect());
    }
    if (!(area.width() > 0 && area.height() > 0))
        return false;
    double perUnit = std::sqrt(std::abs(item->sceneTransform().determinant()));
    if (!(std::isfinite(perUnit) && perUnit > 0))
        perUnit = 1;
    const double pixels = area.width() * area.height() * perUnit * perUnit;
    if (pixels > double(MaxTonePixels))
        perUnit *= std::sqrt(double(MaxTonePixels) / pixels);
    const int width = std::max(1, int(std::ceil(area.width() * perUnit)));
    const int height = std::max(1, int(std::ceil(area.height() * perUnit)));
    // Whole pixels: at one screen pixel per design unit every dot is one pixel.
    area.setSize(QSizeF(width / perUnit, height / perUnit));
    const double opacity = groupOpacity(element);
    const auto *scene = dynamic_cast<const Scene *>(item->scene());
    const double spacing = scene ? scene->defaultParameters.scanAccuracy : DefaultParameters().scanAccuracy;

    QByteArray key;
    {
        QDataStream out(&key, QIODevice::WriteOnly);
        out << pen << painter->brush() << outline << area << width << height << opacity << spacing
            << item->data(DashSlot);
        const QDomNamedNodeMap attributes = element.attributes();
        for (int i = 0; i < attributes.count(); ++i)
            out << attributes.item(i).nodeName() << attributes.item(i).nodeValue();
    }
    auto &looks = tonedLooks();
    auto found = looks.find(item);
    if (found == looks.end() || found->key != key) {
        if (looks.size() > 1000)
            looks.clear();
        QImage look(width, height, QImage::Format_ARGB32_Premultiplied);
        if (look.isNull())
            return false;
        look.fill(Qt::transparent);
        {
            QPainter lookPainter(&look);
            lookPainter.setRenderHint(QPainter::Antialiasing);
            lookPainter.scale(width / area.width(), height / area.height());
            lookPainter.translate(-area.topLeft());
            lookPainter.setOpacity(opacity);
            lookPainter.setPen(pen);
            lookPainter.setBrush(painter->brush());
            paintOutline(&lookPainter, item, outline, strokeOrder);
        }
        found = looks.insert(item, TonedLook{key, area, toneAsBurned(element, look, spacing), {}});
    }
    if (found->burned.isNull())
        return false;
    // Zoomed in, dots stay dots; zoomed out, several dots share a screen
    // pixel and show as the tone they make.
    const double screenPerPixel = std::sqrt(std::abs(painter->worldTransform().determinant()))
        * found->area.width() / std::max(1, found->burned.width());
    QImage shown = found->burned;
    if (screenPerPixel > 0 && screenPerPixel < 0.5) {
        // Averaged over the dots a screen pixel covers, not sampled between them.
        const int level = std::min(12, int(std::floor(std::log2(1 / screenPerPixel))));
        while (found->smaller.size() < level) {
            const QImage &last = found->smaller.isEmpty() ? found->burned : found->smaller.last();
            found->smaller.append(last.scaled(std::max(1, last.width() / 2), std::max(1, last.height() / 2),
                                              Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        }
        shown = found->smaller.at(level - 1);
    }
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, screenPerPixel < 0.99);
    painter->drawImage(found->area, shown);
    painter->restore();
    return true;
}

} // namespace

void drawOutline(QPainter *painter, const QGraphicsItem *item, const QPainterPath &outline,
                 const QPainterPath &strokeOrder)
{
    const Node *node = painter->brush().style() != Qt::NoBrush ? itemNode(item) : nullptr;
    if (node && isTonedFill(node->peekElement())
        && drawToned(painter, item, node->peekElement(), outline, strokeOrder))
        return;
    paintOutline(painter, item, outline, strokeOrder);
}

} // namespace ItemSupport
