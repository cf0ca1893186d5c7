/*
 * Answers whether one outline lies inside another, in agreement with QPainterPath::contains,
 * without its cost where the two keep clear of each other. A FlatOutline reads a path once for its
 * subpath starts, largest coordinate and whether it holds only moves and lines, and builds its
 * EdgeTree only on the first call to edges(). OutlineContainment::classify checks every start
 * point with QPainterPath::contains, then, for large pairs, walks both edge trees together in
 * keepsClearOf looking for edges within a clearance. Any doubt gives Undecided, leaving the
 * decision to QPainterPath::contains.
 */
#include "gcode/outlinecontainment.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Outlines with fewer elements between them are left to QPainterPath::contains
// once their start points are inside.
constexpr int QuickSeparationFrom = 128;
// Edges per leaf of the tree.
constexpr int LeafEdges = 8;
// Box pairs one test may visit, against the size of both outlines; past it
// the quick test gives up and QPainterPath::contains decides.
constexpr double VisitsPerEdge = 32;
// Fixed part of the visit budget: two outlines of 100 edges each may visit 32 * 200 + 65536 =
// 71936 box pairs.
constexpr double VisitAllowance = 65536;

double cross(const QPointF &a, const QPointF &b)
{
    return a.x() * b.y() - a.y() * b.x();
}

double squaredDistanceToSegment(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const QPointF ab = b - a;
    const QPointF ap = p - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    // t is where p projects onto ab, as a fraction of its length; a zero-length segment takes t =
    // 0, so the distance is to a. Clamping keeps the nearest point on the segment.
    double t = length2 > 0 ? QPointF::dotProduct(ap, ab) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF d = ap - ab * t;
    return QPointF::dotProduct(d, d);
}

bool properlyCross(const QPointF &a, const QPointF &b, const QPointF &c, const QPointF &d)
{
    const double o1 = cross(b - a, c - a);
    const double o2 = cross(b - a, d - a);
    const double o3 = cross(d - c, a - c);
    const double o4 = cross(d - c, b - c);
    // True only when each segment's ends lie strictly on opposite sides of the other; touching or
    // collinear segments give a zero and are left to the distance checks.
    return ((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0));
}

// Whether two segments cross or come within `clearance` of each other. Very
// short segments need more room: QPainterPath::contains takes nearly parallel
// short segments for coinciding ones from further away.
bool segmentsNear(const EdgeTree::Edge &p, const EdgeTree::Edge &q, double clearance)
{
    const QPointF &a = p.from, &b = p.to, &c = q.from, &d = q.to;
    const double shorter2 = std::min(QPointF::dotProduct(b - a, b - a), QPointF::dotProduct(d - c, d - c));
    const double shortest = 4e-12 / clearance; // shorter segments need more room than `clearance`
    // Example: clearance 1e-6 gives shortest = 4e-6; a segment of length 1e-7 then needs 4e-12 /
    // 1e-7 = 4e-5. The 1e-300 floor keeps a zero-length segment from dividing by zero.
    const double needed = shorter2 >= shortest * shortest ? clearance : 4e-12 / std::max(std::sqrt(shorter2), 1e-300);
    if (std::min(a.x(), b.x()) - std::max(c.x(), d.x()) > needed
        || std::min(c.x(), d.x()) - std::max(a.x(), b.x()) > needed
        || std::min(a.y(), b.y()) - std::max(c.y(), d.y()) > needed
        || std::min(c.y(), d.y()) - std::max(a.y(), b.y()) > needed)
        return false;
    if (properlyCross(a, b, c, d))
        return true;
    // Segments that do not cross are closest at an endpoint of one of them, so four
    // endpoint-to-segment distances cover every case.
    const double needed2 = needed * needed;
    return squaredDistanceToSegment(a, c, d) < needed2 || squaredDistanceToSegment(b, c, d) < needed2
        || squaredDistanceToSegment(c, a, b) < needed2 || squaredDistanceToSegment(d, a, b) < needed2;
}

// Boxes further apart than this on either axis hold no edges that close.
bool apart(const EdgeTree::Box &a, const EdgeTree::Box &b, double clearance)
{
    return a.left - b.right > clearance || b.left - a.right > clearance || a.top - b.bottom > clearance
        || b.top - a.bottom > clearance;
}

double extent(const EdgeTree::Box &box)
{
    return std::max(box.right - box.left, box.bottom - box.top);
}

} // namespace

void EdgeTree::build(std::vector<Edge> edges)
{
    m_edges = std::move(edges);
    m_boxes.clear();
    if (m_edges.empty())
        return;
    // The root covers all edges; every box gets its bounds from its own edges when it is taken
    // from the stack.
    m_boxes.push_back({0, 0, 0, 0, 0, int(m_edges.size()), -1});
    std::vector<int> pending{0};
    while (!pending.empty()) {
        const int index = pending.back();
        pending.pop_back();
        Box box = m_boxes[std::size_t(index)];
        // Infinite start values let the first edge set the bounds.
        box.left = box.top = HUGE_VAL;
        box.right = box.bottom = -HUGE_VAL;
        for (int i = box.begin; i < box.end; ++i) {
            const Edge &e = m_edges[std::size_t(i)];
            box.left = std::min({box.left, e.from.x(), e.to.x()});
            box.right = std::max({box.right, e.from.x(), e.to.x()});
            box.top = std::min({box.top, e.from.y(), e.to.y()});
            box.bottom = std::max({box.bottom, e.from.y(), e.to.y()});
        }
        if (box.end - box.begin > LeafEdges) {
            // Split at the middle edge along the box's longer side.
            const bool alongX = box.right - box.left >= box.bottom - box.top;
            const int middle = box.begin + (box.end - box.begin) / 2;
            // Ordering by the sum of the end coordinates (twice the midpoint) puts the lower half
            // before `middle`, so each child keeps a contiguous range. Example: 20 edges split
            // into [0,10) and [10,20), and each of those into two leaves of 5.
            std::nth_element(m_edges.begin() + box.begin, m_edges.begin() + middle, m_edges.begin() + box.end,
                             [alongX](const Edge &a, const Edge &b) {
                                 return alongX ? a.from.x() + a.to.x() < b.from.x() + b.to.x()
                                               : a.from.y() + a.to.y() < b.from.y() + b.to.y();
                             });
            // The two children are always adjacent; a box of LeafEdges edges or fewer keeps
            // firstChild -1.
            box.firstChild = int(m_boxes.size());
            m_boxes.push_back({0, 0, 0, 0, box.begin, middle, -1});
            m_boxes.push_back({0, 0, 0, 0, middle, box.end, -1});
            pending.push_back(box.firstChild);
            pending.push_back(box.firstChild + 1);
        }
        // `box` is a copy because push_back may reallocate m_boxes, so it is written back only
        // after the children are added.
        m_boxes[std::size_t(index)] = box;
    }
}

FlatOutline::FlatOutline(const QPainterPath &path)
    : m_path(path)
{
    const int count = path.elementCount();
    m_elementCount = count;
    if (count <= 5)
        return;
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.type != QPainterPath::MoveToElement && e.type != QPainterPath::LineToElement)
            return;
        if (!std::isfinite(e.x) || !std::isfinite(e.y))
            return;
        m_magnitude = std::max({m_magnitude, std::abs(e.x), std::abs(e.y)});
        // The first element starts a subpath whatever its type.
        if (e.type == QPainterPath::MoveToElement || i == 0)
            m_subpathStarts.emplace_back(e.x, e.y);
    }
    // Reached only when every element passed both checks; any early return leaves the outline
    // untestable.
    m_quickTestable = true;
}

const EdgeTree &FlatOutline::edges() const
{
    // Built once; untestable outlines get the empty tree.
    if (m_edgesBuilt || !m_quickTestable)
        return m_edges;
    m_edgesBuilt = true;
    const int count = m_path.elementCount();
    std::vector<EdgeTree::Edge> list;
    list.reserve(std::size_t(count));
    QPointF first, last;
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = m_path.elementAt(i);
        const QPointF point(e.x, e.y);
        if (e.type == QPainterPath::MoveToElement || i == 0) {
            // A new subpath closes the previous one unless it already ends at its start:
            // moveTo(0,0), lineTo(1,0), lineTo(1,1) yields a closing edge (1,1)-(0,0).
            if (i > 0 && last != first)
                list.push_back({last, first});
            first = point;
        } else {
            list.push_back({last, point});
        }
        last = point;
    }
    if (last != first)
        list.push_back({last, first});
    m_edges.build(std::move(list));
    m_path = QPainterPath();
    return m_edges;
}

OutlineContainment::OutlineContainment(const QPainterPath &outer, const FlatOutline &flat)
    : m_outer(outer)
    , m_flat(flat)
{
}

ContainmentVerdict OutlineContainment::classify(const FlatOutline &inner) const
{
    // Undecided when either outline is untestable or the inner one has no start points.
    if (!inner.quickTestable() || inner.subpathStarts().empty() || !m_flat.quickTestable())
        return ContainmentVerdict::Undecided;
    // QPainterPath::contains(path) is false as soon as one start point is
    // outside; this asks QPainterPath itself, so the fill rule and the points
    // on an edge are decided as it decides them.
    for (const QPointF &start : inner.subpathStarts()) {
        if (!m_outer.contains(start))
            return ContainmentVerdict::Outside;
    }
    // Small outlines are quicker to compare by QPainterPath::contains than to
    // put in trees.
    if (m_flat.elementCount() + inner.elementCount() < QuickSeparationFrom)
        return ContainmentVerdict::Undecided;
    // Well above rounding at the size of the coordinates.
    const double clearance = std::max(1e-6, 1e-9 * std::max(m_flat.magnitude(), inner.magnitude()));
    return keepsClearOf(inner, clearance) ? ContainmentVerdict::Inside : ContainmentVerdict::Undecided;
}

bool OutlineContainment::keepsClearOf(const FlatOutline &inner, double clearance) const
{
    const EdgeTree &a = m_flat.edges();
    const EdgeTree &b = inner.edges();
    if (a.isEmpty() || b.isEmpty())
        return false;
    const double allowed =
        VisitsPerEdge * double(a.edges().size() + b.edges().size()) + VisitAllowance;
    double visits = 0;
    std::vector<std::pair<int, int>> pending{{0, 0}};
    while (!pending.empty()) {
        const auto [i, j] = pending.back();
        pending.pop_back();
        const EdgeTree::Box &p = a.boxes()[std::size_t(i)];
        const EdgeTree::Box &q = b.boxes()[std::size_t(j)];
        // Pairs too far apart to hold close edges are dropped without counting against the budget.
        if (apart(p, q, clearance))
            continue;
        if (++visits > allowed)
            return false;
        // Two leaves: every pair of their edges is compared, and any near pair makes the test give
        // up.
        if (p.firstChild < 0 && q.firstChild < 0) {
            for (int s = p.begin; s < p.end; ++s) {
                for (int t = q.begin; t < q.end; ++t) {
                    if (segmentsNear(a.edges()[std::size_t(s)], b.edges()[std::size_t(t)], clearance))
                        return false;
                }
            }
        } else if (q.firstChild < 0 || (p.firstChild >= 0 && extent(p) >= extent(q))) {
            pending.push_back({p.firstChild, j});
            pending.push_back({p.firstChild + 1, j});
        } else {
            pending.push_back({i, q.firstChild});
            pending.push_back({i, q.firstChild + 1});
        }
    }
    // Every box pair was either too far apart or held no near edges.
    return true;
}
