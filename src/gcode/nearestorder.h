#pragma once

#include <QPointF>

#include <cstdint>
#include <vector>

// How the next outline is found when outlines are ordered by nearness.
enum class NearestSearch {
    // Endpoints are kept in a spatial index: each pick looks at the few
    // outlines near the head. Same order as Scan.
    Indexed,
    // Every pick compares every remaining outline: quadratic in the count.
    Scan,
};

// Where an outline starts and ends.
struct OutlineEnds
{
    QPointF start;
    QPointF end;
};

// One outline of an ordering: its position in the list handed in, and
// whether it is entered from its end.
struct NearestPick
{
    int index;
    bool reversed;
};

// Nearest-neighbour order of outlines, starting with `first` (taken forward):
// each next outline is the one whose start (or, with `allowReversal`, either
// end) is nearest the end of the last. Distances are compared in whole units:
// among outlines whose distance has the smallest whole part, the earliest in
// the list wins, and an outline whose two ends are equally far is entered from
// its end. An outline no nearer than `bound`, or whose start is undefined
// (not a number), is never nearest: when nothing is, the first remaining
// outline comes next, forward.
std::vector<NearestPick> orderByNearest(const std::vector<OutlineEnds> &outlines, std::int64_t bound,
                                        bool allowReversal, int first,
                                        NearestSearch search = NearestSearch::Indexed);
