#include "fuzzentries.h"

#include "canvas/domtreeview.h"
#include "canvas/scene.h"
#include "canvas/svgview.h"
#include "device/gcodefile.h"
#include "device/grblreply.h"
#include "device/lowergrbl.h"
#include "device/memorytransport.h"
#include "device/panelmessage.h"
#include "document/svgvalues.h"
#include "gcode/gcodebuffer.h"
#include "gcode/nearestorder.h"
#include "import/dxfimport.h"
#include "import/importresult.h"
#include "import/mtext.h"
#include "import/pltimport.h"
#include "job/jobassembly.h"
#include "job/jobsettings.h"

#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace {

QString utf8(const uint8_t *data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
}

void pathData(const uint8_t *data, size_t size)
{
    bool ok = false;
    const QPainterPath path = getPathTraitFromString(utf8(data, size), &ok);
    // The writers must take whatever the reader made, and their text read back.
    getPathTraitFromString(pathToD(path));
    getPathTraitFromString(painterPathToD(path));
    path.boundingRect();
}

void transform(const uint8_t *data, size_t size)
{
    const QString text = utf8(data, size);
    bool ok = false;
    getTransformValues(text, &ok);
    getTransformValueHelp(text, &ok);
    hasTranslate(text);
    hasMatrix(text);
    QString edited = text;
    replaceTranslate(edited, QStringLiteral("translate(1.5,-2)"));
    QString folded = text;
    replaceMatrix(folded, QStringLiteral("translate(3,4)"));
    getTransformValueHelp(folded);

    QDomDocument document;
    QDomElement element = document.createElement(QStringLiteral("rect"));
    element.setAttribute(QStringLiteral("transform"), text);
    element.setAttribute(QStringLiteral("x"), text.left(16));
    element.setAttribute(QStringLiteral("cy"), text.right(16));
    getTransform(element, &ok);
}

void colourLength(const uint8_t *data, size_t size)
{
    const QString text = utf8(data, size);
    bool ok = false;
    getRGBColorTrait(text, &ok);
    unitConversion(text, &ok);
    findNum(text);
    isAllSpace(text);
    for (int pos = 0; pos < text.size();) {
        double value = 0;
        if (!readSvgNumber(text, pos, value))
            ++pos;
    }

    QDomDocument document;
    QDomElement gradient = document.createElement(QStringLiteral("linearGradient"));
    document.appendChild(gradient);
    QDomElement stop = document.createElement(QStringLiteral("stop"));
    stop.setAttribute(QStringLiteral("offset"), text);
    stop.setAttribute(QStringLiteral("stop-color"), text);
    stop.setAttribute(QStringLiteral("stop-opacity"), text);
    stop.setAttribute(QStringLiteral("style"), text);
    gradient.appendChild(stop);
    gradient.setAttribute(QStringLiteral("width"), text);
    gradient.setAttribute(QStringLiteral("points"), text);
    fetchGradientStops(gradient, 1);
    getPercentageTrait(gradient, QStringLiteral("width"), &ok);
    getListTrait(gradient, QStringLiteral("points"), &ok);
    getAspectRatio(gradient);
}

// One document façade for the whole process: building it is much dearer than
// loading a design into it.
SVGView &sharedView()
{
    static SVGView *view = [] {
        auto *v = new SVGView();
        v->getScene()->defaultParameters = {1, 15, 0.1, 0, 0, 0.1, 0.1};
        return v;
    }();
    return *view;
}

// Files written on every run go to memory where the system offers it: a disk
// file truncated and rewritten is flushed on each close, which would cost the
// fuzzer most of its time.
QString scratchBase()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    return shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
}

QString scratchFile()
{
    static QTemporaryDir dir(scratchBase() + QStringLiteral("/scribo-fuzz-XXXXXX"));
    return dir.path() + QStringLiteral("/design.svg");
}

// What a run posted (updates, layout requests, deferred deletions) is handled
// at once, as the program's event loop would: left waiting, the queue grows
// with every run and each new object pays for scanning it.
void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void svgLoad(const uint8_t *data, size_t size)
{
    // As a user opens a file: the façade reads it (decoding and the guarded
    // parse), then the walk builds every node.
    QFile::remove(scratchFile());
    QFile file(scratchFile());
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();
    SVGView &view = sharedView();
    if (view.load(scratchFile())) {
        DomTreeView walk(QSize(256, 256));
        walk.setView(&view);
        walk.expandAll();
        view.getScene()->itemsBoundingRect();
    }
    settle();
}

void jobAssembly(const uint8_t *data, size_t size)
{
    // As the command line makes a job: the widget-free assembly alone.
    JobSettings settings;
    settings.defaults = {1, 15, 0.1, 0, 0, 0.1, 0.1};
    // Filled elements without a line spacing of their own are engraved at
    // 0.5 mm rather than 0.1 mm: rows and records alike, 25 times fewer,
    // so the fuzzer spends its time on inputs rather than on pixels.
    settings.defaults.scanAccuracy = 0.5;
    const JobResult result = assembleJob(utf8(data, size), settings);
    for (const GCodeBuffer &record : result.records)
        gcodeBuffer2Str(record);
}

void replyLine(const uint8_t *data, size_t size)
{
    const QString text = GrblReply::decode(QByteArray(reinterpret_cast<const char *>(data), int(size)));
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        GrblReply::classify(line);
        const QVersionNumber version = GrblReply::versionAfter(line, QStringLiteral("VER:"));
        hardwareLineOf(GrblReply::versionAfter(line, QStringLiteral("HARDVER:")));
        hardwareLineOf(version);
        int number = 0;
        double value = 0;
        GrblReply::optBufferSize(line, &number);
        GrblReply::settingLine(line, &number, &value);
        QString x;
        QString y;
        GrblReply::statusPosition(line, &x, &y);
    }
}

// A link over an in-memory port with nothing behind it: what a panel message
// does to it must be safe, and no message can reach a real device.
LowerGrbl &sharedLink()
{
    static LowerGrbl *link = [] {
        auto *l = new LowerGrbl(new MemoryTransport, nullptr);
        l->setPortListProvider([] { return QStringList(); });
        return l;
    }();
    return *link;
}

void panelMessage(const uint8_t *data, size_t size)
{
    const QStringList messages = utf8(data, size).split(QLatin1Char('\n'));
    QStringList forLink;
    for (const QString &message : messages) {
        const QStringList numbers = getNumbersFromStr(message);
        // Codes that open ports or flash firmware are not fed to the link: a
        // fuzzer must not reach real devices.
        const int code = numbers.isEmpty() ? -1 : numbers.first().toInt();
        if (code != LowerConnectPort && code != LowerAutoConnect && code != LowerOtaUpgrade
            && code != LowerRefreshPorts)
            forLink.append(message);
    }
    sharedLink().getPanelMessage(forLink);
}

void gcodeFile(const uint8_t *data, size_t size)
{
    // As the command line reads a job file for --send, then looks at each line.
    const GcodeFile::Content content =
        GcodeFile::read(QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)));
    for (const QByteArray &line : content.lines) {
        GcodeFile::mWords(line);
        GcodeFile::mWord(line);
        GcodeFile::endsProgram(line);
        GcodeFile::isFanLine(line);
    }
}

void walkResult(const ImportResult &result)
{
    result.boundingBox();
    result.skippedSummary();
    for (const ImportedElement &element : result.elements)
        outlineLength(element.path);
}

void dxf(const uint8_t *data, size_t size)
{
    walkResult(readDxf(QByteArray(reinterpret_cast<const char *>(data), int(size))));
}

void mtext(const uint8_t *data, size_t size)
{
    const QString text = utf8(data, size);
    parseMText(text, 2.5);
    replaceDxfSpecials(text);
}

void plt(const uint8_t *data, size_t size)
{
    // The reader runs the tokenizer over every byte; tokenizing once more on
    // its own would only halve the executions. A small segment budget reaches
    // the same limit checks as the program's without spending seconds of
    // every run drawing millions of segments up to it.
    walkResult(readPlt(QByteArray(reinterpret_cast<const char *>(data), int(size)), 20000));
}

// Not a reader: the indexed nearest-outline search against the scan it
// stands in for, on points made from the bytes. Whole numbers and repeated
// points make ties; raw doubles bring infinities, NaNs, zeros of both signs,
// subnormals and distances that overflow. A different order aborts.
void nearestOrder(const uint8_t *data, size_t size)
{
    static const double specials[] = {std::numeric_limits<double>::quiet_NaN(),
                                      std::numeric_limits<double>::infinity(),
                                      -std::numeric_limits<double>::infinity(),
                                      0.0,
                                      -0.0,
                                      1e8,
                                      -1e8 + 0.5,
                                      1e200,
                                      std::numeric_limits<double>::denorm_min()};
    size_t at = 0;
    auto byte = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
    auto value = [&]() -> double {
        const uint8_t tag = byte();
        switch (tag % 4) {
        case 0: // a whole number near the others
            return double(int8_t(byte()));
        case 1: // and a fraction
            return double(int8_t(byte())) + byte() / 256.0;
        case 2: {
            double raw = 0;
            uint8_t bytes[sizeof raw];
            for (uint8_t &b : bytes)
                b = byte();
            std::memcpy(&raw, bytes, sizeof raw);
            return raw;
        }
        default:
            return specials[(tag / 4) % (sizeof specials / sizeof specials[0])];
        }
    };
    const uint8_t mode = byte();
    const bool allowReversal = mode & 1;
    static const std::int64_t bounds[] = {100000000, 10000000, 1, 0, 300};
    const std::int64_t bound = bounds[(mode >> 1) % 5];
    std::vector<OutlineEnds> outlines;
    // The scan is quadratic: a few thousand outlines keep runs quick.
    while (at < size && outlines.size() < 2000) {
        const double sx = value(), sy = value(), ex = value(), ey = value();
        outlines.push_back({QPointF(sx, sy), QPointF(ex, ey)});
    }
    if (outlines.empty())
        return;
    const int first = int(mode >> 4) % int(outlines.size());
    const std::vector<NearestPick> scanned = orderByNearest(outlines, bound, allowReversal, first, NearestSearch::Scan);
    const std::vector<NearestPick> indexed =
        orderByNearest(outlines, bound, allowReversal, first, NearestSearch::Indexed);
    if (scanned.size() != indexed.size())
        std::abort();
    for (size_t i = 0; i < scanned.size(); ++i) {
        if (scanned[i].index != indexed[i].index || scanned[i].reversed != indexed[i].reversed)
            std::abort();
    }
}

void silent(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

namespace FuzzEntry {

const QList<Target> &targets()
{
    static const QList<Target> all{
        {"pathdata", pathData},     {"transform", transform},     {"colourlength", colourLength},
        {"svgload", svgLoad},       {"jobassembly", jobAssembly}, {"replyline", replyLine},
        {"panelmessage", panelMessage}, {"gcodefile", gcodeFile},
        {"dxf", dxf},               {"mtext", mtext},             {"plt", plt},
        {"nearestorder", nearestOrder},
    };
    return all;
}

Run find(const QString &name)
{
    for (const Target &target : targets()) {
        if (name == QLatin1String(target.name))
            return target.run;
    }
    return nullptr;
}

void setUpProcess(int *argc, char ***argv, bool isolateHome)
{
    if (isolateHome) {
        static QTemporaryDir home(scratchBase() + QStringLiteral("/scribo-fuzz-XXXXXX"));
        const QByteArray path = QFile::encodeName(home.path());
        QDir(home.path()).mkpath(QStringLiteral("Documents"));
        qputenv("HOME", path);
        qputenv("XDG_CONFIG_HOME", path + "/.config");
        qputenv("XDG_DATA_HOME", path + "/.local/share");
        qputenv("XDG_CACHE_HOME", path + "/.cache");
        qputenv("XDG_DOCUMENTS_DIR", path + "/Documents");
    }
    qInstallMessageHandler(silent);
    if (!QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(*argc, *argv);
    }
}

} // namespace FuzzEntry
