#pragma once

#include <QGraphicsView>

class QAction;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QFocusEvent;
class QKeyEvent;
class QMenu;
class QMouseEvent;
class QResizeEvent;
class QWheelEvent;
class QtCornerBox;
class QtRuleBar;
class SVGView;

// The view of the design in the middle of the main window: millimetre rulers
// along the top and left edges, wheel zoom about the pointer, and panning by
// dragging with the middle button, with the left button while Space is held,
// or with the right button while the select tool is active.
class DesignView : public QGraphicsView
{
    Q_OBJECT

public:
    static constexpr double zoomStep = 1.3;

    explicit DesignView(QWidget *parent = nullptr);

    // One-time set-up once the scene has been set.
    void initDesignView(SVGView *view);
    // Recomputes both ruler ranges from the scroll position and zoom.
    void updateRuler();

    // Shows a work area of the given size (scene units, top left at the
    // origin) as large as the view allows, centred.
    void fitWorkArea(double sceneWidth, double sceneHeight);
    // Shows the scene rectangle as large as the view allows with a margin of
    // fitMarginPixels on each side, centred. Keeps the view for a rectangle
    // or a view without size.
    void fitSceneRect(const QRectF &rect);
    static constexpr int fitMarginPixels = 12;

    // Scales by `factor` keeping the scene point under the viewport position
    // `anchor` where it is.
    void zoomAbout(double factor, const QPoint &anchor);
    // A pan started by the middle button or Space is in progress.
    bool isHandPanning() const { return handPanning; }

    // Scrolling is honoured only while allowed: wheel zooms allow it for good,
    // pans and the fit allow it while they run.
    bool isScrollAllowed() const { return scrollAllowed; }
    void setScrollAllowed(bool allowed) { scrollAllowed = allowed; }

    // The menu the canvas items open; its only action is "Delete".
    QMenu *itemContextMenu() const { return contextMenu; }
    QAction *itemDeleteAction() const { return deleteAction; }

    QtRuleBar *horizontalRuleBar() const { return horizontalRuler; }
    QtRuleBar *verticalRuleBar() const { return verticalRuler; }
    QtCornerBox *cornerRuleBox() const { return cornerBox; }

signals:
    // The context menu's "Delete" was chosen.
    void deleteRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // Files dropped from the desktop are brought into the design, one undo
    // step each (designviewdrop.cpp).
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

    void middleMouseButtonPress(QMouseEvent *event);
    void middleMouseButtonRelease(QMouseEvent *event);

    // Where the view consults the document and its canvas.
    // True while the select tool is the current drawing tool.
    virtual bool isSelectToolActive() const;
    // True when the press just delivered to the scene was taken by an item.
    virtual bool pressLandedOnItem(QMouseEvent *event) const;
    // Tells the scene that a pan starts (it clears the flag on release).
    virtual void markScenePanning();

private:
    // Offset of the rulers' first pixel from the viewport's origin.
    QPoint rulerOrigin() const;
    // True while typing into a text on the canvas (Space is a character then).
    bool isEditingText() const;
    void scrollByPixels(const QPoint &delta);
    void setSpaceHeld(bool held);

    SVGView *view = nullptr;
    QAction *deleteAction = nullptr;
    QMenu *contextMenu = nullptr;
    QtRuleBar *horizontalRuler = nullptr;
    QtRuleBar *verticalRuler = nullptr;
    QtCornerBox *cornerBox = nullptr;
    bool scrollAllowed = false;
    bool revertingScroll = false;
    // Hand pan with the middle button, or the left one while Space is held.
    bool spaceHeld = false;
    bool handPanning = false;
    Qt::MouseButton handPanButton = Qt::NoButton;
    QPoint handPanLast;
    bool scrollAllowedBeforePan = false;
};
