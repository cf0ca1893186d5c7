#pragma once

#include <QDomElement>
#include <QPainterPath>
#include <QRectF>
#include <QVector>

// Dashed outlines, alike for the canvas and the job: the dashes are the
// pieces of the outline that are drawn and cut. Widget-free.

struct DashPattern
{
    QVector<double> lengths; // dash, gap, dash, gap... (an even count)
    double offset = 0;
    bool isSolid() const { return lengths.isEmpty(); }
};

// The element's stroke-dasharray and stroke-dashoffset, inherited, in its
// user units. Solid when there is none, or when the list is unusable (a
// negative or unreadable length, or all zero), as SVG asks.
DashPattern strokeDashPattern(const QDomElement &element);

// Most path elements the dashes of one outline may take: as many points as
// one outline may be cut with. A finer pattern over a longer outline would
// take memory and time without end (and a period too small to move a point
// along an edge would never end at all).
inline constexpr int MaxDashElements = 1 << 22;

// The dashes of the path as open subpaths, each subpath of the path starting
// the pattern afresh. Curves are followed as line pieces. A pattern that
// would make more than maxElements elements gives an empty path, counted
// before any dash is made, and sets *tooMany.
QPainterPath dashedPath(const QPainterPath &path, const DashPattern &pattern, int maxElements = MaxDashElements,
                        bool *tooMany = nullptr);

// Outlines of the basic shapes in the direction and from the point SVG
// strokes them, which places the dashes.
QPainterPath svgRectOutline(const QRectF &rect, double rx, double ry);
QPainterPath svgEllipseOutline(const QRectF &rect);
