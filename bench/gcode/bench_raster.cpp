// Raster job generation: emission speed in pixels per second and memory per
// emitted record, plus the preparation steps that run before emission.

#include "gcode/bitmaptrace.h"
#include "gcode/rasteremit.h"
#include "gcode/rasterimage.h"
#include "gcode/picturemodes.h"
#include "gcode/rastermatrix.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

QImage fixture(const char *name)
{
    // A file that cannot be read gives a null QImage.
    return QImage(QStringLiteral(SCRIBO_SOURCE_DIR "/tests/data/") + QLatin1String(name));
}

// A photo frame blown up smoothly: grey changes almost every pixel.
const QImage &photo()
{
    // Built on first use, which falls before the timed loops that use it. The smooth scaling to
    // 2000 × 2000 is what makes neighbouring greys differ.
    static const QImage image = fixture("go-image__video-001.gif")
                                    .convertToFormat(QImage::Format_RGB32)
                                    .scaled(2000, 2000, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                    .convertToFormat(QImage::Format_Grayscale8);
    return image;
}

// Line art on white: long white and black runs.
const QImage &lineDrawing()
{
    static const QImage image = [] {
        QImage tux = fixture("x-image__tux.png").scaled(2000, 2000, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QImage flat(tux.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        for (int y = 0; y < tux.height(); ++y) {
            for (int x = 0; x < tux.width(); ++x) {
                const QRgb c = tux.pixel(x, y);
                // Pixels with alpha below 128 become white, so the transparent background turns
                // into long white runs before the grey conversion.
                flat.setPixel(x, y, qAlpha(c) < 128 ? qRgb(255, 255, 255) : c);
            }
        }
        return flat.convertToFormat(QImage::Format_Grayscale8);
    }();
    return image;
}

void emitRaster(benchmark::State &state, const QImage &image, const char *type)
{
    // The scan angle comes from the argument, one per Arg.
    const double angle = double(state.range(0));
    qint64 records = 0;
    double bytesPerRecord = 0;
    for (auto _ : state) {
        // mallinfo2's uordblks counts the bytes held in allocated glibc heap blocks. Read while
        // `result` is still alive, the difference is what the job keeps, and dividing it by the
        // record count gives bytes per record (0 when there are none).
        const size_t before = mallinfo2().uordblks;
        QList<GCodeBuffer> result = image2GcodeBufferIncrement(image, 0.1f, 2.0, QString::fromLatin1(type), 3000,
                                                               1000, 0.05, angle, 1);
        const size_t after = mallinfo2().uordblks;
        records = result.size();
        bytesPerRecord = records ? double(after - before) / double(records) : 0;
        benchmark::DoNotOptimize(result);
    }
    // Items are source pixels: 2000 × 2000 = 4 000 000 per iteration.
    state.SetItemsProcessed(state.iterations() * qint64(image.width()) * image.height());
    state.counters["records"] = double(records);
    state.counters["bytes_per_record"] = bytesPerRecord;
}

void BM_EmitGreyPhoto(benchmark::State &state)
{
    emitRaster(state, photo(), "gray");
}
BENCHMARK(BM_EmitGreyPhoto)->Arg(0)->Arg(30)->Unit(benchmark::kMillisecond);

void BM_EmitBlackWhiteLineDrawing(benchmark::State &state)
{
    emitRaster(state, lineDrawing(), "bw");
}
BENCHMARK(BM_EmitBlackWhiteLineDrawing)->Arg(0)->Arg(30)->Arg(90)->Unit(benchmark::kMillisecond);

QString photoDataUri()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Scaled without a transformation mode to 1000 × 1000, then saved as PNG inside a base64 data
    // URI.
    photo().scaled(1000, 1000).save(&buffer, "png");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

// Instantiated once per preparation function with this signature, so each one appears as its own
// benchmark.
template <QString (*prepare)(QString &, double, double)>
void BM_Prepare(benchmark::State &state)
{
    const QString uri = photoDataUri();
    for (auto _ : state) {
        // prepare takes the text by non-const reference, so each iteration hands it a fresh copy
        // of the URI.
        QString text = uri;
        benchmark::DoNotOptimize(prepare(text, 1000, 1000));
    }
    state.SetItemsProcessed(state.iterations() * 1000 * 1000);
}
BENCHMARK_TEMPLATE(BM_Prepare, grayBase64)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Prepare, bwBase64)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Prepare, halftoneBase64)->Unit(benchmark::kMillisecond);

// The dithers on the 1000 px photo, and how that compares with sending the
// job: the dithered picture's rows (0.1 mm spacing) are emitted once and their
// text length is divided by what the serial link carries (115 200 baud, 8N1:
// 11 520 characters a second). send_ratio is sending time over preparation time.
void BM_PrepareDither(benchmark::State &state)
{
    const PictureMode mode = PictureMode(state.range(0));
    const QString uri = photoDataUri();
    QString prepared;
    for (auto _ : state) {
        QString text = uri;
        // Only the last prepared picture is kept, for the send estimate below.
        prepared = preparePictureBase64(text, 1000, 1000, mode, PictureTone());
        benchmark::DoNotOptimize(prepared);
    }
    // Decoding and emitting run once, after the timed loop, so they stay out of the measured time.
    const QImage picture = QImage::fromData(QByteArray::fromBase64(prepared.toLatin1()), "png");
    qint64 characters = 0;
    for (const GCodeBuffer &record :
         image2GcodeBufferIncrement(picture, 0.1f, 2.0, QStringLiteral("bw"), 3000, 1000, 0, 0, 1))
        characters += gcodeBuffer2Str(record).size();
    const double sendSeconds = double(characters) / 11520.0;
    state.SetItemsProcessed(state.iterations() * 1000 * 1000);
    state.counters["job_characters"] = double(characters);
    state.counters["send_seconds"] = sendSeconds;
    // kIsRate divides by the total loop time. For example, a 1 152 000-character job takes 100 s
    // to send; with 50 ms per preparation, the counter shows 2000.
    state.counters["send_ratio"] =
        benchmark::Counter(sendSeconds * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PrepareDither)
    ->ArgName("mode")
    ->Arg(int(PictureMode::FloydSteinberg))
    ->Arg(int(PictureMode::JarvisJudiceNinke))
    ->Arg(int(PictureMode::Stucki))
    ->Arg(int(PictureMode::Atkinson))
    ->Arg(int(PictureMode::Sierra))
    ->Arg(int(PictureMode::Bayer))
    ->Unit(benchmark::kMillisecond);

// The whole raster generation of the 1000 px photo in each dither: the
// picture prepared and decoded, and its rows emitted at 0.1 mm, against the
// time the link needs to send the job's text at 115 200 baud (8N1, 11 520
// characters a second). send_ratio is sending time over generation time.
void BM_DitherJob(benchmark::State &state)
{
    const PictureMode mode = PictureMode(state.range(0));
    const QString uri = photoDataUri();
    qint64 characters = 0;
    for (auto _ : state) {
        QString text = uri;
        const QString prepared = preparePictureBase64(text, 1000, 1000, mode, PictureTone());
        const QImage picture = QImage::fromData(QByteArray::fromBase64(prepared.toLatin1()), "png");
        const QList<GCodeBuffer> job =
            image2GcodeBufferIncrement(picture, 0.1f, 2.0, QStringLiteral("bw"), 3000, 1000, 0, 0, 1);
        // Only the character count is untimed; preparing, decoding and emitting are all measured.
        state.PauseTiming();
        characters = 0;
        for (const GCodeBuffer &record : job)
            characters += gcodeBuffer2Str(record).size();
        state.ResumeTiming();
    }
    const double sendSeconds = double(characters) / 11520.0;
    state.SetItemsProcessed(state.iterations() * 1000 * 1000);
    state.counters["job_characters"] = double(characters);
    state.counters["send_seconds"] = sendSeconds;
    state.counters["send_ratio"] =
        benchmark::Counter(sendSeconds * double(state.iterations()), benchmark::Counter::kIsRate);
}
// Uses the same six modes as BM_PrepareDither, so the two sets of results line up case by case.
BENCHMARK(BM_DitherJob)
    ->ArgName("mode")
    ->Arg(int(PictureMode::FloydSteinberg))
    ->Arg(int(PictureMode::JarvisJudiceNinke))
    ->Arg(int(PictureMode::Stucki))
    ->Arg(int(PictureMode::Atkinson))
    ->Arg(int(PictureMode::Sierra))
    ->Arg(int(PictureMode::Bayer))
    ->Unit(benchmark::kMillisecond);

// The dither step alone, on the grey matrix.
void BM_ErrorDiffusion(benchmark::State &state)
{
    const cv::Mat grey = imageToGreyMatrix(photo().scaled(1000, 1000));
    for (auto _ : state)
        benchmark::DoNotOptimize(errorDiffusion(grey, DiffusionKernel(state.range(0))));
    state.SetItemsProcessed(state.iterations() * qint64(grey.total()));
}
// DenseRange gives arguments 0 through 4, each cast to DiffusionKernel.
BENCHMARK(BM_ErrorDiffusion)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_Rotate(benchmark::State &state)
{
    const cv::Mat grey = imageToGreyMatrix(photo());
    for (auto _ : state) {
        double dx = 0;
        // dx and dy are fresh in each iteration, so nothing carries from one call to the next.
        double dy = 0;
        benchmark::DoNotOptimize(imageRotate(grey, 30, dx, dy));
    }
    state.SetItemsProcessed(state.iterations() * qint64(grey.total()));
}
BENCHMARK(BM_Rotate)->Unit(benchmark::kMillisecond);

void BM_TraceLineDrawing(benchmark::State &state)
{
    // Scaled once, outside the loop, so each iteration covers its 1 000 000 pixels.
    const QImage image = lineDrawing().scaled(1000, 1000);
    for (auto _ : state)
        benchmark::DoNotOptimize(grayMapToPath(image));
    state.SetItemsProcessed(state.iterations() * 1000 * 1000);
}
BENCHMARK(BM_TraceLineDrawing)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
