#pragma once

class Node;

// Told by the document model about its nodes, as the views of a document are
// told by the document they show (SVGDocument::addObserver). The node tree
// itself shows nothing: the canvas keeps its items by node and makes, changes
// and deletes them when it is told.
class NodeObserver
{
public:
    virtual ~NodeObserver() = default;

    // The node of an element was built. Nodes are built parents first, so the
    // parent (when it has an element) was reported before.
    virtual void nodeBuilt(Node *node) = 0;
    // The model changed what the node shows on its own account (the canvas
    // size of "svg"). Attribute writes are not reported: whoever writes an
    // attribute shows the change itself.
    virtual void nodeChanged(Node *node) = 0;
    // The node is about to be deleted; its children were reported first.
    virtual void nodeRemoved(Node *node) = 0;
};
