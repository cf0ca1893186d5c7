#include "canvas/canvasitems.h"

#include "canvas/elementbuilders.h"
#include "canvas/itemtypes.h"
#include "document/node.h"
#include "document/svgdocument.h"
#include "document/svgelement.h"

#include <QCoreApplication>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QPen>
#include <QSet>

#include <algorithm>
#include <vector>

// The outer rectangle of an "svg": tells the map when the scene deletes it.
class CanvasItems::Frame : public QGraphicsRectItem
{
public:
    Frame(CanvasItems *owner, const QRectF &rect) : QGraphicsRectItem(rect), m_owner(owner) {}
    ~Frame() override
    {
        if (m_owner)
            m_owner->frameDeletedElsewhere(this);
    }
    // Deleted by the map itself, or the map goes first.
    void release() { m_owner = nullptr; }

private:
    CanvasItems *m_owner;
};

CanvasItems::CanvasItems(SVGView *view, QGraphicsScene *scene)
    : m_view(view), m_scene(scene)
{
}

CanvasItems::~CanvasItems()
{
    if (m_model)
        m_model->removeObserver(this);
    for (Frame *frame : qAsConst(m_frames))
        frame->release();
}

void CanvasItems::show(SVGDocument *model)
{
    if (m_model == model)
        return;
    if (m_model)
        m_model->removeObserver(this);
    deleteAllItems();
    m_model = model;
    if (!model)
        return;
    model->addObserver(this);
    // The nodes built before, parents first and siblings in document order,
    // as the model would have reported them.
    std::vector<Node *> pending;
    if (model->rootNode())
        pending.push_back(model->rootNode());
    while (!pending.empty()) {
        Node *node = pending.back();
        pending.pop_back();
        if (!node->peekElement().isNull())
            nodeBuilt(node);
        QList<Node *> children = node->childNodes().values();
        std::sort(children.begin(), children.end(), [](const Node *a, const Node *b) { return a->row() > b->row(); });
        pending.insert(pending.end(), children.begin(), children.end());
    }
}

void CanvasItems::deleteAllItems()
{
    // Each item goes with its parent: delete those whose parent is not ours.
    QSet<const QGraphicsItem *> ours;
    for (const QGraphicsItem *item : qAsConst(m_items))
        ours.insert(item);
    for (Frame *frame : qAsConst(m_frames)) {
        frame->release();
        ours.insert(frame);
    }
    QList<const QGraphicsItem *> roots;
    for (const QGraphicsItem *item : qAsConst(ours)) {
        if (!ours.contains(item->parentItem()))
            roots.append(item);
    }
    m_items.clear();
    m_frames.clear();
    for (const QGraphicsItem *root : qAsConst(roots))
        delete root;
}

QGraphicsRectItem *CanvasItems::frameOf(const Node *svg) const
{
    return m_frames.value(svg, nullptr);
}

void CanvasItems::fitParentFrame(const Node *node) const
{
    if (!node || !node->parent())
        return;
    growParentFrame(node, itemOf(node), itemOf(node->parent()));
}

void CanvasItems::nodeBuilt(Node *node)
{
    m_unpolishedItems = true;
    QGraphicsItem *parentItem = node->parent() ? itemOf(node->parent()) : nullptr;
    if (node->nodeType() == NodeType::Svg) {
        buildFrame(node, parentItem);
        return;
    }
    if (QGraphicsItem *item = buildElementItem(node, m_view, parentItem))
        m_items.insert(node, item);
}

void CanvasItems::buildFrame(Node *node, QGraphicsItem *parentItem)
{
    auto *svg = dynamic_cast<SVGElement *>(node);
    if (!svg)
        return;
    const QRectF canvas(QPointF(0, 0), svg->canvasSize());
    auto *outer = new Frame(this, canvas);
    outer->setPen(QPen(Qt::transparent));
    setItemNode(outer, node);
    outer->setZValue(0);
    auto *inner = new QGraphicsRectItem(canvas, outer);
    inner->setPen(QPen(Qt::transparent));
    inner->setBrush(Qt::transparent);
    inner->setZValue(0);
    m_frames.insert(node, outer);
    m_items.insert(node, inner);
    // Only the document's own root sets the work area; an "svg" inside the
    // design (normally made a group on load) hangs under its parent.
    const QDomElement &element = node->peekElement();
    const bool documentRoot = element == element.ownerDocument().documentElement();
    if (!documentRoot && parentItem) {
        outer->setParentItem(parentItem);
    } else if (m_scene) {
        if (documentRoot)
            m_scene->setSceneRect(canvas);
        m_scene->addItem(outer);
    }
}

void CanvasItems::nodeChanged(Node *node)
{
    auto *svg = dynamic_cast<SVGElement *>(node);
    Frame *outer = svg ? m_frames.value(node, nullptr) : nullptr;
    if (!outer)
        return;
    const QRectF canvas(QPointF(0, 0), svg->canvasSize());
    outer->setRect(canvas);
    if (auto *inner = dynamic_cast<QGraphicsRectItem *>(itemOf(node)))
        inner->setRect(canvas);
}

void CanvasItems::nodeRemoved(Node *node)
{
    // Items added to the scene wait in a list until the scene polishes them
    // from the event loop, and each item leaving the scene is searched for in
    // that list: removing a large design before the loop has run would take
    // time quadratic in its size. Let the scene polish its items first.
    if (m_unpolishedItems && m_scene) {
        m_unpolishedItems = false;
        QCoreApplication::sendPostedEvents(m_scene, QEvent::MetaCall);
    }
    QGraphicsItem *item = m_items.take(node);
    if (Frame *outer = m_frames.take(node)) {
        outer->release();
        delete outer; // the inner rectangle, the node's item, with it
        return;
    }
    delete item;
}

void CanvasItems::frameDeletedElsewhere(Frame *frame)
{
    // Everything under the frame goes with it (its children still exist here).
    for (auto it = m_items.begin(); it != m_items.end();) {
        if (frame->isAncestorOf(it.value()))
            it = m_items.erase(it);
        else
            ++it;
    }
    for (auto it = m_frames.begin(); it != m_frames.end();) {
        if (it.value() == frame || frame->isAncestorOf(it.value())) {
            it.value()->release();
            it = m_frames.erase(it);
        } else {
            ++it;
        }
    }
}
