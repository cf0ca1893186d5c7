#include "canvas/designview.h"

#include "canvas/qtcornerbox.h"
#include "canvas/scene.h"
#include "canvas/svgview.h"
#include "canvas/qtrulebar.h"

#include <QAction>
#include <QGraphicsTextItem>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Room the rulers take at the top and left; the rulers themselves are one
// pixel thicker and overlap the canvas's first row and column.
constexpr int rulerMargin = 15;
constexpr int rulerThickness = QtRuleBar::thickness;

} // namespace

DesignView::DesignView(QWidget *parent)
    : QGraphicsView(parent)
{
}

void DesignView::initDesignView(SVGView *view)
{
    this->view = view;
    setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    setAlignment(Qt::AlignCenter);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAttribute(Qt::WA_MouseTracking);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setResizeAnchor(QGraphicsView::AnchorUnderMouse);
    setRenderHint(QPainter::Antialiasing);
    // The canvas can be scrolled far beyond the work area.
    setSceneRect(-100000, -100000, 200000, 200000);
    // The rulers sit right against the canvas.
    setFrameShape(QFrame::NoFrame);

    contextMenu = new QMenu(this);
    deleteAction = new QAction(tr("Delete"), this);
    contextMenu->addAction(deleteAction);
    connect(deleteAction, &QAction::triggered, this, &DesignView::deleteRequested);

    horizontalRuler = new QtRuleBar(Qt::Horizontal, this, this);
    verticalRuler = new QtRuleBar(Qt::Vertical, this, this);
    cornerBox = new QtCornerBox(this);

    setViewport(new QWidget);
    // The new viewport stacks above the rulers; their edge lines stay visible.
    horizontalRuler->raise();
    verticalRuler->raise();
    cornerBox->raise();
    setAcceptDrops(true);
}

void DesignView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    setViewportMargins(rulerMargin, rulerMargin, 0, 0);
    if (!horizontalRuler)
        return;
    const int w = width();
    const int h = height();
    horizontalRuler->setGeometry(rulerThickness, 0, w - rulerThickness - 1, rulerThickness);
    verticalRuler->setGeometry(0, rulerThickness, rulerThickness, h - rulerThickness - 1);
    cornerBox->setGeometry(0, 0, rulerThickness, rulerThickness);
    updateRuler();
}

QPoint DesignView::rulerOrigin() const
{
    return QPoint(rulerThickness, rulerThickness) - viewport()->geometry().topLeft();
}

void DesignView::updateRuler()
{
    if (!scene() || !horizontalRuler)
        return;
    // The work-area origin in viewport pixels, and design units per pixel.
    const QPointF origin = viewportTransform().map(scene()->sceneRect().topLeft());
    const double unitsPerPixel = 1.0 / transform().m11();
    const QPoint first = rulerOrigin();

    // Each range runs from the ruler's first pixel to just past its last one,
    // so that a tick drawn at a value lies on the canvas pixel of that value.
    const double left = (first.x() - origin.x()) * unitsPerPixel;
    const double right = left + horizontalRuler->width() * unitsPerPixel;
    horizontalRuler->setRange(left, right, right - left);

    const double top = (first.y() - origin.y()) * -unitsPerPixel;
    const double bottom = top - verticalRuler->height() * unitsPerPixel;
    verticalRuler->setRange(top, bottom, bottom - top);

    horizontalRuler->update();
    verticalRuler->update();
}

void DesignView::fitWorkArea(double sceneWidth, double sceneHeight)
{
    fitSceneRect(QRectF(0, 0, sceneWidth, sceneHeight));
}

void DesignView::fitSceneRect(const QRectF &rect)
{
    const double room = 2.0 * fitMarginPixels;
    // A straight line has no extent across: the other side decides.
    double factor = std::numeric_limits<double>::infinity();
    // From the view's own size: a hidden view's viewport is laid out late.
    const QSize port = maximumViewportSize();
    if (rect.width() > 0)
        factor = (port.width() - room) / rect.width();
    if (rect.height() > 0)
        factor = std::min(factor, (port.height() - room) / rect.height());
    // A view without size or an empty rectangle gives no usable scale.
    if (!std::isfinite(factor) || factor <= 0)
        return;
    const bool wasAllowed = scrollAllowed;
    scrollAllowed = true;
    // The scale is set outright: a fit after zooming gives the same view.
    setTransform(QTransform::fromScale(factor, factor));
    centerOn(rect.center());
    updateRuler();
    viewport()->update();
    scrollAllowed = wasAllowed;
}

void DesignView::zoomAbout(double factor, const QPoint &anchor)
{
    if (!std::isfinite(factor) || factor <= 0)
        return;
    const QPointF held = mapToScene(anchor);
    scrollAllowed = true;
    const ViewportAnchor previous = transformationAnchor();
    setTransformationAnchor(QGraphicsView::NoAnchor);
    scale(factor, factor);
    setTransformationAnchor(previous);
    // Scroll so that the held scene point is back under the anchor.
    scrollByPixels(anchor - mapFromScene(held));
    updateRuler();
}

void DesignView::scrollByPixels(const QPoint &delta)
{
    if (delta.x())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - delta.x());
    if (delta.y())
        verticalScrollBar()->setValue(verticalScrollBar()->value() - delta.y());
}

void DesignView::scrollContentsBy(int dx, int dy)
{
    // Before the user has zoomed, Qt's automatic scrolls would shift the canvas
    // under the pointer; they are ignored. The scroll bars are put back as well:
    // the view keeps its own copy of the scroll position and would otherwise
    // jump by every ignored step at the next allowed scroll.
    if (!scrollAllowed) {
        if (revertingScroll)
            return;
        revertingScroll = true;
        if (dx)
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
        if (dy)
            verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
        revertingScroll = false;
        return;
    }
    QGraphicsView::scrollContentsBy(dx, dy);
    updateRuler();
}

void DesignView::wheelEvent(QWheelEvent *event)
{
    event->accept();
    // About the wheel event's own position: the cursor the window system
    // reports may lag behind it or be unknown.
    zoomAbout(event->angleDelta().y() > 0 ? zoomStep : 1.0 / zoomStep, event->position().toPoint());
}

bool DesignView::isEditingText() const
{
    QGraphicsItem *focus = scene() ? scene()->focusItem() : nullptr;
    QGraphicsObject *object = focus ? focus->toGraphicsObject() : nullptr;
    const auto *text = qobject_cast<const QGraphicsTextItem *>(object);
    return text && (text->textInteractionFlags() & Qt::TextEditable);
}

void DesignView::setSpaceHeld(bool held)
{
    spaceHeld = held;
    if (held)
        viewport()->setCursor(Qt::OpenHandCursor);
    else if (!handPanning)
        viewport()->unsetCursor();
}

void DesignView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && !isEditingText()) {
        if (!event->isAutoRepeat())
            setSpaceHeld(true);
        event->accept();
        return;
    }
    QGraphicsView::keyPressEvent(event);
}

void DesignView::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space && spaceHeld) {
        if (!event->isAutoRepeat())
            setSpaceHeld(false);
        event->accept();
        return;
    }
    QGraphicsView::keyReleaseEvent(event);
}

void DesignView::focusOutEvent(QFocusEvent *event)
{
    // The release of Space goes elsewhere once the focus has left.
    if (spaceHeld)
        setSpaceHeld(false);
    QGraphicsView::focusOutEvent(event);
}

void DesignView::mousePressEvent(QMouseEvent *event)
{
    // A hand pan never reaches the scene: nothing is selected or drawn.
    if (!handPanning
        && (event->button() == Qt::MiddleButton || (event->button() == Qt::LeftButton && spaceHeld))) {
        handPanning = true;
        handPanButton = event->button();
        handPanLast = event->pos();
        scrollAllowedBeforePan = scrollAllowed;
        viewport()->setCursor(Qt::ClosedHandCursor);
        event->accept();
        return;
    }
    if (handPanning) {
        event->accept();
        return;
    }
    // The scene sees the press first: it decides whether an item was hit.
    QGraphicsView::mousePressEvent(event);
    if (!pressLandedOnItem(event) && event->button() == Qt::RightButton && isSelectToolActive())
        middleMouseButtonPress(event);
}

void DesignView::middleMouseButtonPress(QMouseEvent *event)
{
    // End whatever the scene started with the press before hand scrolling begins.
    QMouseEvent releaseEvent(QEvent::MouseButtonRelease, event->localPos(), event->windowPos(),
                             event->screenPos(), Qt::LeftButton, Qt::NoButton, event->modifiers());
    QGraphicsView::mouseReleaseEvent(&releaseEvent);
    setDragMode(QGraphicsView::ScrollHandDrag);
    markScenePanning();
    scrollAllowed = true;
    // Qt scrolls by hand only with the left button: present the press as one.
    QMouseEvent dragEvent(event->type(), event->localPos(), event->windowPos(), event->screenPos(),
                          Qt::LeftButton, event->buttons() | Qt::LeftButton, event->modifiers());
    QGraphicsView::mousePressEvent(&dragEvent);
}

void DesignView::mouseReleaseEvent(QMouseEvent *event)
{
    if (handPanning) {
        if (event->button() == handPanButton) {
            handPanning = false;
            handPanButton = Qt::NoButton;
            scrollAllowed = scrollAllowedBeforePan;
            if (spaceHeld)
                viewport()->setCursor(Qt::OpenHandCursor);
            else
                viewport()->unsetCursor();
        }
        event->accept();
        return;
    }
    QGraphicsView::mouseReleaseEvent(event);
    if (isSelectToolActive() && event->button() == Qt::RightButton)
        middleMouseButtonRelease(event);
    setDragMode(QGraphicsView::NoDrag);
}

void DesignView::middleMouseButtonRelease(QMouseEvent *event)
{
    QMouseEvent releaseEvent(QEvent::MouseButtonRelease, event->localPos(), event->windowPos(),
                             event->screenPos(), Qt::LeftButton, Qt::NoButton, event->modifiers());
    QGraphicsView::mouseReleaseEvent(&releaseEvent);
    scrollAllowed = false;
    QMouseEvent dragEvent(event->type(), event->localPos(), event->windowPos(), event->screenPos(),
                          Qt::LeftButton, event->buttons() | Qt::LeftButton, event->modifiers());
    QGraphicsView::mouseReleaseEvent(&dragEvent);
}

void DesignView::mouseMoveEvent(QMouseEvent *event)
{
    if (horizontalRuler) {
        const QPoint onRuler = event->pos() - rulerOrigin();
        horizontalRuler->updatePosition(onRuler);
        verticalRuler->updatePosition(onRuler);
    }
    if (handPanning) {
        scrollAllowed = true;
        scrollByPixels(event->pos() - handPanLast);
        handPanLast = event->pos();
        updateRuler();
        event->accept();
        return;
    }
    QGraphicsView::mouseMoveEvent(event);
}

bool DesignView::isSelectToolActive() const
{
    // Until the document is attached every press behaves as with the select tool.
    return !view || view->doodleTool() == DoodleTool::Select;
}

bool DesignView::pressLandedOnItem(QMouseEvent *event) const
{
    auto *canvas = qobject_cast<Scene *>(scene());
    if (canvas)
        return canvas->getMouseState() == Scene::ItemPressed;
    return itemAt(event->pos()) != nullptr;
}

void DesignView::markScenePanning()
{
    if (auto *canvas = qobject_cast<Scene *>(scene()))
        canvas->setPanning(true);
}
