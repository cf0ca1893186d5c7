#pragma once

#include "node.h"

#include <QRectF>
#include <QSizeF>

// The "svg" element: the canvas of the design.
class SVGElement : public Node
{
public:
    SVGElement(const QDomElement &element, int row, Node *parent);
    ~SVGElement() override;

    // The size of the canvas the design is shown on: width and height as read
    // until setCanvas() says otherwise.
    QSizeF canvasSize() const { return m_canvas; }
    // Sets the canvas to (0, 0, width, height) and tells the model's observers.
    void setCanvas(double width, double height);

    // Width and height as read; a negative value is a percentage of the canvas.
    double width() const { return m_width; }
    double height() const { return m_height; }
    // The viewBox; width and height -1 when there is none (or it is unusable).
    QRectF viewBox() const { return m_viewBox; }
    int aspectRatioMode() const { return m_aspectMode; }

private:
    double m_width = 0;
    double m_height = 0;
    QRectF m_viewBox = QRectF(0, 0, -1, -1);
    int m_aspectMode = 1;
    QSizeF m_canvas;
};
