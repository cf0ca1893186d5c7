/*
 * Turns a transform measured in scene coordinates into a change to one item. The transform is
 * first expressed in the coordinates of the item's parent. It then becomes either a temporary item
 * transform for a live preview, or a matrix written to the element's "transform" attribute. A
 * gesture previews against the transform the item had when it began and commits once, so the
 * document changes only at commit. Scaling and rotation about a scene point are built here as the
 * transforms callers pass in.
 */
#include "canvas/frametransform.h"

#include "canvas/itemtypes.h"
#include "canvas/scene.h"
#include "canvas/undo.h"
#include "document/node.h"
#include "document/svgvalues.h"

#include <QDebug>
#include <QGraphicsItem>
#include <QtMath>

#include <cmath>

QTransform inParentCoordinates(const QGraphicsItem *item, const QTransform &sceneTransform)
{
    const QGraphicsItem *parent = item ? item->parentItem() : nullptr;
    if (!parent)
        return sceneTransform;
    bool invertible = false;
    const QTransform toScene = parent->sceneTransform();
    const QTransform fromScene = toScene.inverted(&invertible);
    // A parent that cannot be inverted, such as one scaled to zero, gives the identity.
    if (!invertible)
        return QTransform();
    // Qt composes left to right: a point goes from parent coordinates to the scene, takes the
    // scene transform, then comes back.
    return toScene * sceneTransform * fromScene;
}

void previewItemTransform(QGraphicsItem *item, const QTransform &base, const QTransform &sceneTransform)
{
    if (!item)
        return;
    const QTransform a = inParentCoordinates(item, sceneTransform);
    const QPointF p = item->pos();
    // The item transform acts before the shift to pos(), so `a` is wrapped in that shift: the new
    // transform followed by T(p) must equal base, then T(p), then a.
    const QTransform shown = base * QTransform::fromTranslate(p.x(), p.y()) * a
        * QTransform::fromTranslate(-p.x(), -p.y());
    if (isFiniteTransform(shown))
        item->setTransform(shown);
}

AttributeOperating *commitItemTransform(Scene *scene, QGraphicsItem *item, const QTransform &sceneTransform)
{
    Node *node = itemNode(item);
    if (!scene || !node) {
        qDebug("con't reinterpret_cast node");
        return nullptr;
    }
    const QString old = node->domElem().attribute(QStringLiteral("transform"));
    // The existing attribute value is composed with the parent-space transform, so repeated
    // commits build on one another.
    const QTransform t = getTransformValueHelp(old) * inParentCoordinates(item, sceneTransform);
    // A zero determinant, for example a scale of 0 on one axis, would flatten the element so that
    // no later transform could restore it.
    if (!isFiniteTransform(t) || qFuzzyIsNull(t.determinant())) {
        qWarning() << "transform refused: the result would not be usable" << t;
        return nullptr;
    }
    return scene->setNodeAttribute(node, QStringLiteral("transform"), matrixText(t));
}

QString matrixText(const QTransform &m)
{
    auto n = [](double v) {
        QString text;
        text.setNum(std::abs(v) < 5e-7 ? 0.0 : v, 'f', 6); // no "-0.000000"
        return text;
    };
    // Example: a shift by (3, -1e-9) writes
    // matrix(1.000000,0.000000,0.000000,1.000000,3.000000,0.000000).
    return QStringLiteral("matrix(%1,%2,%3,%4,%5,%6)")
        .arg(n(m.m11()), n(m.m12()), n(m.m21()), n(m.m22()), n(m.dx()), n(m.dy()));
}

bool isFiniteTransform(const QTransform &m)
{
    const double values[] = {m.m11(), m.m12(), m.m13(), m.m21(), m.m22(), m.m23(), m.m31(), m.m32(), m.m33()};
    for (double v : values) {
        if (!std::isfinite(v))
            return false;
    }
    return true;
}

QTransform scalingAbout(double sx, double sy, const QPointF &anchor)
{
    // Example: sx = 2 about (10,0) takes (15,0) to (5,0), then (10,0), then (20,0).
    return QTransform::fromTranslate(-anchor.x(), -anchor.y()) * QTransform::fromScale(sx, sy)
        * QTransform::fromTranslate(anchor.x(), anchor.y());
}

QTransform rotationAbout(double degrees, const QPointF &centre)
{
    QTransform r;
    r.rotate(degrees);
    return QTransform::fromTranslate(-centre.x(), -centre.y()) * r
        * QTransform::fromTranslate(centre.x(), centre.y());
}
