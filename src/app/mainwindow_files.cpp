// File commands: new, open, save, save as, the unsaved-changes question,
// recent files and autosave.
#include "app/mainwindow.h"

#include "app/autosavestore.h"
#include "app/designnotice.h"
#include "app/userdialogs.h"

#include "common/objectnames.h"
#include "common/settingsindex.h"
#include "document/svgdocument.h"
#include "canvas/scene.h"
#include "canvas/svgview.h"
#include "import/filekinds.h"

#include <QAction>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLockFile>
#include <QMenu>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace {

namespace N = ObjectNames::Window;

// Upper bound on the recent-files list. rememberRecent trims from the end down to this count, so
// when eight files are already listed, opening a ninth drops the oldest.
constexpr int MaxRecentFiles = 8;

// Every reader and writer in this file opens the same organisation and application store, so the
// last folder and the recent list are shared between calls.
QSettings openSettings()
{
    return QSettings(QString::fromLatin1(SettingsIndex::Organisation), QString::fromLatin1(SettingsIndex::Application));
}

// Adds `suffix` when the name has none at all.
QString withSuffix(const QString &path, const char *suffix)
{
    // Only a missing suffix is filled in. "plan" becomes "plan.svg", but "plan.txt" stays as it is
    // because QFileInfo reports "txt" as its suffix.
    return QFileInfo(path).suffix().isEmpty() ? path + QLatin1Char('.') + QLatin1String(suffix) : path;
}

} // namespace

// ---- Dialog folders ----

QString MainWindow::dialogFolder() const
{
    // A remembered folder is used only while it still exists as a directory. Otherwise a subfolder
    // of the documents location is made and returned, so the dialogs start in a folder that
    // exists.
    QSettings settings = openSettings();
    const QString last = settings.value(QStringLiteral("mainWindow/lastFolder")).toString();
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = QDir(documents).filePath(QStringLiteral("lumacraft"));
    QDir().mkpath(folder);
    return folder;
}

void MainWindow::rememberFolder(const QString &file)
{
    QSettings settings = openSettings();
    // The containing folder is stored, not the file, because dialogFolder needs a directory.
    settings.setValue(QStringLiteral("mainWindow/lastFolder"), QFileInfo(file).absolutePath());
}

void MainWindow::rememberRecent(const QString &path)
{
    // The path is made absolute before it is compared, so one file reached through different
    // relative paths appears once. It is removed wherever it was and put at the front, keeping the
    // list newest first.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QSettings settings = openSettings();
    QStringList recent = settings.value(QStringLiteral("mainWindow/recentFiles")).toStringList();
    recent.removeAll(absolute);
    recent.prepend(absolute);
    while (recent.size() > MaxRecentFiles)
        recent.removeLast();
    settings.setValue(QStringLiteral("mainWindow/recentFiles"), recent);
    // The menu is rebuilt from the settings just written, so the new order shows at once.
    rebuildRecentMenu();
}

void MainWindow::rebuildRecentMenu()
{
    // Returns without doing anything while the menu does not exist yet.
    if (!recentMenu)
        return;
    recentMenu->clear();
    QSettings settings = openSettings();
    const QStringList recent = settings.value(QStringLiteral("mainWindow/recentFiles")).toStringList();
    for (const QString &path : recent) {
        QAction *entry = recentMenu->addAction(QFileInfo(path).fileName());
        entry->setStatusTip(path);
        entry->setData(path);
        // The path is captured by value, so each entry opens its own file. The entry shows only
        // the file name, and the full path appears as its status tip.
        connect(entry, &QAction::triggered, this, [this, path]() { openRecentFile(path); });
    }
    // An empty list leaves the submenu disabled rather than open and empty.
    recentMenu->setEnabled(!recent.isEmpty());
}

void MainWindow::openRecentFile(const QString &path)
{
    // The unsaved-changes question comes first. Cancel, or a save that fails, leaves the current
    // design as it is.
    if (!fileSave())
        return;
    loadDesign(path);
}

// ---- New, open ----

void MainWindow::newFileClicked()
{
    if (!fileSave())
        return;
    view->newFile();
    walkDocument();
    // An empty path makes the new design untitled, so the next save goes through Save As.
    documentReplaced(QString());
}

void MainWindow::documentReplaced(const QString &path)
{
    // This is the shared ending for everything that swaps in a whole design. An empty path means
    // untitled and is kept out of the recent list. The recovered flag, the modified state and the
    // selection are reset. The autosave belonging to the replaced design is discarded.
    filePath = path;
    if (!path.isEmpty())
        rememberRecent(path);
    restoredUnsaved = false;
    view->markSaved();
    setModified(false);
    selectNoneNode();
    updateEditActions();
    autosaveStore().discard();
}

bool MainWindow::loadDesign(const QString &path)
{
    // On failure nothing is changed, so the open design stays. The view's own error text is
    // appended to the message.
    if (!view->load(path)) {
        userDialogs->warning(this, tr("错误"),
                             tr("无法打开设计文件：\n%1\n\n它不存在、无法读取或不是 SVG 文件。当前设计保持不变。")
                                     .arg(QDir::toNativeSeparators(path))
                                 + QStringLiteral("\n\n") + view->loadError());
        return false;
    }
    walkDocument();
    documentReplaced(path);
    // The folder is remembered only after a successful load.
    rememberFolder(path);
    // What the design asks for that cannot be honoured, in one notice.
    showDesignReport(this, view->openingReport());
    return true;
}

bool MainWindow::svgClicked(const QString &path)
{
    // Unlike loadDesign, this path records no folder and shows no opening report.
    if (!fileSave())
        return false;
    if (!view->load(path)) {
        userDialogs->warning(this, tr("错误"), tr("无法打开设计文件：\n%1").arg(path));
        return false;
    }
    walkDocument();
    // A design carried by the program is not the user's file: no path.
    documentReplaced(path.startsWith(QLatin1Char(':')) ? QString() : path);
    return true;
}

// Paths are sorted by kind. Designs replace the open design, drawings, plots and pictures are
// added to it, and unknown kinds are collected by file name for a single warning.
bool MainWindow::openFiles(const QStringList &paths)
{
    QStringList designs;
    QStringList additions;
    QStringList unhandled;
    for (const QString &path : paths) {
        switch (fileKindOf(path)) {
        case FileKind::Design:
            designs.append(path);
            break;
        case FileKind::Dxf:
        case FileKind::Plt:
        case FileKind::Picture:
            additions.append(path);
            break;
        case FileKind::Unknown:
            unhandled.append(QFileInfo(path).fileName());
            break;
        }
    }
    // This is false as soon as any file had an unknown kind. Those names are reported by addFiles
    // at the end, even when there is nothing to add.
    bool allOpened = unhandled.isEmpty();
    // One question for the design being replaced; of several designs the last stays.
    if (!designs.isEmpty()) {
        if (!fileSave())
            return false;
        bool loaded = false;
        for (const QString &design : qAsConst(designs))
            loaded = loadDesign(design) || loaded;
        allOpened = allOpened && loaded;
    } else if (!additions.isEmpty() && isDesignInUse()) {
        // Opening is not importing: the user says whether the open design
        // (and the file it was saved to) takes these in.
        QStringList names;
        for (const QString &path : qAsConst(additions))
            names.append(QFileInfo(path).fileName());
        // The question comes up only while a design is in use. An untitled, unchanged, empty
        // design takes the files without asking.
        switch (userDialogs->askOpenMode(this, names)) {
        case UserDialogs::OpenMode::Cancel:
            return false;
        case UserDialogs::OpenMode::NewDesign:
            // New design runs the same steps as newFileClicked: the unsaved question, a blank
            // document, and no path.
            if (!fileSave())
                return false;
            view->newFile();
            walkDocument();
            documentReplaced(QString());
            break;
        case UserDialogs::OpenMode::AddToDesign:
            break;
        }
    }
    // Drawings, plots and pictures join the design that is open, one undo step each.
    return addFiles(additions, unhandled) && allOpened;
}

bool MainWindow::isDesignInUse() const
{
    // The design counts as in use when it has a file, has unsaved changes or has a non-null design
    // bound in the scene.
    return !filePath.isEmpty() || modified || !view->getScene()->designBound().isNull();
}

// `unhandled` is taken by value so that failed imports can join the caller's unknown names in one
// warning.
bool MainWindow::addFiles(const QStringList &paths, QStringList unhandled)
{
    bool allAdded = true;
    QStringList notes;
    for (const QString &path : paths) {
        const Scene::ImportOutcome outcome = view->getScene()->importFile(path);
        if (!outcome.added) {
            allAdded = false;
            // The scene's message explains the failure. When it is empty, the file name is shown
            // instead.
            unhandled.append(outcome.message.isEmpty() ? QFileInfo(path).fileName() : outcome.message);
        } else if (!outcome.message.isEmpty()) {
            notes.append(outcome.message);
        }
        if (outcome.added)
            rememberFolder(path);
    }
    // The tool switch, the modified refresh and the action update happen only when something was
    // attempted. A call with unknown names only just warns.
    if (!paths.isEmpty()) {
        // A picture lands with the select tool active.
        action(ObjectNames::Window::SelectToolAction)->trigger();
        refreshModified();
        updateEditActions();
    }
    if (!unhandled.isEmpty())
        userDialogs->warning(this, tr("错误"), tr("无法打开这些文件：\n%1").arg(unhandled.join(QLatin1Char('\n'))));
    if (!notes.isEmpty())
        userDialogs->information(this, tr("导入"), notes.join(QLatin1Char('\n')));
    // Returns false if any import failed. Unknown names passed in do not change the result.
    return allAdded;
}

void MainWindow::showImportFile()
{
    // Uses the same filter as Open, but every known kind goes to addFiles, designs included, and
    // there is no unsaved-changes question.
    const QStringList paths = userDialogs->openFileNames(this, tr("导入"), dialogFolder(), openDialogFilter());
    if (paths.isEmpty())
        return;
    // Only the first chosen file's folder is remembered.
    rememberFolder(paths.first());
    QStringList unknown;
    QStringList known;
    for (const QString &path : paths) {
        if (fileKindOf(path) == FileKind::Unknown)
            unknown.append(QFileInfo(path).fileName());
        else
            known.append(path);
    }
    // SVG files too are added as they are, into the open design.
    addFiles(known, unknown);
}

QString MainWindow::openDialogFilter() const
{
    // The first filter entry lists the patterns of all kinds, separated by spaces. The entries are
    // joined with ";;", the separator Qt file dialogs expect.
    const QString everything = QStringList{fileKindPatterns(FileKind::Design), fileKindPatterns(FileKind::Dxf),
                                           fileKindPatterns(FileKind::Plt), fileKindPatterns(FileKind::Picture)}
                                   .join(QLatin1Char(' '));
    return tr("可打开的文件 (%1)").arg(everything) + QStringLiteral(";;")
        + tr("设计文件 (%1)").arg(fileKindPatterns(FileKind::Design)) + QStringLiteral(";;")
        + tr("DXF 图纸 (%1)").arg(fileKindPatterns(FileKind::Dxf)) + QStringLiteral(";;")
        + tr("PLT 绘图 (%1)").arg(fileKindPatterns(FileKind::Plt)) + QStringLiteral(";;")
        + tr("图片 (%1)").arg(fileKindPatterns(FileKind::Picture)) + QStringLiteral(";;") + tr("所有文件 (*)");
}

void MainWindow::showOpenFile()
{
    const QStringList paths = userDialogs->openFileNames(this, tr("打开文件"), dialogFolder(), openDialogFilter());
    if (paths.isEmpty())
        return;
    rememberFolder(paths.first());
    openFiles(paths);
}

void MainWindow::showImageFile()
{
    const QString filter =
        tr("图片 (%1)").arg(fileKindPatterns(FileKind::Picture)) + QStringLiteral(";;") + tr("所有文件 (*)");
    const QStringList paths = userDialogs->openFileNames(this, tr("添加图像"), dialogFolder(), filter);
    if (paths.isEmpty())
        return;
    rememberFolder(paths.first());
    // The files are not sorted by kind. A non-picture chosen through "all files" goes to the scene
    // import, which reports the failure.
    addFiles(paths, {});
}

// ---- Save ----

bool MainWindow::fileSave()
{
    // The return value means "the caller may go on". An unmodified design returns true without
    // asking.
    if (!modified)
        return true;
    switch (userDialogs->askUnsavedChanges(this)) {
    case UserDialogs::UnsavedAnswer::Save:
        // Save answers with the save's own result, so a cancelled or failed Save As stops the
        // caller.
        return saveFileClicked();
    case UserDialogs::UnsavedAnswer::Discard:
        return true;
    case UserDialogs::UnsavedAnswer::Cancel:
        break;
    }
    return false;
}

bool MainWindow::writeDesign(const QString &path, const QString &failureTitle)
{
    const QByteArray text = view->model()->toBytes();
    // In the encoding the design declares; written aside and renamed into place: a failed write leaves the old file whole.
    QSaveFile file(path);
    // The conditions short-circuit, so commit runs only after a full write. If open or write
    // fails, the QSaveFile is destroyed without a commit and the existing file is left alone.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
    if (!written) {
        qWarning() << "cannot save" << path << file.errorString();
        userDialogs->warning(this, failureTitle,
                             tr("打开文件失败") + QStringLiteral("\n") + QDir::toNativeSeparators(path)
                                 + QStringLiteral("\n") + file.errorString());
        return false;
    }
    // The saved state is reset only after a successful write.
    restoredUnsaved = false;
    view->markSaved();
    setModified(false);
    autosaveStore().discard();
    return true;
}

bool MainWindow::mayOverwrite(const QString &returned, const QString &path)
{
    // The file dialog asked about the name it returned; a suffix added since
    // may name another file that exists.
    if (path == returned || !QFileInfo::exists(path))
        return true;
    // Returns the user's answer, where true means replace.
    return userDialogs->confirm(this, tr("文件已存在"),
                                tr("%1 已存在。要替换它吗？").arg(QDir::toNativeSeparators(path)));
}

bool MainWindow::saveFileClicked()
{
    // An untitled design goes to Save As.
    if (filePath.isEmpty())
        return saveFileAsClicked();
    return writeDesign(filePath, tr("警告"));
}

bool MainWindow::saveFileAsClicked()
{
    const QString start = filePath.isEmpty() ? dialogFolder() : filePath;
    QString chosen = userDialogs->saveFileName(this, tr("另存为"), start, tr("SVG 文件 (*.svg)"));
    if (chosen.isEmpty())
        return false;
    // The dialog's own answer is kept so mayOverwrite can tell whether adding the suffix changed
    // the name.
    const QString returned = chosen;
    chosen = withSuffix(chosen, "svg");
    if (!mayOverwrite(returned, chosen))
        return false;
    // The folder is remembered before the write, so it is kept even when the write fails.
    rememberFolder(chosen);
    if (!writeDesign(chosen, tr("错误")))
        return false;
    // The path changes only after a successful write. A failed Save As leaves the previous file as
    // the target.
    filePath = chosen;
    rememberRecent(chosen);
    updateTitle();
    return true;
}

// ---- Autosave ----

namespace {

QString autosaveFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // Empty when the platform gives no writable app data location, and the store is then created
    // with an empty folder.
    return data.isEmpty() ? QString() : QDir(data).filePath(QStringLiteral("autosave"));
}

} // namespace

AutosaveStore &MainWindow::autosaveStore()
{
    // Created on first use and reused afterwards.
    if (!autosaves)
        autosaves = std::make_unique<AutosaveStore>(autosaveFolder());
    return *autosaves;
}

QString MainWindow::autosavePath() const
{
    // Does not create the store. Until the store exists this returns an empty path.
    return autosaves ? autosaves->path() : QString();
}

void MainWindow::autosave()
{
    // An unmodified design writes nothing.
    if (!modified)
        return;
    autosaveStore().write(view->model()->toBytes());
}

void MainWindow::offerAutosave()
{
    AutosaveStore &store = autosaveStore();
    // The one file earlier versions kept becomes a leftover like the others.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    const QString single = data.isEmpty() ? QString() : QDir(data).filePath(QStringLiteral("autosave.svg"));
    // The old single file is moved only if the folder exists or can be made. It then appears among
    // the leftovers under its new name.
    if (!single.isEmpty() && QFileInfo::exists(single) && QDir().mkpath(autosaveFolder()))
        QFile::rename(single, QDir(autosaveFolder()).filePath(QStringLiteral("autosave-earlier.svg")));

    // The newest first; the others stay for a later start.
    for (const QString &leftover : store.leftovers()) {
        // A null result means another window holds the lock. The lock lasts only until this
        // iteration ends or the function returns.
        std::unique_ptr<QLockFile> held = store.claim(leftover);
        if (!held)
            continue; // another window is offering it
        // The leftover's modification time is shown in the locale's short format.
        const QString when = QLocale().toString(QFileInfo(leftover).lastModified(), QLocale::ShortFormat);
        const UserDialogs::RecoveryAnswer answer = userDialogs->askRecovery(
            this, tr("程序上次意外退出时留下了未保存的设计（%1）。恢复它吗？").arg(when));
        // Keep stops the offer, leaving this and any later leftovers in place.
        if (answer == UserDialogs::RecoveryAnswer::Keep)
            return;
        if (answer == UserDialogs::RecoveryAnswer::Discard) {
            QFile::remove(leftover);
            continue;
        }
        // Cancelling the question about the current design's unsaved changes leaves the leftover
        // untouched.
        if (!fileSave())
            return; // the current design's unsaved changes come first
        if (!view->load(leftover)) {
            userDialogs->warning(this, tr("错误"), tr("无法恢复自动保存的设计。") + QStringLiteral("\n\n")
                                                       + view->loadError());
            return; // the file stays for a later look
        }
        walkDocument();
        // This window carries it on: its own file from now on.
        store.adopt(leftover);
        filePath.clear();
        // Unlike documentReplaced, the autosave is adopted rather than discarded and no path is
        // set. The design is marked modified, so saving or closing still asks for a file.
        view->markSaved();
        restoredUnsaved = true;
        setModified(true);
        selectNoneNode();
        updateEditActions();
        updateTitle();
        return;
    }
}
