/*
 * Turns the scribo command line into a request and runs it without the main window: --gcode writes
 * a design's job to a file or standard output, --preview shows it in a dialog, and --send streams
 * a design's job or a G-code file to a controller over a serial port. parseCommandLine only reads
 * the arguments and checks how they combine. prepareCommandLinePlatform switches headless runs to
 * the offscreen platform, which takes effect only before the application object is created.
 * runCommandLine then dispatches on the mode and returns a CommandLineExit code. Messages,
 * progress and errors all go to standard error, so standard output holds only the job or the help
 * text.
 */
#include "app/commandline.h"

#include "app/designnotice.h"
#include "app/jobprogressdialog.h"
#include "app/jobsummary.h"
#include "canvas/svgview.h"
#include "device/devicejobrunner.h"
#include "device/gcodefile.h"
#include "document/designreport.h"
#include "import/filekinds.h"
#include "job/designjob.h"
#include "job/jobsettings.h"
#include "preview/gcodeview.h"
#include "preview/previewplayback.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// Splits at the single x or X: "300x200" gives 300 by 200, "1e2x50" gives 100 by 50, and
// "10x20x30" fails the match; on a false return after a match, width and height may already hold
// the parsed numbers.
bool parseArea(const QString &text, double &width, double &height)
{
    static const QRegularExpression form(QStringLiteral("^\\s*([^xX]+)[xX]([^xX]+)\\s*$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return false;
    bool okWidth = false;
    bool okHeight = false;
    width = match.captured(1).trimmed().toDouble(&okWidth);
    height = match.captured(2).trimmed().toDouble(&okHeight);
    // Beyond 10 m no engraver exists; the bound also keeps the scene finite.
    return okWidth && okHeight && width > 0 && height > 0 && width <= 10000 && height <= 10000;
}

// Writes to standard error so that a job sent to standard output holds nothing but G-code;
// `prefixed` false leaves out the program name, as for the summary line.
void printError(const QString &message, bool prefixed = true)
{
    QTextStream err(stderr);
    err.setCodec("UTF-8");
    if (prefixed)
        err << "scribo: ";
    err << message << '\n';
}

// Any one of the three variables counts as a display, so an explicit QT_QPA_PLATFORM such as
// offscreen is taken as given.
bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

int writeJob(const QList<GCodeBuffer> &job, const QString &output)
{
    const QByteArray text = jobText(job);

    if (output.isEmpty()) {
        QFile out;
        // An empty output name means standard output; a short write or a failed flush there gives
        // OutputUnwritable, just as for a named file.
        if (!out.open(stdout, QIODevice::WriteOnly) || out.write(text) != text.size() || !out.flush()) {
            printError(QStringLiteral("cannot write the job to standard output"));
            return CommandLineExit::OutputUnwritable;
        }
        return CommandLineExit::Ok;
    }
    // Written aside and renamed: a failed write never leaves half a job behind.
    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        printError(QStringLiteral("cannot write %1: %2").arg(output, file.errorString()));
        return CommandLineExit::OutputUnwritable;
    }
    return CommandLineExit::Ok;
}

// A G-code file as the lines to send. False, with the reason in `error` and
// the exit code in `exitCode`, when it cannot be sent.
bool readJobFile(const QString &jobFile, GcodeFile::Content &content, QString &error, int &exitCode)
{
    // Starts as DesignUnreadable so every early false below reports that code; only a file without
    // G-code lines switches it to NoJob.
    exitCode = CommandLineExit::DesignUnreadable;
    const QFileInfo info(jobFile);
    if (!info.exists()) {
        error = QStringLiteral("%1: no such file").arg(jobFile);
        return false;
    }
    if (info.isDir()) {
        error = QStringLiteral("%1: is a folder, not a job file").arg(jobFile);
        return false;
    }
    // Checked before reading, so an oversized file is never loaded; the limit is shown in MiB by
    // shifting right by 20 bits.
    if (info.size() > GcodeFile::MaxFileSize) {
        error = QStringLiteral("%1: larger than %2 MiB, not a G-code job").arg(jobFile).arg(GcodeFile::MaxFileSize >> 20);
        return false;
    }
    QFile file(jobFile);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1: cannot be read: %2").arg(jobFile, file.errorString());
        return false;
    }
    content = GcodeFile::read(file.readAll());
    if (!content.usable) {
        error = QStringLiteral("%1: %2").arg(jobFile, content.diagnostics.join(QStringLiteral("; ")));
        // Only a single diagnostic beginning "no G-code lines", with no lines found, counts as an
        // empty job; any other reason, or several, stays DesignUnreadable.
        if (content.diagnostics.size() == 1 && content.lines.isEmpty()
            && content.diagnostics.first().startsWith(QLatin1String("no G-code lines")))
            exitCode = CommandLineExit::NoJob;
        return false;
    }
    exitCode = CommandLineExit::Ok;
    return true;
}

// Sends the job (records of a design, or a file's lines) and waits until the
// controller has run it or the link gives up.
int sendToController(const CommandLineRequest &request, const QList<GCodeBuffer> &job,
                     const GcodeFile::Content &file)
{
    DeviceJobRunner runner;
    DeviceJobRunner::Options options;
    options.standardGrbl = request.standardGrbl;
    options.continueOnLineError = request.continueOnLineError;
    runner.setOptions(options);
    QEventLoop loop;
    // Stays DeviceFailed unless finished reports a result, so a run that never starts maps to the
    // DeviceFailed exit code.
    int outcome = DeviceJobRunner::DeviceFailed;
    int reportedStep = 0;
    QObject::connect(&runner, &DeviceJobRunner::progress, &loop, [&reportedStep](double percent) {
        // Whole tens only: a long job would otherwise flood the terminal.
        const int step = std::clamp(int(percent / 10), 0, 10);
        if (step > reportedStep) {
            reportedStep = step;
            printError(QStringLiteral("sent %1 %").arg(step * 10));
        }
    });
    QObject::connect(&runner, &DeviceJobRunner::warning, &loop,
                     [](const QString &message) { printError(QStringLiteral("warning: %1").arg(message)); });
    QObject::connect(&runner, &DeviceJobRunner::finished, &loop, [&](int result, const QString &message) {
        outcome = result;
        printError(result == DeviceJobRunner::Done ? QStringLiteral("%1 on %2").arg(message, request.port)
                                                   : QStringLiteral("send failed: %1").arg(message));
        loop.quit();
    });
    // sendJob fills job for a design and file for a G-code file, so an empty file.lines selects
    // the design's records; a file's lines go with its sourceLines.
    if (file.lines.isEmpty()) {
        printError(QStringLiteral("sending %1 lines to %2").arg(job.size()).arg(request.port));
        runner.start(request.port, job);
    } else {
        printError(QStringLiteral("sending %1 lines to %2").arg(file.lines.size()).arg(request.port));
        runner.startLines(request.port, file.lines, file.sourceLines);
    }
    // The loop is entered only while a run is active: a start that fails at once leaves nothing to
    // quit the loop, and outcome keeps DeviceFailed or whatever finished already reported.
    if (runner.isRunning())
        loop.exec();
    // LinesRejected has its own exit code; every other result that is not Done, including no
    // result at all, becomes DeviceFailed.
    switch (outcome) {
    case DeviceJobRunner::Done:
        return CommandLineExit::Ok;
    case DeviceJobRunner::LinesRejected:
        return CommandLineExit::LinesRejected;
    default:
        return CommandLineExit::DeviceFailed;
    }
}

int sendJob(const CommandLineRequest &request)
{
    QList<GCodeBuffer> job;
    GcodeFile::Content file;
    QString error;
    int exitCode = CommandLineExit::Ok;
    // Any kind fileKindOf recognises is laid out as a design on the given work area with default
    // progress; anything else is read as a G-code file.
    const bool ready = isDesignFile(request.design)
        ? generateDesignJob(request.design, request.areaWidthMm, request.areaHeightMm, job, error, exitCode, {},
                            nullptr, request.standardGrbl)
        : readJobFile(request.design, file, error, exitCode);
    if (!ready) {
        printError(error);
        return exitCode;
    }
    return sendToController(request, job, file);
}

} // namespace

bool isDesignFile(const QString &file)
{
    // Drawings, plots and pictures are turned into a design as well.
    return fileKindOf(file) != FileKind::Unknown;
}

QString commandLineUsage()
{
    return QStringLiteral("usage: scribo [DESIGN.svg]\n"
                          "       scribo --gcode DESIGN [-o OUT.gc] [--area WIDTHxHEIGHT]\n"
                          "       scribo --preview DESIGN [--area WIDTHxHEIGHT]\n"
                          "       scribo --send JOB.gc|DESIGN --port PATH [--area WIDTHxHEIGHT]\n"
                          "              [--standard-grbl] [--continue-on-error]\n"
                          "DESIGN is an SVG design, or a DXF drawing, PLT plot or picture brought into a\n"
                          "new design. The job goes to standard output without -o or with -o -.\n"
                          "The work area is in millimetres, 150x150 unless given.\n");
}

namespace {

// Whether two names lead to one file (links and relative names followed).
bool isSameFile(const QString &a, const QString &b)
{
    // Canonical paths settle links only when both files exist; otherwise, as with an -o target not
    // yet written, the cleaned absolute names are compared, so "a/../job.gc" matches "job.gc".
    const QFileInfo first(a);
    const QFileInfo second(b);
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return QDir::cleanPath(first.absoluteFilePath()) == QDir::cleanPath(second.absoluteFilePath());
}

} // namespace

CommandLineRequest parseCommandLine(const QStringList &arguments)
{
    CommandLineRequest request;
    // Marks the request invalid and returns a copy of it, so parsing ends at the first problem
    // found.
    auto invalid = [&request](const QString &why) {
        request.mode = CommandLineRequest::Mode::Invalid;
        request.error = why;
        return request;
    };
    bool jobOption = false;
    bool outputGiven = false;
    bool areaGiven = false;
    bool portGiven = false;
    bool sendOptionGiven = false;
    // Index 0 is the program name. --help returns at once, so arguments after it go unchecked,
    // while an error found before it still wins.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            request.mode = CommandLineRequest::Mode::Help;
            return request;
        }
        if (argument == QLatin1String("--gcode") || argument == QLatin1String("--preview")
            || argument == QLatin1String("--send")) {
            if (jobOption)
                return invalid(QStringLiteral("only one of --gcode, --preview and --send may be given"));
            jobOption = true;
            if (argument == QLatin1String("--gcode"))
                request.mode = CommandLineRequest::Mode::Gcode;
            else if (argument == QLatin1String("--preview"))
                request.mode = CommandLineRequest::Mode::Preview;
            else
                request.mode = CommandLineRequest::Mode::Send;
            // The next argument is taken as the file even when it starts with '-', so "--gcode
            // --area" makes "--area" the design.
            if (i + 1 >= arguments.size())
                return invalid(argument == QLatin1String("--send")
                                   ? QStringLiteral("--send needs a job or design file")
                                   : QStringLiteral("%1 needs a design file").arg(argument));
            request.design = arguments.at(++i);
        } else if (argument == QLatin1String("--port")) {
            if (i + 1 >= arguments.size() || arguments.at(i + 1).isEmpty())
                return invalid(QStringLiteral("--port needs the path of a serial port"));
            request.port = arguments.at(++i);
            portGiven = true;
        } else if (argument == QLatin1String("--standard-grbl")) {
            request.standardGrbl = true;
            sendOptionGiven = true;
        } else if (argument == QLatin1String("--continue-on-error")) {
            request.continueOnLineError = true;
            sendOptionGiven = true;
        } else if (argument == QLatin1String("-o")) {
            if (i + 1 >= arguments.size() || arguments.at(i + 1).isEmpty())
                return invalid(QStringLiteral("-o needs a file name"));
            // "-" is standard output, as for other command-line tools ("./-" names a file).
            request.output = arguments.at(++i);
            if (request.output == QLatin1String("-"))
                request.output.clear();
            outputGiven = true;
        } else if (argument == QLatin1String("--area")) {
            if (i + 1 >= arguments.size())
                return invalid(QStringLiteral("--area needs WIDTHxHEIGHT in millimetres"));
            const QString area = arguments.at(++i);
            if (!parseArea(area, request.areaWidthMm, request.areaHeightMm))
                return invalid(QStringLiteral("--area %1: expected WIDTHxHEIGHT in millimetres, "
                                              "both above 0 and at most 10000")
                                   .arg(area));
            areaGiven = true;
        } else if (jobOption && argument.startsWith(QLatin1Char('-'))) {
            return invalid(QStringLiteral("unknown option %1").arg(argument));
        } else if (jobOption) {
            return invalid(QStringLiteral("unexpected argument %1").arg(argument));
        }
        // Without a job option everything is left to the window (a design to open).
    }
    if (!jobOption) {
        // Job-only options without a job option are refused rather than ignored, so "scribo --area
        // 100x100" fails.
        if (outputGiven || areaGiven || portGiven || sendOptionGiven)
            return invalid(QStringLiteral("-o, --area and --port go with --gcode, --preview or --send"));
        return request;
    }
    const bool sending = request.mode == CommandLineRequest::Mode::Send;
    if (outputGiven && request.mode != CommandLineRequest::Mode::Gcode)
        return invalid(QStringLiteral("-o goes with --gcode"));
    // An empty output means standard output and cannot clash; a named output that is the design,
    // by link or relative name, would be overwritten by the job.
    if (outputGiven && !request.output.isEmpty() && isSameFile(request.output, request.design))
        return invalid(QStringLiteral("-o %1 is the design itself: the job would overwrite it").arg(request.output));
    if (portGiven && !sending)
        return invalid(QStringLiteral("--port goes with --send"));
    if (sendOptionGiven && !sending)
        return invalid(QStringLiteral("--standard-grbl and --continue-on-error go with --send"));
    // Reached with "--gcode """, since the file argument itself is taken without a check.
    if (request.design.isEmpty())
        return invalid(sending ? QStringLiteral("the job file name is empty")
                               : QStringLiteral("the design file name is empty"));
    if (sending && !portGiven)
        return invalid(QStringLiteral("--send needs --port PATH (the controller's serial port)"));
    // A G-code job is already laid out; a work area could not change it.
    if (sending && areaGiven && !isDesignFile(request.design))
        return invalid(QStringLiteral("--area goes with a design (*.svg), not with a G-code job"));
    return request;
}

bool prepareCommandLinePlatform(const CommandLineRequest &request)
{
    // With a display, or in window mode, nothing changes; a headless preview is refused because
    // its dialog needs a screen, and any other headless mode switches to the offscreen platform.
    if (request.mode == CommandLineRequest::Mode::Window || hasDisplay())
        return true;
    if (request.mode == CommandLineRequest::Mode::Preview) {
        printError(QStringLiteral("--preview needs a display (DISPLAY or WAYLAND_DISPLAY); use --gcode"));
        return false;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}

bool generateDesignJob(const QString &design, double areaWidthMm, double areaHeightMm, QList<GCodeBuffer> &job,
                       QString &error, int &exitCode, const JobProgress &progress, DesignReport *report,
                       bool standardGrbl)
{
    // The factory settings: the same design gives the same job on any
    // machine of a kind (the kind decides the unit of F).
    const DesignJob made = makeDesignJob(design, areaWidthMm, areaHeightMm,
                                         readJobSettings(nullptr, standardGrbl ? 1 : 0), progress);
    // Notices are printed before the outcome is checked, so they reach standard error even when
    // the design fails.
    for (const QString &notice : made.notices)
        printError(notice);
    // Each false return clears the job first, so callers never receive a partial job along with an
    // error.
    switch (made.outcome) {
    case DesignJob::Outcome::Unreadable:
        job.clear();
        error = made.error;
        exitCode = CommandLineExit::DesignUnreadable;
        return false;
    case DesignJob::Outcome::NoJob:
        job.clear();
        error = made.error;
        exitCode = CommandLineExit::NoJob;
        return false;
    case DesignJob::Outcome::Made:
        break;
    }
    // Whatever the job could not honour, one line per kind.
    for (const QString &line : made.job.report.lines())
        printError(QStringLiteral("%1: %2").arg(design, line));
    // The report is optional; a null pointer skips the copy and the lines above are still printed.
    if (report)
        *report = made.job.report;
    // A job that only moves the head is no job: the window refuses it too.
    if (!summarizeJob(made.job.records).burns) {
        job.clear();
        error = QStringLiteral("%1: nothing to engrave").arg(design);
        exitCode = CommandLineExit::NoJob;
        return false;
    }
    job = made.job.records;
    exitCode = CommandLineExit::Ok;
    return true;
}

QString generateViewJob(SVGView &view, QList<GCodeBuffer> &job, const JobProgress &progress)
{
    // On success the records are copied out of view.mGcode; the view's buffer is cleared either
    // way, so a failure leaves the caller an empty job and the reason.
    job.clear();
    const QString failure = view.generateJob(progress);
    if (failure.isEmpty())
        job = view.mGcode;
    view.mGcode.clear();
    return failure;
}

QByteArray jobText(const QList<GCodeBuffer> &job)
{
    QByteArray text;
    // 24 bytes per record is only a first guess for the reserve; longer lines grow the buffer.
    // Each line goes through Latin-1, so characters outside it are not kept.
    text.reserve(job.size() * 24);
    for (const GCodeBuffer &record : job)
        text += gcodeBuffer2Str(record).toLatin1();
    return text;
}

QWidget *createJobPreview(const QList<GCodeBuffer> &job, const QString &title, const QString &summary,
                          const QSizeF &workAreaMm)
{
    // A dialog without a parent that deletes itself when closed; the caller shows it and does not
    // delete it.
    auto *dialog = new QDialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    dialog->setMinimumSize(700, 500);
    auto *preview = new GcodeView(dialog, 1000);
    auto *layout = new QVBoxLayout;
    layout->addWidget(preview);
    // Estimated with the stored machine values, as the summary line is.
    preview->setMachineLimits(storedMachineLimits());
    auto *playback = new PreviewPlayback(preview, dialog);
    layout->addWidget(playback);
    if (!summary.isEmpty()) {
        auto *label = new QLabel(summary, dialog);
        label->setObjectName(QStringLiteral("jobSummaryLabel"));
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(label);
    }
    dialog->setLayout(layout);
    // The preview takes pointers, and they point into this local copy, which ends at return, so
    // they are valid only while gcodeBuffer2Path runs.
    QList<GCodeBuffer> copy = job;
    QList<GCodeBuffer *> records;
    records.reserve(copy.size());
    for (GCodeBuffer &record : copy)
        records.append(&record);
    // An invalid or empty area, such as a default QSizeF, skips setWorkArea.
    if (workAreaMm.isValid() && !workAreaMm.isEmpty())
        preview->setWorkArea(QRectF(QPointF(0, 0), workAreaMm));
    preview->gcodeBuffer2Path(records);
    playback->refresh();
    return dialog;
}

int runCommandLine(const CommandLineRequest &request)
{
    switch (request.mode) {
    // Window does nothing here and returns Ok at once.
    case CommandLineRequest::Mode::Window:
        return CommandLineExit::Ok;
    case CommandLineRequest::Mode::Help:
        QTextStream(stdout) << commandLineUsage();
        return CommandLineExit::Ok;
    case CommandLineRequest::Mode::Invalid:
        printError(request.error);
        // The usage text follows the error on standard error, so standard output stays empty for
        // an invalid call.
        QTextStream(stderr) << commandLineUsage();
        return CommandLineExit::Usage;
    case CommandLineRequest::Mode::Send:
        return sendJob(request);
    case CommandLineRequest::Mode::Gcode:
    case CommandLineRequest::Mode::Preview:
        break;
    }
    QList<GCodeBuffer> job;
    QString error;
    int exitCode = CommandLineExit::Ok;
    bool generated = false;
    DesignReport report;
    if (request.mode == CommandLineRequest::Mode::Gcode) {
        generated = generateDesignJob(request.design, request.areaWidthMm, request.areaHeightMm, job, error,
                                      exitCode);
    } else {
        // On screen, a long generation shows its progress and can be cancelled.
        generateWithProgressDialog(nullptr, [&](const JobProgress &progress) {
            generated = generateDesignJob(request.design, request.areaWidthMm, request.areaHeightMm, job, error,
                                          exitCode, progress, &report);
            return generated ? QString() : error;
        });
    }
    if (!generated) {
        printError(error);
        return exitCode;
    }
    // What the job does, as the controller will run it, on one line: the
    // stored board reads the F words and its rates in its own units.
    printError(jobSummaryLine(summarizeJob(job, storedMachineLimits())), false);
    // The summary line above is printed in both modes, before the job is written or shown.
    if (request.mode == CommandLineRequest::Mode::Gcode)
        return writeJob(job, request.output);

    QWidget *window = createJobPreview(job, QFileInfo(request.design).fileName(), QString(),
                                       QSizeF(request.areaWidthMm, request.areaHeightMm));
    window->show();
    showDesignReport(window, report);
    // The preview runs in the application's event loop, and its return value becomes the exit code
    // once the loop ends.
    return QApplication::exec();
}
