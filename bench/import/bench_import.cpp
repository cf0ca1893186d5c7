// Import time of the largest shared DXF drawing and PLT plot and of a
// 20-megapixel photo, from the bytes to outlines (cores) and from the file
// to the design (scene, with the canvas items built). Each benchmark reports
// the peak resident size of the process as a counter; run one at a time
// (--benchmark_filter=...) for a peak that belongs to that case alone.
#include "canvas/domtreeview.h"
#include "canvas/scene.h"
#include "canvas/svgview.h"
#include "import/dxfimport.h"
#include "import/pictureimport.h"
#include "import/pltimport.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>

#include <sys/resource.h>

namespace {

QString dataFile(const char *name)
{
    return QStringLiteral(SCRIBO_SOURCE_DIR "/tests/data/") + QLatin1String(name);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// A photo-like 5472 x 3648 picture (20 megapixels): gradients, shapes and
// noise, so that it compresses like a photograph and not like a flat fill.
// Made once and kept in the temporary folder, so that later runs measure
// the import alone.
QString photo(const char *format)
{
    QDir().mkpath(QDir::tempPath() + QStringLiteral("/scribo-bench-import"));
    const QString path = QDir::tempPath() + QStringLiteral("/scribo-bench-import/photo.") + QLatin1String(format);
    if (QFile::exists(path))
        return path;
    QImage image(5472, 3648, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 5472, 3648);
    gradient.setColorAt(0, QColor(30, 60, 120));
    gradient.setColorAt(1, QColor(220, 180, 90));
    painter.fillRect(image.rect(), gradient);
    QRandomGenerator random(7);
    for (int i = 0; i < 400; ++i) {
        painter.setBrush(QColor::fromRgb(random.bounded(256), random.bounded(256), random.bounded(256)));
        painter.drawEllipse(QPointF(random.bounded(5472), random.bounded(3648)), random.bounded(400),
                            random.bounded(400));
    }
    painter.end();
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int n = int(random.bounded(24)) - 12;
            const QRgb p = line[x];
            line[x] = qRgb(qBound(0, qRed(p) + n, 255), qBound(0, qGreen(p) + n, 255), qBound(0, qBlue(p) + n, 255));
        }
    }
    QImageWriter writer(path, format);
    writer.setQuality(90);
    writer.write(image);
    return path;
}

void BM_DxfCore(benchmark::State &state)
{
    const QByteArray bytes = readAll(dataFile("ezdxf__mtext_complex_inline_codes.dxf"));
    for (auto _ : state) {
        const ImportResult result = readDxf(bytes);
        benchmark::DoNotOptimize(result.elements.size());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["peak_rss_MB"] = peakMegabytes();
}
BENCHMARK(BM_DxfCore)->Unit(benchmark::kMillisecond);

void BM_PltCore(benchmark::State &state)
{
    const QByteArray bytes = readAll(dataFile("hp2xx__inter.hp"));
    for (auto _ : state) {
        const ImportResult result = readPlt(bytes);
        benchmark::DoNotOptimize(result.elements.size());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["peak_rss_MB"] = peakMegabytes();
}
BENCHMARK(BM_PltCore)->Unit(benchmark::kMillisecond);

void BM_PictureCore(benchmark::State &state, const char *format)
{
    const QByteArray bytes = readAll(photo(format));
    for (auto _ : state) {
        const PreparedPicture picture = preparePicture(bytes, format);
        benchmark::DoNotOptimize(picture.data.size());
    }
    state.counters["file_MB"] = bytes.size() / 1048576.0;
    state.counters["peak_rss_MB"] = peakMegabytes();
}
BENCHMARK_CAPTURE(BM_PictureCore, jpeg20MP, "jpg")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_PictureCore, bmp20MP, "bmp")->Unit(benchmark::kMillisecond)->Iterations(3);

// From the file to a selected element with its canvas item, one undo step.
void BM_SceneImport(benchmark::State &state, const QString &file)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<SVGView>();
        {
            DomTreeView walk(QSize(256, 256));
            walk.setView(view.get());
            walk.expandAll();
        }
        state.ResumeTiming();
        const Scene::ImportOutcome outcome = view->getScene()->importFile(file);
        if (!outcome.added) {
            state.SkipWithError(qPrintable(outcome.message));
            break;
        }
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
    state.counters["peak_rss_MB"] = peakMegabytes();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("BM_SceneImport/dxf", BM_SceneImport,
                                 dataFile("ezdxf__mtext_complex_inline_codes.dxf"))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_SceneImport/plt", BM_SceneImport, dataFile("hp2xx__inter.hp"))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_SceneImport/jpeg20MP", BM_SceneImport, photo("jpg"))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("BM_SceneImport/bmp20MP", BM_SceneImport, photo("bmp"))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
