#pragma once

class Node;

// Puts a node's item where its element says: position from the element's
// anchor ("x"/"y", "cx"/"cy"), item transform from its "transform".
void placeItemFromElement(Node *node);
