// Host-side cost of sending jobs: streaming through a pseudo-terminal to a
// controller substitute that answers at once, and building compressed
// packages of a large raster job.
#include "controllersubstitute.h"
#include "ptypair.h"

#include "app/logger.h"
#include "device/jobpackage.h"
#include "device/lowergrbl.h"
#include "device/panelmessage.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QLoggingCategory>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <cmath>
#include <ctime>
#include <functional>

namespace {

// A grey-scale raster: rows of 0.08 mm relative steps whose power follows a
// smooth pattern, each row started by an absolute move.
QList<GCodeBuffer> rasterJob(int records)
{
    // Rows of one absolute start and up to 500 relative steps fill records − 1 places, and M2
    // takes the last. For records ≥ 1 the job holds exactly `records` entries. With 100 000 that
    // is 199 full rows of 501 records, a 300-record row, then the end.
    QList<GCodeBuffer> job;
    job.reserve(records);
    const int rowLength = 500;
    int row = 0;
    while (job.size() < records - 1) {
        GCodeBuffer start;
        start.setG(0);
        start.setX(10);
        start.setY(10 + row * 0.08);
        job.append(start);
        for (int i = 0; i < rowLength && job.size() < records - 1; ++i) {
            GCodeBuffer step;
            step.setG(1);
            step.setAbsolute(false);
            step.setX(0.08);
            // grey stays within 0..1, so S runs from 0 to 1000 in steps of 4. At i = 0 the sine is
            // 0, grey is 0.5 and S is 500.
            const double grey = 0.5 + 0.5 * std::sin(i / 20.0) * std::cos(row / 15.0);
            step.setS(std::round(grey * 250) * 4);
            job.append(step);
        }
        ++row;
    }
    GCodeBuffer end;
    end.setM(2);
    job.append(end);
    return job;
}

qint64 jobBytes(const QList<GCodeBuffer> &job)
{
    qint64 bytes = 0;
    // Sums the text length of each record as gcodeBuffer2Str writes it. It feeds only the
    // throughput counters.
    for (const GCodeBuffer &record : job)
        bytes += gcodeBuffer2Str(record).size();
    return bytes;
}

// Runs a local event loop so that queued signals from the link's thread are delivered while
// waiting. The condition is polled every millisecond, and a single-shot timer ends the wait after
// timeoutMs. The result is the condition's final value, so false means the time ran out.
bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&]() {
        if (condition())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    poll.start(1);
    // A condition that is already true returns without entering the loop.
    if (!condition())
        loop.exec();
    return condition();
}

double threadCpuSeconds()
{
    // CLOCK_THREAD_CPUTIME_ID measures only the calling thread, so this has to be run on the
    // thread being measured.
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// The link on its own thread, connected to a substitute on this thread.
class Bench : public QObject
{
    Q_OBJECT
public:
    bool open(const QByteArray &hardware)
    {
        // Lists of GCodeBuffer cross to the link's thread through queued signals, which needs the
        // types registered first.
        registerGCodeBufferMetaTypes();
        if (!pair.open())
            return false;
        ControllerSubstitute::Profile profile;
        profile.hardwareLine = hardware;
        profile.version = "0.2.2";
        controller.reset(new ControllerSubstitute(profile));
        if (!controller->open(pair))
            return false;
        // Created without a parent because moveToThread refuses objects that have one. The
        // connection to QThread::finished then deletes it on its own thread.
        link = new LowerGrbl(nullptr);
        const QString host = pair.hostPath();
        // Port scanning sees only the pseudo-terminal's host side, so auto-connect can reach
        // nothing but the substitute.
        link->setPortListProvider([host]() { return QStringList{host}; });
        link->moveToThread(&thread);
        connect(&thread, &QThread::finished, link, &QObject::deleteLater);
        connect(this, &Bench::message, link, &LowerGrbl::getPanelMessage);
        connect(this, &Bench::job, link, &LowerGrbl::grblGcodePrint);
        // The lambda's context is this object, so it runs on the benchmark's thread. It watches
        // for panel texts starting with "set:", then the PanelConnected or PanelPrintDone code,
        // then a space. waitFor polls the flag and counter these set.
        connect(link, &LowerGrbl::sendPanelMessage, this, [this](const QStringList &m) {
            for (const QString &text : m) {
                if (text.startsWith(QStringLiteral("set:%1 ").arg(int(PanelConnected))))
                    connected = true;
                if (text.startsWith(QStringLiteral("set:%1 ").arg(int(PanelPrintDone))))
                    ++done;
            }
        });
        thread.start();
        // A panel message starts the link's auto-connect, and the connection then has 20 seconds
        // to be reported.
        emit message(QStringList{panelMessageText(LowerAutoConnect, "0")});
        return waitFor([this]() { return connected; }, 20000);
    }

    // CPU time the link's thread has used so far.
    double linkCpuSeconds()
    {
        double seconds = 0;
        // BlockingQueuedConnection runs the lambda on the link's thread and blocks until it
        // returns. Calling this from that thread itself would deadlock.
        QMetaObject::invokeMethod(link, [&seconds]() { seconds = threadCpuSeconds(); },
                                  Qt::BlockingQueuedConnection);
        return seconds;
    }

    ~Bench() override
    {
        // Stopping the thread in the body ensures it has finished before the QThread member is
        // destroyed.
        thread.quit();
        thread.wait();
    }

    PtyPair pair;
    std::unique_ptr<ControllerSubstitute> controller;
    QThread thread;
    LowerGrbl *link = nullptr;
    bool connected = false;
    int done = 0;

signals:
    void message(QStringList m);
    void job(QList<GCodeBuffer> j);
};

void streamJob(benchmark::State &state, const QByteArray &hardware)
{
    const int records = int(state.range(0));
    // Each benchmark run opens its own link and substitute, outside the timed loop.
    Bench bench;
    if (!bench.open(hardware)) {
        state.SkipWithError("no link to the substitute");
        return;
    }
    const QList<GCodeBuffer> job = rasterJob(records);
    const qint64 bytes = jobBytes(job);
    double linkCpu = 0;
    for (auto _ : state) {
        // The print-done count is read before sending, so the wait is for this job's completion
        // and not an earlier one.
        const int before = bench.done;
        const double cpuBefore = bench.linkCpuSeconds();
        emit bench.job(job);
        // Each job gets ten minutes, and a timeout ends the benchmark with an error.
        if (!waitFor([&]() { return bench.done > before; }, 600000)) {
            state.SkipWithError("job did not finish");
            return;
        }
        // Only the link thread's CPU time from sending to completion is added, which leaves the
        // substitute and this thread out of the per-record figure.
        linkCpu += bench.linkCpuSeconds() - cpuBefore;
        state.PauseTiming();
        // The substitute's recorded traffic is dropped between jobs, outside the timing.
        bench.controller->clearRecords();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * records);
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["records/s"] = benchmark::Counter(double(records) * state.iterations(), benchmark::Counter::kIsRate);
    // kIsRate divides by elapsed time, giving seconds at 115 200 baud per second actually taken.
    // For example, a 1 152 000-byte job needs 100 s on the link; if it finished in 10 s, the
    // counter shows 10.
    state.counters["x115200baud"] =
        benchmark::Counter(double(bytes) * state.iterations() / 11520.0, benchmark::Counter::kIsRate);
    state.counters["linkCpu_us/record"] = linkCpu * 1e6 / (double(records) * state.iterations());
}

void BM_LineStreaming(benchmark::State &state)
{
    // The two streaming benchmarks differ only in the hardware line the substitute reports.
    streamJob(state, "1.0.0");
}
// Real time is used because the work happens on the link's thread and in the substitute, not on
// the benchmark's thread.
BENCHMARK(BM_LineStreaming)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PackageStreaming(benchmark::State &state)
{
    streamJob(state, "3.0.0");
}
BENCHMARK(BM_PackageStreaming)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Building every package of a 1 000 000-record raster job.
void BM_PackageCompression(benchmark::State &state)
{
    const QList<GCodeBuffer> job = rasterJob(int(state.range(0)));
    const qint64 text = jobBytes(job);
    qint64 compressed = 0;
    int parts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The copy and its detach are untimed. detach forces a deep copy of the implicitly shared
        // list, so what takePart does through its pointer never reaches `job`.
        QList<GCodeBuffer> remaining = job;
        remaining.detach();
        compressed = 0;
        parts = 0;
        state.ResumeTiming();
        JobPackage::Part part;
        // Parts are taken until takePart returns false. Only their payload sizes and their count
        // are kept.
        while (JobPackage::takePart(&remaining, &part)) {
            compressed += part.payload.size();
            ++parts;
        }
        benchmark::DoNotOptimize(compressed);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * text);
    // Job text over total payload bytes, both from the last iteration.
    state.counters["ratio"] = double(text) / double(compressed);
    state.counters["parts"] = parts;
    state.counters["textMB"] = double(text) / 1e6;
}
BENCHMARK(BM_PackageCompression)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The link writes its settings group when it ends: keep the user's away.
    QTemporaryDir home;
    // Both variables are set before the application object exists, so the paths it resolves fall
    // inside the temporary folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    qputenv("HOME", QFile::encodeName(home.path()));
    // The diagnostic handler exactly as the program installs it (into the
    // temporary documents folder): what the link logs during a job is part
    // of what it costs.
    logFileUrl = defaultLogFilePath();
    // With an empty log path, no handler is installed and Qt's default output stays.
    if (!logFileUrl.isEmpty())
        qInstallMessageHandler(logger);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include "bench_device.moc"
