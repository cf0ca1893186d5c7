// Editing a selection of 10 000 items: rubber-band selection, a move, an
// alignment, undo, redo and deselection, each timed on its own.
#include "canvas/domtreeview.h"
#include "canvas/scene.h"
#include "canvas/svgview.h"
#include "canvas/undo.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QPainterPath>
#include <QTemporaryDir>

#include <memory>

namespace {

// Owns what the editing benchmarks share. Members are destroyed in reverse order, so the tree and
// the view go before the temporary directory that holds the file they loaded.
struct Design {
    QTemporaryDir dir;
    std::unique_ptr<SVGView> view;
    std::unique_ptr<DomTreeView> tree;
};

// Built once in main before any benchmark runs and deleted after all of them. Every benchmark
// therefore edits the same loaded design, and each iteration must leave it as it found it.
Design *design = nullptr;

// `count` small rectangles on a grid in one layer, walked as the window does.
void makeDesign(int count)
{
    design = new Design;
    const QString path = design->dir.path() + QStringLiteral("/rects.svg");
    QByteArray text = "<svg xmlns='http://www.w3.org/2000/svg' width='1875' height='1875'><g>\n";
    for (int i = 0; i < count; ++i) {
        // Items fill rows of 100 at an 18-unit pitch, and past 10 000 the grid repeats 3 units
        // lower. For example, item 10 123 lands at x 414 (23 × 18) and y 21 (row 1 × 18 + 3).
        const int x = i % 100 * 18;
        const int y = i / 100 % 100 * 18 + i / 10000 * 3;
        text += "<rect x='" + QByteArray::number(x) + "' y='" + QByteArray::number(y)
            + "' width='10' height='10' style='fill:none;stroke:#000000'/>\n";
    }
    text += "</g></svg>\n";
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
    file.close();
    design->view = std::make_unique<SVGView>();
    design->tree = std::make_unique<DomTreeView>(QSize(256, 256));
    design->view->load(path);
    design->tree->setView(design->view.get());
    design->tree->expandAll();
}

Scene *scene()
{
    return design->view->getScene();
}

// What the rubber band does on release: select what it touches, then the
// scene reports the selection (frame, merged values).
void rubberBand()
{
    QPainterPath area;
    // The band runs from -10 to 1890 on both axes, so it touches every rectangle of the grid,
    // whose farthest corner lies just under 1800.
    area.addRect(QRectF(-10, -10, 1900, 1900));
    scene()->setSelectionArea(area, Qt::IntersectsItemShape);
}

enum class Step { Select, Move, Align, Undo, Redo, Deselect };

void runStep(benchmark::State &state, Step measured)
{
    for (auto _ : state) {
        // Any selection left over is dropped untimed, so the rubber band always starts with
        // nothing selected.
        state.PauseTiming();
        scene()->clearSelectionQuietly();
        state.ResumeTiming();
        if (measured == Step::Select)
            rubberBand();
        // Only the step named by `measured` runs between a ResumeTiming and a PauseTiming. Every
        // other step still runs, untimed, so the measured step sees the same state it would in the
        // full sequence.
        state.PauseTiming();
        if (measured != Step::Select)
            rubberBand();
        if (measured == Step::Move)
            state.ResumeTiming();
        scene()->nudge(12.5, 0);
        if (measured == Step::Move)
            state.PauseTiming();
        if (measured == Step::Align)
            state.ResumeTiming();
        scene()->alignLeft();
        if (measured == Step::Align)
            state.PauseTiming();
        if (measured == Step::Undo)
            state.ResumeTiming();
        design->view->undo();
        if (measured == Step::Undo)
            state.PauseTiming();
        if (measured == Step::Redo)
            state.ResumeTiming();
        design->view->redo();
        if (measured == Step::Redo)
            state.PauseTiming();
        if (measured == Step::Deselect)
            state.ResumeTiming();
        scene()->clearUpSelected();
        if (measured == Step::Deselect)
            state.PauseTiming();
        // Back to the design as loaded.
        design->view->undo();
        // This undo and the one above pair with the two edits still applied after the redo, the
        // move and the alignment, so the next iteration starts from the loaded design. This count
        // has to follow any change to which of the steps record undo.
        design->view->undo();
        // The loop has to reach its next round with the timer running, so the pause taken above
        // ends here.
        state.ResumeTiming();
    }
    // Read once, after all iterations, from whatever the scene holds then.
    state.counters["items"] = double(scene()->items().size());
}

void BM_RubberBandSelect(benchmark::State &state) { runStep(state, Step::Select); }
void BM_Move(benchmark::State &state) { runStep(state, Step::Move); }
void BM_AlignLeft(benchmark::State &state) { runStep(state, Step::Align); }
void BM_Undo(benchmark::State &state) { runStep(state, Step::Undo); }
void BM_Redo(benchmark::State &state) { runStep(state, Step::Redo); }
void BM_Deselect(benchmark::State &state) { runStep(state, Step::Deselect); }

// A fixed three iterations, because each one runs the whole sequence from select to undo on every
// item.
BENCHMARK(BM_RubberBandSelect)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Move)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AlignLeft)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Undo)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Redo)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Deselect)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Every Qt message is dropped, so the document code's diagnostics stay out of the timings.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // SCRIBO_BENCH_ITEMS=20000 shows how the steps grow with the selection.
    const int count = qEnvironmentVariableIntValue("SCRIBO_BENCH_ITEMS");
    // qEnvironmentVariableIntValue gives 0 when the variable is unset or not a number. That case
    // and negative values both fall back to 10 000.
    makeDesign(count > 0 ? count : 10000);
    // The design is built before the benchmark flags are parsed, so its size comes only from the
    // environment.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    delete design;
    return 0;
}
