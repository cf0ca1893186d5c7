/*
 * Qt message handler that formats each message as one line and either prints it to standard output
 * or appends it to a log file. Three globals steer every call: logToFile picks the destination,
 * appLogLevel filters by message type (only on the file path), and logFileUrl names the file. The
 * file is opened and closed again for every message. A failed open is shown to the user in a
 * message box on the GUI thread, and goes to standard error anywhere else.
 */
#include "app/logger.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTextStream>
#include <QThread>

#include <cstdio>
#include <cstdlib>

bool logToFile = true;
int appLogLevel = 5;
QString logFileUrl;

namespace {

// Any type not listed also falls through to "Fatal".
const char *levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "Debug";
    case QtWarningMsg:
        return "Warning";
    case QtCriticalMsg:
        return "Critical";
    case QtInfoMsg:
        return "Info";
    case QtFatalMsg:
        break;
    }
    return "Fatal";
}

// A widget needs a QApplication, not just a QCoreApplication, and must be created on the
// application's thread. Both are checked here.
bool onGuiThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread()
           && qobject_cast<const QApplication *>(app) != nullptr;
}

// A failed write must be visible to the user, but a message box is a widget:
// from any other thread, and while a box is already up, the failure goes to
// standard error instead.
void reportWriteFailure(const QString &text)
{
    // exec runs a nested event loop in which more messages can be logged. While the box is up, any
    // further failure on this thread goes to standard error instead of stacking boxes.
    static thread_local bool showing = false;
    if (!onGuiThread() || showing) {
        std::fprintf(stderr, "WARNING: %s\n", text.toLocal8Bit().constData());
        return;
    }
    showing = true;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("WARNING"), text);
    box.setTextFormat(Qt::PlainText);
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                       | Qt::WindowCloseButtonHint);
    box.exec();
    showing = false;
}

} // namespace

QString formatLogLine(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd hh:mm:ss.zzz"));
    // The native thread handle, printed as an integer so lines from different threads can be told
    // apart.
    const quintptr threadId = reinterpret_cast<quintptr>(QThread::currentThreadId());
    return QStringLiteral("[%1] <%2> %3 (%4) | %5:%6 (%7) '%8'")
        .arg(stamp, QString::number(threadId), QLatin1String(levelName(type)),
             QString::fromUtf8(context.category), QString::fromUtf8(context.file),
             QString::number(context.line), QString::fromUtf8(context.function), message);
}

// Level 2 keeps critical only, 3 adds warnings, 4 adds info, and 5 keeps everything but fatal.
// Debug messages therefore appear only at 5, and any other level, 0 and 1 included, writes
// nothing.
bool logLevelAllows(int level, QtMsgType type)
{
    switch (level) {
    case 2:
        return type == QtCriticalMsg;
    case 3:
        return type == QtWarningMsg || type == QtCriticalMsg;
    case 4:
        return type == QtWarningMsg || type == QtCriticalMsg || type == QtInfoMsg;
    case 5:
        return type != QtFatalMsg;
    default:
        return false;
    }
}

void logger(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // A fatal message ends the process at once, before anything is formatted or written.
    if (type == QtFatalMsg)
        std::abort();

    const QString line = formatLogLine(type, context, message);
    // Standard output skips the level filter: every non-fatal message is printed and flushed.
    if (!logToFile) {
        std::fprintf(stdout, "%s\n", line.toLocal8Bit().constData());
        std::fflush(stdout);
        return;
    }
    if (!logLevelAllows(appLogLevel, type))
        return;

    // The stream is declared after the file, so it is destroyed first. Its flush runs before the
    // file closes, and each line is on disk when the call returns.
    QFile file(logFileUrl);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        // The error text is followed directly by the path, with no separator.
        reportWriteFailure(file.errorString() + logFileUrl);
        return;
    }
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    stream << line << '\n';
}

QString defaultLogFilePath()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Without a documents folder, or when the subfolder cannot be created, the result is empty.
    if (documents.isEmpty())
        return {};
    QDir folder(documents);
    if (!folder.mkpath(QStringLiteral("lumacraft")))
        return {};
    return folder.filePath(QStringLiteral("lumacraft/scribo.log"));
}
