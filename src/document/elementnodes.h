#pragma once

#include "node.h"
#include "picturelink.h"

#include <QImage>
#include <QPainterPath>
#include <QPixmap>
#include <QRectF>

#include <memory>

// The nodes of drawn elements that hold more than the plain node: the
// rectangle's geometry and the picture of an image.

class RectElement : public Node
{
public:
    RectElement(const QDomElement &element, int row, Node *parent);
    ~RectElement() override;

    // x, y, width and height as the element says now (sizes below 0 read as 0).
    QRectF geometry() const;
};

// Decodes the picture when built, within the pixel budget of the model's
// context; what cannot be shown is counted there.
class ImageElement : public Node
{
public:
    ImageElement(const QDomElement &element, int row, Node *parent);
    ~ImageElement() override;

    QPixmap pixmap;      // as decoded from "xlink:href"
    QPixmap shown;       // what is shown: scaled to width x height when both are set
    QImage shownImage;   // the same pixels as an image
    double x = 0, y = 0;
    double width = 0, height = 0;

private:
    std::shared_ptr<PictureBudget> budget;
    qint64 claimedPixels = 0;
};

// The outline of a "points" list: a move to the first pair and lines to the
// others, closed for polygons. An odd or empty count, or a value that does not
// convert, gives an empty path.
QPainterPath pointsToPath(const QStringList &values, bool closed);

// Decodes the pixels of an embedded "xlink:href" value (a data: address).
// Null when it does not decode or is too large.
QPixmap decodeImageHref(const QString &href);
