#include "canvas/canvasitems.h"
#include "canvas/graphicsrectitem.h"
#include "canvas/itemtypes.h"
#include "common/testenvironment.h"
#include "document/designfile.h"
#include "document/node.h"
#include "document/svgdocument.h"
#include "document/svgelement.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QLineF>

namespace {

Node *nodeById(Node *from, const QString &id)
{
    if (!from)
        return nullptr;
    if (from->peekElement().attribute(QStringLiteral("id")) == id)
        return from;
    for (Node *child : from->childNodes()) {
        if (Node *found = nodeById(child, id))
            return found;
    }
    return nullptr;
}

} // namespace

// The canvas's map from nodes to items, kept as the model reports its nodes.
class TestCanvasItems : public QObject
{
    Q_OBJECT

private slots:
    // The nodes a model built before it was shown get their items too: the
    // "svg" its two rectangles, the outer one on the scene at the work area.
    void showsWhatWasBuiltBefore()
    {
        QGraphicsScene scene;
        CanvasItems items(nullptr, &scene);
        SVGDocument model(newDocumentContent());
        QVERIFY(scene.items().isEmpty());
        items.show(&model);
        SVGElement *svg = model.svgElem();
        QVERIFY(svg);
        QCOMPARE(scene.sceneRect(), QRectF(0, 0, 2000, 2700));
        QCOMPARE(scene.items().size(), 2);
        QGraphicsRectItem *outer = items.frameOf(svg);
        QVERIFY(outer);
        QCOMPARE(itemNode(outer), static_cast<Node *>(svg));
        QCOMPARE(items.itemOf(svg)->parentItem(), static_cast<QGraphicsItem *>(outer));
        QCOMPARE(outer->scene(), &scene);
    }

    // A new canvas size reaches both rectangles.
    void canvasSizeReachesTheFrame()
    {
        QGraphicsScene scene;
        CanvasItems items(nullptr, &scene);
        SVGDocument model(QStringLiteral("<svg width='100%'/>"));
        items.show(&model);
        SVGElement *svg = model.svgElem();
        svg->setCanvas(1875, 1250);
        QCOMPARE(items.frameOf(svg)->rect(), QRectF(0, 0, 1875, 1250));
        QCOMPARE(static_cast<QGraphicsRectItem *>(items.itemOf(svg))->rect(), QRectF(0, 0, 1875, 1250));
    }

    // Each drawn element's item hangs under its parent's, carries its node,
    // its id and its row, and goes with the nodes.
    void itemsFollowTheNodes()
    {
        QGraphicsScene scene;
        CanvasItems items(nullptr, &scene);
        {
            SVGDocument model(QStringLiteral(
                "<svg width='100' height='100'><rect id='r1' x='10' y='20' width='5' height='5' transform='rotate(90)'/></svg>"));
            items.show(&model);
            model.buildAllNodes();
            Node *node = nodeById(model.rootNode(), QStringLiteral("r1"));
            QGraphicsItem *item = items.itemOf(node);
            QVERIFY(item);
            QCOMPARE(item->parentItem(), items.itemOf(model.svgElem()));
            QCOMPARE(item->scene(), &scene);
            QCOMPARE(item->toolTip(), QString("r1"));
            QCOMPARE(item->zValue(), double(node->row()));
            QCOMPARE(itemNode(item), node);
            QVERIFY(item->flags() & QGraphicsItem::ItemIsMovable);
            QVERIFY(item->flags() & QGraphicsItem::ItemIsSelectable);
            // The rectangle's origin ends up rotated about the document origin.
            QVERIFY(QLineF(item->mapToScene(QPointF(0, 0)), QPointF(-20, 10)).length() < 1e-9);

            // A group's rectangle encloses its members; the old tree took its items with it.
            QVERIFY(model.setContent(QStringLiteral("<svg><g id='g'><rect id='a' x='5' y='5' width='10' height='10'/>"
                                                    "<rect id='b' x='30' y='40' width='10' height='10'/></g></svg>")));
            QCOMPARE(scene.items().size(), 2);
            model.buildAllNodes();
            auto *group = dynamic_cast<QGraphicsRectItem *>(items.itemOf(nodeById(model.rootNode(), "g")));
            QVERIFY(group);
            QVERIFY(group->rect().contains(QRectF(30, 40, 10, 10)));
            QVERIFY(group->rect().contains(QRectF(5, 5, 10, 10)));
        }
        QVERIFY(scene.items().isEmpty());
    }

    // One model at a time: showing another takes the first one's items away,
    // and the first one's changes reach the canvas no more.
    void showingAnotherModelTakesTheItemsAway()
    {
        QGraphicsScene scene;
        CanvasItems items(nullptr, &scene);
        SVGDocument first(QStringLiteral("<svg><g><rect id='r' width='4' height='4'/></g></svg>"));
        first.buildAllNodes();
        items.show(&first);
        QCOMPARE(scene.items().size(), 4); // the two rectangles of "svg", the group, the rectangle
        SVGDocument second(newDocumentContent());
        items.show(&second);
        QCOMPARE(scene.items().size(), 2);
        QVERIFY(first.setContent(newDocumentContent()));
        QCOMPARE(scene.items().size(), 2);
        items.show(nullptr);
        QVERIFY(scene.items().isEmpty());
    }

    // Clearing the scene deletes the items: the map forgets them and never
    // touches them again, and works on without its scene.
    void sceneClearedFirst()
    {
        auto *scene = new QGraphicsScene;
        CanvasItems items(nullptr, scene);
        SVGDocument model(QStringLiteral("<svg><g id='g'><rect id='r'/></g></svg>"));
        items.show(&model);
        model.buildAllNodes();
        Node *rect = nodeById(model.rootNode(), QStringLiteral("r"));
        QVERIFY(items.itemOf(rect));
        scene->clear();
        QVERIFY(!items.itemOf(rect));
        QVERIFY(!items.itemOf(model.svgElem()));
        QVERIFY(model.setContent(newDocumentContent()));
        delete scene;
        QVERIFY(model.setContent(newDocumentContent()));
        model.buildAllNodes();
        QVERIFY(items.itemOf(model.svgElem()));
    }
};

SCRIBO_TEST_MAIN(TestCanvasItems)
#include "test_canvasitems.moc"
