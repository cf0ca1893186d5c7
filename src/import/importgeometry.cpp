/*
 * Turns circle and ellipse arcs into cubic Bézier pieces appended to a QPainterPath. appendBulge
 * works out a circle's centre, radius and start angle from two polyline vertices and a bulge, then
 * hands the sweep to appendArc, which does the splitting.
 */
#include "import/importgeometry.h"

#include <cmath>

namespace ImportGeometry {

// Only the six affine entries are checked; the perspective entries m13, m23 and m33 are not looked
// at.
bool finite(const QTransform &t)
{
    return qIsFinite(t.m11()) && qIsFinite(t.m12()) && qIsFinite(t.m21()) && qIsFinite(t.m22())
        && qIsFinite(t.dx()) && qIsFinite(t.dy());
}

void appendArc(QPainterPath &path, QPointF c, QPointF u, QPointF v, double t0, double sweep, bool connect)
{
    auto point = [&](double t) { return c + u * std::cos(t) + v * std::sin(t); };
    auto tangent = [&](double t) { return -u * std::sin(t) + v * std::cos(t); };
    const QPointF start = point(t0);
    if (connect && path.elementCount() > 0)
        path.lineTo(start);
    else
        path.moveTo(start);
    // A zero, NaN or infinite sweep leaves just the start point.
    if (!(std::abs(sweep) > 0) || !qIsFinite(sweep))
        return;
    // The 1e-9 keeps an exact quarter turn in one piece despite rounding: a sweep of π gives 2
    // pieces, 3π/2 gives 3, a full turn 4.
    const int pieces = std::max(1, int(std::ceil(std::abs(sweep) / (M_PI / 2) - 1e-9)));
    const double step = sweep / pieces;
    // Control points lie along the tangent scaled by 4/3·tan(step/4), about 0.552 for a quarter
    // turn; a negative step makes k negative along with the sweep.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    double t = t0;
    for (int i = 0; i < pieces; ++i) {
        // Each end angle is taken from t0 rather than summed, so rounding does not drift over the
        // pieces.
        const double t1 = t0 + step * (i + 1);
        const QPointF p0 = point(t);
        const QPointF p1 = point(t1);
        path.cubicTo(p0 + tangent(t) * k, p1 - tangent(t1) * k, p1);
        t = t1;
    }
}

void appendBulge(QPainterPath &path, QPointF to, double bulge)
{
    const QPointF from = path.currentPosition();
    const QPointF chord = to - from;
    const double length = std::hypot(chord.x(), chord.y());
    if (!qIsFinite(bulge) || std::abs(bulge) < 1e-12 || length <= 0) {
        path.lineTo(to);
        return;
    }
    // Included angle 4*atan(b); the centre lies on the chord's perpendicular.
    const double theta = 4 * std::atan(bulge);
    // Bulge 1 is a half circle: theta = π, the radius is half the chord, and since cos(π/2) = 0
    // the centre sits on the chord's middle.
    const double radius = length / (2 * std::sin(std::abs(theta) / 2));
    const QPointF mid = (from + to) / 2;
    const QPointF normal(-chord.y() / length, chord.x() / length); // left of the chord
    // Distance from the chord's middle to the centre, signed towards the left for b > 0.
    const double sagittaSide = radius * std::cos(theta / 2);
    // For |b| > 1 the arc is more than half a turn, cos(theta/2) turns negative and the centre
    // moves to the other side of the chord.
    const QPointF centre = mid + normal * (bulge > 0 ? sagittaSide : -sagittaSide);
    const double a0 = std::atan2(from.y() - centre.y(), from.x() - centre.x());
    appendArc(path, centre, QPointF(radius, 0), QPointF(0, radius), a0, theta, true);
    // The last piece ends on the arc; land exactly on the vertex.
    const QPointF miss = path.currentPosition() - to;
    if (std::hypot(miss.x(), miss.y()) > 1e-9 * std::max(1.0, radius))
        path.lineTo(to);
}

} // namespace ImportGeometry
