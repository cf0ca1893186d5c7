// Frame time of the G-code preview for a job of a million records: one
// repaint of a 1000 x 700 view after a zoom step or a pan, at several zoom
// levels (wheel steps in from the fitted view, under the view's centre).
// A frame is the whole viewport painted into an image, as after a zoom; a
// real pan repaints only the strip scrolled in, so its figure is an upper
// bound.
#include "gcode/gcodebuffer.h"
#include "preview/gcodeview.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// An engraving-like job: 1000 rows of 999 cuts of varying power over 100 mm,
// each row reached by a rapid move.
QList<GCodeBuffer> millionRecordJob()
{
    QList<GCodeBuffer> job;
    job.reserve(1000 * 1000);
    auto record = [](double g, double x, double y, double s) {
        GCodeBuffer r;
        r.setG(g);
        r.setX(x);
        r.setY(y);
        if (s != -1)
            r.setS(s);
        return r;
    };
    for (int row = 0; row < 1000; ++row) {
        const double y = row * 0.1;
        job.append(record(0, 0, y, -1));
        for (int column = 1; column < 1000; ++column)
            job.append(record(1, column * 0.1, y, (row * 7 + column * 13) % 1000));
    }
    return job;
}

struct Preview
{
    QList<GCodeBuffer> job = millionRecordJob();
    GcodeView view{nullptr, 1000};
    QImage frame{1000, 700, QImage::Format_ARGB32_Premultiplied};

    void paintFrame()
    {
        view.viewport()->render(&frame);
    }

    Preview()
    {
        view.resize(1000, 700);
        view.show();
        QList<GCodeBuffer *> pointers;
        pointers.reserve(job.size());
        for (GCodeBuffer &r : job)
            pointers.append(&r);
        QElapsedTimer timer;
        timer.start();
        const std::clock_t cpu = std::clock();
        view.gcodeBuffer2Path(pointers);
        paintFrame();
        std::fprintf(stderr, "build and first frame: %lld ms wall, %.0f ms processor\n", timer.elapsed(),
                     double(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC);
    }
};

Preview *preview = nullptr;

void fitAndZoom(int steps)
{
    GcodeView &view = preview->view;
    // Back to the fitted view, then zoom in about the centre of the drawing.
    view.resetTransform();
    const QRectF bounds = view.scene()->itemsBoundingRect();
    const double ratio = std::max(bounds.width() / view.width(), bounds.height() / view.height());
    view.scale(1 / ratio, 1 / ratio);
    view.centerOn(bounds.center());
    for (int i = 0; i < steps; ++i)
        view.scale(GcodeView::zoomStep, GcodeView::zoomStep);
    view.centerOn(bounds.center());
    preview->paintFrame();
}

void BM_PreviewZoomFrame(benchmark::State &state)
{
    fitAndZoom(int(state.range(0)));
    GcodeView &view = preview->view;
    bool in = true;
    for (auto _ : state) {
        const double factor = in ? GcodeView::zoomStep : 1 / GcodeView::zoomStep;
        view.scale(factor, factor);
        preview->paintFrame();
        in = !in;
    }
}
BENCHMARK(BM_PreviewZoomFrame)->Arg(0)->Arg(4)->Arg(6)->Arg(7)->Arg(8)->Arg(10)->Arg(12)->Arg(13)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_PreviewPanFrame(benchmark::State &state)
{
    fitAndZoom(int(state.range(0)));
    GcodeView &view = preview->view;
    int step = 40;
    for (auto _ : state) {
        view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->value() + step);
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->value() + step / 2);
        preview->paintFrame();
        step = -step;
    }
}
BENCHMARK(BM_PreviewPanFrame)->Arg(0)->Arg(4)->Arg(6)->Arg(7)->Arg(8)->Arg(10)->Arg(12)->Arg(13)->Arg(16)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    Preview shared;
    preview = &shared;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
