#include "gcode/polygonclip.h"

#include "gcode/rastermatrix.h"

#include <polyclipping/clipper.hpp>

#include <QDebug>
#include <QTransform>

#include <cmath>
#include <exception>

namespace {

namespace CL = ClipperLib;

// Clipper works on integers: 1/1024 of a unit is far below what a beam burns.
constexpr double Scale = 1024.0;
// Curves are flattened at this magnification, where Qt's flatness of half a
// unit becomes about 0.03 units of the outline.
constexpr double FlattenMagnification = 16.0;
// Round corners stay within this many units of the true arc: in design units
// 8 micrometres, far inside any beam, while a job's arcs stay short.
constexpr double ArcTolerance = 0.1;
// Coordinates beyond this are refused: the integers must not overflow.
constexpr double LargestCoordinate = 1e12;
// Offsets farther than this are refused: a round corner takes steps in
// proportion to its radius (a million design units are 80 metres).
constexpr double LargestDistance = 1e6;
// Most concentric passes one area is given.
constexpr double MostPasses = 100000;

CL::JoinType joinOf(CornerStyle corners)
{
    switch (corners) {
    case CornerStyle::Miter:
        return CL::jtMiter;
    case CornerStyle::Square:
        return CL::jtSquare;
    case CornerStyle::Round:
        break;
    }
    return CL::jtRound;
}

CL::PolyFillType fillTypeOf(AreaFillRule rule)
{
    return rule == AreaFillRule::EvenOdd ? CL::pftEvenOdd : CL::pftNonZero;
}

bool toIntPath(const QPolygonF &polygon, double factor, CL::Path &out)
{
    out.clear();
    out.reserve(size_t(polygon.size()));
    for (const QPointF &p : polygon) {
        const double x = p.x() * factor;
        const double y = p.y() * factor;
        if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > LargestCoordinate * Scale
            || std::abs(y) > LargestCoordinate * Scale)
            return false;
        out.push_back(CL::IntPoint(CL::cInt(std::llround(x)), CL::cInt(std::llround(y))));
    }
    // A closing point repeating the first adds nothing to a polygon.
    if (out.size() > 1 && out.front() == out.back())
        out.pop_back();
    return out.size() >= 3;
}

CL::Paths toIntPaths(const QPainterPath &outline)
{
    CL::Paths paths;
    if (outline.isEmpty())
        return paths;
    const QTransform magnify = QTransform::fromScale(FlattenMagnification, FlattenMagnification);
    const QList<QPolygonF> polygons = magnify.map(outline).toSubpathPolygons();
    CL::Path path;
    for (const QPolygonF &polygon : polygons) {
        if (toIntPath(polygon, Scale / FlattenMagnification, path))
            paths.push_back(path);
    }
    return paths;
}

QPolygonF toPolygon(const CL::Path &path)
{
    QPolygonF polygon;
    polygon.reserve(int(path.size()) + 1);
    for (const CL::IntPoint &p : path)
        polygon.append(QPointF(double(p.X) / Scale, double(p.Y) / Scale));
    if (!polygon.isEmpty())
        polygon.append(polygon.first());
    return polygon;
}

QPainterPath toPainterPath(const CL::Paths &paths)
{
    QPainterPath result;
    for (const CL::Path &path : paths) {
        if (path.size() < 3)
            continue;
        result.addPolygon(toPolygon(path));
    }
    return result;
}

// Clipper reports impossible input by exceptions; here they end as empty results.
template <typename Work>
bool guarded(const char *what, Work work)
{
    try {
        work();
        return true;
    } catch (const std::exception &e) {
        qWarning() << what << "failed:" << e.what();
    } catch (...) {
        qWarning() << what << "failed";
    }
    return false;
}

// The area as Clipper's own polygons: outer edges one way round, holes the other.
CL::Paths normalised(const QPainterPath &outline, AreaFillRule rule)
{
    CL::Paths solution;
    const CL::Paths input = toIntPaths(outline);
    if (input.empty())
        return solution;
    guarded("normalising an area", [&] {
        CL::Clipper clipper;
        clipper.AddPaths(input, CL::ptSubject, true);
        clipper.Execute(CL::ctUnion, solution, fillTypeOf(rule), fillTypeOf(rule));
    });
    return solution;
}

CL::Paths offsetNormalised(const CL::Paths &area, double distance, CL::JoinType join)
{
    CL::Paths solution;
    if (area.empty() || !(std::abs(distance) <= LargestDistance))
        return solution;
    guarded("offsetting an outline", [&] {
        CL::ClipperOffset offset(2.0, ArcTolerance * Scale);
        offset.AddPaths(area, join, CL::etClosedPolygon);
        offset.Execute(solution, distance * Scale);
    });
    return solution;
}

} // namespace

QPainterPath offsetArea(const QPainterPath &outline, double distance, CornerStyle corners, AreaFillRule rule)
{
    if (!std::isfinite(distance))
        return {};
    return toPainterPath(offsetNormalised(normalised(outline, rule), distance, joinOf(corners)));
}

QList<QPolygonF> offsetPolygon(const QPolygonF &polygon, double distance)
{
    QList<QPolygonF> result;
    CL::Path path;
    if (!std::isfinite(distance) || !toIntPath(polygon, Scale, path))
        return result;
    if (!CL::Orientation(path))
        CL::ReversePath(path);
    const CL::Paths solution = offsetNormalised({path}, distance, CL::jtRound);
    for (const CL::Path &p : solution) {
        if (p.size() >= 3)
            result.append(toPolygon(p));
    }
    return result;
}

QPainterPath combineAreas(const QList<QPainterPath> &shapes, const QList<AreaFillRule> &rules,
                          BooleanOperation operation)
{
    if (shapes.isEmpty())
        return {};
    auto ruleAt = [&](int i) { return i < rules.size() ? rules.at(i) : AreaFillRule::NonZero; };
    CL::Paths result = normalised(shapes.first(), ruleAt(0));
    CL::ClipType type = CL::ctUnion;
    switch (operation) {
    case BooleanOperation::Union:
        type = CL::ctUnion;
        break;
    case BooleanOperation::Difference:
        type = CL::ctDifference;
        break;
    case BooleanOperation::Intersection:
        type = CL::ctIntersection;
        break;
    case BooleanOperation::ExclusiveOr:
        type = CL::ctXor;
        break;
    }
    for (int i = 1; i < shapes.size(); ++i) {
        const CL::Paths next = normalised(shapes.at(i), ruleAt(i));
        CL::Paths combined;
        const bool done = guarded("combining areas", [&] {
            CL::Clipper clipper;
            clipper.AddPaths(result, CL::ptSubject, true);
            clipper.AddPaths(next, CL::ptClip, true);
            // Both sides are normalised already: non-zero reads them as they are.
            clipper.Execute(type, combined, CL::pftNonZero, CL::pftNonZero);
        });
        if (!done)
            return {};
        result.swap(combined);
    }
    return toPainterPath(result);
}

QList<QPainterPath> concentricPasses(const QPainterPath &outline, double spacing, AreaFillRule rule, int maxPoints,
                                     bool *tooMany)
{
    QList<QPainterPath> passes;
    if (tooMany)
        *tooMany = false;
    if (!(std::isfinite(spacing) && spacing > 0))
        return passes;
    const CL::Paths area = normalised(outline, rule);
    // Passes reach at most half the narrower side in; each holds three points
    // or more. A spacing that would need more passes than that is refused
    // before any is made.
    const QRectF bounds = outline.boundingRect();
    const double levels = std::min(bounds.width(), bounds.height()) / 2 / spacing;
    // The passes sweep the area as the rows of a raster fill at the same
    // spacing would: an area a raster fill could not hold is refused before
    // any offset (reaching the point budget pass by pass takes half a minute).
    const double cells = bounds.width() / spacing * (bounds.height() / spacing);
    if (levels > std::min(MostPasses, maxPoints / 3.0) || !(cells <= double(kMaxRasterPixels))) {
        if (tooMany)
            *tooMany = true;
        return passes;
    }
    qint64 points = 0;
    // Each pass is the area shrunk by its own distance, half a spacing and a
    // whole spacing per pass before it. Shrinking the previous pass instead
    // gives the same line, but every round shrink adds points where arcs
    // meet, and the passes grew to thousands of points each. The distance
    // only grows, so this ends.
    int rounds = 0; // distances taken so far
    CL::Paths current = offsetNormalised(area, -spacing / 2, CL::jtRound);
    while (!current.empty()) {
        for (const CL::Path &path : current) {
            if (path.size() < 3)
                continue;
            points += qint64(path.size()) + 2;
            if (points > maxPoints) {
                if (tooMany)
                    *tooMany = true;
                return passes;
            }
            QPainterPath pass;
            pass.addPolygon(toPolygon(path));
            passes.append(pass);
        }
        ++rounds;
        current = offsetNormalised(area, -(spacing / 2 + rounds * spacing), CL::jtRound);
    }
    return passes;
}

double enclosedArea(const QPainterPath &outline, AreaFillRule rule)
{
    double area = 0;
    for (const CL::Path &path : normalised(outline, rule))
        area += CL::Area(path);
    return std::abs(area) / (Scale * Scale);
}

QList<QPolygonF> areaPolygons(const QPainterPath &outline)
{
    QList<QPolygonF> result;
    for (const CL::Path &path : toIntPaths(outline))
        result.append(toPolygon(path));
    return result;
}
