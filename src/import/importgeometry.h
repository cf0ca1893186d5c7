#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QTransform>

// Curve helpers shared by the importers, all in the file's own coordinates
// (y up is fine: nothing here assumes a direction of the axes).
namespace ImportGeometry {

// Appends the elliptic arc c + u*cos(t) + v*sin(t) for t from t0 to t0 + sweep
// (radians, either sign) as cubic pieces of at most a quarter turn. Starts a
// new subpath at the first point unless `connect` and the path has a current
// point (then a line joins it).
void appendArc(QPainterPath &path, QPointF c, QPointF u, QPointF v, double t0, double sweep, bool connect = false);

// Appends the arc of a polyline segment from the current point to `to` with
// DXF bulge b (tan of a quarter of the included angle; negative: clockwise).
void appendBulge(QPainterPath &path, QPointF to, double bulge);

// True when every number of the point is finite.
inline bool finite(QPointF p) { return qIsFinite(p.x()) && qIsFinite(p.y()); }
bool finite(const QTransform &t);

} // namespace ImportGeometry
