// Ordering, flattening and emission of vector outlines.
//
//   build/bin/bench_vectorpaths --benchmark_filter=Order
//
// Layouts: "scattered" places one outline per grid cell; "nested" places four
// concentric rings per cell. Outlines are shuffled so the ordering has work.

#include "gcode/pathgeometry.h"
#include "gcode/pathorder.h"
#include "gcode/polygonclip.h"
#include "gcode/vectoremit.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

// Benchmarks for the containment ordering, nearest-start ordering, curve flattening and G-code
// emission of outlines. makeOutlines builds the same shuffled rings on every run. makeNodes wraps
// them in PathTreeNodes owned by a vector, with a pointer list that feeds the ordering. The
// ordering benchmarks build and destroy those nodes while timing is paused, so only the ordering
// and the reading of the tree are measured. Arguments pick the outline count, the layout and the
// containment check or search mode.
enum Layout { Scattered = 0, Nested = 1 };

// Rings are flattened with pathSwitch at 15.0, the same setting BM_Flatten measures, so the
// ordering works on the shapes that function produces.
QPainterPath ring(QPointF centre, double radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return pathSwitch(path, 15.0);
}

QList<QPainterPath> makeOutlines(int count, Layout layout)
{
    // Fixed seeds here and in the shuffle give every run and every argument set the same outlines,
    // so timings compare.
    QRandomGenerator random(12345);
    const int perCell = layout == Nested ? 4 : 1;
    // Ceiling division: 1000 nested outlines need 250 cells, while 1001 need 251 and the last cell
    // holds a single ring.
    const int cells = (count + perCell - 1) / perCell;
    // The grid is near square: 250 cells gives ceil(15.81) = 16 columns. At a 100 spacing, radii
    // of at most 45 plus up to 5 of jitter keep rings in different cells apart (45 + 45 + 5 <
    // 100).
    const int columns = int(std::ceil(std::sqrt(double(cells))));
    QList<QPainterPath> paths;
    for (int cell = 0; cell < cells; ++cell) {
        const QPointF centre((cell % columns) * 100.0 + random.bounded(5.0),
                             (cell / columns) * 100.0 + random.bounded(5.0));
        // Radii of 45, 35, 25 and 15, each minus up to 3, keep every ring inside the one before
        // with a gap of at least 7. The size check stops the last cell once count outlines exist.
        for (int k = 0; k < perCell && paths.size() < count; ++k)
            paths << ring(centre, 45.0 - 10.0 * k - random.bounded(3.0));
    }
    std::shuffle(paths.begin(), paths.end(), std::mt19937(7));
    return paths;
}

// The returned vector owns the nodes. The list holds only borrowed pointers into it, so it is
// valid only while that vector lives; the list is cleared first so it never keeps pointers from an
// earlier call.
std::vector<std::unique_ptr<PathTreeNode>> makeNodes(const QList<QPainterPath> &paths,
                                                     QList<PathTreeNode *> &list)
{
    std::vector<std::unique_ptr<PathTreeNode>> owned;
    list.clear();
    for (const QPainterPath &path : paths) {
        owned.push_back(std::make_unique<PathTreeNode>());
        owned.back()->path = path;
        list.append(owned.back().get());
    }
    return owned;
}

// Containment tree, ordering of every level and reading order: what job
// generation runs on its stroked outlines.
void BM_OrderOutlines(benchmark::State &state)
{
    const int count = int(state.range(0));
    const auto layout = Layout(state.range(1));
    const auto check = state.range(2) == 0 ? ContainmentCheck::BoundingBoxFirst
                                           : ContainmentCheck::ExactOnly;
    const QList<QPainterPath> paths = makeOutlines(count, layout);
    for (auto _ : state) {
        state.PauseTiming();
        QList<PathTreeNode *> list;
        auto owned = makeNodes(paths, list);
        state.ResumeTiming();
        // The roots point into owned, so the ordering and readPathTree must finish before owned is
        // cleared below.
        const QList<PathTreeNode *> roots = sortThePathContainmentRelationshipList(list, check);
        benchmark::DoNotOptimize(readPathTree(roots));
        state.PauseTiming();
        // Destroying the nodes is kept out of the timing, just as building them is.
        owned.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetLabel(std::string(layout == Nested ? "nested" : "scattered")
                   + (check == ContainmentCheck::BoundingBoxFirst ? ", box first" : ", exact only"));
}

void orderArguments(benchmark::internal::Benchmark *b)
{
    // 3 counts × 2 layouts × 2 checks gives 12 registered runs.
    for (int count : {1000, 5000, 20000})
        for (int layout : {Scattered, Nested})
            for (int check : {0, 1})
                b->Args({count, layout, check});
}
BENCHMARK(BM_OrderOutlines)->Apply(orderArguments)->Unit(benchmark::kMillisecond);

// The passes of an offset fill: one chain of nested rings of many points,
// every ring inside all the rings before it. Argument: the number of rings.
void BM_OrderOffsetPasses(benchmark::State &state)
{
    const int rings = int(state.range(0));
    const auto check = state.range(1) == 0 ? ContainmentCheck::BoundingBoxFirst
                                           : ContainmentCheck::ExactOnly;
    QPainterPath disc;
    disc.addEllipse(QPointF(0, 0), 100, 100);
    // The ring spacing is 100 / rings, e.g. 25 rings gives a 4.0 step. The number of passes
    // returned can differ from the argument, so the label and item count use passes.size().
    const QList<QPainterPath> passes =
        concentricPasses(pathSwitch(disc, 0.5), 100.0 / rings, AreaFillRule::NonZero, 1 << 22);
    // Points are counted once, outside the timed loop, only for the label.
    qint64 points = 0;
    for (const QPainterPath &pass : passes)
        points += pass.elementCount();
    for (auto _ : state) {
        state.PauseTiming();
        QList<PathTreeNode *> list;
        auto owned = makeNodes(passes, list);
        state.ResumeTiming();
        benchmark::DoNotOptimize(readPathTree(sortThePathContainmentRelationshipList(list, check)));
        state.PauseTiming();
        owned.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * passes.size());
    state.SetLabel(std::to_string(passes.size()) + " rings, " + std::to_string(points) + " points"
                   + (check == ContainmentCheck::BoundingBoxFirst ? ", box first" : ", exact only"));
}
BENCHMARK(BM_OrderOffsetPasses)
    ->Args({25, 0})
    ->Args({100, 0})
    ->Args({400, 0})
    ->Args({25, 1})
    ->Args({100, 1})
    ->Args({400, 1})
    ->Unit(benchmark::kMillisecond);

// Plain nearest-start ordering (no containment), through the endpoint index
// or by scanning every outline at every pick.
void BM_SortThePath(benchmark::State &state)
{
    const int count = int(state.range(0));
    const auto search = state.range(1) == 0 ? NearestSearch::Indexed : NearestSearch::Scan;
    const QList<QPainterPath> paths = makeOutlines(count, Scattered);
    for (auto _ : state)
        benchmark::DoNotOptimize(sortThePath(paths, search));
    state.SetItemsProcessed(state.iterations() * count);
    state.SetLabel(search == NearestSearch::Indexed ? "indexed" : "scan");
}
BENCHMARK(BM_SortThePath)
    ->Args({1000, 0})
    ->Args({5000, 0})
    ->Args({20000, 0})
    ->Args({100000, 0})
    ->Args({1000, 1})
    ->Args({5000, 1})
    ->Args({20000, 1})
    ->Unit(benchmark::kMillisecond);

// Flattening of outlines with curves: a circle and a rounded rectangle.
void BM_Flatten(benchmark::State &state)
{
    QList<QPainterPath> paths;
    for (int i = 0; i < 1000; ++i) {
        QPainterPath path;
        // Even indices give ellipses whose horizontal radius cycles from 40 to 89; odd indices
        // give rounded rectangles, so both kinds of curve are flattened.
        if (i % 2 == 0)
            path.addEllipse(QPointF(i, i), 40 + i % 50, 30);
        else
            path.addRoundedRect(QRectF(i, 0, 200, 120), 20, 20);
        paths << path;
    }
    for (auto _ : state) {
        for (const QPainterPath &path : paths)
            benchmark::DoNotOptimize(pathSwitch(path, 15.0));
    }
    state.SetItemsProcessed(state.iterations() * paths.size());
}
BENCHMARK(BM_Flatten)->Unit(benchmark::kMillisecond);

// Emission of flattened circles (about 40 points each) with backlash.
void BM_Emit(benchmark::State &state)
{
    const QList<QPainterPath> paths = makeOutlines(int(state.range(0)), Scattered);
    QList<double> percent, backlash;
    for (int i = 0; i < paths.size(); ++i) {
        // Values cycle from 50 to 99, and one list is passed for both percentage arguments, just
        // as one backlash list of 0.1 values fills both backlash arguments.
        percent << 50 + i % 50;
        backlash << 0.1;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(path2GcodeBufferIncrement(paths, 0.08f, 2400, 1000, percent,
                                                           percent, backlash, backlash));
    state.SetItemsProcessed(state.iterations() * paths.size());
}
BENCHMARK(BM_Emit)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
