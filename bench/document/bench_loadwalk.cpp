// Loading and walking a design of many paths, against QSvgRenderer loading
// and rendering the same file once. Run with --peak-memory=<case> to load one
// case once and print the peak resident size instead.
#include "canvas/domtreeview.h"
#include "canvas/svgview.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Points at main's temporary directory, which lives for the whole run. designFile needs it set
// first.
QTemporaryDir *workDir = nullptr;

// A file of `count` closed paths of five segments each, in one layer.
QString designFile(int count)
{
    const QString path = workDir->path() + QStringLiteral("/paths-%1.svg").arg(count);
    // Each count's file is generated once and reused, so both benchmarks with the same argument
    // read the same file.
    if (QFile::exists(path))
        return path;
    QByteArray text = "<svg xmlns='http://www.w3.org/2000/svg' width='2000' height='2000'><g>\n";
    for (int i = 0; i < count; ++i) {
        const int x = i % 100 * 20;
        // Rows of 100 at a 20-unit pitch wrap after 10 000 paths. With 100 000, each position
        // holds ten overlapping paths; path 10 000 sits at 0,0 like path 0.
        const int y = i / 100 % 100 * 20;
        // After its start point, each path is relative: four lines, then one curve back to the
        // start, closed with z.
        text += "<path d='M " + QByteArray::number(x) + ' ' + QByteArray::number(y) + " l 10 0 l 5 5 l -5 5 l -10 0 "
                "c -3 -3 -3 -7 0 -10 z' style='fill:none;stroke:#000000;stroke-width:0.5'/>\n";
    }
    text += "</g></svg>\n";
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
    return path;
}

void loadAndWalk(const QString &path)
{
    // tree is declared after view, so it is destroyed first. The teardown of both is part of the
    // timed call.
    SVGView view;
    DomTreeView tree(QSize(256, 256));
    view.load(path);
    tree.setView(&view);
    tree.expandAll();
}

void renderWithQt(const QString &path)
{
    QSvgRenderer renderer(path);
    QImage image(1000, 1000, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
}

void BM_LoadAndWalk(benchmark::State &state)
{
    const QString path = designFile(int(state.range(0)));
    for (auto _ : state)
        loadAndWalk(path);
}
BENCHMARK(BM_LoadAndWalk)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_QSvgRendererLoadAndRender(benchmark::State &state)
{
    const QString path = designFile(int(state.range(0)));
    for (auto _ : state)
        renderWithQt(path);
}
BENCHMARK(BM_QSvgRendererLoadAndRender)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same two without the time either takes to tear its work down again.
void BM_LoadAndWalkUntilShown(benchmark::State &state)
{
    const QString path = designFile(int(state.range(0)));
    for (auto _ : state) {
        auto view = std::make_unique<SVGView>();
        auto tree = std::make_unique<DomTreeView>(QSize(256, 256));
        view->load(path);
        tree->setView(view.get());
        tree->expandAll();
        // Teardown runs with the timer paused, tree before view as in loadAndWalk.
        state.PauseTiming();
        tree.reset();
        view.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadAndWalkUntilShown)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_QSvgRendererUntilRendered(benchmark::State &state)
{
    const QString path = designFile(int(state.range(0)));
    for (auto _ : state) {
        auto renderer = std::make_unique<QSvgRenderer>(path);
        QImage image(1000, 1000, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            // The painter's scope closes before the pause, so finishing the painting is timed
            // while destroying the renderer is not.
            QPainter painter(&image);
            renderer->render(&painter);
        }
        state.PauseTiming();
        renderer.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_QSvgRendererUntilRendered)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

long peakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // A line such as "VmHWM:   12345 kB" is cut after its six-character label, trimmed and split
    // on spaces, and the first field gives 12345.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    // Returns -1 when the file cannot be opened or has no such line.
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    // Offscreen is forced whatever the environment says.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    workDir = &dir;
    // Diagnostics of the document code would dominate the timing.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // --peak-memory is handled before benchmark::Initialize sees the arguments, and the first such
    // argument ends the program.
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--peak-memory=", 14) == 0) {
            const QString which = QString::fromLatin1(argv[i] + 14);
            // The count follows the first colon. "qt:100000" renders 100 000 paths with
            // QSvgRenderer. A case without a usable count uses 10 000, and any case not starting
            // with "qt" loads and walks.
            const int count = which.section(':', 1).toInt();
            const QString path = designFile(count > 0 ? count : 10000);
            // The peak before loading already includes startup and writing the file, so it is
            // printed next to the peak after for comparison.
            const long before = peakResidentKb();
            if (which.startsWith(QLatin1String("qt")))
                renderWithQt(path);
            else
                loadAndWalk(path);
            std::printf("%s: VmHWM before %ld kB, after %ld kB\n", argv[i] + 14, before, peakResidentKb());
            return 0;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
