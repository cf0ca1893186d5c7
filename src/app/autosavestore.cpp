#include "app/autosavestore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtDebug>

namespace {

QString lockPathOf(const QString &file)
{
    return file + QStringLiteral(".lock");
}

std::unique_ptr<QLockFile> lockFor(const QString &file)
{
    auto lock = std::make_unique<QLockFile>(lockPathOf(file));
    // Only a dead owner makes a lock stale, never its age: a window may run
    // for days.
    lock->setStaleLockTime(0);
    return lock;
}

} // namespace

AutosaveStore::AutosaveStore(const QString &folderPath)
    : folder(folderPath)
{
    // A name no other window of this or any earlier run has: the start time
    // and the process, and a counter for windows of one process.
    static int windows = 0;
    own = QDir(folder).filePath(QStringLiteral("autosave-%1-%2-%3.svg")
                                    .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddhhmmsszzz")))
                                    .arg(QCoreApplication::applicationPid())
                                    .arg(++windows));
}

AutosaveStore::~AutosaveStore() = default;

bool AutosaveStore::write(const QByteArray &bytes)
{
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    if (!ownLock) {
        auto lock = lockFor(own);
        if (!lock->tryLock(0)) {
            qWarning() << "autosave: cannot lock" << lockPathOf(own) << lock->error();
            return false;
        }
        ownLock = std::move(lock);
    }
    QSaveFile file(own);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qWarning() << "autosave failed:" << own << file.errorString();
        return false;
    }
    return true;
}

void AutosaveStore::discard()
{
    QFile::remove(own);
    ownLock.reset(); // unlocks and removes the lock file
}

QStringList AutosaveStore::leftovers() const
{
    QStringList found;
    if (folder.isEmpty())
        return found;
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.svg")}, QDir::Files, QDir::Time);
    for (const QFileInfo &file : files) {
        const QString path = file.absoluteFilePath();
        if (path == QFileInfo(own).absoluteFilePath())
            continue;
        // Held by a running window (or one offering it): not a leftover.
        auto lock = lockFor(path);
        if (!lock->tryLock(0))
            continue;
        found.append(path);
    }
    return found;
}

std::unique_ptr<QLockFile> AutosaveStore::claim(const QString &leftover) const
{
    auto lock = lockFor(leftover);
    if (!lock->tryLock(0) || !QFileInfo::exists(leftover))
        return nullptr;
    return lock;
}

bool AutosaveStore::adopt(const QString &leftover)
{
    if (!QDir().mkpath(folder))
        return false;
    if (!ownLock) {
        auto lock = lockFor(own);
        if (!lock->tryLock(0))
            return false;
        ownLock = std::move(lock);
    }
    QFile::remove(own);
    return QFile::rename(leftover, own);
}
