#pragma once

#include <QGraphicsItem>
#include <QObject>

class SelectItem;

// One of the nine handles of the selection frame. A handle keeps a size of
// 10 x 10 screen pixels at every zoom (it ignores the view's scaling) and
// draws its own small picture; the whole square is its hit area. Dragging it
// is handled by the frame.
class resizePoint : public QObject, public QGraphicsItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)
public:
    enum PointType : int {
        TopLeft = 1,
        Top = 2,
        TopRight = 3,
        Right = 4,
        BottomRight = 5,
        Bottom = 6,
        BottomLeft = 7,
        Left = 8,
        Rotate = 10,
    };
    // Side of the hit area in screen pixels.
    static constexpr int ScreenSize = 10;

    resizePoint(SelectItem *frame, PointType type);

    PointType pointType() const { return type; }
    // Places the handle on `p` (frame coordinates): its square lies just
    // outside the frame there.
    void setPoint(const QPointF &p);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget = nullptr) override;

signals:
    void resize();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    // A double click is meant for the item under the handle (text editing).
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

private:
    SelectItem *selectItem;
    PointType type;
};
