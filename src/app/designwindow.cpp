/*
 * Builds a plain design window around one SVGView façade, which holds the document and its scene.
 * A DesignView widget draws that scene as the central widget, and a DomTreeView is pointed at the
 * façade each time the document changes. The constructor sizes the scene from the work area stored
 * in the device panel's settings and seeds default print parameters before the first walk. Opening
 * or starting a design reloads the façade and walks the tree again. The destructor takes the
 * canvas down before the façade whose scene it shows.
 */
#include "app/designwindow.h"
#include "common/designunits.h"

#include "app/designnotice.h"
#include "app/userdialogs.h"
#include "job/jobsettings.h"

#include "canvas/designview.h"
#include "canvas/domtreeview.h"
#include "canvas/scene.h"
#include "canvas/svgview.h"
#include "common/settingsindex.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QSettings>

DesignWindow::DesignWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Scribo"));
    // The façade comes first: every later step reaches the scene through view->getScene().
    view = std::make_unique<SVGView>();

    // The work area the device panel keeps, in millimetres.
    QSettings settings(QString::fromLatin1(SettingsIndex::Organisation),
                       QString::fromLatin1(SettingsIndex::Application));
    settings.beginGroup(QStringLiteral("lowerOperatePanel"));
    const double widthMm = settings.value(QStringLiteral("workWidthSave"), 150).toDouble();
    const double heightMm = settings.value(QStringLiteral("workHeightSave"), 150).toDouble();
    settings.endGroup();
    // Elements without their own print parameters get the item panel's.
    view->getScene()->defaultParameters = itemPanelDefaults(&settings);
    // A zero, negative, NaN or unconvertible stored size falls back to the default square. For
    // example, 200 by 100 mm gives a scene of 200 and 100 times DesignUnitsPerMillimetre.
    if (widthMm > 0 && heightMm > 0)
        view->setSvgSceneBound(widthMm * DesignUnitsPerMillimetre, heightMm * DesignUnitsPerMillimetre);
    else
        view->setSvgSceneBound(SVGView::DefaultSceneSide, SVGView::DefaultSceneSide);

    // The scene is set before initDesignView, and the canvas is then registered with the façade so
    // the façade can reach the widget that shows it.
    canvasView = new DesignView(this);
    canvasView->setScene(view->getScene());
    canvasView->initDesignView(view.get());
    view->addDesignView(canvasView);
    setCentralWidget(canvasView);

    // The tree view must exist before walkDocument, which dereferences it.
    treeView = std::make_unique<DomTreeView>(QSize(256, 256));
    walkDocument();
}

DesignWindow::~DesignWindow()
{
    // The design view shows the façade's scene: it goes first.
    delete canvasView;
    canvasView = nullptr;
    // The tree was handed the façade through setView, so it is released before the façade.
    treeView.reset();
    view.reset();
}

void DesignWindow::walkDocument()
{
    treeView->setView(view.get());
    treeView->expandAll();
}

bool DesignWindow::openDesign(const QString &path)
{
    // On a failed load the user is warned and a new empty design replaces whatever the failed load
    // left behind, so false still leaves a usable window.
    if (view->load(path)) {
        walkDocument();
        // The report is shown without blocking, after the tree already shows the opened design.
        showDesignReport(this, view->openingReport());
        return true;
    }
    showPlainMessage(this, QMessageBox::Warning, QCoreApplication::translate("MainWindow", "错误"),
                     QCoreApplication::translate("MainWindow", "打开文件失败") + QStringLiteral("\n") + path);
    newDesign();
    return false;
}

void DesignWindow::newDesign()
{
    view->newFile();
    walkDocument();
}

void DesignWindow::fitToWindow()
{
    view->setSvgViewScale();
}
