#pragma once

#include "document/strokedash.h"

#include <QPainterPath>
#include <QPen>

class QGraphicsItem;
class QGraphicsSceneMouseEvent;
class QPainter;

// Helpers shared by the painted and clickable members of the item family.
namespace ItemSupport {

// Which of the three selection signals a press stands for.
enum class PressKind { Right, LeftControl, LeftShift, Left };
PressKind classifyPress(const QGraphicsSceneMouseEvent *event);

// Size of one screen pixel in item units under the painter's current world
// matrix. Uses the length of the mapped x unit so that rotated items (where
// the horizontal scale factor alone can be 0) still get a finite size; keeps
// `previous` when the matrix collapses the x axis.
double pixelSize(const QPainter *painter, double previous);

// Width of the hit band around the outline of an unfilled item: about 20
// screen pixels, never wider than 100 item units.
double hitBandWidth(double pixelSize);

// The band of hitBandWidth(pixelSize) around `outline`.
QPainterPath outlineHitShape(const QPainterPath &outline, double pixelSize);

// Clips the painter to what the job engraves of the item's fill (its own and
// its ancestors' clip paths). Cut outlines are cut whole, so only filled
// items are clipped.
void clipLikeEngraving(QPainter *painter, const QGraphicsItem *item, bool filled);

// The pen an item paints its outline with: a cut outline (no fill) is a
// cosmetic line, one screen pixel at every zoom; the stroke of a filled shape
// is engraved with the fill, so it is shown at its width.
QPen outlinePen(QPen pen, bool filled);

// Item data slot 1 carries a dashed outline's pattern (offset first, then
// the lengths), set when the item is built; solid outlines have none.
inline constexpr int DashSlot = 1;
void setDashPattern(QGraphicsItem *item, const DashPattern &pattern);

// Paints `outline` with the painter's brush and pen; a dashed item's pen
// follows its dashes along `strokeOrder` (the outline as SVG strokes it).
void drawOutline(QPainter *painter, const QGraphicsItem *item, const QPainterPath &outline,
                 const QPainterPath &strokeOrder);

} // namespace ItemSupport
