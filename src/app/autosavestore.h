#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QString>
#include <QStringList>

#include <memory>

// The designs set aside while they have unsaved changes, one file per
// running window in one folder. Each window holds a lock on its own file for
// as long as it runs, so no other window and no later start ever takes or
// deletes it; a file whose lock is not held (its window crashed) is a
// leftover, offered back at the next start.
class AutosaveStore
{
public:
    // `folder` holds the files; created when the first one is written.
    explicit AutosaveStore(const QString &folder);
    ~AutosaveStore();
    AutosaveStore(const AutosaveStore &) = delete;
    AutosaveStore &operator=(const AutosaveStore &) = delete;

    // This window's file (it may not exist yet).
    QString path() const { return own; }
    // Replaces this window's file atomically. False when it cannot be written.
    bool write(const QByteArray &bytes);
    // Removes this window's file (the design was saved, replaced or closed).
    void discard();

    // Files left by windows that no longer run, newest first. Files that
    // another window is offering right now are not among them.
    QStringList leftovers() const;

    // Holds a leftover while it is offered, so that no other window offers it
    // too. Null when another window took it first.
    std::unique_ptr<QLockFile> claim(const QString &leftover) const;
    // Makes a claimed leftover this window's own file; the leftover is gone.
    bool adopt(const QString &leftover);

private:
    QString folder;
    QString own;
    std::unique_ptr<QLockFile> ownLock;
};
