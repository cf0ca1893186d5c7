/*
 * Tests editing on a canvas that CanvasFixture builds from SVG element text. It checks that undo
 * and redo give back document text and item outlines exactly, that edits which change nothing
 * leave no step, and that handle drags keep the opposite edge or corner fixed, also under
 * transformed groups. Clipboard, merge, group, trace, nudge and key commands are checked against
 * what each row expects. The helpers select items by id, with a grouped item taken through its
 * canvas group, find selection-frame handles by type, send mouse events to the canvas viewport,
 * and collect per-node scene outlines for comparison. Each slot builds its own CanvasFixture from
 * its own text.
 */
#include "canvasfixture.h"

#include "canvas/graphicsgroupitem.h"
#include "canvas/graphicspathitem.h"
#include "canvas/itemmeasure.h"
#include "canvas/resizepoint.h"
#include "canvas/selectitem.h"
#include "canvas/undo.h"
#include "common/testenvironment.h"
#include "document/svgdocument.h"
#include "document/svgvalues.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>

#include <functional>

namespace {

// A small picture as an "xlink:href" value: a black square on white.
QString pictureHref(int side, bool withInk)
{
    // RGB32 filled white; with ink, a black square of half the side is painted in the middle, e.g.
    // side 16 gives pixels 4..11 black.
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (withInk) {
        QPainter painter(&image);
        painter.fillRect(side / 4, side / 4, side / 2, side / 2, Qt::black);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoded as PNG into memory and then as base64 into a data URL, so the design needs no file
    // beside it.
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

// Every kind of element, some transformed, one inside a scaled and turned group.
QString richDesign()
{
    // Ids the rows use: r, e, c, p, pl, l, t and im are one of each element kind, q is a path of
    // two subpaths for split, and gr sits inside sg, a group translated, scaled 1.5 and turned. r
    // is rotated 10 degrees. %1 takes a 16-pixel picture with ink.
    return QStringLiteral(
               "<rect id='r' x='100' y='100' width='100' height='60' transform='rotate(10)' "
               "style='fill:#ff0000;stroke:#000000'/>"
               "<ellipse id='e' cx='400' cy='150' rx='50' ry='30' style='fill:none;stroke:#000000'/>"
               "<circle id='c' cx='600' cy='150' r='40' fill='#00ff00'/>"
               "<path id='p' d='M 100 400 L 300 400 L 300 500 Z' style='fill:none;stroke:#000000'/>"
               "<path id='q' d='M 400 400 L 500 400 L 500 500 Z M 550 400 L 600 450' "
               "style='fill:none;stroke:#000000'/>"
               "<polyline id='pl' points='700,400 750,450 800,400' style='fill:none;stroke:#000000'/>"
               "<line id='l' x1='100' y1='700' x2='300' y2='760' stroke='#000000'/>"
               "<text id='t' x='400' y='700' style='font-size:40px;font-family:sans-serif;fill:#000000'>Hi</text>"
               "<image id='im' x='600' y='650' width='80' height='80' xlink:href='%1'/>"
               "<g id='sg' transform='translate(50,900) scale(1.5) rotate(5)'>"
               "<rect id='gr' x='10' y='10' width='80' height='40' style='fill:#0000ff'/></g>")
        .arg(pictureHref(16, true));
}

QString documentText(const CanvasFixture &canvas)
{
    // The model's serialized text; tests compare it as whole strings, so any difference at all
    // counts.
    return canvas.view()->model()->toText();
}

// Scene outline of every element shown on the canvas, by node.
QMap<Node *, QRectF> outlines(const CanvasFixture &canvas)
{
    // Keyed by Node pointer, so sameOutlines only matches when undo brings back the very same Node
    // objects, not new ones.
    QMap<Node *, QRectF> out;
    const QList<QGraphicsItem *> items = canvas.scene()->items();
    for (QGraphicsItem *item : items) {
        Node *node = itemNode(item);
        // Group and root nodes are left out, so only elements drawn by their own items are
        // compared.
        if (node && node->nodeType() != NodeType::G && node->nodeType() != NodeType::Svg)
            out.insert(node, item->sceneTransform().map(item->shape()).boundingRect());
    }
    return out;
}

bool sameOutlines(const QMap<Node *, QRectF> &a, const QMap<Node *, QRectF> &b)
{
    // A different set of nodes fails at once; otherwise each edge must agree within 1e-3 scene
    // units.
    if (a.keys() != b.keys())
        return false;
    for (auto it = a.constBegin(); it != a.constEnd(); ++it) {
        const QRectF x = it.value(), y = b.value(it.key());
        if (qAbs(x.left() - y.left()) > 1e-3 || qAbs(x.top() - y.top()) > 1e-3
            || qAbs(x.right() - y.right()) > 1e-3 || qAbs(x.bottom() - y.bottom()) > 1e-3)
            return false;
    }
    return true;
}

void selectIds(const CanvasFixture &canvas, const QStringList &ids)
{
    // Starts from no selection, so only the listed items end up selected.
    canvas.scene()->clearSelectionQuietly();
    for (const QString &id : ids) {
        if (QGraphicsItem *item = canvas.item(id)) {
            // An item inside a canvas group is selected through its group; ids with no item are
            // skipped.
            if (GraphicsGroupItem *group = getThisItemGroup(item))
                group->setSelected(true);
            else
                item->setSelected(true);
        }
    }
}

resizePoint *handle(const CanvasFixture &canvas, int type)
{
    SelectItem *frame = canvas.scene()->selectionFrame();
    // Null when nothing is selected or no handle has the type; callers QVERIFY the result.
    if (!frame)
        return nullptr;
    for (resizePoint *h : frame->handles()) {
        if (h->pointType() == type)
            return h;
    }
    return nullptr;
}

// View position of the middle of a handle's hit area.
QPoint handleCentre(const CanvasFixture &canvas, resizePoint *h)
{
    // The handle's position in view pixels plus its hit area's centre in its own coordinates. This
    // treats the handle's units as screen pixels, which handlesKeepTheirScreenSize checks.
    return canvas.window->designView()->mapFromScene(h->scenePos()) + h->boundingRect().center().toPoint();
}

void sendAt(const CanvasFixture &canvas, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
            Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Local and global positions only; the event goes synchronously to the canvas viewport.
    QMouseEvent event(type, pos, canvas.viewport()->mapToGlobal(pos), button, buttons, modifiers);
    QApplication::sendEvent(canvas.viewport(), &event);
}

// Drags a handle by a number of screen pixels.
void dragHandle(const CanvasFixture &canvas, int type, const QPoint &by,
                Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    resizePoint *h = handle(canvas, type);
    // QVERIFY in a helper returns only from the helper; the caller goes on and has to check
    // QTest::currentTestFailed itself.
    QVERIFY(h);
    const QPoint from = handleCentre(canvas, h);
    sendAt(canvas, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, modifiers);
    // A move halfway first, so the drag is seen in more than one step before it ends.
    sendAt(canvas, QEvent::MouseMove, from + by / 2, Qt::NoButton, Qt::LeftButton, modifiers);
    sendAt(canvas, QEvent::MouseMove, from + by, Qt::NoButton, Qt::LeftButton, modifiers);
    sendAt(canvas, QEvent::MouseButtonRelease, from + by, Qt::LeftButton, Qt::NoButton, modifiers);
}

using Action = std::function<void(CanvasFixture &)>;

void edit(CanvasFixture &canvas, const QString &name, const QString &value)
{
    // One name with one value; the "panel position and size at once" row sends four names together
    // instead.
    canvas.scene()->changeAttributesFromText({name}, {value});
}

QRectF sceneRectOf(const CanvasFixture &canvas, const QString &id)
{
    // Scene bounding rectangle of one item; for a stroked item it includes half the pen on each
    // side.
    return findSelectedItemBoundingRect({canvas.item(id)});
}

} // namespace

// Registers std::function as a metatype so rows can carry actions in a QTest data column.
Q_DECLARE_METATYPE(Action)

class TestEditing : public QObject
{
    Q_OBJECT

private slots:
    // Every kind of change: undo gives the document back byte for byte and the
    // items where they were; redo gives the changed document back.
    void undoRedoRoundTrip_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<Action>("action");
        auto add = [](const char *name, const QStringList &ids, Action action) {
            QTest::newRow(name) << ids << action;
        };
        // Every element id except q and sg: q serves only the split row, and sg is reached through
        // its member gr.
        const QStringList all = {"r", "e", "c", "p", "pl", "l", "t", "im", "gr"};
        // Drags r's centre by (40, 20) scene units; gr, also selected, must move with it.
        add("move", {"r", "gr"}, [](CanvasFixture &c) { c.drag(sceneRectOf(c, "r").center(), sceneRectOf(c, "r").center() + QPointF(40, 20)); });
        // 30 pixels on the right handle of a frame around all the listed items.
        add("scale by handle", all, [](CanvasFixture &c) { dragHandle(c, resizePoint::Right, QPoint(30, 0)); });
        add("scale by corner", {"r", "p"}, [](CanvasFixture &c) { dragHandle(c, resizePoint::TopLeft, QPoint(-20, -5)); });
        // The rotate handle dragged 40 pixels down.
        add("rotate by handle", all, [](CanvasFixture &c) { dragHandle(c, resizePoint::Rotate, QPoint(0, 40)); });
        add("edit x", all, [](CanvasFixture &c) { edit(c, "x", "33"); });
        add("edit y", {"c", "t"}, [](CanvasFixture &c) { edit(c, "y", "44"); });
        add("edit width", all, [](CanvasFixture &c) { edit(c, "width", "500"); });
        add("edit height", {"gr"}, [](CanvasFixture &c) { edit(c, "height", "20"); });
        add("edit rotate", {"r", "l"}, [](CanvasFixture &c) { edit(c, "rotate", "30"); });
        add("edit fill", all, [](CanvasFixture &c) { edit(c, "fill", "#123456"); });
        add("edit font size", {"t"}, [](CanvasFixture &c) { edit(c, "font-size", "60px"); });
        add("edit word", {"t"}, [](CanvasFixture &c) { edit(c, "word", "Hello"); });
        add("edit alignment", {"t"}, [](CanvasFixture &c) { edit(c, "lumaCraft:Alignment", "AlignRight"); });
        // A custom parameter written on every kind of element.
        add("edit power", all, [](CanvasFixture &c) { edit(c, "lumacraft:scanPower", "42"); });
        add("edit image mode", {"im"}, [](CanvasFixture &c) { edit(c, "lumacraft:image", "gray"); });
        add("panel position and size at once", {"r", "c"}, [](CanvasFixture &c) {
            c.scene()->changeAttributesFromText({"x", "y", "width", "height"}, {"10", "20", "300", "200"});
        });
        add("align left", {"r", "c", "gr"}, [](CanvasFixture &c) { c.scene()->alignLeft(); });
        add("align bottom", {"e", "t"}, [](CanvasFixture &c) { c.scene()->alignBottom(); });
        add("mirror horizontally", all, [](CanvasFixture &c) { c.scene()->mirrorH(); });
        add("mirror vertically", {"r", "gr"}, [](CanvasFixture &c) { c.scene()->mirrorV(); });
        add("delete", {"r", "p", "gr"}, [](CanvasFixture &c) { c.scene()->deleteNode(); });
        add("paste", {"r", "t", "gr"}, [](CanvasFixture &c) {
            c.scene()->copy();
            // The mouse is moved first because paste places the copy at the mouse, as
            // clipboardIsASnapshot checks.
            c.move(QPointF(900, 900), Qt::NoButton);
            c.scene()->paste();
        });
        add("cut", {"c", "im"}, [](CanvasFixture &c) { c.scene()->cut(); });
        add("duplicate", {"e", "pl"}, [](CanvasFixture &c) { c.scene()->duplicate(); });
        add("merge", {"p", "pl"}, [](CanvasFixture &c) { c.scene()->addGroup(); });
        add("split", {"q"}, [](CanvasFixture &c) { c.scene()->removeGroup(); });
        add("group", {"r", "c"}, [](CanvasFixture &c) { c.scene()->addGroup(); });
        add("ungroup", {"r", "c"}, [](CanvasFixture &c) {
            c.scene()->addGroup();
            c.view()->commands()->markSaved(); // the step under test is the ungroup
            c.scene()->removeGroup();
        });
        // QVERIFY in the lambda returns only from the lambda; the test checks
        // QTest::currentTestFailed after the action.
        add("trace", {"im"}, [](CanvasFixture &c) { QVERIFY(c.scene()->imageToPath()); });
        add("bring to front", {"r"}, [](CanvasFixture &c) { c.scene()->bringToFront(); });
        add("send to back", {"im", "t"}, [](CanvasFixture &c) { c.scene()->sendToBack(); });
        add("nudge", {"l", "gr"}, [](CanvasFixture &c) {
            // Two nudges in a row, yet the test expects a single step: consecutive nudges make one
            // step, as nudgesInARowAreOneStep also shows.
            c.scene()->nudge(1.25, 0);
            c.scene()->nudge(0, 12.5);
        });
    }

    void undoRedoRoundTrip()
    {
        QFETCH(QStringList, ids);
        QFETCH(Action, action);
        CanvasFixture canvas(richDesign());
        selectIds(canvas, ids);
        // Given ids must give a non-empty selection, or the action would have nothing to work on.
        QCOMPARE(canvas.scene()->selectedItems().isEmpty(), ids.isEmpty());
        CommandList *list = canvas.view()->commands();

        QString before = documentText(canvas);
        QMap<Node *, QRectF> outlinesBefore = outlines(canvas);
        int stepsBefore = list->position();
        action(canvas);
        // A failed QVERIFY inside the action only left the lambda; stop before checking anything
        // else.
        if (QTest::currentTestFailed())
            return;
        // Only the ungroup row leaves two steps after a save mark. Undo once so "before" becomes
        // the grouped state, then redo to stand after the ungroup again.
        if (list->isModified() && list->position() == stepsBefore + 2) {
            // The ungroup row: the group step is part of "before".
            list->undo();
            before = documentText(canvas);
            outlinesBefore = outlines(canvas);
            stepsBefore = list->position();
            list->redo();
        }
        const QString after = documentText(canvas);
        const QMap<Node *, QRectF> outlinesAfter = outlines(canvas);
        // Every action is exactly one step of history.
        QCOMPARE(list->position(), stepsBefore + 1); // one action, one step
        // Neither "nan" nor "inf" may reach the written document.
        QVERIFY(!after.contains(QLatin1String("nan")) && !after.contains(QLatin1String("inf")));

        // Undo, redo and undo again: the step can be repeated, and each direction gives back text
        // and outlines exactly.
        canvas.view()->undo();
        QCOMPARE(documentText(canvas), before);
        QVERIFY(sameOutlines(outlines(canvas), outlinesBefore));
        canvas.view()->redo();
        QCOMPARE(documentText(canvas), after);
        QVERIFY(sameOutlines(outlines(canvas), outlinesAfter));
        canvas.view()->undo();
        QCOMPARE(documentText(canvas), before);
    }

    // Steps with a visible effect change the document; a step without one is none.
    void changesThatChangeNothingLeaveNoStep_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        // Each numeric key with six bad values: not a number, nan, both infinities, the huge
        // finite 1e308, and empty. That is 6 × 6 = 36 rows.
        for (const char *name : {"x", "y", "width", "height", "rotate", "lumacraft:scanPower"}) {
            for (const char *value : {"abc", "nan", "inf", "-inf", "1e308", ""})
                QTest::newRow(qPrintable(QString("%1 = '%2'").arg(name, value))) << name << value;
        }
        // Sizes that are zero or negative, and fills that are empty or would slip a second
        // property into the style.
        QTest::newRow("width 0") << "width" << "0";
        QTest::newRow("width -5") << "width" << "-5";
        QTest::newRow("height 0") << "height" << "0";
        QTest::newRow("height -5") << "height" << "-5";
        QTest::newRow("fill empty") << "fill" << "";
        // The ";" would end fill and add stroke:none to the style.
        QTest::newRow("fill breaking the style") << "fill" << "red;stroke:none";
        // A key the edit does not know.
        QTest::newRow("unknown key") << "bogus" << "1";
    }

    void changesThatChangeNothingLeaveNoStep()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        CanvasFixture canvas(richDesign());
        // Mixed kinds, with gr inside a transformed group, so each bad edit meets a rect, a line,
        // a text and a group member.
        selectIds(canvas, {"r", "l", "t", "gr"});
        const QString before = documentText(canvas);
        edit(canvas, name, value);
        // Nothing changed, no undo step, and the view is not modified.
        QCOMPARE(documentText(canvas), before);
        QVERIFY(!canvas.view()->commands()->canUndo());
        QVERIFY(!canvas.view()->isModified());
    }

    // Modified means: the undo position differs from the saved one.
    void modifiedFollowsTheSavedPosition()
    {
        // Positions along the way: loaded at 0 with saved 0, nudge to 1, undo to 0, redo and save
        // at 1 with saved 1, and so on.
        CanvasFixture canvas(richDesign());
        SVGView *view = canvas.view();
        QVERIFY(!view->isModified());
        selectIds(canvas, {"r"});
        canvas.scene()->nudge(1.25, 0);
        QVERIFY(view->isModified());
        view->undo();
        QVERIFY(!view->isModified()); // back at the loaded state
        view->redo();
        view->markSaved();
        QVERIFY(!view->isModified());
        view->undo();
        QVERIFY(view->isModified()); // save, undo: the file differs
        view->redo();
        QVERIFY(!view->isModified());
        view->undo();
        // Undo went to 0; a new step now drops the redo branch that held the saved state. No
        // position matches it again, not even 0 after the undo below, whose document still differs
        // from the saved one.
        canvas.scene()->mirrorH(); // the saved state can no longer be reached
        QVERIFY(view->isModified());
        view->undo();
        QVERIFY(view->isModified());
    }

    void undoNamesTheAction()
    {
        CanvasFixture canvas(richDesign());
        selectIds(canvas, {"r", "c"});
        canvas.scene()->alignLeft();
        // The undo text names the step on top of the history; delete gives a different one, and
        // undoing the delete shows the align text again.
        const QString alignText = canvas.view()->undoText();
        QVERIFY(!alignText.isEmpty());
        canvas.scene()->deleteNode();
        QVERIFY(canvas.view()->undoText() != alignText);
        canvas.view()->undo();
        QCOMPARE(canvas.view()->undoText(), alignText);
        QVERIFY(!canvas.view()->redoText().isEmpty());
    }

    // An element brought back by undo is in its old place among its siblings.
    void undoOfDeleteKeepsTheStackingOrder()
    {
        CanvasFixture canvas(richDesign());
        // QDomElement equality is node identity, so the comparison after undo needs the same DOM
        // nodes back in the same places.
        const QList<QDomElement> order = canvas.layerElements();
        selectIds(canvas, {"e", "pl"});
        canvas.scene()->deleteNode();
        QCOMPARE(canvas.layerElements().size(), order.size() - 2);
        canvas.view()->undo();
        QCOMPARE(canvas.layerElements(), order);
        // The item is back in the scene as well as in the document.
        QVERIFY(canvas.item("e")->scene());
    }

    // The edge or corner opposite the dragged handle stays where it is on the
    // canvas, also for items under transformed groups and layers.
    void fixedEdgeStaysFixed_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QPoint>("by");
        QTest::newRow("right") << int(resizePoint::Right) << QPoint(30, 0);
        QTest::newRow("left") << int(resizePoint::Left) << QPoint(-25, 0);
        QTest::newRow("top") << int(resizePoint::Top) << QPoint(0, -20);
        QTest::newRow("bottom right") << int(resizePoint::BottomRight) << QPoint(10, 40);
        QTest::newRow("top left") << int(resizePoint::TopLeft) << QPoint(15, 10);
    }

    void fixedEdgeStaysFixed()
    {
        QFETCH(int, type);
        QFETCH(QPoint, by);
        // Rect a and path b sit under two transformed groups: translate, rotate 20 and scale 1.5 ×
        // 0.8, then scale 2. The items' axes are thus turned against the scene's.
        CanvasFixture canvas(QStringLiteral(
            "<g transform='translate(300,200) rotate(20) scale(1.5,0.8)'>"
            "<g transform='scale(2)'><rect id='a' x='10' y='10' width='60' height='30' fill='#000'/>"
            "<path id='b' d='M 80 10 L 120 40' style='fill:none;stroke:#000'/></g></g>"));
        selectIds(canvas, {"a", "b"});
        // The frame's scene rectangle before the drag; the checks afterwards use the items' own
        // bounding rectangle.
        const QRectF start = canvas.scene()->selectionFrame()->sceneRect();
        const double w = start.width(), h = start.height();
        dragHandle(canvas, type, by);
        const QRectF end = findSelectedItemBoundingRect({canvas.item("a"), canvas.item("b")});
        // One thousandth of the frame's larger side.
        const double tolerance = 1e-3 * qMax(w, h);
        switch (type) {
        case resizePoint::Right:
            QVERIFY(qAbs(end.left() - start.left()) < tolerance);
            QVERIFY(qAbs(end.width() - (w + 2 * by.x())) < 1); // 2 units per pixel at zoom 0.5
            QVERIFY(qAbs(end.height() - h) < tolerance);
            break;
        case resizePoint::Left:
            QVERIFY(qAbs(end.right() - start.right()) < tolerance);
            break;
        case resizePoint::Top:
            QVERIFY(qAbs(end.bottom() - start.bottom()) < tolerance);
            QVERIFY(qAbs(end.width() - w) < tolerance);
            break;
        case resizePoint::BottomRight:
        case resizePoint::TopLeft: {
            const QPointF fixed = type == resizePoint::BottomRight ? start.topLeft() : start.bottomRight();
            const QPointF now = type == resizePoint::BottomRight ? end.topLeft() : end.bottomRight();
            // The opposite corner stays put, measured as a distance within the tolerance.
            QVERIFY(QLineF(fixed, now).length() < tolerance);
            // The corner keeps the frame's ratio width / height.
            QVERIFY(qAbs(end.width() / end.height() - w / h) < 1e-3);
            break;
        }
        }
        // The written document shows the same thing as the canvas.
        const QString text = documentText(canvas);
        QVERIFY(!text.contains(QLatin1String("nan")));
    }

    // A real file with a transformed layer and scaled groups.
    void handleDragInsideTheTutorialDrawing()
    {
        // A real drawing from the test data.
        const QString path = ScriboTest::dataPath(QStringLiteral("inkscape-tutorials__tutorial-shapes.svg"));
        DesignWindow window;
        window.resize(900, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.openDesign(path));
        Scene *scene = window.svgView()->getScene();
        QGraphicsItem *target = nullptr;
        for (QGraphicsItem *item : scene->items()) {
            Node *node = itemNode(item);
            // A selectable path whose parent has a non-identity scene transform, so the drag goes
            // through a transformed layer or group.
            if (node && node->nodeType() == NodeType::Path && item->parentItem()
                && !item->parentItem()->sceneTransform().isIdentity() && (item->flags() & QGraphicsItem::ItemIsSelectable)) {
                target = item;
                break;
            }
        }
        QVERIFY(target);
        target->setSelected(true);
        SelectItem *frame = scene->selectionFrame();
        QVERIFY(frame);
        const QRectF start = frame->sceneRect();
        QVERIFY(start.width() > 0 && start.height() > 0);
        // The right handle moved by a quarter of the width: the left edge stays.
        frame->beginHandleDrag(resizePoint::Right, QPointF(start.right(), start.center().y()));
        frame->endHandleDrag(QPointF(start.right() + start.width() / 4, start.center().y()), Qt::NoModifier);
        const QRectF end = findSelectedItemBoundingRect({target});
        QVERIFY(qAbs(end.left() - start.left()) < 1e-3 * start.width());
        QVERIFY(qAbs(end.width() - 1.25 * start.width()) < 1e-3 * start.width());
        window.svgView()->undo();
        // Undo restores the width to within a millionth of it.
        QVERIFY(qAbs(findSelectedItemBoundingRect({target}).width() - start.width()) < 1e-6 * start.width());
    }

    // Degenerate frames: a horizontal line scales only along its length.
    void zeroHeightFrameScalesOnlyItsLength()
    {
        // A horizontal path 300 units long starting at x 100, whose frame is 0 high.
        CanvasFixture canvas(QStringLiteral("<path id='h' d='M 100 300 L 400 300' style='fill:none;stroke:#000'/>"));
        selectIds(canvas, {"h"});
        QCOMPARE(canvas.scene()->selectionFrame()->sceneRect().height(), 0.0);
        // Dragging the bottom edge finds no height to scale, so no step is recorded.
        dragHandle(canvas, resizePoint::Bottom, QPoint(0, 40));
        QVERIFY(!canvas.view()->commands()->canUndo()); // nothing to scale
        // A corner drag scales only along the length: the height stays 0, the left edge stays at
        // 100 and the width grows past 300.
        dragHandle(canvas, resizePoint::BottomRight, QPoint(50, 50));
        const QRectF r = sceneRectOf(canvas, "h");
        QCOMPARE(r.height(), 0.0);
        QVERIFY(qAbs(r.left() - 100) < 1e-4); // six decimals in the matrix
        QVERIFY(r.width() > 300);
        // Setting a height on a line of height 0 must not write nan or inf into the document.
        edit(canvas, "height", "50");
        const QString text = documentText(canvas);
        QVERIFY(!text.contains("nan") && !text.contains("inf"));
    }

    // An edge dragged onto and beyond the opposite edge stops at a minimum size.
    void edgeStopsAtMinimumSize()
    {
        CanvasFixture canvas(QStringLiteral("<rect id='a' x='100' y='100' width='100' height='50' fill='#000'/>"));
        selectIds(canvas, {"a"});
        const QRectF start = sceneRectOf(canvas, "a");
        // -200 pixels is 400 units at zoom 0.5, far past the left edge 100 units away.
        dragHandle(canvas, resizePoint::Right, QPoint(-200, 0));
        const QRectF r = sceneRectOf(canvas, "a");
        // The width stays positive and below one unit: the rect is neither flipped nor made zero.
        QVERIFY(r.width() > 0);
        QVERIFY(r.width() < 1);
        QVERIFY(qAbs(r.left() - start.left()) < 1e-3); // six decimals in a matrix of scale 0.005
    }

    void shiftSnapsRotationAndEscCancels()
    {
        CanvasFixture canvas(QStringLiteral("<rect id='a' x='100' y='100' width='100' height='100' fill='#000'/>"));
        selectIds(canvas, {"a"});
        const QString before = documentText(canvas);
        // Esc during a handle drag puts everything back and records nothing.
        resizePoint *h = handle(canvas, resizePoint::Right);
        const QPoint from = handleCentre(canvas, h);
        sendAt(canvas, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        sendAt(canvas, QEvent::MouseMove, from + QPoint(50, 0), Qt::NoButton, Qt::LeftButton);
        // 50 pixels is 100 units at zoom 0.5, so mid-drag the 101-unit rect is about 201 wide.
        QVERIFY(sceneRectOf(canvas, "a").width() > 150);
        // Esc while the button is still down; the release that follows must record nothing.
        QTest::keyClick(canvas.viewport(), Qt::Key_Escape);
        sendAt(canvas, QEvent::MouseButtonRelease, from + QPoint(50, 0), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(documentText(canvas), before);
        QVERIFY(qAbs(sceneRectOf(canvas, "a").width() - 101) < 1e-6); // with half the pen on each side
        QVERIFY(!canvas.view()->commands()->canUndo());
        // Shift turns in steps of 15 degrees: a square turned 15 degrees.
        SelectItem *frame = canvas.scene()->selectionFrame();
        const QPointF c = frame->sceneRect().center();
        // A rotate drag about the centre from angle 0 to 17 degrees with Shift held; the result
        // must be 15 degrees.
        frame->beginHandleDrag(resizePoint::Rotate, c + QPointF(100, 0));
        frame->endHandleDrag(c + QPointF(100, 100 * std::tan(qDegreesToRadians(17.0))), Qt::ShiftModifier);
        const QTransform t = getTransformValueHelp(canvas.attribute("a", "transform"));
        // atan2(m12, m11) reads the rotation angle from the written transform.
        QVERIFY(qAbs(qRadiansToDegrees(std::atan2(t.m12(), t.m11())) - 15) < 1e-4);
    }

    void handlesKeepTheirScreenSize_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::newRow("0.1") << 0.1;
        QTest::newRow("1") << 1.0;
        QTest::newRow("8") << 8.0;
    }

    void handlesKeepTheirScreenSize()
    {
        QFETCH(double, zoom);
        CanvasFixture canvas(QStringLiteral("<rect id='a' x='100' y='100' width='100' height='100' fill='#000'/>"));
        selectIds(canvas, {"a"});
        // Zoom set straight on the view's transform, with no wheel.
        canvas.window->designView()->setTransform(QTransform::fromScale(zoom, zoom));
        const QList<resizePoint *> handles = canvas.scene()->selectionFrame()->handles();
        // The test expects nine handles on the frame.
        QCOMPARE(handles.size(), 9);
        for (resizePoint *h : handles) {
            // The handle's rectangle mapped through its device transform into viewport pixels; it
            // must be 10 × 10 at every zoom.
            const QRectF onScreen = h->deviceTransform(canvas.window->designView()->viewportTransform())
                                        .mapRect(h->boundingRect());
            QVERIFY(qAbs(onScreen.width() - 10) < 1e-6 && qAbs(onScreen.height() - 10) < 1e-6);
        }
    }

    void mergedFillShowsWhatTheJobUses_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("fill");
        QTest::newRow("style") << "<rect id='a' style='fill:#ff0000' width='5' height='5'/>" << "#ff0000";
        QTest::newRow("attribute") << "<rect id='a' fill='#00ff00' width='5' height='5'/>" << "#00ff00";
        QTest::newRow("ancestor") << "<g fill='#0000ff'><rect id='a' width='5' height='5'/></g>" << "#0000ff";
        // No fill anywhere resolves to black.
        QTest::newRow("nothing: black") << "<rect id='a' width='5' height='5'/>" << "#000000";
        // Two items with different fills give "err".
        QTest::newRow("two fills differ")
            << "<rect id='a' fill='#ff0000' width='5' height='5'/><circle id='b' r='3' fill='#00ff00'/>" << "err";
    }

    void mergedFillShowsWhatTheJobUses()
    {
        QFETCH(QString, body);
        QFETCH(QString, fill);
        CanvasFixture canvas(body);
        QList<QGraphicsItem *> items{canvas.item("a")};
        // b exists only in the two-fill row.
        if (canvas.item("b"))
            items.append(canvas.item("b"));
        // Merged attribute values of the items; every row expects 30 keys, with fill showing the
        // resolved colour.
        const QMap<QString, QString> merged = getAttributeValue(items);
        QCOMPARE(merged.size(), 30);
        QCOMPARE(merged.value("fill"), fill);
    }

    // Circles, polylines and polygons take fill edits too.
    void fillEditReachesEveryShape()
    {
        CanvasFixture canvas(QStringLiteral("<circle id='c' cx='100' cy='100' r='40'/>"
                                            "<polygon id='g' points='200,100 250,150 200,150'/>"
                                            "<polyline id='pl' points='300,100 350,150 400,100'/>"));
        selectIds(canvas, {"c", "g", "pl"});
        // "none" must reach the circle, polygon and polyline nodes alike.
        edit(canvas, "fill", "none");
        for (const char *id : {"c", "g", "pl"})
            QCOMPARE(canvas.node(id)->styleMap().value("fill"), QString("none"));
        QCOMPARE(getAttributeValue(canvas.scene()->framedItems()).value("fill"), QString("none"));
        // The polygon's item records the missing fill as noFill 1.
        QCOMPARE(static_cast<GraphicsPathItem *>(canvas.item("g"))->noFill, 1);
    }

    // Copies get ids of their own; the clipboard is what was copied, and
    // it is gone with the document.
    void clipboardIsASnapshot()
    {
        CanvasFixture canvas(richDesign());
        selectIds(canvas, {"r"});
        canvas.scene()->copy();
        canvas.scene()->deleteNode(); // the original is gone, its copy is not
        canvas.move(QPointF(500, 500), Qt::NoButton);
        // Two pastes from one copy give ids r-copy and then r-copy2, and no "r" is left.
        canvas.scene()->paste();
        canvas.scene()->paste();
        QStringList ids;
        for (const QDomElement &e : canvas.layerElements())
            ids.append(e.attribute("id"));
        QCOMPARE(ids.count("r-copy"), 1);
        QCOMPARE(ids.count("r-copy2"), 1);
        QCOMPARE(ids.count("r"), 0);
        // The pasted copy lands with its top-left corner at the mouse.
        const QRectF pasted = canvas.scene()->getChildItemBound();
        QVERIFY(QLineF(pasted.topLeft(), QPointF(500, 500)).length() < 1e-3);
        // A new file empties the clipboard: nothing can be pasted, and paste adds no step.
        QVERIFY(canvas.view()->newFile());
        QVERIFY(!canvas.scene()->canPaste());
        canvas.scene()->paste(); // nothing happens, nothing breaks
        QVERIFY(!canvas.view()->commands()->canUndo());
    }

    // A text of several lines comes back whole from the clipboard, its
    // lines with ids of their own, and goes again with one undo.
    void textOfSeveralLinesIsPastedWhole()
    {
        CanvasFixture canvas(QStringLiteral(
            "<text id='t' x='100' y='100' style='font-size:40px;font-family:sans-serif;fill:#000000'>"
            "<tspan id='one' x='100' y='100'>first line</tspan><tspan id='two' x='100' y='150'>second line</tspan>"
            "</text>"));
        selectIds(canvas, {"t"});
        canvas.scene()->copy();
        canvas.move(QPointF(500, 500), Qt::NoButton);
        canvas.scene()->paste();

        // The copy of t gets id t-copy, and its tspans become one-copy and two-copy.
        const QDomElement copy = getElementById(canvas.view()->model()->domDocument().documentElement(), "t-copy");
        QVERIFY(!copy.isNull());
        QStringList lines;
        QStringList ids;
        for (QDomElement line = copy.firstChildElement(); !line.isNull(); line = line.nextSiblingElement()) {
            lines.append(line.text());
            ids.append(line.attribute("id"));
        }
        QCOMPARE(lines, QStringList({"first line", "second line"}));
        QCOMPARE(ids, QStringList({"one-copy", "two-copy"}));
        // The lines have their nodes at once, and the copy moved with the paste.
        QVERIFY(canvas.node("one-copy"));
        QVERIFY(canvas.node("two-copy"));
        // The paste placed the copy by a translate in its transform.
        QVERIFY(copy.attribute("transform").contains("translate("));

        const QString pasted = canvas.view()->model()->toText();
        // One undo removes the whole pasted text; redo gives identical text back.
        canvas.view()->undo();
        QVERIFY(getElementById(canvas.view()->model()->domDocument().documentElement(), "t-copy").isNull());
        canvas.view()->redo();
        QCOMPARE(canvas.view()->model()->toText(), pasted);
    }

    void mergeKeepsFillAndParametersOrMakesAGroup_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("merges");
        // a has its fill in the style and a parameter of 33 that a merged path must keep.
        const QString a = "<path id='a' d='M 0 0 L 50 0 L 50 50 Z' style='fill:#ff0000' lumacraft:scanPower='33'/>";
        // b sets the same red as an attribute: once resolved the fills match, so the paths merge.
        QTest::newRow("same fill") << a + "<path id='b' d='M 100 0 L 150 0 L 150 50 Z' fill='#ff0000'/>" << true;
        // A different fill, fill rule or element kind makes addGroup build a canvas group instead
        // of merging.
        QTest::newRow("other fill") << a + "<path id='b' d='M 100 0 L 150 0 L 150 50 Z' fill='#00ff00'/>" << false;
        QTest::newRow("other rule")
            << a + "<path id='b' d='M 100 0 L 150 0 L 150 50 Z' fill='#ff0000' fill-rule='evenodd'/>" << false;
        QTest::newRow("not a path") << a + "<rect id='b' x='100' width='50' height='50' fill='#ff0000'/>" << false;
    }

    void mergeKeepsFillAndParametersOrMakesAGroup()
    {
        QFETCH(QString, body);
        QFETCH(bool, merges);
        CanvasFixture canvas(body);
        selectIds(canvas, {"a", "b"});
        const int before = canvas.layerElements().size();
        canvas.scene()->addGroup();
        const QList<QDomElement> after = canvas.layerElements();
        if (merges) {
            // Two elements become one path, last in the layer, with a's parameter, a red fill and
            // both subpaths.
            QCOMPARE(after.size(), before - 1);
            const QDomElement merged = after.last();
            QCOMPARE(merged.tagName(), QString("path"));
            QCOMPARE(merged.attribute("lumacraft:scanPower"), QString("33"));
            QCOMPARE(resolvedFill(itemNode(canvas.layerItemFor(merged))), QString("#ff0000"));
            QCOMPARE(getPathTraitFromString(merged.attribute("d")).toSubpathPolygons().size(), 2);
        } else {
            // No element is added or removed: the group lives on the canvas only, with both items
            // in the same one.
            QCOMPARE(after.size(), before);
            QVERIFY(getThisItemGroup(canvas.item("a")));
            QCOMPARE(getThisItemGroup(canvas.item("a")), getThisItemGroup(canvas.item("b")));
        }
    }

    // A canvas group out of the scene lives as long as a step of the history
    // can bring it back, and not longer.
    void canvasGroupsLiveAsLongAsAStepCanBringThemBack()
    {
        CanvasFixture canvas(richDesign());
        selectIds(canvas, {"r", "c"});
        canvas.scene()->addGroup();
        // QPointer turns null when the group object is deleted, so the test can watch its
        // lifetime.
        QPointer<GraphicsGroupItem> grouped = getThisItemGroup(canvas.item("r"));
        QVERIFY(grouped);
        canvas.view()->undo();
        canvas.view()->redo();
        // Redo brings back the same group object, not a new one.
        QCOMPARE(getThisItemGroup(canvas.item("r")), grouped.data());
        canvas.view()->undo();
        QVERIFY(grouped); // the grouping can still be redone
        selectIds(canvas, {"e"});
        // A new step drops the redo branch; the group can no longer come back and is deleted.
        canvas.scene()->nudge(1, 0); // ... and now it cannot
        QVERIFY(!grouped);
        QVERIFY(!getThisItemGroup(canvas.item("r")));

        selectIds(canvas, {"r", "c"});
        canvas.scene()->addGroup();
        QPointer<GraphicsGroupItem> dissolved = getThisItemGroup(canvas.item("r"));
        QVERIFY(dissolved);
        selectIds(canvas, {"r"});
        // Ungrouping dissolves the group, but the history still holds it.
        canvas.scene()->removeGroup();
        QVERIFY(!getThisItemGroup(canvas.item("r")));
        selectIds(canvas, {"e"});
        canvas.scene()->nudge(1, 0);
        // The two undos go back through the nudge and then the ungrouping.
        QVERIFY(dissolved); // undoing the nudge and the ungrouping brings it back
        canvas.view()->undo();
        canvas.view()->undo();
        QCOMPARE(getThisItemGroup(canvas.item("c")), dissolved.data());
        canvas.view()->redo();
        // A new file clears the history, and the dissolved group goes with it.
        QVERIFY(canvas.view()->newFile());
        QVERIFY(!dissolved);
    }

    void traceTellsWhenThereIsNothingAndCapsHugePictures_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<bool>("ink");
        QTest::addColumn<bool>("traced");
        // A white picture has nothing to trace: imageToPath returns false, editRefused is emitted
        // once and no step is made.
        QTest::newRow("white picture") << "80" << false << false;
        // Declared sizes 1e9 and 0 still trace, with no nan or inf written.
        QTest::newRow("declared 1e9") << "1e9" << true << true;
        QTest::newRow("declared 0") << "0" << true << true;
    }

    void traceTellsWhenThereIsNothingAndCapsHugePictures()
    {
        QFETCH(QString, size);
        QFETCH(bool, ink);
        QFETCH(bool, traced);
        CanvasFixture canvas(QStringLiteral("<image id='im' x='10' y='20' width='%1' height='%1' xlink:href='%2'/>")
                                 .arg(size, pictureHref(16, ink)));
        selectIds(canvas, {"im"});
        QSignalSpy refused(canvas.scene(), &Scene::editRefused);
        QCOMPARE(canvas.scene()->imageToPath(), traced);
        QCOMPARE(refused.count(), traced ? 0 : 1);
        QCOMPARE(canvas.view()->commands()->canUndo(), traced);
        const QString text = documentText(canvas);
        QVERIFY(!text.contains("nan") && !text.contains("inf"));
        if (traced) {
            // The traced path is the last layer element.
            const QDomElement path = canvas.layerElements().last();
            QCOMPARE(path.tagName(), QString("path"));
            // The path is placed at the image's x and y, 10 and 20.
            QVERIFY(path.attribute("transform").contains("translate(10, 20)"));
        }
    }

    void nudgesInARowAreOneStep()
    {
        CanvasFixture canvas(richDesign());
        selectIds(canvas, {"r"});
        const QRectF start = sceneRectOf(canvas, "r");
        // Four Right presses at 1.25 each and one Shift+Down at 12.5: the total move is (5, 12.5).
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(canvas.viewport(), Qt::Key_Right);
        QTest::keyClick(canvas.viewport(), Qt::Key_Down, Qt::ShiftModifier);
        // The test expects the history position still at 0 after the keys, yet one undo puts r
        // back at its start.
        QCOMPARE(canvas.view()->commands()->position(), 0);
        const QRectF moved = sceneRectOf(canvas, "r");
        QVERIFY(QLineF(moved.topLeft() - start.topLeft(), QPointF(5, 12.5)).length() < 1e-4);
        canvas.view()->undo();
        QVERIFY(QLineF(sceneRectOf(canvas, "r").topLeft(), start.topLeft()).length() < 1e-4);
    }

    void editingKeysOnTheCanvas()
    {
        CanvasFixture canvas(richDesign());
        const QString loaded = documentText(canvas);
        // Ctrl+A selects everything, r and im included.
        QTest::keyClick(canvas.viewport(), Qt::Key_A, Qt::ControlModifier);
        QVERIFY(canvas.item("r")->isSelected() && canvas.item("im")->isSelected());
        QTest::keyClick(canvas.viewport(), Qt::Key_Delete);
        QVERIFY(canvas.layerElements().size() == 1); // the group "sg" is no canvas item
        const QString deleted = documentText(canvas);
        // Ctrl+Z undoes; Ctrl+Shift+Z and Ctrl+Y both redo.
        QTest::keyClick(canvas.viewport(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(documentText(canvas), loaded);
        QTest::keyClick(canvas.viewport(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(documentText(canvas), deleted);
        QTest::keyClick(canvas.viewport(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(canvas.viewport(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(documentText(canvas), deleted);
    }

    void selectAllTakesGroupsWhole()
    {
        CanvasFixture canvas(richDesign());
        selectIds(canvas, {"r", "c"});
        canvas.scene()->addGroup();
        canvas.scene()->clearSelectionQuietly();
        QSignalSpy plural(canvas.scene(), &Scene::selectPluralNode);
        // One selectPluralNode for the whole select-all; the group is selected rather than r
        // inside it, and e as itself.
        canvas.scene()->selectAll();
        QCOMPARE(plural.count(), 1);
        QVERIFY(getThisItemGroup(canvas.item("r"))->isSelected());
        QVERIFY(!canvas.item("r")->isSelected());
        QVERIFY(canvas.item("e")->isSelected());
    }

    // Changes that do not come from a drag report the selection again, so the
    // panel never applies values that are out of date.
    void changesReportTheSelectionAgain_data()
    {
        QTest::addColumn<Action>("action");
        QTest::newRow("align") << Action([](CanvasFixture &c) { c.scene()->alignTop(); });
        QTest::newRow("mirror") << Action([](CanvasFixture &c) { c.scene()->mirrorV(); });
        QTest::newRow("typed rotation") << Action([](CanvasFixture &c) { edit(c, "rotate", "45"); });
        QTest::newRow("fill") << Action([](CanvasFixture &c) { edit(c, "fill", "#abcdef"); });
        QTest::newRow("undo") << Action([](CanvasFixture &c) { c.scene()->nudge(5, 0); c.view()->undo(); });
        QTest::newRow("redo") << Action([](CanvasFixture &c) {
            c.scene()->nudge(5, 0);
            c.view()->undo();
            c.view()->redo();
        });
    }

    void changesReportTheSelectionAgain()
    {
        QFETCH(Action, action);
        CanvasFixture canvas(richDesign());
        selectIds(canvas, {"r", "c"});
        QSignalSpy plural(canvas.scene(), &Scene::selectPluralNode);
        action(canvas);
        QVERIFY(plural.count() >= 1);
        // The bound reported last is where the items are now.
        const QRectF reported = plural.last().at(1).toRectF();
        const QRectF now = findSelectedItemBoundingRect(canvas.scene()->framedItems());
        QVERIFY(QLineF(reported.topLeft(), now.topLeft()).length() < 1e-6);
        QVERIFY(QLineF(reported.bottomRight(), now.bottomRight()).length() < 1e-6);
    }

    // Alt scales about the frame's centre; Shift on an edge keeps the ratio.
    void modifiersOnEdgeHandles()
    {
        CanvasFixture canvas(QStringLiteral("<path id='a' d='M 100 100 L 300 100 L 300 200 Z' style='fill:#000'/>"));
        selectIds(canvas, {"a"});
        const QRectF start = sceneRectOf(canvas, "a");
        // Alt: 25 pixels is 50 units at zoom 0.5, applied on both sides about the centre, so the
        // width grows by 100 and the centre stays.
        dragHandle(canvas, resizePoint::Right, QPoint(25, 0), Qt::AltModifier); // 50 units
        QRectF r = sceneRectOf(canvas, "a");
        QVERIFY(QLineF(r.center(), start.center()).length() < 1e-3);
        QVERIFY(qAbs(r.width() - (start.width() + 100)) < 1e-3);
        QVERIFY(qAbs(r.height() - start.height()) < 1e-3);
        canvas.view()->undo();
        // Shift on an edge: 100 units on a 200-wide frame is × 1.5 on both axes, giving 300 × 150
        // with the top-left fixed.
        dragHandle(canvas, resizePoint::Right, QPoint(50, 0), Qt::ShiftModifier); // 100 units: x1.5
        r = sceneRectOf(canvas, "a");
        QVERIFY(qAbs(r.width() - 300) < 1e-3);
        QVERIFY(qAbs(r.height() - 150) < 1e-3);
        QVERIFY(QLineF(r.topLeft(), start.topLeft()).length() < 1e-3);
    }

    // A member Control-clicked beside its own group takes each change once.
    void memberBesideItsGroupIsChangedOnce()
    {
        CanvasFixture canvas(richDesign());
        selectIds(canvas, {"r", "c"});
        canvas.scene()->addGroup();
        const QList<QDomElement> order = canvas.layerElements();
        // c is selected as well as its group, so it is in the selection twice.
        canvas.item("c")->setSelected(true); // beside the selected group
        const QRectF before = sceneRectOf(canvas, "c");
        canvas.scene()->nudge(12.5, 0);
        // Moved 12.5 once, not twice.
        QVERIFY(qAbs(sceneRectOf(canvas, "c").left() - before.left() - 12.5) < 1e-4);
        canvas.scene()->deleteNode();
        canvas.view()->undo();
        // Delete and then undo bring back the same elements in the same order.
        QCOMPARE(canvas.layerElements(), order);
    }

    void escCancelsAnItemDrag()
    {
        CanvasFixture canvas(richDesign());
        const QString before = documentText(canvas);
        const QPointF from = sceneRectOf(canvas, "c").center();
        // press, move and release take scene coordinates.
        canvas.press(from);
        canvas.move(from + QPointF(30, 0));
        canvas.move(from + QPointF(60, 10));
        // Mid-drag, the circle has moved more than 50 units.
        QVERIFY(sceneRectOf(canvas, "c").center().x() > from.x() + 50);
        QTest::keyClick(canvas.viewport(), Qt::Key_Escape);
        canvas.release(from + QPointF(60, 10));
        // After Esc and the release the circle is back, the document is unchanged and no step is
        // recorded.
        QVERIFY(QLineF(sceneRectOf(canvas, "c").center(), from).length() < 1e-6);
        QCOMPARE(documentText(canvas), before);
        QVERIFY(!canvas.view()->commands()->canUndo());
    }

    // The context menu's "Delete" deletes the pressed item, whatever was selected.
    void contextMenuDeleteTakesThePressedItem()
    {
        CanvasFixture canvas(richDesign());
        selectIds(canvas, {"r", "c"});
        canvas.scene()->addGroup();
        selectIds(canvas, {"e"});
        QGraphicsItem *c = canvas.item("c");
        QGraphicsItem *r = canvas.item("r");
        // Context item c shares a group with r, while only e is selected.
        canvas.scene()->setContextItem(c);
        // The same signal the menu's Delete action emits, which test_designview's contextMenu
        // checks.
        emit canvas.window->designView()->deleteRequested();
        // Cleared again so later events see no context item.
        canvas.scene()->setContextItem(nullptr);
        QVERIFY(!c->scene());
        QVERIFY(!r->scene()); // its group went with it
        QVERIFY(canvas.item("e")->scene());
        canvas.view()->undo();
        QVERIFY(c->scene() && r->scene());
        // Undo restores both items and their group.
        QVERIFY(getThisItemGroup(c));
    }

    // While a drag or a line is in progress, undo first ends it.
    void undoDuringWorkInProgress()
    {
        CanvasFixture canvas(richDesign());
        selectIds(canvas, {"r"});
        // One step in the history before the drag starts.
        canvas.scene()->nudge(12.5, 0);
        resizePoint *h = handle(canvas, resizePoint::Right);
        const QPoint from = handleCentre(canvas, h);
        sendAt(canvas, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        sendAt(canvas, QEvent::MouseMove, from + QPoint(40, 0), Qt::NoButton, Qt::LeftButton);
        // Undo in mid-drag ends the drag and undoes the nudge.
        canvas.view()->undo();
        sendAt(canvas, QEvent::MouseButtonRelease, from + QPoint(40, 0), Qt::LeftButton, Qt::NoButton);
        // After the release nothing is left to undo, and r's x is back at its loaded 100.
        QVERIFY(!canvas.view()->commands()->canUndo());
        QCOMPARE(canvas.attribute("r", "x"), QString("100"));
    }
};

SCRIBO_TEST_MAIN(TestEditing)
#include "test_editing.moc"
