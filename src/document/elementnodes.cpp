/*
 * Node classes that hold element data without canvas items. The rectangle keeps only the element
 * and reads its geometry on each call. The image reads position and size, clamping negative sizes
 * to zero, and decodes its picture when built. It takes its pixel budget and folder from the
 * model's NodeBuildContext, or makes a private budget when there is no context, and releases its
 * claim when destroyed. pointsToPath and decodeImageHref turn a "points" list or a data: address
 * into a path or a pixmap.
 */
#include "elementnodes.h"

#include "nodebuildcontext.h"
#include "svgdocument.h"
#include "svgvalues.h"

#include <QBuffer>
#include <QDebug>
#include <QImageReader>

#include <algorithm>

namespace {

double readLength(const QDomElement &element, const char *name)
{
    return getFloatTrait(element, QLatin1String(name));
}

// Decodes a picture, refusing one larger than MaxImagePixels alone or than
// what is left of the design's budget (the pixels shown at width x height
// count too: see picturePixels); `pixels` is what it claimed.
QPixmap decodePicture(const QByteArray &encoded, double width, double height, PictureBudget &budget,
                      qint64 *pixels, QString *problem)
{
    // The reader works on a buffer over a local copy of the bytes; size() reads only the header.
    QByteArray bytes = encoded;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    const qint64 count = picturePixels(size, width, height);
    if (count < 0) {
        qWarning() << "image of" << size << "pixels refused: too large";
        *problem = QStringLiteral("image (larger than %1 pixels, not shown)").arg(MaxImagePixels);
        return QPixmap();
    }
    // When the claim is refused, `*pixels` stays unset and nothing is owed back to the budget.
    if (!budget.claim(count)) {
        qWarning() << "image of" << size << "pixels refused: the design's pictures are too large together";
        *problem = QStringLiteral("image (pictures together larger than %1 pixels, not shown)")
                       .arg(MaxDesignPicturePixels);
        return QPixmap();
    }
    *pixels = count;
    // A failed decode still holds its claim; the caller releases it through `*pixels`.
    const QImage image = reader.read();
    if (image.isNull()) {
        qDebug() << "image data does not decode:" << reader.errorString();
        return QPixmap();
    }
    return QPixmap::fromImage(image);
}

} // namespace

QPainterPath pointsToPath(const QStringList &values, bool closed)
{
    QPainterPath path;
    // An odd count such as "0 0 10" gives an empty path, as does any value that does not convert.
    if (values.isEmpty() || values.size() % 2 != 0)
        return path;
    for (int i = 0; i < values.size(); i += 2) {
        bool okX = false, okY = false;
        const double x = values.at(i).toDouble(&okX);
        const double y = values.at(i + 1).toDouble(&okY);
        if (!okX || !okY)
            return QPainterPath();
        if (i == 0)
            path.moveTo(x, y);
        else
            path.lineTo(x, y);
    }
    if (closed)
        path.closeSubpath();
    return path;
}

QPixmap decodeImageHref(const QString &href)
{
    const PictureSource source = readPictureReference(href, QString());
    if (source.kind != PictureSource::Kind::Embedded)
        return QPixmap();
    // A fresh budget, so only the limit on a single picture applies; the problem text is dropped.
    PictureBudget budget;
    qint64 pixels = 0;
    QString problem;
    return decodePicture(source.bytes, 0, 0, budget, &pixels, &problem);
}

// Geometry is not copied here; geometry() reads the element each time.
RectElement::RectElement(const QDomElement &element, int row, Node *parent)
    : Node(element, row, NodeType::Rect, parent)
{
}

RectElement::~RectElement() = default;

QRectF RectElement::geometry() const
{
    // Read from the element, which every move and edit writes: a copy kept
    // from the build would go stale.
    const QDomElement &element = peekElement();
    return QRectF(readLength(element, "x"), readLength(element, "y"), std::max(0.0, readLength(element, "width")),
                  std::max(0.0, readLength(element, "height")));
}

ImageElement::ImageElement(const QDomElement &element, int row, Node *parent)
    : Node(element, row, NodeType::Image, parent)
{
    x = readLength(element, "x");
    y = readLength(element, "y");
    width = readLength(element, "width");
    if (width < 0) {
        qDebug() << "Error!  Width of image is negative";
        width = 0;
    }
    height = readLength(element, "height");
    if (height < 0) {
        qDebug() << "Error!  Height of image is negative";
        height = 0;
    }

    // Without a model or context, the image still decodes under its own budget, but with no folder
    // and no place to report problems.
    NodeBuildContext *context = model() ? model()->context() : nullptr;
    budget = context ? context->pictureBudget() : std::make_shared<PictureBudget>();
    const PictureSource source = readPictureReference(getTrait(element, QStringLiteral("xlink:href")),
                                                      context ? context->designFolder() : QString());
    QString problem = pictureProblem(source);
    if (!source.bytes.isEmpty())
        pixmap = decodePicture(source.bytes, width, height, *budget, &claimedPixels, &problem);
    shown = pixmap;
    // Scaling happens only when both sizes are set; otherwise `shown` is the decoded picture at
    // its natural size.
    if (width != 0 && height != 0 && !pixmap.isNull()) {
        // Checked as doubles before any conversion: a file may declare sizes
        // far beyond an int, or not a number at all.
        const double limit = double(MaxImagePixels);
        // NaN fails every comparison, so it lands in the warning branch instead of reaching int().
        if (!(width <= limit && height <= limit && width * height <= limit))
            qWarning() << "image not scaled to" << width << "x" << height << ": too large";
        else
            shown = pixmap.scaled(int(width), int(height), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    // A problem found without a context is dropped.
    if (!problem.isEmpty() && context)
        context->noteNotHonoured(problem);
    shownImage = shown.toImage();
}

ImageElement::~ImageElement()
{
    // Gives back what decodePicture claimed; claimedPixels stays 0 when nothing was claimed.
    if (budget)
        budget->release(claimedPixels);
}
