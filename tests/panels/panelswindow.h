/*
 * Builds a test main window in which the item panel and the device panel each sit in a scroll area
 * inside a right-hand dock. An SVGView held outside the widget tree carries the design, and a
 * LowerGrbl link runs on a worker thread. The window is the PanelHost for both panels: scene
 * edits, paint settings and design loads go to the view, while link messages and G-code jobs leave
 * through signals. Link replies come back to the device panel through a lambda that has the window
 * as its context. Scene selection signals feed the item panel, and the link thread is started last
 * and stopped in the destructor.
 */
#pragma once

#include "job/jobsettings.h"
#include "canvas/domtreeview.h"
#include "canvas/scene.h"
#include "device/lowergrbl.h"
#include "document/svgdocument.h"
#include "canvas/svgview.h"
#include "gcode/gcodebuffer.h"
#include "panels/itemproperty.h"
#include "panels/loweroperatepanel.h"
#include "panels/panelhost.h"
#include "panels/smallwidgets.h"

#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QRectF>
#include <QThread>

#include <functional>
#include <memory>

// A small window for tests that hosts both panels in docks, holds a design
// and runs the device link on its own thread, relaying between them the way
// the program's main window does.
class PanelsWindow : public QMainWindow, public PanelHost
{
    Q_OBJECT
public:
    explicit PanelsWindow(const QStringList &ports)
    {
        // Registered before any connection is made, so that QList<GCodeBuffer> can be carried by
        // the queued connection to the link thread.
        registerGCodeBufferMetaTypes();
        view = std::make_unique<SVGView>();
        // The scene's default parameters come from itemPanelDefaults with no panel instance,
        // before either panel exists.
        view->getScene()->defaultParameters = itemPanelDefaults(nullptr);
        // The central widget is only a placeholder label; the view itself is never placed in the
        // window.
        setCentralWidget(new QLabel(QStringLiteral("design"), this));

        // The link has no parent because QObject::moveToThread refuses objects that have one. The
        // thread's finished signal then deletes it with deleteLater.
        link = new LowerGrbl(nullptr);
        // The lambda captures a copy of the port list, so every scan sees the same fixed ports for
        // the window's lifetime.
        link->setPortListProvider([ports]() { return ports; });
        link->setScanIntervalForTest(2000);
        link->moveToThread(&linkThread);
        connect(&linkThread, &QThread::finished, link, &QObject::deleteLater);
        // The receiver lives on linkThread, so these auto connections are queued and the slots run
        // on the link thread.
        connect(this, &PanelsWindow::lowerSetMessage, link, &LowerGrbl::getPanelMessage);
        connect(this, &PanelsWindow::lowerSetGcode, link, &LowerGrbl::grblGcodePrint);
        // With this as context the lambda runs on the GUI thread. It reads devicePanel, which is
        // only assigned below; the link thread is started only after both panels exist.
        connect(link, &LowerGrbl::sendPanelMessage, this, [this](const QStringList &message) {
            devicePanel->putSetMessage(message);
        });

        // Both panels get the window as their Qt parent and as their PanelHost.
        itemPanel = new ItemProperty(this, this);
        devicePanel = new LowerOperatePanel(this, this);
        auto *itemScroll = new ScrollContext(this);
        itemScroll->addWidget(itemPanel);
        auto *deviceScroll = new ScrollContext(this);
        deviceScroll->addWidget(devicePanel);
        itemDock = new QDockWidget(QStringLiteral("item"), this);
        itemDock->setWidget(itemScroll);
        controlDock = new QDockWidget(QStringLiteral("control"), this);
        controlDock->setWidget(deviceScroll);
        addDockWidget(Qt::RightDockWidgetArea, itemDock);
        addDockWidget(Qt::RightDockWidgetArea, controlDock);
        Scene *scene = view->getScene();
        connect(scene, &Scene::selectOneNode, itemPanel, &ItemProperty::setSelectItemParms);
        connect(scene, &Scene::selectPluralNode, itemPanel, &ItemProperty::setSelectItemParms);
        connect(scene, &Scene::selectNoneNode, itemPanel,
                [this]() { itemPanel->setSelectItemParms({}, QRectF()); });
        // widgetParaConfig runs after every connection exists; for the item panel it pushes its
        // defaults through setSceneItemProperty, so they land in itemEdits and in the scene.
        itemPanel->widgetParaConfig();
        devicePanel->widgetParaConfig();
        linkThread.start();
    }

    ~PanelsWindow() override
    {
        // quit then wait, so the thread and the deleteLater queued from finished are done before
        // the panels and the view are destroyed.
        linkThread.quit();
        linkThread.wait();
    }

    bool loadDesign(const QString &path)
    {
        // A failed load returns false and leaves everything else untouched.
        if (!view->load(path))
            return false;
        // A temporary 256×256 tree view is bound to the loaded view and fully expanded, then
        // destroyed when the function returns.
        DomTreeView walk(QSize(256, 256));
        walk.setView(view.get());
        walk.expandAll();
        return true;
    }

    void setSceneBound(double widthMm, double heightMm) override
    {
        // Millimetres become scene units at 12.5 per mm, e.g. 200 × 150 mm gives 2500 × 1875.
        view->setSvgSceneBound(widthMm * 12.5, heightMm * 12.5);
    }
    void setSceneItemProperty(QList<QString> names, QList<QString> values) override
    {
        // Each edit is recorded before it is applied, so tests can read itemEdits the same way as
        // RecordingHost's.
        itemEdits.append({names, values});
        view->getScene()->changeAttributesFromText(names, values);
    }
    void setSvgPaintProperty(QList<QString> keys, QList<double> values) override { view->setPaintConfig(keys, values); }
    void setItemPropertyWidgetValue(QStringList message) override { itemPanel->putSetMessage(message); }
    void sendLowerMessage(QStringList message) override { emit lowerSetMessage(message); }
    bool sendLowerGcode() override
    {
        // Any non-empty result from generateJob counts as failure and nothing is sent.
        if (!view->generateJob().isEmpty())
            return false;
        // The job is copied out and mGcode cleared before emitting, so the next request starts
        // from an empty buffer; an empty job still returns false.
        const QList<GCodeBuffer> job = view->mGcode;
        view->mGcode.clear();
        if (job.isEmpty())
            return false;
        emit lowerSetGcode(job);
        return true;
    }
    // Framing always reports failure here.
    bool sendLowerFrame() override { return false; }
    bool svgClicked(const QString &path) override { return loadDesign(path); }

    std::unique_ptr<SVGView> view;
    LowerGrbl *link = nullptr;
    QThread linkThread;
    ItemProperty *itemPanel = nullptr;
    LowerOperatePanel *devicePanel = nullptr;
    QDockWidget *itemDock = nullptr;
    QDockWidget *controlDock = nullptr;
    // Every names/values pair passed to setSceneItemProperty, in call order.
    QList<QPair<QList<QString>, QList<QString>>> itemEdits;

signals:
    void lowerSetMessage(QStringList message);
    void lowerSetGcode(QList<GCodeBuffer> job);
};
