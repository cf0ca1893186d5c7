#include "job/outlineindex.h"

#include <QHash>

#include <algorithm>
#include <cmath>

bool PolygonSet::insert(const QPolygonF &polygon)
{
    const uint key = hashOf(polygon);
    for (auto it = byHash.constFind(key); it != byHash.cend() && it.key() == key; ++it) {
        if (polygons.at(it.value()) == polygon)
            return false;
    }
    byHash.insert(key, polygons.size());
    polygons.append(polygon);
    return true;
}

uint PolygonSet::hashOf(const QPolygonF &polygon)
{
    // Equal points hash alike (qHash gives 0 and -0 the same value).
    uint hash = qHash(polygon.size());
    for (const QPointF &point : polygon)
        hash = hash * 31 + qHash(point.x(), qHash(point.y()));
    return hash;
}

namespace {

// Most cells one outline is listed in; wider ones are looked through on
// every query. With about one cell per outline, the lists stay within this
// many times the outlines.
constexpr qint64 MaxCellsPerOutline = 16;
constexpr int MaxGridSide = 1024;

} // namespace

ClosedOutlineGrid::ClosedOutlineGrid(const QList<ClosedOutline> &outlines)
    : outlines(outlines)
{
    for (const ClosedOutline &outline : outlines)
        area |= outline.bounds;
    side = std::clamp(int(std::ceil(std::sqrt(double(outlines.size())))), 1, MaxGridSide);
    cells.resize(side * side);
    for (int i = 0; i < outlines.size(); ++i) {
        const QRectF &bounds = outlines.at(i).bounds;
        const int left = column(bounds.left()), right = column(bounds.right());
        const int top = row(bounds.top()), bottom = row(bounds.bottom());
        if (qint64(right - left + 1) * (bottom - top + 1) > MaxCellsPerOutline) {
            wide.append(i);
            continue;
        }
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x)
                cells[y * side + x].append(i);
        }
    }
}

int ClosedOutlineGrid::cellOf(double value, double start, double extent) const
{
    // The same mapping for bounds and points, rising with the value: a point
    // inside an outline's bounds falls in one of the cells they cover.
    const double at = (value - start) / extent * side;
    if (!(at > 0))
        return 0;
    if (at >= side)
        return side - 1;
    return int(at);
}
