#pragma once

#include <QList>
#include <QMap>
#include <QRectF>
#include <QString>

class QGraphicsItem;

// Scene rectangle enclosing the items as the job will see them: path items by
// their path without the pen, black-and-white images by their traced outline,
// everything else by its scene bounding rectangle. An empty list gives a null
// rectangle.
QRectF findSelectedItemBoundingRect(const QList<QGraphicsItem *> &items);

// The attribute values of the items merged for the property panel (all 19
// keys present; "err" where the items differ). "rotation" is the angle of
// the items on the canvas in degrees (-180, 180]; "textFamily" the installed
// family a text is drawn with, "textSize" its font size in design units.
QMap<QString, QString> getAttributeValue(const QList<QGraphicsItem *> &items);

// The angle of the item's x axis on the canvas in degrees, (-180, 180].
double itemRotation(const QGraphicsItem *item);

class Node;
// The fill the job uses for the node's element: its "style", its "fill"
// attribute, then the nearest ancestor's; black when none says.
QString resolvedFill(const Node *node);
// The fill rule the same way; "nonzero" when none says.
QString resolvedFillRule(const Node *node);
