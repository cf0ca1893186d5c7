#pragma once

#include <QPainterPath>
#include <QPointF>

#include <vector>

// The edges of a flattened outline (moves and lines only) in a tree of boxes,
// so that two outlines can be checked for edges that meet without comparing
// every edge of one with every edge of the other.
class EdgeTree
{
public:
    struct Edge
    {
        QPointF from, to;
    };
    struct Box
    {
        double left, top, right, bottom;
        int begin, end;  // edges[begin, end)
        int firstChild;  // the two children are boxes[firstChild] and the next; -1 for a leaf
    };

    void build(std::vector<Edge> edges);
    bool isEmpty() const { return m_boxes.empty(); }
    const std::vector<Edge> &edges() const { return m_edges; }
    const std::vector<Box> &boxes() const { return m_boxes; }

private:
    std::vector<Edge> m_edges;
    std::vector<Box> m_boxes;
};

// What the quick containment test needs of an outline, read once so that it
// can be tested against many outlines. Its edges are put in a tree the first
// time they are asked for: most outlines are settled by their start points.
class FlatOutline
{
public:
    explicit FlatOutline(const QPainterPath &path);

    // False for outlines the quick test leaves to QPainterPath::contains:
    // curves, undefined coordinates, and paths of five elements or fewer
    // (QPainterPath::contains treats a rectangle by a rule of its own).
    bool quickTestable() const { return m_quickTestable; }
    const std::vector<QPointF> &subpathStarts() const { return m_subpathStarts; }
    double magnitude() const { return m_magnitude; } // largest absolute coordinate
    int elementCount() const { return m_elementCount; }
    // The closing edge of every subpath included: the fill closes it.
    const EdgeTree &edges() const;

private:
    mutable QPainterPath m_path; // dropped once the edges are built
    std::vector<QPointF> m_subpathStarts;
    double m_magnitude = 0;
    int m_elementCount = 0;
    bool m_quickTestable = false;
    mutable bool m_edgesBuilt = false;
    mutable EdgeTree m_edges;
};

enum class ContainmentVerdict {
    Inside,
    Outside,
    // Edges touch or come very close, or an outline is not quick-testable:
    // QPainterPath::contains decides.
    Undecided,
};

// Decides "does this outline contain that one" with the answer of
// QPainterPath::contains wherever the two outlines keep clear of each other,
// without its cost: that test looks for crossings between the edges of both
// outlines from scratch on every call, which makes nested rings (the passes
// of an offset fill) cost minutes.
//
// The verdicts agree with QPainterPath::contains:
// - Outside when a subpath of the inner outline starts outside the outer one
//   (QPainterPath::contains asks the same of every start point);
// - Inside when every start is inside and no edge of the inner outline comes
//   within a small distance of an edge of the outer one (so no crossing can
//   be found there either).
class OutlineContainment
{
public:
    // `flat` is FlatOutline(outer); both must outlive this object.
    OutlineContainment(const QPainterPath &outer, const FlatOutline &flat);

    ContainmentVerdict classify(const FlatOutline &inner) const;

private:
    bool keepsClearOf(const FlatOutline &inner, double clearance) const;

    const QPainterPath &m_outer;
    const FlatOutline &m_flat;
};
