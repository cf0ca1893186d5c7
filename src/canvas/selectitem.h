#pragma once

#include <QGraphicsRectItem>
#include <QList>
#include <QTransform>

class Scene;
class resizePoint;

// The frame drawn around the selection, with eight handles that scale the
// framed items about the opposite edge or corner and one that turns them
// about the frame's centre. It holds the leaf items it frames (canvas groups
// already expanded). A drag shows the change live; the release writes one
// "matrix(...)" per element as one step of undo.
class SelectItem : public QGraphicsRectItem
{
public:
    // Adds itself to `scene`.
    SelectItem(const QRectF &bound, QGraphicsItem *parent, Scene *scene,
               const QList<QGraphicsItem *> &items);

    const QList<QGraphicsItem *> &selectedItems() const { return itemList; }
    // Frames another set of items and refits.
    void setSelectedItem(const QList<QGraphicsItem *> &items);
    // Refits the rectangle around the framed items.
    void updateItem();
    // Places the nine handles on the rectangle.
    void setControlPointList();
    const QList<resizePoint *> &handles() const { return handleList; }
    // The frame's rectangle in scene coordinates.
    QRectF sceneRect() const;

    // Handle gestures (called by the handles; scene positions).
    void beginHandleDrag(int pointType, const QPointF &scenePos);
    void dragHandle(const QPointF &scenePos, Qt::KeyboardModifiers modifiers);
    void endHandleDrag(const QPointF &scenePos, Qt::KeyboardModifiers modifiers);
    // Puts everything back as it was at the press (Esc).
    void cancelHandleDrag();
    bool isDragging() const { return dragType != 0; }
    // The scene transform the current drag would apply.
    QTransform dragTransform(const QPointF &scenePos, Qt::KeyboardModifiers modifiers) const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget = nullptr) override;

    // Smallest extent, in design units, a scaling drag leaves on an axis.
    static constexpr double MinimumExtent = 0.5;

private:
    void showLive(const QTransform &sceneTransform);
    void restoreItems();

    QList<QGraphicsItem *> itemList;
    QList<resizePoint *> handleList;
    Scene *owner = nullptr;
    // Drag state: the handle type (0: none), the frame and the item
    // transforms at the press.
    int dragType = 0;
    QRectF startRect;
    QPointF pressPos;
    QList<QTransform> startTransforms;
};
