/*
 * The main window ties the design façade, the panels and the device link together. The constructor
 * reads the stored job settings and work area, so a job made before the panels speak matches the
 * command line's. It then builds the canvas, the LinkState, the LowerGrbl worker on its own
 * thread, the docks, the actions and the timers. Panels reach the window through the relay
 * methods. Requests to the controller leave as lowerSet* signals, delivered on the worker's
 * thread. The worker's panel messages return through setLowerOperateWidgetValue, which feeds
 * LinkState; its changed signal redraws the status bar. Closing asks about a running job, saves,
 * stops the link in a fixed order and stores the window placement.
 */
#include "app/mainwindow.h"
#include "common/designunits.h"

#include "app/autosavestore.h"
#include "job/jobsettings.h"
#include "app/linkstate.h"
#include "app/userdialogs.h"

#include "canvas/designview.h"
#include "canvas/domtreeview.h"
#include "canvas/graphicsimageitem.h"
#include "canvas/scene.h"
#include "canvas/svgview.h"
#include "canvas/undo.h"
#include "common/appversion.h"
#include "common/objectnames.h"
#include "common/settingsindex.h"
#include "device/linkshutdown.h"
#include "device/lowergrbl.h"
#include "device/panelmessage.h"
#include "panels/controllerconsole.h"
#include "panels/itemproperty.h"
#include "panels/loweroperatepanel.h"
#include "panels/smallwidgets.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSettings>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

QSettings openSettings()
{
    // QSettings cannot be copied; returning it by value, and initialising from the result, rely on
    // guaranteed copy elision.
    return QSettings(QString::fromLatin1(SettingsIndex::Organisation), QString::fromLatin1(SettingsIndex::Application));
}

double storedNumber(QSettings &settings, const char *group, const char *key)
{
    bool ok = false;
    const double value =
        SettingsIndex::value(settings, QString::fromLatin1(group), QString::fromLatin1(key)).toDouble(&ok);
    // Falls back to the key's default for a missing, non-numeric or non-finite value. No range
    // check is made here, so callers test for a positive value themselves.
    return ok && std::isfinite(value)
        ? value
        : SettingsIndex::defaultValue(QString::fromLatin1(group), QString::fromLatin1(key)).toDouble();
}

// Autosave every few minutes while the design has unsaved changes.
constexpr int AutosaveIntervalMs = 3 * 60 * 1000;

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent), userDialogs(std::make_unique<UserDialogs>())
{
    setObjectName(QString::fromLatin1(ObjectNames::Window::MainWindow));
    registerGCodeBufferMetaTypes();
    updater = new Updater(QString::fromLatin1(UPDATE_CHECK_VERSION), this);
    connect(updater, &Updater::finished, this,
            [this](Updater::Outcome outcome, const QString &version, const QString &content, const QString &detail) {
                // The flag is read and cleared before the result is shown, so the next check
                // starts with it clear whatever showUpdateResult does.
                const bool fromMenu = menuCheckRunning;
                menuCheckRunning = false;
                showUpdateResult(outcome, version, content, detail, fromMenu);
            });

    view = std::make_unique<SVGView>();
    {
        // What the panels hand over when they start, so that a job made
        // before they speak equals the command line's for the same settings.
        QSettings settings = openSettings();
        const JobSettings job = readJobSettings(&settings);
        view->getScene()->defaultParameters = job.defaults;
        view->paintPower = job.paintPower;
        view->paintSpeed = job.paintSpeed;
        const double width = storedNumber(settings, "lowerOperatePanel", "workWidthSave");
        const double height = storedNumber(settings, "lowerOperatePanel", "workHeightSave");
        // The stored size is taken only when both sides are positive; otherwise the members keep
        // the values they already had.
        if (width > 0 && height > 0) {
            areaWidthMm = width;
            areaHeightMm = height;
        }
    }
    view->setSvgSceneBound(areaWidthMm * DesignUnitsPerMillimetre, areaHeightMm * DesignUnitsPerMillimetre);

    canvasView = new DesignView(this);
    canvasView->setObjectName(QString::fromLatin1(ObjectNames::Window::DesignView));
    canvasView->setMinimumSize(200, 200);
    canvasView->setScene(view->getScene());
    canvasView->initDesignView(view.get());
    canvasView->setRenderHint(QPainter::Antialiasing);
    canvasView->setRenderHint(QPainter::SmoothPixmapTransform);
    view->addDesignView(canvasView);
    setCentralWidget(canvasView);

    // LinkState must exist before the worker or the panels can deliver messages, because
    // setLowerOperateWidgetValue and stopDeviceLink both use it.
    link = new LinkState(this);
    createDeviceLink();
    createDocks();

    treeView = std::make_unique<DomTreeView>(QSize(256, 256));
    walkDocument();

    createActions();
    createMenus();
    createToolBars();
    createStatusBar();

    connect(view.get(), &SVGView::itemModified, this, &MainWindow::itemModefied);
    Scene *scene = view->getScene();
    connect(scene, &Scene::selectOneNode, this, &MainWindow::selectOneNode);
    connect(scene, &Scene::selectPluralNode, this, &MainWindow::selectPluralNode);
    connect(scene, &Scene::selectNoneNode, this, &MainWindow::selectNoneNode);
    connect(scene, &Scene::RequestToChangeToSelect, this, &MainWindow::requestToChangeToSelect);
    connect(scene, &Scene::editRefused, this,
            [this](const QString &title, const QString &text) { userDialogs->warning(this, title, text); });
    connect(link, &LinkState::changed, this, &MainWindow::updateStatusBar);

    autosaveTimer = new QTimer(this);
    autosaveTimer->setInterval(AutosaveIntervalMs);
    connect(autosaveTimer, &QTimer::timeout, this, &MainWindow::autosave);
    autosaveTimer->start();

    // Runs after createActions because action() looks up the actions built there. The window then
    // starts on the select tool, marked unmodified.
    action(ObjectNames::Window::SelectToolAction)->trigger();
    setModified(false);
    updateEditActions();
    updateStatusBar();
}

MainWindow::~MainWindow()
{
    qDebug() << "run end";
    // The update dialog is a child: it would otherwise be destroyed after this
    // window's members and call back into them.
    if (updateDialog) {
        updateDialog->disconnect(this);
        delete updateDialog;
    }
    // The link is stopped here, while its thread object, a child of this window, still exists.
    // Destroying a QThread that is still running is fatal.
    updater->cancel();
    stopDeviceLink();
    // The design view shows the façade's scene: it goes first.
    delete canvasView;
    canvasView = nullptr;
    treeView.reset();
    view.reset();
}

void MainWindow::setDialogs(std::unique_ptr<UserDialogs> replacement)
{
    // A null replacement is ignored and keeps the current dialogs.
    if (replacement)
        userDialogs = std::move(replacement);
}

// ---- Device link ----

void MainWindow::createDeviceLink()
{
    qDebug() << "lower qthread";
    // The thread is a child of the window, but the worker has no parent, because moveToThread
    // refuses an object that has one.
    lowerThread = new QThread(this);
    qDebug() << "new lower";
    lowerGrbl = new LowerGrbl(nullptr);
    lowerGrbl->moveToThread(lowerThread);
    // Deleted on its own thread once that stops, so its settings are written there.
    connect(lowerThread, &QThread::finished, lowerGrbl, &QObject::deleteLater);
    // The worker lives on another thread, so each of these signals is queued and runs there, in
    // the order emitted.
    connect(this, &MainWindow::lowerSetGcode, lowerGrbl, &LowerGrbl::grblGcodePrint);
    connect(this, &MainWindow::lowerSetFrame, lowerGrbl, &LowerGrbl::grblFrameLoc);
    connect(this, &MainWindow::lowerSetGcodeAtHead, lowerGrbl, &LowerGrbl::grblGcodePrintAtHead);
    connect(this, &MainWindow::lowerSetFrameAtHead, lowerGrbl, &LowerGrbl::grblFrameAtHead);
    connect(this, &MainWindow::lowerSetMessage, lowerGrbl, &LowerGrbl::getPanelMessage);
    connect(lowerGrbl, &LowerGrbl::sendPanelMessage, this, &MainWindow::setLowerOperateWidgetValue);
}

void MainWindow::startDeviceLink()
{
    // Once the link has been stopped it is never started again.
    if (!lowerThread->isRunning() && !linkStopped)
        lowerThread->start(QThread::InheritPriority);
}

void MainWindow::stopDeviceLink()
{
    // Both closeEvent and the destructor call this; only the first call does any work.
    if (linkStopped)
        return;
    linkStopped = true;
    if (!lowerThread->isRunning()) {
        // Never started: the link still lives here and can go at once.
        delete lowerGrbl;
        lowerGrbl = nullptr;
        return;
    }
    if (link->isConnected()) {
        // The pointer laser goes off first, then the controller is stopped;
        // both must be on the wire before the link's thread ends.
        qDebug() << "closing: pointer laser off, controller stopped";
        emit lowerSetMessage(QStringList{panelMessageNumber(LowerLaserOpen, 0)});
        emit lowerSetMessage(QStringList{panelMessageNumber(LowerStopPrint, 0)});
        link->jobStopped();
        LowerGrbl *device = lowerGrbl;
        // The call blocks until flushLinkOutput has run on the worker's thread. Being queued after
        // the two messages above, it runs only once they have been handled.
        QMetaObject::invokeMethod(
            device, [device]() { flushLinkOutput(device); }, Qt::BlockingQueuedConnection);
    }
    // quit ends the worker's event loop and wait blocks until the thread has finished. The
    // finished connection then deletes the worker, so only the pointer is cleared here.
    lowerThread->requestInterruption();
    lowerThread->quit();
    lowerThread->wait();
    lowerGrbl = nullptr;
}

// ---- Docks ----

void MainWindow::createDocks()
{
    // The panels speak to the window only through the relays.
    itemProperty = new ItemProperty(this, this);
    itemProperty->widgetParaConfig();
    lowerOperatePanel = new LowerOperatePanel(this, this);
    lowerOperatePanel->widgetParaConfig();

    itemDock = new QDockWidget(tr("图元属性"), this);
    itemDock->setObjectName(QString::fromLatin1(ObjectNames::Window::ItemDock));
    // An empty widget as title bar hides the dock's own title.
    itemDock->setTitleBarWidget(new QWidget(itemDock));
    auto *itemScroll = new ScrollContext(itemDock);
    itemScroll->addWidget(itemProperty);
    itemDock->setWidget(itemScroll);
    // The item panel stays disabled until something is selected.
    itemDock->setEnabled(false);

    controlDock = new QDockWidget(tr("控制台"), this);
    controlDock->setObjectName(QString::fromLatin1(ObjectNames::Window::ControlDock));
    controlDock->setTitleBarWidget(new QWidget(controlDock));
    controlDock->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    controlDock->setMaximumWidth(520);
    auto *controlScroll = new ScrollContext(controlDock);
    controlScroll->addWidget(lowerOperatePanel);
    controlDock->setWidget(controlScroll);

    // The controller console is visible on its own, below the design.
    consoleDock = new QDockWidget(tr("控制器终端"), this);
    consoleDock->setObjectName(QString::fromLatin1(ObjectNames::Window::ConsoleDock));
    consoleDock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    // Scrolled like the panels: the console's rows must not make the window
    // taller than a small screen.
    auto *consoleScroll = new ScrollContext(consoleDock);
    consoleScroll->addWidget(lowerOperatePanel->controllerConsole());
    consoleDock->setWidget(consoleScroll);

    addDockWidget(Qt::RightDockWidgetArea, itemDock);
    addDockWidget(Qt::RightDockWidgetArea, controlDock);
    addDockWidget(Qt::BottomDockWidgetArea, consoleDock);
    tabifyDockWidget(itemDock, controlDock);
    setTabPosition(Qt::RightDockWidgetArea, QTabWidget::North);
    // The control panel is the tab shown at start.
    controlDock->raise();
}

// ---- Relays ----

void MainWindow::showOriginalPictures(bool original)
{
    // A static flag shared by every image item; the viewport is repainted so all of them redraw
    // with it.
    GraphicsImageItem::showOriginal = original;
    if (canvasView)
        canvasView->viewport()->update();
}

void MainWindow::setSceneBound(double widthMm, double heightMm)
{
    // Written as !(x > 0) so that NaN is rejected along with zero and negatives. For example, 300
    // by 200 mm is accepted, while 0 by 200 leaves the area unchanged.
    if (!(widthMm > 0) || !(heightMm > 0) || !std::isfinite(widthMm) || !std::isfinite(heightMm))
        return;
    areaWidthMm = widthMm;
    areaHeightMm = heightMm;
    view->setSvgSceneBound(widthMm * DesignUnitsPerMillimetre, heightMm * DesignUnitsPerMillimetre);
}

void MainWindow::setSceneItemProperty(QList<QString> names, QList<QString> values)
{
    // Attribute edits can change the document, so the modified mark and the edit actions are
    // recomputed.
    view->getScene()->changeAttributesFromText(names, values);
    refreshModified();
    updateEditActions();
}

void MainWindow::setSvgPaintProperty(QList<QString> keys, QList<double> values)
{
    view->setPaintConfig(keys, values);
}

void MainWindow::setItemPropertyWidgetValue(QStringList message)
{
    itemProperty->putSetMessage(message);
}

void MainWindow::sendLowerMessage(QStringList message)
{
    // A stop request ends the job in LinkState before it is handed to the worker, so the status
    // bar does not wait for the controller.
    for (const QString &text : qAsConst(message)) {
        const QStringList fields = getNumbersFromStr(text);
        if (!fields.isEmpty() && fields.at(0).toInt() == LowerStopPrint)
            link->jobStopped();
    }
    emit lowerSetMessage(message);
}

void MainWindow::setLowerOperateWidgetValue(QStringList message)
{
    // LinkState is updated before the panel sees the same messages. askLaserMode runs once for
    // each message that starts with the laser-mode-off text.
    link->follow(message);
    lowerOperatePanel->putSetMessage(message);
    const QString laserModeOff = panelMessageText(PanelLaserModeOff, QString());
    for (const QString &text : qAsConst(message)) {
        if (text.startsWith(laserModeOff))
            askLaserMode();
    }
}

// ---- Selection ----

void MainWindow::selectOneNode(QMap<QString, QString> attributes, QRectF bound)
{
    // A single selection is handled exactly like several.
    selectPluralNode(attributes, bound);
}

void MainWindow::selectPluralNode(QMap<QString, QString> attributes, QRectF bound)
{
    itemDock->setEnabled(true);
    itemDock->raise();
    itemProperty->setSelectItemParms(attributes, bound);
    anySelection = true;
    selectSetEnableAction(true);
    updateEditActions();
}

void MainWindow::selectNoneNode()
{
    controlDock->raise();
    itemDock->setEnabled(false);
    anySelection = false;
    selectSetEnableAction(false);
    updateEditActions();
}

void MainWindow::requestToChangeToSelect()
{
    action(ObjectNames::Window::SelectToolAction)->setChecked(true);
}

void MainWindow::itemModefied()
{
    refreshModified();
    updateEditActions();
}

// ---- Window state ----

void MainWindow::walkDocument()
{
    treeView->setView(view.get());
    treeView->expandAll();
}

void MainWindow::setModified(bool on)
{
    // Before createActions the Save action is absent and the lookup yields null, so only the title
    // is updated.
    modified = on;
    if (QAction *save = actions.value(QString::fromLatin1(ObjectNames::Window::SaveAction)))
        save->setEnabled(on);
    updateTitle();
}

void MainWindow::refreshModified()
{
    // restoredUnsaved keeps the window marked modified even when the façade reports no changes.
    setModified(view->isModified() || restoredUnsaved);
}

void MainWindow::updateTitle()
{
    const QString name = filePath.isEmpty() ? tr("未命名") : QFileInfo(filePath).fileName();
    // [*] is Qt's placeholder; setWindowModified decides whether the marker appears there.
    setWindowTitle(QStringLiteral("%1[*] - Scribo").arg(name));
    setWindowModified(modified);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // A running job must be confirmed first. A false from fileSave then keeps the window open
    // before anything is shut down.
    if (link->isJobRunning()
        && !userDialogs->confirm(this, tr("正在打印"), tr("作业正在进行。停止作业并退出？"))) {
        event->ignore();
        return;
    }
    if (!fileSave()) {
        event->ignore();
        return;
    }
    updater->cancel();
    menuCheckRunning = false;
    if (updateDialog)
        updateDialog->close();
    stopDeviceLink();
    // The autosave is discarded only after the save succeeded and the link has stopped.
    autosaveStore().discard();
    saveWindowPlacement();
    event->accept();
}

void MainWindow::restoreWindowPlacement()
{
    QSettings settings = openSettings();
    const QByteArray geometry = settings.value(QStringLiteral("mainWindow/geometry")).toByteArray();
    // A damaged or missing record leaves the first-start size.
    if (geometry.isEmpty() || !restoreGeometry(geometry))
        resize(DefaultWidth, DefaultHeight);
    const QByteArray state = settings.value(QStringLiteral("mainWindow/state")).toByteArray();
    if (!state.isEmpty())
        restoreState(state);
}

void MainWindow::saveWindowPlacement() const
{
    QSettings settings = openSettings();
    settings.setValue(QStringLiteral("mainWindow/geometry"), saveGeometry());
    settings.setValue(QStringLiteral("mainWindow/state"), saveState());
}

void MainWindow::createStatusBar()
{
    statusConnection = new QLabel(this);
    statusConnection->setObjectName(QString::fromLatin1(ObjectNames::Window::StatusConnection));
    statusPosition = new QLabel(this);
    statusPosition->setObjectName(QString::fromLatin1(ObjectNames::Window::StatusPosition));
    statusJob = new QLabel(this);
    statusJob->setObjectName(QString::fromLatin1(ObjectNames::Window::StatusJob));
    statusMachine = new QLabel(this);
    statusMachine->setObjectName(QString::fromLatin1(ObjectNames::Window::StatusMachine));
    // The connection label quotes the controller's own words.
    for (QLabel *label : {statusConnection, statusPosition, statusJob, statusMachine})
        label->setTextFormat(Qt::PlainText);
    // Permanent widgets appear in the order added: job, machine state, position, connection.
    statusBar()->addPermanentWidget(statusJob);
    statusBar()->addPermanentWidget(statusMachine);
    statusBar()->addPermanentWidget(statusPosition);
    statusBar()->addPermanentWidget(statusConnection);
    statusTimer = new QTimer(this);
    // One-second ticks keep the job clocks moving between link messages. updateStatusBar starts
    // the timer only while a job runs.
    statusTimer->setInterval(1000);
    connect(statusTimer, &QTimer::timeout, this, &MainWindow::updateStatusBar);
}

namespace {

QString clockText(qint64 ms)
{
    // Hours are not padded. For example, 3725000 ms becomes 3725 s and shows as "1:02:05".
    const qint64 seconds = ms / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

void MainWindow::updateStatusBar()
{
    // Returns while the labels do not exist yet.
    if (!statusConnection)
        return;
    if (link->isConnected()) {
        QString text = tr("已连接 %1").arg(link->portName());
        if (!link->controllerVersion().isEmpty())
            text += QStringLiteral(" (%1)").arg(link->controllerVersion());
        statusConnection->setText(text);
    } else {
        statusConnection->setText(tr("未连接"));
    }
    // The alarm colour is shown only while connected. Otherwise the machine field shows the state
    // word, or nothing when disconnected.
    if (link->isConnected() && link->inAlarm()) {
        statusMachine->setText(tr("报警"));
        statusMachine->setStyleSheet(QStringLiteral("QLabel { color: white; background: #B03A2E; padding: 0 6px; }"));
    } else {
        statusMachine->setText(link->isConnected() ? link->machineState() : QString());
        statusMachine->setStyleSheet(QString());
    }
    statusPosition->setText(link->hasPosition() ? QStringLiteral("X %1  Y %2 mm")
                                                      .arg(link->position().x(), 0, 'f', 2)
                                                      .arg(link->position().y(), 0, 'f', 2)
                                                : QString());
    if (link->isJobRunning()) {
        const qint64 remaining = link->remainingMs();
        // An unknown remaining time, reported as -1 by LinkState, shows as "--:--".
        statusJob->setText(tr("已用 %1  剩余 %2")
                               .arg(clockText(link->elapsedMs()),
                                    remaining < 0 ? QStringLiteral("--:--") : clockText(remaining)));
        if (!statusTimer->isActive())
            statusTimer->start();
    } else {
        statusJob->clear();
        // The timer stops with the job, so an idle window does not redraw every second.
        statusTimer->stop();
    }
}
