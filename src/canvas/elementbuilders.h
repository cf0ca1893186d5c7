#pragma once

#include <QPainterPath>

class GraphicsTextItem;
class Node;
class QGraphicsItem;
class SVGView;
class TextElement;

// Element builders: the canvas item of each drawn element. A builder reads
// the element's geometry and resolved style from its node, creates the item,
// hangs it under `parentItem` (the parent node's item, when it has one) and
// stores the node in the item's data slot 0. The node's print parameters are
// the model's business; the builders only show them.

// The item that shows `node`, or null for a node that no item shows ("svg",
// whose frame the canvas makes itself, definitions, gradients and the like).
QGraphicsItem *buildElementItem(Node *node, SVGView *view, QGraphicsItem *parentItem);

// Grows the frame of a "g", "text" or "a" around one child's item just hung
// under it (see the definition for when it measures all children again).
void growParentFrame(const Node *node, QGraphicsItem *item, QGraphicsItem *parentItem);

// Shows a text from another editor as SVG lays it out (the text element shows
// its tspans too, so their own items stay empty); the program's own text is
// left alone.
void refreshSvgTextLayout(TextElement *text, GraphicsTextItem *item);
