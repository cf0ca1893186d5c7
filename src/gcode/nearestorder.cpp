#include "gcode/nearestorder.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {

constexpr std::size_t NoSlot = std::numeric_limits<std::size_t>::max();

// The distance as both searches compute it, so that they agree to the bit.
double distanceBetween(double x, double y, double toX, double toY)
{
    const double dx = x - toX;
    const double dy = y - toY;
    return std::sqrt(dx * dx + dy * dy);
}

// Every pick scans all remaining outlines. Removed entries are marked dead and
// the arrays are compacted once half of them are dead, so list order (which
// decides ties) is kept without a shift per pick.
class ScanOrder
{
public:
    ScanOrder(const std::vector<OutlineEnds> &points, std::int64_t initialBound, bool allowReversal)
        : m_initialBound(initialBound)
        , m_allowReversal(allowReversal)
    {
        const std::size_t n = points.size();
        m_index.resize(n);
        m_sx.resize(n);
        m_sy.resize(n);
        m_ex.resize(n);
        m_ey.resize(n);
        m_alive.assign(n, 1);
        for (std::size_t i = 0; i < n; ++i) {
            m_index[i] = int(i);
            m_sx[i] = points[i].start.x();
            m_sy[i] = points[i].start.y();
            m_ex[i] = points[i].end.x();
            m_ey[i] = points[i].end.y();
        }
        m_live = n;
    }

    std::vector<NearestPick> run(int firstIndex)
    {
        std::vector<NearestPick> order;
        order.reserve(m_index.size());
        if (m_index.empty())
            return order;
        take(std::size_t(firstIndex), false, order);
        while (m_live > 0)
            pickNext(order);
        return order;
    }

private:
    void take(std::size_t slot, bool reversed, std::vector<NearestPick> &order)
    {
        order.push_back({m_index[slot], reversed});
        m_currentX = reversed ? m_sx[slot] : m_ex[slot];
        m_currentY = reversed ? m_sy[slot] : m_ey[slot];
        m_alive[slot] = 0;
        --m_live;
        if (m_live * 2 < m_index.size())
            compact();
    }

    void pickNext(std::vector<NearestPick> &order)
    {
        // The best distance so far is held as a whole number: a candidate wins
        // only when strictly below the truncated best. The squared test only
        // skips candidates that cannot win; the decision uses real distances.
        std::int64_t best = m_initialBound;
        double bestSquaredBound = squaredBound(best);
        std::size_t chosen = NoSlot;
        bool chosenReversed = false;
        const std::size_t n = m_index.size();
        for (std::size_t k = 0; k < n; ++k) {
            if (!m_alive[k])
                continue;
            const double dsx = m_sx[k] - m_currentX;
            const double dsy = m_sy[k] - m_currentY;
            const double startSquared = dsx * dsx + dsy * dsy;
            double nearestSquared = startSquared;
            double endSquared = 0;
            if (m_allowReversal) {
                const double dex = m_ex[k] - m_currentX;
                const double dey = m_ey[k] - m_currentY;
                endSquared = dex * dex + dey * dey;
                if (endSquared <= startSquared)
                    nearestSquared = endSquared;
            }
            if (!(nearestSquared < bestSquaredBound))
                continue;
            const double startDistance = std::sqrt(startSquared);
            double distance = startDistance;
            bool reversed = false;
            if (m_allowReversal) {
                const double endDistance = std::sqrt(endSquared);
                if (endDistance <= startDistance) {
                    distance = endDistance;
                    reversed = true;
                }
            }
            if (distance < double(best)) {
                chosen = k;
                chosenReversed = reversed;
                best = std::int64_t(distance); // truncation toward zero
                bestSquaredBound = squaredBound(best);
            }
        }
        if (chosen == NoSlot) {
            // Nothing below the bound (far away or undefined points): take the
            // first remaining outline as it is.
            chosen = firstAliveSlot();
            chosenReversed = false;
        }
        take(chosen, chosenReversed, order);
    }

    static double squaredBound(std::int64_t best)
    {
        // A little above best^2, so rounding never hides a winning candidate.
        const double b = double(best);
        return b * b * (1 + 1e-9) + 1e-9;
    }

    std::size_t firstAliveSlot() const
    {
        for (std::size_t k = 0; k < m_alive.size(); ++k) {
            if (m_alive[k])
                return k;
        }
        return 0;
    }

    void compact()
    {
        std::size_t out = 0;
        for (std::size_t k = 0; k < m_index.size(); ++k) {
            if (!m_alive[k])
                continue;
            m_index[out] = m_index[k];
            m_sx[out] = m_sx[k];
            m_sy[out] = m_sy[k];
            m_ex[out] = m_ex[k];
            m_ey[out] = m_ey[k];
            m_alive[out] = 1;
            ++out;
        }
        m_index.resize(out);
        m_sx.resize(out);
        m_sy.resize(out);
        m_ex.resize(out);
        m_ey.resize(out);
        m_alive.resize(out);
    }

    const std::int64_t m_initialBound;
    const bool m_allowReversal;
    std::vector<int> m_index;
    std::vector<double> m_sx, m_sy, m_ex, m_ey;
    std::vector<char> m_alive;
    std::size_t m_live = 0;
    double m_currentX = 0;
    double m_currentY = 0;
};

// The endpoints of the outlines still to be ordered, in a k-d tree of small
// buckets. Every subtree knows its box, how many of its points are still
// live and the earliest outline among them, so searches skip what is empty,
// too far or too late in the list.
class EndpointTree
{
public:
    // `alive` is shared with the caller: an outline's points are live while
    // its entry is non-zero; remove() is called after it is cleared.
    EndpointTree(const std::vector<OutlineEnds> &outlines, bool withEnds, const std::vector<char> &alive)
        : m_alive(alive)
    {
        for (std::size_t slot = 0; slot < outlines.size(); ++slot) {
            const QPointF start = outlines[slot].start;
            const QPointF end = outlines[slot].end;
            // An outline whose start is undefined is never nearest, even by
            // its end; one whose start is infinitely far may still be near
            // by its end.
            if (std::isnan(start.x()) || std::isnan(start.y()))
                continue;
            if (std::isfinite(start.x()) && std::isfinite(start.y()))
                m_points.push_back({start.x(), start.y(), slot});
            if (withEnds && std::isfinite(end.x()) && std::isfinite(end.y()))
                m_points.push_back({end.x(), end.y(), slot});
        }
        if (m_points.empty())
            return;
        m_nodes.reserve(2 * (m_points.size() / LeafSize + 1));
        build(0, int(m_points.size()), -1);
        m_leafOfSlot.assign(outlines.size(), {-1, -1});
        for (int node = 0; node < int(m_nodes.size()); ++node) {
            if (m_nodes[std::size_t(node)].left >= 0)
                continue;
            for (int i = m_nodes[std::size_t(node)].lo; i < m_nodes[std::size_t(node)].hi; ++i) {
                auto &leaves = m_leafOfSlot[m_points[std::size_t(i)].slot];
                if (leaves.first < 0)
                    leaves.first = node;
                else if (leaves.first != node)
                    leaves.second = node;
            }
        }
    }

    void remove(std::size_t slot)
    {
        if (slot >= m_leafOfSlot.size())
            return;
        const auto leaves = m_leafOfSlot[slot];
        for (int leaf : {leaves.first, leaves.second}) {
            if (leaf < 0)
                continue;
            recountLeaf(m_nodes[std::size_t(leaf)]);
            for (int node = m_nodes[std::size_t(leaf)].parent; node >= 0; node = m_nodes[std::size_t(node)].parent)
                recountInner(m_nodes[std::size_t(node)]);
        }
    }

    // The smallest distance from (x, y) to a live point; infinity when none.
    double nearest(double x, double y)
    {
        double best = std::numeric_limits<double>::infinity();
        if (m_nodes.empty())
            return best;
        m_stack.clear();
        m_stack.push_back(0);
        while (!m_stack.empty()) {
            const Node &node = m_nodes[std::size_t(m_stack.back())];
            m_stack.pop_back();
            if (node.live == 0 || !(boxDistance(node, x, y) < best))
                continue;
            if (node.left < 0) {
                for (int i = node.lo; i < node.hi; ++i) {
                    const Point &p = m_points[std::size_t(i)];
                    if (!m_alive[p.slot])
                        continue;
                    const double d = distanceBetween(p.x, p.y, x, y);
                    if (d < best)
                        best = d;
                }
                continue;
            }
            // The nearer child is searched first: it usually settles the answer.
            pushChildren(node, boxDistance(m_nodes[std::size_t(node.left)], x, y)
                                   <= boxDistance(m_nodes[std::size_t(node.right)], x, y));
        }
        return best;
    }

    // The earliest outline with a live point closer to (x, y) than `limit`.
    std::size_t firstWithin(double x, double y, double limit)
    {
        std::size_t found = NoSlot;
        if (m_nodes.empty())
            return found;
        m_stack.clear();
        m_stack.push_back(0);
        while (!m_stack.empty()) {
            const Node &node = m_nodes[std::size_t(m_stack.back())];
            m_stack.pop_back();
            if (node.live == 0 || node.firstSlot >= found || !(boxDistance(node, x, y) < limit))
                continue;
            if (node.left < 0) {
                for (int i = node.lo; i < node.hi; ++i) {
                    const Point &p = m_points[std::size_t(i)];
                    if (m_alive[p.slot] && p.slot < found && distanceBetween(p.x, p.y, x, y) < limit)
                        found = p.slot;
                }
                continue;
            }
            // The child holding the earlier outline is searched first.
            pushChildren(node, m_nodes[std::size_t(node.left)].firstSlot
                                   <= m_nodes[std::size_t(node.right)].firstSlot);
        }
        return found;
    }

private:
    static constexpr int LeafSize = 8;

    struct Point
    {
        double x, y;
        std::size_t slot;
    };

    struct Node
    {
        int lo, hi; // its points, m_points[lo, hi)
        int left = -1, right = -1, parent = -1;
        double minX, minY, maxX, maxY;
        int live = 0;
        std::size_t firstSlot = NoSlot;
    };

    // No more than the distance to any point in the box, as distanceBetween
    // computes it: rounded differences only grow as a point moves away.
    static double boxDistance(const Node &node, double x, double y)
    {
        const double gapX = x < node.minX ? node.minX - x : (x > node.maxX ? x - node.maxX : 0.0);
        const double gapY = y < node.minY ? node.minY - y : (y > node.maxY ? y - node.maxY : 0.0);
        return std::sqrt(gapX * gapX + gapY * gapY);
    }

    // Queues both children of an inner node, the one to search first on top.
    void pushChildren(const Node &node, bool leftFirst)
    {
        m_stack.push_back(leftFirst ? node.right : node.left);
        m_stack.push_back(leftFirst ? node.left : node.right);
    }

    int build(int lo, int hi, int parent)
    {
        const int index = int(m_nodes.size());
        m_nodes.push_back(Node{});
        Node node;
        node.lo = lo;
        node.hi = hi;
        node.parent = parent;
        node.minX = node.maxX = m_points[std::size_t(lo)].x;
        node.minY = node.maxY = m_points[std::size_t(lo)].y;
        for (int i = lo + 1; i < hi; ++i) {
            const Point &p = m_points[std::size_t(i)];
            node.minX = std::min(node.minX, p.x);
            node.maxX = std::max(node.maxX, p.x);
            node.minY = std::min(node.minY, p.y);
            node.maxY = std::max(node.maxY, p.y);
        }
        if (hi - lo > LeafSize) {
            // Split at the median of the wider side; the depth stays near
            // log2 of the count whatever the coordinates.
            const bool alongX = node.maxX - node.minX >= node.maxY - node.minY;
            const int middle = lo + (hi - lo) / 2;
            std::nth_element(m_points.begin() + lo, m_points.begin() + middle, m_points.begin() + hi,
                             [alongX](const Point &a, const Point &b) { return alongX ? a.x < b.x : a.y < b.y; });
            node.left = build(lo, middle, index);
            node.right = build(middle, hi, index);
        }
        m_nodes[std::size_t(index)] = node;
        if (node.left < 0)
            recountLeaf(m_nodes[std::size_t(index)]);
        else
            recountInner(m_nodes[std::size_t(index)]);
        return index;
    }

    void recountLeaf(Node &leaf) const
    {
        leaf.live = 0;
        leaf.firstSlot = NoSlot;
        for (int i = leaf.lo; i < leaf.hi; ++i) {
            const std::size_t slot = m_points[std::size_t(i)].slot;
            if (m_alive[slot]) {
                ++leaf.live;
                leaf.firstSlot = std::min(leaf.firstSlot, slot);
            }
        }
    }

    void recountInner(Node &node) const
    {
        const Node &left = m_nodes[std::size_t(node.left)];
        const Node &right = m_nodes[std::size_t(node.right)];
        node.live = left.live + right.live;
        node.firstSlot = std::min(left.firstSlot, right.firstSlot);
    }

    const std::vector<char> &m_alive;
    std::vector<Point> m_points;
    std::vector<Node> m_nodes;
    std::vector<std::pair<int, int>> m_leafOfSlot; // the leaves holding an outline's points
    std::vector<int> m_stack;
};

// The scan's order, found through the endpoint tree. The scan keeps the first
// outline (in list order) whose distance falls below the whole part of the
// best so far; what it ends with is the earliest outline whose distance has
// the smallest whole part of all. So: find the nearest distance d, then the
// earliest outline closer than floor(d) + 1.
class IndexedOrder
{
public:
    IndexedOrder(const std::vector<OutlineEnds> &outlines, std::int64_t bound, bool allowReversal)
        : m_outlines(outlines)
        , m_bound(bound)
        , m_allowReversal(allowReversal)
        , m_alive(outlines.size(), 1)
        , m_tree(outlines, allowReversal, m_alive)
    {
    }

    std::vector<NearestPick> run(int first)
    {
        std::vector<NearestPick> order;
        order.reserve(m_outlines.size());
        if (m_outlines.empty())
            return order;
        std::size_t live = m_outlines.size();
        std::size_t slot = std::size_t(first);
        bool reversed = false;
        for (;;) {
            order.push_back({int(slot), reversed});
            const QPointF at = reversed ? m_outlines[slot].start : m_outlines[slot].end;
            m_alive[slot] = 0;
            m_tree.remove(slot);
            if (--live == 0)
                break;
            reversed = false;
            slot = NoSlot;
            if (std::isfinite(at.x()) && std::isfinite(at.y())) {
                const double nearest = m_tree.nearest(at.x(), at.y());
                if (nearest < double(m_bound)) {
                    const double limit = double(std::int64_t(nearest)) + 1;
                    slot = m_tree.firstWithin(at.x(), at.y(), limit);
                    if (slot != NoSlot && m_allowReversal) {
                        const OutlineEnds &ends = m_outlines[slot];
                        const double toStart = distanceBetween(ends.start.x(), ends.start.y(), at.x(), at.y());
                        const double toEnd = distanceBetween(ends.end.x(), ends.end.y(), at.x(), at.y());
                        reversed = toEnd <= toStart;
                    }
                }
            }
            if (slot == NoSlot) {
                // Nothing below the bound (far away or undefined points): the
                // first remaining outline, as it is.
                while (!m_alive[m_firstAlive])
                    ++m_firstAlive;
                slot = m_firstAlive;
            }
        }
        return order;
    }

private:
    const std::vector<OutlineEnds> &m_outlines;
    const std::int64_t m_bound;
    const bool m_allowReversal;
    std::vector<char> m_alive;
    EndpointTree m_tree;
    std::size_t m_firstAlive = 0;
};

} // namespace

std::vector<NearestPick> orderByNearest(const std::vector<OutlineEnds> &outlines, std::int64_t bound,
                                        bool allowReversal, int first, NearestSearch search)
{
    if (outlines.empty())
        return {};
    if (first < 0 || std::size_t(first) >= outlines.size())
        first = 0;
    if (search == NearestSearch::Scan)
        return ScanOrder(outlines, bound, allowReversal).run(first);
    return IndexedOrder(outlines, bound, allowReversal).run(first);
}
