#pragma once

#include "document/nodeobserver.h"

#include <QHash>
#include <QGraphicsScene>
#include <QPointer>

class Node;
class QGraphicsItem;
class QGraphicsRectItem;
class SVGDocument;
class SVGView;

// The canvas items of a document's nodes. Told by the model (as its observer)
// of each node built, changed or deleted, it makes the node's item with the
// element builders, keeps it by node and deletes it with the node.
//
// An "svg" is shown by two rectangles: the outer frame (added to the scene,
// or hung under the parent's item for an "svg" inside the design) and the
// inner one, the node's item, under which the top-level items of the drawing
// hang. When the scene deletes a frame itself (scene cleared or destroyed),
// the items under it are forgotten, never touched again.
class CanvasItems : public NodeObserver
{
public:
    // `view` (may be null) is handed to the items; `scene` receives the frame
    // of the document's root.
    CanvasItems(SVGView *view, QGraphicsScene *scene);
    ~CanvasItems() override;

    CanvasItems(const CanvasItems &) = delete;
    CanvasItems &operator=(const CanvasItems &) = delete;

    // Shows `model` (null: nothing): items for the nodes it has built, then
    // for each one it builds. The items of a model shown before are deleted.
    void show(SVGDocument *model);

    // The item that shows `node`; null when none does (or none yet).
    QGraphicsItem *itemOf(const Node *node) const { return m_items.value(node, nullptr); }
    // The outer frame of an "svg" node.
    QGraphicsRectItem *frameOf(const Node *svg) const;
    // Grows the frame of the node's parent ("g", "text" or "a") around the node's item.
    void fitParentFrame(const Node *node) const;

    void nodeBuilt(Node *node) override;
    void nodeChanged(Node *node) override;
    void nodeRemoved(Node *node) override;

private:
    class Frame;
    void buildFrame(Node *svg, QGraphicsItem *parentItem);
    void deleteAllItems();
    void frameDeletedElsewhere(Frame *frame);

    SVGView *m_view = nullptr;
    QPointer<QGraphicsScene> m_scene;
    QPointer<SVGDocument> m_model;
    QHash<const Node *, QGraphicsItem *> m_items;
    QHash<const Node *, Frame *> m_frames;
    // Items were added since the scene last polished them (see nodeRemoved).
    bool m_unpolishedItems = false;
};
