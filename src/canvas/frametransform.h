#pragma once

#include <QString>
#include <QTransform>

class AttributeOperating;
class QGraphicsItem;
class Scene;

// Geometry shared by every operation that turns, scales, mirrors or shifts
// items by a transform given in scene coordinates. Items hang under layers and
// groups that may be transformed themselves, so a scene transform is first
// expressed in the coordinates of the item's parent before it is applied.

// `sceneTransform` in the coordinates of the item's parent.
QTransform inParentCoordinates(const QGraphicsItem *item, const QTransform &sceneTransform);

// Shows the item as if `sceneTransform` were applied on top of `base`, the
// item transform it had before the gesture. The document is not changed.
void previewItemTransform(QGraphicsItem *item, const QTransform &base, const QTransform &sceneTransform);

// Writes the item's element with `sceneTransform` applied: its "transform"
// becomes one matrix value, and the item follows the element. Null (nothing
// written) for an item without a node or when the result would not be finite.
AttributeOperating *commitItemTransform(Scene *scene, QGraphicsItem *item, const QTransform &sceneTransform);

// Six numbers of six decimals: "matrix(a,b,c,d,e,f)".
QString matrixText(const QTransform &m);
bool isFiniteTransform(const QTransform &m);

// The scaling by (sx, sy) about a scene point, and the rotation by `degrees`.
QTransform scalingAbout(double sx, double sy, const QPointF &anchor);
QTransform rotationAbout(double degrees, const QPointF &centre);
