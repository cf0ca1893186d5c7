#pragma once

class CanvasItems;
class Node;

// Puts a node's item where its element says: position from the element's
// anchor ("x"/"y", "cx"/"cy"), item transform from its "transform".
void placeItemFromElement(const CanvasItems &items, Node *node);
