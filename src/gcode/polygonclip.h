#pragma once

// Polygon offsets and boolean operations on outlines, done by the Clipper
// library. Outlines come in as QPainterPaths (curves are flattened finely
// first) and go out as closed polygons, one subpath each, in the same units.

#include <QList>
#include <QPainterPath>
#include <QPolygonF>

enum class CornerStyle { Round, Miter, Square };
enum class AreaFillRule { NonZero, EvenOdd };
enum class BooleanOperation { Union, Difference, Intersection, ExclusiveOr };

// The area `outline` encloses under `rule` grown by `distance` (shrunk when it
// is negative): outer edges move outward, the edges of holes inward. Corners
// that open up are joined round (within 0.1 units of the arc), mitred
// (limited to twice the distance) or squared off. An empty path when nothing
// is left.
QPainterPath offsetArea(const QPainterPath &outline, double distance, CornerStyle corners,
                        AreaFillRule rule = AreaFillRule::NonZero);

// One closed polygon moved outward by `distance` (inward when negative),
// whatever the direction it is walked in; round corners. Several polygons can
// come out of an inward move through a narrow waist, none when it closes up.
// Distances beyond a million units give nothing, here and in offsetArea.
QList<QPolygonF> offsetPolygon(const QPolygonF &polygon, double distance);

// The shapes combined in order: the first with the second, the result with
// the third, and so on (a difference takes every later shape away from the
// first). Each shape's area is read under its own rule.
QPainterPath combineAreas(const QList<QPainterPath> &shapes, const QList<AreaFillRule> &rules,
                          BooleanOperation operation);

// Concentric inward passes over the area: the first half a spacing inside the
// edge, each further one a spacing further in, until nothing is left. Every
// pass is one closed polygon (a subpath walked back to its start). Stops, with
// *tooMany set, once the passes hold more than maxPoints points, or before
// the first when the spacing is too fine for the area to be filled within it
// (or within 100 000 passes, or within the cells a raster fill may hold).
QList<QPainterPath> concentricPasses(const QPainterPath &outline, double spacing, AreaFillRule rule, int maxPoints,
                                     bool *tooMany = nullptr);

// The area enclosed under `rule`, in square units (holes counted out).
double enclosedArea(const QPainterPath &outline, AreaFillRule rule = AreaFillRule::NonZero);

// The closed polygons of `outline` (curves flattened as above).
QList<QPolygonF> areaPolygons(const QPainterPath &outline);
