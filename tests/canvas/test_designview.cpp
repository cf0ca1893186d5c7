/*
 * Drives a DesignView on a 1250-unit square scene with mouse and wheel events and checks what a
 * user sees. It covers ruler and viewport geometry, the one-entry item menu, wheel zoom by 1.3 per
 * notch about the event's position, fitting an area inside a margin, hand panning, and rulers that
 * read the millimetres beside each canvas pixel. Fixture builds the scene, a ControlledDesignView
 * whose tool answer the test sets and whose panning count it reads, and shows it. Each slot builds
 * a fresh view, so no zoom, scroll or flag carries over between rows. Events go straight to the
 * viewport with sendEvent, so each one is handled before the next line runs.
 */
#include "canvas/designview.h"
#include "canvas/qtcornerbox.h"
#include "canvas/qtrulebar.h"
#include "common/testenvironment.h"

#include <QAction>
#include <QCursor>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>

#include <cmath>
#include <memory>

namespace {

// Millimetres per scene unit, the scale the rulers show. The fixture's 1250-unit scene is 1250 ×
// 0.08 = 100 mm on a side, and its item starts at 250 × 0.08 = 20 mm.
constexpr double mmPerUnit = 0.08;

// The view with the document's answers under the test's control.
class ControlledDesignView : public DesignView
{
public:
    // Returned by isSelectToolActive, so a row can make the view act as if a drawing tool were
    // active; true unless a row sets it false.
    bool selectTool = true;
    // Counts calls of markScenePanning; rightDragPans expects 1 after a press that starts a pan
    // and 0 after one that does not.
    int panningMarks = 0;

protected:
    bool isSelectToolActive() const override { return selectTool; }
    void markScenePanning() override { ++panningMarks; }
};

// A 100 mm x 100 mm work area with one item in it, shown in an 800 x 600 view.
struct Fixture
{
    // Declared before the view so it is destroyed after it: members are destroyed in reverse
    // order, so the view never outlives the scene it shows.
    QGraphicsScene scene;
    ControlledDesignView view;
    // Owned by the scene through addRect; kept so tests can read its rectangle and position and
    // set its flags.
    QGraphicsRectItem *item = nullptr;

    Fixture()
    {
        // 1250 × 1250 units, the 100 mm square described above.
        scene.setSceneRect(0, 0, 1250, 1250);
        // Spans scene x 250..500 and y 250..375, so scene point (1000, 1000), which tests use as
        // empty canvas, lies well off it.
        item = scene.addRect(250, 250, 250, 125, QPen(Qt::blue), QBrush(Qt::cyan));
        view.setScene(&scene);
        // Called after setScene here, though noSceneNoRulerRange shows it also works with no
        // scene; the rulers, corner box and item menu read below are expected once it returns.
        view.initDesignView(nullptr);
        view.resize(800, 600);
        // Shown so the window can be exposed; geometry, cursor and scroll checks only mean
        // something on a visible view.
        view.show();
    }

    // Slots that need layout or events verify this first; false means the window system never
    // exposed the window.
    bool exposed() { return QTest::qWaitForWindowExposed(&view); }

    QPointF sceneAt(const QPoint &viewportPos) const { return view.mapToScene(viewportPos); }
    // mapFromScene rounds to whole viewport pixels, which is why comparisons made through it allow
    // a pixel or two.
    QPoint viewportAt(const QPointF &scenePos) const { return view.mapFromScene(scenePos); }
};

void sendMouse(QWidget *viewport, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    // The global position comes from the viewport-local one and is then mapped into the top-level
    // window, so all three positions the event carries agree.
    const QPointF global = viewport->mapToGlobal(pos);
    QMouseEvent event(type, pos, viewport->window()->mapFromGlobal(global.toPoint()), global,
                      button, buttons, Qt::NoModifier);
    // sendEvent delivers synchronously, so the view has handled the event before the caller's next
    // check runs.
    QApplication::sendEvent(viewport, &event);
}

void sendWheel(QWidget *viewport, const QPoint &pos, int deltaY)
{
    // The angle delta carries the notch: 120 is one forward notch, -120 one back. Pixel delta is
    // empty, there is no scroll phase and the delta is not inverted.
    QWheelEvent event(pos, viewport->mapToGlobal(pos), QPoint(), QPoint(0, deltaY), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
}

// The ruler's millimetre value at one of its pixels.
double rulerValueAt(const QtRuleBar *ruler, double pixel)
{
    // The ruler's length along its own axis in pixels: width for the horizontal ruler, height for
    // the vertical one.
    const double length = ruler->rulerOrientation() == Qt::Horizontal ? ruler->width()
                                                                       : ruler->height();
    // Linear between the bounds, then into millimetres. With bounds 0 and 783 on a 783-pixel
    // ruler, pixel 100 reads 100 units, and 100 × 0.08 = 8 mm.
    return (ruler->lowerBound() + pixel * (ruler->upperBound() - ruler->lowerBound()) / length)
           * mmPerUnit;
}

} // namespace

// Each slot builds its own view; data-driven slots run once per row of their _data function.
class TestDesignView : public QObject
{
    Q_OBJECT

private slots:
    // At 800 × 600 the 16-pixel rulers start at 16 and stop one pixel short of the right and
    // bottom edges: 800 − 17 = 783 and 600 − 17 = 583. The viewport starts at 15, one pixel under
    // the rulers, and runs to the window's edge, since 15 + 785 = 800.
    void layout()
    {
        Fixture f;
        QVERIFY(f.exposed());
        QCOMPARE(f.view.horizontalRuleBar()->geometry(), QRect(16, 0, 783, 16));
        QCOMPARE(f.view.verticalRuleBar()->geometry(), QRect(0, 16, 16, 583));
        QCOMPARE(f.view.cornerRuleBox()->geometry(), QRect(0, 0, 16, 16));
        QCOMPARE(f.view.viewport()->geometry(), QRect(15, 15, 785, 585));

        f.view.resize(500, 400);
        // The rulers are laid out again after the resize; QTRY_COMPARE spins the event loop until
        // they are. The same rule gives 500 − 17 = 483 and 400 − 17 = 383.
        QTRY_COMPARE(f.view.horizontalRuleBar()->geometry(), QRect(16, 0, 483, 16));
        QCOMPARE(f.view.verticalRuleBar()->geometry(), QRect(0, 16, 16, 383));
    }

    // No exposure wait: only the menu's contents and the signal are checked.
    void contextMenu()
    {
        Fixture f;
        QMenu *menu = f.view.itemContextMenu();
        QVERIFY(menu);
        // Exactly one action, and it is the same object as itemDeleteAction, so triggering that
        // action is choosing the menu entry.
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions().first(), f.view.itemDeleteAction());
        QCOMPARE(f.view.itemDeleteAction()->text(), QString("Delete"));
        QSignalSpy spy(&f.view, &DesignView::deleteRequested);
        f.view.itemDeleteAction()->trigger();
        // Triggering the action emits deleteRequested exactly once.
        QCOMPARE(spy.count(), 1);
    }

    void wheelZoom_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<double>("factor");
        QTest::newRow("forward zooms in") << 120 << 1.3;
        // One notch back divides by 1.3: 1 / 1.3 = 0.7692307692307692.
        QTest::newRow("back zooms out") << -120 << 0.7692307692307692;
        // A zero delta is not taken as forward: it zooms out just like a back notch.
        QTest::newRow("zero delta zooms out") << 0 << 0.7692307692307692;
    }

    void wheelZoom()
    {
        QFETCH(int, delta);
        QFETCH(double, factor);
        Fixture f;
        QVERIFY(f.exposed());
        // Scrolling starts out disallowed on a fresh view.
        QVERIFY(!f.view.isScrollAllowed());
        sendWheel(f.view.viewport(), QPoint(200, 200), delta);
        // QCOMPARE on doubles is fuzzy, so the view's computed 1 / 1.3 matches the literal in the
        // data.
        QCOMPARE(f.view.transform().m11(), factor);
        QCOMPARE(f.view.transform().m22(), factor);
        // A zoom allows scrolling from then on.
        QVERIFY(f.view.isScrollAllowed());
        sendWheel(f.view.viewport(), QPoint(200, 200), delta);
        // Steps multiply: two forward notches give 1.3 × 1.3 = 1.69, and two back notches give
        // 0.769 squared, about 0.592.
        QCOMPARE(f.view.transform().m11(), factor * factor);
        // Further zooming leaves the flag on.
        QVERIFY(f.view.isScrollAllowed());
    }

    void wheelZoomKeepsThePointUnderTheMouse_data()
    {
        QTest::addColumn<QPoint>("mouse");
        QTest::addColumn<int>("delta");
        QTest::newRow("zoom in near the top left") << QPoint(120, 90) << 120;
        QTest::newRow("zoom out near the bottom right") << QPoint(700, 500) << -120;
    }

    void wheelZoomKeepsThePointUnderTheMouse()
    {
        QFETCH(QPoint, mouse);
        QFETCH(int, delta);
        Fixture f;
        QVERIFY(f.exposed());
        QWidget *viewport = f.view.viewport();
        // Puts the real cursor over the viewport point and waits until the view reports it under
        // the mouse.
        QCursor::setPos(viewport->mapToGlobal(mouse));
        QTRY_VERIFY(f.view.underMouse());
        // A move event, so the view's own mouse handling also has the point before the wheel
        // arrives.
        sendMouse(viewport, QEvent::MouseMove, mouse, Qt::NoButton, Qt::NoButton);

        const QPointF before = f.sceneAt(mouse);
        sendWheel(viewport, mouse, delta);
        sendWheel(viewport, mouse, delta);
        const QPointF after = f.sceneAt(mouse);
        // Qt keeps scroll positions in whole pixels: each step may drift by about one.
        const double pixel = 3.0 / f.view.transform().m11();
        QVERIFY2(std::abs(after.x() - before.x()) <= pixel && std::abs(after.y() - before.y()) <= pixel,
                 qPrintable(QString("before %1,%2 after %3,%4")
                                .arg(before.x()).arg(before.y()).arg(after.x()).arg(after.y())));
    }

    void fitWorkArea_data()
    {
        QTest::addColumn<QSize>("viewSize");
        QTest::addColumn<QRectF>("area");
        QTest::addColumn<int>("wheelSteps"); // zooming before the fit must not change it
        // The viewport is 785 × 585 here, a ratio of about 1.34. 1250 × 1000 (ratio 1.25) is
        // narrower, so height limits the fit; 3900 × 1000 (ratio 3.9) is wider, so width does.
        QTest::newRow("height decides") << QSize(800, 600) << QRectF(0, 0, 1250, 1000) << 0;
        QTest::newRow("width decides") << QSize(800, 600) << QRectF(0, 0, 3900, 1000) << 0;
        QTest::newRow("small area is enlarged") << QSize(800, 600) << QRectF(0, 0, 100, 100) << 0;
        QTest::newRow("after zooming in") << QSize(800, 600) << QRectF(0, 0, 1250, 1000) << 3;
        QTest::newRow("after zooming out") << QSize(800, 600) << QRectF(0, 0, 1250, 1000) << -4;
        // Top-left not at the origin, so the test fits it with fitSceneRect; wheel steps come
        // first.
        QTest::newRow("a design away from the origin") << QSize(800, 600) << QRectF(3000, -500, 200, 40) << 2;
        // Zero height: only the width can decide, and the top and bottom margins must still come
        // out equal.
        QTest::newRow("a horizontal line") << QSize(800, 600) << QRectF(100, 100, 500, 0) << 0;
    }

    void fitWorkArea()
    {
        QFETCH(QSize, viewSize);
        QFETCH(QRectF, area);
        QFETCH(int, wheelSteps);
        Fixture f;
        f.view.resize(viewSize);
        QVERIFY(f.exposed());
        // Positive rows zoom in that many notches and negative rows zoom out, all before the fit.
        for (int i = 0; i < std::abs(wheelSteps); ++i)
            sendWheel(f.view.viewport(), QPoint(100, 100), wheelSteps > 0 ? 120 : -120);
        // Recorded before the fit so the last check can show that fitting neither turns scrolling
        // on nor turns it off.
        const bool allowed = f.view.isScrollAllowed();
        // An area at the origin is passed as a work-area size; any other goes through fitSceneRect
        // together with its position.
        if (area.topLeft().isNull())
            f.view.fitWorkArea(area.width(), area.height());
        else
            f.view.fitSceneRect(area);
        // The fit scales both axes alike.
        QCOMPARE(f.view.transform().m11(), f.view.transform().m22());
        // On screen: inside the viewport, centred, and touching the margin on
        // the side that decides.
        const QRect shown = f.view.mapFromScene(area).boundingRect();
        const QRect port = f.view.viewport()->rect();
        const int m = DesignView::fitMarginPixels;
        const int left = shown.left() - port.left();
        const int right = port.right() - shown.right();
        const int top = shown.top() - port.top();
        const int bottom = port.bottom() - shown.bottom();
        const QString where = QString("margins %1 %2 %3 %4").arg(left).arg(top).arg(right).arg(bottom);
        // No side comes closer to the edge than the margin.
        QVERIFY2(left >= m - 2 && right >= m - 2 && top >= m - 2 && bottom >= m - 2, qPrintable(where));
        // Centred: opposite margins differ by at most 2 pixels.
        QVERIFY2(std::abs(left - right) <= 2 && std::abs(top - bottom) <= 2, qPrintable(where));
        // The deciding side sits on the margin. When height decides, top is about m while left is
        // larger, so the smaller of left and top is the one near m.
        QVERIFY2(std::min(left, top) <= m + 2, qPrintable(where));
        QCOMPARE(f.view.isScrollAllowed(), allowed);
    }

    void wheelZoomsAboutTheEventsPosition_data()
    {
        QTest::addColumn<QPoint>("mouse");
        QTest::addColumn<int>("delta");
        QTest::newRow("in, top left") << QPoint(120, 90) << 120;
        QTest::newRow("out, bottom right") << QPoint(700, 500) << -120;
        QTest::newRow("in, right edge") << QPoint(770, 300) << 120;
    }

    // The window system's cursor is elsewhere (or unknown): the wheel event's
    // own position is the one that counts.
    void wheelZoomsAboutTheEventsPosition()
    {
        QFETCH(QPoint, mouse);
        QFETCH(int, delta);
        Fixture f;
        QVERIFY(f.exposed());
        QWidget *viewport = f.view.viewport();
        // Parks the real cursor near the viewport's top-left corner, away from every row's point,
        // so only the wheel event's own position can make the zoom land right.
        QCursor::setPos(viewport->mapToGlobal(QPoint(5, 5)));
        const QPointF before = f.sceneAt(mouse);
        // Scale before the steps, used below to prove a zoom happened; an unchanged view would
        // otherwise pass the position check trivially.
        const double scale = f.view.transform().m11();
        for (int i = 0; i < 3; ++i)
            sendWheel(viewport, mouse, delta);
        QVERIFY(f.view.transform().m11() != scale);
        const QPointF after = f.sceneAt(mouse);
        // Tighter than with a tracked cursor: 1.5 pixels in scene units, e.g. 1.5 / 1.3³ ≈ 0.68
        // units after three forward notches.
        const double pixel = 1.5 / f.view.transform().m11();
        QVERIFY2(std::abs(after.x() - before.x()) <= pixel && std::abs(after.y() - before.y()) <= pixel,
                 qPrintable(QString("before %1,%2 after %3,%4")
                                .arg(before.x()).arg(before.y()).arg(after.x()).arg(after.y())));
    }

    void handPans_data()
    {
        QTest::addColumn<bool>("space");
        // Mouse buttons are stored as int in the data table and cast back in the test.
        QTest::addColumn<int>("buttonValue");
        QTest::addColumn<bool>("selectTool");
        QTest::addColumn<bool>("onItem");
        // Middle button pans on empty canvas, on an item and with a drawing tool; Space with the
        // left button pans on an item and with a drawing tool.
        QTest::newRow("middle button, empty canvas") << false << int(Qt::MiddleButton) << true << false;
        QTest::newRow("middle button, on an item") << false << int(Qt::MiddleButton) << true << true;
        QTest::newRow("middle button, drawing tool") << false << int(Qt::MiddleButton) << false << true;
        QTest::newRow("Space and left button, on an item") << true << int(Qt::LeftButton) << true << true;
        QTest::newRow("Space and left button, drawing tool") << true << int(Qt::LeftButton) << false << false;
    }

    void handPans()
    {
        QFETCH(bool, space);
        QFETCH(int, buttonValue);
        QFETCH(bool, selectTool);
        QFETCH(bool, onItem);
        const auto button = Qt::MouseButton(buttonValue);
        Fixture f;
        QVERIFY(f.exposed());
        f.view.selectTool = selectTool;
        QWidget *viewport = f.view.viewport();
        QSignalSpy selection(&f.scene, &QGraphicsScene::selectionChanged);
        // Movable and selectable, so a press that reached the scene would move or select the item;
        // an unchanged position and no selection change show that the pan took the press.
        f.item->setFlag(QGraphicsItem::ItemIsMovable);
        f.item->setFlag(QGraphicsItem::ItemIsSelectable);

        // The item's centre, or scene (1000, 1000), which no item covers.
        const QPoint start = onItem ? f.viewportAt(f.item->rect().center()) : f.viewportAt(QPointF(1000, 1000));
        const QPoint end = start + QPoint(-60, -35);
        // The scene point under the press; after the pan it must be under the release point.
        const QPointF grabbed = f.sceneAt(start);
        const QPointF itemPos = f.item->pos();

        if (space)
            QTest::keyPress(&f.view, Qt::Key_Space);
        sendMouse(viewport, QEvent::MouseButtonPress, start, button, button);
        // Panning is on from the press itself, not only from the first move.
        QVERIFY(f.view.isHandPanning());
        // Two moves, halfway and then to the end, so the view sees a drag in more than one step.
        sendMouse(viewport, QEvent::MouseMove, start + QPoint(-30, -15), Qt::NoButton, button);
        sendMouse(viewport, QEvent::MouseMove, end, Qt::NoButton, button);
        sendMouse(viewport, QEvent::MouseButtonRelease, end, button, Qt::NoButton);
        if (space)
            QTest::keyRelease(&f.view, Qt::Key_Space);

        // The canvas followed the hand; nothing on it moved or was selected.
        QCOMPARE(f.sceneAt(end), grabbed);
        // The item's position is compared exactly: the pan must not have moved it at all.
        QCOMPARE(f.item->pos(), itemPos);
        QCOMPARE(selection.count(), 0);
        QVERIFY(!f.view.isHandPanning());
        // Panning moves the view without switching scroll permission on.
        QVERIFY(!f.view.isScrollAllowed());

        // Without Space held a left drag is the scene's again.
        const QPointF now = f.sceneAt(start);
        // A left press without Space is not a pan, so the view must stay where the first drag left
        // it.
        sendMouse(viewport, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        QVERIFY(!f.view.isHandPanning());
        sendMouse(viewport, QEvent::MouseMove, start + QPoint(40, 0), Qt::NoButton, Qt::LeftButton);
        sendMouse(viewport, QEvent::MouseButtonRelease, start + QPoint(40, 0), Qt::LeftButton, Qt::NoButton);
        // The same scene point is still under start after this drag.
        QCOMPARE(f.sceneAt(start), now);
    }

    // A view never shown, sized 0 × 0, and then an area of negative size: neither fit has anything
    // to scale by, and each must leave the identity transform.
    void fitWithoutSizeKeepsTheScale()
    {
        QGraphicsScene scene;
        DesignView view;
        view.setScene(&scene);
        view.initDesignView(nullptr);
        // No show and no exposure wait: the fit must cope with an empty viewport.
        view.resize(0, 0);
        view.fitWorkArea(1250, 1250);
        QCOMPARE(view.transform(), QTransform());
        view.resize(400, 400);
        view.fitWorkArea(-100, -100);
        QCOMPARE(view.transform(), QTransform());
    }

    void scrollingIsIgnoredUntilAllowed()
    {
        Fixture f;
        QVERIFY(f.exposed());
        const QPoint probe(300, 300);
        const QPointF before = f.sceneAt(probe);
        QScrollBar *bar = f.view.horizontalScrollBar();
        // Scroll bar changes are ignored while scrolling is disallowed, so the same scene point
        // stays under the probe.
        bar->setValue(bar->value() + 200);
        QCOMPARE(f.sceneAt(probe), before);

        f.view.setScrollAllowed(true);
        bar->setValue(bar->value() + 100);
        // Once allowed, 100 pixels at zoom 1 must move the probe's scene x by more than half that;
        // the check leaves room for the bar's range.
        QVERIFY(f.sceneAt(probe).x() > before.x() + 50);
    }

    // Each ruler pixel reads the millimetres of the canvas pixel beside it.
    void rulersFollowTheCanvas_data()
    {
        // Each row zooms that many notches at (300, 200) and then moves the scroll bars by the
        // given pixels, negative to the left or up.
        QTest::addColumn<int>("wheelSteps");
        QTest::addColumn<int>("scrollX");
        QTest::addColumn<int>("scrollY");
        QTest::newRow("unzoomed") << 0 << 0 << 0;
        QTest::newRow("zoomed in and scrolled") << 3 << 150 << -80;
        QTest::newRow("zoomed out and scrolled") << -4 << -300 << 200;
    }

    void rulersFollowTheCanvas()
    {
        QFETCH(int, wheelSteps);
        QFETCH(int, scrollX);
        QFETCH(int, scrollY);
        Fixture f;
        QVERIFY(f.exposed());
        for (int i = 0; i < std::abs(wheelSteps); ++i)
            sendWheel(f.view.viewport(), QPoint(300, 200), wheelSteps > 0 ? 120 : -120);
        // Without this the scroll bar changes below would be ignored, and every row would test
        // only the unscrolled view.
        f.view.setScrollAllowed(true);
        f.view.horizontalScrollBar()->setValue(f.view.horizontalScrollBar()->value() + scrollX);
        f.view.verticalScrollBar()->setValue(f.view.verticalScrollBar()->value() + scrollY);

        const QtRuleBar *top = f.view.horizontalRuleBar();
        const QtRuleBar *left = f.view.verticalRuleBar();
        // Ruler pixel p lies beside viewport pixel p + 1 (the rulers start one pixel in).
        for (int p : {0, 100, 400, 700}) {
            const double sceneX = f.sceneAt(QPoint(p + 1, 100)).x();
            QVERIFY2(std::abs(rulerValueAt(top, p) - sceneX * mmPerUnit) < 1e-6,
                     qPrintable(QString("pixel %1").arg(p)));
        }
        for (int p : {0, 100, 500}) {
            const double sceneY = f.sceneAt(QPoint(100, p + 1)).y();
            // The vertical ruler's values run opposite to scene y, so the test negates them before
            // comparing.
            QVERIFY2(std::abs(-rulerValueAt(left, p) - sceneY * mmPerUnit) < 1e-6,
                     qPrintable(QString("pixel %1").arg(p)));
        }
    }

    void rulerLabelsSitOnTheirMillimetres()
    {
        Fixture f;
        QVERIFY(f.exposed());
        // One forward notch, so the labels are checked at zoom 1.3 rather than 1.
        sendWheel(f.view.viewport(), QPoint(100, 100), 120);
        // Labelled ticks of both rulers against the canvas positions they name.
        int checked = 0;
        for (const QtRuleBar *ruler : {f.view.horizontalRuleBar(), f.view.verticalRuleBar()}) {
            const bool horizontal = ruler->rulerOrientation() == Qt::Horizontal;
            // Only the last level of the graduation is read, and only its labelled ticks are
            // checked.
            const RulerGraduation graduation = ruler->graduation();
            QVERIFY(!graduation.levels.isEmpty());
            for (const RulerLevel::Tick &tick : graduation.levels.last().ticks) {
                // Unlabelled ticks and those outside ruler pixels 0..500 are skipped; 500 fits on
                // both rulers.
                if (tick.label.isEmpty() || tick.position < 0 || tick.position > 500)
                    continue;
                const double mm = tick.label.toDouble();
                // The label in millimetres goes back to scene units, e.g. "20" → 20 / 0.08 = 250,
                // and then to a viewport pixel.
                const QPoint canvas = f.viewportAt(horizontal ? QPointF(mm / mmPerUnit, 0)
                                                              : QPointF(0, mm / mmPerUnit));
                // Minus one, because ruler pixel p sits beside viewport pixel p + 1.
                const int canvasOnRuler = (horizontal ? canvas.x() : canvas.y()) - 1;
                QVERIFY2(std::abs(canvasOnRuler - tick.position) <= 1,
                         qPrintable(tick.label + " at " + QString::number(tick.position)
                                    + " canvas " + QString::number(canvasOnRuler)));
                ++checked;
            }
        }
        // At least four ticks must have been checked, so a run that skips everything cannot pass.
        QVERIFY(checked >= 4);
    }

    void cursorTracking()
    {
        Fixture f;
        QVERIFY(f.exposed());
        sendMouse(f.view.viewport(), QEvent::MouseMove, QPoint(100, 50), Qt::NoButton,
                  Qt::NoButton);
        // The rulers get the viewport point shifted by one on both axes, (100, 50) → (99, 49), and
        // each ruler gets the whole point, not just its own axis.
        QCOMPARE(f.view.horizontalRuleBar()->cursorPosition(), QPoint(99, 49));
        QCOMPARE(f.view.verticalRuleBar()->cursorPosition(), QPoint(99, 49));
    }

    void rightDragPans_data()
    {
        QTest::addColumn<bool>("selectTool");
        QTest::addColumn<bool>("onItem");
        QTest::addColumn<int>("buttonValue");
        QTest::addColumn<bool>("pans");
        // Only the right button with the select tool on empty canvas pans; each other row changes
        // one of those three.
        QTest::newRow("select tool, empty canvas, right button") << true << false << int(Qt::RightButton) << true;
        QTest::newRow("drawing tool does not pan") << false << false << int(Qt::RightButton) << false;
        QTest::newRow("press on an item does not pan") << true << true << int(Qt::RightButton) << false;
        QTest::newRow("left button does not pan") << true << false << int(Qt::LeftButton) << false;
    }

    void rightDragPans()
    {
        QFETCH(bool, selectTool);
        QFETCH(bool, onItem);
        QFETCH(int, buttonValue);
        const auto button = Qt::MouseButton(buttonValue);
        QFETCH(bool, pans);
        Fixture f;
        QVERIFY(f.exposed());
        f.view.selectTool = selectTool;
        QWidget *viewport = f.view.viewport();

        const QPoint start = onItem ? f.viewportAt(f.item->rect().center())
                                    : f.viewportAt(QPointF(1000, 1000));
        // Guards the row's premise: the start point hits an item exactly when the row says it
        // does.
        QCOMPARE(f.view.itemAt(start) != nullptr, onItem);
        const QPoint end = start + QPoint(-60, -35);
        const QPointF grabbed = f.sceneAt(start);
        const QPointF itemPos = f.item->pos();

        sendMouse(viewport, QEvent::MouseButtonPress, start, button, button);
        // A press that starts a pan marks the scene once; one that does not marks it never.
        QCOMPARE(f.view.panningMarks, pans ? 1 : 0);
        // A pan runs in ScrollHandDrag mode while the button is down.
        QCOMPARE(f.view.dragMode(), pans ? QGraphicsView::ScrollHandDrag : QGraphicsView::NoDrag);
        sendMouse(viewport, QEvent::MouseMove, start + QPoint(-30, -15), Qt::NoButton, button);
        sendMouse(viewport, QEvent::MouseMove, end, Qt::NoButton, button);
        sendMouse(viewport, QEvent::MouseButtonRelease, end, button, Qt::NoButton);

        // A pan keeps the grabbed scene point under the hand; without one the view has not moved
        // at all.
        if (pans)
            QCOMPARE(f.sceneAt(end), grabbed);
        else
            QCOMPARE(f.sceneAt(start), grabbed);
        QCOMPARE(f.item->pos(), itemPos);
        // The drag mode is back to NoDrag after the release in every row.
        QCOMPARE(f.view.dragMode(), QGraphicsView::NoDrag);
        QVERIFY(!f.view.isScrollAllowed());
    }

    void noSceneNoRulerRange()
    {
        // A view with no scene set at all.
        DesignView view;
        view.initDesignView(nullptr);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.updateRuler();
        // With no scene the rulers get an empty range, 0 to 0.
        QCOMPARE(view.horizontalRuleBar()->lowerBound(), 0.0);
        QCOMPARE(view.horizontalRuleBar()->upperBound(), 0.0);
        sendWheel(view.viewport(), QPoint(50, 50), 120);
        // Wheel zoom still works without a scene.
        QCOMPARE(view.transform().m11(), 1.3);
    }
};

SCRIBO_TEST_MAIN(TestDesignView)
#include "test_designview.moc"
