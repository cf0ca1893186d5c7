#pragma once

#include "gcode/gcodebuffer.h"
#include "job/materialtest.h"
#include "panels/panelhost.h"
#include "update/updater.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>

class DesignView;
class DomTreeView;
class ItemProperty;
class LowerOperatePanel;
class LinkState;
class LowerGrbl;
class QAction;
class QActionGroup;
#include <QDialog>
class QDockWidget;
class QLabel;
class QMenu;
class QThread;
class QTimer;
class QToolBar;
class SVGView;
class UserDialogs;

// The program's one window: the design view in the middle, the item and
// device docks on the right, the menus and tool bars, the file and job
// commands, and the relays between the panels, the canvas and the device
// link, which runs on a thread of its own and is reached only through
// queued signals.
class MainWindow : public QMainWindow, public PanelHost
{
    Q_OBJECT
public:
    // The version the update check compares with the published one.
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Replaces the dialogs (tests script the answers); takes ownership.
    void setDialogs(std::unique_ptr<UserDialogs> replacement);
    UserDialogs *dialogs() const { return userDialogs.get(); }
    // The device link before its thread starts (tests give it their ports).
    LowerGrbl *deviceLink() const { return lowerGrbl; }
    // Starts the device link's thread; the constructor leaves that to the caller.
    void startDeviceLink();
    // Size, position, maximised state and dock layout as the window was last
    // closed (1250 x 800 the first time); call before showing the window.
    void restoreWindowPlacement();
    void saveWindowPlacement() const;
    static constexpr int DefaultWidth = 1250;
    static constexpr int DefaultHeight = 800;
    Updater *updateChecker() const { return updater; }
    // Checks in the background (when an address is set); only a newer version is shown.
    void startBackgroundUpdateCheck();

    SVGView *svgView() const { return view.get(); }
    DesignView *designView() const { return canvasView; }
    LinkState *linkState() const { return link; }
    ItemProperty *itemPanel() const { return itemProperty; }
    LowerOperatePanel *devicePanel() const { return lowerOperatePanel; }
    QString currentFile() const { return filePath; }
    bool isModified() const { return modified; }

    // ---- PanelHost: relays the panels call ----
    void setSceneBound(double widthMm, double heightMm) override;
    void setSceneItemProperty(QList<QString> names, QList<QString> values) override;
    void setSvgPaintProperty(QList<QString> keys, QList<double> values) override;
    void setItemPropertyWidgetValue(QStringList message) override;
    void sendLowerMessage(QStringList message) override;
    bool sendLowerGcode() override;
    bool sendLowerFrame() override;
    bool svgClicked(const QString &path) override;
    void showOriginalPictures(bool original) override;

    // ---- File commands ----
    // Opens or adds each file by its kind; one message names those that
    // failed. Drawings, plots and pictures without a design among them start
    // a new design, or join the open one when the user says so.
    bool openFiles(const QStringList &paths);
    // The unsaved-changes question: true when the caller may go on.
    bool fileSave();
    bool saveFileClicked();
    bool saveFileAsClicked();
    // Writes the design to `path`; false (with a warning shown) when it could not.
    bool writeDesign(const QString &path, const QString &failureTitle);
    // Whether `path` may be written: asks first when it exists and is not the
    // name the file dialog `returned` (which asked about that one itself).
    bool mayOverwrite(const QString &returned, const QString &path);

    // ---- Job commands ----
    // The design's job through the progress dialog; false (reason shown) when none.
    bool gcodeGenerate(QList<GCodeBuffer> &job);
    bool saveGcodeClicked();
    // Writes the job to `path`; false (with a warning shown) when it could not.
    bool writeGcode(const QString &path, const QList<GCodeBuffer> &job);
    // The preview dialog of the design's job, or null when there is none.
    QDialog *previewClicked();
    // Tools > Material test: asks for the ranges until they make a grid that
    // fits the work area (or the user cancels) and adds it as one undo step.
    bool materialTestClicked();

    // The bounds of the selection, or of the whole design, in design units.
    QRectF frameBounds() const;

    // Work area of the device panel, millimetres.
    double workWidthMm() const { return areaWidthMm; }
    double workHeightMm() const { return areaHeightMm; }

    QDialog *currentUpdateDialog() const { return updateDialog; }

    // Writes the design aside while it has unsaved changes (called by a timer).
    void autosave();
    // This window's own autosave file.
    QString autosavePath() const;
    class AutosaveStore &autosaveStore();
    // Offers back a design that a window which no longer runs left aside
    // (after a crash); other windows' files are never touched.
    void offerAutosave();

public slots:
    void newFileClicked();
    void showOpenFile();
    void showImageFile();
    // File > Import: every chosen file joins the open design.
    void showImportFile();
    void openRecentFile(const QString &path);

    void undoClicked();
    void redoClicked();
    void zoomIn();
    void zoomOut();
    void zoomFit();
    void escapeClicked();
    void toggleFullScreen(bool on);

    void selectOneNode(QMap<QString, QString> attributes, QRectF bound);
    void selectPluralNode(QMap<QString, QString> attributes, QRectF bound);
    void selectNoneNode();
    void requestToChangeToSelect();
    void itemModefied();
    void selectSetEnableAction(bool enabled);

    void setLowerOperateWidgetValue(QStringList message);

    void languageChosen(const QString &language);
    void updateClicked();
    void aboutUsActionClicked();
    void openLogFolderActionClicked();

signals:
    void lowerSetGcode(QList<GCodeBuffer> job);
    void lowerSetFrame(QRectF bound);
    void lowerSetMessage(QStringList message);
    void addImage(QString base64, qreal width, qreal height);
    // A modal-free dialog the window opened (update, about, preview).
    void dialogShown(QDialog *dialog);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createDeviceLink();
    void createDocks();
    void createActions();
    void createMenus();
    void createToolBars();
    void createStatusBar();
    QAction *makeAction(const char *objectName, const QString &text, const char *icon, const QString &statusTip);
    QAction *action(const char *objectName) const;
    void walkDocument();
    void documentReplaced(const QString &path);
    void setModified(bool on);
    // The modified state from the undo history (and a restored autosave).
    void refreshModified();
    void updateTitle();
    void updateEditActions();
    void updateStatusBar();
    bool loadDesign(const QString &path);
    QString dialogFolder() const;
    // Everything open handles, by kind, and all files.
    QString openDialogFilter() const;
    void rememberFolder(const QString &file);
    // The open design has a file, changes or anything drawn.
    bool isDesignInUse() const;
    // Adds each file to the open design, one undo step each; `unhandled`
    // names files already refused. One warning names every failure.
    bool addFiles(const QStringList &paths, QStringList unhandled);
    void rememberRecent(const QString &path);
    void rebuildRecentMenu();
    bool confirmWorkArea(const QList<GCodeBuffer> &job);
    bool refuseWhileJobRuns();
    bool refuseWhileInAlarm();
    void showUpdateResult(Updater::Outcome outcome, const QString &version, const QString &content,
                          const QString &detail, bool fromMenu);
    void stopDeviceLink();

    std::unique_ptr<SVGView> view;
    std::unique_ptr<DomTreeView> treeView;
    std::unique_ptr<UserDialogs> userDialogs;
    DesignView *canvasView = nullptr;
    QThread *lowerThread = nullptr;
    LowerGrbl *lowerGrbl = nullptr;
    LinkState *link = nullptr;
    Updater *updater = nullptr;
    bool menuCheckRunning = false;
    QPointer<QDialog> updateDialog;
    ItemProperty *itemProperty = nullptr;
    LowerOperatePanel *lowerOperatePanel = nullptr;
    QDockWidget *itemDock = nullptr;
    QDockWidget *controlDock = nullptr;
    QDockWidget *consoleDock = nullptr;
    QActionGroup *toolGroup = nullptr;
    QMenu *recentMenu = nullptr;
    QHash<QString, QAction *> actions;
    // Actions whose operation is not part of the program yet: never enabled.
    QList<QAction *> unavailable;
    QLabel *statusConnection = nullptr;
    QLabel *statusPosition = nullptr;
    QLabel *statusJob = nullptr;
    QLabel *statusMachine = nullptr;
    QTimer *statusTimer = nullptr;
    QTimer *autosaveTimer = nullptr;
    std::unique_ptr<class AutosaveStore> autosaves;
    QString filePath;
    bool modified = false;
    // A design brought back from autosave has never been saved by the user.
    bool restoredUnsaved = false;
    bool linkStopped = false;
    bool anySelection = false;
    // The material test dialog starts from the last ranges asked for.
    MaterialTestSettings materialTestSettings;
    double areaWidthMm = 150;
    double areaHeightMm = 150;
};
