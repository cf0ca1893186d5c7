/*
 * Runs socat to join two pseudo-terminals, each reached through a symbolic link in one folder, so
 * a test can open one end as the host's port and the other as the device's. open creates its own
 * temporary folder or uses the given one, removes old links, starts socat, and waits until socat's
 * log says the transfer loop began and both links point at existing terminals. close stops the
 * process and removes the links, and the destructor calls it. PtyPairGroup puts several pairs in
 * one temporary folder it owns, named by a prefix and an index, so several candidate ports sit
 * side by side.
 */
#include "ptypair.h"

#include <QDebug>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace {

// socat needs a moment to create both terminals, more on a loaded machine.
constexpr int StartTimeoutMs = 20000;
constexpr int StopTimeoutMs = 5000;

// A link counts as ready only once it exists and the terminal it points to exists as well; a link
// left dangling by a socat that has died fails the second check.
bool linkReady(const QString &path)
{
    const QFileInfo info(path);
    return info.isSymLink() && QFileInfo::exists(info.symLinkTarget());
}

} // namespace

PtyPair::PtyPair(const QString &hostName, const QString &deviceName)
    : m_hostName(hostName)
    , m_deviceName(deviceName)
{
}

PtyPair::~PtyPair()
{
    close();
}

bool PtyPair::open(const QString &folder)
{
    // Stops any socat still running first, so one PtyPair holds at most one process at a time.
    close();
    if (folder.isEmpty()) {
        // QTemporaryDir fills in the XXXXXX, and the folder is removed when m_ownFolder is reset
        // or destroyed.
        m_ownFolder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/scribo-pty-XXXXXX"));
        if (!m_ownFolder->isValid()) {
            qWarning() << "PtyPair: cannot create a folder for the terminals";
            m_ownFolder.reset();
            return false;
        }
        m_folder = m_ownFolder->path();
    } else {
        m_folder = folder;
    }

    const QString socat = QStandardPaths::findExecutable(QStringLiteral("socat"));
    if (socat.isEmpty()) {
        qWarning() << "PtyPair: socat not found";
        return false;
    }
    // Stale links from an earlier pair in the same folder would look ready.
    QFile::remove(hostPath());
    QFile::remove(devicePath());

    m_socat = std::make_unique<QProcess>();
    m_socat->setProgram(socat);
    m_socat->setArguments({QStringLiteral("-d"), QStringLiteral("-d"),
                           QStringLiteral("pty,raw,echo=0,link=") + hostPath(),
                           QStringLiteral("pty,raw,echo=0,link=") + devicePath()});
    // Only standard error is read below, so standard output goes to the null device.
    m_socat->setStandardOutputFile(QProcess::nullDevice());
    m_socat->start();
    if (!m_socat->waitForStarted(StartTimeoutMs)) {
        qWarning() << "PtyPair: socat did not start:" << m_socat->errorString();
        m_socat.reset();
        return false;
    }

    // With -d -d socat says when both terminals and their links are made:
    // "starting data transfer loop".
    m_socat->setReadChannel(QProcess::StandardError);
    QByteArray said;
    const QDeadlineTimer deadline(StartTimeoutMs);
    // The wait ends only when all three hold: the log line, and both links resolving to real
    // terminals on disk.
    while (!(said.contains("starting data transfer loop") && linkReady(hostPath()) && linkReady(devicePath()))) {
        // A socat that has exited, or a deadline past StartTimeoutMs, ends the wait; close then
        // removes whatever links were made.
        if (m_socat->state() != QProcess::Running || deadline.hasExpired()) {
            qWarning() << "PtyPair: terminals did not appear:" << said + m_socat->readAllStandardError();
            close();
            return false;
        }
        // Clamped to at least 1 ms, so a deadline at its very end never passes 0 as the wait.
        if (m_socat->waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
            said += m_socat->readAllStandardError();
    }
    return true;
}

void PtyPair::close()
{
    if (!m_socat)
        return;
    // terminate asks socat to stop, kill follows only if it has not ended within StopTimeoutMs,
    // and the waits collect the finished process.
    if (m_socat->state() != QProcess::NotRunning) {
        m_socat->terminate();
        if (!m_socat->waitForFinished(StopTimeoutMs)) {
            m_socat->kill();
            m_socat->waitForFinished(StopTimeoutMs);
        }
    }
    m_socat.reset();
    // socat removes its links on a clean exit; make sure after a kill.
    QFile::remove(hostPath());
    QFile::remove(devicePath());
}

bool PtyPair::isOpen() const
{
    return m_socat && m_socat->state() == QProcess::Running;
}

qint64 PtyPair::processId() const
{
    // 0 stands for no running process.
    return isOpen() ? m_socat->processId() : 0;
}

QString PtyPair::hostPath() const
{
    return m_folder + QLatin1Char('/') + m_hostName;
}

QString PtyPair::devicePath() const
{
    return m_folder + QLatin1Char('/') + m_deviceName;
}

QString PtyPair::folder() const
{
    return m_folder;
}

QString PtyPair::hostPtyName() const
{
    // The terminal the host link points to, or an empty string once the link is gone.
    return QFileInfo(hostPath()).symLinkTarget();
}

QString PtyPair::devicePtyName() const
{
    return QFileInfo(devicePath()).symLinkTarget();
}

// The temporary folder is made here, in the constructor, so every pair opened later shares it, and
// it goes away with the group.
PtyPairGroup::PtyPairGroup()
    : m_folder(QDir::tempPath() + QStringLiteral("/scribo-ports-XXXXXX"))
{
}

bool PtyPairGroup::open(int count, const QString &hostPrefix)
{
    // Clearing first destroys earlier pairs, and their destructors stop their socat processes.
    m_pairs.clear();
    if (!m_folder.isValid()) {
        qWarning() << "PtyPairGroup: cannot create a folder for the terminals";
        return false;
    }
    for (int i = 0; i < count; ++i) {
        // Host ends are named prefix plus index and device ends device plus index, e.g. prefix
        // "cu.usbserial-" and index 0 give cu.usbserial-0 and device0.
        auto pair = std::make_unique<PtyPair>(hostPrefix + QString::number(i),
                                              QStringLiteral("device") + QString::number(i));
        // Stops at the first pair that fails to open and returns false.
        if (!pair->open(m_folder.path()))
            return false;
        m_pairs.push_back(std::move(pair));
    }
    return true;
}

QStringList PtyPairGroup::hostPaths() const
{
    QStringList paths;
    for (const auto &pair : m_pairs)
        paths << pair->hostPath();
    return paths;
}

QString PtyPairGroup::folder() const
{
    return m_folder.path();
}
